// The archived calls and tickets of vlmservc: every one from the frame's
// menus, and those of a customer, a user or a category from the forms that
// show one, driven as a person does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "desk/archive_fields.h"
#include "desk/archives.h"
#include "desk/history.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using desk::Archive;
using rt::testing::Driver;
using rt::testing::WindowHandle;
using Numbers = std::vector<int>;

constexpr const char* kCallArchive = "Help Desk Archive";
constexpr const char* kTicketArchive = "Systems Support Archive";

// The archive lists' controls: the two windows number them differently.
struct ListWindow {
    Archive kind;
    const char* title;
    int list, view, sheet, close;
};
void PrintTo(const ListWindow& l, std::ostream* os) { *os << l.title; }
constexpr ListWindow kCalls{Archive::Calls, kCallArchive, 8, 9, 1, 10};
constexpr ListWindow kTickets{Archive::Tickets, kTicketArchive, 1, 2, 3, 11};
constexpr int kIncidentColumn = 7;

int today() { return static_cast<int>(rt::today()); }

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// One archived call or ticket.
struct Row {
    int number;
    const char* customer;
    int priority, severity;
    int closed_ago, close_hour;
    int assid;
    const char* assignee;
    int category;
    const char* category_name;
};

// Calls and tickets alike: 11 and 12 of Ada Moss, 14 of "ada moss"; 11, 13
// and 15 assigned to user 2, 13 under an older name; 12 and 13 in category
// 2, 13 under an older name; 15 in a category number a short holds as
// -25536 (the category 40000).
const std::vector<Row> kRows = {
    {11, "Ada Moss", 2, 1, 1, 10, 2, "Technician", 1, "HARDWARE"},
    {12, "Ada Moss", 1, 2, 1, 15, 1, "System Manager", 2, "PRINTING"},
    {13, "Bo Lind", 1, 1, 3, 9, 2, "Tech Old Name", 2, "PRINTERS"},
    {14, "ada moss", 1, 1, 2, 9, 4, "Helper", 1, "HARDWARE"},
    {15, "Cy Hart", 3, 1, 5, 9, 2, "Technician", -25536, "BIG"},
};

