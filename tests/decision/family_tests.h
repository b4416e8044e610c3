#pragma once
// The two tests every family takes, for a family's test file to instantiate:
//
//   INSTANTIATE_TEST_SUITE_P(Servers, Members, ::testing::ValuesIn(decisiontest::members("PRTSERVR")),
//                            testsupport::row_name);
//   INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);
//
// Members: each member chosen from the menu on the fixture, its viewer's
// pages against golden/<procedure>.txt (VLM_GOLDEN_DIR, given by the
// CMakeLists). Layouts: one member's first page against the family's figures.
#include <gtest/gtest.h>

#include "tests/decision/harness.h"
#include "tests/decision/layout.h"
#include "tests/support/list_reports.h"

namespace decisiontest {

class Members : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Members, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

class Layouts : public ::testing::TestWithParam<const layout::Layout*> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Layouts, FirstPageShowsTheFamilysFigures) {
    Desk desk;
    const layout::Layout& l = *GetParam();
    EXPECT_TRUE(shows(desk.first_page(l.procedure), l.bands, l.want)) << l.procedure;
}

}  // namespace decisiontest
