// Support tickets driven from vlmservc's frame: the ticket lists, the ticket
// form's numbering, checks, look-ups and saves, and the schedule form.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/calendar.h"
#include "common/services/signon.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "service/tickets.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

// Plays an operator's keystrokes and button presses against the running program and checks two
// sides of the result: what the windows show and what rows stand in the tables. A case first seeds
// its workspace through the site helpers, then starts and signs on, then reaches a list from the
// frame's menu and a form from the list's buttons. Seeds and counters that a form reads when it
// opens have to be in place before that press. A message box waits until the test answers it, so
// the answers follow the order in which the program asks.
constexpr const char* kDue = "Update Systems Support";
constexpr const char* kMine = "My Support Assignments";
constexpr const char* kSchedule = "Update Systems Support Schedule";
constexpr const char* kForm = "Update Systems Support Tickets";

// The lists' controls.
namespace due {
// The list follows the tabs, so its number depends on how many there are: the eight tabs here take
// 2 to 9 and put the list at 10, while the other two lists have seven, 2 to 8, and start at 9.
constexpr int List = 10, New = 11, Modify = 12, Delete = 13;
}
namespace mine {
// Modify comes before New here, the reverse of the other two lists, so 10 is Modify in this
// namespace and New in plan. A number taken from the wrong namespace presses a different button
// without any complaint from the compiler.
constexpr int List = 9, Modify = 10, New = 11, Delete = 12;
}
namespace plan {
constexpr int List = 9, New = 10, Modify = 11, Delete = 12;
}
// The ticket form's controls.
constexpr int kNumber = 2, kStatus = 8, kCustomer = 10, kCustPhone = 12, kDepartment = 14, kCategory = 18,
              kIncident = 22, kSolution = 31, kAssign = 33, kTask = 34, kOpened = 38, kCloseBox = 39, kClear = 45,
              kSave = 46, kExit = 47;
// The schedule form's.
namespace sched {
// The numbers do not line up with the ticket form's: the customer is 9 here and 10 there, and 39
// is Save here but the close box there. Keep the two sets apart when a test drives both forms.
constexpr int Number = 2, Date = 4, Time = 7, Customer = 9, Department = 13, Category = 17, Incident = 21,
              Assigned = 30, OpenedBy = 32, Save = 39, Exit = 40;
}

// Departments ACCOUNTING and SHIPPING, categories HARDWARE and PRINTING, two
// cached customers and one only in the master, users with the service flag
// only (Technician), the support flag only (Helper) and neither (Clerk).
void seed_tickets() {
    site::prepare_desk();
    // The blank last argument withholds the service flag. The support flag is set by the separate
    // call that follows, which leaves Helper with that flag alone.
    site::user(4, "HELP", "Help1", "Helper", " ");
    site::set_support_group("HELP", "1");
    site::add_system(1, "PAYROLL");
}

// Number entries come padded on the left, so "    42" becomes "42" before it is compared or
// converted. A string of blanks only gives an empty string, because the search then returns npos
// and everything is erased.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// Dates are day counts, so plain arithmetic moves between days: today() - 2 is a ticket opened two
// days ago, today() + 1 one that falls due tomorrow.
int today() { return static_cast<int>(rt::today()); }
// A date as the schedule's entry shows and takes it.
std::string shown_date(int day) { return rt::format(*rt::Picture::compile("@d2"), day); }

// Seeds a fresh workspace for a test but leaves the program unstarted until the first list is
// opened, which gives the test body room to add tickets, set counters or install triggers first.
class Tickets : public ::testing::Test {
protected:
    void SetUp() override { seed_tickets(); }
    // Signs on at the first call and goes straight to the menu afterwards, so user and pw count
    // only in that first call. Later calls open further lists in the same session.
    WindowHandle open(const char* item, const char* title, const char* user = "VLMAN", const char* pw = "Secret1") {
        if (!started) {
            site::start(d);
            site::enter(d, user, pw);
            started = true;
        }
        d.window(vlmservc::kFrameTitle).menu({"Systems Support", item});
        return d.window(title);
    }
    WindowHandle due_list() { return open("Update Systems Support", kDue); }
    WindowHandle schedule_list() { return open("Update Support Schedule", kSchedule); }
    // Opens the due list, keeps its handle in the member list and presses New. A test can go on
    // pressing that list's buttons once the form has closed.
    WindowHandle new_ticket() {
        list = due_list();
        list.press(due::New);
        return d.window(kForm);
    }
    // Enters what a save demands. The customer goes in first because its look-up may bring a
    // department along; row 1 is chosen only when the department is still empty, so a department
    // that came with the customer is not overwritten.
    void fill(WindowHandle& form, const char* customer = "Ada Moss") {
        form.type(kCustomer, customer);
        if (form.text(kDepartment).empty()) form.choose(kDepartment, 1);
        form.choose(kCategory, 1);  // HARDWARE
        form.type(kIncident, "Printer jams");
    }
    // Exit may ask before it abandons the entries. Answering No drops them and closes the form, so
    // nothing is stored by a test that leaves this way.
    void leave(WindowHandle& form, int exit = kExit) {
        form.press(exit);
        if (d.pending()) d.answer_message(b::No);
    }
    // Declared ahead of the driver so that the workspace exists before the driver is built and
    // outlives it: members are destroyed in reverse order.
    testsupport::TempWorkspace ws;
    Driver d;
    WindowHandle list;
    bool started = false;
};

