// The profile reports of the system configuration database: the servers and
// the hubs, a member per sort order. The members of a family share its
// columns and page; each states where its header or detail differs.
#include "decision/reports/profiles.h"

#include <optional>
#include <string_view>
#include <vector>

#include "common/dictionary/registries.h"

namespace decision {
namespace {

using ui::ReportColumn;
constexpr auto Left = rt::report::Align::Left;
constexpr auto Center = rt::report::Align::Center;
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// The page of the server and hub families: Arial 8 with the date and page
// lines in 10, captions at 833 and the rule at 1042 from 104, 9792 long.
ui::ListPage profile_page() {
    ui::ListPage p;
    p.face = "Arial";
    p.points = 8;
    p.top_points = 10;
    p.area_x = p.header_x = 500;
    p.date_picture = "@d2";
    p.page_width = 313;
    p.captions_bold = true;
    p.title_points = 12;
    p.date_caption_x = 156, p.date_x = 563;
    p.page_caption_x = 9104, p.page_x = 9521;
    p.company_x = 2698, p.company_width = 4583;
    p.headings_y = 833;
    p.rule_y = 1042, p.rule_x1 = 104, p.rule_x2 = 104 + 9792;
    p.detail_y = 104;
    return p;
}

// A member: its order and texts, and what its page changes.
struct Member {
    std::string_view procedure;
    rt::Key key;
    const char* progress;
    const char* title;
    int title_x, title_width, detail_height;
    int date_caption_x = 156, date_x = 563, page_caption_x = 9104, page_x = 9521, page_y = 104;
    int company_x = -1, company_width = 0;  // -1: the family's
    int headings_y = 833, rule_y = 1042;
    int name_heading_x = 104;
};

ui::ListReport row(const ui::ListPage& base, std::vector<ReportColumn> columns, const Member& m) {
    ui::ListPage p = base;
    p.title_x = m.title_x, p.title_width = m.title_width;
    p.detail_height = m.detail_height;
    p.date_caption_x = m.date_caption_x, p.date_x = m.date_x;
    p.page_caption_x = m.page_caption_x, p.page_x = m.page_x, p.page_y = m.page_y;
    if (m.company_x >= 0) p.company_x = m.company_x, p.company_width = m.company_width;
    p.headings_y = m.headings_y, p.rule_y = m.rule_y;
    columns.front().heading_x = m.name_heading_x;
    return {.procedure = m.procedure,
            .key = m.key,
            .progress_text = m.progress,
            .title = m.title,
            .columns = std::move(columns),
            .page = p,
            .output = ui::Output::ViewerMaximised,
            .untitled = true,
            .boxes_as_given = true};
}

std::vector<ReportColumn> server_columns() {
    return {{"Name", 104, PSV.SVRNAME, "@s25", Left, 104, 1563},
            {"Model", 1781, PSV.MODEL, "@s25", Left, 1771, 1563},
            {"Asset #", 3552, PSV.ASSETID, "@n_10", Center, 3438},
            {"Serial ID", 4177, PSV.SERIALID, "@s15", Left, 4167, 938},
            {"IP Address", 5208, PSV.IPADDRESS, kIp, Center, 5198},
            {"System", 6156, PSV.SYSNAME, "@s23", Left, 6146, 1458},
            {"Location", 7719, PSV.LOCATION, "@s35", Left, 7708, 2188}};
}

std::vector<ReportColumn> hub_columns() {
    return {{"Name", 104, PHB.HUBNAME, "@s25", Left, 104, 1563},
            {"Model", 1781, PHB.MODEL, "@s20", Left, 1771, 1250},
            {"Asset #", 3240, PHB.ASSETID, "@n_10", Center, 3125},
            {"Serial ID", 3865, PHB.SERIALID, "@s15", Left, 3854},
            {"Ports", 4896, PHB.HUBCAP, "@n_3", Center, 4938},
            {"IP Address", 5448, PHB.IPADDRESS, kIp, Center, 5313},
            {"System", 6365, PHB.SYSNAME, "@s20", Left, 6354},
            {"Location", 7719, PHB.LOCATION, "@s35", Left, 7708, 2188}};
}

// clang-format off
// "By Serial ID" follows the asset number (neither table has a serial key),
// "By System" the system's number.
const Member kServers[] = {
    {"PRTSVRPF1", PSV_NM_KEY, "Server Profiles Report - By Name", "Server System Profiles Report - By Name",
     3271, 3438, 219},
    {"PRTSVRPF2", PSV_AS_KEY, "Server Profiles Report - By Asset #", "Server System Profiles Report - By Asset Number",
     3010, 3958, 333, 146, 552, 9115, 9531, 94},
    {"PRTSVRPF3", PSV_ID_KEY, "Server Profiles Report - By Serial ID", "Server System Profiles Report - By Serial ID",
     3010, 3958, 219},
    {"PRTSVRPF4", PSV_IP_KEY, "Server Profiles Report - By IP Address",
     "Server System Profiles Report - By IP Address", 3010, 3958, 219, 156, 563, 9104, 9521, 94},
    {"PRTSVRPF5", PSV_SYS_KEY, "Server Profiles Report - By System", "Server System Profiles Report - By System",
     3010, 3958, 208, 156, 563, 9104, 9521, 94, -1, 0, 938, 1146, 115},
};
// PRTHUBS1 is given no header places of its own: it takes those of the
// serial and address members.
const Member kHubs[] = {
    {"PRTHUBS1", PHB_NM_KEY, "Hub Profiles Report - By Name", "Hub Systems Profiles Report - By Name",
     3063, 3854, 219, 156, 563, 9104, 9521, 104, 2802, 4375},
    {"PRTHUBS2", PHB_AS_KEY, "Hub Profiles Report - By Asset #", "Hub Systems Profiles Report - By Asset Number",
     3063, 3854, 229, 156, 563, 9104, 9521, 104, 2802, 4375},
    {"PRTHUBS3", PHB_ID_KEY, "Hub Profiles Report - By Serial ID", "Hub Systems Profiles Report - By Serial ID",
     3063, 3854, 219, 156, 563, 9104, 9521, 104, 2802, 4375},
    {"PRTHUBS4", PHB_IP_KEY, "Hub Profiles Report - By IP Address", "Hub Systems Profiles Report - By IP Address",
     3063, 3854, 219, 156, 563, 9104, 9521, 104, 2802, 4375},
    {"PRTHUBS5", PHB_SYS_KEY, "Hub Profiles Report - By System", "Hub Systems Profiles Report - By System",
     3219, 3542, 208, 156, 563, 9104, 9521, 104, 2802, 4375},
};
// clang-format on

std::vector<ui::ListReport> rows() {
    std::vector<ui::ListReport> out;
    const ui::ListPage page = profile_page();
    for (const Member& m : kServers) out.push_back(row(page, server_columns(), m));
    for (const Member& m : kHubs) out.push_back(row(page, hub_columns(), m));
    return out;
}

}  // namespace

const ui::ListReports& profile_reports() {
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace decision
