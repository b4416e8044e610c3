// vlmadmin's referential-integrity rules, run as its forms run them: the
// general inventory manufacturer's cascades, the restricted hardware
// manufacturer, and a transaction that meets another station's.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "common/dictionary/inventory.h"
#include "common/services/ri.h"
#include "programs/vlmadmin/ri_rules.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rifix::Open;
namespace b = rt::button;

// Members are destroyed in reverse order, so the driver goes first, while the workspace directory
// holding vlman.db still exists.
class AdminRules : public ::testing::Test {
protected:
    // RIDELETE and RIUPDATE are not passed the rules, so these must be installed before a test
    // body calls either.
    void SetUp() override { ri::install_rules(vlmadmin::ri_rules()); }
    // Runs one statement over a connection of its own, beside the program's tables. A failed
    // ASSERT leaves only this helper; the test that called it goes on.
    void sql(const std::string& statement) {
        sqlite3* h = nullptr;
        ASSERT_EQ(fixture::open_raw(ws.path() / "vlman.db", &h), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(h, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
        sqlite3_close(h);
    }
    // The change counters of the manufacturer's models, in record order.
    std::string versions(int catnum) {
        // Ordering by _rid makes two calls comparable as strings: counters 2, 2 and 2 give "2 2 2
        // ". No matching row gives an empty string.
        sqlite3* h = nullptr;
        fixture::open_raw(ws.path() / "vlman.db", &h);
        std::string out;
        const std::string q = "SELECT _ver FROM FILETYIV WHERE CATNUM = " + std::to_string(catnum) + " ORDER BY _rid";
        // A lambda without captures converts to the C callback sqlite3_exec wants, so the string
        // travels through the void pointer. A null counter adds just the space, and returning 0
        // keeps the rows coming.
        sqlite3_exec(
            h, q.c_str(),
            [](void* p, int, char** v, char**) {
                *static_cast<std::string*>(p) += std::string(v[0] ? v[0] : "") + " ";
                return 0;
            },
            &out, nullptr);
        sqlite3_close(h);
        return out;
    }
    void manufacturer_with_models(int catnum, std::initializer_list<const char*> models) {
        rifix::add(FILECTIV, {{CIV.CATNUM, catnum}, {CIV.CATNAME, "MAKER " + std::to_string(catnum)}});
        for (const char* m : models) rifix::add(FILETYIV, {{TIV.CATNUM, catnum}, {TIV.TYNAME, m}});
    }
    testsupport::TempWorkspace ws;
    Driver d;
};

TEST(AdminRuleTable, IsSound) { EXPECT_EQ(ri::check_rules(vlmadmin::ri_rules()), std::vector<std::string>{}); }

TEST_F(AdminRules, DeletingAGeneralInventoryManufacturerDeletesItsModelsFirst) {
    std::vector<std::int64_t> counts;
    d.start([&] {
        Open open{&FILECTIV, &FILETYIV};
        manufacturer_with_models(3, {"A", "B", "C"});
        manufacturer_with_models(4, {"A"});
        rifix::find(FILECTIV, CIV.CATNUM, 3);
        // A braced list is evaluated from left to right, so the delete has finished before the
        // counts are taken.
        counts = {ri::RIDELETE(FILECTIV), rifix::count(FILECTIV, CIV.CATNUM, 3), rifix::count(FILETYIV, TIV.CATNUM, 3),
                  rifix::count(FILECTIV, CIV.CATNUM, 4), rifix::count(FILETYIV, TIV.CATNUM, 4)};
        // One without models goes at once.
        rifix::add(FILECTIV, {{CIV.CATNUM, 5}, {CIV.CATNAME, "LONE"}});
        rifix::find(FILECTIV, CIV.CATNUM, 5);
        counts.push_back(ri::RIDELETE(FILECTIV));
        counts.push_back(rifix::count(FILECTIV, CIV.CATNUM, 5));
    });
    // The first five values are the delete's 0, no manufacturer 3, none of its three models, then
    // manufacturer 4 and its one model untouched. The last two are the delete of 5 and its
    // absence.
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 0, 0, 1, 1, 0, 0}));
}

