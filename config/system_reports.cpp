/*
 * Builds one table of three printed lists: the system list, taken whole from the master profile
 * reports, and a server and a hub list declared here as columns over PSV and PHB. The two declared
 * here borrow the system list's page frame through page(), so a change to that frame reaches them
 * as well. system_lists() hands out the finished table.
 */
#include "config/system_reports.h"

#include <vector>

#include "common/dictionary/registries.h"
#include "masters/profile_reports.h"

namespace {

constexpr auto Centre = rt::report::Align::Center;

// The system report's frame (company name and title centred over 2292 to
// 6459, "Location" off the page), its detail line as wide as the area.
ui::ListPage page() {
    ui::ListPage p = profiles::systems_report().page;
    // Set on a copy, so the system report keeps its own detail width.
    p.detail_width = 0;
    return p;
}

std::vector<ui::ListReport> rows() {
    std::vector<ui::ListReport> all = {
        profiles::systems_report(),
        {.procedure = "PRTPSVR",
         .key = PSV_NM_KEY,
         .progress_text = "Network Server Profiles Report",
         .title = "Network Server Profiles Report",
         .columns = {{"Name", 208, PSV.SVRNAME, "@s25", {}, -1, 1563},
                     {"Model", 1979, PSV.MODEL, "@s35", {}, -1, 2188},
                     {"Serial", 4375, PSV.SERIALID, "@s15"},
                     {"System", 5521, PSV.SYSNAME, "@s20"},
                     {"Location", 6979, PSV.LOCATION, "@s35", {}, -1, 2188}},
         .page = page()},
        {.procedure = "PRTPHUB",
         .key = PHB_NM_KEY,
         .progress_text = "Network Hub Profiles Report",
         .title = "Network Hub Profiles Report",
         .columns = {{"Name", 208, PHB.HUBNAME, "@s20", {}, -1, 1250},
                     {"Model", 1771, PHB.MODEL, "@s20", {}, -1, 1250},
                     {"Ports", 3542, PHB.HUBCAP, "@n_3", Centre},
                     {"Serial", 4375, PHB.SERIALID, "@s15"},
                     {"System", 5521, PHB.SYSNAME, "@s20"},
                     {"Location", 6979, PHB.LOCATION, "@s40", {}, -1, 2188}},
         .page = page()},
    };
    return all;
}

}  // namespace

namespace config {

const ui::ListReports& system_lists() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace config