// ---- numbering ---------------------------------------------------------------

TEST(TicketNumbers, WrapAfter999999AndPassOverNumbersStillHeld) {
    // The counter holds the last number given out, and expected is what the next new ticket shows.
    struct Case {
        const char* counter;
        bool ticket_one_archived;
        const char* expected;
    };
    // 999998 goes on to 999999; 999999 wraps to 1; a counter already beyond the range, 1000005,
    // also restarts at 1. With ticket 1 still in the archive the wrap passes over it and gives 2.
    for (const Case& c : {Case{"999998", false, "999999"}, Case{"999999", false, "1"}, Case{"1000005", false, "1"},
                          Case{"999999", true, "2"}}) {
        SCOPED_TRACE(std::string(c.counter) + (c.ticket_one_archived ? ", ticket 1 archived" : ""));
        // Each row needs a workspace and a program start of its own, because the counter and the
        // archive row must be in place before the ticket is opened. That is why this test does
        // without the fixture.
        testsupport::TempWorkspace here;
        Driver one;
        seed_tickets();
        site::set_company(STP.COUNTGNR, c.counter);
        // The number is held by the archive alone, with no open ticket 1, which shows that
        // numbering looks at archived tickets as well.
        if (c.ticket_one_archived) site::shared_sql("INSERT INTO FILECLPT (_rid, _ver, SUPNUM) VALUES (1, 1, 1)");
        site::start(one);
        site::enter(one);
        one.window(vlmservc::kFrameTitle).menu({"Systems Support", "Update Systems Support"});
        one.window(kDue).press(due::New);
        EXPECT_EQ(trimmed(one.window(kForm).text(kNumber)), c.expected);
        one.window(kForm).press(kExit);
        one.answer_message(b::No);
    }
}

TEST_F(Tickets, TwoProcessesOpeningTicketsAtOnceGetDifferentNumbers) {
    list = due_list();
    // The peer runs in the background and draws 30 numbers from the same counter while the loop
    // below opens ten tickets. Starting it after the list is open lets the two runs overlap
    // instead of following one another.
    const pid_t peer = rifix::start_peer(ws.path(), rifix::peer_counter(STP.COUNTGNR, 30, ws.path() / "theirs"));
    std::set<int> numbers;
    for (int i = 0; i < 10; ++i) {
        list.press(due::New);
        numbers.insert(std::stoi(trimmed(d.window(kForm).text(kNumber))));
        d.window(kForm).press(kExit);
        d.answer_message(b::No);
    }
    // The peer has to finish before its file is read, or the set would miss numbers not yet
    // written.
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    std::ifstream theirs(ws.path() / "theirs");
    for (int n; theirs >> n;) numbers.insert(n);
    // Ten numbers from here and thirty from the peer make 40. The set drops repeats, so one number
    // handed out twice would leave 39.
    EXPECT_EQ(numbers.size(), 40u);
}

// ---- the ticket form ---------------------------------------------------------

TEST_F(Tickets, ANewTicketIsPrimedAndLeavingItAsksEvenUntouchedAndUsesItsNumber) {
    site::set_company(STP.COUNTGNR, "41");
    auto form = new_ticket();
    EXPECT_EQ(trimmed(form.text(kNumber)), "42");
    EXPECT_EQ(form.text(kStatus), "New Ticket");
    EXPECT_EQ(form.text(kOpened), "System Manager");
    EXPECT_EQ(form.text(kAssign), "System Manager");
    EXPECT_EQ(form.text(24), "3");  // priority
    EXPECT_EQ(form.text(26), "3");  // severity
    form.press(kExit);
    EXPECT_EQ(d.answer_message(b::No).title, "Update Cancelled");
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_TRUE(site::tickets().empty());
    // The abandoned ticket 42 does not give its number back: the next new ticket takes 43, so gaps
    // in the numbers are normal.
    list.press(due::New);
    form = d.window(kForm);
    EXPECT_EQ(trimmed(form.text(kNumber)), "43");
    leave(form);
}

