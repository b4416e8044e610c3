// The monitor, printer, modem and device reports, each member chosen from
// the frame's menu on the fixture and its pages read back from the viewer;
// each family's first page against its figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decision/harness.h"
#include "tests/decision/layout.h"
#include "tests/support/list_reports.h"

namespace {

using decisiontest::Desk;
using namespace decisiontest::layout;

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

INSTANTIATE_TEST_SUITE_P(Monitors, Members, ::testing::ValuesIn(decisiontest::members("PRTMONTR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Printers, Members, ::testing::ValuesIn(decisiontest::members("PRTPRNTR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Modems, Members, ::testing::ValuesIn(decisiontest::members("PRTMODEM")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Devices, Members, ::testing::ValuesIn(decisiontest::members("PRTDEVIC")),
                         testsupport::row_name);

// The columns after the name, as the printers, modems and devices print
// their first device by name.
const std::vector<Layout> kLayouts = {
    {"PRTMONTR1",
     header({208, 625, 8854, 9375, 2646, 4688, "Monitor  Assets Report - By Name", 2646, 4688}) +
         std::vector<Placed>{caption("Name", 219), caption("Model", 2094), caption("Asset #", 3885),
                             caption("Serial", 4698), caption("Customer", 5948), caption("Department", 8031),
                             rule(208, 9791), field("alpha", 208), field("HL-L2350DW", 2083),
                             field("4002", 3854, 521), field("sn-0002", 4688), field("Ada Lane", 5938),
                             field("Accounting", 8021)}},
    {"PRTPRNTR1",
     header({208, 625, 8958, 9479, 2698, 4583, "Printer  Assets Report - By Name", 2698, 4583}) +
         std::vector<Placed>{caption("Name", 115), caption("Model", 1677), caption("Asset #", 3260),
                             caption("Serial", 3865), caption("IP Address", 5229), caption("Customer", 6156),
                             caption("Department", 8031), rule(0, 10000), field("alpha", 104),
                             field("HL-L2350DW", 1667), field("4002", 3229, 521), field("sn-0002", 3854),
                             field("10.  1. 10.  1", 5000), field("Ada Lane", 6146), field("Accounting", 8021)}},
    {"PRTMODEM1",
     header({302, 719, 8948, 9365, 2802, 4375, "Modem  Assets Report - By Name", 2802, 4375}) +
         std::vector<Placed>{caption("Name", 115), caption("Model", 1677), caption("Asset #", 3125),
                             caption("Serial #", 3760), caption("IP Address", 5229), caption("Customer", 6156),
                             caption("Department", 8031), rule(0, 10000), field("alpha", 104),
                             field("HL-L2350DW", 1667), field("4002", 3125, 521), field("sn-0002", 3750),
                             field("10.  1. 10.  1", 4896, 1100), field("Ada Lane", 6146),
                             field("Accounting", 8021)}},
    {"PRTDEVIC1",
     header({365, 781, 8896, 9313, 2802, 4375, "Device  Assets Report - By Name", 2802, 4375}) +
         std::vector<Placed>{caption("Name", 115), caption("Model", 1677), caption("Asset #", 3156),
                             caption("Serial", 3760), caption("IP Address", 5229), caption("Customer", 6156),
                             caption("Department", 8031), rule(0, 10000), field("alpha", 104),
                             field("HL-L2350DW", 1667), field("4002", 3125, 521), field("sn-0002", 3750),
                             field("10.  1. 10.  1", 5000), field("Ada Lane", 6146), field("Accounting", 8021)}},
};

class Layouts : public ::testing::TestWithParam<const Layout*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Layouts, FirstPageShowsTheFamilysFigures) {
    Desk desk;
    const Layout& l = *GetParam();
    EXPECT_TRUE(decisiontest::shows(desk.first_page(l.procedure), l.bands, l.want)) << l.procedure;
}

INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

}  // namespace
