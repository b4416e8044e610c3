// The purges and reactivations driven from vlmadmin's frame: the bounds of
// each member, what goes with a purchase, a cancelled confirmation, and a
// row that cannot be removed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>

#include "common/dictionary/customers.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "purges/purges.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/programs/seed.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
namespace logon = services::logon;
namespace cf = purges::confirmation;
using namespace std::chrono_literals;

// Goes to the database file directly, past the table layer, and serves for changes and triggers as
// well as for reading. In the result, fields are joined by "/" and rows by a space, as the
// expected strings below show.
std::string query(const std::string& q) {
    return fixture::rows("vlman.db", q);
}

// Rows written before the program starts.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    // Clearing first means that a field the lambda does not set is stored blank or zero; the
    // undated ticket in the archive test relies on this.
    rt::Table& t = rt::table(decl);
    t.open();
    t.clear();
    fill();
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.close();
}

// Rows and triggers go in before start(), which signs on and leaves the frame ready for its menu;
// results are then read with query().
class Purges : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
        // The driver's clock and today must name the same day, 4 March 2026: the tests place their
        // rows at today minus an age, and the program measures from the clock.
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        today = rt::date(3, 4, 2026);
        // The update needs the FILESTUP row to exist, so it follows first_run(). The archive tests
        // measure against the 30 days and the customer tests against the 60.
        query("UPDATE FILESTUP SET COUNTIDS = 30, CUSTDAYS = 60");
    }
    void start() {
        vlmadmin::init();
        d.start(vlmadmin::_main);
        d.advance(100ms);  // the first start's upgrade pass reads the archived tickets
        auto w = d.window(logon::kTitle);
        w.type(logon::UserId, "VLMAN");
        w.type(logon::Password, "Secret1");
        w.press(logon::Ok);
        d.advance(5000ms);
    }
    // The menu item chosen and its confirmation answered.
    void run(std::initializer_list<std::string_view> item, const char* title, int button = cf::OK) {
        std::vector<std::string_view> path = {"Configuration"};
        path.insert(path.end(), item.begin(), item.end());
        auto frame = d.window(vlmadmin::kFrameTitle);
        // The menu is used only when item has two entries, as in every call here; with another
        // number nothing is picked and there is no confirmation to find.
        if (path.size() == 3) frame.menu({path[0], path[1], path[2]});
        auto w = d.window(title);
        w.press(button);
        // The confirmation and the progress window must both be gone by now. A test that expects a
        // message box drives the menu and the button itself.
        EXPECT_FALSE(d.has_window(title));
        EXPECT_FALSE(d.has_window("Processing Request"));
    }
    testsupport::TempWorkspace ws;
    Driver d;
    rt::Date today = 0;
};

TEST_F(Purges, TheArchivesKeepWhatIsExactlyNDaysOldAndLoseWhatIsOlder) {
    // With COUNTIDS at 30 the oldest day kept is today - 30: ages 29 and 30 stay, 31 and 400 go.
    for (int age : {29, 30, 31, 400})
        add(FILECLRV, [&] {
            CLV->CALLNUM = age;
            CLV->SDATE = today - age;
        });
    add(FILECLRV, [] { CLV->CALLNUM = 1000; });  // no date: the oldest
    for (int age : {30, 31}) {
        add(FILECLPT, [&] {
            CLP->SUPNUM = age;
            CLP->SDATE = today - age;
        });
        add(FILECLRQ, [&] {
            CLQ->REQNUM = age;
            CLQ->SDATE = today - age;
        });
    }
    // The same purge removes customers without a name. Adams stays although he has no USRDATE
    // either, so activity plays no part in this step.
    add(FILECSDB, [] { CDB->CNUM = 1; });  // a blank name
    add(FILECSDB, [] {
        CDB->CNUM = 2;
        CDB->CNAME = "Adams";
    });
    start();
    // Driven by hand, since run() would press OK before the cutoff date could be read. Thirty days
    // before 4 March 2026 is 2 February: 4 days back to 28 February and 26 more.
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Purge Databases", "Customer Svc/Resources Purge"});
    auto w = d.window("Archive Purge Confirmation");
    EXPECT_EQ(w.text(3), "Feb 2, 2026");
    w.press(cf::OK);
    EXPECT_FALSE(d.pending());
    // The inner select fixes the order, which group_concat by itself does not promise.
    EXPECT_EQ(query("SELECT group_concat(CALLNUM) FROM (SELECT CALLNUM FROM FILECLRV ORDER BY CALLNUM)"), "29,30");
    EXPECT_EQ(query("SELECT group_concat(SUPNUM) FROM FILECLPT"), "30");
    EXPECT_EQ(query("SELECT group_concat(REQNUM) FROM FILECLRQ"), "30");
    EXPECT_EQ(query("SELECT group_concat(CNAME) FROM FILECSDB"), "Adams");
}

