#pragma once
// A printer that paints the first page of each job into a PNG file, in place
// of the front end's printer while it lives, for a person to look at.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/report/print.h"

namespace testsupport {

class PngPrinter : public rt::report::Printer {
public:
    // Each job takes the next of `files`; a job with none left is accepted
    // and not painted.
    explicit PngPrinter(std::vector<std::filesystem::path> files = {});
    ~PngPrinter() override;
    PngPrinter(const PngPrinter&) = delete;
    PngPrinter& operator=(const PngPrinter&) = delete;

    // The file of the next job not yet given one.
    void then(std::filesystem::path file) { files_.push_back(std::move(file)); }

    bool print(const rt::report::PrintJob& job) override;
    std::string device_name() const override { return "PNG"; }

    int saved = 0;  // pages written

private:
    std::deque<std::filesystem::path> files_;
};

}  // namespace testsupport
