// Servers, hubs and workstations: one family each, a member per sort order.
#include <vector>

#include "common/dictionary/network_assets.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"

namespace decision::reports {

namespace {

constexpr auto Right = rt::report::Align::Right;
constexpr auto Centre = rt::report::Align::Center;
// One picture for the address column of all three families, so a change here alters servers, hubs
// and workstations alike.
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

ui::ListFamily servers() {
    // A copy of the shared page: what is not set below, such as the heading, rule and detail
    // heights on the page, comes from kPage. No title box is set here, since each order brings its
    // own.
    ui::ListPage p = kPage;
    p.date_caption_x = 208;
    p.date_x = 625;
    p.page_caption_x = 8958;
    p.page_x = 9479;
    p.page_picture = "@N_3";
    p.company_x = 2698;
    p.company_width = 4583;
    p.rule_x1 = 0;
    p.rule_x2 = 10000;
    p.detail_height = 354;
    // The two numbers closing each order are its title box, x and width, fitted to the length of
    // the title. They keep it centred under the company line: the company box centres on 2698 +
    // 4583 / 2 = 4989.5, and PRTSERVR2's 3323 + 3333 / 2 gives the same. A longer title needs a
    // smaller x and a wider box together.
    return {member(p, {{"Name", 104, SVR.SVRNAME, "@s25", {}, 104, 1875},
                       {"Model", 2083, SVR.MODEL, "@s35", {}, 2083, 2188},
                       {"Asset #", 4542, SVR.ASSETID, "@n_6b", Right, 4375},
                       {"Serial", 5104, SVR.SERIALID, "@s15", {}, 5104, 1146},
                       {"IP Address", 6594, SVR.IPADDRESS, kIp, {}, 6458},
                       {"Location", 7604, SVR.LOCATION, "@s30", {}, 7708, 2188}}),
            {{"PRTSERVR1", SVR_NM_KEY, "Server Assets Report - By Name", "Server Assets Report - By Name", 3635, 2708},
             {"PRTSERVR2", SVR_AS_KEY, "Server Assets Report - By Asset #", "Server Assets Report - By Asset Number",
              3323, 3333},
             {"PRTSERVR3", SVR_IP_KEY, "Server Assets Report - By IP Address", "Server Assets Report - By IP Address",
              3427, 3125},
             {"PRTSERVR4", SVR_ID_KEY, "Server Assets Report - By Serial ID", "Server Assets Report - By Serial ID",
              3583, 2813},
             {"PRTSERVR5", SVR_MK_KEY, "Server Assets Report - By Model", "Server Assets Report - By Model", 3635,
              2708}}};
}

ui::ListFamily hubs() {
    ui::ListPage p = kPage;
    p.date_caption_x = 198;
    p.date_x = 625;
    p.page_caption_x = 8958;
    p.page_x = 9469;
    p.company_x = 2802;
    p.company_width = 4375;
    p.rule_x1 = 198;
    // The rule ends where the last column does: Location starts at 7813 and is 1979 wide, which
    // gives 9792. Widening that column means moving this end as well.
    p.rule_x2 = 9792;
    p.detail_height = 323;
    // Ports is the column that servers lack, and Name and Model are cut to 1667 each to make room:
    // Name ends at 1875 before Model at 1979, and Model at 3646 before Ports at 3854. The title
    // boxes centre on about 4990, as the company box does with 2802 + 4375 / 2.
    return {member(p, {{"Name", 198, HUB.HUBNAME, "@s25", {}, 208, 1667},
                       {"Model", 1969, HUB.MODEL, "@s25", {}, 1979, 1667},
                       {"Ports", 3844, HUB.HUBCAP, "@n_3", Centre, 3854},
                       {"Asset #", 4313, HUB.ASSETID, "@n_6b", Right, 4271},
                       {"Serial", 5094, HUB.SERIALID, "@s15", {}, 5104},
                       {"IP Address", 6448, HUB.IPADDRESS, kIp, {}, 6458},
                       {"Location", 7802, HUB.LOCATION, "@s30", {}, 7813, 1979}}),
            {{"PRTNHUBS1", HUB_NM_KEY, "Hubs Assets Report - By Name", "Hub Assets Report - By Name", 3792, 2396},
             {"PRTNHUBS2", HUB_AS_KEY, "Hubs Assets Report - By Asset #", "Hub Assets Report - By Asset Number", 3375,
              3229},
             {"PRTNHUBS3", HUB_IP_KEY, "Hubs Assets Report - By IP Address", "Hub Assets Report - By IP Address", 3531,
              2917},
             {"PRTNHUBS4", HUB_ID_KEY, "Hubs Assets Report - By Serial ID", "Hub Assets Report - By Serial ID", 3688,
              2604},
             {"PRTNHUBS5", HUB_MK_KEY, "Hubs Assets Report - By Model", "Hub Assets Report - By Model", 3740, 2500}}};
}

ui::ListFamily workstations() {
    ui::ListPage p = kPage;
    p.date_caption_x = 510;
    p.date_x = 927;
    p.page_caption_x = 8740;
    p.page_x = 9156;
    p.company_x = 2698;
    p.company_width = 4583;
    p.rule_x1 = 94;
    p.rule_x2 = 9886;
    p.detail_height = 323;
    // Seven columns fill the width, so the boxes are tight. Name ends at 1562, Model at 3125,
    // Asset # at 3750 and Serial at 5000, each 104 or 105 before the next box. Customer leaves no
    // gap at all: 6354 + 1875 = 8229 is exactly where Department begins, so neither can grow
    // without moving the other.
    return {member(p, {{"Name", 115, WKS.WKSNAME, "@s20", {}, 104, 1458},
                       {"Model", 1677, WKS.MODEL, "@s20", {}, 1667, 1458},
                       {"Asset #", 3260, WKS.ASSETID, "@n_6", Centre, 3229, 521},
                       {"Serial", 3969, WKS.SERIALID, "@s15", {}, 3854, 1146},
                       {"IP Address", 5333, WKS.IPADDRESS, kIp, Centre, 5104},
                       {"Customer", 6365, WKS.CUSTNAME, "@s25", {}, 6354, 1875},
                       {"Department", 8240, WKS.DEPTNAME, "@s25", {}, 8229, 1667}}),
            // Two blanks between "Workstation" and "Assets" in every header title but the fourth.
            {{"PRTWKSTAT1", WKS_NM_KEY, "Workstation Assets Report - By Name", "Workstation  Assets Report - By Name",
              3271, 3438},
             {"PRTWKSTAT2", WKS_AS_KEY, "Workstation Assets Report - By Asset #",
              "Workstation  Assets Report - By Asset Number", 3063, 3854},
             {"PRTWKSTAT3", WKS_IP_KEY, "Workstation Assets Report - By IP Addres",
              "Workstation  Assets Report - By IP Address", 3167, 3646},
             {"PRTWKSTAT4", WKS_ID_KEY, "Workstation Assets Report - By Serial ID",
              "Workstation Assets Report - By Serial ID", 3167, 3646},
             {"PRTWKSTAT5", WKS_MK_KEY, "Workstation Assets Report - By Model ID",
              "Workstation  Assets Report - By Model ID", 3323, 3333}}};
}

}  // namespace

// Each call builds the three families afresh, so the caller owns the vector and may move the
// families out of it, as all_families does.
std::vector<ui::ListFamily> hardware_families() { return {servers(), hubs(), workstations()}; }

}  // namespace decision::reports