TEST_F(Purges, SolutionsOf90DaysArePurgedOrReactivatedAndOf89DaysAreNot) {
    // Here the boundary day itself counts: 90 days is old enough for both the reactivation and the
    // purge, unlike the archives, where a row of exactly N days stays.
    for (int age : {89, 90})
        add(FILESSDB, [&] {
            SDB->CATNUM = 1;
            SDB->TYNAME = "Solution " + std::to_string(age);
            SDB->EDATE = today - age;
        });
    start();
    run({"Reactivate Databases", "Reactivate Support Solutions"}, "Solutions Activation Confirmation");
    EXPECT_EQ(query("SELECT TYNAME, EDATE FROM FILESSDB ORDER BY TYNAME"),
              "Solution 89/" + std::to_string(today - 89) + " Solution 90/" + std::to_string(today));
    // The reactivation has just set this row to today, so it is aged again to give the purge
    // something to take.
    query("UPDATE FILESSDB SET EDATE = " + std::to_string(today - 90) + " WHERE TYNAME = 'Solution 90'");
    run({"Purge Databases", "Inactive Support Solutions Purge"}, "Solutions Purge Confirmation");
    EXPECT_EQ(query("SELECT TYNAME FROM FILESSDB"), "Solution 89");
}

TEST_F(Purges, AnOpenPurchaseStaysAnotherGoesWithAllItsLinesOnly) {
    // Purchase 1 is old but has status O, and 3 has status C but is five days old, so each shows
    // one reason to stay; 2, with status C and 400 days, goes.
    for (auto [number, status] : {std::pair{1, "O"}, {2, "C"}, {3, "C"}}) {
        add(FILEPRSM, [n = number, s = status, this] {
            PSM->PRNUM = n;
            PSM->STATUS = s;
            PSM->CDATE = n == 3 ? today - 5 : today - 400;
        });
        for (int line = 0; line < 2; ++line)
            add(FILEPRDT, [n = number, line] {
                PDT->PRNUM = n;
                PDT->ITMNAME = "Item " + std::to_string(line);
            });
    }
    start();
    run({"Purge Databases", "Purchase Request Purge"}, "Purchasing Purge Confirmation");
    EXPECT_EQ(query("SELECT group_concat(PRNUM) FROM FILEPRSM"), "1,3");
    // Purchase 2 loses both its lines, while 1 and 3 keep two each, which makes the 4 counted
    // next.
    EXPECT_EQ(query("SELECT count(*) FROM FILEPRDT WHERE PRNUM = 2"), "0");
    EXPECT_EQ(query("SELECT count(*) FROM FILEPRDT WHERE PRNUM IN (1, 3)"), "4");
}

// A purchase whose delete is refused keeps its lines, though they went
// first in the work rolled back; the purchases around it go with theirs.
TEST_F(Purges, ARefusedPurchaseKeepsItsLinesAndTheOthersGo) {
    for (int number : {1, 2, 3}) {
        add(FILEPRSM, [number, this] {
            PSM->PRNUM = number;
            PSM->STATUS = "C";
            PSM->CDATE = today - 400;
        });
        for (int line = 0; line < 2; ++line)
            add(FILEPRDT, [number, line] {
                PDT->PRNUM = number;
                PDT->ITMNAME = "Item " + std::to_string(line);
            });
    }
    // RAISE(ABORT) makes the one DELETE fail and undoes that statement alone; bringing back the
    // lines deleted before it is left to the program's rollback. Purchase 2 lies between two that
    // can go, so a run that stopped at the failure would leave another one behind.
    query("CREATE TRIGGER held BEFORE DELETE ON FILEPRSM WHEN OLD.PRNUM = 2 BEGIN SELECT RAISE(ABORT, 'held'); END");
    start();
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Purge Databases", "Purchase Request Purge"});
    d.window("Purchasing Purge Confirmation").press(cf::OK);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_NE(box.text.find("Purge Purchase Request Archive: 1 record\n"), std::string::npos) << box.text;
    EXPECT_EQ(query("SELECT group_concat(PRNUM) FROM FILEPRSM"), "2");
    EXPECT_EQ(query("SELECT group_concat(PRNUM) FROM FILEPRDT"), "2,2");
}

