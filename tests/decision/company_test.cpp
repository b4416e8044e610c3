// The company renamed in FILESTUP after the sign-on: a member that prints
// the profile's name prints the new one, a member that prints the name kept
// from the sign-on the old one.
#include <gtest/gtest.h>

#include "common/dictionary/layer.h"
#include "common/dictionary/users.h"
#include "decision/reports/families.h"
#include "runtime/table/table.h"
#include "tests/decision/harness.h"
#include "tests/support/tables.h"

namespace {

TEST(Company, RenamedAfterSignOnEachMemberPrintsTheNameItsHeaderReads) {
    testsupport::TempWorkspace ws;
    decisiontest::Desk desk;
    rt::Table& t = testsupport::opened(FILESTUP);
    t.set();
    t.next();
    ASSERT_EQ(rt::table_error(), 0);
    STP->CMPNAME = decisiontest::kRenamed;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    for (const ui::ListReport& r : decision::reports::table().rows()) {
        // A summary's second run on a workstation asks before it builds
        // again, and the general inventory is previewed, not viewed: their
        // own golden grids show their company line.
        if (r.build || r.output == ui::Output::Preview) continue;
        SCOPED_TRACE(r.procedure);
        const auto grid = desk.grid(r.procedure);
        const bool profile = r.company == ui::Company::Profile;
        EXPECT_NE(grid.text.find(profile ? decisiontest::kRenamed : decisiontest::kCompany), std::string::npos);
        EXPECT_EQ(grid.text.find(profile ? decisiontest::kCompany : decisiontest::kRenamed), std::string::npos);
    }
}

}  // namespace
