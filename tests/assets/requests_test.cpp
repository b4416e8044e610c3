// The resource request road: UPDRESRQ and FORMREQT driven as a person does,
// on a small company with departments, customers, users and item lines; the
// tables are read through a connection of their own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "assets/requests/request_steps.h"
#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/calculator.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using rt::Event;
// Control numbers of the request list; Sheet is its tab control, and a tab is chosen by its rank.
constexpr int List = 1, Insert = 2, Change = 3, Sheet = 4;
// Control numbers of the request form. They overlap with the list's: 2 is Insert there and Number
// here, so a constant must be used with a handle of its own window.
constexpr int Number = 2, Customer = 9, CustPhone = 11, Dept = 13, DeptPhone = 15, Request = 17, EstCost = 23,
              Calculator = 24, ActCost = 26, Variance = 28, Assigned = 33, Approval = 34;
constexpr int History = 44, Print = 46, Clear = 47, Save = 48, Exit = 49;
constexpr int Open = 1, Support = 2, Purchase = 3, Decline = 4;  // the approval radios
// Because both windows carry this title, a search by title cannot tell them apart; forms_open()
// counts them and top() goes by thread.
constexpr const char* kTitle = "Update Resources Requests";      // the list's and the form's

// Leaves the table open with a blank record, ready for a caller to fill.
rt::Table& open_new(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

// Stores the record and blanks it afterwards, so the next row starts without leftovers. A failed
// ASSERT returns from this helper only: the calling test runs on with the failure recorded.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

// The procedures the form's buttons start are placeholders here.
const services::Registry& registry() {
    // Built once from the names the services can start, each entered as a placeholder and none
    // with a real procedure. A button that starts one of them therefore ends in a message box that
    // a test can answer.
    static const std::vector<services::Placeholder> names = [] {
        std::vector<services::Placeholder> n;
        for (const services::ByName& b : services::started_by_name()) n.push_back(b.name);
        return n;
    }();
    static const services::Registry r({}, names);
    return r;
}

// SetUp takes a use of each table here and TearDown gives it back, so a table added to this list
// is covered by both.
const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEDEPT, &FILECSDB, &FILECUST, &FILERQST, &FILECLRQ,
                                        &FILECSPT, &FILECLPT, &FILERRHW, &FILERRSW, &FILEIVHW, &FILEIVSW, &FILECTHW,
                                        &FILECTSW, &FILEVNDR, &FILEPRSM, &FILEPRDT, &FILETYHW, &FILETYSW};

// Base of all the tests here. Windows are worked through the driver and results are read back with
// sql() or cache(), so an expectation speaks of what was stored and not of what a window
// remembers. Sign-on, program data, rules and registry are global, which is why SetUp puts them
// back for each test.
class Requests : public ::testing::Test {
protected:
    // Global state comes first, then rules and services, then the open tables, and rows last. The
    // workspace is a member, so it already exists when the first table is created.
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        static const ri::Rule rules[] = {{&FILERQST, ri::Delete::none, {}, ri::Update::plain, {}},
                                         {&FILERRHW, ri::Delete::plain, RHW_RQ_KEY, ri::Update::plain, {}},
                                         {&FILERRSW, ri::Delete::plain, RSW_RQ_KEY, ri::Update::plain, {}},
                                         {&FILEPRDT, ri::Delete::transaction, PDT_PR_KEY, ri::Update::transaction, {}}};
        ri::install_rules(rules);
        services::install(registry());
        USER_GROUP.USRNUM = 1;
        USER_GROUP.USERID = "BOSS";
        USER_GROUP.UNAME = "Bo Boss";
        for (const rt::TableDecl* d : kTables) {
            open_new(*d);
            services::take_use(*d);  // as the frame holds tables open, so seeding finds them open
        }

        rt::Table& u = rt::table(FILEUSER);
        struct User {
            int number;
            const char* id;
            const char* name;
            const char* approver;
            const char* support;
        };
        // BOSS is the only user whose approval right is "1"; YES holds "Y", which the approval
        // test expects to be refused. SAM is the only one with the support right, which makes him
        // the first choice in the form's assignee list.
        for (const User& x : {User{1, "BOSS", "Bo Boss", "1", ""}, User{2, "CLERK", "Cal Clerk", "", ""},
                              User{3, "YES", "Yan Yes", "Y", ""}, User{4, "SAM", "Sam Support", "", "1"}}) {
            USR->USRNUM = static_cast<std::int16_t>(x.number);
            USR->USERID = x.id;
            USR->UNAME = x.name;
            USR->APRGRP = x.approver;
            USR->SUPGRP = x.support;
            add(u);
        }
        STP->CMPNAME = "Harbour Office";
        // Counters hold the last number drawn: the first new request is 42, and the first ticket
        // 501.
        STP->COUNTRQT = 41;
        STP->COUNTGNR = 500;
        add(rt::table(FILESTUP));
        for (auto [n, name, phone] : {std::tuple{1, "Finance", 5551110000LL}, std::tuple{2, "Library", 5552220000LL}}) {
            DEP->DNUM = n;
            DEP->DNAME = name;
            DEP->DPHONE.set_units(phone);
            DEP->DADDR1 = "1 Hill Road";
            add(rt::table(FILEDEPT));
        }
        // The master's phones end in the customer number after 555000, the cached ones further
        // down after 555999, so a phone on the form tells which table it came from. Customer 9 is
        // in the master only.
        for (auto [n, name, d] :
             {std::tuple{1, "Ada Moss", 1}, std::tuple{2, "Ben Hale", 2}, std::tuple{9, "Cy Master", 2}}) {
            CDB->CNUM = n;
            CDB->CNAME = name;
            CDB->DNUM = d;
            CDB->CPHONE.set_units(5550000000LL + n);
            add(rt::table(FILECSDB));
        }
        // 70000 does not fit 16 bits. A request line that takes this vendor ends up with 70000 -
        // 65536 = 4464, which a later test expects.
        for (auto [n, name] : {std::pair{7, "Parts Depot"}, std::pair{70000, "Byte Barn"}}) {
            VNR->VNUM = n;
            VNR->VNAME = name;
            add(rt::table(FILEVNDR));
        }
        // Hardware and software keep separate maker tables, and both get the same two makers under
        // the same numbers.
        for (auto [n, name] : {std::pair{1, "Acme Systems"}, std::pair{2, "Zenith"}}) {
            CHW->CATNUM = n;
            CHW->CATNAME = name;
            add(rt::table(FILECTHW));
            CSW->CATNUM = n;
            CSW->CATNAME = name;
            add(rt::table(FILECTSW));
        }
        // The one hardware item with maker, vendor, vendor item, price and type all filled, so
        // that choosing it shows which fields the look-up copies to a line.
        IHW->ITMNAME = "Desk 200";
        IHW->MAKE = "Acme Systems";
        IHW->VNAME = "Byte Barn";
        IHW->VITMNUM = "BB-200";
        IHW->ITMPRICE = 499.5;
        IHW->ATNAME = "Workstation";
        IHW->ATNUM = 3;
        add(rt::table(FILEIVHW));
        ISW->ITMNAME = "Office Suite";
        ISW->MAKE = "Zenith";
        ISW->VNAME = "Parts Depot";
        ISW->ITMPRICE = 120;
        ISW->ATNAME = "Workstation";
        ISW->ATNUM = 3;
        add(rt::table(FILEIVSW));
        // These are the cached customers, with the same numbers and departments as in the master
        // but other phones. Customer 9 is left out so that the look-up in the master can be
        // tested.
        for (auto [n, name, d] : {std::tuple{1, "Ada Moss", 1}, std::tuple{2, "Ben Hale", 2}}) {
            CUS->CNUM = n;
            CUS->CNAME = name;
            CUS->DNUM = d;
            CUS->CPHONE.set_units(5559990000LL + n);
            add(rt::table(FILECUST));
        }
    }
    // Gives back the use taken in SetUp before closing the table, so the next test starts with
    // even counts.
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) {
            services::release_use(*d);
            rt::table(*d).close();
        }
    }

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query) { return sql_on(ws.path() / "vlman.db", query); }
    // Reads the workstation's own database, where the cached customers are kept; the same query
    // through sql() would go to the shared one.
    std::string cache(const std::string& query) { return sql_on(rt::places::workstation_database(), query); }
    // Takes writing statements as well, which is how a test plays another station. An update made
    // this way raises "_ver" by hand where the program is meant to notice that the row has
    // changed.
    std::string sql_on(const std::filesystem::path& db, const std::string& query) {
        return fixture::rows(db, query);
    }

    // A stored request, written before any window opens.
    void seed_request(int number, const char* customer, int priority = 3, const char* status = "New Req",
                      std::int32_t opened = 0) {
        rt::Table& t = rt::table(FILERQST);
        t.clear();
        RQT->REQNUM = number;
        // Zero stands for today, so a request is only old when a test gives a date.
        RQT->OPNDATE = opened ? opened : rt::today();
        RQT->OPNTIME = 100 * number;
        RQT->CUSTNAME = customer;
        // Customer number, department and assignee are the same whatever name is passed, so only
        // the name tells two seeded requests apart. Originator and phones stay blank.
        RQT->CUSTID = 2;
        RQT->DEPTNAME = "Library";
        RQT->DEPTID = 2;
        RQT->PRIORITY = static_cast<std::uint8_t>(priority);
        RQT->REQABST = std::string("Request of ") + customer;
        RQT->STATUS = status;
        RQT->ASSID = 2;
        RQT->ASNAME = "Cal Clerk";
        rt::field(RQT.REQDESC).set("Needed for the new hire");
        add(t);
    }
    // Serves both line tables: in() finds the field of the given table that matches the hardware
    // field named. Quantity, price and vendor number are left blank, so the total stands alone and
    // need not agree with them.
    void seed_line(const rt::TableDecl& table, int request, const char* item, double total) {
        rt::Table& t = rt::table(table);
        t.clear();
        t.field(testsupport::in(table, RHW.REQNUM)).set(request);
        t.field(testsupport::in(table, RHW.ITMNAME)).set(item);
        t.field(testsupport::in(table, RHW.VNAME)).set("Parts Depot");
        t.field(testsupport::in(table, RHW.ITMTOTAL)).set(total);
        add(t);
    }

    // Has to come before top(), new_request() and change_row(), which all work through the handle
    // stored here.
    rt::testing::WindowHandle open_list() {
        driver.start(UPDRESRQ);
        list = driver.window(kTitle);
        return list;
    }
    // The window on top of the list's thread: the form, or a window it opened.
    rt::testing::WindowHandle top() { return driver.window_of_thread(list.thread()); }
    // Counts windows by the shared title and takes one off for the list itself. The result is only
    // right while the list is open; without it the count would be -1.
    int forms_open() const {
        int n = 0;
        for (const std::string& t : driver.titles()) n += t == kTitle;
        return n - 1;
    }
    // Opens the form and leaves it unsaved. An empty argument skips its field altogether, which is
    // not the same as typing an empty text: no look-up is set off. The customer is typed first
    // because its look-up fills the department and moves the focus on to the request.
    rt::testing::WindowHandle new_request(const char* customer = "Ben Hale", const char* request = "New laptop") {
        list.press(Insert);
        auto form = top();
        if (customer[0]) form.type(Customer, customer);
        if (request[0]) form.type(Request, request);
        return form;
    }
    // Rows count from 1 in the order of the tab shown, so the row of a given request depends on
    // the other requests and their priorities.
    rt::testing::WindowHandle change_row(int row) {
        list.select_row(List, row);
        list.press(Change);
        return top();
    }
    // Closes the box with OK and returns its text. A wrong title is recorded as a failure, but the
    // text still comes back for the caller to compare.
    std::string error_box() {
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Processing Error");
        return box.text;
    }

    // Members are destroyed in reverse order, so the driver goes before the workspace its windows
    // read from.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    rt::testing::WindowHandle list;
};

