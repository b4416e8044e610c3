#pragma once
// The current printer for reports printed without a dialog: the desktop's
// default printer, or the PDF file of $VLMAN_PRINT_FILE when that is set.
// The printer set-up dialogs change it, and it keeps their choice for the
// run. A job may name another printer (a print dialog's choice): a printer
// of the desktop by name, or a PDF file by its path.
#include <memory>
#include <string>

#include "runtime/report/print.h"

class QPrinter;

namespace rt::gui {

class PagePrinter : public rt::report::Printer {
public:
    PagePrinter();
    ~PagePrinter() override;
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;

    // "" prints to the printer; otherwise every job is written to this PDF file.
    void set_output_file(std::string pdf);
    std::string output_file() const;
    // "" = the desktop's default printer.
    void set_printer_name(std::string name);
    // What the set-up dialogs change.
    QPrinter& qprinter() { return q(); }

    bool print(const rt::report::PrintJob& job) override;
    // The printer's name, or the PDF file's path; "" when there is neither.
    std::string device_name() const override;
    std::string error() const override { return error_; }

private:
    // Made on first use: a printer loads the print system's plug-in, which
    // a program that never prints (the pop-up) should not pay for.
    QPrinter& q() const;
    mutable std::unique_ptr<QPrinter> printer_;
    std::string error_;
};

// The name a print dialog's printer goes by in a job: the printer's name, or
// the PDF file it writes (code page text).
std::string device_name_of(const QPrinter& printer);
// Sets `printer` to the device of that name; false when there is none such.
bool select_device(QPrinter& printer, const std::string& name);

}  // namespace rt::gui
