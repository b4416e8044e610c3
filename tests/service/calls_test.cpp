// The help-desk call road, driven from vlmservc's frame: the call list, the
// call form's look-ups and checks, and what a save stores, closes or
// transfers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/signon.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "service/calls.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

// The list's title is also its menu item's wording, and the form's title begins with the same
// words. Windows are looked up by title, so the two constants have to stay distinct.
constexpr const char* kList = "Update Help Desk";
constexpr const char* kForm = "Update Help Desk Calls";
// The list's buttons and the form's controls.
constexpr int kNew = 10, kModify = 11, kDelete = 12;
// Tests reach the form's controls by these numbers, whether they press, type, choose or read. A
// renumbered form therefore has to be followed here, and in the bare numbers used below for
// priority (24), severity (26) and the date (4).
constexpr int kCallNumber = 2, kStatus = 8, kCustomer = 10, kDepartment = 14, kCategory = 18, kIncident = 22,
              kSolution = 31, kAssign = 33, kOpenedBy = 35, kSupport = 36, kClose = 37, kClear = 43, kSave = 44, kExit = 45;

// Department 1 ACCOUNTING and 2 SHIPPING, category 1 HARDWARE and 2
// PRINTING, two cached customers and one in the master only, a user who may
// take tickets and one who may not.
void seed_desk() {
    // The desk has to be prepared before the program starts, since the tests expect the seeded
    // users, customers and categories in the form's lists.
    site::prepare_desk();
    site::add_system(1, "PAYROLL");
}

// Drops leading blanks, so a call number shown as "    42" compares equal to "42". Trailing blanks
// stay. A string of blanks alone becomes empty, because find_first_not_of then returns npos and
// erase takes the whole string.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// Each test gets its own workspace, driver and seeded desk. The workspace is declared before the
// driver, so it is made first and removed last, after the driver is gone. SetUp only stores data;
// the program starts in open_list, which leaves a test room to add calls, triggers or company
// settings first.
class Calls : public ::testing::Test {
protected:
    void SetUp() override { seed_desk(); }
    // Returns the list without storing it in the member, so a test that calls this directly
    // assigns `list` itself. The menu can be used only once start and enter have brought up the
    // frame.
    WindowHandle open_list() {
        site::start(d);
        site::enter(d);
        d.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
        return d.window(kList);
    }
    // Keeps the list's handle in the member as well, because tests go on to press the list's
    // buttons after the form has closed.
    WindowHandle new_call() {
        list = open_list();
        list.press(kNew);
        return d.window(kForm);
    }
    // A complete call: a cached customer with its department, a category and an incident.
    void fill(WindowHandle& form, const char* customer = "Ada Moss") {
        // The customer goes first: a cached one brings its own department, and choosing a
        // department beforehand would narrow the customers. The department is chosen by hand only
        // if it is still empty.
        form.type(kCustomer, customer);
        if (form.text(kDepartment).empty()) form.choose(kDepartment, 1);
        form.choose(kCategory, 1);  // HARDWARE
        form.type(kIncident, "Screen flickers");
    }
    testsupport::TempWorkspace ws;
    Driver d;
    WindowHandle list;
};

TEST_F(Calls, ANewCallIsPrimedAndNumberedAtOnceAndLeavingItAsks) {
    // The counter holds the last number used, so 41 makes the next call 42. It is set before the
    // program starts.
    site::set_company(STP.COUNTCSR, "41");
    auto form = new_call();
    EXPECT_EQ(trimmed(form.text(kCallNumber)), "42");
    EXPECT_EQ(form.text(kStatus), "New Call");
    EXPECT_EQ(form.text(kOpenedBy), "System Manager");
    EXPECT_EQ(form.text(24), "3");  // priority
    EXPECT_EQ(form.text(26), "3");  // severity
    EXPECT_EQ(form.text(4), "01/05/2026");
    form.press(kExit);
    // Answering No gives up the new call: the form closes and no row is stored, although its
    // number was already drawn.
    EXPECT_EQ(d.answer_message(b::No).title, "Update Cancelled");
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_TRUE(site::calls().empty());
    list.press(kNew);
    EXPECT_EQ(trimmed(d.window(kForm).text(kCallNumber)), "43");  // the first number stays used
}

