// Blank asset worksheets: the options window driven like a person, the jobs
// the printer receives read back as page text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset_forms/prtasswk.h"
#include "common/dictionary/program_data.h"
#include "programs/vlmdespt/choices.h"
#include "runtime/report/print.h"
#include "runtime/testing/driver.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using rt::testing::WindowHandle;
// Checks the blank worksheets as page text, without a real printer. The numbers are control
// numbers in the options window. The fixture drives that window, the program under test hands its
// jobs to Recorder, and Recorder keeps their pages along with the line shown in the processing
// window at that moment. Jobs pile up in printer.jobs for the length of a test, so the tests count
// totals or look at the last one.
constexpr int Servers = 2, Monitors = 5, AllAssets = 9, Count = 11, Ok = 13, Cancel = 14;
constexpr const char* kOptions = "Assets Management Worksheets";

// Keeps each job's pages as text, and what the processing window said then.
class Recorder final : public rt::report::Printer {
public:
    // Becomes the current printer for its lifetime. The driver is held by reference and must
    // outlive it.
    explicit Recorder(rt::testing::Driver& d) : d_(d) { rt::report::set_current_printer(this); }
    ~Recorder() override { rt::report::set_current_printer(nullptr); }
    // Not copyable, because the registered address is that of this one object.
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    struct Job {
        std::string title, progress;
        std::vector<testsupport::PageText> pages;
    };
    bool print(const rt::report::PrintJob& job) override {
        // The processing window has to be read here: it is open while the job prints and closed
        // when the run ends.
        Job j{job.title, d_.window("Processing Request").text(1), {}};
        for (const auto& f : job.pages) j.pages.push_back(testsupport::page_text(f));
        // The flag is cleared before returning, so one setting refuses one job. A refused job is
        // not added to jobs.
        const bool refused = refuse_next;
        refuse_next = false;
        if (refused) return false;
        jobs.push_back(std::move(j));
        return true;
    }
    std::string device_name() const override { return "Worksheet Tray"; }
    // This text reaches the user: the refusal test looks for it in the error box.
    std::string error() const override { return "The tray is empty."; }

    std::vector<Job> jobs;
    bool refuse_next = false;

private:
    rt::testing::Driver& d_;
};

// Whether a page holds the text somewhere.
bool has(const testsupport::PageText& page, const std::string& text) {
    // Searches row by row, so a text that runs over two rows is not found.
    return std::any_of(page.begin(), page.end(), [&](const std::string& row) { return row.find(text) != std::string::npos; });
}

class Worksheets : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears values left by an earlier test, and so must come before the company name is set.
        dict::clear_program_data();
        COMPNAME = "Harbour Office";
    }
    // Takes a plain function pointer, so another procedure can be passed as a lambda without
    // captures.
    WindowHandle open(void (*procedure)() = PRTASSWK) {
        driver.start(procedure);
        return driver.window(kOptions);
    }
    // The kind chosen, the copies typed, OK.
    void print(int kind, const char* copies) {
        auto w = open();
        w.press(kind);
        w.type(Count, copies);
        w.press(Ok);
        // Both windows must be gone by now, so this helper does not suit a run that stops at an
        // error box.
        EXPECT_FALSE(driver.has_window(kOptions));
        EXPECT_FALSE(driver.has_window("Processing Request"));
    }

    testsupport::TempWorkspace ws;
    // Declared before the printer, which is built from it; on the way out the printer is
    // unregistered first.
    rt::testing::Driver driver;
    Recorder printer{driver};
};

TEST_F(Worksheets, AllAssetsIsSevenJobsInTheirOrder) {
    print(AllAssets, "3");
    struct Expected {
        const char *progress, *title;
        std::size_t pages;
    };
    // The page counts are for three copies: one sheet a page gives 3, two a page gives 2 (two
    // sheets, then one).
    const Expected expected[] = {
        {"Print Server Assets Worksheets", "Server Assets Worksheets", 3},
        {"Print Hub Assets Worksheets", "Hub Assets Worksheets", 2},  // two a page
        {"Print Workstation Worksheets", "Workstation Assets Worksheets", 3},
        {"Print Monitor Assets Worksheets", "Monitor Assets Worksheets", 2},
        {"Print Printer Assets Worksheets", "Printer Assets Worksheets", 3},
        {"Print Modem Assets Worksheets", "Modem Assets Worksheets", 3},
        {"Print Device Assets Worksheets", "Device Assets Worksheets", 3},
    };
    ASSERT_EQ(printer.jobs.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& job = printer.jobs[i];
        SCOPED_TRACE(expected[i].title);
        // All seven jobs carry this title, so the progress text is what tells the kinds apart.
        EXPECT_EQ(job.title, "PRTSVRAS");
        EXPECT_EQ(job.progress, expected[i].progress);
        ASSERT_EQ(job.pages.size(), expected[i].pages);
        // Counts sheets over all pages by their "Asset #:" rows. Hubs give 2 + 1 and servers 1 + 1
        // + 1, three either way.
        std::size_t sheets = 0;
        for (const auto& page : job.pages) {
            EXPECT_TRUE(has(page, expected[i].title));
            EXPECT_TRUE(has(page, "Harbour Office"));
            for (const auto& row : page)
                if (row.find("Asset #:") != std::string::npos) ++sheets;
        }
        EXPECT_EQ(sheets, 3u);
    }
    // What each band shows.
    const auto& server = printer.jobs[0].pages[0];
    for (const char* text : {"Asset #:", "Name", "Model:", "Internal #:", "Clock:", "MHz", "RAM:", "MB", "Disk:", "GB",
                             "Location:", "Sysem:", "System:"})
        EXPECT_TRUE(has(server, text)) << text;
    // The server sheet has the label "Name" without a colon, so the check above cannot stand in
    // for this one.
    EXPECT_FALSE(has(server, "Name:"));
    EXPECT_TRUE(has(printer.jobs[1].pages[0], "Ports:"));
    EXPECT_TRUE(has(printer.jobs[2].pages[0], "Department:"));
    // Job indexes, not control numbers: workstation, printer, modem and device.
    for (std::size_t kind : {2u, 4u, 5u, 6u}) {
        EXPECT_TRUE(has(printer.jobs[kind].pages[0], "Hub:"));
        EXPECT_TRUE(has(printer.jobs[kind].pages[0], "Port:"));
    }
    EXPECT_FALSE(has(printer.jobs[3].pages[0], "Hub:"));  // monitors list nothing
}

