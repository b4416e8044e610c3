// UPDWKSTAT2, UPDPRINTR2, UPDMODEM2, UPDDEVIC2, UPDMONTR2 and their
// department twins UPDWKSTAT3 ... UPDMONTR3: one list template over the five
// asset tables, limited to the assets whose customer (or department) number
// is the profile row's. The number is taken from the running thread's
// profile row when the list opens, so each list keeps the profile that
// called it. The lists view and delete through the profile view forms.
// The configuration program's device profile lists are the same template
// over every row of the table.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "asset_forms/asset_profiles.h"
#include "asset_forms/choices.h"
#include "asset_forms/registers.h"
#include "asset_forms/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/ui/browse.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

using asset_forms::ProfileOf;
using asset_forms::ViewKind;
using rt::Align;
using ui::Digit;

constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";

rt::ListColumn text(const char* heading, int width, const char* picture = "@s40") {
    return {heading, picture, width, Align::Left, 2};
}
rt::ListColumn asset(const char* heading, int width) {
    return {heading, "@n_6b", width, Align::Right, 2, Align::Center};
}
rt::ListColumn address(int width, Align values = Align::Center) {
    return {"IP Address", kIp, width, values, 0, Align::Center};
}

// One member of the template.
struct Member {
    const rt::TableDecl* table;
    const char* title;
    const char* status;
    const char* icon;
    std::vector<std::string> tabs;
    std::vector<ui::SortOrder> sorts;  // one per tab, then the asset key for any other tab
    std::vector<ui::BrowseColumn> columns;
    ViewKind form;
    rt::FieldRef custid, deptid;
};

