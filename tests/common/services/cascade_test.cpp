// The cascade-step runner as the department masters use it: numbers matched
// in the assets' 16-bit fields, and steps that join the caller's transaction.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/services/cascade.h"
#include "common/services/processing.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using cascade::Action;
using cascade::Step;
using cascade::Value;

std::vector<Step> department_purge(std::int64_t dnum) {
    return {
        Step{"Change Workstation Assets Database", WKS.DEPTID, Value::num(dnum), Action::set,
             {{WKS.DEPTID, Value::num(0)}, {WKS.DEPTNAME, Value::txt("")}}},
        Step{"Change Printer Assets Database", PRT.DEPTID, Value::num(dnum), Action::erase},
    };
}

TEST(Cascade, StepsMatchNumbersAndJoinTheCallersTransaction) {
    testsupport::TempWorkspace ws;
    rt::testing::Driver d;
    std::vector<std::int64_t> counts;
    d.start([&] {
        rifix::Open open{&FILEWKST, &FILEPRTR};
        rifix::add(FILEWKST, {{WKS.WKSNAME, "A"}, {WKS.ASSETID, 1}, {WKS.DEPTID, 12}, {WKS.DEPTNAME, "SALES"}});
        rifix::add(FILEWKST, {{WKS.WKSNAME, "B"}, {WKS.ASSETID, 2}, {WKS.DEPTID, 13}, {WKS.DEPTNAME, "STORES"}});
        rifix::add(FILEPRTR, {{PRT.PRTNAME, "P"}, {PRT.ASSETID, 3}, {PRT.DEPTID, 12}});
        const auto steps = department_purge(12);
        // In the caller's transaction, undone by its roll-back.
        {
            rt::Transaction tx({&rt::table(FILEWKST)});
            counts.push_back(cascade::run(steps));
            counts.push_back(rt::in_transaction());
        }
        counts.push_back(rifix::count(FILEWKST, WKS.DEPTID, 12) + rifix::count(FILEPRTR));
        // On its own: each step commits.
        services::Processing window("VLMDEPT.ICO", {}, "Cascade Database Purge In Progress", 180);
        counts.push_back(cascade::run(steps, &window));
        counts.push_back(rifix::count(FILEWKST, WKS.DEPTID, 12));
        counts.push_back(rifix::count(FILEWKST, WKS.DEPTNAME, "STORES"));
        counts.push_back(rifix::count(FILEPRTR));
        counts.push_back(window.upper() == "Change Printer Assets Database");
    });
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 1, 2, 1, 0, 1, 0, 1}));
}

// Rows go in batches; a batch holding a row the database refuses is done
// again row by row: the others change, the refused one is left as it was,
// counted and told once.
TEST(Cascade, ABatchWithARefusedRowIsDoneAgainRowByRow) {
    testsupport::TempWorkspace ws;
    rt::testing::Driver d;
    std::vector<int> told;
    bool ran = false;
    std::vector<cascade::LeftBehind> left;
    d.start([&] {
        rifix::Open open{&FILEWKST};
        rt::Table& wks = rt::table(FILEWKST);
        for (int n = 1; n <= 5; ++n) {
            wks.clear();
            WKS->WKSNAME = "W" + std::to_string(n);
            WKS->ASSETID = n;
            WKS->DEPTID = 12;
            wks.add();
        }
        sqlite3* h = nullptr;
        ASSERT_EQ(fixture::open_raw("vlman.db", &h), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(h,
                               "CREATE TRIGGER held BEFORE UPDATE ON FILEWKST WHEN OLD.ASSETID = 4 "
                               "BEGIN SELECT RAISE(ABORT, 'held'); END",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(h);
        Step s{"Change Workstation Assets Database", WKS.DEPTID, Value::num(12), Action::set,
               {{WKS.DEPTID, Value::num(0)}}};
        s.row_by_row = true;
        s.batch = 2;  // the refused row falls in the second batch
        s.on_left = [&](int code) { told.push_back(code); };
        ran = cascade::run({&s, 1});
        left = cascade::left_behind();
    });
    EXPECT_TRUE(ran);
    sqlite3* h = nullptr;
    ASSERT_EQ(fixture::open_raw("vlman.db", &h), SQLITE_OK);
    std::string held;
    sqlite3_exec(
        h, "SELECT group_concat(ASSETID) FROM FILEWKST WHERE DEPTID = 12",
        [](void* out, int, char** v, char**) {
            *static_cast<std::string*>(out) = v[0] ? v[0] : "";
            return 0;
        },
        &held, nullptr);
    sqlite3_close(h);
    EXPECT_EQ(held, "4");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0], 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].step, "Change Workstation Assets Database");
    EXPECT_EQ(left[0].rows, 1);
}

// An archived row is copied whole: each archive is its open table's twin.
TEST(Cascade, EachArchiveHasItsOpenTablesLayout) {
    for (const cascade::Archive* a : {&cascade::kCalls, &cascade::kTickets, &cascade::kRequests}) {
        EXPECT_EQ(a->open->field_signature(), a->closed->field_signature())
            << a->closed->label();
    }
}

}  // namespace
