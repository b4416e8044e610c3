#include "config/system_reports.h"

#include <vector>

#include "common/dictionary/registries.h"

namespace {

constexpr auto Centre = rt::report::Align::Center;

// Company name and title centred over 2292 to 6459.
ui::ListPage page() {
    ui::ListPage p;
    p.company_x = p.title_x = 2292;
    return p;
}

ui::ListPage system_page() {
    ui::ListPage p = page();
    p.detail_width = 9979;
    return p;
}

std::vector<ui::ListReport> rows() {
    std::vector<ui::ListReport> all = {
        {.procedure = "PRTSYSTM",
         .key = SYS_NM_KEY,
         .progress_text = "System Profiles Report",
         .title = "System Profiles Report",
         .columns = {{"Name", 208, SYS.SYSNAME, "@s35", {}, -1, 2188},
                     {"Primary Department", 2708, SYS.PRIMDEPT, "@s35", {}, -1, 2188},
                     {"Operating System", 5104, SYS.OSNAME, "@s25", {}, -1, 1563},
                     {"Typology", 6875, SYS.NETNAME, "@s35", {}, -1, 2188}},
         .page = system_page()},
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
    // Their places and boxes are given; a location may be cut by its box.
    for (ui::ListReport& r : all) r.boxes_as_given = true;
    return all;
}

}  // namespace

namespace config {

const ui::ListReports& system_lists() {
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace config
