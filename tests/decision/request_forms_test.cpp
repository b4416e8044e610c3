// The request and purchase lists' runs that find nothing to list, and the
// blank request forms, printed from their options window to a printer that
// keeps each job's pages. (The lists' pages: list_reports_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "runtime/core/dialogs.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "tests/decision/figures.h"
#include "tests/decision/fixture.h"
#include "tests/decision/harness.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tables.h"

namespace {

using namespace std::chrono_literals;
using decisiontest::Desk;

constexpr const char* kProgress = "Generating Report";

class NothingToList : public ::testing::Test {
protected:
    bool viewer_shown() { return !testsupport::pages_window(desk.d).empty(); }
    testsupport::TempWorkspace ws;
    Desk desk;
};

// No viewer and no box: an unexpected box fails the step that shows it.
TEST_F(NothingToList, AnEmptyRequestTableOpensNoViewer) {
    for (const auto& [table, member] : {std::pair{&FILERQST, "PRTOPNRQ1"}, std::pair{&FILECLRQ, "PRTCLORQ2"}}) {
        SCOPED_TRACE(member);
        rt::Table& t = testsupport::opened(*table);
        t.empty();
        if (dict::USED(*table) == 0) t.close();
        desk.choose(member);
        desk.d.advance(1s);
        EXPECT_FALSE(desk.d.has_window(kProgress));
        EXPECT_FALSE(viewer_shown());
    }
}

// Every header is read and skipped: the bar runs to the end of the table
// before the window closes.
TEST_F(NothingToList, OnlyArchivedHeadersPrintNothingForTheOpenListsAfterReadingThemAll) {
    rt::Table& t = testsupport::opened(FILEPRSM);
    t.empty();
    for (int n = 1; n <= 200; ++n) {
        t.clear();
        PSM->PRNUM = n;
        PSM->VNAME = "Parts Inc";
        PSM->STATUS = "A";
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    if (dict::USED(FILEPRSM) == 0) t.close();
    desk.d.watch(kProgress);
    desk.choose("PRTOPPRQ1");
    desk.d.advance(1s);
    EXPECT_FALSE(desk.d.has_window(kProgress));
    EXPECT_FALSE(viewer_shown());
    const auto shown = desk.d.watched();
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("100% Completed"), std::string::npos) << shown.back();
}

// Keeps each job's title and pages; refuses the next job when told to.
class Printer final : public rt::report::Printer {
public:
    Printer() : previous_(rt::report::current_printer()) { rt::report::set_current_printer(this); }
    ~Printer() override { rt::report::set_current_printer(previous_); }
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    struct Job {
        std::string title;
        std::vector<testsupport::PageText> pages;
    };
    bool print(const rt::report::PrintJob& job) override {
        if (refuse) return false;
        Job j{job.title, {}};
        for (const auto& f : job.pages) j.pages.push_back(testsupport::page_text(f));
        jobs.push_back(std::move(j));
        return true;
    }
    std::string device_name() const override { return "Forms Tray"; }
    std::string error() const override { return "The tray is empty."; }

    std::vector<Job> jobs;
    bool refuse = false;

private:
    rt::report::Printer* previous_;
};

constexpr const char* kOptions = "Resource Request Forms";
constexpr int kCopies = 2, kOk = 4, kCancel = 5;

class RequestForms : public ::testing::Test {
protected:
    // The options window of a run started from the menu.
    rt::testing::WindowHandle open() {
        desk.choose("PRTREQFM");
        return desk.d.window(kOptions);
    }
    void print(const char* copies) {
        auto w = open();
        if (copies) w.type(kCopies, copies);
        w.press(kOk);
        EXPECT_FALSE(desk.d.has_window(kOptions));
        EXPECT_FALSE(desk.d.has_window("Processing Request"));
    }
    testsupport::TempWorkspace ws;
    Desk desk;
    Printer printer;
};

bool has(const testsupport::PageText& page, const std::string& text) {
    return std::any_of(page.begin(), page.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

TEST_F(RequestForms, OneCopyByDefaultIsOnePageOfBlankForm) {
    auto w = open();
    EXPECT_EQ(w.text(kCopies), "  1");
    w.press(kOk);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, "PRTREQST");
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTREQFM.txt", printer.jobs[0].pages));
}

// Every copy a page of one job, all with one date and time and no request.
TEST_F(RequestForms, CopiesArePagesOfOneJobWithOneDateAndTime) {
    for (const auto& [copies, pages] : {std::pair{"3", 3u}, std::pair{"999", 999u}}) {
        SCOPED_TRACE(copies);
        printer.jobs.clear();
        print(copies);
        ASSERT_EQ(printer.jobs.size(), 1u);
        const auto& job = printer.jobs[0].pages;
        ASSERT_EQ(job.size(), pages);
        for (const auto& page : job) {
            EXPECT_EQ(page, job.front());
            EXPECT_TRUE(has(page, decisiontest::kCompany));
            EXPECT_TRUE(has(page, "03/04/26"));
            EXPECT_TRUE(has(page, "09:00AM"));
            EXPECT_TRUE(has(page, "Resources Request Form"));
        }
    }
}

TEST_F(RequestForms, CancelOrClosingTheWindowPrintsNothing) {
    open().press(kCancel);
    EXPECT_FALSE(desk.d.has_window(kOptions));
    open().close();
    EXPECT_FALSE(desk.d.has_window(kOptions));
    EXPECT_TRUE(printer.jobs.empty());
}

// The company record as it stands when the print starts.
TEST_F(RequestForms, ARenameSinceTheStartPrintsTheNewName) {
    rt::Table& t = testsupport::opened(FILESTUP);
    t.clear();
    t.set();
    t.next();
    ASSERT_EQ(rt::table_error(), 0);
    STP->CMPNAME = decisiontest::kRenamed;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    if (dict::USED(FILESTUP) == 0) t.close();  // the program may hold it open
    print(nullptr);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(has(printer.jobs[0].pages.at(0), decisiontest::kRenamed));
}

TEST_F(RequestForms, AJobThePrinterRefusesIsToldAndNothingPrints) {
    printer.refuse = true;
    auto w = open();
    w.press(kOk);
    const auto box = desk.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Print Error");
    EXPECT_NE(box.text.find("PRTREQST"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("The tray is empty."), std::string::npos) << box.text;
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(desk.d.has_window(kOptions));
}

}  // namespace
