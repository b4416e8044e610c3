/*
 * Picks the QPrinter a job goes to and turns failures into text for the user. q() makes the
 * current printer on first use, and the setters, the dialogs and print() share it. A job naming
 * another device gets a temporary printer from select_device, which leaves the current one as it
 * was. print() clears the last error, settles and checks the device, then hands the pages to
 * print_page_list.
 */
#include "runtime/gui/pages/page_printer.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <cstdlib>

#include "runtime/gui/pages/page_painter.h"
#include "runtime/values/codepage.h"

namespace rt::gui {
namespace {

QString qstr(const std::string& cp1252) { return QString::fromUtf8(rt::to_utf8(cp1252)); }

std::string cp(const QString& s) {
    const std::string utf8 = s.toStdString();
    // Text the code page cannot hold comes back as UTF-8 instead of being lost.
    return rt::from_utf8(utf8).value_or(utf8);
}

bool pdf(const QPrinter& p) { return p.outputFormat() == QPrinter::PdfFormat; }

// A name that is no printer of the desktop is taken for a PDF file when it
// reads as a path.
bool looks_like_file(const std::string& name) {
    if (name.find('/') != std::string::npos) return true;
    // "a.PDF" passes, while a bare ".pdf" is too short to be a file name.
    return name.size() > 4 &&
           QString::fromStdString(name.substr(name.size() - 4)).compare(".pdf", Qt::CaseInsensitive) == 0;
}

}  // namespace

std::string device_name_of(const QPrinter& printer) {
    return cp(pdf(printer) ? printer.outputFileName() : printer.printerName());
}

bool select_device(QPrinter& printer, const std::string& name) {
    if (name.empty()) return false;
    // Desktop printers come first, so one whose name ends in .pdf wins over a file. When neither
    // fits, the printer passed in is left unchanged.
    const QPrinterInfo info = QPrinterInfo::printerInfo(qstr(name));
    if (!info.isNull()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(info.printerName());
        return true;
    }
    if (!looks_like_file(name)) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(qstr(name));
    return true;
}

PagePrinter::PagePrinter() = default;

QPrinter& PagePrinter::q() const {
    if (printer_) return *printer_;
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Read once, when the printer is made; an empty value counts as unset.
    if (const char* f = std::getenv("VLMAN_PRINT_FILE"); f && *f) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(QString::fromLocal8Bit(f));
        return *printer_;
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (!info.isNull()) printer_->setPrinterName(info.printerName());
    return *printer_;
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::set_output_file(std::string file) {
    if (file.empty()) {
        // Goes back to the desktop's default, not to the printer chosen before the file.
        set_printer_name({});
        return;
    }
    QPrinter& p = q();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString::fromLocal8Bit(file.c_str()));
}

std::string PagePrinter::output_file() const {
    const QPrinter& p = q();
    return pdf(p) ? p.outputFileName().toLocal8Bit().toStdString() : std::string();
}

void PagePrinter::set_printer_name(std::string name) {
    const QPrinterInfo info = name.empty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(qstr(name));
    QPrinter& p = q();
    p.setOutputFileName({});
    p.setOutputFormat(QPrinter::NativeFormat);
    // An unknown name is kept as given; print() looks it up again and reports it.
    p.setPrinterName(info.isNull() ? qstr(name) : info.printerName());
}

bool PagePrinter::print(const rt::report::PrintJob& job) {
    error_.clear();
    if (job.pages.empty()) return true;
    QPrinter* target = &q();
    std::unique_ptr<QPrinter> other;
    // A job naming the current device prints on it and so keeps its set-up.
    if (!job.printer.empty() && job.printer != device_name()) {
        other = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!select_device(*other, job.printer)) {
            error_ = "The printer " + job.printer + " is not available on this desktop.";
            return false;
        }
        target = other.get();
    }
    const std::string name = device_name_of(*target);
    if (name.empty()) {
        error_ =
            "No printer is set up on this desktop: add one to the desktop's printers, or set VLMAN_PRINT_FILE "
            "to print to a PDF file.";
        return false;
    }
    // The printer may have left the desktop since it was chosen. A PDF file has no such entry to
    // look up.
    if (!pdf(*target) && QPrinterInfo::printerInfo(target->printerName()).isNull()) {
        error_ = "The printer " + name + " is not available on this desktop.";
        return false;
    }
    if (print_page_list(*target, job)) return true;
    // A bad path shows up here, when painting could not start or finish.
    error_ = pdf(*target) ? "The PDF file " + name +
                                " cannot be written: check that its folder exists and that you may write to it."
                          : "The printer " + name + " did not take the job.";
    return false;
}

std::string PagePrinter::device_name() const { return device_name_of(q()); }

}  // namespace rt::gui
