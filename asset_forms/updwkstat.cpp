// UPDWKSTAT: the canonical browse of the first kind over the workstations;
// Delete is for supervisors only.
#include "asset_forms/workstations.h"

#include "asset_forms/register_decl.h"
#include "common/dictionary/network_assets.h"

namespace {

using rt::Align;

// Describes the workstation list as data: columns, sort orders, window texts and FORMWKST as its
// form, which UPDWKSTAT then hands to a browse and runs. The first four sort orders follow the
// order of the four tabs, so the third tab, "IP Address", uses the third entry with WKS_IP_KEY. A
// tab added or moved needs its sort order moved with it, and the fifth entry, which has no tab,
// must stay last.
ui::BrowseDecl declaration() {
    return asset_forms::asset_register(
        FILEWKST,
        {
            {WKS.WKSNAME, {"Name", "@s20", 80, Align::Left, 2}},
            {WKS.MODEL, {"Model", "@s40", 65, Align::Left, 2}},
            {WKS.ASSETID, {"Asset ID", "@n_6b", 33, Align::Right, 2, Align::Center}},
            {WKS.SERIALID, {"Serial ID", "@s15", 71, Align::Left, 2}},
            {WKS.IPADDRESS, {"IP Address", "@P<<#.<<#.<<#.<<#P", 58, Align::Center, 0, Align::Center}},
            {WKS.CUSTNAME, {"Customer", "@s40", 81, Align::Left, 1}},
            {WKS.DEPTNAME, {"Department", "@s40", 160, Align::Left, 1}},
        },
        {
            {.key = WKS_NM_KEY, .locator = WKS.WKSNAME},                                     // "Name"
            {.key = WKS_AS_KEY, .locator = WKS.ASSETID},                                     // "Asset ID"
            {.key = WKS_IP_KEY, .locator = WKS.IPADDRESS, .digit = ui::Digit::AddressPart},  // "IP Address"
            {.key = WKS_ID_KEY, .locator = WKS.SERIALID, .blank = {WKS.MODEL}},              // "Serial ID"
            {.key = WKS_AS_KEY, .locator = WKS.ASSETID},                                     // no tab of the list
        },
        {.title = "Update Workstation Assets",
         .icon = "VLMWKST.ICO",
         .help_keyword = "Assets Management",
         .tabs = {"Name", "Asset ID", "IP Address", "Serial ID"},
         .help_button = true},
        "UPDWKSTAT", FORMWKST);
}

}  // namespace

// Builds a fresh declaration for each start, so nothing is kept from one run to the next.
void UPDWKSTAT() { ui::Browse(declaration()).run(); }
