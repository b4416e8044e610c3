// The resource and purchase request lists, each member chosen from the
// frame's menu on the fixture and its pages read back from the viewer; the
// runs that find nothing to list; and the blank request forms, printed
// from their options window to a printer that keeps each job's pages.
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

// Each test gets its own workspace. The Desk is a local of the test body, so it is built after ws
// and gone before ws is torn down.
class Members : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

// The row's procedure name serves twice: it picks the member to run and the golden grid to compare
// with. A renamed member therefore needs its golden renamed too.
TEST_P(Members, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

// The four suites differ only in the stem handed to members, such as PRTOPNRQ for PRTOPNRQ1. An
// empty list would register no tests for its suite.
INSTANTIATE_TEST_SUITE_P(OpenRequests, Members, ::testing::ValuesIn(decisiontest::members("PRTOPNRQ")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedRequests, Members, ::testing::ValuesIn(decisiontest::members("PRTCLORQ")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(OpenPurchases, Members, ::testing::ValuesIn(decisiontest::members("PRTOPPRQ")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedPurchases, Members, ::testing::ValuesIn(decisiontest::members("PRTARPRQ")),
                         testsupport::row_name);

// The four layouts as the reports' figures give them, one member of each
// on its first page.
using decisiontest::Figures;
using decisiontest::Placed;

// One expected first page. The procedure is run, then bands and want go to shows unchanged.
struct Layout {
    const char* procedure;
    decisiontest::Bands bands;
    std::vector<Placed> want;
};

// The left side comes by value, so the temporary that header returns is extended without copying
// its entries. Order is kept: header entries first, then the captions and fields.
std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// "Date:", the date, "Page:" and the page number on one line; the company
// centred in its box at y 208; the title centred across the band at y 521.
std::vector<Placed> header(const Figures& f, int y, int date_caption, const char* date, int date_x, int page_caption,
                           int page, int company, int company_width, const char* title) {
    // The page number is the literal "1" because only first pages are compared. The date comes in
    // as text because the layouts write the same day differently, 03/04/2026 or 03/04/26.
    return {f.header("Date:", date_caption, y, 10, true),
            f.header(date, date_x, y, 10),
            f.header("Page:", page_caption, y, 10, true),
            f.header("1", page, y, 10),
            f.header(decisiontest::kCompany, company, 208, 14, true, false, company_width),
            f.header(title, 0, 521, 12, true, true, 9990),
            Figures::rule(0, 10000)};
}

std::vector<Layout> layouts() {
    const Figures o{10, 833, 208};  // the open requests
    // Shared by PRTCLORQ1 and PRTOPPRQ1, so a change here moves the expectations of both.
    const Figures a{10, 938, 208};  // the archived requests and the open purchases
    const Figures p{10, 833, 208};  // the archived purchases
    // Long texts are expected cut, as in "Replace the ageing colour laser pri". The two ###
    // entries under Days belong to spans over 999 days: 10/16/22 to 03/03/26 is 1234 days, and
    // 01/05/2023 to 01/15/2026 is 1106.
    return {
        {"PRTOPNRQ1",
         {500, 500, 500, 1500, 1042},
         header(o, 104, 208, "03/04/2026", 625, 9063, 9479, 2802, 4375, "Open Resources Requests - By Priority") +
             std::vector<Placed>{
                 o.caption("Priority", 94), o.caption("Request #", 688), o.caption("Open Date", 1448),
                 o.caption("Open Time", 2219), o.caption("Status", 3010), o.caption("Request", 3844),
                 o.caption("Customer", 6344), o.caption("Department", 8115), o.aligned("1", 104, "@n3"),
                 o.aligned("5003", 740, "@n_6"), o.field("03/02/2026", 1458), o.aligned("09:00AM", 2292, "@t3"),
                 o.field("approved", 3021), o.field("Replace the ageing colour laser pri", 3854),
                 o.field("Northgate Consolidated Ma", 6354), o.field("Facilities Maintenance an", 8125)}},
        {"PRTCLORQ1",
         {500, 500, 500, 1500, 1146},
         header(a, 0, 323, "03/04/26", 740, 8938, 9354, 2802, 4375, "Archived Resources Requests - By Priority") +
             std::vector<Placed>{a.caption("Priority", 104), a.caption("Req #", 698), a.caption("Open Date", 1250),
                                 a.caption("Close Date", 2073), a.caption("Days", 2906), a.caption("Dispositon", 3323),
                                 a.caption("Request", 4156), a.caption("Customer", 6448), a.caption("Department", 8219),
                                 a.aligned("1", 104, "@n3"), a.field("4005", 625, 521), a.field("10/16/22", 1354),
                                 a.field("03/03/26", 2083), a.field("###", 2906, 313), a.field("Completed", 3333),
                                 a.field("Archive server", 4167), a.field("acme corp", 6458), a.field("SALES", 8229)}},
        {"PRTOPPRQ1",
         {500, 500, 500, 1500, 1146},
         header(a, 104, 208, "03/04/2026", 625, 9063, 9490, 2698, 4583, "Open Purchase Requests - By Vendor") +
             std::vector<Placed>{a.caption("Prch Req #", 198), a.caption("Res Req #", 1031),
                                 a.caption("Open Date", 1792), a.caption("Vendor", 2698), a.caption("Customer", 4990),
                                 a.caption("Department", 6969), a.caption("Total", 9219),
                                 a.aligned("9006", 208, "@n_7"), a.field("5001", 1042, 625),
                                 a.field("03/03/2026", 1771), a.field("Bolt Supplies", 2708), a.field("Bolt Ltd", 5000),
                                 a.field("Legal", 6979), a.aligned("$310.00", 8958, "@n$11.2b")}},
        {"PRTARPRQ1",
         {500, 500, 500, 1500, 1042},
         header(p, 104, 510, "03/04/2026", 927, 8740, 9156, 2594, 4792, "Archived Purchase Requests - By Vendor") +
             std::vector<Placed>{p.caption("Prch Req", 104), p.caption("Res Req", 927), p.caption("Opn Date", 1729),
                                 p.caption("Cls Date", 2594), p.caption("Days", 3333), p.caption("Vendor", 3844),
                                 p.caption("Customer", 5719), p.caption("Department", 7281), p.caption("Total", 9052),
                                 p.aligned("9005", 73, "@n_7"), p.field("4001", 854, 625), p.field("01/05/2023", 1667),
                                 p.field("01/15/2026", 2500), p.field("###", 3333, 313), p.field("Bolt Supplies", 3854),
                                 p.aligned("$4,567.89", 9063, "@n$11.2b")}},
    };
}

class Layouts : public ::testing::TestWithParam<Layout> {
protected:
    testsupport::TempWorkspace ws;
};

// Where Members compares whole grids with golden files, this checks the first page against the
// positions written out in layouts.
TEST_P(Layouts, FirstPageShowsTheLayoutsFigures) {
    Desk desk;
    const Layout& l = GetParam();
    EXPECT_TRUE(decisiontest::shows(desk.first_page(l.procedure), l.bands, l.want)) << l.procedure;
}

// The procedure becomes the test's name, so it must stay unique in the list and hold only letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Requests, Layouts, ::testing::ValuesIn(layouts()),
                         [](const auto& i) { return std::string(i.param.procedure); });

// Member order matters: ws is built before desk and destroyed after it, so the desk lives wholly
// inside the workspace.
class NothingToList : public ::testing::Test {
protected:
    // Matches the start of the title only, so a preview whose title goes on after these words
    // still counts. With no windows open the answer is false.
    bool viewer_shown() {
        for (const std::string& t : desk.d.titles())
            if (t.starts_with("Report Preview")) return true;
        return false;
    }
    testsupport::TempWorkspace ws;
    Desk desk;
};

// No viewer and no box: an unexpected box fails the step that shows it.
TEST_F(NothingToList, AnEmptyRequestTableOpensNoViewer) {
    // Both passes share one desk and workspace, so the first table is still empty when the second
    // member runs.
    for (const auto& [table, member] : {std::pair{&FILERQST, "PRTOPNRQ1"}, std::pair{&FILECLRQ, "PRTCLORQ2"}}) {
        SCOPED_TRACE(member);
        rt::Table& t = testsupport::opened(*table);
        t.empty();
        // Closed only when the use count is zero; otherwise the close would take the table from
        // whoever still has it open.
        if (dict::USED(*table) == 0) t.close();
        desk.choose(member);
        // Gives the run time to finish, so that a progress window still open afterwards is a
        // failure and not just an early look.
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
    // Each header gets its own number, 1 to 200, and status "A". The clear at the top of the loop
    // keeps values of the previous row out of the next.
    for (int n = 1; n <= 200; ++n) {
        t.clear();
        PSM->PRNUM = n;
        PSM->VNAME = "Parts Inc";
        PSM->STATUS = "A";
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    if (dict::USED(FILEPRSM) == 0) t.close();
    // Watching has to begin before the member is chosen, or the texts the window shows during the
    // run would be missed.
    desk.d.watch(kProgress);
    desk.choose("PRTOPPRQ1");
    desk.d.advance(1s);
    EXPECT_FALSE(desk.d.has_window(kProgress));
    EXPECT_FALSE(viewer_shown());
    const auto shown = desk.d.watched();
    // Guards the back() below, which is undefined on an empty vector. The last text seen must be
    // the full bar; reaching 100% earlier and then showing something else would fail.
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("100% Completed"), std::string::npos) << shown.back();
}

// Keeps each job's title and pages; refuses the next job when told to.
class Printer final : public rt::report::Printer {
public:
    // previous_ is initialised before the body runs, so it holds the printer that was current
    // before this one took over. The destructor puts it back, so nested instances must end in
    // reverse order.
    Printer() : previous_(rt::report::current_printer()) { rt::report::set_current_printer(this); }
    ~Printer() override { rt::report::set_current_printer(previous_); }
    // A copy would restore the previous printer a second time when destroyed, while the first
    // instance was still in use.
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    struct Job {
        std::string title;
        std::vector<testsupport::PageText> pages;
    };
    // A refused job leaves no trace in jobs. An accepted one is stored as text, page by page in
    // print order, so tests can search it after the job itself is gone.
    bool print(const rt::report::PrintJob& job) override {
        if (refuse) return false;
        Job j{job.title, {}};
        for (const auto& f : job.pages) j.pages.push_back(testsupport::page_text(f));
        jobs.push_back(std::move(j));
        return true;
    }
    std::string device_name() const override { return "Forms Tray"; }
    // The refusal test looks for this exact text in the message box, so the two must change
    // together.
    std::string error() const override { return "The tray is empty."; }

    std::vector<Job> jobs;
    // Stays in force until a test clears it; print does not reset it.
    bool refuse = false;

private:
    // Borrowed, not owned: it is only handed back on destruction.
    rt::report::Printer* previous_;
};

constexpr const char* kOptions = "Resource Request Forms";
// Control numbers in the options window, used for reading, typing and pressing. They must follow
// that window's own numbering.
constexpr int kCopies = 2, kOk = 4, kCancel = 5;

// printer is declared last, so it becomes the current printer once the desk is up and steps down
// before the desk is destroyed.
class RequestForms : public ::testing::Test {
protected:
    // The options window of a run started from the menu.
    rt::testing::WindowHandle open() {
        desk.choose("PRTREQFM");
        return desk.d.window(kOptions);
    }
    // A null copies leaves the field as the window filled it, which is one copy. After OK, both
    // the options window and the processing window must be gone.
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

// Looks within one row at a time and minds case, so text broken across two rows is not found.
bool has(const testsupport::PageText& page, const std::string& text) {
    return std::any_of(page.begin(), page.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

TEST_F(RequestForms, OneCopyByDefaultIsOnePageOfBlankForm) {
    auto w = open();
    // The count is shown right-aligned in three places, the width that 999 fills in the copies
    // test.
    EXPECT_EQ(w.text(kCopies), "  1");
    w.press(kOk);
    ASSERT_EQ(printer.jobs.size(), 1u);
    // The job carries the title PRTREQST, though the menu procedure is PRTREQFM.
    EXPECT_EQ(printer.jobs[0].title, "PRTREQST");
    ASSERT_EQ(printer.jobs[0].pages.size(), 1u);
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTREQFM.txt", printer.jobs[0].pages));
}

// Every copy a page of one job, all with one date and time and no request.
TEST_F(RequestForms, CopiesArePagesOfOneJobWithOneDateAndTime) {
    // 999 is the largest count three digits hold. The unsigned suffix lets pages be compared with
    // size() without mixing signs.
    for (const auto& [copies, pages] : {std::pair{"3", 3u}, std::pair{"999", 999u}}) {
        SCOPED_TRACE(copies);
        // The same printer serves both passes; without this the second would find two jobs.
        printer.jobs.clear();
        print(copies);
        ASSERT_EQ(printer.jobs.size(), 1u);
        const auto& job = printer.jobs[0].pages;
        ASSERT_EQ(job.size(), pages);
        for (const auto& page : job) {
            // Comparing whole pages with the first catches a date or time taken anew for a later
            // copy, even far into the 999.
            EXPECT_EQ(page, job.front());
            EXPECT_TRUE(has(page, decisiontest::kCompany));
            EXPECT_TRUE(has(page, "03/04/26"));
            EXPECT_TRUE(has(page, "09:00AM"));
            EXPECT_TRUE(has(page, "Resources Request Form"));
        }
    }
}

// Two separate runs, one ended by the button and one by closing the window. The final check on
// jobs covers both.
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
    // Clear, set and next read the first company record, so that put below rewrites that row.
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
    // Presses OK itself, since print() would make its window checks before the error box had been
    // answered.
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
