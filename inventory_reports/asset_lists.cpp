/*
 * Describes the asset list reports as data: for each procedure name a key that sets the order, the
 * titles, the columns and a page. The page functions start from one common page and change what a
 * single report needs; rows() joins them with the columns, and asset_lists() hands out the one
 * table built from it. The workstation columns and the common page are also given out on their
 * own, so a change to them reaches other reports besides PRTWKSTAT.
 */
#include "inventory_reports/asset_lists.h"

#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/ui/report_list.h"

using ui::ReportColumn;

namespace {

constexpr auto Right = rt::report::Align::Right;
constexpr auto Centre = rt::report::Align::Center;
// Four groups of three places with dots between, fifteen characters in all. The IP Address columns
// here all use it, which keeps them alike.
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// The page of every asset list, with its own page-number place and detail height.
ui::ListPage page(bool page_left = false, int detail_height = 302) {
    ui::ListPage p;
    // With page_left the caption, the number's place and its picture keep ListPage's defaults.
    // Otherwise the number goes 312 to the right of its caption (8542 to 8854), so the two must be
    // moved together.
    if (!page_left) {
        p.page_caption_x = 8542;
        p.page_x = 8854;
        p.page_picture = "@n_3";
    }
    p.detail_height = detail_height;
    return p;
}

// Detail height 354 in place of 302: 52 more for each line of the server list.
ui::ListPage server_page() { return page(true, 354); }

// page(true) skips the picture along with the two positions, so the picture is set here; the
// positions stay as ListPage has them.
ui::ListPage printer_page() {
    ui::ListPage p = page(true);
    p.page_picture = "@n_3";
    return p;
}

ui::ListPage hub_page() {
    ui::ListPage p = page();
    p.date_x = 625;
    return p;
}

ui::ListPage internal_number_page() {
    ui::ListPage p = page();
    p.page_width = 208;
    return p;
}

ui::ListPage monitor_page() {
    ui::ListPage p = page();
    // Company and title share one x, so moving one alone would put them out of line.
    p.company_x = p.title_x = 2292;
    return p;
}

}  // namespace

namespace inventory_reports {

ui::ListPage list_page() { return page(); }

// After the picture come the alignment, the data's own x (-1 where it has none apart from the
// heading's) and the box width. Name starts at 208 and is 1459 wide, so it ends at 1667, just
// where Model's data begins; Asset, from 3021 and 521 wide, ends at 3542, short of Serial at 3750.
// When a column is moved or widened, this sum must still not pass the next column's x.
std::vector<ReportColumn> workstation_columns() {
    // A box where the picture alone would run into the next column.
    return {{"Name", 208, WKS.WKSNAME, "@s20", {}, -1, 1459},
            {"Model", 1677, WKS.MODEL, "@s20", {}, 1667, 1250},
            {"Asset", 3219, WKS.ASSETID, "@n_6", Right, 3021, 521},
            {"Serial", 3760, WKS.SERIALID, "@s15", {}, 3750},
            {"IP Address", 5094, WKS.IPADDRESS, kIp, {}, 4896},
            {"Customer", 6146, WKS.CUSTNAME, "@s25", {}, -1, 1563},
            {"Department", 7927, WKS.DEPTNAME, "@s20", {}, 7917, 1250}};
}

}  // namespace inventory_reports