Member member(ViewKind kind) {
    switch (kind) {
    case ViewKind::Workstation:
        return {&FILEWKST,
                "Update Workstation Profiles",
                "Update Workstation Profiles",
                "VLMWKST.ICO",
                {"Name", "Asset ID", "IP Address", "Serial ID"},
                {{.key = WKS_NM_KEY, .locator = WKS.WKSNAME},
                 {.key = WKS_AS_KEY, .locator = WKS.ASSETID},
                 {.key = WKS_IP_KEY, .locator = WKS.IPADDRESS, .digit = Digit::AddressPart},
                 {.key = WKS_ID_KEY, .locator = WKS.SERIALID, .blank = {WKS.MODEL}},
                 {.key = WKS_AS_KEY, .locator = WKS.ASSETID}},
                {{WKS.WKSNAME, text("Name", 80, "@s20")},
                 {WKS.MODEL, text("Model", 65)},
                 {WKS.ASSETID, asset("Asset ID", 33)},
                 {WKS.SERIALID, text("Serial ID", 71, "@s15")},
                 {WKS.IPADDRESS, address(58)},
                 {WKS.CUSTNAME, text("Customer", 81)},
                 {WKS.DEPTNAME, text("Department", 160)}},
                ViewKind::Workstation,
                WKS.CUSTID,
                WKS.DEPTID};
    case ViewKind::Printer:
        return {&FILEPRTR,
                "Update Printer Profiles",
                "Update Printer Profiles",
                "VLMPRINT.ICO",
                {"Name", "Asset ID", "IP Address", "Serial ID"},
                {{.key = PRT_NM_KEY, .locator = PRT.PRTNAME},
                 {.key = PRT_AS_KEY, .locator = PRT.ASSETID},
                 {.key = PRT_IP_ADDRESS, .locator = PRT.IPADDRESS, .digit = Digit::AddressPart},
                 {.key = PRT_ID_KEY, .locator = PRT.SERIALID, .blank = {PRT.MODEL}},
                 {.key = PRT_AS_KEY, .locator = PRT.ASSETID}},
                {{PRT.PRTNAME, text("Name", 72, "@s20")},
                 {PRT.MODEL, text("Model", 73)},
                 {PRT.ASSETID, asset("Asset", 31)},
                 {PRT.SERIALID, text("Serial ID", 71, "@s15")},
                 {PRT.IPADDRESS, address(59, Align::Left)},
                 {PRT.CUSTNAME, text("Customer", 71)},
                 {PRT.DEPTNAME, text("Department", 160)}},
                ViewKind::Printer,
                PRT.CUSTID,
                PRT.DEPTID};
    case ViewKind::Modem:
        return {&FILEMODM,
                "Update Modem Profiles",
                "Update Modem Profiles",
                "VLMMODEM.ICO",
                {"Name", "Asset ID", "IP Address", "Serial ID"},
                {{.key = MOD_NM_KEY, .locator = MOD.MODNAME},
                 {.key = MOD_AS_KEY, .locator = MOD.ASSETID},
                 {.key = MOD_IP_KEY, .locator = MOD.IPADDRESS, .digit = Digit::AddressPart},
                 {.key = MOD_ID_KEY, .locator = MOD.SERIALID, .blank = {MOD.MODEL}},
                 {.key = MOD_AS_KEY, .locator = MOD.ASSETID}},
                {{MOD.MODNAME, text("Name", 72, "@s20")},
                 {MOD.MODEL, text("Model", 69)},
                 {MOD.ASSETID, asset("Asset", 31)},
                 {MOD.SERIALID, text("Serial ID", 71, "@s15")},
                 {MOD.IPADDRESS, address(60)},
                 {MOD.CUSTNAME, text("Customer", 86)},
                 {MOD.DEPTNAME, text("Department", 160)}},
                ViewKind::Modem,
                MOD.CUSTID,
                MOD.DEPTID};
    case ViewKind::Device:
        return {&FILEDEVC,
                "Update Device Profiles",
                "Update Device Profiles",
                "VLMDEVIC.ICO",
                {"Name", "Asset ID", "IP Address", "Serial ID"},
                {{.key = DEV_NM_KEY, .locator = DEV.DEVNAME},
                 {.key = DEV_AS_KEY, .locator = DEV.ASSETID},
                 {.key = DEV_IP_KEY, .locator = DEV.IPADDRESS, .digit = Digit::AddressPart},
                 {.key = DEV_ID_KEY, .locator = DEV.SERIALID, .blank = {DEV.MODEL}},
                 {.key = DEV_AS_KEY, .locator = DEV.ASSETID}},
                {{DEV.DEVNAME, text("Name", 59, "@s20")},
                 {DEV.MODEL, text("Model", 55)},
                 {DEV.TYPE, text("Type", 51)},
                 {DEV.ASSETID, asset("Asset", 31)},
                 {DEV.SERIALID, text("Serial ID", 71, "@s15")},
                 {DEV.IPADDRESS, address(59)},
                 {DEV.CUSTNAME, text("Customer", 74)},
                 {DEV.DEPTNAME, text("Department", 77)}},
                ViewKind::Device,
                DEV.CUSTID,
                DEV.DEPTID};
    case ViewKind::Monitor: break;
    }
    return {&FILEMNTR,
            "Update Monitor Assets",
            "Marlo/Velmora Help",
            "VLMMONTR.ICO",
            {"Name", "Asset", "Serial ID"},
            {{.key = MTR_NM_KEY, .locator = MTR.MTRNAME},
             {.key = MTR_AS_KEY, .locator = MTR.ASSETID},
             {.key = MTR_ID_KEY, .locator = MTR.SERIALID, .blank = {MTR.MODEL}},
             {.key = MTR_AS_KEY, .locator = MTR.ASSETID}},
            {{MTR.MTRNAME, text("Name", 80, "@s20")},
             {MTR.MODEL, text("Model", 97)},
             {MTR.ASSETID, asset("Asset", 31)},
             {MTR.SERIALID, text("Serial ID", 71, "@s15")},
             {MTR.CUSTNAME, text("Customer", 91)},
             {MTR.DEPTNAME, text("Department", 160)}},
            ViewKind::Monitor,
            MTR.CUSTID,
            MTR.DEPTID};
}

// The configuration program's workstation list shows the make and the
// client id besides.
std::vector<ui::BrowseColumn> every_workstation_columns() {
    return {{WKS.WKSNAME, text("Name", 58, "@s20")},
            {WKS.MODEL, text("Model", 55)},
            {WKS.MAKE, text("Make", 55)},
            {WKS.ASSETID, asset("Asset ID", 33)},
            {WKS.SERIALID, text("Serial ID", 71, "@s15")},
            {WKS.IPADDRESS, address(58)},
            {WKS.WKSID, text("Client ID", 99, "@S60")},
            {WKS.CUSTNAME, {"Customer", "@s40", 81, Align::Left, 1}},
            {WKS.DEPTNAME, {"Department", "@s40", 160, Align::Left, 1}}};
}

