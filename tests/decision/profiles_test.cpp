// The profile reports of the configuration database, each member chosen
// from the frame's Systems menu on the fixture and its pages read back from
// the viewer.
#include <gtest/gtest.h>

#include "tests/decision/harness.h"
#include "tests/support/list_reports.h"

namespace {

using decisiontest::Desk;

class Profiles : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Profiles, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

INSTANTIATE_TEST_SUITE_P(Servers, Profiles, ::testing::ValuesIn(decisiontest::members("PRTSVRPF")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Hubs, Profiles, ::testing::ValuesIn(decisiontest::members("PRTHUBS")), testsupport::row_name);

}  // namespace