TEST_F(Tickets, SavesStoreNewAndOpenTicketsAndACloseArchivesWithDaysOpen) {
    site::set_company(STP.COUNTGNR, "10");
    // Ticket 5 is the older one that gets closed further down. Its number puts it ahead of the new
    // ticket 11, which is why that one is read as open[1] and picked as row 2.
    site::add_ticket(5, today() - 2, 1, "System Manager");
    auto form = new_ticket();
    fill(form, "Bo Lind");
    form.type(kCustPhone, "");
    form.type(kTask, "0130");
    form.press(kSave);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, 2);
    auto open = site::tickets();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[1].number, 11);
    EXPECT_EQ(open[1].status, "New Ticket");
    EXPECT_EQ(open[1].assid, 1);
    // Times are stored as hundredths of a second since midnight plus one: 01:30 is 90 minutes,
    // 5400 seconds, 540000 hundredths, stored as 540001.
    EXPECT_EQ(open[1].task, (90 * 60) * 100 + 1);  // a time of day: 01:30
    EXPECT_EQ(open[1].phone, 5550002000LL);        // the department's, the customer having none

    // The stored new ticket, changed: "Opn Ticket", its task time shown back.
    list.select_row(due::List, 2);
    list.press(due::Modify);
    form = d.window(kForm);
    ASSERT_EQ(trimmed(form.text(kNumber)), "11");
    EXPECT_EQ(form.text(kTask), "01:30");
    form.type(kIncident, "Printer jams daily");
    form.press(kSave);
    EXPECT_EQ(site::tickets()[1].status, "Opn Ticket");
    EXPECT_EQ(site::tickets()[1].incident, "Printer jams daily");
    EXPECT_EQ(site::tickets()[1].task, (90 * 60) * 100 + 1);

    // Ticket 5, opened two days ago, closed.
    list.select_row(due::List, 1);
    list.press(due::Modify);
    form = d.window(kForm);
    ASSERT_EQ(trimmed(form.text(kNumber)), "5");
    // Ticking the box only marks the ticket; the save does the move. It writes the archive row
    // with the closing date and the days between opening and closing, here 2, and takes the ticket
    // out of the open file, leaving ticket 11 alone there.
    form.press(kCloseBox);
    form.press(kSave);
    auto archive = site::archived_tickets();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].number, 5);
    EXPECT_EQ(archive[0].status, "Closed");
    EXPECT_EQ(archive[0].days_open, 2);
    EXPECT_EQ(archive[0].closed, today());
    EXPECT_EQ(site::tickets().size(), 1u);

    // A new ticket closed at once stands only in the archive.
    list.press(due::New);
    form = d.window(kForm);
    fill(form, "Bo Lind");
    form.press(kCloseBox);
    form.press(kSave);
    archive = site::archived_tickets();
    ASSERT_EQ(archive.size(), 2u);
    EXPECT_EQ(archive[1].customer, "Bo Lind");
    EXPECT_EQ(archive[1].days_open, 0);
    EXPECT_EQ(archive[1].closed, today());
    EXPECT_EQ(site::tickets().size(), 1u);
}

TEST_F(Tickets, OnlyUsersWithAFlagMayBeAssignedAndOnlyTheFirstMissingFieldIsReported) {
    auto form = new_ticket();
    const auto& users = *form.control(kAssign).def.rows;
    ASSERT_EQ(users.rows(), 3);  // Helper, System Manager, Technician: not Clerk
    EXPECT_EQ(users.text(1, 1), "Helper");
    form.choose(kAssign, 3);  // Technician: the service flag only
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(form.text(kAssign), "Technician");
    form.choose(kAssign, 1);  // Helper: the support flag only
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(form.text(kAssign), "Helper");
    // Helper loses the flag while chosen: the next event of the list refuses.
    site::set_support_group("HELP", " ");
    // Moving to the list raises its event again, and the check reads the user as stored now
    // instead of relying on the flag found when the name was chosen. The refusal also empties the
    // name, so the assignee is missing from here on.
    form.focus_on(kAssign);
    auto refused = d.answer_message(b::Ok);
    EXPECT_EQ(refused.text, "Cannot Assign Ticket To This Person");
    EXPECT_EQ(refused.icon, rt::Icon::Exclamation);
    EXPECT_EQ(form.text(kAssign), "");
    EXPECT_EQ(form.focus(), kAssign);

    // Customer and incident both blank: the customer is named.
    form.choose(kDepartment, 1);
    form.choose(kCategory, 1);
    form.press(kSave);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    // The wording is the same whichever field is missing, as the schedule form shows for a missing
    // assignee. The focus is what tells the operator which one, so it is checked together with the
    // absence of a second message.
    EXPECT_EQ(box.text, "Support Ticket is Incomplete");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(form.focus(), kCustomer);
    EXPECT_TRUE(site::tickets().empty());
    leave(form);
}