TEST_F(Purges, CustomersOfNDaysOrMoreAreReactivated) {
    // CUSTDAYS is 60, and 60 itself is enough. The query turns each USRDATE back into an age: 59
    // for the customer left alone and 0 for the two set to today.
    for (int age : {59, 60, 61})
        add(FILECSDB, [&] {
            CDB->CNUM = age;
            CDB->CNAME = "Customer " + std::to_string(age);
            CDB->USRDATE = today - age;
        });
    start();
    run({"Reactivate Databases", "Reactivate Inactive Customers"}, "Customers Activation Confirmation");
    EXPECT_EQ(query("SELECT group_concat(" + std::to_string(today) + " - USRDATE) FROM (SELECT USRDATE FROM FILECSDB "
                    "ORDER BY CNUM)"),
              "59,0,0");
}

// A customer whose write fails is told at once, one box each, and the step
// goes on with the next; no summary follows.
TEST_F(Purges, AReactivationTellsEachCustomerItCannotWriteAndGoesOn) {
    for (int n : {1, 2, 3})
        add(FILECSDB, [&] {
            CDB->CNUM = n;
            CDB->CNAME = "Customer " + std::to_string(n);
            CDB->USRDATE = today - 400;
        });
    // Customers 1 and 3 are refused and 2 is not, so the write between two failures proves that
    // the step goes on; the two boxes answered below belong to 1 and 3.
    query("CREATE TRIGGER held BEFORE UPDATE ON FILECSDB WHEN OLD.CNUM <> 2 BEGIN SELECT RAISE(ABORT, 'held'); END");
    start();
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Reactivate Databases", "Reactivate Inactive Customers"});
    d.window("Customers Activation Confirmation").press(cf::OK);
    for (int box = 0; box < 2; ++box) {
        auto shown = d.answer_message(rt::button::Ok);
        EXPECT_EQ(shown.title, "");
        EXPECT_EQ(shown.text.rfind("Error writing to  FILECSDB ", 0), 0u) << shown.text;
    }
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT group_concat(CNUM) FROM FILECSDB WHERE USRDATE = " + std::to_string(today)), "2");
}

TEST_F(Purges, WithPurgeDaysZeroEveryMessageOfTodayOrBeforeGoes) {
    // Zero days puts the cutoff at today: ages 0 and 3 go, and the hardware message dated tomorrow
    // stays.
    add(FILEDISC, [] { DIS->PURGE = 0; });
    for (int age : {0, 3})
        add(FILEERHW, [&] {
            EHW->SERIALID = "S" + std::to_string(age);
            EHW->USRDATE = today - age;
        });
    add(FILEERHW, [&] {
        EHW->SERIALID = "TOMORROW";
        EHW->USRDATE = today + 1;
    });
    add(FILEERSW, [&] { ESW->USRDATE = today; });
    start();
    run({"Purge Databases", "Discovery Messages Purge"}, "Asset Discovery Upload Message Purge Confirmation");
    EXPECT_EQ(query("SELECT group_concat(SERIALID) FROM FILEERHW"), "TOMORROW");
    EXPECT_EQ(query("SELECT count(*) FROM FILEERSW"), "0");
}

// Here a message that cannot go is named at the end (vlmsystm's purge
// leaves it untold).
TEST_F(Purges, AMessageThatCannotGoIsNamedAtTheEnd) {
    // One refused message does not keep the other from going: GONE is deleted, while HELD stays
    // and is the 1 record named in the box.
    for (const char* serial : {"HELD", "GONE"})
        add(FILEERHW, [&] {
            EHW->SERIALID = serial;
            EHW->USRDATE = today - 1;
        });
    query(
        "CREATE TRIGGER held BEFORE DELETE ON FILEERHW WHEN OLD.SERIALID = 'HELD' "
        "BEGIN SELECT RAISE(ABORT, 'held'); END");
    start();
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Purge Databases", "Discovery Messages Purge"});
    d.window("Asset Discovery Upload Message Purge Confirmation").press(cf::OK);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_NE(box.text.find("Hardware Message Purge In Progress: 1 record"), std::string::npos) << box.text;
    EXPECT_EQ(query("SELECT group_concat(SERIALID) FROM FILEERHW"), "HELD");
}

