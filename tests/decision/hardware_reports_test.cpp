// The server, hub and workstation reports, each member chosen from the
// frame's menu on the fixture and its pages read back from the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decision/family_tests.h"

namespace {

using decisiontest::Desk;
using decisiontest::Layouts;
using decisiontest::Members;

INSTANTIATE_TEST_SUITE_P(Servers, Members, ::testing::ValuesIn(decisiontest::members("PRTSERVR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Hubs, Members, ::testing::ValuesIn(decisiontest::members("PRTNHUBS")), testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Workstations, Members, ::testing::ValuesIn(decisiontest::members("PRTWKSTAT")),
                         testsupport::row_name);

TEST(Toolbar, WorkstationAssetsReportStartsTheWorkstationsByName) {
    testsupport::TempWorkspace ws;
    Desk desk;
    desk.press_button("Workstation Assets Report");
    const std::string viewer = desk.await_viewer();
    ASSERT_FALSE(viewer.empty());
    const auto grid = desk.save_and_leave(viewer);
    EXPECT_NE(grid.text.find("Workstation  Assets Report - By Name"), std::string::npos);
}

using namespace decisiontest::layout;

// The layouts as the reports' figures give them, one member of each family
// on its first page: literals, captions and left-aligned fields at their
// places; centred and right-aligned texts inside their boxes.
const std::vector<Layout> kLayouts = {
    {"PRTSERVR1",
     header({208, 625, 8958, 9479, 2698, 4583, "Server Assets Report - By Name", 3635, 2708}) +
         std::vector<Placed>{caption("Name", 104), caption("Model", 2083), caption("Asset #", 4542),
                             caption("Serial", 5104), caption("IP Address", 6594), caption("Location", 7604),
                             rule(0, 10000), field("ACCOUNTS-PAYABLE-SRV", 104), field("PowerEdge R740", 2083),
                             field("1002", 4375, 500), field("srv-0002", 5104), field("10.  1. 10.  1", 6458),
                             field("Corporate Headquarters Buildin", 7708)}},
    {"PRTNHUBS1",
     header({198, 625, 8958, 9469, 2802, 4375, "Hub Assets Report - By Name", 3792, 2396}) +
         std::vector<Placed>{caption("Name", 198), caption("Model", 1969), caption("Ports", 3844),
                             caption("Asset #", 4313), caption("Serial", 5094), caption("IP Address", 6448),
                             caption("Location", 7802), rule(198, 9792), field("Access", 208),
                             field("Catalyst 2960", 1979), field("24", 3854, 250), field("2005", 4271, 500),
                             field("HUB-0002", 5104), field("10.  1.  2.  4", 6458), field("Floor 3", 7813)}},
    {"PRTWKSTAT1",
     header({510, 927, 8740, 9156, 2698, 4583, "Workstation  Assets Report - By Name", 3271, 3438}) +
         std::vector<Placed>{caption("Name", 115), caption("Model", 1677), caption("Asset #", 3260),
                             caption("Serial", 3969), caption("IP Address", 5333), caption("Customer", 6365),
                             caption("Department", 8240), rule(94, 9886), field("pc-a", 104),
                             field("OptiPlex 7090", 1667), field("3002", 3229, 521), field("wks-0002", 3854),
                             field("10.  1. 10.  1", 5104, 1100), field("Ada Lane", 6354), field("Accounting", 8229)}},
};

INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

}  // namespace