TEST_F(Tickets, ADeleteIsRefusedAndAChangeAfterAnotherStationsIsRefusedAndShowsTheirs) {
    site::add_ticket(5, today(), 1, "System Manager");
    list = due_list();
    list.key(due::List, rt::key::Delete);  // the hidden button, pressed by its key
    EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
    EXPECT_EQ(site::tickets().size(), 1u);

    list.press(due::Modify);
    auto form = d.window(kForm);
    // The call waits for the other process to finish, so its change is stored after this form read
    // ticket 5 and before the save below. That order is what makes the save a conflict.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CSP.SUPNUM, "5", CSP.SUPABST, "Fixed elsewhere")), 0);
    form.type(kIncident, "Mine");
    form.press(kSave);
    EXPECT_EQ(d.answer_message(b::Ok).text, "This record was changed by another station.");
    EXPECT_TRUE(d.has_window(kForm));
    // The refused save reads the record again into the open form. What was typed, "Mine", is gone
    // and the operator starts over from the other station's text.
    EXPECT_EQ(form.text(kIncident), "Fixed elsewhere");
    EXPECT_EQ(site::tickets()[0].incident, "Fixed elsewhere");
    leave(form);
}

TEST_F(Tickets, AnArchiveRowRefusedDuringACloseLeavesTheTicketAndTheFormOpen) {
    site::add_ticket(5, today(), 1, "System Manager");
    // The trigger fails the archive insert from inside the database, a way to make the first half
    // of a close go wrong without touching the program.
    site::shared_sql("CREATE TRIGGER held BEFORE INSERT ON FILECLPT BEGIN SELECT RAISE(ABORT, 'held'); END");
    list = due_list();
    list.press(due::Modify);
    auto form = d.window(kForm);
    form.press(kCloseBox);
    form.press(kSave);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    EXPECT_NE(box.text.find("held"), std::string::npos) << box.text;  // the refusal's own words
    // Two messages come in a row: the first for the failed insert, the second for the close as a
    // whole. Cancel on the second returns to the form.
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Record Update Error");
    EXPECT_TRUE(d.has_window(kForm));
    ASSERT_EQ(site::tickets().size(), 1u);
    // A close is all or nothing. Had the status been written before the archive row was refused,
    // the open file would now hold a ticket marked as closed.
    EXPECT_EQ(site::tickets()[0].status, "New Ticket");
    EXPECT_TRUE(site::archived_tickets().empty());
    leave(form);
}

// A close whose number the archive holds already names the key by its
// words, never by the table's own name for it.
TEST_F(Tickets, ACloseWhoseNumberTheArchiveHoldsNamesTheCallNumberKey) {
    site::add_ticket(5, today(), 1, "System Manager");
    site::shared_sql("INSERT INTO FILECLPT (SUPNUM, STATUS) VALUES (5, 'Closed')");
    list = due_list();
    list.press(due::Modify);
    auto form = d.window(kForm);
    form.press(kCloseBox);
    form.press(kSave);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_EQ(box.text, "Adding this record creates a duplicate entry for the key:Call Number Key");
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Record Update Error");
    EXPECT_TRUE(d.has_window(kForm));
    ASSERT_EQ(site::tickets().size(), 1u);
    EXPECT_EQ(site::tickets()[0].status, "New Ticket");
    // The one row is the seeded one; the refused close neither replaced it nor added another.
    EXPECT_EQ(site::archived_tickets().size(), 1u);
    leave(form);
}

