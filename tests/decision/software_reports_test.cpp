// The server and workstation software reports and the asset summaries, each
// member chosen from the frame's menu on the fixture and its pages read back
// from the viewer; a summary member builds its summary first (the first run
// on the workstation asks nothing).
#include <gtest/gtest.h>

#include "tests/decision/harness.h"
#include "tests/support/list_reports.h"

namespace {

class Members : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Members, MatchTheirGoldenGrids) {
    decisiontest::Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

INSTANTIATE_TEST_SUITE_P(ServerSoftware, Members, ::testing::ValuesIn(decisiontest::members("PRTSVRSW")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(WorkstationSoftware, Members, ::testing::ValuesIn(decisiontest::members("PRTWKSSW")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(HardwareSummary, Members, ::testing::ValuesIn(decisiontest::members("PRTHWAST")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(SoftwareSummary, Members, ::testing::ValuesIn(decisiontest::members("PRTSWAST")),
                         testsupport::row_name);

}  // namespace
