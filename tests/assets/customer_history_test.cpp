// A customer's archived calls and tickets, reached from the customer
// database form's two history buttons as a person presses them: the lists,
// the views and their one-page prints, read back through a recording printer.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "desk/archive_fields.h"
#include "desk/desk_pages.h"
#include "desk/history.h"
#include "masters/customers.h"
#include "programs/vlmasset/ri_rules.h"
#include "programs/vlmdespt/choices.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/assets/asset_procedures.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

using desk::Archive;
using rt::Event;
using rt::testing::WindowHandle;

using testsupport::RecordingPrinter;

std::string joined(const testsupport::PageText& page) {
    std::string s;
    for (const std::string& row : page) s += row + "\n";
    return s;
}
// The page's words, one blank between each.
std::string words(const testsupport::PageText& page) {
    std::istringstream in(joined(page));
    std::string s;
    for (std::string w; in >> w;) s += (s.empty() ? "" : " ") + w;
    return s;
}

const services::Registry& registry() {
    static const std::vector<services::Placeholder> names = [] {
        std::vector<services::Placeholder> n;
        for (const services::ByName& b : services::started_by_name())
            if (std::none_of(testsupport::asset_procedures().begin(), testsupport::asset_procedures().end(),
                             [&](const services::Procedure& p) { return p.name == b.name; }) &&
                std::find(n.begin(), n.end(), b.name) == n.end())
                n.push_back(b.name);
        return n;
    }();
    static const services::Registry r({testsupport::asset_procedures()}, names);
    return r;
}

// The customer database form's controls, and each list's.
constexpr int kCustomerList = 1, kChange = 3, kName = 2, kHelpDesk = 34, kSupport = 35;
struct ListWindow {
    Archive kind;
    const char* title;
    int button;  // on the customer form
    int list, view, sheet, close;
};
const ListWindow kCalls{Archive::Calls, "Help Desk Archive", kHelpDesk, 8, 9, 1, 10};
const ListWindow kTickets{Archive::Tickets, "Systems Support Archive", kSupport, 1, 2, 3, 11};
// The views' controls.
struct ViewWindow {
    int exit, print, open_time, close_time, days;
};
const ViewWindow kCallView{41, 42, 1, 37, 8};
const ViewWindow kTicketView{43, 44, 1, 9, 8};

// One archived call or ticket.
struct Row {
    int number;
    const char* customer;
    int priority, severity;
    int closed;  // days before the fixture's today
    int close_hour;
    int days_open = 2;
};

class CustomerHistory : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        ri::install_rules(vlmasset::ri_rules());
        services::install(registry());
        USER_GROUP.USERID = "BOSS";
        COMPNAME = "Harbour Office";
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(9));
        today_ = rt::today();
        services::TableUses uses{&FILEDEPT, &FILECSDB};
        rt::table(FILEDEPT).clear();
        DEP->DNUM = 1;
        DEP->DNAME = "Finance";
        rt::table(FILEDEPT).add();
        int n = 0;
        for (const char* name : {"Ada Moss", "Ben Hale", "Cy Young"}) {
            rt::table(FILECSDB).clear();
            CDB->CNUM = ++n;
            CDB->CNAME = name;
            CDB->DNUM = 1;
            CDB->DNAME = "Finance";
            rt::table(FILECSDB).add();
        }
    }

    void archive(Archive kind, const std::vector<Row>& rows) {
        const desk::ArchiveFields& a = desk::archive_fields(kind);
        services::TableUses use{a.table};
        rt::Table& t = rt::table(*a.table);
        for (const Row& r : rows) {
            t.clear();
            rt::field(a.number).set(r.number);
            rt::field(a.custname).set(r.customer);
            rt::field(a.deptname).set("Finance");
            rt::field(a.priority).set(r.priority);
            rt::field(a.severity).set(r.severity);
            rt::field(a.opndate).set(today_ - r.closed - r.days_open);
            rt::field(a.opntime).set(rt::time_of(8, 30) );
            rt::field(a.sdate).set(today_ - r.closed);
            rt::field(a.clstime).set(rt::time_of(r.close_hour, 0));
            rt::field(a.cdurat).set(r.days_open);
            rt::field(a.category).set("Printing");
            rt::field(a.abstract).set("Toner streaks on every page");
            rt::field(a.sysname).set("SYS1");
            rt::field(a.asname).set("Dee Tech");
            rt::field(a.solution).set("Replaced the drum");
            rt::field(a.cphone).set(5551001);
            rt::field(a.comments).set("Streaks came back after the first cleaning; the drum was worn.");
            ASSERT_TRUE((t.add(), rt::table_error() == 0)) << rt::table_error_text();
        }
    }
    void fixture_rows(Archive kind) {
        archive(kind, {{11, "Ada Moss", 2, 1, 1, 10},
                       {12, "Ada Moss", 1, 2, 1, 15},
                       {13, "Ada Moss", 1, 1, 3, 9},
                       {14, "ada moss", 1, 1, 1, 9},
                       {15, " Ada Moss", 1, 1, 1, 9},
                       {16, "Ben Hale", 1, 1, 1, 9}});
    }

    // The customer database form on customer `row` (name order).
    WindowHandle customer_form(int row) {
        driver.start(UPDCUSDB);
        EXPECT_FALSE(driver.stopped()) << *driver.stopped();
        auto list = driver.window("Update Customer Database");
        list.select_row(kCustomerList, row);
        list.press(kChange);
        return driver.active();
    }
    WindowHandle history(const ListWindow& l, int row = 1) {
        customer_form(row).press(l.button);
        return driver.window(l.title);
    }
    std::string numbers(WindowHandle& w, const ListWindow& l) {
        std::string s;
        for (int r = 1; r <= w.rows(l.list); ++r) s += (s.empty() ? "" : " ") + trimmed(w.cell(l.list, r, 2));
        return s;
    }
    static std::string trimmed(std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        return s;
    }
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    rt::Date today_ = 0;
};