// Follows one request through its whole life: the first save stores it as "New Req", the next as
// "Open", and a decline moves it to the archive.
TEST_F(Requests, ARequestIsStoredNewThenOpenAndLeavesTheListWhenDeclined) {
    open_list();
    auto form = new_request();
    // The number is drawn when the form opens, not when it is saved: the counter stood at 41.
    EXPECT_EQ(form.text(Number), "        42");
    EXPECT_EQ(form.focus(), Request);  // the customer's department known: on to the request
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    // The signed-on user becomes both assignee and originator when the form names nobody else.
    EXPECT_EQ(sql("SELECT REQNUM, STATUS, CUSTNAME, CUSTID, DEPTNAME, DEPTID, ASNAME, ORNAME FROM FILERQST"),
              "42/New Req/Ben Hale/2/Library/2/Bo Boss/Bo Boss");
    EXPECT_EQ(list.cell(List, 1, 5), "New Req");

    form = change_row(1);
    form.type(31, "Looked at");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    EXPECT_EQ(sql("SELECT STATUS, SOLUTYPE FROM FILERQST"), "Open/Looked at");
    EXPECT_EQ(list.cell(List, 1, 5), "Open");

    // Gives the request a line, so the decline below can show that lines leave together with their
    // request.
    seed_line(FILERRHW, 42, "Desk 200", 500);
    form = change_row(1);
    form.choose(Approval, Decline);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERQST"), "0");
    // Opened and closed on the same day, so it counts as 0 days open.
    EXPECT_EQ(sql("SELECT REQNUM, STATUS, STATNUM, CDURAT FROM FILECLRQ"), "42/Declined/1/0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "0");
}

TEST_F(Requests, TheListRunsOnceSortsByItsTabsAndLocates) {
    seed_request(5, "Ada Moss", 2, "Open");
    seed_request(6, "Ben Hale", 1, "Open");
    seed_request(7, "Cy New", 2, "New Req");
    seed_request(8, "Dan Dee", 1, "New Req");
    open_list();
    // The list is already running, so this start has to end without a window; run() lets it get
    // that far before the count.
    rt::start(UPDRESRQ);
    driver.run();
    EXPECT_EQ(forms_open(), 0);  // no second list
    // Joins one column of the rows now shown, so a whole order can be compared as a single text.
    auto column = [&](int c) {
        std::string s;
        for (int r = 1; r <= list.rows(List); ++r) s += (s.empty() ? "" : " ") + list.cell(List, r, c);
        return s;
    };
    // Requests 6 and 8 have priority 1, 5 and 7 priority 2; within a priority the lower number
    // comes first.
    EXPECT_EQ(column(2), "     6      8      5      7");  // by priority, then number
    list.choose(Sheet, 4);                                // "By Status"
    // "New Req" sorts before "Open", and within a status priority decides: 8 (priority 1) before 7
    // (priority 2), then 6 before 5.
    EXPECT_EQ(column(2), "     8      7      6      5");
    list.choose(Sheet, 1);
    list.key(List, '2', '2');  // a digit on "By Priority"
    // The digit jumps to the first request of priority 2, which is number 5.
    EXPECT_EQ(list.cell(List, list.window()->choice(List), 2), "     5");
    list.choose(Sheet, 5);  // "By Customer"
    list.key(List, rt::key::of_char('C'), 'c');
    EXPECT_EQ(list.cell(List, list.window()->choice(List), 7), "Cy New");
    list.key(List, rt::key::Delete);  // no delete
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(list.rows(List), 4);
}

// The thumb knows three places here: 0 at the top, 50 anywhere between, 100 at the end. Sixty rows
// are more than the list shows at once, so the middle can be reached.
TEST_F(Requests, TheThumbOfATabWithoutStopsShowsTopMiddleOrBottom) {
    for (int n = 1; n <= 60; ++n) seed_request(n, "Ada Moss");
    open_list();
    list.choose(Sheet, 2);  // "By Request"
    list.scroll(List, Event::ScrollDown);
    EXPECT_EQ(list.control(List).scroll, 50);
    // More pages than sixty rows need; the extra ones must leave the thumb at 100.
    for (int i = 0; i < 10; ++i) list.scroll(List, Event::PageDown);
    EXPECT_EQ(list.control(List).scroll, 100);
    list.scroll(List, Event::PageUp);
    EXPECT_EQ(list.control(List).scroll, 50);
    for (int i = 0; i < 10; ++i) list.scroll(List, Event::PageUp);
    EXPECT_EQ(list.control(List).scroll, 0);
    // The list stands at its top, so request 1 staying in the first row shows that a drag to 40
    // moved nothing, while 100 goes to the last request.
    list.drag(List, 40);  // only the ends act
    EXPECT_EQ(list.cell(List, 1, 2), "     1");
    list.drag(List, 100);
    EXPECT_EQ(list.cell(List, list.rows(List), 2), "    60");
}

// The counter wraps after 999,999 and steps over numbers still held; a
// number once drawn is used up even when the request is not saved.
TEST_F(Requests, RequestNumbersWrapSkipHeldNumbersAndAreNeverGivenBack) {
    open_list();
    // Leaves without saving and checks that the form has gone. The question is answered each time,
    // because a box left open would block the next step.
    auto leave = [&](rt::testing::WindowHandle& form) {
        form.press(Exit);
        driver.answer_message(button::No);  // numbered at opening: it differs from the blank record
        EXPECT_EQ(forms_open(), 0);
    };
    auto form = new_request("", "");
    EXPECT_EQ(form.text(Number), "        42");
    leave(form);
    // Still 42 after the form was left unsaved, so the next form gets 43.
    EXPECT_EQ(sql("SELECT COUNTRQT FROM FILESTUP"), "42");
    form = new_request("", "");
    EXPECT_EQ(form.text(Number), "        43");
    leave(form);

    sql("UPDATE FILESTUP SET COUNTRQT = 999999");
    form = new_request("", "");
    EXPECT_EQ(form.text(Number), "         1");
    leave(form);
    EXPECT_EQ(sql("SELECT COUNTRQT FROM FILESTUP"), "1");

    // Number 1 is held by an open request and number 2 by an archived one, so the draw passes from
    // 999,999 over both and stops at 3. A check of the open requests alone would give out 2.
    sql("UPDATE FILESTUP SET COUNTRQT = 999999");
    seed_request(1, "Ada Moss");
    sql("INSERT INTO FILECLRQ (REQNUM, STATUS) VALUES (2, 'Declined')");
    form = new_request("", "");
    EXPECT_EQ(form.text(Number), "         3");
    leave(form);
}

// Another station drawing numbers at the same time never gets one of ours.
TEST_F(Requests, TwoStationsDrawDistinctRequestNumbers) {
    // The other station is a process of its own that draws 40 numbers from the same counter and
    // writes them to a file, while the loop below draws 40 here.
    const pid_t peer = rifix::start_peer(ws.path(), rifix::peer_counter(STP.COUNTRQT, 40, ws.path() / "theirs"));
    std::set<std::int32_t> numbers;
    for (int i = 0; i < 40; ++i) {
        const auto n = requests::next_request_number();
        ASSERT_TRUE(n);
        numbers.insert(*n);
    }
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    std::ifstream theirs(ws.path() / "theirs");
    for (std::int32_t n; theirs >> n;) numbers.insert(n);
    // A number drawn by both would fall together in the set and leave fewer than 80.
    EXPECT_EQ(numbers.size(), 80u);
    // From 41, eighty draws end at 121; a higher last number would mean that some were skipped.
    EXPECT_EQ(*numbers.rbegin(), 41 + 80);
}

TEST_F(Requests, CustomerLookUpsFillTheRequestAndADepartmentChosenFirstNarrowsTheCustomers) {
    open_list();
    auto form = new_request("Ada Moss", "");
    // The phone kept in the cache; the master has (555)000-0001 for the same customer.
    EXPECT_EQ(form.text(CustPhone), "(555)999-0001");
    EXPECT_EQ(form.text(Dept), "Finance");
    EXPECT_EQ(form.text(DeptPhone), "(555)111-0000");
    EXPECT_EQ(form.focus(), Request);
    form.press(Exit);
    driver.answer_message(button::No);

    // "Auto Search": the master fills phone and department, not the number.
    sql("UPDATE FILESTUP SET SWITCH2 = 'Y'");
    // This customer is not in the cache, so the fields stay empty unless the switch set above
    // sends the look-up on to the master.
    form = new_request("Cy Master", "Printer toner");
    EXPECT_EQ(form.text(CustPhone), "(555)000-0009");
    EXPECT_EQ(form.text(Dept), "Library");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT CUSTNAME, CUSTID, DEPTID FROM FILERQST"), "Cy Master/0/2");

    form = new_request("", "");
    // Reads the rows behind the customer drop list as they are at the moment of the call, so it
    // can be used before and after the department is chosen.
    auto choices = [&] {
        const auto& rows = *form.control(Customer).def.rows;
        std::string s;
        for (int r = 1; r <= rows.rows(); ++r) s += (s.empty() ? "" : "|") + rows.text(r, 1);
        return s;
    };
    EXPECT_EQ(choices(), "Ada Moss|Ben Hale|Cy Master");  // the saved request cached its customer
    form.choose(Dept, 1);                                 // "Finance"
    // Finance is department 1, and of the three customers only Ada Moss belongs to it. Choosing a
    // department leaves the focus where it is, unlike the customer look-up.
    EXPECT_EQ(choices(), "Ada Moss");
    EXPECT_EQ(form.focus(), Dept);
}

TEST_F(Requests, ApprovalNeedsTheApproversRightReadAtEachChoice) {
    seed_request(5, "Ben Hale");
    open_list();
    struct Case {
        const char* user;
        bool passes;
    };
    // The signed-on user changes between forms and the stored request does not, so the result
    // depends on the right alone: blank and "Y" are refused, "1" passes.
    for (const Case& c : {Case{"CLERK", false}, Case{"YES", false}, Case{"BOSS", true}}) {
        SCOPED_TRACE(c.user);
        USER_GROUP.USERID = c.user;
        auto form = change_row(1);
        for (int radio : {Support, Purchase, Decline}) {
            form.choose(Approval, radio);
            if (!c.passes) {
                EXPECT_EQ(error_box(), "Unauthorized Approval");
            }
            // A refused choice must not stay selected: the radio's value falls back to 0, which is
            // also what choosing Open gives below.
            EXPECT_EQ(form.window()->control(Approval).def.use.number(), c.passes ? radio : 0);
        }
        form.choose(Approval, Open);
        EXPECT_EQ(form.window()->control(Approval).def.use.number(), 0);
        form.press(Exit);
        driver.answer_message(button::No);
    }
    // The right is read afresh: taken away while the form is open.
    auto form = change_row(1);
    sql("UPDATE FILEUSER SET APRGRP = '' WHERE USERID = 'BOSS'");
    form.choose(Approval, Decline);
    EXPECT_EQ(error_box(), "Unauthorized Approval");
}

TEST_F(Requests, RefusalsOfANewRequestAndTheAssigneeRules) {
    open_list();
    // This name is in neither customer table, so the request has no customer number, which the
    // History button needs.
    auto form = new_request("Zed Unknown", "");
    form.choose(Approval, Purchase);
    EXPECT_EQ(error_box(), "Must Save Request Before Purchasing");
    form.press(Print);
    EXPECT_EQ(error_box(), "Must Save Request Before Printing");
    // Beeps add up over the whole test, so the count is taken first and compared as a difference
    // of one.
    const int beeps = driver.beeps();
    form.press(History);  // a customer without a number yet
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_FALSE(driver.pending());

    form.choose(Assigned, 1);  // "Sam Support", before Support was chosen
    EXPECT_EQ(error_box(), "Please Select Approval Option");
    EXPECT_EQ(form.text(Assigned), "");
    form.choose(Approval, Support);
    form.choose(Assigned, 1);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(form.text(Assigned), "Sam Support");
    // The same person was accepted a moment ago. With the right withdrawn, choosing him again must
    // empty the assignee and take the approval choice back as well.
    sql("UPDATE FILEUSER SET SUPGRP = '' WHERE USERID = 'SAM'");
    form.choose(Assigned, 1);
    EXPECT_EQ(error_box(), "Cannot Assign Ticket to This Person");
    EXPECT_EQ(form.text(Assigned), "");
    EXPECT_EQ(form.window()->control(Approval).def.use.number(), 0);

    // With customer and request both empty, the focus goes to the customer first; only when that
    // is filled does the second save stop at the request.
    form.type(Customer, "");
    form.press(Save);
    EXPECT_EQ(error_box(), "Resources Request is Incomplete");
    EXPECT_EQ(form.focus(), Customer);
    form.type(Customer, "Ben Hale");
    form.press(Save);
    EXPECT_EQ(error_box(), "Resources Request is Incomplete");
    EXPECT_EQ(form.focus(), Request);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERQST"), "0");
}

TEST_F(Requests, TheActualCostSumsTheLinesAndTheCalculatorGivesTheEstimate) {
    seed_request(5, "Ben Hale");
    seed_request(6, "Ada Moss");
    // Each request gets lines of its own, so a sum that ignored the request number would show
    // 1520.50 on both forms.
    seed_line(FILERRHW, 5, "Desk 200", 500);
    seed_line(FILERRHW, 6, "Rack 1U", 900);
    seed_line(FILERRSW, 5, "Office", 120.5);
    open_list();
    auto form = change_row(2);  // request 6 on "By Priority": 5 then 6
    ASSERT_EQ(form.text(Number), "         6");
    EXPECT_EQ(form.text(ActCost), "    $900.00");
    form.press(Exit);
    driver.answer_message(button::No);
    form = change_row(1);
    // Hardware 500 and software 120.50 together.
    EXPECT_EQ(form.text(ActCost), "    $620.50");
    // The variance is the actual cost less the estimate: 620.50 - 0 here, and 620.50 - 150 =
    // 470.50 once the calculator has given its figure.
    EXPECT_EQ(form.text(Variance), "    $620.50 ");
    form.press(Calculator);
    auto calc = top();
    // The digit buttons follow ZERO in order, so adding the digit gives its button; 1, 5, 0 enters
    // 150.
    for (int d : {1, 5, 0}) calc.press(tincalculator::ZERO + d);
    calc.press(tincalculator::EXIT);
    EXPECT_EQ(form.text(EstCost), "    $150.00");
    EXPECT_EQ(form.text(Variance), "    $470.50 ");
    form.press(Exit);
    driver.answer_message(button::No);

    open_new(FILERQST);  // no lines: nothing whatever the estimate
    auto fresh = new_request("Ben Hale", "Nothing yet");
    fresh.type(EstCost, "99");
    EXPECT_EQ(fresh.text(ActCost), "      $0.00");
    // Actual less estimate would be -99; a request without any line shows nothing instead.
    EXPECT_EQ(fresh.text(Variance), "      $0.00 ");
}

// The lines of a new request go when it is cleared or left unsaved, and
// only then.
TEST_F(Requests, ClearingOrLeavingANewRequestRemovesItsLinesOnlyWhenConfirmed) {
    // Stays in the list untouched until the last part, which needs a stored request to press Clear
    // on.
    seed_request(7, "Ada Moss");
    open_list();
    auto form = new_request();
    // Stored under 42, the number the open form has drawn, so they count as its lines although the
    // request itself has not been saved.
    seed_line(FILERRHW, 42, "Desk 200", 500);
    seed_line(FILERRSW, 42, "Office", 100);
    form.press(Clear);
    top().press(5);  // "No"
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
    EXPECT_EQ(form.text(Customer), "Ben Hale");
    form.press(Clear);
    EXPECT_EQ(top().title(), "Confirmation Request");
    top().press(4);  // "Yes"
    // Adds the counts of both line tables, so software lines left behind would show as well.
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM FILERRHW) + (SELECT COUNT(*) FROM FILERRSW)"), "0");
    EXPECT_EQ(form.text(Customer), "");
    // Clearing empties the fields but keeps the number already drawn; taking a new one would use
    // up 43.
    EXPECT_EQ(form.text(Number), "        42");
    EXPECT_EQ(form.focus(), Customer);

    seed_line(FILERRHW, 42, "Desk 200", 500);
    form.press(Exit);
    // Cancel goes back to the form, so the lines must still be there; only No leaves the request
    // and takes them away.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Update Cancelled");
    EXPECT_EQ(forms_open(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
    form.press(Exit);
    driver.answer_message(button::No);
    EXPECT_EQ(forms_open(), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "0");

    // Another station's lock stops the removal: it is said and tried again.
    form = new_request();
    // The number is read from the form, since the requests left unsaved before have used up
    // theirs.
    seed_line(FILERRHW, std::stoi(form.text(Number)), "Desk 200", 500);
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILERRHW", "3000"});
    // The lock must be in place before Exit is pressed, or the removal could get through before
    // the other station holds the table.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    form.press(Exit);
    driver.answer_message(button::No);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Delete Operation Error");
    // Waits for the other station to end before answering Yes; a retry while the lock is held
    // would fail again.
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Record Update Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "0");

    // A stored request's Clear Screen only beeps.
    form = change_row(1);
    const int beeps = driver.beeps();
    form.press(Clear);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), Request);
}

