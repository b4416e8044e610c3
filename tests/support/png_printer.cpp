/*
 * Stands in as the report engine's current printer while it lives and turns each job's first page
 * into a PNG, pairing jobs with queued file names in order.
 */
#include "tests/support/png_printer.h"

#include <QImage>
#include <QString>

#include "runtime/gui/pages/page_painter.h"
#include "runtime/report/page_image.h"

namespace testsupport {

PngPrinter::PngPrinter(std::vector<std::filesystem::path> files) : files_(files.begin(), files.end()) {
    rt::report::set_current_printer(this);
}

PngPrinter::~PngPrinter() { rt::report::set_current_printer(nullptr); }

bool PngPrinter::print(const rt::report::PrintJob& job) {
    if (files_.empty()) return true;
    const std::filesystem::path file = files_.front();
    // Taken before the page is read, so a failed job still uses up its name.
    files_.pop_front();
    if (job.pages.empty()) return false;
    auto page = rt::report::read_page_file(job.pages.front());
    if (!page || !rt::gui::render_page(*page, 1.0).save(QString::fromStdString(file.string()), "PNG")) return false;
    ++saved;
    return true;
}

}  // namespace testsupport
