// Every table of list reports in the tree: no name twice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "admin/listings.h"
#include "assets/requests/request_reports.h"
#include "common/ui/report_list.h"
#include "config/reports.h"
#include "config/system_reports.h"
#include "decision/reports/families.h"
#include "inventory_reports/asset_lists.h"
#include "service/list_reports.h"

namespace {

const ui::ListReports* const kTables[] = {
    &inventory_reports::asset_lists(), &assets::request_lists(), &service::list_reports(), &admin::listings(),
    &decision::reports::table(),       &config::reports(),       &config::system_lists()};

// Within its table: two programs may each print a report of one name.
TEST(ListReportTables, EveryRowHasANameOfItsOwn) {
    for (const ui::ListReports* t : kTables) {
        std::set<std::string> seen;
        for (const ui::ListReport& row : t->rows()) {
            EXPECT_FALSE(row.procedure.empty());
            EXPECT_TRUE(seen.insert(std::string(row.procedure)).second) << row.procedure;
        }
    }
}

}  // namespace