namespace {

// One entry a procedure, its members named, so those left out keep ListReport's defaults; PRTDEVIC
// alone sets output and untitled. Within an entry the key and the columns belong to one table, and
// must, since the report follows the key and prints a line from each record.
std::vector<ui::ListReport> rows() {
    // Many text boxes allow 62.5 a character: @s20 gets 1250, @s25 1563, @s30 1875. A box can also
    // be narrower than its picture: PRTIPADR gives Model @s40 but a box of 1250 from 2802, which
    // ends at 4052, before Type at 4427.
    std::vector<ui::ListReport> all = {
        {.procedure = "PRTSERVR",
         .key = SVR_NM_KEY,
         .progress_text = "Network Server Assets Report",
         .title = "Server Assets Report",
         .columns =
         {{"Name", 208, SVR.SVRNAME, "@s25", {}, -1, 1563},
          {"Model", 2083, SVR.MODEL, "@s35", {}, -1, 2188},
          {"Asset", 4542, SVR.ASSETID, "@n_6b", Right, 4375},
          {"Serial", 5021, SVR.SERIALID, "@s15", {}, 5010, 1053},
          {"IP Address", 6260, SVR.IPADDRESS, kIp, {}, 6063},
          {"Location", 7198, SVR.LOCATION, "@s30", {}, 7188, 1875}},
         .page = server_page()},
        {.procedure = "PRTNHUBS",
         .key = HUB_NM_KEY,
         .progress_text = "Network Hubs Assets Report",
         .title = "Hub Assets Report",
         .columns =
         {{"Name", 208, HUB.HUBNAME, "@s25", {}, -1, 1563},
          {"Model", 1979, HUB.MODEL, "@s25", {}, -1, 1563},
          {"Ports", 3854, HUB.HUBCAP, "@n_3", Centre},
          {"Asset", 4438, HUB.ASSETID, "@n_6b", Right, 4271},
          {"Serial", 4906, HUB.SERIALID, "@s15", {}, -1, 1032},
          {"IP Address", 6135, HUB.IPADDRESS, kIp, {}, 5938},
          {"Location", 7198, HUB.LOCATION, "@s30", {}, 7188, 1875}},
         .page = hub_page()},
        {.procedure = "PRTWKSTAT",
         .key = WKS_NM_KEY,
         .progress_text = "Workstation Assets Report",
         .title = "Workstation  Assets Report",
         .columns = inventory_reports::workstation_columns(),
         .page = page()},
        {.procedure = "PRTPRNTR",
         .key = PRT_NM_KEY,
         .progress_text = "Printers Asset Report",
         .title = "Printer  Assets Report",
         .columns =
         {{"Name", 208, PRT.PRTNAME, "@s20", {}, -1, 1250},
          {"Model", 1615, PRT.MODEL, "@s20", {}, -1, 1250},
          {"Asset", 3167, PRT.ASSETID, "@n_6", Right, 2969, 521},
          {"Serial", 3698, PRT.SERIALID, "@s15", {}, 3688},
          {"IP Address", 5094, PRT.IPADDRESS, kIp, {}, 4896},
          {"Customer", 6156, PRT.CUSTNAME, "@s25", {}, 6146, 1563},
          {"Department", 7823, PRT.DEPTNAME, "@s20", {}, 7813, 1250}},
         .page = printer_page()},
        {.procedure = "PRTMODEM",
         .key = MOD_NM_KEY,
         .progress_text = "Modem Assets Report",
         .title = "Modem  Assets Report",
         .columns =
         {{"Name", 208, MOD.MODNAME, "@s20", {}, -1, 1250},
          {"Model", 1698, MOD.MODEL, "@s20", {}, -1, 1250},
          {"Asset", 3281, MOD.ASSETID, "@n_6", Right, 3073, 521},
          {"Serial", 3708, MOD.SERIALID, "@s15", {}, 3698},
          {"IP Address", 5094, MOD.IPADDRESS, kIp, {}, 4896},
          {"Customer", 6167, MOD.CUSTNAME, "@s25", {}, 6156, 1563},
          {"Department", 7823, MOD.DEPTNAME, "@s20", {}, 7813, 1250}},
         .page = page()},
        {.procedure = "PRTDEVIC",
         .key = DEV_NM_KEY,
         .progress_text = "Device Assets Report",
         .title = "Device  Assets Report",
         .columns =
         {{"Name", 208, DEV.DEVNAME, "@s20", {}, -1, 1250},
          {"Model", 1563, DEV.MODEL, "@s20", {}, 1552, 1250},
          {"Asset", 3146, DEV.ASSETID, "@n_6", Right, 2938, 521},
          {"Serial", 3667, DEV.SERIALID, "@s15"},
          {"IP Address", 4990, DEV.IPADDRESS, kIp, {}, 4792},
          {"Customer", 6125, DEV.CUSTNAME, "@s25", {}, 6115, 1563},
          {"Department", 7833, DEV.DEPTNAME, "@s20", {}, 7823, 1250}},
         .page = page(),
         .output = ui::Output::Viewer,
         .untitled = true},
        {.procedure = "PRTWKSSW",
         .key = SWK_NM_KEY,
         .progress_text = "Workstation Software Assets Report",
         .title = "Workstation Software  Assets Report",
         .columns =
         {{"Name", 208, SWK.SWWKNAME, "@s30", {}, -1, 1875},
          {"Version", 2396, SWK.VERSION, "@s10", Centre, 2292},
          {"Asset", 3542, SWK.ASSETID, "@n_6", Right, 3333, 521},
          {"License", 4479, SWK.SERIALID, "@s15"},
          {"Workstation", 5833, SWK.WKSNAME, "@s20"},
          {"Department", 7500, SWK.DEPTNAME, "@s25", {}, -1, 1563}},
         .page = page()},
        {.procedure = "PRTSVRSW",
         .key = SNT_NM_KEY,
         .progress_text = "Network Server Software Assets Report",
         .title = "Network Server Software",
         .columns =
         {{"Name", 208, SNT.SWNTNAME, "@s30", {}, -1, 1875},
          {"Version", 3021, SNT.VERSION, "@s10", Centre, 2917, 625},
          {"Asset", 4479, SNT.ASSETID, "@n_6", Right, 4271, 521},
          {"License", 5729, SNT.SERIALID, "@s15"},
          {"Server", 7500, SNT.SVRNAME, "@s25", {}, -1, 1563}},
         .page = page()},
        {.procedure = "PRTMONTR",
         .key = MTR_NM_KEY,
         .progress_text = "Monitor Assets Report",
         .title = "Monitor  Assets Report",
         .columns =
         {{"Name", 208, MTR.MTRNAME, "@s25", {}, -1, 1563},
          {"Model", 1979, MTR.MODEL, "@s25", {}, -1, 1563},
          {"Asset", 3854, MTR.ASSETID, "@n_6", Right, 3646, 521},
          {"Serial", 4375, MTR.SERIALID, "@s15", {}, -1, 1042},
          {"Customer", 5417, MTR.CUSTNAME, "@s30", {}, -1, 1875},
          {"Department", 7500, MTR.DEPTNAME, "@s25", {}, -1, 1563}},
         .page = monitor_page()},
        {.procedure = "PRTIPADR",
         .key = IPA_IP_KEY,
         .progress_text = "IP Address Report",
         .title = "IP Address Report",
         .columns =
         {{"IP Address", 208, IPA.IPADDRESS, kIp, {}, 198},
          {"Name", 1333, IPA.DEVNAME, "@s20", {}, -1, 1250},
          {"Model", 2813, IPA.MODEL, "@s40", {}, 2802, 1250},
          {"Type", 4438, IPA.DEVTYPE, "@s20", {}, 4427, 1250},
          {"Customer", 6125, IPA.CNAME, "@s25", {}, 6115, 1563},
          {"Department", 7833, IPA.DNAME, "@s20", {}, 7823, 1250}},
         .page = page()},
        {.procedure = "PRTINAST",
         .key = INA_IN_KEY,
         .progress_text = "Internal Assets Number Report",
         .title = "Internal Assets Number Report",
         .columns =
         {{"Internal Asset #", 208, INA.INASSET, "@n_10B", Right, 198},
          {"Name", 1333, INA.DEVNAME, "@s20", {}, 1354, 1250},
          {"Model", 2813, INA.MODEL, "@s40", {}, 2802, 1250},
          {"Type", 4438, INA.DEVTYPE, "@s20", {}, 4427, 1250},
          {"Customer", 6125, INA.CNAME, "@s40", {}, 6115, 1563},
          {"Department", 7833, INA.DNAME, "@s40", {}, 7823, 1250}},
         .page = internal_number_page()},
    };
    return all;
}

}  // namespace

namespace inventory_reports {

// The table is built on the first call and kept until the program ends, so the reference stays
// good. Reports run on threads of their own; should two make the first call together, the language
// has one wait while the other builds, and the table is still made once.
const ui::ListReports& asset_lists() {
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace inventory_reports
