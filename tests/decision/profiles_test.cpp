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

INSTANTIATE_TEST_SUITE_P(CustomerSystems, Profiles, ::testing::ValuesIn(decisiontest::members("PRTCSSYS")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Configuration, Profiles, ::testing::ValuesIn(decisiontest::members("PRTCONFG")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Workstations, Profiles, ::testing::ValuesIn(decisiontest::members("PRTWKSPF")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Printers, Profiles, ::testing::ValuesIn(decisiontest::members("PRTPRTR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Modems, Profiles, ::testing::ValuesIn(decisiontest::members("PRTMODM")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Devices, Profiles, ::testing::ValuesIn(decisiontest::members("PRTDEVC")),
                         testsupport::row_name);

}  // namespace

namespace {

// A device report counts what its type's filter admits (four of the ten
// assignments): the bar moves a quarter a record and reaches 100 at the last.
TEST(DeviceProgress, ReachesAHundredAtTheLastRecord) {
    testsupport::TempWorkspace ws;
    decisiontest::Desk desk;
    desk.d.watch("Generating Report");
    desk.grid("PRTWKSPF1");
    const auto watched = desk.d.watched();
    ASSERT_FALSE(watched.empty());
    EXPECT_EQ(watched.back(), "Workstation Profiles Report - By Name / 100% Completed");
    EXPECT_EQ(watched.front(), "Workstation Profiles Report - By Name /  25% Completed");
}

}  // namespace