TEST_F(Worksheets, OneCopyIsOnePageAndThreeMonitorsTwo) {
    print(AllAssets, "1");
    ASSERT_EQ(printer.jobs.size(), 7u);
    for (const auto& job : printer.jobs) EXPECT_EQ(job.pages.size(), 1u) << job.progress;
    print(Monitors, "3");
    // The seven jobs from before are still there, so one more makes 8.
    ASSERT_EQ(printer.jobs.size(), 8u);
    EXPECT_EQ(printer.jobs.back().pages.size(), 2u);
    print(Servers, "3");
    EXPECT_EQ(printer.jobs.back().pages.size(), 3u);
}

TEST_F(Worksheets, NoKindOrCancelPrintsNothing) {
    auto w = open();
    w.press(Ok);
    EXPECT_FALSE(driver.has_window(kOptions));
    // The record of opened windows also keeps closed ones. It shows that OK without a kind did
    // start the processing window, which then went away with no job printed.
    const auto& opened = driver.opened_windows();
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](const rt::WindowDef& d) { return d.title == "Processing Request"; }));
    EXPECT_FALSE(driver.has_window("Processing Request"));
    w = open();
    w.press(Servers);
    // Cancel is pressed with a kind already chosen, so it is the button that prevents the
    // printing.
    w.press(Cancel);
    EXPECT_FALSE(driver.has_window(kOptions));
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(Worksheets, TheCopiesStayWithinOneAnd999) {
    auto w = open();
    EXPECT_EQ(w.text(Count), "  1");
    // A step past either end leaves the value where it is: 1 does not become 0, and 999 does not
    // become 1000.
    w.step(Count, -1);
    EXPECT_EQ(w.text(Count), "  1");
    w.type(Count, "999");
    w.step(Count, 1);
    EXPECT_EQ(w.text(Count), "999");
    w.press(Cancel);
}

// A job the printer refuses is told, naming it; the next kind still prints.
TEST_F(Worksheets, ARefusedJobIsToldAndTheNextKindPrints) {
    printer.refuse_next = true;
    // Not done through print(), which expects no window left, while here a box is still waiting
    // for its answer.
    auto w = open();
    w.press(AllAssets);
    w.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Print Error");
    EXPECT_NE(box.text.find("PRTSVRAS"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("The tray is empty."), std::string::npos) << box.text;
    EXPECT_FALSE(driver.pending());
    // Seven kinds less the refused server job leave six, so the first one recorded is the hub job.
    ASSERT_EQ(printer.jobs.size(), 6u);
    EXPECT_EQ(printer.jobs[0].progress, "Print Hub Assets Worksheets");
}

// The decision-support copy: its own header, a four-digit year.
TEST_F(Worksheets, TheDecisionSupportCopyPrintsItsOwnHeader) {
    // The clock is fixed before the window opens, so the year on the page is known; it also holds
    // for the second print below.
    driver.set_now(std::chrono::system_clock::from_time_t(1781438400));  // 14 June 2026, about noon
    auto w = open([] { asset_forms::print_worksheets(vlmdespt::Choices::kAssetForms.worksheets); });
    EXPECT_EQ(w.window()->def().icon, "VLMHARDW.ICO");
    EXPECT_EQ(w.window()->def().font.face, "Arial");
    w.press(Monitors);
    w.press(Ok);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(has(printer.jobs[0].pages[0], "2026"));
    // The same sheet through the ordinary procedure, for comparison: its date ends in "/26" and
    // has no four-digit year.
    print(Monitors, "1");
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_FALSE(has(printer.jobs[1].pages[0], "2026"));
    EXPECT_TRUE(has(printer.jobs[1].pages[0], "/26"));
}

}  // namespace