// The cascade and the manufacturer's delete are one transaction: a model
// that cannot be deleted leaves the manufacturer and every model.
TEST_F(AdminRules, AModelDeleteFailingMidwayLeavesAllOfThem) {
    std::vector<std::int64_t> counts;
    d.start([&] {
        Open open{&FILECTIV, &FILETYIV};
        manufacturer_with_models(3, {"A", "B", "C"});
        // The trigger lets A and C go and refuses B. If A has been deleted by then, only undoing
        // the whole transaction brings the count back to 3.
        sql("CREATE TRIGGER held BEFORE DELETE ON FILETYIV WHEN OLD.TYNAME = 'B' "
            "BEGIN SELECT RAISE(ABORT, 'held'); END");
        rifix::find(FILECTIV, CIV.CATNUM, 3);
        counts = {ri::RIDELETE(FILECTIV), rifix::count(FILECTIV, CIV.CATNUM, 3), rifix::count(FILETYIV, TIV.CATNUM, 3)};
    });
    // The list is assigned only once all its elements are known, RIDELETE's result among them, so
    // the box is answered before the counts are compared.
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_NE(box.text.find("FILETYIV"), std::string::npos) << box.text;
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 1, 3}));
}

TEST_F(AdminRules, AHardwareManufacturerWithAModelIsNotDeleted) {
    std::vector<std::int64_t> counts;
    d.start([&] {
        Open open{&FILECTHW, &FILETYHW};
        rifix::add(FILECTHW, {{CHW.CATNUM, 2}, {CHW.CATNAME, "MAKER"}});
        rifix::add(FILETYHW, {{THW.CATNUM, 2}, {THW.TYNAME, "ONLY"}});
        rifix::find(FILECTHW, CHW.CATNUM, 2);
        // Without a field and value, count takes the whole table. One model is enough for the
        // refusal: result 1, and both records stay.
        counts = {ri::RIDELETE(FILECTHW), rifix::count(FILECTHW), rifix::count(FILETYHW)};
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Referential Integrity Delete Error");
    EXPECT_NE(box.text.find("FILETYHW"), std::string::npos) << box.text;
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 1, 1}));
}

TEST_F(AdminRules, AChangedManufacturerNumberMovesAllItsModelsAnUnchangedOneTouchesNone) {
    std::vector<std::int64_t> counts;
    std::string before, after;
    d.start([&] {
        Open open{&FILECTIV, &FILETYIV};
        manufacturer_with_models(3, {"A", "B", "C"});
        manufacturer_with_models(4, {"A"});
        rifix::find(FILECTIV, CIV.CATNUM, 3);
        // The snapshot must be taken before the buffer changes: it keeps number 3 while CIV
        // already says 8, and RIUPDATE needs both.
        ri::Snapshot snap = ri::RISNAP(FILECTIV);
        CIV->CATNUM = 8;
        counts = {ri::RIUPDATE(FILECTIV, 0, snap), rifix::count(FILETYIV, TIV.CATNUM, 8),
                  rifix::count(FILETYIV, TIV.CATNUM, 3), rifix::count(FILETYIV, TIV.CATNUM, 4)};
        // Read after the cascade and before the rename, so that only the second update lies
        // between the two readings.
        before = versions(8);
        rifix::find(FILECTIV, CIV.CATNUM, 8);
        snap = ri::RISNAP(FILECTIV);
        CIV->CATNAME = "RENAMED";
        counts.push_back(ri::RIUPDATE(FILECTIV, 0, snap));
        after = versions(8);
    });
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 3, 0, 1, 0}));
    EXPECT_FALSE(before.empty());
    // Row counts would not show models rewritten with the number they already had; their change
    // counters would.
    EXPECT_EQ(before, after);
}

// Another station holds the CPU categories in a transaction for longer
// than the 2 seconds a delete waits: warning 34, nothing deleted.
TEST_F(AdminRules, ACpuCategoryDeleteMeetingAnotherTransactionIsFramingError) {
    // Neither -1 is an expected value, so leaving the procedure early at its ASSERT still fails
    // the checks at the end.
    std::int32_t result = -1;
    std::int64_t left = -1;
    d.start([&] {
        Open open{&FILECCPU};
        rifix::add(FILECCPU, {{CPU.CATNUM, 1}, {CPU.CATNAME, "486DX"}});
        rifix::find(FILECCPU, CPU.CATNUM, 1);
        const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILECCPU", "4000"});
        // Without this wait the delete could run before the peer has its transaction, and succeed.
        ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
        result = ri::RIDELETE(FILECCPU);
        // The peer must have ended before the count, which would otherwise read a table still
        // held.
        rifix::wait_peer(holder);
        left = rifix::count(FILECCPU);
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Transaction Framing Error");
    EXPECT_NE(box.text.find("delete transaction on FILECCPU"), std::string::npos) << box.text;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(left, 1);
}

}  // namespace