class BothLists : public CustomerHistory, public ::testing::WithParamInterface<ListWindow> {};

// Only the exact name is listed, whatever letter case or leading blanks the
// keys would overlook; each tab reads in its own key's order.
TEST_P(BothLists, TabsListTheExactCustomersArchiveInTheirKeysOrder) {
    const ListWindow& l = GetParam();
    fixture_rows(l.kind);
    auto w = history(l);
    EXPECT_EQ(numbers(w, l), "13 12 11");  // by priority, severity, number
    w.choose(l.sheet, 2);
    EXPECT_EQ(numbers(w, l), "13 12 11");  // highest number first
    w.choose(l.sheet, 3);
    EXPECT_EQ(numbers(w, l), "12 11 13");  // latest closing first, then the latest time
    w.choose(l.sheet, 1);
    w.press(l.close);
    EXPECT_FALSE(driver.has_window(l.title));
    EXPECT_EQ(l.kind == Archive::Calls ? ui::open_count("ARCHHPDK3") : ui::open_count("ARCHSSPT3"), 0);
}

// Nothing to view: View greyed, the pop-up's one item greyed, and none of
// the keys opens a view.
TEST_P(BothLists, AnEmptyArchiveOffersNothingToView) {
    const ListWindow& l = GetParam();
    fixture_rows(l.kind);
    auto w = history(l, 3);  // Cy Young
    EXPECT_EQ(w.rows(l.list), 0);
    EXPECT_TRUE(w.control(l.view).def.disabled);
    w.right_click_row(l.list, 0);
    auto popup = driver.answer_popup(0);
    ASSERT_EQ(popup.items.size(), 1u);
    EXPECT_EQ(popup.items[0].text, "&View");
    EXPECT_FALSE(popup.items[0].enabled);
    // Enter would press the greyed View and an empty list has no row to
    // double-click (the driver refuses both); Ctrl+Enter reaches the list.
    const auto before = driver.titles();
    w.key(l.list, rt::key::CtrlEnter);
    EXPECT_EQ(driver.titles(), before);
    EXPECT_FALSE(driver.pending());
}

INSTANTIATE_TEST_SUITE_P(Archives, BothLists, ::testing::Values(kCalls, kTickets),
                         [](const auto& p) { return p.param.kind == Archive::Calls ? "Calls" : "Tickets"; });

