// The customer and department masters, the IP address list and the internal
// number lists, each member chosen from the frame's menu on the fixture and
// its pages read back from the viewer; each layout's first page against its
// figures; the masters' toolbar buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decision/family_tests.h"

namespace {

using decisiontest::Desk;
using decisiontest::Layouts;
using decisiontest::Members;
using namespace decisiontest::layout;

// members picks the rows by this family name, and row_name supplies the last part of each test's
// name, which gtest requires to be unique within the suite and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Customers, Members, ::testing::ValuesIn(decisiontest::members("PRTCUSTM")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Departments, Members, ::testing::ValuesIn(decisiontest::members("PRTDEPTS")),
                         testsupport::row_name);
// The four suites share one set of Members tests, so the prefix is what sets their runs apart in
// the output; a further family needs a prefix of its own.
INSTANTIATE_TEST_SUITE_P(IpAddresses, Members, ::testing::ValuesIn(decisiontest::members("PRTIPADR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(InternalNumbers, Members, ::testing::ValuesIn(decisiontest::members("PRTINAST")),
                         testsupport::row_name);

// Drives the two lists by toolbar tip instead of menu item. Both rows pass through the same steps:
// press, wait for the viewer, save its text and leave, then search that text. Another button
// therefore needs only another row.
TEST(Toolbar, TheMastersButtonsStartTheCustomerAndDepartmentLists) {
    struct Case {
        const char* tip;
        // Must equal the viewer's caption exactly, while title need only occur somewhere in the
        // saved text.
        const char* caption;
        const char* title;
    };
    for (const Case& c : {Case{"Master Customer Database Report", "Customer Master List", "Customer Master List"},
                          Case{"Master Departments Database Report", "Department Master List", "Department Master List"}}) {
        SCOPED_TRACE(c.tip);
        // Built anew for each button and declared ahead of desk, so it is destroyed after desk and
        // the workspace outlasts the session that runs in it.
        testsupport::TempWorkspace ws;
        Desk desk;
        desk.press_button(c.tip);
        // A wrong caption ends the whole test here, the remaining button included, because the
        // next step uses the caption to say which viewer it saves and leaves.
        ASSERT_EQ(desk.await_viewer(), c.caption);
        const auto grid = desk.save_and_leave(c.caption);
        EXPECT_NE(grid.text.find(c.title), std::string::npos);
    }
}

// The masters print on a portrait page, the company and title a line lower.
const std::vector<Layout> kLayouts = {
    {"PRTCUSTM1",
     header({427, 844, 5844, 6260, 1313, 4375, "Customer Master List", 2406, 2188, 313, 625}) +
         std::vector<Placed>{caption("Customer", 115), caption("Department", 3031), caption("Phone", 5844),
                             rule(104, 6875), field("Aaron Abbott", 104), field("(217)555-0199", 5833, 1100)}},
    {"PRTDEPTS",
     header({417, 833, 5833, 6250, 1198, 4583, "Department Master List", 2448, 2083, 313, 625}) +
         std::vector<Placed>{caption("Department", 208), caption("Contact", 3240), caption("Phone", 5323),
                             rule(104, 6250), field("Accounting", 208), field("Ann Arbor", 3229),
                             field("(217)555-0100", 5313, 1100)}},
    {"PRTIPADR1",
     header({510, 927, 8740, 9156, 2802, 4375, "IP Address Report - By IP Address", 3531, 2917}) +
         std::vector<Placed>{caption("IP Address", 333, 833), caption("Name", 1365, 833),
                             caption("Model", 3344, 833), caption("Asset Type", 5115, 833),
                             caption("Customer", 6469, 833), caption("Department", 8240, 833), rule(104, 9677),
                             field("10.  1.  2.  3", 104, 1100), field("Front-Office-Unit-01", 1354),
                             field("Printer", 5104)},
     {.rule_y = 1042}},
    {"PRTINAST1",
     header({208, 625, 8958, 9479, 2698, 4583, "Internal Assets Number Report - By Internal Asset Number", 2594,
             4792}) +
         std::vector<Placed>{caption("Internal Asset #", 42), caption("Name", 1260), caption("Model", 2719),
                             caption("Type", 4177), caption("Asset #", 5833), caption("Customer", 6781),
                             caption("Department", 8656), rule(0, 10000), field("5001", 104, 700),
                             field("Scanner", 1250), field("Perfection V39", 2708), field("Device", 4167),
                             field("4100", 5625, 700), field("Dan Dodd", 6771), field("Buildings", 8646)}},
};

// gtest evaluates pointers(kLayouts) when it initialises, after the static vector has been built,
// and the vector's static storage keeps the rows alive until the tests have run.
INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

}  // namespace