TEST_F(Tickets, ClearScreenAsksAndClearsANewTicketOnly) {
    auto form = new_ticket();
    fill(form);
    // Read before the clearing so that the two can be compared: the ticket keeps the number it
    // drew, and clearing does not use up another.
    const std::string number = form.text(kNumber);
    form.press(kClear);
    auto confirm = d.window("Confirmation Request");
    EXPECT_EQ(confirm.text(3), "Clearing Record-Are You Sure?");
    confirm.press(4);  // Yes
    for (int c : {kCustomer, kDepartment, kCategory, kIncident}) EXPECT_EQ(form.text(c), "") << c;
    EXPECT_EQ(form.text(kNumber), number);
    EXPECT_EQ(form.text(kAssign), "System Manager");
    EXPECT_EQ(form.focus(), kCustomer);
    leave(form);
}

// ---- look-ups and the caches ---------------------------------------------------

TEST_F(Tickets, AutoSearchTakesAMasterCustomerWithItsDepartmentIntoTheCache) {
    // Turns the automatic search on. Cy Hart stands only in the master, so the department and
    // phone that appear can come from nowhere else, and the cache grows from two customers to
    // three.
    site::set_company(STP.SWITCH2, "1");
    site::add_master_customer(9, "Ed Void", 9, "GONE", 5550009999LL);  // a department no longer there
    auto form = new_ticket();
    form.type(kCustomer, "Cy Hart");
    EXPECT_EQ(form.text(kDepartment), "SHIPPING");
    EXPECT_EQ(form.text(kCustPhone), "(555)765-4321");
    EXPECT_EQ(site::cached_customers().size(), 3u);
    leave(form);

    list.press(due::New);
    form = d.window(kForm);
    form.type(kCustomer, "Ed Void");
    EXPECT_EQ(form.text(kCustPhone), "(555)000-9999");  // taken over, nothing written
    EXPECT_EQ(form.text(kDepartment), "");
    // Still the three from the first half: with no department to be found for Ed Void, the phone
    // is shown but no cache row is made.
    EXPECT_EQ(site::cached_customers().size(), 3u);
    leave(form);
}

// The ticket's write fails: neither the cache nor, with Auto Update, the
// master learns of its customers, new or cached.
TEST_F(Tickets, ATicketThatCannotBeSavedMarksNoCustomerForTheCacheOrTheMaster) {
    site::set_company(STP.SWITCH1, "1");
    site::shared_sql("CREATE TRIGGER held BEFORE INSERT ON FILECSPT BEGIN SELECT RAISE(ABORT, 'ticket held'); END");
    const auto cached = site::cached_customers();
    auto form = new_ticket();
    // Di Novak is in neither file and Ada Moss is cached already, so both the adding and the
    // updating of a customer are tried. The form stays open after the failed save, so the second
    // name is typed over the first.
    for (const char* customer : {"Di Novak", "Ada Moss"}) {
        SCOPED_TRACE(customer);
        form.type(kCustomer, customer);
        form.choose(kDepartment, 2);  // SHIPPING
        form.choose(kCategory, 1);
        form.type(kIncident, "Printer jams");
        form.press(kSave);
        // The limit keeps the test from looping forever should Ok bring the same message back.
        for (int boxes = 0; boxes < 3 && d.pending(); ++boxes) d.answer_message(b::Ok);
        EXPECT_TRUE(d.has_window(kForm));
        EXPECT_TRUE(site::tickets().empty());
        site::expect_customers_untouched(cached, 3);
    }
}

TEST(TicketCustomers, AMissingCustomerReachesTheMasterOnlyForANewTicketWithAutoUpdate) {
    struct Case {
        bool auto_update, changed_ticket;
        int number;  // of the cache row
        std::size_t masters;
    };
    // Only a new ticket with the switch on adds to the master, which grows from 3 to 4, and the
    // cache row then carries the master's number 8. In the other two cases the master keeps its 3
    // and the cache row has number 0.
    for (const Case& c : {Case{true, false, 8, 4}, Case{true, true, 0, 3}, Case{false, false, 0, 3}}) {
        SCOPED_TRACE(std::string(c.auto_update ? "auto update" : "no update") + (c.changed_ticket ? ", change" : ", new"));
        testsupport::TempWorkspace here;
        Driver one;
        seed_tickets();
        site::set_company(STP.SWITCH1, c.auto_update ? "1" : " ");
        if (c.changed_ticket) site::add_ticket(5, today(), 1, "System Manager");
        site::start(one);
        site::enter(one);
        one.window(vlmservc::kFrameTitle).menu({"Systems Support", "Update Systems Support"});
        one.window(kDue).press(c.changed_ticket ? due::Modify : due::New);
        auto form = one.window(kForm);
        // A ticket opened for change already has its department, category and incident, so these
        // are filled in only for a new one.
        if (!c.changed_ticket) {
            form.choose(kDepartment, 2);  // SHIPPING
            form.choose(kCategory, 1);
            form.type(kIncident, "No toner");
        }
        form.type(kCustomer, "Di Novak");
        form.type(kSolution, "Ordered toner");
        form.press(kSave);
        ASSERT_FALSE(one.pending()) << one.pending()->text;
        EXPECT_FALSE(one.has_window(kForm));
        bool found = false;
        for (const auto& k : site::cached_customers())
            if (k.name == "Di Novak") {
                found = true;
                // The state is the same in all three cases, even where the master has already
                // received the customer; the number is what differs.
                EXPECT_EQ(k.state, "Add Record");
                EXPECT_EQ(k.number, c.number);
            }
        EXPECT_TRUE(found);
        EXPECT_EQ(site::master_customers().size(), c.masters);
    }
}

