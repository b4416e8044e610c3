// The asset registers: each a table, its columns and its orders on the one
// register shape every asset table is kept through.
#include "asset_forms/registers.h"

#include "asset_forms/register_decl.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"

namespace {

using rt::Align;
using ui::Digit;

// The update forms, started by name on the register's thread.
const services::ByName FORMSRVR{"FORMSRVR", "Update Network Servers"}, FORMHUBS{"FORMHUBS", "Update Network Hubs"},
    FORMPRTR{"FORMPRTR", "Update Printers"}, FORMMODM{"FORMMODM", "Update Modems"},
    FORMDEVC{"FORMDEVC", "Update Devices"}, FORMMNTR{"FORMMNTR", "Update Monitors"},
    FORMWKSW{"FORMWKSW", "Update Workstation Software"}, FORMNTSW{"FORMNTSW", "Update Network Software"};

// One picture for the address columns of the five registers that have one, so that printers,
// modems, devices, servers and hubs show the same four dotted groups. The column width is still
// set list by list, from 57 to 60.
constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";
// Help keyword of the registers here except the servers', which passes its own.
constexpr const char* kHelp = "Assets Management";
// Position is what ties a tab to its order: the first tab takes the first entry of a register's
// sorts, and so on. A list using these tabs must therefore give its name, asset, address and
// serial orders in this sequence, then the order for no tab. The vector is filled while the
// program's static objects are set up, so a declaration must not be built from another source
// file's static initialiser.
const std::vector<std::string> kHardwareTabs = {"Name", "Asset ID", "IP Address", "Serial ID"};

// Four tabs and five orders: Name, Asset ID, IP Address and Serial ID take orders one to four, and
// the fifth, by asset number again, serves when no tab is chosen. A new tab needs its order
// inserted before that last one, at the tab's own position; appended at the end, it would become
// the order for no tab.
ui::BrowseDecl printers() {
    // In a column entry the first alignment is for the values and the one at the end, where given,
    // for the heading: asset numbers stand to the right under a centred heading. Only the address
    // order sets AddressPart, since its locator takes a dotted address and not a plain name or
    // number.
    return asset_forms::asset_register(
        FILEPRTR,
        {
            {PRT.PRTNAME, {"Name", "@s20", 72, Align::Left, 2}},
            {PRT.MODEL, {"Model", "@s40", 73, Align::Left, 2}},
            {PRT.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
            {PRT.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2}},
            {PRT.IPADDRESS, {"IP Address", kIp, 59, Align::Left, 0, Align::Center}},
            {PRT.CUSTNAME, {"Customer", "@s40", 71, Align::Left, 2}},
            {PRT.DEPTNAME, {"Department", "@s40", 160, Align::Left, 2}},
        },
        {
            {.key = PRT_NM_KEY, .locator = PRT.PRTNAME},
            {.key = PRT_AS_KEY, .locator = PRT.ASSETID},
            {.key = PRT_IP_ADDRESS, .locator = PRT.IPADDRESS, .digit = Digit::AddressPart},
            {.key = PRT_ID_KEY, .locator = PRT.SERIALID, .blank = {PRT.MODEL}},
            {.key = PRT_AS_KEY, .locator = PRT.ASSETID},
        },
        {.title = "Update Printer Assets",
         .icon = "VLMPRINT.ICO",
         .help_keyword = kHelp,
         .tabs = kHardwareTabs,
         .help_button = true},
        "UPDPRINTR", FORMPRTR);
}

// Same tabs and order sequence as the printers, but over FILEMODM's own fields and keys. The lists
// are written out separately, so a change to the common pattern has to be repeated in each of
// them.
ui::BrowseDecl modems() {
    // Addresses are centred here, where the printer list sets them to the left. The window
    // settings are named initialisers: they must stay in the order in which the structure declares
    // its members, and a member left out keeps its default.
    return asset_forms::asset_register(FILEMODM,
                                       {
                                           {MOD.MODNAME, {"Name", "@s20", 72, Align::Left, 2}},
                                           {MOD.MODEL, {"Model", "@s40", 69, Align::Left, 2}},
                                           {MOD.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
                                           {MOD.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2}},
                                           {MOD.IPADDRESS, {"IP Address", kIp, 60, Align::Center, 0, Align::Center}},
                                           {MOD.CUSTNAME, {"Customer", "@s40", 86, Align::Left, 1}},
                                           {MOD.DEPTNAME, {"Department", "@s40", 160, Align::Left, 1}},
                                       },
                                       {
                                           {.key = MOD_NM_KEY, .locator = MOD.MODNAME},
                                           {.key = MOD_AS_KEY, .locator = MOD.ASSETID},
                                           {.key = MOD_IP_KEY, .locator = MOD.IPADDRESS, .digit = Digit::AddressPart},
                                           {.key = MOD_ID_KEY, .locator = MOD.SERIALID, .blank = {MOD.MODEL}},
                                           {.key = MOD_AS_KEY, .locator = MOD.ASSETID},
                                       },
                                       {.title = "Update Modem Assets",
                                        .icon = "VLMMODEM.ICO",
                                        .help_keyword = kHelp,
                                        .tabs = kHardwareTabs,
                                        .help_button = true},
                                       "UPDMODEM", FORMMODM);
}

// The Device column shows DEVNAME, while its tab still reads "Name" because the tab captions are
// shared with the other hardware lists. Column headings and tab captions are independent texts;
// changing one leaves the other as it was.
ui::BrowseDecl devices() {
    // The table, the fields, the keys and the form must all belong to the same asset kind. They
    // are passed as separate arguments, so a declaration copied for a new kind has to be changed
    // in all of these places, and in the counter name too.
    return asset_forms::asset_register(FILEDEVC,
                                       {
                                           {DEV.DEVNAME, {"Device", "@s20", 72, Align::Left, 2}},
                                           {DEV.MODEL, {"Model", "@s40", 65, Align::Left, 2}},
                                           {DEV.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
                                           {DEV.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2}},
                                           {DEV.IPADDRESS, {"IP Address", kIp, 59, Align::Center, 0, Align::Center}},
                                           {DEV.CUSTNAME, {"Customer", "@s40", 74, Align::Left, 2}},
                                           {DEV.DEPTNAME, {"Department", "@s40", 160, Align::Left, 2}},
                                       },
                                       {
                                           {.key = DEV_NM_KEY, .locator = DEV.DEVNAME},
                                           {.key = DEV_AS_KEY, .locator = DEV.ASSETID},
                                           {.key = DEV_IP_KEY, .locator = DEV.IPADDRESS, .digit = Digit::AddressPart},
                                           {.key = DEV_ID_KEY, .locator = DEV.SERIALID, .blank = {DEV.MODEL}},
                                           {.key = DEV_AS_KEY, .locator = DEV.ASSETID},
                                       },
                                       {.title = "Update Device Assets",
                                        .icon = "VLMDEVIC.ICO",
                                        .help_keyword = kHelp,
                                        .tabs = kHardwareTabs,
                                        .help_button = true},
                                       "UPDDEVIC", FORMDEVC);
}

// Monitors have no address column or address order, so this list cannot use the shared hardware
// tabs. With those four captions over these four orders, "IP Address" would pick the serial order
// and "Serial ID" would pick the entry meant for no tab.
ui::BrowseDecl monitors() {
    // Three tabs, four orders: the third order goes with "Serial ID" and the fourth, by asset
    // number, is used when no tab is chosen.
    return asset_forms::asset_register(FILEMNTR,
                                       {
                                           {MTR.MTRNAME, {"Name", "@s20", 80, Align::Left, 2}},
                                           {MTR.MODEL, {"Model", "@s40", 97, Align::Left, 2}},
                                           {MTR.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
                                           {MTR.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2}},
                                           {MTR.CUSTNAME, {"Customer", "@s40", 91, Align::Left, 2}},
                                           {MTR.DEPTNAME, {"Department", "@s40", 160, Align::Left, 2}},
                                       },
                                       {
                                           {.key = MTR_NM_KEY, .locator = MTR.MTRNAME},
                                           {.key = MTR_AS_KEY, .locator = MTR.ASSETID},
                                           {.key = MTR_ID_KEY, .locator = MTR.SERIALID, .blank = {MTR.MODEL}},
                                           {.key = MTR_AS_KEY, .locator = MTR.ASSETID},
                                       },
                                       {.title = "Update Monitor Assets",
                                        .icon = "VLMMONTR.ICO",
                                        .help_keyword = kHelp,
                                        .tabs = {"Name", "Asset", "Serial ID"},
                                        .help_button = true},
                                       "UPDMONTR", FORMMNTR);
}

// The "License" tab lists by title and licence but locates on the title.
ui::BrowseDecl workstation_software() {
    // In the third order the title is the locator and the licence is named in .blank. The hardware
    // lists do it the other way round, with the serial number as locator and the model in .blank,
    // so their entry cannot simply be copied here. The licence itself is kept in SERIALID.
    return asset_forms::asset_register(FILESWWK,
                                       {
                                           {SWK.SWWKNAME, {"Title", "@s40", 80, Align::Left, 2}},
                                           {SWK.VERSION, {"Version", "@s10", 39, Align::Center, 0, Align::Center}},
                                           {SWK.MAKE, {"Make", "@s40", 80, Align::Left, 2}},
                                           {SWK.ASSETID, {"Asset", "@n_6", 31, Align::Right, 2, Align::Center}},
                                           {SWK.SERIALID, {"License", "@s15", 71, Align::Left, 2}},
                                           {SWK.WKSNAME, {"Workstation", "@s20", 80, Align::Left, 2}},
                                       },
                                       {
                                           {.key = SWK_NM_KEY, .locator = SWK.SWWKNAME},
                                           {.key = SWK_AS_KEY, .locator = SWK.ASSETID},
                                           {.key = SWK_ID_KEY, .locator = SWK.SWWKNAME, .blank = {SWK.SERIALID}},
                                           {.key = SWK_AS_KEY, .locator = SWK.ASSETID},
                                       },
                                       {.title = "Update Workstation Software Assets",
                                        .icon = "VLMWKSSW.ICO",
                                        .help_keyword = kHelp,
                                        .tabs = {"Title", "Asset ID", "License"},
                                        .help_button = true},
                                       "UPDWKSSW", FORMWKSW);
}

// Follows the workstation software list in tabs and orders, including the "License" tab that
// locates on the title. The last column names the server instead of the workstation, and Make
// comes before Version; column order has no bearing on the tabs, which go by the position of the
// sorts.
ui::BrowseDecl network_software() {
    return asset_forms::asset_register(FILESWNT,
                                       {
                                           {SNT.SWNTNAME, {"Title", "@s40", 80, Align::Left, 2}},
                                           {SNT.MAKE, {"Make", "@s20", 72, Align::Left, 2}},
                                           {SNT.VERSION, {"Version", "@s10", 43, Align::Center, 0, Align::Center}},
                                           {SNT.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
                                           {SNT.SERIALID, {"License", "@s15", 71, Align::Left, 2}},
                                           {SNT.SVRNAME, {"Server", "@s20", 80, Align::Left, 2}},
                                       },
                                       {
                                           {.key = SNT_NM_KEY, .locator = SNT.SWNTNAME},
                                           {.key = SNT_AS_KEY, .locator = SNT.ASSETID},
                                           {.key = SNT_ID_KEY, .locator = SNT.SWNTNAME, .blank = {SNT.SERIALID}},
                                           {.key = SNT_AS_KEY, .locator = SNT.ASSETID},
                                       },
                                       {.title = "Update Network Software Assets",
                                        .icon = "VLMWKSSW.ICO",
                                        .help_keyword = kHelp,
                                        .tabs = {"Title", "Asset ID", "License"},
                                        .help_button = true},
                                       "UPDNETSW", FORMNTSW);
}

}  // namespace

namespace asset_forms {

// Turns one asset table's particulars into a register declaration without opening anything; the
// window appears only when a Browse made from the result is run. Since the result is returned by
// value, a caller can still add or replace settings before running it, as the hub register does
// with its refusal to open.
ui::BrowseDecl asset_register(const rt::TableDecl& table, std::vector<ui::BrowseColumn> columns,
                              std::vector<ui::SortOrder> sorts, const ui::RegisterWindow& window,
                              const char* open_counter, std::function<void()> form) {
    ui::BrowseDecl b;
    // Only the table's address is kept, so the table must outlive the declaration and any Browse
    // using it. A temporary or local table would leave the pointer dangling.
    b.table = &table;
    // Columns and sorts arrive by value and are moved on, which spares a second copy of the lists.
    // Both parameters are spent after these two lines and must not be read further down.
    b.columns = std::move(columns);
    b.sorts = std::move(sorts);
    // Fills in the window part of the same declaration. The settings made after this call stand
    // whatever the call puts in those members, so moving them above it could change the result.
    ui::register_window(b, window);
    // The callers in this file each pass the name of their own procedure, so no two of these
    // registers share a counter name. A new register needs a name of its own as well.
    b.open_counter = open_counter;
    // Set here and not by the callers, so that a register built through this function has Delete
    // for supervisors only without having to ask for it.
    b.rights_on_delete = true;
    b.form = std::move(form);
    return b;
}

// Public, unlike the printer or modem declaration, because the configuration program starts from
// it. A change to its columns or orders therefore reaches that program's list as well as UPDSERVR.
ui::BrowseDecl UPDSERVR_declaration() {
    // The server list has its own help keyword and sets the help action to HelpContents; the other
    // registers here leave that action at its default. It shows a location where the printer,
    // modem and device lists show customer and department.
    return asset_register(FILESRVR,
                          {
                              {SVR.SVRNAME, {"Name", "@s20", 72, Align::Left, 2}},
                              {SVR.MODEL, {"Model", "@s40", 70, Align::Left, 1}},
                              {SVR.ASSETID, {"Asset", "@n_6B", 31, Align::Right, 2, Align::Center}},
                              {SVR.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2, Align::Center}},
                              {SVR.IPADDRESS, {"IP Address", kIp, 59, Align::Center, 0, Align::Center}},
                              {SVR.LOCATION, {"Location", "@s40", 160, Align::Left, 1}},
                          },
                          {
                              {.key = SVR_NM_KEY, .locator = SVR.SVRNAME},
                              {.key = SVR_AS_KEY, .locator = SVR.ASSETID},
                              {.key = SVR_IP_KEY, .locator = SVR.IPADDRESS, .digit = Digit::AddressPart},
                              {.key = SVR_ID_KEY, .locator = SVR.SERIALID, .blank = {SVR.MODEL}},
                              {.key = SVR_AS_KEY, .locator = SVR.ASSETID},
                          },
                          {.title = "Update Network Server Assets",
                           .icon = "VLMSERV1.ICO",
                           .help_keyword = "UPDSERVR2",
                           .tabs = kHardwareTabs,
                           .help_button = true,
                           .help = rt::StdAction::HelpContents},
                          "UPDSERVR", FORMSRVR);
}

// The heading of "Model" keeps its column's left alignment; a list heading
// has no indent of its own.
ui::BrowseDecl UPDNHUBS_declaration() {
    // Held in a variable because the hub register needs one setting that asset_register has no
    // parameter for. Its condition is a function, so OPN_FLAG1 is read when the condition is
    // called and not when the declaration is built: 0 lets the register open, any other value
    // refuses with the text. UPDSYST2 holds that flag while it is open.
    ui::BrowseDecl b = asset_register(FILEHUBS,
                                      {
                                          {HUB.HUBNAME, {"Name", "@s20", 80, Align::Left, 2}},
                                          {HUB.MODEL, {"Model", "@s40", 73, Align::Left, 1}},
                                          {HUB.HUBCAP, {"Capacity", "@n_3", 34, Align::Center, 2, Align::Center}},
                                          {HUB.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
                                          {HUB.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2}},
                                          {HUB.IPADDRESS, {"IP Address", kIp, 57, Align::Center, 0, Align::Center}},
                                          {HUB.LOCATION, {"Location", "@s40", 160, Align::Left, 1}},
                                      },
                                      {
                                          {.key = HUB_NM_KEY, .locator = HUB.HUBNAME},
                                          {.key = HUB_AS_KEY, .locator = HUB.ASSETID},
                                          {.key = HUB_IP_KEY, .locator = HUB.IPADDRESS, .digit = Digit::AddressPart},
                                          {.key = HUB_ID_KEY, .locator = HUB.SERIALID, .blank = {HUB.MODEL}},
                                          {.key = HUB_AS_KEY, .locator = HUB.ASSETID},
                                      },
                                      {.title = "Update Network Hub Assets",
                                       .icon = "VLMHUBS1.ICO",
                                       .help_keyword = kHelp,
                                       .tabs = kHardwareTabs,
                                       .help_button = true},
                                      "UPDNHUBS", FORMHUBS);
    // Ports are being given out: the hubs wait until that is done.
    b.refuse_open = {.when = [] { return OPN_FLAG1 != 0; }, .text = "Please Complete Hub Assignment"};
    // The refusal travels with the returned declaration, so a list the configuration program makes
    // from it waits for the hub assignment too, unless that program replaces the setting.
    return b;
}

}  // namespace asset_forms

// Each call builds a new declaration, so changes made to one opening's copy do not carry over to
// the next. The temporary Browse lives until the end of the statement, and so for the whole of
// run().
void UPDSERVR() { ui::Browse(asset_forms::UPDSERVR_declaration()).run(); }
// Runs the hub declaration unchanged, with its OPN_FLAG1 condition in place.
void UPDNHUBS() { ui::Browse(asset_forms::UPDNHUBS_declaration()).run(); }
// The printer declaration is local to this source file, as are the five used below, so other code
// reaches these registers through the procedures and cannot adjust their settings first.
void UPDPRINTR() { ui::Browse(printers()).run(); }
void UPDMODEM() { ui::Browse(modems()).run(); }
void UPDDEVIC() { ui::Browse(devices()).run(); }
void UPDMONTR() { ui::Browse(monitors()).run(); }
void UPDWKSSW() { ui::Browse(workstation_software()).run(); }
// The declaration names no particular server, which is why the list has a Server column; UPDNETS1
// is the list for a single server's software.
void UPDNETSW() { ui::Browse(network_software()).run(); }
