// The cascade-step runner as the department masters use it: numbers matched
// in the assets' 16-bit fields, and steps that join the caller's transaction.
#include <gtest/gtest.h>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/services/cascade.h"
#include "common/services/processing.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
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
        rifix::add(FILEWKST, {{"WKSNAME", "A"}, {"ASSETID", 1}, {"DEPTID", 12}, {"DEPTNAME", "SALES"}});
        rifix::add(FILEWKST, {{"WKSNAME", "B"}, {"ASSETID", 2}, {"DEPTID", 13}, {"DEPTNAME", "STORES"}});
        rifix::add(FILEPRTR, {{"PRTNAME", "P"}, {"ASSETID", 3}, {"DEPTID", 12}});
        const auto steps = department_purge(12);
        // In the caller's transaction, undone by its roll-back.
        {
            rt::Transaction tx({&rt::table(FILEWKST)});
            counts.push_back(cascade::run(steps));
            counts.push_back(rt::in_transaction());
        }
        counts.push_back(rifix::count(FILEWKST, "DEPTID", 12) + rifix::count(FILEPRTR));
        // On its own: each step commits.
        services::Processing window("VLMDEPT.ICO", {}, "Cascade Database Purge In Progress", 180);
        counts.push_back(cascade::run(steps, &window));
        counts.push_back(rifix::count(FILEWKST, "DEPTID", 12));
        counts.push_back(rifix::count(FILEWKST, "DEPTNAME", "STORES"));
        counts.push_back(rifix::count(FILEPRTR));
        counts.push_back(window.upper() == "Change Printer Assets Database");
    });
    EXPECT_EQ(counts, (std::vector<std::int64_t>{1, 1, 2, 1, 0, 1, 0, 1}));
}

// An archived row is copied whole: each archive is its open table's twin.
TEST(Cascade, EachArchiveHasItsOpenTablesLayout) {
    for (const cascade::Archive* a : {&cascade::kCalls, &cascade::kTickets, &cascade::kRequests}) {
        EXPECT_EQ(a->open->field_signature(), a->closed->field_signature())
            << a->closed->label();
    }
}

}  // namespace
