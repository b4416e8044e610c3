// notify under the test driver on fixture tables: what each run shows, and
// that it ends.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "notify/notify.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"
#include "tests/support/tables.h"

namespace {

using rt::testing::Driver;
using namespace std::chrono_literals;

// Counts are shown right-aligned, so "   2" becomes "2". A text of blanks only gives npos, and the
// erase then leaves an empty string.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

using testsupport::opened;

// SetUp leaves one session record, one log-on record for CUSTOMER SERVICE and no calls or tickets.
// A test adds its rows with call() and ticket(), then run() starts the program and reads what it
// shows. The Driver stands in for the screen and the clock, so the five seconds of the pop-up pass
// through advance().
class Notify : public ::testing::Test {
protected:
    void SetUp() override {
        today = static_cast<int>(rt::today());
        rt::Table& tur = opened(FILETMUR);
        tur.clear();
        TUR->USRNUM = 2;
        TUR->USERID = "TECH";
        TUR->UNAME = "Technician";
        tur.add();
        tur.close();
        module("CUSTOMER SERVICE");
        opened(FILECSRV).close();
        opened(FILECSPT).close();
    }
    // Empties the table first, so the record added is the sole one and a second call switches the
    // module instead of adding another.
    void module(const char* name) {
        rt::Table& ilc = opened(ILNDLGCL);
        ilc.empty();
        ilc.clear();
        ILC->WKSNAME = name;
        ILC->USRNAME = "Technician";
        ilc.add();
        ilc.close();
    }
    // Call numbers count up from 1 within a test, as the fixture object is new for each test. A
    // failed add ends just this helper; the test itself goes on with the failure recorded.
    void call(const char* status, const char* to) {
        rt::Table& t = opened(FILECSRV);
        t.clear();
        CSR->CALLNUM = ++calls;
        CSR->STATUS = status;
        CSR->ASNAME = to;
        t.add();
        ASSERT_EQ(rt::table_error(), 0);
        t.close();
    }
    // The opening date is a day number, so today - 4 is four days ago and today + 1 is tomorrow.
    void ticket(const char* status, const char* to, int opened_on) {
        rt::Table& t = opened(FILECSPT);
        t.clear();
        CSP->SUPNUM = ++tickets;
        CSP->STATUS = status;
        CSP->ASNAME = to;
        CSP->OPNDATE = opened_on;
        t.add();
        ASSERT_EQ(rt::table_error(), 0);
        t.close();
    }
    // A run: the pop-up's lines as shown (empty when none), and its subtitle.
    struct Shown {
        bool popup = false;
        std::string subtitle, first, second;
        int beeps = 0;
    };
    // A pop-up counts as shown when a window is active and the program has not ended. Control 3
    // holds the subtitle, 7 the first count and 10 the second; where control 10 does not exist,
    // second stays empty.
    Shown run() {
        notify::init();
        d.start(notify::MAIN);
        Shown s;
        s.beeps = d.beeps();
        if (auto w = d.active(); w && !d.ended()) {
            s.popup = true;
            s.subtitle = w.text(3);
            s.first = trimmed(w.text(7));
            if (w.window()->has(10)) s.second = trimmed(w.text(10));
        }
        return s;
    }
    testsupport::TempWorkspace ws;
    Driver d;
    int today = 0, calls = 0, tickets = 0;
};

// Both rows belong to the signed-on user, so it is their status alone that keeps them from being
// counted.
TEST_F(Notify, NothingWaitingShowsNothingAndEndsAtOnce) {
    call("Open Call", "Technician");
    ticket("Opn Ticket", "Technician", today);
    const Shown s = run();
    EXPECT_FALSE(s.popup);
    EXPECT_EQ(s.beeps, 0);
    EXPECT_TRUE(d.ended());
}

// Two of the four tickets count, those dated today and four days ago. The date must not lie ahead,
// and the name must match in case too.
TEST_F(Notify, NewTicketsAloneShowZeroCallsAndTheTickets) {
    ticket("New Ticket", "Technician", today);
    ticket("New Ticket", "Technician", today - 4);
    ticket("New Ticket", "Technician", today + 1);  // scheduled for tomorrow
    ticket("New Ticket", "technician", today);      // another user's name
    const Shown s = run();
    ASSERT_TRUE(s.popup);
    EXPECT_EQ(s.subtitle, "Customer Service Notification");
    EXPECT_EQ(s.first, "0");
    EXPECT_EQ(s.second, "2");
    EXPECT_EQ(s.beeps, 1);
    d.advance(5000ms);  // the fifth second closes it
    EXPECT_TRUE(d.ended());
}

// The 2 is made up of the call for "Customer Support" and the one for Technician. The lower-case
// spelling and the call for Clerk are left out.
TEST_F(Notify, CallsForCustomerSupportAreEverybodysWrittenExactlySo) {
    call("New Call", "Customer Support");
    call("New Call", "customer support");
    call("New Call", "Technician");
    call("New Call", "Clerk");
    const Shown s = run();
    ASSERT_TRUE(s.popup);
    EXPECT_EQ(s.first, "2");
    EXPECT_EQ(s.second, "0");
    d.active().key(1, rt::key::MouseLeft);  // a click closes it
    EXPECT_TRUE(d.ended());
}

// The same call and ticket wait in each round and just the module changes. The two other modules
// show a single count in control 7, and a blank module ends the program without a window.
TEST_F(Notify, TheModuleNameChoosesThePopUp) {
    call("New Call", "Technician");
    ticket("New Ticket", "Technician", today);
    struct Case {
        const char* module;
        const char* subtitle;  // null: nothing shown
    };
    for (const Case& c : {Case{"HELP DESK", "Help Desk Notification"},
                          Case{"SYSTEMS SUPPORT", "Systems Support Notification"}, Case{"", nullptr}}) {
        SCOPED_TRACE(c.module);
        module(c.module);
        notify::init();
        d.start(notify::MAIN);
        if (!c.subtitle) {
            EXPECT_TRUE(d.ended());
            continue;
        }
        auto w = d.active();
        ASSERT_TRUE(w);
        EXPECT_EQ(w.text(3), c.subtitle);
        EXPECT_EQ(trimmed(w.text(7)), "1");
        EXPECT_FALSE(w.window()->has(10));  // one line only
        // Closes this round's pop-up before the next round starts the program on the same driver.
        d.advance(5000ms);
    }
}

TEST_F(Notify, ACountPastThreeDigitsIsShownWhole) {
    rt::Table& t = opened(FILECSRV);
    {
        // All 1234 rows go in with one commit, and the check of commit() stands in for a check
        // after each add.
        rt::Transaction tx({&t});
        for (int n = 1; n <= 1234; ++n) {
            t.clear();
            CSR->CALLNUM = n;
            CSR->STATUS = "New Call";
            CSR->ASNAME = "Technician";
            t.add();
        }
        ASSERT_TRUE(tx.commit());
    }
    t.close();
    const Shown s = run();
    ASSERT_TRUE(s.popup);
    EXPECT_EQ(s.first, "1234");
    d.advance(5000ms);
}

// No session record: the user's name stays blank, so the calls of
// "Customer Support" and the calls and tickets nobody is assigned to count.
TEST_F(Notify, WithoutASessionRecordTheUnassignedAreCounted) {
    opened(FILETMUR).empty();
    rt::table(FILETMUR).close();
    // Of the calls, the first two count, giving 2: the third has a name and the fourth is already
    // open. Of the tickets, the first counts, giving 1: the second is for tomorrow and the third
    // has a name.
    call("New Call", "Customer Support");
    call("New Call", "");
    call("New Call", "Technician");
    call("Open Call", "");
    ticket("New Ticket", "", today);
    ticket("New Ticket", "", today + 1);
    ticket("New Ticket", "Technician", today);
    const Shown s = run();
    ASSERT_TRUE(s.popup);
    EXPECT_EQ(s.first, "2");
    EXPECT_EQ(s.second, "1");
    d.advance(5000ms);
    EXPECT_TRUE(d.ended());
}

TEST_F(Notify, WithoutALogOnRecordOrWithAnUnreadableTableNothingIsShown) {
    call("New Call", "Technician");
    opened(ILNDLGCL).empty();
    rt::table(ILNDLGCL).close();
    EXPECT_FALSE(run().popup);
    EXPECT_TRUE(d.ended());

    module("CUSTOMER SERVICE");
    // Closes the program's own connections before the table is dropped through a separate one, so
    // the next run opens the changed database anew.
    rt::release_databases();
    sqlite3* h = nullptr;
    ASSERT_EQ(fixture::open_raw(ws.path() / "vlman.db", &h), SQLITE_OK);
    sqlite3_exec(h, "DROP TABLE FILECSRV", nullptr, nullptr, nullptr);
    sqlite3_close(h);
    notify::init();
    d.start(notify::MAIN);
    // A table that cannot be read makes the program end by itself, without a pop-up, a beep or the
    // stopped state.
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(d.stopped());
    EXPECT_EQ(d.beeps(), 0);
}

#ifdef NOTIFY_PROGRAM
// The real executable, as vlmservc starts it: exit code 0 at once with
// nothing to show, and after the pop-up's five seconds with something.
TEST_F(Notify, TheProgramEndsWithCodeZeroWithAndWithoutAPopUp) {
    // The program runs as a separate process on the same files, so this process lets go of them
    // first, here and again after the ticket is added.
    rt::release_databases();
    const std::string command = "QT_QPA_PLATFORM=offscreen " NOTIFY_PROGRAM " >/dev/null 2>&1";
    auto timed = [&] {
        const auto start = std::chrono::steady_clock::now();
        // system() returns the wait status, which is 0 when the shell ends normally with exit code
        // 0.
        const int status = std::system(command.c_str());
        const auto took = std::chrono::steady_clock::now() - start;
        return std::pair{status, took};
    };
    auto [quiet, quick] = timed();
    EXPECT_EQ(quiet, 0);
    ticket("New Ticket", "Technician", today);
    rt::release_databases();
    auto [shown, slow] = timed();
    EXPECT_EQ(shown, 0);
    // The pop-up stood until its timer; measured against the quiet run, as
    // starting the program alone can take seconds on a busy machine.
    EXPECT_GE(slow - quick, 3s);
}
#endif

}  // namespace
