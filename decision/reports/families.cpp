/*
 * Gathers the list reports of all the groups into one table and gives their members a common
 * start. The group functions build each base through member, which hands an empty report to
 * on_page for the columns, page and shared choices. On the first call, table runs the groups in
 * turn and keeps the result.
 */
#include "decision/reports/families.h"

#include <iterator>
#include <utility>

#include "decision/reports/page.h"

namespace decision::reports {

ui::ListReport member(const ui::ListPage& page, std::vector<ui::ReportColumn> columns) {
    return on_page({}, page, std::move(columns));
}

ui::ListReport on_page(ui::ListReport shared, const ui::ListPage& page, std::vector<ui::ReportColumn> columns) {
    // These assignments overwrite what the shared report brought, so a family wanting another
    // output or a title must set it afterwards.
    shared.columns = std::move(columns);
    shared.page = page;
    shared.output = ui::Output::ViewerMaximised;
    shared.untitled = true;
    return shared;
}

namespace {

std::vector<ui::ListFamily> all_families() {
    std::vector<ui::ListFamily> all;
    for (auto group : {hardware_families, peripheral_families, master_families, software_families, summary_families,
                       inventory_families, profile_families, call_families, ticket_families, request_families}) {
        std::vector<ui::ListFamily> g = group();
        all.insert(all.end(), std::make_move_iterator(g.begin()), std::make_move_iterator(g.end()));
    }
    return all;
}

}  // namespace

const ui::ListReports& table() {
    static const ui::ListReports t({}, all_families());
    return t;
}

}  // namespace decision::reports