TEST_F(Requests, SupportOnANewRequestMakesATicketAndArchivesTheRequest) {
    // Unlike the request counter, which wraps after this number, the ticket counter goes on to
    // 1000000.
    sql("UPDATE FILESTUP SET COUNTGNR = 999999");
    open_list();
    auto form = new_request();
    seed_line(FILERRHW, 42, "Desk 200", 500);
    form.choose(Approval, Support);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    // Nobody was picked as assignee, so the ticket goes to the name "Resource Request" with number
    // 0. It carries the request's number, customer, originator and text.
    EXPECT_EQ(sql("SELECT SUPNUM, REQNUM, STATUS, ASNAME, ASSID, SEVERITY, PRIORITY, SUPCAT, CUSTNAME, ORNAME, "
                  "SUPABST, OPNDATE > 0 FROM FILECSPT"),
              "1000000/42/New Ticket/Resource Request/0/3/3/RESOURCES REQUEST/Ben Hale/Bo Boss/New laptop/1");
    EXPECT_EQ(sql("SELECT COUNTGNR FROM FILESTUP"), "1000000");
    EXPECT_EQ(sql("SELECT REQNUM, STATUS, STATNUM, SUPPORT, CDURAT FROM FILECLRQ"), "42/Support/1/S/0");
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM FILERQST) + (SELECT COUNT(*) FROM FILERRHW)"), "0");
}

