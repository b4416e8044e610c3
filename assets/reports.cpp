/*
 * Turns a table of list declarations into printed asset reports. A row of lists() holds what sets
 * one report apart: its table and key, texts, columns, page layout and output. An entry procedure
 * at the end passes its name to run, which has asset_report find the row and build a
 * ui::ReportDecl from it, then hands that to ui::ReportProcedure. The rows are built once and stay
 * unchanged, so reports on several threads can share them, and a declaration's layout keeps
 * pointing into its row. A new list needs a row, an entry procedure and its declaration in the
 * header.
 */
#include "assets/reports.h"

#include <cstdlib>
#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/ui/report_list.h"

namespace {

using ui::ReportColumn;
constexpr auto Right = rt::report::Align::Right;
constexpr auto Centre = rt::report::Align::Center;
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// The rows are filled by position, so a new member belongs at the end with a default, as output
// has, or each row must change. progress_text and title are separate because they can differ: the
// server list has "Network Server Assets Report" for the one and "Server Assets Report" for the
// other.
struct AssetList {
    const char* procedure;
    const dict::TableDecl* table;
    dict::KeyRef key;
    const char* progress_text;
    const char* title;
    std::vector<ReportColumn> columns;
    ui::ListPage page;
    ui::Output output = ui::Output::Preview;
};

// The page of every asset list, with its own page-number place and detail height.
ui::ListPage page(bool page_left = false, int detail_height = 302) {
    ui::ListPage p;
    // With page_left, the caption place, number place and number picture keep the defaults of
    // ui::ListPage; the three are set together or not at all.
    if (!page_left) {
        p.page_caption_x = 8542;
        p.page_x = 8854;
        p.page_picture = "@n_3";
    }
    p.detail_height = detail_height;
    return p;
}

// Rows 354 high instead of the usual 302, with the page number in its default place.
ui::ListPage server_page() { return page(true, 354); }

ui::ListPage printer_page() {
    // page(true) leaves out the number picture along with the positions, so the picture is put
    // back here while the default place stays.
    ui::ListPage p = page(true);
    p.page_picture = "@n_3";
    return p;
}

ui::ListPage hub_page() {
    ui::ListPage p = page();
    p.date_x = 625;
    return p;
}

ui::ListPage monitor_page() {
    ui::ListPage p = page();
    // Company name and title share one left edge, so the two move together.
    p.company_x = p.title_x = 2292;
    return p;
}

const std::vector<AssetList>& lists() {
    // Built on the first call, which C++ makes safe when two report threads arrive together. In a
    // column, -1 fills the position before the width so that a width can follow it. Fields are
    // named by text, so the compiler does not catch a misspelt one.
    static const std::vector<AssetList> all = {
        {"PRTSERVR", &FILESRVR, SVR_NM_KEY, "Network Server Assets Report", "Server Assets Report",
         {{"Name", 208, "SVRNAME", "@s25", {}, -1, 1563},
          {"Model", 2083, "MODEL", "@s35", {}, -1, 2188},
          {"Asset", 4542, "ASSETID", "@n_6b", Right, 4375},
          {"Serial", 5021, "SERIALID", "@s15", {}, 5010},
          {"IP Address", 6260, "IPADDRESS", kIp, {}, 6063},
          {"Location", 7198, "LOCATION", "@s30", {}, 7188, 1875}},
         server_page()},
        {"PRTNHUBS", &FILEHUBS, HUB_NM_KEY, "Network Hubs Assets Report", "Hub Assets Report",
         {{"Name", 208, "HUBNAME", "@s25", {}, -1, 1563},
          {"Model", 1979, "MODEL", "@s25", {}, -1, 1563},
          {"Ports", 3854, "HUBCAP", "@n_3", Centre},
          {"Asset", 4438, "ASSETID", "@n_6b", Right, 4271},
          {"Serial", 4906, "SERIALID", "@s15"},
          {"IP Address", 6135, "IPADDRESS", kIp, {}, 5938},
          {"Location", 7198, "LOCATION", "@s30", {}, 7188, 1875}},
         hub_page()},
        {"PRTWKSTAT", &FILEWKST, WKS_NM_KEY, "Workstation Assets Report", "Workstation  Assets Report",
         {{"Name", 208, "WKSNAME", "@s20"},
          {"Model", 1677, "MODEL", "@s20", {}, 1667, 1250},
          {"Asset", 3219, "ASSETID", "@n_6", Right, 3021, 521},
          {"Serial", 3760, "SERIALID", "@s15", {}, 3750},
          {"IP Address", 5094, "IPADDRESS", kIp, {}, 4896},
          {"Customer", 6146, "CUSTNAME", "@s25", {}, -1, 1563},
          {"Department", 7927, "DEPTNAME", "@s20", {}, 7917, 1250}},
         page()},
        {"PRTPRNTR", &FILEPRTR, PRT_NM_KEY, "Printers Asset Report", "Printer  Assets Report",
         {{"Name", 208, "PRTNAME", "@s20", {}, -1, 1250},
          {"Model", 1615, "MODEL", "@s20", {}, -1, 1250},
          {"Asset", 3167, "ASSETID", "@n_6", Right, 2969, 521},
          {"Serial", 3698, "SERIALID", "@s15", {}, 3688},
          {"IP Address", 5094, "IPADDRESS", kIp, {}, 4896},
          {"Customer", 6156, "CUSTNAME", "@s25", {}, 6146, 1563},
          {"Department", 7823, "DEPTNAME", "@s20", {}, 7813, 1250}},
         printer_page()},
        {"PRTMODEM", &FILEMODM, MOD_NM_KEY, "Modem Assets Report", "Modem  Assets Report",
         {{"Name", 208, "MODNAME", "@s20", {}, -1, 1250},
          {"Model", 1698, "MODEL", "@s20", {}, -1, 1250},
          {"Asset", 3281, "ASSETID", "@n_6", Right, 3073, 521},
          {"Serial", 3708, "SERIALID", "@s15", {}, 3698},
          {"IP Address", 5094, "IPADDRESS", kIp, {}, 4896},
          {"Customer", 6167, "CUSTNAME", "@s25", {}, 6156, 1563},
          {"Department", 7823, "DEPTNAME", "@s20", {}, 7813, 1250}},
         page()},
        {"PRTDEVIC", &FILEDEVC, DEV_NM_KEY, "Device Assets Report", "Device  Assets Report",
         {{"Name", 208, "DEVNAME", "@s20", {}, -1, 1250},
          {"Model", 1563, "MODEL", "@s20", {}, 1552, 1250},
          {"Asset", 3146, "ASSETID", "@n_6", Right, 2938, 521},
          {"Serial", 3667, "SERIALID", "@s15"},
          {"IP Address", 4990, "IPADDRESS", kIp, {}, 4792},
          {"Customer", 6125, "CUSTNAME", "@s25", {}, 6115, 1563},
          {"Department", 7833, "DEPTNAME", "@s20", {}, 7823, 1250}},
         page(), ui::Output::Viewer},
        {"PRTWKSSW", &FILESWWK, SWK_NM_KEY, "Workstation Software Assets Report",
         "Workstation Software  Assets Report",
         {{"Name", 208, "SWWKNAME", "@s30", {}, -1, 1875},
          {"Version", 2396, "VERSION", "@s10", Centre, 2292},
          {"Asset", 3542, "ASSETID", "@n_6", Right, 3333, 521},
          {"License", 4479, "SERIALID", "@s15"},
          {"Workstation", 5833, "WKSNAME", "@s20"},
          {"Department", 7500, "DEPTNAME", "@s25", {}, -1, 1563}},
         page()},
        {"PRTSVRSW", &FILESWNT, SNT_NM_KEY, "Network Server Software Assets Report", "Network Server Software",
         {{"Name", 208, "SWNTNAME", "@s30", {}, -1, 1875},
          {"Version", 3021, "VERSION", "@s10", Centre, 2917, 625},
          {"Asset", 4479, "ASSETID", "@n_6", Right, 4271, 521},
          {"License", 5729, "SERIALID", "@s15"},
          {"Server", 7500, "SVRNAME", "@s25", {}, -1, 1563}},
         page()},
        {"PRTMONTR", &FILEMNTR, MTR_NM_KEY, "Monitor Assets Report", "Monitor  Assets Report",
         {{"Name", 208, "MTRNAME", "@s25", {}, -1, 1563},
          {"Model", 1979, "MODEL", "@s25", {}, -1, 1563},
          {"Asset", 3854, "ASSETID", "@n_6", Right, 3646, 521},
          {"Serial", 4375, "SERIALID", "@s15"},
          {"Customer", 5417, "CUSTNAME", "@s30", {}, -1, 1875},
          {"Department", 7500, "DEPTNAME", "@s25", {}, -1, 1563}},
         monitor_page()},
        {"PRTIPADR", &FILEIPAD, IPA_IP_KEY, "IP Address Report", "IP Address Report",
         {{"IP Address", 208, "IPADDRESS", kIp, {}, 198},
          {"Name", 1333, "DEVNAME", "@s20", {}, -1, 1250},
          {"Model", 2813, "MODEL", "@s40", {}, 2802, 1250},
          {"Type", 4438, "DEVTYPE", "@s20", {}, 4427, 1250},
          {"Customer", 6125, "CNAME", "@s25", {}, 6115, 1563},
          {"Department", 7833, "DNAME", "@s20", {}, 7823, 1250}},
         page()},
    };
    return all;
}

// The name has to match a row exactly, or asset_report ends the program.
void run(const char* procedure) { ui::ReportProcedure(assets::asset_report(procedure)).run(); }

}  // namespace