// A ticket whose category is no longer found (its number 0) keeps a new
// solution out of the cache; a category's new solution is cached.
TEST_F(Tickets, ANewSolutionIsCachedOnlyUnderACategory) {
    site::add_ticket(5, today(), 1, "System Manager");
    site::add_ticket(6, today(), 1, "System Manager");
    site::shared_sql("UPDATE FILECSPT SET SUPID = 0, SUPCAT = 'RETIRED' WHERE SUPNUM = 5");
    list = due_list();
    // Row 1 is ticket 5, whose category was just taken away, and row 2 is ticket 6, still under
    // category 1. Both get a solution the cache does not know.
    for (int row : {1, 2}) {
        list.select_row(due::List, row);
        list.press(due::Modify);
        auto form = d.window(kForm);
        form.type(kSolution, row == 1 ? "Ordered toner" : "Cleaned rollers");
        form.press(kSave);
        ASSERT_FALSE(d.pending()) << d.pending()->text;
    }
    ASSERT_EQ(site::cached().size(), 1u);
    EXPECT_EQ(site::cached()[0].text, "Cleaned rollers");
    EXPECT_EQ(site::cached()[0].category, 1);
    EXPECT_EQ(site::tickets()[0].solution, "Ordered toner");  // the ticket keeps it all the same
}

// ---- the lists ---------------------------------------------------------------

TEST_F(Tickets, EachListShowsItsTicketsByDateAndADueTicketAppearsAfterMidnight) {
    site::user(2, "TECH", "Tech1", "Technician", "1");
    site::add_ticket(5, today(), 1, "System Manager", "Due today");
    site::add_ticket(6, today() + 1, 1, "System Manager", "Due tomorrow");
    site::add_ticket(7, today() - 1, 2, "Technician", "Someone else's");
    site::session("VLMAN");
    auto due_ = due_list();
    // A ticket is due when its opening date is today or earlier, whoever it is assigned to: 5 and
    // 7 qualify, 6 waits in the schedule, and the user's own list further down leaves out 7 as
    // Technician's.
    ASSERT_EQ(due_.rows(due::List), 2);
    EXPECT_EQ(trimmed(due_.cell(due::List, 1, 2)), "5");
    EXPECT_EQ(trimmed(due_.cell(due::List, 2, 2)), "7");
    auto plan_ = schedule_list();
    ASSERT_EQ(plan_.rows(plan::List), 1);
    EXPECT_EQ(trimmed(plan_.cell(plan::List, 1, 2)), "6");
    EXPECT_EQ(plan_.cell(plan::List, 1, 5), "Due tomorrow");  // "Incident" before "Status"
    auto mine_ = open("My Support Tickets", kMine);
    ASSERT_EQ(mine_.rows(mine::List), 1);
    EXPECT_EQ(trimmed(mine_.cell(mine::List, 1, 2)), "5");
    EXPECT_TRUE(mine_.control(mine::New).def.hidden);
    EXPECT_TRUE(mine_.control(mine::Delete).def.hidden);
    EXPECT_FALSE(mine_.control(mine::Modify).def.hidden);

    // Past midnight, the list's next re-read shows ticket 6 as due.
    d.set_now(rt::now() + std::chrono::hours(24));
    due_.activate();
    EXPECT_EQ(due_.rows(due::List), 3);
    plan_.activate();
    EXPECT_EQ(plan_.rows(plan::List), 0);
}

