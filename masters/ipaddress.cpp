// UPDIPADR: a browse of the first kind over the IP address registry. The
// form FORMIPAD views and changes one entry.
#include "masters/ipaddress.h"

#include "masters/formipad.h"

#include "common/dictionary/registries.h"
#include "common/ui/browse.h"

namespace {

using rt::Align;

// Four groups of three places, divided by dots, for the list column; the form shows the same field
// with dict::IP_PICTURE instead.
constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";

ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILEIPAD;
    b.columns = {
        {IPA.IPADDRESS, {"IP Address", kIp, 61, Align::Center, 1, Align::Center}},
        {IPA.DEVNAME, {"Device", "@s20", 72, Align::Left, 2}},
        {IPA.DEVTYPE, {"Type", "@s20", 47, Align::Left, 2}},
        {IPA.ASSETID, {"Asset", "@n_10", 47, Align::Right, 2, Align::Center}},
        {IPA.MODEL, {"Model", "@s40", 64, Align::Left, 2}},
        {IPA.CNAME, {"Customer", "@s40", 79, Align::Left, 0}},
        {IPA.DNAME, {"Department", "@s40", 160, Align::Left, 0}},
    };
    // Sorts and tabs pair up by position: the first three belong to the three tab names registered
    // below, and the fourth, a repeat of the first, has no tab. A new tab needs its sort at the
    // same place in this list.
    b.sorts = {
        {.key = IPA_IP_KEY, .locator = IPA.IPADDRESS, .digit = ui::Digit::AddressPart},     // "IP Address"
        {.key = IPA_NM_KEY, .locator = IPA.DEVNAME},                                        // "Device Name"
        {.key = IPA_TY_KEY, .locator = IPA.DEVTYPE, .stops = ui::Stops::None, .blank = {IPA.DEVNAME}},  // "Device Type"
        {.key = IPA_IP_KEY, .locator = IPA.IPADDRESS, .digit = ui::Digit::AddressPart},     // no tab of the list
    };

    ui::register_window(b, {.title = "Update IP Address Database",
                            .icon = "VLMHARDW.ICO",
                            .help_keyword = "UPDIPADR",
                            .change_text = "&View",
                            .tabs = {"IP Address", "Device Name", "Device Type"}});
    b.open_counter = "UPDIPADR";
    // FORMIPAD takes no arguments, so the chosen entry has to reach it through state outside the
    // call; the browse and the form both declare FILEIPAD as their table.
    b.form = FORMIPAD;
    return b;
}

}  // namespace

void UPDIPADR() { ui::Browse(declaration()).run(); }