TEST_F(Requests, ATicketGoesToThePickedUserAndADeclineCountsTheDaysOpen) {
    // Read once, so the seeded dates and the expected closing date rest on the same day.
    const std::int32_t today = rt::today();
    seed_request(5, "Ben Hale", 3, "Open", today - 30);
    seed_request(6, "Ada Moss", 4, "Open", today - 30);
    open_list();
    auto form = change_row(1);
    form.choose(Approval, Support);
    form.choose(Assigned, 1);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // Sam Support was picked and brings his user number 4. The seeded request has no originator,
    // and the ticket names its assignee, Cal Clerk, there.
    EXPECT_EQ(sql("SELECT SUPNUM, ASNAME, ASSID, ORNAME, SUPDESC FROM FILECSPT"),
              "501/Sam Support/4/Cal Clerk/Needed for the new hire");
    EXPECT_EQ(sql("SELECT CDURAT FROM FILECLRQ WHERE REQNUM = 5"), "30");

    // Request 5 has left the list, so row 1 is now request 6, whose priority 4 had put it second.
    form = change_row(1);
    form.choose(Approval, Decline);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // Dates are compared inside the query, so SDATE reads 1 when it equals today; opened 30 days
    // ago, the request counts 30 days open.
    EXPECT_EQ(
        sql("SELECT CDURAT, SDATE = " + std::to_string(today) + ", STATNUM, STATUS FROM FILECLRQ WHERE REQNUM = 6"),
        "30/1/1/Declined");
    EXPECT_EQ(list.rows(List), 0);
}