// Not a fixture test, because each case needs a fresh workspace and a fresh program. Traced:
// 999998 gives 999999; 999999 starts again at 1; and with call 1 in the archive, 1 is passed over
// and 2 is given.
TEST(CallNumbers, WrapAfter999999AndPassOverNumbersStillHeld) {
    struct Case {
        const char* counter;
        bool call_one_archived;
        const char* expected;
    };
    for (const Case& c : {Case{"999998", false, "999999"}, Case{"999999", false, "1"}, Case{"999999", true, "2"}}) {
        SCOPED_TRACE(std::string(c.counter) + (c.call_one_archived ? ", call 1 archived" : ""));
        // Declared inside the loop, workspace before driver, so both are torn down in the right
        // order before the next case begins and no counter or archive row carries over.
        testsupport::TempWorkspace here;
        Driver one;
        seed_desk();
        site::set_company(STP.COUNTCSR, c.counter);
        // The archive row carries just its row fields and the number, which is enough for the
        // number to count as held. The calls themselves are empty here, so the archive alone makes
        // the difference.
        if (c.call_one_archived) site::shared_sql("INSERT INTO FILECLRV (_rid, _ver, CALLNUM) VALUES (1, 1, 1)");
        site::start(one);
        site::enter(one);
        one.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
        one.window(kList).press(kNew);
        EXPECT_EQ(trimmed(one.window(kForm).text(kCallNumber)), c.expected);
        one.window(kForm).press(kExit);
        one.answer_message(b::No);
    }
}

// Another station drawing call numbers while this one opens new calls never
// gets one of ours.
TEST_F(Calls, TwoProcessesOpeningCallsAtOnceGetDifferentNumbers) {
    list = open_list();
    // The peer is a separate process drawing 30 numbers from the same counter and writing them to
    // the file "theirs". It is started before the loop so that both sides draw at the same time.
    const pid_t peer = rifix::start_peer(ws.path(), rifix::peer_counter(STP.COUNTCSR, 30, ws.path() / "theirs"));
    std::set<int> numbers;
    for (int i = 0; i < 10; ++i) {
        list.press(kNew);
        numbers.insert(std::stoi(trimmed(d.window(kForm).text(kCallNumber))));
        // Leaving with No stores nothing but keeps the number used, so ten rounds yield ten
        // numbers without any saved call.
        d.window(kForm).press(kExit);
        d.answer_message(b::No);
    }
    // The peer must have ended before its file is read, or the numbers could be incomplete. A
    // failed peer stops the test here.
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    std::ifstream theirs(ws.path() / "theirs");
    for (int n; theirs >> n;) numbers.insert(n);
    // The set drops duplicates, so 10 of ours and 30 of theirs make 40 only if no number was given
    // twice.
    EXPECT_EQ(numbers.size(), 40u);
}

// "Clear Screen" asks first; a cleared new call keeps its number and status.
TEST_F(Calls, ClearScreenAsksAndClearsOnlyANewCall) {
    // Gives the list a stored call for the second half, where Clear has to leave an existing call
    // alone.
    site::add_call(5, "Open Call", static_cast<int>(rt::today()));
    auto form = new_call();
    fill(form);
    form.choose(kAssign, 2);
    // Kept untrimmed, since it is compared later with the same control's text, padding included.
    const std::string number = form.text(kCallNumber);
    form.press(kClear);
    // The confirmation is a window of its own and not a message box, so it is answered by pressing
    // its controls: 5 for No, 4 for Yes.
    d.window("Confirmation Request").press(5);  // No
    EXPECT_EQ(form.text(kCustomer), "Ada Moss");
    form.press(kClear);
    auto confirm = d.window("Confirmation Request");
    EXPECT_EQ(confirm.text(3), "Clearing Record-Are You Sure?");
    confirm.press(4);  // Yes
    EXPECT_FALSE(d.has_window("Confirmation Request"));
    for (int c : {kCustomer, kDepartment, kCategory, kIncident, kAssign}) EXPECT_EQ(form.text(c), "") << c;
    // Choosing an assignee had ticked the transfer box, so clearing has to untick it along with
    // emptying the assignee.
    EXPECT_EQ(form.text(kSupport), "0");
    EXPECT_EQ(form.text(kCallNumber), number);
    EXPECT_EQ(form.text(kStatus), "New Call");
    EXPECT_EQ(form.text(kOpenedBy), "System Manager");
    EXPECT_EQ(form.focus(), kCustomer);
    form.press(kExit);
    d.answer_message(b::No);

    list.press(kModify);  // a stored call is never cleared
    form = d.window(kForm);
    form.press(kClear);
    EXPECT_FALSE(d.has_window("Confirmation Request"));
    EXPECT_EQ(form.text(kCustomer), "Ada Moss");
    // On a stored call the press merely moves the focus, to the category and not to the customer
    // as after a real clearing.
    EXPECT_EQ(form.focus(), kCategory);
    form.press(kExit);
}

