// The server, hub and workstation reports, each member chosen from the
// frame's menu on the fixture and its pages read back from the viewer.
#include <gtest/gtest.h>

#include "tests/decision/harness.h"
#include "tests/support/list_reports.h"

namespace {

using decisiontest::Desk;

class Members : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Members, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

INSTANTIATE_TEST_SUITE_P(Servers, Members, ::testing::ValuesIn(decisiontest::members("PRTSERVR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Hubs, Members, ::testing::ValuesIn(decisiontest::members("PRTNHUBS")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Workstations, Members, ::testing::ValuesIn(decisiontest::members("PRTWKSTAT")),
                         testsupport::row_name);

}  // namespace