// The form's name as it stands, unsaved edits included; a second opening
// anywhere in the program opens nothing and says nothing.
TEST_F(CustomerHistory, TheListReadsTheFormsUnsavedNameAndOpensOnce) {
    fixture_rows(Archive::Calls);
    auto form = customer_form(1);
    form.type(kName, "Ben Hale");
    form.press(kHelpDesk);
    auto w = driver.window(kCalls.title);
    EXPECT_EQ(numbers(w, kCalls), "16");
    rt::start(ARCHHPDK3);
    driver.run();
    const auto titles = driver.titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), kCalls.title), 1);
    EXPECT_FALSE(driver.pending());
}

// A keyed tab's thumb locates through its stops; an approximate tab's moves
// only when dropped at an end.
TEST_F(CustomerHistory, KeyedThumbsLocateAndApproximateOnesMoveOnlyAtTheEnds) {
    std::vector<Row> rows;
    for (int n = 1; n <= 100; ++n) rows.push_back({n, "Ada Moss", 1 + n % 3, 1, n % 20, 9});
    archive(Archive::Tickets, rows);
    const ListWindow& l = kTickets;
    auto w = history(l);
    const std::string top = w.cell(l.list, 1, 2);
    w.drag(l.list, 40);  // "By Priority"
    EXPECT_EQ(w.cell(l.list, 1, 2), top);
    w.drag(l.list, 100);
    EXPECT_NE(w.cell(l.list, 1, 2), top);
    w.choose(l.sheet, 2);  // "By Ticket #"
    w.drag(l.list, 0);
    EXPECT_EQ(trimmed(w.cell(l.list, 1, 2)), "100");
    w.drag(l.list, 50);
    const int middle = std::stoi(w.cell(l.list, w.control(l.list).selected, 2));
    EXPECT_GT(middle, 35);
    EXPECT_LT(middle, 65);
}

// The view shows the record as archived and changes nothing: OK finds the
// row again and answers completed, Exit leaves the page as it was.
TEST_F(CustomerHistory, TheViewShowsTheRecordAndWritesNothing) {
    fixture_rows(Archive::Calls);
    archive(Archive::Tickets, {{21, "Ada Moss", 1, 1, 2, 16, 0}});
    const std::string stored = sql("SELECT * FROM FILECLRV ORDER BY CALLNUM");
    auto form = customer_form(1);
    form.press(kHelpDesk);
    auto w = driver.window(kCalls.title);
    w.select_row(kCalls.list, 2);  // call 12
    w.press(kCalls.view);
    auto v = driver.active();
    EXPECT_EQ(trimmed(v.text(10)), "12");
    EXPECT_EQ(trimmed(v.text(kCallView.open_time)), "08:30AM");
    EXPECT_EQ(trimmed(v.text(kCallView.close_time)), "03:00PM");
    EXPECT_EQ(trimmed(v.text(kCallView.days)), "2");
    EXPECT_TRUE(v.control(26).def.readonly);
    v.key(kCallView.exit, rt::key::Enter);  // the hidden default OK
    auto open_titles = [&] {
        const auto t = driver.titles();
        return std::count(t.begin(), t.end(), std::string(kCalls.title));
    };
    EXPECT_EQ(open_titles(), 1);
    EXPECT_EQ(w.control(kCalls.list).selected, 2);
    w.press(kCalls.view);
    driver.active().press(kCallView.exit);
    EXPECT_EQ(w.control(kCalls.list).selected, 2);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT * FROM FILECLRV ORDER BY CALLNUM"), stored);
    w.press(kCalls.close);

    // A ticket closed on its opening day shows no days.
    form.press(kSupport);
    auto t = driver.window(kTickets.title);
    t.press(kTickets.view);
    EXPECT_EQ(trimmed(driver.active().text(kTicketView.days)), "");
    EXPECT_EQ(driver.active().title(), "Systems Support  Archive");
}

TEST_F(CustomerHistory, TheViewsRefuseToInsertOrDelete) {
    struct Case {
        std::int32_t request;
        const char* text;
    };
    for (void (*view)() : {DISPDESK, DISPSUPT}) {
        for (const Case& c : {Case{request::Insert, "insert"}, Case{request::Delete, "delete"}}) {
            GLOBALREQUEST = c.request;
            driver.start(view);
            auto box = driver.answer_message(rt::button::Ok);
            EXPECT_NE(box.text.find("not"), std::string::npos) << c.text << ": " << box.text;
            EXPECT_TRUE(driver.titles().empty());
        }
    }
}