TEST_F(Calls, ADepartmentChosenFirstNarrowsTheCustomers) {
    auto form = new_call();
    // With no department chosen both cached customers are offered. The third, known to the master
    // alone, is not in this list.
    EXPECT_EQ(form.control(kCustomer).def.rows->rows(), 2);
    form.choose(kDepartment, 2);  // SHIPPING
    ASSERT_EQ(form.control(kCustomer).def.rows->rows(), 1);
    EXPECT_EQ(form.control(kCustomer).def.rows->text(1, 1), "Bo Lind");
    form.press(kExit);
    d.answer_message(b::No);
}

TEST_F(Calls, ACustomerMissingFromTheCacheIsCopiedFromTheMasterOnlyWithAutoSearch) {
    list = open_list();
    // The order matters: the pass with the search leaves Cy Hart in the cache, so run first it
    // would leave nothing for the other pass to miss. Without the search the cache stays at 2
    // customers and the department empty; with it the copy makes 3 and brings SHIPPING.
    for (bool search : {false, true}) {
        SCOPED_TRACE(search ? "auto search" : "no search");
        site::set_company(STP.SWITCH2, search ? "1" : " ");  // read when a new call opens
        list.press(kNew);
        auto form = d.window(kForm);
        form.type(kCustomer, "Cy Hart");
        EXPECT_EQ(form.text(kDepartment), search ? "SHIPPING" : "");
        EXPECT_EQ(site::cached_customers().size(), search ? 3u : 2u);
        form.press(kExit);
        d.answer_message(b::No);
    }
}

TEST_F(Calls, AnAssigneeMustBeAbleToTakeTicketsAndATransferNeedsOne) {
    auto form = new_call();
    // Ticking the transfer box with no assignee is refused: the box is unticked again and the
    // focus goes to the assignee, the field that has to be filled first.
    form.press(kSupport);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Must Assign Ticket Before Transfer");
    EXPECT_FALSE(d.pending());  // one box for one tick
    EXPECT_EQ(form.text(kSupport), "0");
    EXPECT_EQ(form.focus(), kAssign);
    // Returning to the box without ticking it must not raise the question again.
    form.focus_on(kSupport);
    EXPECT_FALSE(d.pending());
    // The list offers only users who may take tickets; a name typed into the
    // hold by other means is refused all the same.
    const auto& users = *form.control(kAssign).def.rows;
    ASSERT_EQ(users.rows(), 2);
    EXPECT_EQ(users.text(1, 1), "System Manager");
    EXPECT_EQ(users.text(2, 1), "Technician");
    // Choosing an assignee ticks the transfer box by itself; nothing presses it here.
    form.choose(kAssign, 2);
    EXPECT_EQ(form.text(kSupport), "1");
    // Written straight into the program's variable, past the list, which would not offer this
    // user. The check comes when the focus is put on the assignee, and a refusal empties the
    // variable and unticks the transfer.
    ASSIGN_HLD = "Clerk";
    form.focus_on(kAssign);
    box = d.answer_message(b::Ok);
    EXPECT_EQ(box.text, "Cannot Assign Ticket To This Person");
    EXPECT_EQ(form.text(kSupport), "0");
    EXPECT_TRUE(ASSIGN_HLD.blank());
    form.press(kExit);
    d.answer_message(b::No);
}

TEST_F(Calls, AnIncompleteCallNamesItsFirstMissingFieldAndSavesNothing) {
    auto form = new_call();
    // The order in which the save looks for missing fields. The form stays open between rounds, so
    // each round adds one field to those already given, and the focus has to land on the next one
    // still empty.
    const int expected[] = {kCustomer, kDepartment, kCategory, kIncident};
    auto step = [&](int n) {
        // A customer known nowhere brings no department, which leaves the department as the next
        // gap. A cached customer would fill it and the second round would point at the category
        // instead.
        if (n == 1) form.type(kCustomer, "Someone New");
        if (n == 2) form.choose(kDepartment, 1);
        if (n == 3) form.choose(kCategory, 1);
    };
    for (int n = 0; n < 4; ++n) {
        step(n);
        form.press(kSave);
        auto box = d.answer_message(b::Ok);
        EXPECT_EQ(box.text, "Help Desk Call is Incomplete");
        EXPECT_EQ(form.focus(), expected[n]);
    }
    EXPECT_TRUE(site::calls().empty());
    form.press(kExit);
    d.answer_message(b::No);
}

