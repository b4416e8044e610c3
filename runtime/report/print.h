#pragma once
// Printing of page lists. The engine knows no printer: the front end installs
// the current one (the desktop's printers through Qt, a PDF file, or a test's
// stand-in), and every print of a page list goes through it as one job.
#include <string>
#include <vector>

namespace rt::report {

struct PrintJob {
    std::string title;
    std::vector<std::string> pages;  // page-image files, printed in this order
    int copies = 1;
    bool landscape = false;
    std::string printer;  // "" = the current printer; else a device by its name
};

class Printer {
public:
    virtual ~Printer() = default;
    virtual bool print(const PrintJob& job) = 0;
    virtual std::string device_name() const = 0;
    // Why the last job failed, in words for the user.
    virtual std::string error() const { return {}; }
};

// The printer that reports without a dialog go to; null when none is set.
void set_current_printer(Printer* printer);
Printer* current_printer();

// Sends the job to the current printer. An empty list prints nothing and
// succeeds; without a printer the job fails.
bool print_pages(const PrintJob& job);
// Why the last job of print_pages failed ("" when it did not).
const std::string& print_error();
// The printer or file the last job went to ("" when it failed or printed nothing).
const std::string& printed_to();

}  // namespace rt::report