TEST_F(Purges, CancelChangesNothingAndGivesEveryTableBack) {
    add(FILECLRV, [&] {
        CLV->CALLNUM = 1;
        CLV->SDATE = today - 400;
    });
    start();
    const int beeps = d.beeps();
    run({"Purge Databases", "Customer Svc/Resources Purge"}, "Archive Purge Confirmation", cf::CANCEL);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_EQ(query("SELECT count(*) FROM FILECLRV"), "1");
    // Cancelling must release the tables the purge took, or their use counts would stay above 0.
    // FILESTUP keeps a count of 1 because the frame still holds it.
    for (const rt::TableDecl* t : {&FILECLRV, &FILECLPT, &FILECLRQ, &FILECSDB, &FILEDEPT, &FILEVNDR})
        EXPECT_EQ(dict::USED(*t), 0) << t->label();
    EXPECT_EQ(dict::USED(FILESTUP), 1);  // the frame's
}

// A row that cannot be deleted stays, the rest go, and the run says which
// step left how many; a second run finishes the work.
TEST_F(Purges, ARowThatCannotGoIsLeftCountedAndTheNextRunTakesIt) {
    for (int n : {1, 2, 3})
        add(FILECLRV, [&] {
            CLV->CALLNUM = n;
            CLV->SDATE = today - 400;
        });
    // The trigger holds the middle row, so the run has to get past a failure to delete all the
    // others. Dropping it later, with the program still running, lets the second run take what was
    // left.
    query("CREATE TRIGGER held BEFORE DELETE ON FILECLRV WHEN OLD.CALLNUM = 2 BEGIN SELECT RAISE(ABORT, 'held'); END");
    start();
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Purge Databases", "Customer Svc/Resources Purge"});
    d.window("Archive Purge Confirmation").press(cf::OK);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_NE(box.text.find("Purge Help Desk Archive: 1 record"), std::string::npos) << box.text;
    EXPECT_EQ(query("SELECT group_concat(CALLNUM) FROM FILECLRV"), "2");
    query("DROP TRIGGER held");
    run({"Purge Databases", "Customer Svc/Resources Purge"}, "Archive Purge Confirmation");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT count(*) FROM FILECLRV"), "0");
}

// ---------------------------------------------------------------- customers

class CustomerPurge : public Purges {
protected:
    // age counts in days back from today; with CUSTDAYS at 60 the tests use 400 for an inactive
    // customer and 10 for a recent one.
    void customer(int number, const char* name, int age) {
        add(FILECSDB, [&] {
            CDB->CNUM = number;
            CDB->CNAME = name;
            CDB->USRDATE = today - age;
        });
    }
    void purge() {
        run({"Purge Databases", "Customer Database Purge"}, "Customer Purge Confirmation");
    }
};

// A customer who holds an asset is never purged: by his profile's counts,
// or by an asset that still names him though he has no profile.
TEST_F(CustomerPurge, ACustomerWhoHoldsAnAssetIsKept) {
    // Three customers have one reason each to stay: Counted by COUNTWKS in his profile, Named by
    // the workstation that carries his name, Recent by his age of 10 days. Gone has none and is
    // purged.
    customer(1, "Counted", 400);
    add(FILECSAS, [] {
        CAS->CNAME = "Counted";
        CAS->COUNTWKS = 1;
    });
    customer(2, "Named", 400);
    add(FILEWKST, [] {
        WKS->WKSNAME = "WS-1";
        WKS->CUSTNAME = "Named";
    });
    customer(3, "Recent", 10);
    customer(4, "Gone", 400);
    // A customer who is kept keeps his open work too, so this call must not be archived.
    add(FILECSRV, [] {
        CSR->CALLNUM = 7;
        CSR->CUSTNAME = "Named";
    });
    start();
    purge();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT group_concat(CNAME) FROM (SELECT CNAME FROM FILECSDB ORDER BY CNUM)"), "Counted,Named,Recent");
    EXPECT_EQ(query("SELECT count(*) FROM FILECSRV"), "1");
}

