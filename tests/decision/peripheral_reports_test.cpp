// The monitor, printer, modem and device reports, each member chosen from
// the frame's menu on the fixture and its pages read back from the viewer;
// each family's first page against its figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decision/family_tests.h"

namespace {

using decisiontest::Layouts;
using decisiontest::Members;
using namespace decisiontest::layout;

// The family name is passed here, while kLayouts names the single member PRTMONTR1: this suite
// goes by the menu and the viewer's pages, and the Families suite at the end checks where the
// texts stand.
INSTANTIATE_TEST_SUITE_P(Monitors, Members, ::testing::ValuesIn(decisiontest::members("PRTMONTR")),
                         testsupport::row_name);
// PRTPRNTR selects the asset reports. The profile tests have a Printers suite too, on PRTPRTR, so
// with equal prefixes it is the family string that decides which printer reports run.
INSTANTIATE_TEST_SUITE_P(Printers, Members, ::testing::ValuesIn(decisiontest::members("PRTPRNTR")),
                         testsupport::row_name);
// One letter separates this family from PRTMODM, the modem profiles; swapping them would run the
// other set under the same Modems prefix.
INSTANTIATE_TEST_SUITE_P(Modems, Members, ::testing::ValuesIn(decisiontest::members("PRTMODEM")),
                         testsupport::row_name);
// PRTDEVIC here, PRTDEVC for the device profiles: the same near match as with the printers and
// modems.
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

// Each row holds one family's first member. In the text columns a field starts 10 or 11 to the
// left of its caption: Name is captioned at 115 and printed at 104, Customer at 6156 and 6146. The
// asset numbers do not keep to that: the printers' caption is at 3260, its field at 3229 with a
// further 521. A moved column needs both its caption and its field figures changed.
INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

}  // namespace