void archive(Archive kind) {
    const desk::ArchiveFields& a = desk::archive_fields(kind);
    const bool calls = kind == Archive::Calls;
    rt::Table& t = rt::table(*a.table);
    t.open();
    if (rt::table_error() == rt::code::missing) {
        t.create();
        t.open();
    }
    for (const Row& r : kRows) {
        t.clear();
        rt::field(a.number).set(r.number);
        rt::field(a.custname).set(r.customer);
        rt::field(a.deptname).set("ACCOUNTING");
        rt::field(a.priority).set(r.priority);
        rt::field(a.severity).set(r.severity);
        rt::field(a.opndate).set(today() - r.closed_ago - 2);
        rt::field(a.sdate).set(today() - r.closed_ago);
        rt::field(a.clstime).set(rt::time_of(r.close_hour, 0));
        rt::field(a.cdurat).set(2);
        rt::field(a.category).set(r.category_name);
        rt::field(a.abstract).set("Toner streaks");
        rt::field(a.asname).set(r.assignee);
        rt::field(calls ? CLV.ASSID : CLP.ASSID).set(r.assid);
        rt::field(calls ? CLV.PROBID : CLP.SUPID).set(r.category);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    if (dict::USED(*a.table) == 0) t.close();
}

Numbers numbers(const WindowHandle& w, const ListWindow& l) {
    Numbers out;
    for (int r = 1; r <= w.rows(l.list); ++r) out.push_back(std::stoi(trimmed(w.cell(l.list, r, 2))));
    return out;
}

int windows_titled(const Driver& d, const char* title) {
    const auto t = d.titles();
    return static_cast<int>(std::count(t.begin(), t.end(), std::string(title)));
}

// Users 1 System Manager (signed on), 2 Technician, 3 Clerk (nothing
// archived); categories 1 HARDWARE, 2 PRINTING, 40000 BIG; open call 50 and
// ticket 60 of Ada Moss, the signed-on user's.
class Archives : public ::testing::Test {
protected:
    void SetUp() override {
        ui::reset_open_counts();  // lists an earlier case's driver left open
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
        site::add_master_customer(1, "Ada Moss", 1, "ACCOUNTING", 5551234567LL);
        site::add_category(2, "PRINTING");
        site::add_category(40000, "BIG");
        site::user(2, "TECH", "Tech1", "Technician", "1");
        site::user(3, "CLERK", "Clerk1", "Clerk", " ");
        site::add_call(50, "Open Call", today() - 1);
        site::add_ticket(60, today() - 1, 1, "System Manager");
        archive(Archive::Calls);
        archive(Archive::Tickets);
    }
    void start() {
        if (started_) return;
        site::start(d);
        site::enter(d);
        started_ = true;
    }
    WindowHandle frame() {
        start();
        return d.window(vlmservc::kFrameTitle);
    }
    // A list of the frame, then its first row's form through the button.
    WindowHandle form(std::initializer_list<std::string_view> menu, const char* list_title, int list, int row,
                      int button, const char* form_title) {
        frame().menu(menu);
        auto l = d.window(list_title);
        l.select_row(list, row);
        l.press(button);
        return d.window(form_title);
    }
    WindowHandle call_form() {
        return form({"Help Desk", "Update Help Desk"}, "Update Help Desk", 1, 1, 11, "Update Help Desk Calls");
    }
    WindowHandle my_call_form() {
        return form({"Help Desk", "My Help Desk Calls"}, "My Help Desk Call", 1, 1, 11, "Update My Help Desk Calls");
    }
    WindowHandle ticket_form() {
        return form({"Systems Support", "Update Systems Support"}, "Update Systems Support", 10, 1, 12,
                    "Update Systems Support Tickets");
    }
    WindowHandle user_form(int row) {  // Clerk, System Manager, Technician
        return form({"File", "System User Information"}, "Review System User Information", 1, row, 3,
                    "System User Information");
    }
    WindowHandle category_form(int row) {  // BIG, HARDWARE, PRINTING
        return form({"Systems Support", "Support Categories"}, "Update System Support Categories", 1, row, 3,
                    "Update Systems Support Categories and Solutions");
    }

    // The forms, then the lists they were opened from.
    void close_all() {
        for (const char* t :
             {"Update Help Desk Calls", "Update Systems Support Tickets", "System User Information",
              "Update Systems Support Categories and Solutions", "Update Help Desk", "Update Systems Support",
              "Review System User Information", "Update System Support Categories"})
            while (d.has_window(t)) {
                d.window(t).close();
                while (d.pending()) d.answer_message(rt::button::No);
            }
    }

    testsupport::TempWorkspace ws;
    Driver d;
    bool started_ = false;
};

class FrameArchives : public Archives, public ::testing::WithParamInterface<ListWindow> {};

// Every row in each tab's own order, highest number and latest closing
// first where the key descends.
TEST_P(FrameArchives, EveryArchivedRowIsListedInTheOrderOfEachTab) {
    const ListWindow& l = GetParam();
    const bool calls = l.kind == Archive::Calls;
    frame().menu({calls ? "Help Desk" : "Systems Support", calls ? "Help Desk History" : "Systems Support History"});
    auto w = d.window(l.title);
    EXPECT_EQ(numbers(w, l), (Numbers{13, 14, 12, 11, 15}));  // priority, severity, number
    w.choose(l.sheet, 2);
    EXPECT_EQ(numbers(w, l), (Numbers{15, 14, 13, 12, 11}));
    w.choose(l.sheet, 3);
    EXPECT_EQ(numbers(w, l), (Numbers{12, 11, 14, 13, 15}));  // the later closing of a day first
    if (!calls) {
        w.choose(l.sheet, 7);  // "By Assignment"
        EXPECT_EQ(numbers(w, l), (Numbers{14, 12, 13, 11, 15}));
    }
    const auto& columns = w.control(l.list).def.columns;
    ASSERT_EQ(columns.size(), 11u);
    EXPECT_EQ(columns[kIncidentColumn - 1].width, calls ? 76 : 71);
    EXPECT_EQ(columns[10].heading, calls ? "Opened By" : "Assigned To");
    EXPECT_EQ(w.control(l.view).def.at->y, w.control(l.close).def.at->y);  // one row of buttons
    w.press(l.close);
    EXPECT_FALSE(d.has_window(l.title));
    EXPECT_EQ(calls ? ui::open_count("ARCHHPDK") : ui::open_count("ARCHSSPT"), 0);
}

// A second start while the window is open shows nothing and says nothing;
// once it is closed the menu opens it again.
TEST_P(FrameArchives, TheMenuOpensOneWindowAtATime) {
    const ListWindow& l = GetParam();
    const bool calls = l.kind == Archive::Calls;
    const std::initializer_list<std::string_view> item = {calls ? "Help Desk" : "Systems Support",
                                                          calls ? "Help Desk History" : "Systems Support History"};
    frame().menu(item);
    auto first = d.window(l.title);
    first.select_row(l.list, 3);
    frame().menu(item);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(windows_titled(d, l.title), 1);
    EXPECT_EQ(first.control(l.list).selected, 3);
    EXPECT_EQ(calls ? ui::open_count("ARCHHPDK") : ui::open_count("ARCHSSPT"), 1);
    first.press(l.close);
    frame().menu(item);
    EXPECT_EQ(windows_titled(d, l.title), 1);
    d.window(l.title).close();
}

INSTANTIATE_TEST_SUITE_P(Archives, FrameArchives, ::testing::Values(kCalls, kTickets),
                         [](const auto& p) { return p.param.kind == Archive::Calls ? "Calls" : "Tickets"; });

// View shows the highlighted record and leaves it highlighted after Exit.
TEST_F(Archives, ViewShowsTheHighlightedCallAndExitComesBackToIt) {
    frame().menu({"Help Desk", "Help Desk History"});
    auto w = d.window(kCallArchive);
    w.select_row(kCalls.list, 3);  // call 12
    w.press(kCalls.view);
    auto view = d.active();
    EXPECT_NE(view.window(), w.window());
    EXPECT_EQ(trimmed(view.text(10)), "12");
    view.press(41);  // Exit
    EXPECT_EQ(windows_titled(d, kCallArchive), 1);
    EXPECT_EQ(w.control(kCalls.list).selected, 3);
    EXPECT_FALSE(d.pending());
}

// Each slice from the form that shows its customer, user or category: the
// customer by its exact name, the user and the category by number whatever
// name the row keeps; the form carries on when the list closes.
TEST_F(Archives, EachFormsArchivesListTheirSliceOnly) {
    struct Case {
        const char* name;
        std::function<WindowHandle()> open_form;
        int button;
        ListWindow list;
        Numbers shown;
        int incident_width;
    };
    const Case cases[] = {
        {"call's customer", [this] { return call_form(); }, 39, kCalls, {12, 11}, 80},
        {"ticket's customer", [this] { return ticket_form(); }, 41, kTickets, {12, 11}, 74},
        {"user's calls", [this] { return user_form(3); }, 13, kCalls, {13, 11, 15}, 77},
        {"user's tickets", [this] { return user_form(3); }, 14, kTickets, {13, 11, 15}, 70},
        {"nobody's calls", [this] { return user_form(1); }, 13, kCalls, {}, 77},
        {"category's calls", [this] { return category_form(3); }, 11, kCalls, {13, 12}, 77},
        {"category's tickets", [this] { return category_form(3); }, 12, kTickets, {13, 12}, 70},
        {"a category past a short", [this] { return category_form(1); }, 12, kTickets, {}, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.open_form();
        const std::string form_title = form.title();
        form.press(c.button);
        auto w = d.window(c.list.title);
        EXPECT_EQ(numbers(w, c.list), c.shown);
        EXPECT_EQ(w.control(c.list.view).def.disabled, c.shown.empty());
        EXPECT_EQ(w.control(c.list.list).def.columns.at(kIncidentColumn - 1).width, c.incident_width);
        w.press(c.list.close);
        EXPECT_FALSE(d.has_window(c.list.title));
        ASSERT_TRUE(d.has_window(form_title.c_str()));
        EXPECT_TRUE(d.window(form_title.c_str()).usable());
        close_all();
    }
}

// The customer archive of a call is one window in the program: a second
// call form's history button on another thread opens nothing, and that
// form carries on.
TEST_F(Archives, ACustomersArchiveOpenFromOneCallFormIsRefusedToAnother) {
    call_form().press(39);
    ASSERT_EQ(windows_titled(d, kCallArchive), 1);
    auto mine = my_call_form();
    mine.press(39);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(windows_titled(d, kCallArchive), 1);
    EXPECT_TRUE(mine.usable());
    EXPECT_EQ(ui::open_count("ARCHHPDK2"), 1);
    // The archive of every call is another list, with its own counter.
    frame().menu({"Help Desk", "Help Desk History"});
    EXPECT_EQ(windows_titled(d, kCallArchive), 2);
}

}  // namespace