// Print hands the number to a print on its own thread: a page each time,
// whole, while the view goes on showing its record.
TEST_F(CustomerHistory, PrintPrintsTheViewedRecordOnePageAPress) {
    fixture_rows(Archive::Calls);
    RecordingPrinter printer;
    auto w = history(kCalls);
    w.select_row(kCalls.list, 3);  // call 11
    w.press(kCalls.view);
    auto v = driver.active();
    v.press(kCallView.print);
    v.press(kCallView.print);
    driver.run();
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (const auto& job : printer.jobs) {
        ASSERT_EQ(job.size(), 1u);
        EXPECT_EQ(joined(job[0]), joined(printer.jobs[0][0]));
    }
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTACALL.txt", printer.jobs[0]));
    EXPECT_EQ(trimmed(v.text(10)), "11");
    EXPECT_EQ(CALNHOLD, 11);
    EXPECT_FALSE(driver.pending());
}

// Print pressed in two views, the second before the first view's print has
// run: each print keeps the number its view handed over.
TEST_F(CustomerHistory, ASecondPrintPressBeforeTheFirstPrintRunsLeavesItsNumber) {
    fixture_rows(Archive::Calls);
    RecordingPrinter printer;
    auto w = history(kCalls);
    w.select_row(kCalls.list, 3);  // call 11
    w.press(kCalls.view);
    rt::Window* first = driver.active().window();
    rt::start([] {  // another list's view, on call 12
        services::TableUses use{&FILECLRV};
        rt::table(FILECLRV).clear();
        CLV->CALLNUM = 12;
        rt::table(FILECLRV).get(CLV_CL_KEY);
        GLOBALREQUEST = request::Change;
        DISPDESK();
    });
    driver.run();
    rt::Window* second = driver.active().window();
    ASSERT_NE(first, second);
    ASSERT_EQ(first->user_press(kCallView.print), "");
    ASSERT_EQ(second->user_press(kCallView.print), "");
    driver.run();
    ASSERT_EQ(printer.jobs.size(), 2u);
    const std::string one = words(printer.jobs[0][0]), two = words(printer.jobs[1][0]);
    EXPECT_NE(one.find("Call #: 11 "), std::string::npos) << one;
    EXPECT_NE(two.find("Call #: 12 "), std::string::npos) << two;
}

// A record gone since the view opened: three beeps and no page. A print
// needs no view holding its table.
TEST_F(CustomerHistory, APrintOfAGoneRecordBeepsAndAPrintWithoutItsViewStillPrints) {
    archive(Archive::Tickets, {{21, "Ada Moss", 1, 1, 2, 16, 0}});
    RecordingPrinter printer;
    auto w = history(kTickets);
    w.press(kTickets.view);
    sql("DELETE FROM FILECLPT WHERE SUPNUM=21");
    const int beeps = driver.beeps();
    driver.active().press(kTicketView.print);
    driver.run();
    EXPECT_EQ(driver.beeps(), beeps + 3);
    EXPECT_TRUE(printer.jobs.empty());
    driver.active().press(kTicketView.exit);
    w.press(kTickets.close);

    archive(Archive::Tickets, {{22, "Ada Moss", 1, 1, 2, 16, 0}});
    SUPTHOLD = 22;
    rt::start(PRTASUPT);
    driver.run();
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTASUPT.txt", printer.jobs[0]));
}

// The decision-support program's layout of the same prints.
TEST_F(CustomerHistory, TheDecisionSupportLayoutDiffersOnlyInItsLook) {
    archive(Archive::Calls, {{11, "Ada Moss", 2, 1, 1, 10}});
    archive(Archive::Tickets, {{21, "Ada Moss", 1, 1, 2, 16, 0}});
    RecordingPrinter printer;
    CALNHOLD = 11;
    SUPTHOLD = 21;
    driver.start([] {
        desk::print_desk_page(desk::DeskPage::ArchivedCall, vlmdespt::Choices::kArchivedPages);
        desk::print_desk_page(desk::DeskPage::ArchivedTicket, vlmdespt::Choices::kArchivedPages);
    });
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTACALL_decision.txt", printer.jobs[0]));
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTASUPT_decision.txt", printer.jobs[1]));
    EXPECT_NE(joined(printer.jobs[1][0]).find("Issue:"), std::string::npos);
    EXPECT_NE(words(printer.jobs[1][0]).find("Close Date: 03/02/2026"), std::string::npos);
}

}  // namespace
