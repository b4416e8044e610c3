/*
 * Prints a report under the test driver and turns its page files into rows of text, then compares
 * them with a stored text or rewrites it. print_report goes through print_shown, which puts a
 * GoldenPrinter in as current printer, presses the window's buttons and hands back the one job
 * caught by print. matches_golden takes the rows of that job, joins them with golden_text and,
 * unless the environment asks for a rewrite, walks both texts line by line to the first
 * difference. The current printer is state of the whole process, so it is replaced only while
 * print_shown runs.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "common/services/wmftotext.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"

namespace testsupport {

namespace {

using namespace std::chrono_literals;

constexpr const char* kPrintOptions = "Print Options";  // the viewer's print dialog
constexpr auto kLongestRun = 10min;                     // of virtual time before the pages must show

// Reads each job's pages while their files exist: they go when the report ends.
class GoldenPrinter : public rt::report::Printer {
public:
    GoldenPrinter() : previous_(rt::report::current_printer()) { rt::report::set_current_printer(this); }
    ~GoldenPrinter() override { rt::report::set_current_printer(previous_); }
    GoldenPrinter(const GoldenPrinter&) = delete;
    GoldenPrinter& operator=(const GoldenPrinter&) = delete;

    // One job makes one entry, even when it has no pages, so that print_shown can count the jobs.
    bool print(const rt::report::PrintJob& job) override {
        PrintedReport r{job.title, {}};
        for (const auto& f : job.pages) r.pages.push_back(page_text(f));
        jobs.push_back(std::move(r));
        return true;
    }
    std::string device_name() const override { return "Golden Pages"; }

    std::vector<PrintedReport> jobs;

private:
    rt::report::Printer* previous_;
};

// Unset, empty and "0" mean compare; any other value, "no" included, means rewrite.
bool updating() {
    const char* v = std::getenv("VLMAN_UPDATE_GOLDEN");
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

std::string separator(std::size_t page, std::size_t pages) {
    return "==== page " + std::to_string(page) + " of " + std::to_string(pages) + " ====";
}

// The numbers are not looked at, so "page 1 of 2" and "page 1 of 3" are both separators though the
// lines differ.
bool is_separator(const std::string& line) { return line.starts_with("==== page ") && line.ends_with(" ===="); }

// A last line with or without its newline gives the same result: "a\r\nb\n" and "a\nb" both become
// "a", "b".
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a checkout with CRLF endings
        out.push_back(std::move(line));
    }
    return out;
}

}  // namespace

PageText page_text(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return WMFTOTEXT_ROWS(s.str());
}

std::vector<std::string> pages_windows(rt::testing::Driver& driver) {
    // One lookup serves both kinds of window only while their print buttons share a number.
    static_assert(reportpreview::PRINTBUTTON == tinreportviewer::PRINTBUTTON);
    std::vector<std::string> titles;
    for (const rt::Window* w : driver.runtime().windows()) {
        if (!w->has(reportpreview::PRINTBUTTON)) continue;
        // Another window may use the same number for some other control, so the kind and the icon
        // decide.
        const rt::ControlDef& print = w->control(reportpreview::PRINTBUTTON).def;
        if (print.kind == rt::ControlKind::Button && print.icon == "print.ico") titles.push_back(w->def().title);
    }
    return titles;
}

std::string pages_window(rt::testing::Driver& driver) {
    const std::vector<std::string> all = pages_windows(driver);
    return all.empty() ? std::string() : all.front();
}

PrintedReport print_report(rt::testing::Driver& driver, const std::function<void()>& procedure) {
    return print_shown(driver, [&] { driver.start(procedure); });
}

PrintedReport print_shown(rt::testing::Driver& driver, const std::function<void()>& begin) {
    // Has to stand before begin(), which may already run the report, and lives until the job has
    // been moved into the result.
    GoldenPrinter printer;
    begin();
    // The windows are looked at before each step, so pages already shown cost no virtual time; the
    // limit of 10 minutes is 60,000 steps.
    for (auto waited = 0ms; pages_window(driver).empty() && waited < kLongestRun; waited += 10ms)
        driver.advance(10ms);
    const std::string pages = pages_window(driver);
    if (pages.empty()) {
        ADD_FAILURE() << "the report showed no pages; threads:\n" << driver.describe();
        return {};
    }
    // The preview prints when it closes on Print; the viewer asks which pages first.
    driver.window(pages).press(reportpreview::PRINTBUTTON);
    if (driver.has_window(kPrintOptions)) driver.window(kPrintOptions).press(tinreportviewer::PRINTOK);
    // A window still open under the same title after printing has to be left by its exit button;
    // one that closed on Print is skipped here.
    if (driver.has_window(pages)) driver.window(pages).press(tinreportviewer::EXITBUTTON);
    // ADD_FAILURE does not end the test: the caller goes on with a report without title or pages.
    if (printer.jobs.size() != 1) {
        ADD_FAILURE() << "the report printed " << printer.jobs.size() << " jobs, not one";
        return {};
    }
    return std::move(printer.jobs.front());
}

std::string golden_text(const std::vector<PageText>& pages) {
    std::string out;
    // Pages count from 1: two pages holding "A" and "B" give "==== page 1 of 2 ====", "A", "====
    // page 2 of 2 ====", "B". No pages give an empty text.
    for (std::size_t p = 0; p < pages.size(); ++p) {
        out += separator(p + 1, pages.size());
        out += '\n';
        for (const auto& row : pages[p]) {
            out += rt::to_utf8(row);
            out += '\n';
        }
    }
    return out;
}

::testing::AssertionResult matches_golden(const std::filesystem::path& file, const std::vector<PageText>& pages) {
    const std::string actual = golden_text(pages);
    if (updating()) {
        // A failed print_shown answers no pages; without this stop a rewrite would replace the
        // good file with an empty one.
        if (::testing::Test::HasFailure())
            return ::testing::AssertionFailure() << file.string() << " not rewritten: the test failed before";
        // The error is not looked at here, since a folder that could not be made shows when the
        // file fails to open.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << actual;
        // Closing flushes, so a write that fails only at the end is still seen by the test of the
        // stream below.
        out.close();
        if (!out) return ::testing::AssertionFailure() << "cannot write " << file.string();
        return ::testing::AssertionSuccess() << "rewrote " << file.string();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return ::testing::AssertionFailure()
               << "no golden file " << file.string() << "; VLMAN_UPDATE_GOLDEN=1 writes it from this run";
    std::stringstream s;
    s << in.rdbuf();
    const auto want = lines_of(s.str()), got = lines_of(actual);

    // The rows before the first difference are the same on both sides, so
    // they place it: its page and its row on that page.
    std::size_t page = 0, row = 0;
    // Runs to the longer side, so lines missing or added at the end count as a difference too.
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        const bool in_want = i < want.size(), in_got = i < got.size();
        if (in_want && in_got && want[i] == got[i]) {
            if (is_separator(want[i])) {
                ++page;
                row = 0;
            } else {
                ++row;
            }
            continue;
        }
        const bool page_line = (in_want && is_separator(want[i])) || (in_got && is_separator(got[i]));
        std::string where = page_line ? "the start of page " + std::to_string(page + 1)
                                      : "page " + std::to_string(page) + ", row " + std::to_string(row + 1);
        return ::testing::AssertionFailure()
               << file.filename().string() << " differs at " << where << " (line " << i + 1 << " of the file)\n"
               << "  expected: " << (in_want ? "\"" + want[i] + "\"" : "(the end)") << "\n"
               << "  actual:   " << (in_got ? "\"" + got[i] + "\"" : "(the end)") << "\n"
               << "VLMAN_UPDATE_GOLDEN=1 rewrites the file after an intended change";
    }
    return ::testing::AssertionSuccess();
}

std::string flat_text(const std::vector<PageText>& pages) {
    std::string out;
    for (const auto& page : pages)
        for (const std::string& row : page) {
            std::string r;
            // A blank is kept only after something other than a blank: "  A   B  " becomes "A B ",
            // with one blank left at the end. The rows stay in the code page, unlike those of
            // golden_text.
            for (char c : row)
                if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
            out += r + "\n";
        }
    return out;
}

}  // namespace testsupport
