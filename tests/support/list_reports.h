#pragma once
// A room's table of list reports as test parameters: one golden test per
// table prints every row on its fixture.
//
//   INSTANTIATE_TEST_SUITE_P(Golden, AssetListPages,
//                            ::testing::ValuesIn(testsupport::rows_of(inventory_reports::asset_lists())),
//                            testsupport::row_name);
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/report_list.h"

namespace ui {
// Names a row in a test's output.
inline void PrintTo(const ListReport* row, std::ostream* os) { *os << row->procedure; }
}  // namespace ui

namespace testsupport {

inline std::vector<const ui::ListReport*> rows_of(const ui::ListReports& table) {
    std::vector<const ui::ListReport*> rows;
    for (const ui::ListReport& r : table.rows()) rows.push_back(&r);
    return rows;
}

inline std::string row_name(const ::testing::TestParamInfo<const ui::ListReport*>& info) {
    return std::string(info.param->procedure);
}

// A golden test's fixture is its table's, the table the row's key reads:
// a new row over a table another row reads already takes that fixture.
// Fixtures name their table in `table`.
template <class Fixture, std::size_t N>
const Fixture* fixture_for(const ui::ListReport& row, const Fixture (&fixtures)[N]) {
    for (const Fixture& f : fixtures)
        if (f.table == row.key.table) return &f;
    return nullptr;
}

// The row a test drives by itself; a name the table lacks stops the test program.
inline const ui::ListReport& row(const ui::ListReports& table, std::string_view procedure) {
    for (const ui::ListReport& r : table.rows())
        if (r.procedure == procedure) return r;
    std::abort();
}

}  // namespace testsupport