TEST_F(Tickets, TheTabsOfTheThreeListsDiffer) {
    // The tabs are separate controls with consecutive numbers, so reading the texts from first to
    // last gives their order on the screen.
    auto tabs_of = [](WindowHandle& w, int first, int last) {
        std::vector<std::string> out;
        for (int c = first; c <= last; ++c) out.push_back(w.control(c).def.text);
        return out;
    };
    auto due_ = due_list();
    EXPECT_EQ(tabs_of(due_, 2, 9), (std::vector<std::string>{"By Priority", "By Ticket", "By Date", "By Category",
                                                             "By Status", "By Customer", "By Department",
                                                             "By Assignment"}));
    auto mine_ = open("My Support Tickets", kMine);
    EXPECT_EQ(tabs_of(mine_, 2, 8).back(), "By Department");
    auto plan_ = schedule_list();
    EXPECT_EQ(tabs_of(plan_, 2, 8), (std::vector<std::string>{"By Priority", "By Ticket", "By Date", "By Category",
                                                              "By Customer", "By Department", "By Assignment"}));
    // "&New" of the pop-up reaches the hidden button: a new ticket.
    mine_.right_click_row(mine::List, 0);
    // No ticket is seeded, so the click lands on an empty list. The first entry of the pop-up is
    // New, which works although the button itself is hidden.
    d.answer_popup(1);
    ASSERT_TRUE(d.has_window(kForm));
    EXPECT_EQ(d.window(kForm).text(kStatus), "New Ticket");
    d.window(kForm).press(kExit);
    d.answer_message(b::No);
    // A second start of a list shows nothing new.
    d.window(vlmservc::kFrameTitle).menu({"Systems Support", "Update Systems Support"});
    int lists = 0;
    for (const auto& t : d.titles()) lists += t == kDue;
    EXPECT_EQ(lists, 1);
}

// ---- the schedule form -------------------------------------------------------

TEST_F(Tickets, AScheduledTicketProposesTomorrowAndIsRefusedForYesterday) {
    auto plan_ = schedule_list();
    plan_.press(plan::New);
    auto form = d.window(kSchedule + std::string());
    // Two windows share the title: the form is the active one.
    form = d.active();
    // The schedule form proposes tomorrow and leaves the assignee open, whereas the ticket form
    // fills in the signed-on user.
    EXPECT_EQ(form.text(sched::Date), shown_date(today() + 1));
    EXPECT_EQ(form.text(sched::Assigned), "");
    EXPECT_EQ(form.text(sched::OpenedBy), "System Manager");

    form.type(sched::Date, shown_date(today() - 1));
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.text, "Cannot Past Date Support Tickets");
    // The refused date stays in the entry. The save below first complains about the missing
    // assignee and, once that is chosen, about the same date, so completeness is checked ahead of
    // the date.
    EXPECT_EQ(form.focus(), sched::Date);
    form.type(sched::Customer, "Ada Moss");
    form.choose(sched::Category, 1);
    form.type(sched::Incident, "Replace the toner");
    form.press(sched::Save);
    EXPECT_EQ(d.answer_message(b::Ok).text, "Support Ticket is Incomplete");  // no assignee yet
    EXPECT_EQ(form.focus(), sched::Assigned);
    form.choose(sched::Assigned, 3);  // Technician
    form.press(sched::Save);
    EXPECT_EQ(d.answer_message(b::Ok).text, "Cannot Past Date Support Tickets");
    form.type(sched::Date, shown_date(today() + 1));
    form.press(sched::Save);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    auto open = site::tickets();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].status, "New Ticket");
    EXPECT_EQ(open[0].opened, today() + 1);
    // A scheduled ticket is stamped with 1, midnight in the stored form of a time, not with the
    // time at which it was entered.
    EXPECT_EQ(open[0].opened_at, 1);
    EXPECT_EQ(open[0].assignee, "Technician");
    EXPECT_EQ(open[0].assid, 2);
    EXPECT_EQ(plan_.rows(plan::List), 1);
    auto due_ = due_list();
    EXPECT_EQ(due_.rows(due::List), 0);

    // A date that passed while the form stood open is refused at save.
    plan_.activate();
    plan_.press(plan::Modify);
    form = d.active();
    const auto opened = rt::now();
    // The ticket is dated tomorrow, so 48 hours on its date lies one day back. The check at save
    // uses the clock of that moment, not the one from when the form was opened.
    d.set_now(opened + std::chrono::hours(48));
    form.type(sched::Incident, "Replace the toner, both trays");
    form.press(sched::Save);
    EXPECT_EQ(d.answer_message(b::Ok).text, "Cannot Past Date Support Tickets");
    EXPECT_EQ(form.focus(), sched::Date);
    EXPECT_EQ(site::tickets()[0].incident, "Replace the toner");
    form.press(sched::Exit);
    d.answer_message(b::No);
    // The clock goes back before the lists are read again. Two days on, the ticket would no longer
    // count as scheduled, and Modify below would have no row to open.
    d.set_now(opened);
    due_.activate();
    plan_.activate();  // read again on the day it was opened

    // Today is accepted: the ticket is due at once.
    plan_.press(plan::Modify);
    form = d.active();
    form.type(sched::Date, shown_date(today()));
    form.press(sched::Save);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    EXPECT_EQ(site::tickets()[0].opened, today());
    // Moving the date leaves the status alone, unlike a change saved on the ticket form, which
    // turns a new ticket into "Opn Ticket".
    EXPECT_EQ(site::tickets()[0].status, "New Ticket");
}

