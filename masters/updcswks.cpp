// UPDCSWKS, UPDCSPRT, UPDCSMDM, UPDCSDEV: the hub assignments of one kind
// of device in a profile's system, for the profile's customer (the profile
// is FILECSPF's buffer of the calling form): by its number in the asset
// program and in decision support, by its name in the configuration
// program. FORMSYDV shows one.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/values.h"
#include "common/ui/form.h"
#include "masters/profiles.h"
#include "runtime/core/control_names.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;
using rt::Align;
using profiles::CustomerBy;
using profiles::DeviceKind;

// In DeviceKind's order, since device_member indexes by the enum's value: Modem is 2, the third
// row. The filters compare the type with HBA.DEVTYPE, so its spelling must match the stored
// records.
const profiles::DeviceMember kMembers[] = {
    {"Workstation Profiles", "Workstation", "VLMWKST.ICO", "Browsing Workstation Profiles", true, "UPDCSWKS"},
    {"Printer Profiles", "Printer", "VLMPRINT.ICO", "Browsing Printer Profiles", false, "UPDCSPRT"},
    {"Modem Profiles", "Modem", "TELE6.ICO", "Browsing Modem Records", false, "UPDCSMDM"},
    {"Device Profiles", "Device", "VLMDEVIC.ICO", "Browsing Device Records", false, "UPDCSDEV"},
};

// The widths of Name, Model, Hub and Port in the configuration program's
// and decision support's lists, and the indent of the first three.
struct NameColumns {
    int name, model, hub, port, indent;
};
// One row per DeviceKind, again in the enum's order. Device's columns add up to 85 + 139 + 84 + 12
// = 320, within the list width of 341 that device_window sets.
constexpr NameColumns kNameColumns[] = {
    {83, 137, 82, 21, 1}, {81, 137, 82, 12, 1}, {81, 137, 81, 12, 1}, {85, 139, 84, 12, 3}};

// Decision support's icons, where they differ from the configuration program's.
constexpr const char* kReviewIcons[] = {"VLMWKST.ICO", "VLMPRNTR.ICO", "VLMMODEM.ICO", "VLMDEVIC.ICO"};

// The first three columns take their indent from the table; Port's indent and heading alignment
// come from the caller, because the two lists sharing these widths differ there.
std::vector<ui::BrowseColumn> name_columns(DeviceKind kind, int port_indent, Align port_heading) {
    const NameColumns& w = kNameColumns[static_cast<int>(kind)];
    return {
        {HBA.DEVNAME, {"Name", "@s20", w.name, Align::Left, w.indent}},
        {HBA.MODEL, {"Model", "@s40", w.model, Align::Left, w.indent}},
        {HBA.HUBNAME, {"Hub", "@s20", w.hub, Align::Left, w.indent}},
        {HBA.HUBPORT, {"Port", "@n3", w.port, Align::Center, port_indent, port_heading}},
    };
}

enum ListControl : int { kClose = 4 };

