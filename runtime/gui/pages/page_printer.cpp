#include "runtime/gui/pages/page_printer.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include <cstdlib>

#include "runtime/gui/pages/page_painter.h"

namespace rt::gui {

PagePrinter::PagePrinter() {
    if (const char* f = std::getenv("VLMAN_PRINT_FILE"); f && *f) file_ = f;
}

bool PagePrinter::print(const rt::report::PrintJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    if (!file_.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromLocal8Bit(file_.c_str()));
    } else {
        const QPrinterInfo info = name_.empty() ? QPrinterInfo::defaultPrinter()
                                                : QPrinterInfo::printerInfo(QString::fromStdString(name_));
        if (info.isNull()) return false;
        printer.setPrinterName(info.printerName());
    }
    return print_page_list(printer, job);
}

std::string PagePrinter::device_name() const {
    if (!file_.empty()) return file_;
    if (!name_.empty()) return name_;
    return QPrinterInfo::defaultPrinter().printerName().toStdString();
}

}  // namespace rt::gui
