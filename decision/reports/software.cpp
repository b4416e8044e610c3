// Server and workstation software: one family each, a member per sort order
// (the workstation members' rules start and end a little apart, so each
// rule is a family of its own).
#include <vector>

#include "common/dictionary/devices.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"

namespace decision::reports {

namespace {

// Describes the software lists for servers and for workstations. Both builders start from a copy
// of kPage, set the header places, give company and title the same box, and pair the resulting
// base with sort orders. The server builder holds its own orders, while the workstation builder
// receives them together with the rule they need. software_families() makes those calls and
// returns the server family first.
constexpr auto Right = rt::report::Align::Right;
constexpr auto Centre = rt::report::Align::Center;

// The rule ends at 469 + 9052 = 9521. License prints SERIALID, and the license order sorts by
// SNT_ID_KEY. Progress texts and titles are separate strings: the progress text stops at "By
// Licen", 40 characters in all, while the title reads "By License ID".
ui::ListFamily server_software() {
    ui::ListPage p = kPage;
    p.date_caption_x = 469;
    p.date_x = 833;
    p.page_caption_x = 8750;
    p.page_x = 9219;
    p.company_x = p.title_x = 2646;
    p.company_width = p.title_width = 4688;
    p.rule_x1 = 469;
    p.rule_x2 = 469 + 9052;
    p.detail_height = 323;
    return {member(p, {{"Title", 469, SNT.SWNTNAME, "@s30", {}, 458, 2188},
                       {"Version", 3385, SNT.VERSION, "@s10", Centre, 3229, 833},
                       {"Asset #", 4615, SNT.ASSETID, "@n_6", Right, 4583, 521},
                       {"License", 5781, SNT.SERIALID, "@s15", {}, 5771, 1146},
                       {"Server", 7656, SNT.SVRNAME, "@s25", {}, 7646, 1875}}),
            {{"PRTSVRSW1", SNT_NM_KEY, "Server Software Assets Report - By Title",
              "Network Server Software - By Title"},
             {"PRTSVRSW2", SNT_AS_KEY, "Server Software Assets Report - By Asset",
              "Network Server Software - By Asset Number"},
             {"PRTSVRSW3", SNT_ID_KEY, "Server Software Assets Report - By Licen",
              "Network Server Software - By License ID"}}};
}

// Takes the rule as a start and a length and turns them into two ends: 219 and 9542 give 219 to
// 9761. Everything else on the page is common to all the workstation orders, so a change here
// reaches each of them. The orders are taken by value and moved into the family.
ui::ListFamily workstation_software(int rule_x, int rule_length, std::vector<ui::ListOrder> orders) {
    ui::ListPage p = kPage;
    p.date_caption_x = 208;
    p.date_x = 625;
    p.page_caption_x = 8438;
    p.page_x = 8854;
    p.company_x = p.title_x = 2698;
    p.company_width = p.title_width = 4583;
    p.rule_x1 = rule_x;
    p.rule_x2 = rule_x + rule_length;
    p.detail_height = 333;
    return {member(p, {{"Name", 198, SWK.SWWKNAME, "@s30", {}, 208, 2188},
                       {"Version", 2802, SWK.VERSION, "@s10", Centre, 2813, 833},
                       {"Asset #", 3990, SWK.ASSETID, "@n_6", Right, 3958, 521},
                       {"License", 4781, SWK.SERIALID, "@s15", {}, 4792, 1146},
                       {"Workstation", 6135, SWK.WKSNAME, "@s20", {}, 6146, 1458},
                       {"Department", 7906, SWK.DEPTNAME, "@s25", {}, 7917, 1875}}),
            std::move(orders)};
}

}  // namespace

// Two blanks between "Software" and "Assets" in the workstation titles.
std::vector<ui::ListFamily> software_families() {
    // A new workstation order belongs in the call whose rule it shares, as the asset and license
    // orders do, both at 198 for 9583. An order with another rule needs a call of its own.
    return {server_software(),
            workstation_software(219, 9542,
                                 {{"PRTWKSSW1", SWK_NM_KEY, "Workstation Software Report - By Title",
                                   "Workstation Software  Assets Report - By Title"}}),
            workstation_software(198, 9583,
                                 {{"PRTWKSSW2", SWK_AS_KEY, "Workstation Software Report - By Asset #",
                                   "Workstation Software  Assets Report - By Asset Number"},
                                  {"PRTWKSSW3", SWK_ID_KEY, "Workstation Software Report - By License",
                                   "Workstation Software  Assets Report - By License ID"}}),
            workstation_software(208, 9573,
                                 {{"PRTWKSSW4", SWK_WK_KEY, "Workstation Software Report - By Worksta",
                                   "Workstation Software  Assets Report - By Workstation"}})};
}

}  // namespace decision::reports