// Sets what the three ways share, then takes one branch per CustomerBy. Profile and Name return
// early, so the columns, window and filter at the end belong to Number alone. The result is kept
// for later starts, so the current profile and customer may be read only inside a filter.
ui::BrowseDecl declaration(DeviceKind kind, CustomerBy by) {
    const profiles::DeviceMember& m = profiles::device_member(kind);
    ui::BrowseDecl b;
    b.table = &FILEHBAS;
    b.tables = {&FILESYSM};
    b.sorts = {{.key = HBA_ID_KEY, .locator = HBA.DEVNAME}};
    b.open_counter = m.customer_counter;
    b.form = FORMSYDV;
    if (by == CustomerBy::Profile) {
        // The printers' and modems' ports indented as their other cells.
        const bool indented = kind == DeviceKind::Printer || kind == DeviceKind::Modem;
        b.columns = name_columns(kind, indented ? 1 : 0, Align::Center);
        b.sorts.front().stops = ui::Stops::Alpha;
        b.quickscan = true;
        // Has to come before the changes below: it sets the window's icon, font and, for
        // workstations, a status zone, which this branch then replaces or clears.
        profiles::device_window(b, kind);
        rt::WindowDef& d = b.window;
        d.icon = kReviewIcons[static_cast<int>(kind)];
        d.font = rt::fonts::Font{"Arial", 8};
        d.controls.at(0).font = d.font;
        d.status.clear();
        // The profile's own customer, taken as the list opens: the customer
        // hold is any form's, and the profile form saves what its buffer holds.
        b.filter = [type = m.type] {
            // CPF is read when the filter runs, not when the declaration is built, so a stored
            // declaration still follows the profile in the buffer. All three conditions must hold:
            // for customer 12 and system 5, a modem of system 5 under customer 9 is left out.
            return rt::where::all_of({rt::where::eq(rt::field(HBA.CNUM), std::int64_t{CPF->CNUM}),
                                      rt::where::eq(rt::field(HBA.DEVTYPE), type),
                                      rt::where::eq(rt::field(HBA.SYSID), std::int64_t{CPF->SYSID})});
        };
        return b;
    }
    if (by == CustomerBy::Name) {
        b.columns = name_columns(kind, 0, Align::Left);
        b.sorts.front().stops = ui::Stops::Alpha;
        profiles::device_window(b, kind);
        // The profile as the list opens: another profile form on another
        // thread never turns an open list to its customer.
        b.filter = [type = m.type] {
            // Matches the customer name the assignment carries, whatever customer number it holds.
            return rt::where::all_of({rt::where::eq(rt::field(HBA.CNAME), CPF->CNAME.str()),
                                      rt::where::eq(rt::field(HBA.DEVTYPE), type),
                                      rt::where::eq(rt::field(HBA.SYSID), std::int64_t{CPF->SYSID})});
        };
        return b;
    }
    b.columns = {
        {HBA.DEVNAME, {"Name", "@s20", 80, Align::Left, 2}},
        {HBA.MODEL, {"Model", "@s20", 80, Align::Left, 2}},
        {HBA.HUBNAME, {"Hub", "@s20", 80, Align::Left, 2}},
        {HBA.HUBPORT, {"Port", "@n3", 20, Align::Right, 2}},
    };
    ui::toolbar_window(b, {.title = m.title,
                           .icon = "VLMSYSTM.ICO",
                           .message = m.message,
                           .width = 290,
                           .height = 140,
                           .change_text = "&View",
                           .insert_and_delete = false});
    // Control numbers start at 1 and the vector at 0, so control 4 is element 3. The window must
    // be filled by now, because at() throws when the element is missing.
    b.window.controls.at(kClose - 1).text = "&Close";
    // The member's opening assignment first: the workstations' list filters
    // on the customer number it assigns.
    b.filter = [kind, type = m.type] {
        // Has to run before CPF->CNUM is read below. With 7 in the buffer and 12 in CUSTNUM, the
        // workstation list filters on 12 and leaves 12 in the buffer; the other kinds filter on
        // the 7 already there.
        if (kind == DeviceKind::Workstation) CPF->CNUM = CUSTNUM;
        else SYS->SYSID = SYSNHOLD;
        return rt::where::all_of({rt::where::eq(rt::field(HBA.CNUM), std::int64_t{CPF->CNUM}),
                                  rt::where::eq(rt::field(HBA.DEVTYPE), type),
                                  rt::where::eq(rt::field(HBA.SYSID), std::int64_t{CPF->SYSID})});
    };
    return b;
}

// ---------------------------------------------------------------- FORMSYDV

enum ViewControl : int { kDeviceName = 4, kViewOk = 25, kViewCancel = 26 };