TEST_F(Calls, ASavedNewCallIsNewAndASavedChangeIsOpen) {
    auto form = new_call();
    fill(form);
    form.press(kSave);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, 2);
    auto all = site::calls();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].status, "New Call");
    EXPECT_EQ(all[0].customer, "Ada Moss");
    EXPECT_EQ(all[0].department, "ACCOUNTING");
    // The call stores the number of the chosen category, and HARDWARE is number 1.
    EXPECT_EQ(all[0].probid, 1);
    ASSERT_EQ(list.rows(1), 1);
    list.press(kModify);
    d.window(kForm).type(kIncident, "Screen flickers after lunch");
    d.window(kForm).press(kSave);
    all = site::calls();
    ASSERT_EQ(all.size(), 1u);
    // Just the incident was edited; the status moved from "New Call" to "Open Call" because an
    // existing call was saved.
    EXPECT_EQ(all[0].status, "Open Call");
    EXPECT_EQ(all[0].incident, "Screen flickers after lunch");
    EXPECT_EQ(GLOBALRESPONSE, 2);
    // Delete only asks and never removes.
    list.key(1, rt::key::Delete);  // the hidden button, pressed by its key
    EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
    EXPECT_EQ(site::calls().size(), 1u);
}

// Closing and transferring: what reaches the archive and the tickets.
TEST_F(Calls, ClosedOrTransferredCallsLeaveForTheArchiveWithTheirDaysOpen) {
    const int today = static_cast<int>(rt::today());
    // Both calls are dated three days back. Call 5 will be transferred, while call 6 stays behind
    // to show that a save removes no call but its own.
    site::add_call(5, "Open Call", today - 3);
    site::add_call(6, "Open Call", today - 3, "Bo Lind");
    list = open_list();
    list.press(kNew);
    auto form = d.window(kForm);
    fill(form);
    form.press(kClose);
    form.press(kSave);
    // The new call closed at once.
    auto archive = site::archived();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].status, "Closed");
    EXPECT_EQ(archive[0].days_open, 0);
    EXPECT_EQ(archive[0].closed, today);

    // Call 5: both boxes ticked, Technician chosen: transferred, not closed.
    list.select_row(1, 1);
    list.press(kModify);
    form = d.window(kForm);
    // Makes sure the first row really is call 5 before the form is changed, since the later checks
    // name that number.
    EXPECT_EQ(trimmed(form.text(kCallNumber)), "5");
    form.choose(kAssign, 2);  // Technician, ticks "Systems Support"
    form.press(kClose);
    form.press(kSave);
    archive = site::archived();
    ASSERT_EQ(archive.size(), 2u);
    EXPECT_EQ(archive[1].number, 5);
    // With both boxes ticked the transfer wins: the status is "Support", not "Closed". The days
    // still count from the call's date, today - 3, giving 3.
    EXPECT_EQ(archive[1].status, "Support");
    EXPECT_EQ(archive[1].days_open, 3);
    auto tickets = site::tickets();
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].status, "New Ticket");
    EXPECT_EQ(tickets[0].call, 5);
    EXPECT_EQ(tickets[0].assignee, "Technician");
    EXPECT_EQ(tickets[0].assid, 2);
    EXPECT_EQ(tickets[0].originator, "System Manager");
    EXPECT_EQ(site::calls().size(), 1u);  // call 6 alone
}