TEST_F(CustomerPurge, AnInactiveCustomersWorkIsArchivedHisLinksGoAndThenHe) {
    customer(1, "Adams", 400);
    add(FILECSRV, [] {
        CSR->CALLNUM = 1;
        CSR->CUSTNAME = "Adams";
        // The days from 1 to today exceed the 32767 that a signed 16-bit integer can hold; the
        // archive row gets 32767 as its duration instead of a wrapped number.
        CSR->OPNDATE = 1;  // open for longer than a SHORT counts
    });
    add(FILECSRV, [] {
        CSR->CALLNUM = 2;
        CSR->CUSTNAME = "adams";  // another customer's name for the cascade
    });
    add(FILECSRV, [] {
        CSR->CALLNUM = 3;
        // Names are compared exactly: a lower-case first letter or a leading space makes it
        // someone else's call, so 2 and 3 stay open.
        CSR->CUSTNAME = " Adams";
    });
    add(FILECSPT, [] {
        CSP->SUPNUM = 1;
        CSP->CUSTNAME = "Adams";
    });
    for (int request : {10, 11})
        add(FILERQST, [&] {
            RQT->REQNUM = request;
            RQT->CUSTNAME = request == 10 ? "Adams" : "Brown";
        });
    // These rows are given no customer name, so the cascade has to reach them through the request
    // number: those of 10 go with the request of Adams, those of 11 stay with Brown's.
    for (int request : {10, 11}) {
        add(FILERRHW, [&] {
            RHW->REQNUM = request;
            RHW->ITMNAME = "Disk";
        });
        add(FILERRSW, [&] {
            RSW->REQNUM = request;
            RSW->ITMNAME = "Office";
        });
    }
    add(FILEIPAD, [] {
        // The address row is kept and only freed: CNUM goes to 0 and CNAME to blank, whereas the
        // rows in FILEHBAS and FILECSPF are deleted.
        IPA->IPADDRESS = 10001001001.0;
        IPA->CNUM = 1;
        IPA->CNAME = "Adams";
    });
    add(FILEHBAS, [] { HBA->CNAME = "Adams"; });
    add(FILECSPF, [] { CPF->CNAME = "Adams"; });
    start();
    purge();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT count(*) FROM FILECSDB"), "0");
    EXPECT_EQ(query("SELECT group_concat(CALLNUM) FROM (SELECT CALLNUM FROM FILECSRV ORDER BY CALLNUM)"), "2,3");
    EXPECT_EQ(query("SELECT CALLNUM, SDATE, CDURAT FROM FILECLRV"), "1/" + std::to_string(today) + "/32767");
    EXPECT_EQ(query("SELECT count(*) FROM FILECSPT"), "0");
    EXPECT_EQ(query("SELECT count(*) FROM FILECLPT"), "1");
    EXPECT_EQ(query("SELECT group_concat(REQNUM) FROM FILERQST"), "11");
    EXPECT_EQ(query("SELECT group_concat(REQNUM) FROM FILECLRQ"), "10");
    EXPECT_EQ(query("SELECT group_concat(REQNUM) FROM FILERRHW"), "11");
    EXPECT_EQ(query("SELECT group_concat(REQNUM) FROM FILERRSW"), "11");
    EXPECT_EQ(query("SELECT CNUM || '/' || quote(CNAME) FROM FILEIPAD"), "0/''");
    EXPECT_EQ(query("SELECT count(*) FROM FILEHBAS"), "0");
    EXPECT_EQ(query("SELECT count(*) FROM FILECSPF"), "0");
}

// An archive row refused midway: that call stays open, the customer is kept,
// the run says where it stopped, and a second run completes the purge.
TEST_F(CustomerPurge, APurgeCutShortKeepsTheCustomerAndTheNextRunCompletesIt) {
    customer(1, "Adams", 400);
    for (int call : {1, 2})
        add(FILECSRV, [&] {
            CSR->CALLNUM = call;
            CSR->CUSTNAME = "Adams";
        });
    // The trigger refuses the archive row and not the delete. Call 1 is archived and removed; call
    // 2 cannot be copied and so is not removed, and the customer stays because open work still
    // names him.
    query("CREATE TRIGGER held BEFORE INSERT ON FILECLRV WHEN NEW.CALLNUM = 2 BEGIN SELECT RAISE(ABORT, 'held'); END");
    start();
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Purge Databases", "Customer Database Purge"});
    d.window("Customer Purge Confirmation").press(cf::OK);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_NE(box.text.find("Archive Help Desk Calls: 1 customer"), std::string::npos) << box.text;
    EXPECT_EQ(query("SELECT group_concat(CALLNUM) FROM FILECSRV"), "2");
    EXPECT_EQ(query("SELECT count(*) FROM FILECSDB"), "1");
    query("DROP TRIGGER held");
    purge();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT count(*) FROM FILECSRV"), "0");
    // Two and not three: call 1, archived by the first run, is not archived again by the second.
    EXPECT_EQ(query("SELECT count(*) FROM FILECLRV"), "2");
    EXPECT_EQ(query("SELECT count(*) FROM FILECSDB"), "0");
}

}  // namespace