// The calendar button opens the calendar on the scheduled date; the day
// chosen there becomes the date.
TEST_F(Tickets, TheScheduleCalendarOpensOnTheScheduledDateAndTakesTheDayChosen) {
    site::add_ticket(6, today() + 3, 2, "Technician");
    auto plan_ = schedule_list();
    plan_.press(plan::Modify);
    auto form = d.active();
    constexpr int kCalendarButton = 5;
    form.press(kCalendarButton);
    auto calendar = d.active();
    // Three days ahead may fall in another month or year than today, so the expected title is
    // worked out from the scheduled date.
    const rt::Date scheduled = today() + 3;
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    EXPECT_EQ(calendar.title(),
              std::string(months[rt::month(scheduled) - 1]) + " " + std::to_string(rt::year(scheduled)));
    calendar.key(calendar.focus(), rt::key::Right);  // the next month
    int first = 0;
    // Where the first of the month stands in the grid depends on its weekday, so the cell is
    // looked up by its text. STRING and REGION share an index: one shows the day, the other takes
    // the click.
    for (int n = 1; n <= tincalendar::CELLS && !first; ++n)
        if (calendar.text(tincalendar::STRING(n)) == "1") first = n;
    ASSERT_NE(first, 0);
    calendar.press(tincalendar::REGION(first));
    // The remainder wraps December to January: 12 % 12 + 1 is 1 and the year goes up by one, while
    // 11 % 12 + 1 is 12 in the same year.
    const int next_month = rt::month(scheduled) % 12 + 1;
    const rt::Date chosen = rt::date(next_month, 1, rt::year(scheduled) + (next_month == 1 ? 1 : 0));
    EXPECT_EQ(form.text(sched::Date), shown_date(chosen));
    form.press(sched::Save);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    EXPECT_EQ(site::tickets()[0].opened, chosen);
}

// An assignee name that is no user's (a user renamed since) is saved on a
// scheduled ticket as it stands, without a message, and the assignee's
// number stays as it was.
TEST_F(Tickets, AScheduledTicketKeepsAnAssigneeNameThatIsNoUsers) {
    // The number 2 belongs to Technician, but the name matches nobody. Changing just the incident
    // must leave both as they are.
    site::add_ticket(6, today() + 3, 2, "Nobody Known");
    auto plan_ = schedule_list();
    plan_.press(plan::Modify);
    auto form = d.active();
    EXPECT_EQ(form.text(sched::Assigned), "Nobody Known");
    form.type(sched::Incident, "Replace the toner");
    form.press(sched::Save);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    EXPECT_EQ(site::tickets()[0].assignee, "Nobody Known");
    EXPECT_EQ(site::tickets()[0].assid, 2);
}

TEST_F(Tickets, AScheduleDeleteConfirmedRemovesTheTicketAndCancelledKeepsIt) {
    site::add_ticket(6, today() + 3, 2, "Technician");
    auto plan_ = schedule_list();
    // The schedule list allows a delete that the due list refuses. Cancel leaves the ticket and
    // sets the response to 2; Ok removes it, sets 1, and the list is empty at once without being
    // activated again.
    plan_.press(plan::Delete);
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Confirm Delete");
    EXPECT_EQ(GLOBALRESPONSE, 2);
    EXPECT_EQ(site::tickets().size(), 1u);
    plan_.press(plan::Delete);
    d.answer_message(b::Ok);
    EXPECT_EQ(GLOBALRESPONSE, 1);
    EXPECT_TRUE(site::tickets().empty());
    EXPECT_EQ(plan_.rows(plan::List), 0);
}

}  // namespace
