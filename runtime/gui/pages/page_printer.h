#pragma once
// The current printer for reports printed without a dialog: the desktop's
// default printer, a printer chosen by name, or a PDF file (the print-to-file
// setting, which starts from $VLMAN_PRINT_FILE when that is set).
#include <string>

#include "runtime/report/print.h"

namespace rt::gui {

class PagePrinter : public rt::report::Printer {
public:
    PagePrinter();
    // "" prints to the printer; otherwise every job is written to this PDF file.
    void set_output_file(std::string pdf) { file_ = std::move(pdf); }
    const std::string& output_file() const { return file_; }
    // "" = the desktop's default printer.
    void set_printer_name(std::string name) { name_ = std::move(name); }

    bool print(const rt::report::PrintJob& job) override;
    std::string device_name() const override;

private:
    std::string file_;
    std::string name_;
};

}  // namespace rt::gui
