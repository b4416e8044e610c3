// vlmservc's rule table on its own tables, with a second station as a
// separate process.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "common/dictionary/helpdesk.h"
#include "common/services/ri.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rifix::Open;
namespace b = rt::button;

// Installs the program's rules before any test touches a table. Each test does its table work
// inside d.start; the failing operation raises a box there, and the lines after it run once
// answer_message has answered it. The results are therefore checked only after that call, and the
// variables captured by reference must outlive it.
class ServcRules : public ::testing::Test {
protected:
    void SetUp() override { ri::install_rules(vlmservc::ri_rules()); }
    testsupport::TempWorkspace ws;
    Driver d;
};

// The check returns its complaints as texts, so an empty list means the rule table has none.
TEST(ServcRuleTable, IsSound) { EXPECT_EQ(ri::check_rules(vlmservc::ri_rules()), std::vector<std::string>{}); }

TEST_F(ServcRules, ACategorySavedMeanwhileByAnotherStationIsShownAsThatStationLeftIt) {
    std::int32_t result = -1;
    std::string after;
    d.start([&] {
        Open open{&FILECTSS};
        rifix::add(FILECTSS, {{CSS.CATNUM, 1}, {CSS.CATNAME, "PRINTING"}, {CSS.USERID, "OURS"}});
        ASSERT_TRUE(rifix::find(FILECTSS, CSS.CATNAME, "PRINTING"));
        // The other station must change the row after it was read here and before the update
        // below; that order is what makes the update a conflict.
        ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CSS.CATNAME, "PRINTING", CSS.USERID, "THEIRS")), 0);
        // A third value, so that the text read back afterwards can be told from both this edit and
        // the original "OURS".
        CSS->USERID = "MINE";
        result = ri::RIUPDATE(FILECTSS, 0);
        after = CSS->USERID.str();
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(result, 2);
    EXPECT_EQ(after, "THEIRS");
}

TEST_F(ServcRules, ASolutionIsNotDeletedWhileAnotherStationHoldsTheTableInATransaction) {
    std::int32_t result = -1;
    std::int64_t left = -1;
    d.start([&] {
        Open open{&FILESSDB};
        rifix::add(FILESSDB, {{SDB.CATNUM, 1}, {SDB.TYNAME, "REPLACE THE CABLE"}});
        ASSERT_TRUE(rifix::find(FILESSDB, SDB.TYNAME, "REPLACE THE CABLE"));
        const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILESSDB", "4000"});
        // The peer runs alongside, so its marker file is awaited first. Without this the delete
        // could get in before the transaction is held.
        ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
        result = ri::RIDELETE(FILESSDB);
        // Waits for the peer to finish before counting, so the count does not meet its
        // transaction.
        rifix::wait_peer(holder);
        left = rifix::count(FILESSDB);
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Transaction Framing Error");
    EXPECT_NE(box.text.find("delete transaction on FILESSDB"), std::string::npos) << box.text;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(left, 1);
}

TEST_F(ServcRules, AFailedTicketDeleteNamesTheTableAndTheTicketStays) {
    std::int32_t result = -1;
    std::int64_t left = -1;
    d.start([&] {
        Open open{&FILECSPT};
        rifix::add(FILECSPT, {{CSP.SUPNUM, 7}, {CSP.STATUS, "New Ticket"}});
        sqlite3* h = nullptr;
        ASSERT_EQ(fixture::open_raw(ws.path() / "vlman.db", &h), SQLITE_OK);
        // The trigger is stored in the database itself, so it still aborts deletes on this table
        // after the raw connection is closed.
        sqlite3_exec(h, "CREATE TRIGGER held BEFORE DELETE ON FILECSPT BEGIN SELECT RAISE(ABORT, 'held'); END",
                     nullptr, nullptr, nullptr);
        sqlite3_close(h);
        ASSERT_TRUE(rifix::find(FILECSPT, CSP.SUPNUM, 7));
        result = ri::RIDELETE(FILECSPT);
        left = rifix::count(FILECSPT);
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_NE(box.text.find("from the file FILECSPT."), std::string::npos) << box.text;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(left, 1);
}

}  // namespace
