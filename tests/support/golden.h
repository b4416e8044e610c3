#pragma once
// Golden pages: a report's pages, read back as the viewer's text grid, are
// compared with a text file checked in beside the report's test.
//
//   const auto printed = testsupport::print_report(driver, PRTWKSTAT);
//   EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTWKSTAT.txt", printed.pages));
//
// VLM_GOLDEN_DIR is the test's golden folder, given by its CMakeLists:
//   target_compile_definitions(x_tests PRIVATE VLM_GOLDEN_DIR="${CMAKE_CURRENT_SOURCE_DIR}/golden")
//
// A golden file holds each page's rows as the viewer's text extraction gives
// them (the 150 x 200 grid, trailing blanks trimmed, blank rows left out),
// in UTF-8, each page under a line "==== page N of M ====".
//
// After an intended change of a report's pages, rewrite its files instead of
// comparing, then read the difference before committing it:
//
//   VLMAN_UPDATE_GOLDEN=1 ctest --preset default -R <test>
//
// A missing file fails the comparison; the same switch writes it.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/report/print.h"

namespace rt::testing {
class Driver;
}

namespace testsupport {

using PageText = std::vector<std::string>;  // one page's rows, in the code page

// The text rows of one page-image file.
PageText page_text(const std::string& file);

struct PrintedReport {
    std::string title;            // the print job's
    std::vector<PageText> pages;  // every page, in order
};

// The titles of the open previews ("Report Preview") and viewers (each its
// report's title), oldest first; the oldest alone, empty when none is open.
std::vector<std::string> pages_windows(rt::testing::Driver& driver);
std::string pages_window(rt::testing::Driver& driver);

// Starts the report procedure on the driver, runs the virtual clock until its
// pages are shown in the preview or the viewer, and prints them all from
// there as a person does; answers what was printed. Fails the test, and
// answers no pages, when no preview comes or nothing is printed.
PrintedReport print_report(rt::testing::Driver& driver, const std::function<void()>& procedure);
// The same for a report that `begin` starts as a person does (a menu item
// chosen, an options window's OK pressed).
PrintedReport print_shown(rt::testing::Driver& driver, const std::function<void()>& begin);

// The pages as a golden file holds them.
std::string golden_text(const std::vector<PageText>& pages);

// Every row of the pages on a line of its own, runs of blanks made one: for
// looking for a line's words without its columns.
std::string flat_text(const std::vector<PageText>& pages);

// Compares the pages with the golden file; a difference names the first
// differing row by page and row with the expected and the actual text.
// With VLMAN_UPDATE_GOLDEN=1 the file is rewritten instead and the result
// is a success.
::testing::AssertionResult matches_golden(const std::filesystem::path& file, const std::vector<PageText>& pages);

// Stands in as the current printer while it lives: each job's pages as text,
// read while their files exist.
class RecordingPrinter : public rt::report::Printer {
public:
    RecordingPrinter() : previous_(rt::report::current_printer()) { rt::report::set_current_printer(this); }
    ~RecordingPrinter() override { rt::report::set_current_printer(previous_); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;
    bool print(const rt::report::PrintJob& job) override {
        std::vector<PageText> pages;
        for (const auto& f : job.pages) pages.push_back(page_text(f));
        jobs.push_back(std::move(pages));
        return true;
    }
    std::string device_name() const override { return "Recording"; }
    std::vector<std::vector<PageText>> jobs;

private:
    rt::report::Printer* previous_;
};

}  // namespace testsupport
