// The server, hub and workstation reports, each member chosen from the
// frame's menu on the fixture and its pages read back from the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/decision/harness.h"
#include "tests/support/list_reports.h"

namespace {

using decisiontest::Desk;

// The workspace belongs to the fixture, so it is there before the test body builds its Desk, which
// makes its folder for saved files below the current directory, and it goes only after that Desk
// has closed the program.
class Members : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Members, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    // When no viewer comes, grid() records the failure and returns an empty Grid, so the checks
    // below then fail as well instead of stopping the run.
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

// The prefix picks the cases out of the program's own report table, so a new row whose name starts
// with PRTSERVR becomes a test here by itself and needs its own golden file.
INSTANTIATE_TEST_SUITE_P(Servers, Members, ::testing::ValuesIn(decisiontest::members("PRTSERVR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Hubs, Members, ::testing::ValuesIn(decisiontest::members("PRTNHUBS")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Workstations, Members, ::testing::ValuesIn(decisiontest::members("PRTWKSTAT")),
                         testsupport::row_name);

TEST(Toolbar, WorkstationAssetsReportStartsTheWorkstationsByName) {
    testsupport::TempWorkspace ws;
    Desk desk;
    desk.press_button("Workstation Assets Report");
    const std::string viewer = desk.await_viewer();
    // Stops here when nothing came, since an empty title names no window that could be saved from.
    ASSERT_FALSE(viewer.empty());
    const auto grid = desk.save_and_leave(viewer);
    // The two spaces after "Workstation" belong to the printed title; the search is for the exact
    // text.
    EXPECT_NE(grid.text.find("Workstation  Assets Report - By Name"), std::string::npos);
}

// The layouts as the reports' figures give them, one member of each family
// on its first page: literals, captions and left-aligned fields at their
// places; centred and right-aligned texts inside their boxes.
using decisiontest::Placed;
using B = Placed::Band;

// Positions count from the header band's corner. The page number, company and title are given a
// box, because centred or right-aligned text starts where its width puts it: the server title, at
// 3635 with a width of 2708, may start from 3635 up to 6342. The date is the one the Desk sets its
// clock to.
std::vector<Placed> header(int date_caption, int date, int page_caption, int page, int company, int company_width,
                           const char* title, int title_x, int title_width) {
    return {{B::Header, "Date:", date_caption, 104, 10, true},
            {B::Header, "03/04/2026", date, 104},
            {B::Header, "Page:", page_caption, 104, 10, true},
            {B::Header, "1", page, 104, 10, false, false, 313},
            {B::Header, decisiontest::kCompany, company, 208, 14, true, false, company_width},
            {B::Header, title, title_x, 521, 12, true, true, title_width}};
}

// Takes the left list by value, so the temporary that header() returns is extended in place and
// handed on.
std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Placed caption(const char* text, int x) { return {B::Header, text, x, 938, 10, true}; }
// Without a box the text must start exactly at x; with one, x is only the box's left edge.
Placed field(const char* text, int x, int box = 0) { return {B::Detail, text, x, 208, 10, false, false, box}; }
// A rule keeps its right end in the member y, since its height comes from the bands.
Placed rule(int from, int to) { return {B::Rule, nullptr, from, to}; }

struct Layout {
    const char* procedure;
    std::vector<Placed> want;
};

// Only what is listed is checked, so other texts on the page do no harm. Texts must match in full:
// the location is expected cut to 30 characters, "Corporate Headquarters Buildin", and the blanks
// inside an address such as "10.  1. 10.  1" count.
const Layout kLayouts[] = {
    {"PRTSERVR1",
     header(208, 625, 8958, 9479, 2698, 4583, "Server Assets Report - By Name", 3635, 2708) +
         std::vector<Placed>{caption("Name", 104), caption("Model", 2083), caption("Asset #", 4542),
                             caption("Serial", 5104), caption("IP Address", 6594), caption("Location", 7604),
                             rule(0, 10000), field("ACCOUNTS-PAYABLE-SRV", 104), field("PowerEdge R740", 2083),
                             field("1002", 4375, 500), field("srv-0002", 5104), field("10.  1. 10.  1", 6458),
                             field("Corporate Headquarters Buildin", 7708)}},
    {"PRTNHUBS1",
     header(198, 625, 8958, 9469, 2802, 4375, "Hub Assets Report - By Name", 3792, 2396) +
         std::vector<Placed>{caption("Name", 198), caption("Model", 1969), caption("Ports", 3844),
                             caption("Asset #", 4313), caption("Serial", 5094), caption("IP Address", 6448),
                             caption("Location", 7802), rule(198, 9792), field("Access", 208),
                             field("Catalyst 2960", 1979), field("24", 3854, 250), field("2005", 4271, 500),
                             field("HUB-0002", 5104), field("10.  1.  2.  4", 6458), field("Floor 3", 7813)}},
    {"PRTWKSTAT1",
     header(510, 927, 8740, 9156, 2698, 4583, "Workstation  Assets Report - By Name", 3271, 3438) +
         std::vector<Placed>{caption("Name", 115), caption("Model", 1677), caption("Asset #", 3260),
                             caption("Serial", 3969), caption("IP Address", 5333), caption("Customer", 6365),
                             caption("Department", 8240), rule(94, 9886), field("pc-a", 104),
                             field("OptiPlex 7090", 1667), field("3002", 3229, 521), field("wks-0002", 3854),
                             field("10.  1. 10.  1", 5104, 1100), field("Ada Lane", 6354),
                             field("Accounting", 8229)}},
};

class Layouts : public ::testing::TestWithParam<const Layout*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Layouts, FirstPageShowsTheFamilysFigures) {
    Desk desk;
    const Layout& l = *GetParam();
    const auto page = desk.first_page(l.procedure);
    // The empty braces take the default bands: caption("Name", 104) is looked for at 604, 1438 and
    // field("pc-a", 104) at 604, 1708.
    EXPECT_TRUE(decisiontest::shows(page, {}, l.want)) << l.procedure;
}

// The cases are pointers into kLayouts, which lasts as long as the program, so they stay good
// while the tests run.
std::vector<const Layout*> layouts() {
    std::vector<const Layout*> out;
    for (const Layout& l : kLayouts) out.push_back(&l);
    return out;
}

// The procedure serves as the test's name, so it must be unique in the list and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(layouts()),
                         [](const ::testing::TestParamInfo<const Layout*>& i) { return std::string(i.param->procedure); });

}  // namespace