// `of` none: every row of the table, where the devices' profiles are
// chosen; Insert and Delete are then hidden as well.
ui::BrowseDecl declaration(ViewKind kind, std::optional<ProfileOf> of, const char* counter,
                           const asset_forms::Choices& c) {
    Member m = member(kind);
    if (!of && kind == ViewKind::Workstation) m.columns = every_workstation_columns();
    ui::BrowseDecl b;
    b.table = m.table;
    b.columns = m.columns;
    b.sorts = m.sorts;
    // The department's monitor list shows the workstation icon.
    const char* icon = of == ProfileOf::Department && kind == ViewKind::Monitor ? "VLMWKST.ICO" : m.icon;
    // Insert is defined disabled for good; Delete follows the rows. Both
    // are still pressed by their keys and the pop-up menu; the review style
    // hides them, its other buttons in one row.
    const bool review = c.review_style;
    ui::register_window(b, {.title = m.title,
                            .icon = icon,
                            .help_keyword = "Assets Management",
                            .change_text = "&View",
                            .tabs = m.tabs,
                            .help_button = true,
                            .view_only = true,
                            .one_row = review || !of});
    // Where a program sets its lists in a face of its own, these keep theirs.
    b.keeps_font = of == ProfileOf::Department ? kind != ViewKind::Workstation
                                               : kind == ViewKind::Printer || kind == ViewKind::Modem;
    b.window.status_text = m.status;
    b.rights_on_delete = true;
    if (review) b.refusal_icon = rt::Icon::Information;
    b.open_counter = counter;
    // The number of the profile row of the window that called the list.
    if (of == ProfileOf::Customer)
        b.filter = [f = m.custid] { return rt::where::eq(rt::field(f), std::int64_t{CAS->CNUM}); };
    else if (of == ProfileOf::Department)
        b.filter = [f = m.deptid] { return rt::where::eq(rt::field(f), std::int64_t{DAS->DNUM}); };
    // The view of the program the profile was opened in.
    b.form = [form = m.form, &c] { asset_forms::run_view_form(form, c); };
    return b;
}

const char* counter_of(ViewKind kind, ProfileOf of) {
    const bool customer = of == ProfileOf::Customer;
    switch (kind) {
    case ViewKind::Workstation: return customer ? "UPDWKSTAT2" : "UPDWKSTAT3";
    case ViewKind::Printer: return customer ? "UPDPRINTR2" : "UPDPRINTR3";
    case ViewKind::Modem: return customer ? "UPDMODEM2" : "UPDMODEM3";
    case ViewKind::Device: return customer ? "UPDDEVIC2" : "UPDDEVIC3";
    case ViewKind::Monitor: break;
    }
    return customer ? "UPDMONTR2" : "UPDMONTR3";
}

void run(ViewKind kind, ProfileOf of, const asset_forms::Choices& c = asset_forms::kPlain) {
    // Every start of a list for one program's choices declares the same
    // list: it is built once and copied.
    static std::map<std::tuple<ViewKind, ProfileOf, const asset_forms::Choices*>, ui::BrowseDecl> built;
    auto it = built.find({kind, of, &c});
    if (it == built.end())
        it = built.emplace(std::tuple{kind, of, &c}, declaration(kind, of, counter_of(kind, of), c)).first;
    ui::Browse(it->second).run();
}

const char* every_row_counter(ViewKind kind) {
    switch (kind) {
    case ViewKind::Workstation: return "UPDWKSTAT";
    case ViewKind::Printer: return "UPDPRINTR";
    case ViewKind::Modem: return "UPDMODEM";
    case ViewKind::Device: return "UPDDEVIC";
    case ViewKind::Monitor: break;
    }
    return "UPDMONTR";
}

}  // namespace

void UPDWKSTAT2() { run(ViewKind::Workstation, ProfileOf::Customer); }
void UPDPRINTR2() { run(ViewKind::Printer, ProfileOf::Customer); }
void UPDMODEM2() { run(ViewKind::Modem, ProfileOf::Customer); }
void UPDDEVIC2() { run(ViewKind::Device, ProfileOf::Customer); }
void UPDMONTR2() { run(ViewKind::Monitor, ProfileOf::Customer); }
void UPDWKSTAT3() { run(ViewKind::Workstation, ProfileOf::Department); }
void UPDPRINTR3() { run(ViewKind::Printer, ProfileOf::Department); }
void UPDMODEM3() { run(ViewKind::Modem, ProfileOf::Department); }
void UPDDEVIC3() { run(ViewKind::Device, ProfileOf::Department); }
void UPDMONTR3() { run(ViewKind::Monitor, ProfileOf::Department); }

void asset_forms::run_profile_list(ViewKind kind, ProfileOf of, const asset_forms::Choices& choices) {
    run(kind, of, choices);
}

void asset_forms::run_device_profiles(ViewKind kind, const asset_forms::Choices& choices) {
    ui::Browse(declaration(kind, std::nullopt, every_row_counter(kind), choices)).run();
}