// The request was written as "Purchase" for the build; with nothing made it
// is stored "Open" again, also when it is as it was when the form opened.
TEST_F(Requests, PurchaseWithNothingCreatedSavesTheRequestOpenWithTheChoiceCleared) {
    seed_request(5, "Ben Hale", 3, "Open");
    // Fills the originator and phones that seed_request leaves blank, so that the form has nothing
    // of its own to add when it opens.
    sql("UPDATE FILERQST SET ORID = 1, ORNAME = 'Bo Boss', DPHONE = 5552220000, CPHONE = 5552220000, "
        "\"_ver\" = \"_ver\" + 1");
    open_list();
    auto form = change_row(1);
    form.choose(Approval, Purchase);
    form.press(Save);
    auto confirm = top();
    EXPECT_EQ(confirm.title(), "Create Purchase Requests");
    confirm.press(6);  // OK: the request has no lines
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    // Neither the approval nor a solution number may stay behind from the attempt.
    EXPECT_EQ(sql("SELECT STATUS, APPNUM, SOLUID, STATNUM FROM FILERQST"), "Open/0/0/0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
}

// A hand-over that cannot add its archive row writes nothing at all.
TEST_F(Requests, AFailedHandOverRollsEverythingBackAndKeepsTheFormOpen) {
    seed_request(5, "Ben Hale");
    seed_line(FILERRHW, 5, "Desk 200", 500);
    // An archive row with number 5 already exists, so the hand-over fails when it adds its own,
    // after there is other work to undo.
    sql("INSERT INTO FILECLRQ (REQNUM, STATUS) VALUES (5, 'Declined')");
    open_list();
    auto form = change_row(1);
    form.choose(Approval, Support);
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("CLQ:RQ_KEY"), std::string::npos);
    EXPECT_EQ(forms_open(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSPT"), "0");
    // The ticket number is taken back too: the counter is part of the same transaction and returns
    // to 500. A request number, by contrast, stays used up.
    EXPECT_EQ(sql("SELECT COUNTGNR FROM FILESTUP"), "500");
    EXPECT_EQ(sql("SELECT REQNUM, STATUS FROM FILERQST"), "5/New Req");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "1");
}

TEST_F(Requests, PrintAfterAnotherStationsChangeShowsTheStoredRequestAndPrintsNothing) {
    seed_request(5, "Ben Hale");
    seed_line(FILERRHW, 5, "Desk 200", 500);
    open_list();
    auto form = change_row(1);
    form.type(Request, "Mine");
    // Raises the version along with the text, so the form's own record is out of date by the time
    // Print saves it.
    sql("UPDATE FILERQST SET REQABST = 'Theirs', \"_ver\" = \"_ver\" + 1");
    form.press(Print);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_FALSE(driver.pending());  // no print started
    EXPECT_EQ(form.text(Request), "Theirs");
    // The cost stays 0.0 although the request has a line of 500: the save that Print needs first
    // was refused as a whole.
    EXPECT_EQ(sql("SELECT REQABST, ACTCOST FROM FILERQST"), "Theirs/0.0");

    // Unchanged elsewhere: the costs are written, then the print runs.
    form.press(Print);
    EXPECT_NE(driver.answer_message(button::Ok).text.find("Print"), std::string::npos);
    // With no estimate, the actual cost of 500 is also the difference.
    EXPECT_EQ(sql("SELECT ACTCOST, DIFCOST FROM FILERQST"), "500.0/500.0");
}

TEST_F(Requests, TheCustomersRowsFollowTheRequest) {
    open_list();
    // An empty customer phone takes the department's; a cached customer is marked changed.
    auto form = new_request();
    form.type(CustPhone, "");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The Library's phone, taken because the customer's field was emptied before saving.
    EXPECT_EQ(sql("SELECT CPHONE FROM FILERQST"), "5552220000");
    EXPECT_EQ(cache("SELECT CPHONE, SWITCH01, USRID FROM FILECUST WHERE CNAME = 'Ben Hale'"),
              "5552220000/Change Record/BOSS");

    // "Auto Update" off: a new customer is cached unnumbered for the merge.
    form = new_request("", "Chair");
    form.choose(Dept, 1);
    form.type(Customer, "Eve New");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The number 0 marks a customer that the master has not numbered yet; the department comes
    // from the one chosen on the form.
    EXPECT_EQ(cache("SELECT CNUM, SWITCH01, DNUM FROM FILECUST WHERE CNAME = 'Eve New'"), "0/Add Record/1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSDB WHERE CNAME = 'Eve New'"), "0");

    // On: numbered in the master above the highest, and the request takes the number.
    sql("UPDATE FILESTUP SET SWITCH1 = 'Y'");
    form = new_request("", "Desk");
    form.choose(Dept, 2);
    form.type(Customer, "Fay New");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The highest number in the master is 9, Cy Master's, so the new customer gets 10.
    EXPECT_EQ(sql("SELECT CNUM, DNUM FROM FILECSDB WHERE CNAME = 'Fay New'"), "10/2");
    EXPECT_EQ(sql("SELECT CUSTID FROM FILERQST WHERE CUSTNAME = 'Fay New'"), "10");
    EXPECT_EQ(cache("SELECT CNUM, SWITCH01 FROM FILECUST WHERE CNAME = 'Fay New'"), "10/Add Record");

    // A department gone meanwhile: two boxes, no customer, the request saved.
    form = new_request("", "Lamp");
    form.choose(Dept, 2);
    form.type(Customer, "Gus New");
    // Deleted after the department was chosen, so the form holds a number whose row is no longer
    // there when the save looks it up.
    sql("DELETE FROM FILEDEPT WHERE DNUM = 2");
    form.press(Save);
    // rfind with position 0 tests how the text begins, so the rest of the message is left open.
    EXPECT_EQ(driver.answer_message(button::Ok).text.rfind("Record Not Found in FILEDEPT", 0), 0u);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Department ID Not Found");
    EXPECT_EQ(forms_open(), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSDB WHERE CNAME = 'Gus New'"), "0");
    EXPECT_EQ(sql("SELECT STATUS FROM FILERQST WHERE CUSTNAME = 'Gus New'"), "New Req");
}

// ---- the request's lines, from the request form's buttons

constexpr int Hardware = 42, Software = 43;
// Control numbers of the form for one line, used for hardware and software alike; the constants
// below belong to the list of lines.
constexpr int Item = 2, Make = 4, Vendor = 6, VendorItem = 8, AssetType = 10, Quantity = 12, Price = 14, Total = 16,
              LineOk = 18, LineCancel = 20;
constexpr int LineInsert = 2, LineChange = 3, LineDelete = 4, LineSelect = 5, LineClose = 6;

// Adds the windows under the request form. rq_form stays open beneath the list of lines, so a test
// can close the list and read the actual cost the form then shows.
class RequestLines : public Requests {
protected:
    // The stored request `number`'s form, then its hardware or software list.
    rt::testing::WindowHandle open_lines(int number, int button) {
        seed_request(number, "Ben Hale");
        open_list();
        rq_form = change_row(1);
        rq_form.press(button);
        return top();
    }
    rt::testing::WindowHandle insert_line(rt::testing::WindowHandle& lines, const char* name, const char* quantity,
                                          const char* price) {
        // Fills a line and leaves it unsaved. The item comes first, because a name known to the
        // inventory fills maker and vendor, and only what is still empty is entered after it.
        // Vendor 2 is right while Byte Barn and Parts Depot are the only vendors: the list goes by
        // name, so one that sorts earlier would shift the choice.
        lines.press(LineInsert);
        auto f = top();
        f.type(Item, name);
        if (f.text(Make).empty()) f.type(Make, "Zenith");
        if (f.text(Vendor).empty()) f.choose(Vendor, 2);  // "Parts Depot"
        f.type(Quantity, quantity);
        f.type(Price, price);
        return f;
    }
    rt::testing::WindowHandle rq_form;
};

TEST_F(RequestLines, TheListShowsTheRequestsOwnLinesAndANewLineIsPrimed) {
    // Belongs to another request and must not appear in the list opened for request 8.
    seed_line(FILERRHW, 7, "Rack 1U", 900);
    seed_line(FILERRHW, 8, "Desk 200", 500);
    auto lines = open_lines(8, Hardware);
    EXPECT_EQ(lines.title(), "Resources Request Hardware");
    ASSERT_EQ(lines.rows(List), 1);
    EXPECT_EQ(lines.cell(List, 1, 1), "Desk 200");
    EXPECT_TRUE(lines.control(LineSelect).def.hidden);
    rt::start(UPDREQHW);  // a second opening returns at once
    driver.run();
    int open = 0;
    for (const std::string& t : driver.titles()) open += t == "Resources Request Hardware";
    EXPECT_EQ(open, 1);

    lines.press(LineInsert);
    auto f = top();
    EXPECT_EQ(f.title(), "Update Resources Request Hardware");
    EXPECT_EQ(f.text(Quantity), "     1");
    EXPECT_EQ(f.text(AssetType), "Workstation");
    f.choose(Item, 1);  // "Desk 200" from the inventory
    EXPECT_EQ(f.text(Make), "Acme Systems");
    EXPECT_EQ(f.text(Vendor), "Byte Barn");
    EXPECT_EQ(f.text(VendorItem), "BB-200");
    EXPECT_EQ(f.text(Price), "    $499.50");
    EXPECT_EQ(f.focus(), Quantity);
    // A typed name that is not found must not wipe the maker, vendor and price brought by the
    // choice before.
    f.type(Item, "Desk 200 with stand");  // not in the inventory: what was typed stays
    EXPECT_EQ(f.text(Make), "Acme Systems");
    f.press(LineOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The first row is the seeded line with its blank quantity and numbers. The second took Byte
    // Barn, whose 70000 is kept as 4464, and 1 x 499.50 as its total.
    EXPECT_EQ(
        sql("SELECT REQNUM, ITMNAME, ITMQTY, ITMTOTAL, VNUM, ATNUM FROM FILERRHW WHERE REQNUM = 8 ORDER BY ITMNAME"),
        "8/Desk 200/0/500.0/0/0 8/Desk 200 with stand/1/499.5/4464/3");
    EXPECT_EQ(lines.rows(List), 2);
    lines.press(LineClose);
    // The request's actual cost follows its lines.
    EXPECT_EQ(rq_form.text(ActCost), "    $999.50");
}

TEST_F(RequestLines, TotalsChecksAndRepeatedItems) {
    auto lines = open_lines(8, Hardware);
    auto f = insert_line(lines, "Cable", "3", "10.50");
    // 3 x 10.50, shown as soon as the price is entered.
    EXPECT_EQ(f.text(Total), "     $31.50");
    f.type(Quantity, "4");  // changed after the price, then OK at once
    f.press(LineOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // OK works the total out again: 4 x 10.50 = 42, where the figure shown before was still 31.50.
    // The vendor's number 7 was found from its name.
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL, VNUM, MAKE FROM FILERRHW"), "4/42.0/7/Zenith");

    f = insert_line(lines, "Cable", "1", "10.50");  // the same item of the same vendor
    f.press(LineOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_EQ(box.text, "Adding this record creates a duplicate entry for the key:Name Key");
    // A price of zero is stopped by a beep and the focus on the field, before any attempt to
    // store, so no duplicate box follows this time.
    f.type(Price, "0");
    const int beeps = driver.beeps();
    f.press(LineOk);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(f.focus(), Price);
    f.press(LineCancel);
    EXPECT_EQ(driver.answer_message(button::No).title, "Update Cancelled");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
    lines.press(LineClose);

    // Software titles may repeat.
    rq_form.press(Software);
    auto soft = top();
    EXPECT_EQ(soft.title(), "Resources Request Software");
    for (int i = 0; i < 2; ++i) {
        auto g = insert_line(soft, "Office Suite", "2", "120");
        g.press(LineOk);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
    // Two equal titles of 2 x 120 each, 480 together; hardware refused the same repetition above.
    EXPECT_EQ(sql("SELECT COUNT(*), SUM(ITMTOTAL), MIN(REQNUM), MIN(ATNUM) FROM FILERRSW"), "2/480.0/8/3");
    soft.press(LineClose);
    // Cable 42 plus software 480.
    EXPECT_EQ(rq_form.text(ActCost), "    $522.00");
}

TEST_F(RequestLines, ChangingAndDeletingALine) {
    seed_line(FILERRHW, 8, "Scanner", 80);
    // Gives the line an asset type that no seeded list offers, with number 9. Looking the type up
    // again on saving would find nothing and could lose that number.
    sql("UPDATE FILERRHW SET ATNAME = 'Scanner', ATNUM = 9, MAKE = 'Zenith', ITMQTY = 1, ITMPRICE = 80, "
        "\"_ver\" = \"_ver\" + 1");
    auto lines = open_lines(8, Hardware);
    lines.press(LineChange);
    auto f = top();
    f.type(Quantity, "2");
    f.press(LineCancel);
    // Cancel in this box keeps the form open with the quantity typed, so OK can still store 2.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Update Cancelled");
    f.press(LineOk);  // a type outside the list keeps its number
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ITMQTY, ATNUM, VNUM FROM FILERRHW"), "2/9/7");

    lines.press(LineChange);
    f = top();
    f.type(Quantity, "5");
    // Changes the row under the open form. The save is refused and the form then shows the stored
    // 7 in place of the typed 5.
    sql("UPDATE FILERRHW SET ITMQTY = 7, \"_ver\" = \"_ver\" + 1");
    f.press(LineOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(f.text(Quantity), "     7");
    f.press(LineCancel);
    driver.answer_message(button::No);

    lines.press(LineDelete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_EQ(lines.rows(List), 0);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "0");
}

// Request numbers past 16 bits keep their own lines.
TEST_F(RequestLines, ARequestNumberedPast32767KeepsItsOwnLines) {
    seed_line(FILERRHW, 40000, "Desk 200", 500);
    // 40000 - 65536 = -25536, the value that a number cut to 16 bits would look for; this line
    // would then show up in place of the right one.
    seed_line(FILERRHW, 40000 - 65536, "Rack 1U", 900);  // what 40000 would be in 16 bits
    auto lines = open_lines(40000, Hardware);
    ASSERT_EQ(lines.rows(List), 1);
    EXPECT_EQ(lines.cell(List, 1, 1), "Desk 200");
    auto f = insert_line(lines, "Cable", "1", "5");
    f.press(LineOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW WHERE REQNUM = 40000"), "2");
    lines.press(LineClose);
    // The seeded 500 and the new 5; the other line's 900 would show here if the numbers were mixed
    // up.
    EXPECT_EQ(rq_form.text(ActCost), "    $505.00");
}

// ---- purchase requests made from a request, and their items posted

class Purchases : public RequestLines {
protected:
    // The base must run first, since it opens the tables and stores the department changed here.
    // Only Acme Supply gets an address and a contact, so the purchase requests show which vendor's
    // data was copied.
    void SetUp() override {
        RequestLines::SetUp();
        VNR->VNUM = 3;
        VNR->VNAME = "Acme Supply";  // sorts first
        VNR->VADDR1 = "9 Dock Street";
        VNR->VZIP.set_units(12345);
        VNR->VCONTACT = "Olga";
        add(rt::table(FILEVNDR));
        sql("UPDATE FILEDEPT SET DACCTNUM = 4242 WHERE DNUM = 2");
    }
    // Unlike seed_line, this gives each line its vendor number and a total that agrees with
    // quantity and price. Vendor 3 is named Acme Supply; any other number, known or not, goes by
    // Parts Depot.
    void seed_item(const rt::TableDecl& table, int number, const std::string& name, int vendor, int quantity,
                   double price, const char* vendor_item = "") {
        rt::Table& t = rt::table(table);
        t.clear();
        t.field(testsupport::in(table, RHW.REQNUM)).set(number);
        t.field(testsupport::in(table, RHW.ITMNAME)).set(name);
        t.field(testsupport::in(table, RHW.VNUM)).set(vendor);
        t.field(testsupport::in(table, RHW.VNAME)).set(vendor == 3 ? "Acme Supply" : "Parts Depot");
        t.field(testsupport::in(table, RHW.VITMNUM)).set(vendor_item);
        t.field(testsupport::in(table, RHW.ITMQTY)).set(quantity);
        t.field(testsupport::in(table, RHW.ITMPRICE)).set(price);
        t.field(testsupport::in(table, RHW.ITMTOTAL)).set(quantity * price);
        t.field(testsupport::in(table, RHW.MAKE)).set("Zenith");
        t.field(testsupport::in(table, RHW.ATNAME)).set("Workstation");
        t.field(testsupport::in(table, RHW.ATNUM)).set(3);
        add(t);
    }
    // The stored request 8, chosen for purchase and saved: the type window.
    rt::testing::WindowHandle purchase() {
        // Seeds and opens everything itself, so a test must store its lines first and call it
        // once. It returns with the type window still open, before anything has been built;
        // rq_form waits beneath it.
        seed_request(8, "Ben Hale");
        open_list();
        rq_form = change_row(1);
        rq_form.choose(Approval, Purchase);
        rq_form.press(Save);
        auto w = top();
        EXPECT_EQ(w.title(), "Create Purchase Requests");
        return w;
    }
};

// TypeOption is the option control itself, while TypePurchase and TypeCredit are the choices
// within it; that both TypeOption and TypeCredit are 2 means nothing.
constexpr int TypeOk = 6, TypeCancel = 7, TypePurchase = 1, TypeCredit = 2, TypeOption = 2;
const std::string kLongName = "Monitor arm, double, with cable tray 123";  // 40 characters

TEST_F(Purchases, OneRequestPerVendorHardwareFirstAndTheRequestArchived) {
    // The order counter wraps like the request counter, so the two purchase requests are numbered
    // 1 and 2.
    sql("UPDATE FILESTUP SET COUNTORD = 999999");
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10, "7001");
    seed_item(FILERRSW, 8, "Office", 3, 1, 5);
    seed_item(FILERRHW, 8, kLongName, 3, 1, 30);
    seed_item(FILERRHW, 8, "Cable", 7, 7, 1);
    // A line of the same vendor under another request; it must be neither bought nor removed.
    seed_item(FILERRHW, 9, "Other request", 3, 1, 1);
    auto type = purchase();
    type.press(TypeOk);  // no type chosen: purchases
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    // Acme Supply sums to 2 x 10 + 30 + 5 = 55 and Parts Depot to 7 x 1 = 7. Vendors go by name,
    // so Acme Supply comes first, and Parts Depot's address stays blank because its row has none.
    EXPECT_EQ(sql("SELECT PRNUM, RRNUM, VNAME, VNUM, VADDR1, VZIP, VCONTACT, CNAME, DNAME, DNUM, DACCTNUM, USERID, "
                  "USRNAME, STATUS, PRTYPE, GTOTAL FROM FILEPRSM ORDER BY PRNUM"),
              "1/8/Acme Supply/3/9 Dock Street/12345/Olga/Ben Hale/Library/2/4242/BOSS/Bo Boss/O/P/55.0 "
              "2/8/Parts Depot/7//0//Ben Hale/Library/2/4242/BOSS/Bo Boss/O/P/7.0");
    // Items are read in the order they were written: the first vendor's hardware, then its
    // software, then the next vendor. The long name is cut to 30 characters, and a vendor item
    // left blank becomes 0.
    EXPECT_EQ(sql("SELECT PRNUM, ITMNAME, ITMTYPE, VITMNUM, ITMTOTAL, STATUS, PRTYPE FROM FILEPRDT ORDER BY \"_rid\""),
              "1/Desk/H/7001/20.0/O/P 1/" + kLongName.substr(0, 30) +
                  "/H/0/30.0/O/P 1/Office/S/0/5.0/O/P "
                  "2/Cable/H/0/7.0/O/P");
    EXPECT_EQ(sql("SELECT COUNTORD FROM FILESTUP"), "2");
    EXPECT_EQ(sql("SELECT REQNUM, STATUS, SOLUID FROM FILECLRQ"), "8/Purchase/1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERQST"), "0");
    EXPECT_EQ(sql("SELECT (SELECT COUNT(*) FROM FILERRHW) + (SELECT COUNT(*) FROM FILERRSW)"), "1");  // request 9's
}

TEST_F(Purchases, CreditsAndADepartmentWithoutARow) {
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    seed_item(FILERRSW, 8, "Office", 3, 1, 5);
    // The request still names the department, so the build goes through and only the account
    // number is missing, stored as 0.
    sql("DELETE FROM FILEDEPT WHERE DNUM = 2");
    auto type = purchase();
    type.choose(TypeOption, TypeCredit);
    type.press(TypeOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT PRNUM, PRTYPE, DACCTNUM FROM FILEPRSM"), "1/C/0");
    // Joins the types of both items, so one that was not marked as a credit would show.
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(PRTYPE, '') FROM FILEPRDT"), "CC");
}

TEST_F(Purchases, NothingIsWrittenWhenCancelledOrWhenALineHasNoKnownVendor) {
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    // No vendor has number 99. The Desk line beside it is in order, which shows that one bad line
    // stops the whole build.
    seed_item(FILERRHW, 8, "Mystery", 99, 1, 10);
    auto type = purchase();
    type.press(TypeCancel);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // Cancelling only drops the purchase: the save goes on and stores the request as "Open", so it
    // can be chosen again below.
    EXPECT_EQ(sql("SELECT STATUS, SOLUID FROM FILERQST"), "Open/0");

    rq_form = change_row(1);
    rq_form.choose(Approval, Purchase);
    rq_form.press(Save);
    top().choose(TypeOption, TypePurchase);
    top().press(TypeOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("\"Mystery\""), std::string::npos) << box.text;
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRSM"), "0");
    // No number has been drawn from the order counter either, so the refused build leaves no gap.
    EXPECT_EQ(sql("SELECT COUNTORD FROM FILESTUP"), "0");
    EXPECT_EQ(sql("SELECT STATUS, SOLUID FROM FILERQST"), "Open/0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "2");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
}

TEST_F(Purchases, ABuildThatCannotWriteLeavesEverythingOpen) {
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    auto type = purchase();
    // The lock is taken only now, after the type window has opened, so it meets the build and not
    // the saves that come before it.
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILEPRSM", "3000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    type.press(TypeOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    // Lets the form finish its own save, which can write now that the other station has ended.
    driver.run();
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRSM"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
    EXPECT_EQ(sql("SELECT STATUS FROM FILERQST"), "Open");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
}

// Another station holds the write lock all through the build: the request
// is never stored "Purchase", neither while the type window is open nor
// after the build failed; the form's own save then offers its retry.
TEST_F(Purchases, ABuildThatFailsUnderAnotherStationsLockLeavesTheRequestAsItWas) {
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    auto type = purchase();
    // The state seed_request stored; the same text is compared at each stage until the retry goes
    // through.
    const std::string as_it_was = "New Req/0";
    EXPECT_EQ(sql("SELECT STATUS, SOLUID FROM FILERQST"), as_it_was);  // what other stations see meanwhile
    // Held longer than in the test above, so that the build and the form's own save after it both
    // meet the lock.
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILERQST", "6000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    type.press(TypeOk);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Record Insert Error");  // after the roll-back
    EXPECT_EQ(sql("SELECT STATUS, SOLUID FROM FILERQST"), as_it_was);
    // The form goes on with the choice cleared; its own save meets the lock.
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Transaction Framing Error");
    auto retry = driver.pending();
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->title, "Record Update Error");
    EXPECT_EQ(sql("SELECT STATUS, SOLUID FROM FILERQST"), as_it_was);
    // The lock has to be gone before Yes is answered, so that this retry succeeds and stores the
    // request as "Open".
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    driver.answer_message(button::Yes);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 0);
    EXPECT_EQ(sql("SELECT STATUS, SOLUID FROM FILERQST"), "Open/0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRSM"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
}

// Another station changed the request while the type window was open: the
// build is refused whole and its change stands.
TEST_F(Purchases, ARequestChangedByAnotherStationMeanwhileIsNotBuilt) {
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    auto type = purchase();
    // The change is made by a process of its own, through the program's table layer and not by a
    // bare SQL statement.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(RQT.REQNUM, "8", RQT.CUSTNAME, "Ann Other")), 0);
    type.press(TypeOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    EXPECT_NE(box.text.find("changed by another station (89)"), std::string::npos) << box.text;
    // The form's own save then meets the same change.
    EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
    // The customer's name written by the other station stays, and neither the build nor the form's
    // save has put its status over it.
    EXPECT_EQ(sql("SELECT STATUS, SOLUID, CUSTNAME FROM FILERQST"), "New Req/0/Ann Other");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRSM"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
}

// A request archived by a hand-over or a purchase build takes its lines in
// the same transaction: lines that cannot go keep the request open, with
// nothing made.
TEST_F(Purchases, ArchivingARequestAndRemovingItsLinesAreOneWrite) {
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    // The trigger makes SQLite refuse each delete of a hardware line, so the write fails at the
    // lines and whatever was written before them has to be undone.
    sql("CREATE TRIGGER keep_lines BEFORE DELETE ON FILERRHW BEGIN SELECT RAISE(ABORT, 'kept'); END");
    auto type = purchase();
    type.press(TypeOk);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Record Insert Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRSM"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
    EXPECT_EQ(sql("SELECT STATUS FROM FILERQST"), "Open");

    // The same trigger now meets the other way into the archive, the ticket, which must undo its
    // work in the same way.
    rq_form = change_row(1);
    rq_form.choose(Approval, Support);
    rq_form.press(Save);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Record Insert Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(forms_open(), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSPT"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECLRQ"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERQST"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILERRHW"), "1");
}

// ---- the item form, as the purchase request form calls it

constexpr const char* kItemForm = "Update Purchase Request Item";
constexpr int ItemQty = 8, ItemPrice = 11, ItemTotal = 16, ItemPost = 28, ItemSave = 30, ItemExit = 31;

// Works the item form without the purchase request's own windows: items, stock and the request
// code are set up directly, and GLOBALRESPONSE tells how the form ended.
class PurchaseItems : public Purchases {
protected:
    // An open purchase request item, stored.
    void seed_purchase_item(const char* name, char type, char kind, int quantity, double price,
                            const char* make = "Zenith", const char* status = "O") {
        // The type is 'H' for hardware or 'S' for software and decides which inventory is moved;
        // the kind is 'P' for a purchase, which adds stock, or 'C' for a credit, which takes it
        // away. A status of "P" stands for an item already posted.
        rt::Table& t = rt::table(FILEPRDT);
        t.clear();
        PDT->PRNUM = 1;
        PDT->ITMNAME = name;
        PDT->ITMTYPE = std::string(1, type);
        PDT->PRTYPE = std::string(1, kind);
        PDT->ITMQTY = static_cast<std::int16_t>(quantity);
        PDT->ITMPRICE = price;
        PDT->ITMTOTAL = quantity * price;
        PDT->MAKE = make;
        PDT->ATNUM = 3;
        PDT->ATNAME = "Workstation";
        PDT->VNUM = 7;
        PDT->VNAME = "Parts Depot";
        PDT->VITMNUM = 55;
        PDT->STATUS = status;
        add(t);
    }
    // Stores a stock row in either inventory table, with a total that agrees with quantity and
    // price, so a later change in the total can be traced to the posting.
    void seed_stock(const rt::TableDecl& inventory, const char* name, int quantity, double price) {
        rt::Table& t = rt::table(inventory);
        t.clear();
        t.field(testsupport::in(inventory, IHW.ITMNAME)).set(name);
        t.field(testsupport::in(inventory, IHW.ITMQTY)).set(quantity);
        t.field(testsupport::in(inventory, IHW.ITMPRICE)).set(price);
        t.field(testsupport::in(inventory, IHW.ITMTOTAL)).set(quantity * price);
        add(t);
    }
    // The form on the item `name`, read and watched as the purchase request's list reads it.
    rt::testing::WindowHandle open_item(const char* name, std::int32_t code = request::Change) {
        // Copied into a string and captured by value, so the procedure does not depend on the
        // caller's pointer.
        const std::string item = name;
        driver.start([item, code] {
            rt::Table& t = rt::table(FILEPRDT);
            t.watch();
            rt::View v(t, PDT_PR_KEY, {});
            v.open();
            v.set();
            // Ends on the first item of that name or, when there is none, with the error at the
            // end of the view, which the check below reports. With two items of one name only the
            // first can be reached.
            for (v.next(); rt::table_error() == 0; v.next())
                if (PDT->ITMNAME.str() == item) break;
            ASSERT_EQ(rt::table_error(), 0);
            // Reads the row found into the table's own record, which the form works on; the view
            // must still be open, since it supplies the position.
            ASSERT_TRUE(t.get_position(v.position()));
            v.close();
            // The form takes its task from this global and not from an argument, so it has to be
            // set just before the call.
            GLOBALREQUEST = code;
            FORMPRDT();
        });
        return driver.active();
    }
    // Today's date as the number the tables store, to be put into a query.
    std::string now_stamp() { return std::to_string(rt::today()); }
};

TEST_F(PurchaseItems, PostingPurchasesAndCreditsMovesTheStock) {
    seed_stock(FILEIVHW, "Desk", 5, 12);
    seed_purchase_item("Desk", 'H', 'P', 3, 10);
    seed_purchase_item("Desk", 'H', 'C', 2, 10);
    seed_purchase_item("Ghost", 'H', 'C', 2, 10);
    seed_stock(FILEIVSW, "Office", 1, 100);
    seed_purchase_item("Office", 'S', 'P', 4, 90);
    struct Case {
        int row;  // the item's rank in the order seeded
        const char* stock;
    };
    // Finds the item by its rank in the table, because two of the seeded items are both called
    // Desk and a search by name would stop at the first.
    auto post = [&](int rank) {
        driver.start([rank] {
            rt::Table& t = rt::table(FILEPRDT);
            t.clear();
            t.set();
            for (int i = 0; i < rank; ++i) t.next();
            GLOBALREQUEST = request::Change;
            FORMPRDT();
        });
        auto f = driver.active();
        EXPECT_EQ(f.title(), kItemForm);
        f.press(ItemPost);
        f.press(ItemSave);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(kItemForm));
        // A posted item ends the form as cancelled, while a plain save ends it as completed; a
        // caller cannot read this answer as "nothing happened".
        EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    };
    post(1);
    // 5 + 3 = 8 pieces, all valued at the new price of 10 instead of the old 12, so the total is
    // 80.
    EXPECT_EQ(sql("SELECT ITMQTY, ITMPRICE, ITMTOTAL, VITMNUM, USRID FROM FILEIVHW WHERE ITMNAME = 'Desk'"),
              "8/10.0/80.0/55/Bo Boss");
    EXPECT_EQ(sql("SELECT STATUS, RDATE = " + now_stamp() + ", RTIME > 0 FROM FILEPRDT WHERE \"_rid\" = 1"), "P/1/1");
    post(2);
    // The credit takes 2 away again: 6 pieces at 10.
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL FROM FILEIVHW WHERE ITMNAME = 'Desk'"), "6/60.0");
    post(3);  // a credit of an item the inventory does not know
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIVHW WHERE ITMNAME = 'Ghost'"), "0");
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRDT WHERE \"_rid\" = 3"), "P");
    post(4);
    // The software stock goes from 1 to 5 pieces at the new price of 90.
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL FROM FILEIVSW WHERE ITMNAME = 'Office'"), "5/450.0");

    // A stock past 16 bits is refused, and nothing is posted.
    sql("UPDATE FILEIVHW SET ITMQTY = 32000, \"_ver\" = \"_ver\" + 1 WHERE ITMNAME = 'Desk'");
    seed_purchase_item("Desk", 'H', 'P', 1000, 1);
    driver.start([] {
        rt::Table& t = rt::table(FILEPRDT);
        t.clear();
        t.set();
        // Goes on to the fifth item, the one just seeded.
        for (int i = 0; i < 5; ++i) t.next();
        GLOBALREQUEST = request::Change;
        FORMPRDT();
    });
    auto f = driver.active();
    f.press(ItemPost);
    f.press(ItemSave);
    EXPECT_EQ(error_box(), "The stock of this item would pass 32767");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk'"), "32000");
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRDT WHERE \"_rid\" = 5"), "O");
}

TEST_F(PurchaseItems, ANewItemGetsItsManufacturerModelAndInventoryRow) {
    // With makers 1 and 5 the next number is one above the highest, 6; counting the rows would
    // give 3, and filling the gap 2.
    sql("UPDATE FILECTHW SET CATNUM = 5 WHERE CATNAME = 'Zenith'");  // numbers with a gap: 1 and 5
    seed_purchase_item("Tower 900", 'H', 'P', 4, 700, "Newco");
    seed_purchase_item("Desk 300", 'H', 'P', 2, 200, "Acme Systems");
    // The model is already known, so posting this item must use the row and not add a second one.
    sql("INSERT INTO FILETYHW (CATNUM, TYNAME, ATNUM) VALUES (1, 'Desk 300', 3)");
    auto f = open_item("Tower 900");
    f.press(ItemPost);
    f.press(ItemSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT CATNUM FROM FILECTHW WHERE CATNAME = 'Newco'"), "6");
    EXPECT_EQ(sql("SELECT CATNUM, TYNUM, ATNAME FROM FILETYHW WHERE TYNAME = 'Tower 900'"), "6/0/Workstation");
    // A stock row made by the posting itself: 4 x 700 = 2800, with the new maker's number 6.
    EXPECT_EQ(sql("SELECT ITMNUM, ITMQTY, ITMTOTAL, MAKENUM, MAKE, VNUM, VITMNUM, USRID FROM FILEIVHW "
                  "WHERE ITMNAME = 'Tower 900'"),
              "0/4/2800.0/6/Newco/7/55/Bo Boss");
    f = open_item("Desk 300");
    f.press(ItemPost);
    f.press(ItemSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILETYHW WHERE TYNAME = 'Desk 300'"), "1");
    EXPECT_EQ(sql("SELECT ITMQTY, MAKENUM FROM FILEIVHW WHERE ITMNAME = 'Desk 300'"), "2/1");
}

TEST_F(PurchaseItems, APostingThatCannotWriteOrWasOvertakenChangesNothing) {
    seed_stock(FILEIVHW, "Desk", 5, 12);
    seed_purchase_item("Desk", 'H', 'P', 3, 10);
    auto f = open_item("Desk");
    // The form is open before the lock is taken, so it is the posting that meets it and not the
    // reading of the item.
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILEPRDT", "3000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    f.press(ItemPost);
    f.press(ItemSave);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Transaction Framing Error");
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    EXPECT_TRUE(driver.has_window(kItemForm));
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk'"), "5");
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRDT"), "O");

    // Another station posted the same item meanwhile: the stock moves once.
    sql("UPDATE FILEPRDT SET STATUS = 'P', \"_ver\" = \"_ver\" + 1");
    sql("UPDATE FILEIVHW SET ITMQTY = 8, \"_ver\" = \"_ver\" + 1 WHERE ITMNAME = 'Desk'");
    f.press(ItemSave);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk'"), "8");
    EXPECT_EQ(f.text(21), "P");  // the stored item shown
}

TEST_F(PurchaseItems, SavingWithoutPostingAndTheRefusals) {
    seed_stock(FILEIVHW, "Desk", 5, 12);
    seed_purchase_item("Desk", 'H', 'P', 2, 5);
    seed_purchase_item("Done", 'H', 'P', 1, 5, "Zenith", "P");
    auto f = open_item("Desk");
    f.type(ItemQty, "4");
    // Typing the quantity alone leaves the total at the old 2 x 5; it becomes 4 x 5 = 20 once the
    // price is entered again.
    EXPECT_EQ(f.text(ItemTotal), "     $10.00");
    f.focus_on(ItemPrice);
    f.type(ItemPrice, "5");
    EXPECT_EQ(f.text(ItemTotal), "     $20.00");
    // Ticking the box only marks the wish to post. The posting itself waits for Save to be
    // pressed, which the next lines tell apart from the mere focus.
    f.press(ItemPost);
    f.focus_on(ItemSave);  // focus alone posts nothing
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRDT WHERE ITMNAME = 'Desk'"), "O");
    f.press(ItemPost);  // untick
    f.press(ItemSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL, STATUS FROM FILEPRDT WHERE ITMNAME = 'Desk'"), "4/20.0/O");
    // The item's quantity went up to 4, but the stock keeps its 5, because the box was no longer
    // ticked when the form was saved.
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk'"), "5");

    f = open_item("Desk");
    f.type(ItemQty, "6");
    sql("UPDATE FILEPRDT SET COMMENTS = 'theirs', \"_ver\" = \"_ver\" + 1 WHERE ITMNAME = 'Desk'");
    f.press(ItemSave);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Update Operation Error");
    // The refused save puts the stored quantity of 4 back in place of the typed 6.
    EXPECT_EQ(f.text(ItemQty), "     4");
    f.press(ItemExit);
    driver.answer_message(button::No);

    f = open_item("Done");
    f.press(ItemSave);
    EXPECT_EQ(error_box(), "Item Already Posted");
    f.press(ItemPost);
    EXPECT_EQ(error_box(), "Item Already Posted");
    EXPECT_TRUE(driver.has_window(kItemForm));
    f.press(ItemExit);
    driver.answer_message(button::No);  // the box ticked again is a change
    // Leaving with No keeps the tick out of the table: the stored POST stays blank.
    EXPECT_EQ(sql("SELECT STATUS, POST FROM FILEPRDT WHERE ITMNAME = 'Done'"), "P/");
}

TEST_F(PurchaseItems, AnItemIsDeletedWithoutTouchingTheStockAndNotInserted) {
    seed_stock(FILEIVHW, "Desk", 5, 12);
    seed_purchase_item("Desk", 'H', 'P', 2, 5, "Zenith", "P");
    // Deleting asks its question at once, so there is no form to work with and the handle returned
    // is not kept.
    open_item("Desk", request::Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRDT"), "0");
    // Even though the item was posted, deleting it does not take its 2 pieces back out of the
    // stock.
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk'"), "5");
    // New items are refused here: the form answers an insert with a message.
    driver.start([] {
        GLOBALREQUEST = request::Insert;
        FORMPRDT();
    });
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Invalid Request");
}

// ---- the purchase request list

TEST_F(Purchases, TheListShowsThePurchaseRequestsNotArchived) {
    // One line for each of two vendors, so the build makes purchase requests 1 for Acme Supply and
    // 2 for Parts Depot.
    seed_item(FILERRHW, 8, "Desk", 3, 2, 10);
    seed_item(FILERRHW, 8, "Cable", 7, 1, 5);
    auto type = purchase();
    type.press(TypeOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // Two more of the first vendor, one archived, the other opened earlier.
    sql("INSERT INTO FILEPRSM (PRNUM, VNAME, ODATE, STATUS) VALUES (30, 'Acme Supply', 5, 'A'), "
        "(31, 'Acme Supply', 7, 'O')");
    // Starts the procedure and runs the driver until it rests, then finds the window by title.
    // Called a second time it must come back with the same single window.
    auto frame_list = [&] {
        rt::start(UPDPRRQT);
        driver.run();
        return driver.window("Update Purchase Requests");
    };
    auto l = frame_list();
    auto column = [&](int c) {
        std::string out;
        for (int r = 1; r <= l.rows(List); ++r) out += (out.empty() ? "" : " ") + l.cell(List, r, c);
        return out;
    };
    // By number, with 30 left out because its status "A" marks it as archived.
    EXPECT_EQ(column(1), "     1      2     31");
    frame_list();
    int open = 0;
    for (const std::string& t : driver.titles()) open += t == "Update Purchase Requests";
    EXPECT_EQ(open, 1);
    l.choose(3, 4);  // "By Vendor": one vendor's by opening date
    // Acme Supply comes before Parts Depot; within it 31, with the opening date 7, precedes 1,
    // which was opened today.
    EXPECT_EQ(column(1), "    31      1      2");
    l.press(2);  // Change: the form is not built yet
    EXPECT_NE(driver.answer_message(button::Ok).text.find("Update Purchase Request"), std::string::npos);
    EXPECT_TRUE(l.control(2).def.default_button);
    EXPECT_EQ(l.control(9).def.text, "Close");
}

}  // namespace