TEST_F(Calls, ANewCustomerAndANewSolutionReachTheCachesAndWithAutoUpdateTheMasters) {
    // Turns Auto Update on before the program starts, so the save also writes to the masters.
    site::set_company(STP.SWITCH1, "1");
    auto form = new_call();
    form.type(kCustomer, "Di Novak");
    form.choose(kDepartment, 2);  // SHIPPING
    form.choose(kCategory, 1);
    form.type(kIncident, "No toner");
    form.type(kSolution, "Ordered toner");
    form.press(kSave);
    EXPECT_FALSE(d.has_window(kForm));
    // Without this flag the loop would pass silently if the customer were not in the cache, as no
    // expectation inside it would run.
    bool found = false;
    for (const auto& c : site::cached_customers())
        if (c.name == "Di Novak") {
            found = true;
            EXPECT_EQ(c.state, "Add Record");
            // The address was never typed; the program supplied it when it made the customer's
            // record.
            EXPECT_EQ(c.address, "1 Dock Road");
            EXPECT_EQ(c.number, 8);  // one above the highest master number
        }
    EXPECT_TRUE(found);
    // Three seeded customers and the new one.
    EXPECT_EQ(site::master_customers().size(), 4u);
    ASSERT_EQ(site::cached().size(), 1u);
    EXPECT_EQ(site::cached()[0].text, "Ordered toner");
    EXPECT_EQ(site::cached()[0].mark, 0);  // written back at once
    ASSERT_EQ(site::solutions().size(), 1u);
    EXPECT_EQ(site::solutions()[0].category, 1);
}

// The call's write fails: neither the cache nor, with Auto Update, the
// master learns of its customers, new or cached.
TEST_F(Calls, ACallThatCannotBeSavedMarksNoCustomerForTheCacheOrTheMaster) {
    site::set_company(STP.SWITCH1, "1");
    // The trigger aborts the insert of the call itself, so the save fails at the write although
    // the form is complete.
    site::shared_sql("CREATE TRIGGER held BEFORE INSERT ON FILECSRV BEGIN SELECT RAISE(ABORT, 'call held'); END");
    // Taken before the form is opened, as the state the cache has to keep through both failed
    // saves.
    const auto cached = site::cached_customers();
    auto form = new_call();
    // The second customer is typed over the first in the same open form. Ada Moss is cached under
    // ACCOUNTING, so choosing SHIPPING would be a change to her record, while Di Novak would be an
    // addition.
    for (const char* customer : {"Di Novak", "Ada Moss"}) {
        SCOPED_TRACE(customer);
        form.type(kCustomer, customer);
        form.choose(kDepartment, 2);  // SHIPPING
        form.choose(kCategory, 1);
        form.type(kIncident, "No toner");
        form.press(kSave);
        // Answers whatever boxes the failure brings, since their number is not the point here. The
        // limit of three keeps a box that returns from looping without end.
        for (int boxes = 0; boxes < 3 && d.pending(); ++boxes) d.answer_message(b::Ok);
        EXPECT_TRUE(d.has_window(kForm));
        EXPECT_TRUE(site::calls().empty());
        site::expect_customers_untouched(cached, 3);
    }
}

TEST_F(Calls, AChangeAfterAnotherStationsSaveIsRefusedAndShowsTheirCall) {
    site::add_call(5, "Open Call", static_cast<int>(rt::today()));
    list = open_list();
    list.press(kModify);
    auto form = d.window(kForm);
    // The other process has to write after the form has read the call and before it saves. Written
    // earlier, its text would simply have been loaded and there would be no conflict.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CSR.CALLNUM, "5", CSR.PROBABST, "Fixed elsewhere")), 0);
    form.type(kIncident, "Mine");
    form.press(kSave);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_TRUE(d.has_window(kForm));
    // The refusal replaces "Mine" with the other station's text in the form, so the user sees what
    // is stored before trying again.
    EXPECT_EQ(form.text(kIncident), "Fixed elsewhere");
    EXPECT_EQ(site::calls()[0].incident, "Fixed elsewhere");
    form.press(kExit);
    d.answer_message(b::No);
    EXPECT_EQ(site::calls()[0].incident, "Fixed elsewhere");
}

TEST_F(Calls, AnArchiveRowRefusedLeavesTheCallOpenAndUnchanged) {
    site::add_call(5, "Open Call", static_cast<int>(rt::today()));
    // Refuses the archive row alone, so the close fails halfway and has to be undone as a whole.
    site::shared_sql("CREATE TRIGGER held BEFORE INSERT ON FILECLRV BEGIN SELECT RAISE(ABORT, 'held'); END");
    list = open_list();
    list.press(kModify);
    auto form = d.window(kForm);
    form.press(kClose);
    form.press(kSave);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    EXPECT_NE(box.text.find("held"), std::string::npos) << box.text;  // the refusal's own words
    // Two boxes follow each other: the refused insert, then the update that failed because of it.
    // Cancel on the second keeps the form open with the call unsaved.
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Record Update Error");
    EXPECT_TRUE(d.has_window(kForm));
    ASSERT_EQ(site::calls().size(), 1u);
    EXPECT_EQ(site::calls()[0].status, "Open Call");
    EXPECT_TRUE(site::archived().empty());
    form.press(kExit);
    d.answer_message(b::No);
}