// Controls are numbered in the order they are added, not by their place on the screen: the device
// name is the 4th and the buttons are the 25th and 26th, as ViewControl says. Adding or removing a
// control before them means renumbering the enum.
ui::FormDecl view_declaration() {
    ui::FormDecl f;
    f.table = &FILEHBAS;
    f.also = {&FILESYSM};
    f.ok = kViewOk;
    f.cancel = kViewCancel;
    f.first = kDeviceName;
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::SavePrompt;
    f.view = true;
    f.action = ui::ActionShown::Hidden;

    rt::WindowDef& d = f.window;
    d.title = "View System Profiles";
    d.at = rt::Rect{30, 30, 232, 184};
    d.icon = "VLMSYSTM.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto shown = [](const char* picture, rt::FieldRef field, int x, int y, int w) {
        auto e = def::entry(picture, ui::field_use(field)).place(x, y, w, 10);
        // Each field on the window is made through this helper, so none of them can be typed into.
        e.readonly = true;
        return e;
    };
    d.add(def::group("Assignment").place(4, 4, 224, 154));
    d.add(def::line().place(10, 44, 212, 1));
    d.add(def::prompt("Name:").place(10, 51));
    rt::add(d, kDeviceName, shown("@s20", HBA.DEVNAME, 60, 50, 84));
    d.add(shown("@s40", HBA.MAKE, 60, 78, 160));
    d.add(def::prompt("Model:").place(10, 93));
    d.add(shown("@s40", HBA.MODEL, 60, 92, 160));
    d.add(def::prompt("Hub:").place(10, 107));
    d.add(shown("@s20", HBA.HUBNAME, 60, 106, 84));
    d.add(def::prompt("Type:").place(10, 65));
    d.add(shown("@s20", HBA.DEVTYPE, 60, 64, 84));
    d.add(shown("@n3", HBA.HUBPORT, 178, 106, 20));
    d.add(def::prompt("Port:").place(150, 107));
    d.add(shown(dict::IP_PICTURE, HBA.IPADDRESS, 60, 120, 72));
    d.add(def::prompt("IP Address:").place(10, 121));
    d.add(shown("@s40", HBA.CNAME, 60, 134, 160));
    d.add(def::prompt("Customer:").place(10, 135));
    d.add(shown("@s40", HBA.DNAME, 60, 146, 160));
    d.add(def::prompt("Department:").place(10, 147));
    d.add(def::prompt("Asset:").place(10, 15));
    d.add(shown("@n_10", HBA.ASSETID, 60, 14, 48));
    d.add(shown("@s20", HBA.SYSNAME, 60, 28, 84));
    d.add(def::prompt("System:").place(10, 29));
    d.add(def::prompt("Make:").place(10, 79));
    auto ok = def::button("").place(184, 162, 22, 16);
    ok.icon = "VLMCLOSE.ICO";
    ok.tip = "Exit";
    ok.default_button = true;
    rt::add(d, kViewOk, ok);
    auto cancel = def::button("Cancel").place(130, 162, 45, 14);
    // Hidden but still added, because f.cancel refers to it by number.
    cancel.hidden = true;
    rt::add(d, kViewCancel, cancel);
    return f;
}

}  // namespace

namespace profiles {

// Returns a reference into a static table, which is why the filters can keep the bare type
// pointer. The index is not checked.
const DeviceMember& device_member(DeviceKind kind) { return kMembers[static_cast<int>(kind)]; }

void device_window(ui::BrowseDecl& b, DeviceKind kind) {
    const DeviceMember& m = device_member(kind);
    ui::toolbar_window(b, {.title = m.title,
                           .icon = m.icon,
                           .message = m.message,
                           .width = 353,
                           .height = 128,
                           .change_text = "&View",
                           .insert_and_delete = false});
    rt::WindowDef& d = b.window;
    d.font = rt::fonts::Font{"Times New Roman", 8};
    d.controls.at(0).place(5, 5, 341, 100);
    d.controls.at(0).font = d.font;
    int x = 50;
    // Spaces the three buttons evenly: View at x 50, Select at 157 and Close at 264. Each is 40
    // wide, so the last ends at 304, inside the list's right edge at 346.
    for (int c = 2; c <= kClose; ++c, x += 107) d.controls.at(static_cast<std::size_t>(c - 1)).place(x, 110, 40, 12);
    d.controls.at(kClose - 1).text = "&Close";
    if (m.status_zone) d.status = {rt::StatusZone{}};
}

void customer_device_list(DeviceKind kind, CustomerBy by) {
    // Every start of one list declares the same list: it is built once and
    // copied.
    static std::map<std::pair<DeviceKind, CustomerBy>, ui::BrowseDecl> built;
    // The key needs both parts, since columns, window and filter depend on each. A hit skips
    // declaration() altogether.
    auto it = built.find({kind, by});
    if (it == built.end()) it = built.emplace(std::pair{kind, by}, declaration(kind, by)).first;
    ui::Browse(it->second).run();
}

}  // namespace profiles

// These four always go by customer number. The procedure registry calls customer_device_list
// itself with the program's customer_by, whose default of zero is Number too.
void UPDCSWKS() { profiles::customer_device_list(DeviceKind::Workstation, CustomerBy::Number); }
void UPDCSPRT() { profiles::customer_device_list(DeviceKind::Printer, CustomerBy::Number); }
void UPDCSMDM() { profiles::customer_device_list(DeviceKind::Modem, CustomerBy::Number); }
void UPDCSDEV() { profiles::customer_device_list(DeviceKind::Device, CustomerBy::Number); }

void FORMSYDV() { ui::Form(view_declaration()).run(); }