namespace assets {

// Rows are tried in order and compared by content, case included: "PRTWKSTAT" passes over PRTSERVR
// and PRTNHUBS and stops at the third row. The caller gets a declaration of its own and may change
// it without touching the row.
ui::ReportDecl asset_report(std::string_view procedure) {
    for (const AssetList& l : lists()) {
        if (procedure != l.procedure) continue;
        ui::ReportDecl d;
        d.table = l.table;
        d.key = l.key;
        d.fields = ui::column_fields(l.columns);
        d.progress_text = l.progress_text;
        d.output = l.output;
        // The reference is to the row inside the static list, not to the loop, so the layout can
        // run long after this function has returned. If lists() returned a copy, it would be left
        // pointing at a destroyed row.
        d.layout = [&l](const ui::PageBindings& b) { return ui::list_report(l.page, l.title, *l.table, l.columns, b); };
        return d;
    }
    // An empty name or one in lower case ends here too. Stopping at once keeps a report without
    // table or key from being started.
    std::abort();  // not an asset list: a programming error
}

}  // namespace assets

// In these entries the string is the sole link to the row; rename a procedure in both places,
// since a mismatch shows up only when the report is started.
void PRTSERVR() { run("PRTSERVR"); }
void PRTNHUBS() { run("PRTNHUBS"); }
void PRTWKSTAT() { run("PRTWKSTAT"); }
void PRTPRNTR() { run("PRTPRNTR"); }
void PRTMODEM() { run("PRTMODEM"); }
// This list's row chooses ui::Output::Viewer; the other rows keep the Preview default.
void PRTDEVIC() { run("PRTDEVIC"); }
void PRTWKSSW() { run("PRTWKSSW"); }
void PRTSVRSW() { run("PRTSVRSW"); }
void PRTMONTR() { run("PRTMONTR"); }
void PRTIPADR() { run("PRTIPADR"); }