// A close whose number the archive holds already names the key by its
// words, never by the table's own name for it.
TEST_F(Calls, ACloseWhoseNumberTheArchiveHoldsNamesTheCallNumberKey) {
    site::add_call(5, "Open Call", static_cast<int>(rt::today()));
    // The same number as the open call, put into the archive beforehand, so that closing call 5
    // collides with the archive's unique key.
    site::shared_sql("INSERT INTO FILECLRV (CALLNUM, STATUS) VALUES (5, 'Closed')");
    list = open_list();
    list.press(kModify);
    auto form = d.window(kForm);
    form.press(kClose);
    form.press(kSave);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_EQ(box.text, "Adding this record creates a duplicate entry for the key:Call Number Key");
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Record Update Error");
    EXPECT_TRUE(d.has_window(kForm));
    ASSERT_EQ(site::calls().size(), 1u);
    EXPECT_EQ(site::calls()[0].status, "Open Call");
    form.press(kExit);
    d.answer_message(b::No);
}

TEST_F(Calls, ATicketRefusedDuringATransferLeavesNoArchiveRowAndTheCallOpen) {
    site::add_call(5, "Open Call", static_cast<int>(rt::today()));
    // Refuses the ticket while the archive itself would accept its row. The empty archive below
    // shows that the two are written together or not at all.
    site::shared_sql("CREATE TRIGGER held BEFORE INSERT ON FILECSPT BEGIN SELECT RAISE(ABORT, 'held'); END");
    list = open_list();
    list.press(kModify);
    auto form = d.window(kForm);
    // Choosing the assignee is enough to ask for the transfer, as it ticks the box.
    form.choose(kAssign, 2);
    form.press(kSave);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Record Insert Error");
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Record Update Error");
    EXPECT_TRUE(d.has_window(kForm));
    ASSERT_EQ(site::calls().size(), 1u);
    EXPECT_TRUE(site::archived().empty());
    EXPECT_TRUE(site::tickets().empty());
    form.press(kExit);
    d.answer_message(b::No);
}

// Customer numbers are 16 bits wide in the calls: past 32,767 no master row.
TEST_F(Calls, AMasterCustomerRefusedPastTheLastNumberIsSaidAndTheCallIsSaved) {
    site::set_company(STP.SWITCH1, "1");
    // 32767 is the highest value of a signed 16-bit number, so the next customer, one above the
    // highest, would need 32768.
    site::add_master_customer(32767, "Zed Last", 2, "SHIPPING", 5550000000LL);
    auto form = new_call();
    form.type(kCustomer, "Di Novak");
    form.choose(kDepartment, 2);
    form.choose(kCategory, 1);
    form.type(kIncident, "No toner");
    // The answer is arranged before the press because the save runs on past this box and finishes,
    // closing the form. The box is therefore read afterwards from those shown.
    d.expect_message(b::Ok);
    form.press(kSave);
    EXPECT_EQ(d.shown().back().title, "Customer Number Error");
    EXPECT_FALSE(d.has_window(kForm));
    ASSERT_EQ(site::calls().size(), 1u);
    EXPECT_EQ(site::calls()[0].customer, "Di Novak");
    // Three seeded customers and Zed Last; Di Novak is in the saved call but not in the master.
    EXPECT_EQ(site::master_customers().size(), 4u);
}

TEST_F(Calls, ASecondStartShowsNothingAndAnEmptyListGreysModifyAndDelete) {
    list = open_list();
    d.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
    int lists = 0;
    // Each comparison adds 0 or 1, so the sum is the number of open windows with the list's title.
    // One means that the second menu choice opened no further list.
    for (const auto& t : d.titles()) lists += t == kList;
    EXPECT_EQ(lists, 1);
    // Row 0, as the empty list has no row to click. The popup then waits as a pending request, and
    // its three items are read in the order new, modify, delete.
    list.right_click_row(1, 0);
    auto popup = d.pending();
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->items.size(), 3u);
    EXPECT_TRUE(popup->items[0].enabled);
    EXPECT_FALSE(popup->items[1].enabled);
    EXPECT_FALSE(popup->items[2].enabled);
    // The popup is still waiting for a choice and has to be dismissed before the test ends.
    d.cancel_request();
}

}  // namespace
