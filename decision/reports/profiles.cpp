// The profile reports of the system configuration database: servers and
// hubs (this program's own), and this program's members of the shared
// customer-system, device and configuration families. A member states where
// its header or detail differs from its family's layout.
#include <string_view>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"
#include "masters/profile_reports.h"

namespace decision::reports {
namespace {

using ui::ReportColumn;
constexpr auto Left = rt::report::Align::Left;
constexpr auto Center = rt::report::Align::Center;
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// Arial 8 with the date and page lines in 10, captions at 833 and the rule
// at 1042 from 104, 9792 long: the server, hub and device pages.
ui::ListPage small_page() {
    ui::ListPage p = kPage;
    p.points = 8;
    p.top_points = 10;
    p.date_caption_x = 156, p.date_x = 563;
    p.page_caption_x = 9104, p.page_x = 9521;
    p.company_x = 2698, p.company_width = 4583;
    p.headings_y = 833;
    p.rule_y = 1042, p.rule_x1 = 104, p.rule_x2 = 104 + 9792;
    p.detail_y = 104;
    return p;
}

// The header places a member gives of its own.
struct Header {
    int date_caption_x, date_x, page_caption_x, page_x, page_y;
};

std::function<void(ui::ListReport&)> differs(int detail_height, std::optional<Header> h = std::nullopt,
                                             std::function<void(ui::ListReport&)> more = {}) {
    return [=](ui::ListReport& r) {
        r.page.detail_height = detail_height;
        if (h) {
            r.page.date_caption_x = h->date_caption_x, r.page.date_x = h->date_x;
            r.page.page_caption_x = h->page_caption_x, r.page.page_x = h->page_x, r.page.page_y = h->page_y;
        }
        if (more) more(r);
    };
}

// ---------------------------------------------------------- servers, hubs

ui::ListFamily servers() {
    ui::ListPage p = small_page();
    p.page_picture = "@N_3";
    const Header low_page{156, 563, 9104, 9521, 94};
    // "By Serial ID" follows the asset number (the table has no serial key),
    // "By System" the system's number.
    return {member(p, {{"Name", 104, PSV.SVRNAME, "@s25", Left, 104, 1563},
                       {"Model", 1781, PSV.MODEL, "@s25", Left, 1771, 1563},
                       {"Asset #", 3552, PSV.ASSETID, "@n_10", Center, 3438},
                       {"Serial ID", 4177, PSV.SERIALID, "@s15", Left, 4167, 938},
                       {"IP Address", 5208, PSV.IPADDRESS, kIp, Center, 5198},
                       {"System", 6156, PSV.SYSNAME, "@s23", Left, 6146, 1458},
                       {"Location", 7719, PSV.LOCATION, "@s35", Left, 7708, 2188}}),
            {{"PRTSVRPF1", PSV_NM_KEY, "Server Profiles Report - By Name", "Server System Profiles Report - By Name",
              3271, 3438, differs(219)},
             {"PRTSVRPF2", PSV_AS_KEY, "Server Profiles Report - By Asset #",
              "Server System Profiles Report - By Asset Number", 3010, 3958,
              differs(333, Header{146, 552, 9115, 9531, 94})},
             {"PRTSVRPF3", PSV_ID_KEY, "Server Profiles Report - By Serial ID",
              "Server System Profiles Report - By Serial ID", 3010, 3958, differs(219)},
             {"PRTSVRPF4", PSV_IP_KEY, "Server Profiles Report - By IP Address",
              "Server System Profiles Report - By IP Address", 3010, 3958, differs(219, low_page)},
             {"PRTSVRPF5", PSV_SYS_KEY, "Server Profiles Report - By System",
              "Server System Profiles Report - By System", 3010, 3958, differs(208, low_page, [](ui::ListReport& r) {
                  r.page.headings_y = 938;
                  r.page.rule_y = 1146;
                  r.columns.front().heading_x = 115;
              })}}};
}

// PRTHUBS1 is given no header places of its own: it takes those of the
// serial and address members.
ui::ListFamily hubs() {
    ui::ListPage p = small_page();
    p.page_picture = "@N_3";
    p.company_x = 2802, p.company_width = 4375;
    return {member(p, {{"Name", 104, PHB.HUBNAME, "@s25", Left, 104, 1563},
                       {"Model", 1781, PHB.MODEL, "@s20", Left, 1771, 1250},
                       {"Asset #", 3240, PHB.ASSETID, "@n_10", Center, 3125},
                       {"Serial ID", 3865, PHB.SERIALID, "@s15", Left, 3854},
                       {"Ports", 4896, PHB.HUBCAP, "@n_3", Center, 4938},
                       {"IP Address", 5448, PHB.IPADDRESS, kIp, Center, 5313},
                       {"System", 6365, PHB.SYSNAME, "@s20", Left, 6354},
                       {"Location", 7719, PHB.LOCATION, "@s35", Left, 7708, 2188}}),
            {{"PRTHUBS1", PHB_NM_KEY, "Hub Profiles Report - By Name", "Hub Systems Profiles Report - By Name", 3063,
              3854, differs(219)},
             {"PRTHUBS2", PHB_AS_KEY, "Hub Profiles Report - By Asset #",
              "Hub Systems Profiles Report - By Asset Number", 3063, 3854, differs(229)},
             {"PRTHUBS3", PHB_ID_KEY, "Hub Profiles Report - By Serial ID",
              "Hub Systems Profiles Report - By Serial ID", 3063, 3854, differs(219)},
             {"PRTHUBS4", PHB_IP_KEY, "Hub Profiles Report - By IP Address",
              "Hub Systems Profiles Report - By IP Address", 3063, 3854, differs(219)},
             {"PRTHUBS5", PHB_SYS_KEY, "Hub Profiles Report - By System", "Hub Systems Profiles Report - By System",
              3219, 3542, differs(208)}}};
}

}  // namespace

std::vector<ui::ListFamily> profile_families() { return {servers(), hubs()}; }

}  // namespace decision::reports
