// UPDCSWKS, UPDCSPRT, UPDCSMDM, UPDCSDEV: the hub assignments of one kind
// of device in a profile's system, for the profile's customer number (the
// profile is FILECSPF's buffer of the calling form). FORMSYDV shows one.
#include <string>

#include "masters/profiles.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/values.h"
#include "common/ui/form.h"
#include "runtime/table/view.h"

std::int32_t MDICONTROL_UPDCSWKS = 0;
std::int32_t MDICONTROL_UPDCSPRT = 0;
std::int32_t MDICONTROL_UPDCSMDM = 0;
std::int32_t MDICONTROL_UPDCSDEV = 0;

namespace {

namespace def = rt::def;
using rt::Align;

struct Member {
    const char* title;
    const char* message;
    const char* type;  // HBA:DEVTYPE, exactly
    std::int32_t* counter;
    void (*opening)();
};

void customer_number() { CPF->CNUM = CUSTNUM; }
void system_id() { SYS->SYSID = SYSNHOLD; }

const Member kWorkstations{"Workstation Profiles", "Browsing Workstation Profiles", "Workstation", &MDICONTROL_UPDCSWKS,
                           customer_number};
const Member kPrinters{"Printer Profiles", "Browsing Printer Profiles", "Printer", &MDICONTROL_UPDCSPRT, system_id};
const Member kModems{"Modem Profiles", "Browsing Modem Records", "Modem", &MDICONTROL_UPDCSMDM, system_id};
const Member kDevices{"Device Profiles", "Browsing Device Records", "Device", &MDICONTROL_UPDCSDEV, system_id};

constexpr int kClose = 4;

ui::BrowseDecl declaration(const Member& m) {
    ui::BrowseDecl b;
    b.table = &FILEHBAS;
    b.tables = {&FILESYSM};
    b.columns = {
        {HBA.DEVNAME, {"Name", "@s20", 80, Align::Left, 2}},
        {HBA.MODEL, {"Model", "@s20", 80, Align::Left, 2}},
        {HBA.HUBNAME, {"Hub", "@s20", 80, Align::Left, 2}},
        {HBA.HUBPORT, {"Port", "@n3", 20, Align::Right, 2}},
    };
    b.sorts = {{.key = HBA_ID_KEY, .locator = HBA.DEVNAME}};
    ui::toolbar_window(b, {.title = m.title,
                           .icon = "VLMSYSTM.ICO",
                           .message = m.message,
                           .width = 290,
                           .height = 140,
                           .change_text = "&View",
                           .insert_and_delete = false});
    b.window.controls.at(kClose - 1).text = "&Close";
    b.open_counter = m.counter;
    b.form = FORMSYDV;
    // The profile as the list opens, after the member's opening assignment.
    b.filter = [type = m.type] {
        return rt::where::all_of({rt::where::eq(rt::field(HBA.CNUM), std::int64_t{CPF->CNUM}),
                                  rt::where::eq(rt::field(HBA.DEVTYPE), type),
                                  rt::where::eq(rt::field(HBA.SYSID), std::int64_t{CPF->SYSID})});
    };
    return b;
}

// The member's opening assignment, then its declaration: the workstations'
// list filters on what it assigns.
ui::BrowseDecl opened(const Member& m) {
    m.opening();
    return declaration(m);
}

// ---------------------------------------------------------------- FORMSYDV

ui::FormDecl view_declaration() {
    ui::FormDecl f;
    f.table = &FILEHBAS;
    f.also = {&FILESYSM};
    f.ok = 25;
    f.cancel = 26;
    f.first = 4;
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::SavePrompt;
    f.action = ui::ActionShown::Hidden;

    rt::WindowDef& d = f.window;
    d.title = "View System Profiles";
    d.at = rt::Rect{30, 30, 232, 184};
    d.icon = "VLMSYSTM.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto shown = [](const char* picture, rt::FieldRef field, int x, int y, int w) {
        auto e = def::entry(picture, ui::field_use(field)).place(x, y, w, 10);
        e.readonly = true;
        return e;
    };
    d.add(def::group("Assignment").place(4, 4, 224, 154));       // 1
    d.add(def::line().place(10, 44, 212, 1));                    // 2
    d.add(def::prompt("Name:").place(10, 51));                   // 3
    d.add(shown("@s20", HBA.DEVNAME, 60, 50, 84));               // 4
    d.add(shown("@s40", HBA.MAKE, 60, 78, 160));                 // 5
    d.add(def::prompt("Model:").place(10, 93));                  // 6
    d.add(shown("@s40", HBA.MODEL, 60, 92, 160));                // 7
    d.add(def::prompt("Hub:").place(10, 107));                   // 8
    d.add(shown("@s20", HBA.HUBNAME, 60, 106, 84));              // 9
    d.add(def::prompt("Type:").place(10, 65));                   // 10
    d.add(shown("@s20", HBA.DEVTYPE, 60, 64, 84));               // 11
    d.add(shown("@n3", HBA.HUBPORT, 178, 106, 20));              // 12
    d.add(def::prompt("Port:").place(150, 107));                 // 13
    d.add(shown(dict::IP_PICTURE, HBA.IPADDRESS, 60, 120, 72));  // 14
    d.add(def::prompt("IP Address:").place(10, 121));            // 15
    d.add(shown("@s40", HBA.CNAME, 60, 134, 160));               // 16
    d.add(def::prompt("Customer:").place(10, 135));              // 17
    d.add(shown("@s40", HBA.DNAME, 60, 146, 160));               // 18
    d.add(def::prompt("Department:").place(10, 147));            // 19
    d.add(def::prompt("Asset:").place(10, 15));                  // 20
    d.add(shown("@n_10", HBA.ASSETID, 60, 14, 48));              // 21
    d.add(shown("@s20", HBA.SYSNAME, 60, 28, 84));               // 22
    d.add(def::prompt("System:").place(10, 29));                 // 23
    d.add(def::prompt("Make:").place(10, 79));                   // 24
    auto ok = def::button("").place(184, 162, 22, 16);
    ok.icon = "VLMCLOSE.ICO";
    ok.tip = "Exit";
    ok.default_button = true;
    d.add(ok);  // 25
    auto cancel = def::button("Cancel").place(130, 162, 45, 14);
    cancel.hidden = true;
    d.add(cancel);  // 26
    return f;
}

}  // namespace

void UPDCSWKS() { ui::Browse(opened(kWorkstations)).run(); }
void UPDCSPRT() { ui::Browse(opened(kPrinters)).run(); }
void UPDCSMDM() { ui::Browse(opened(kModems)).run(); }
void UPDCSDEV() { ui::Browse(opened(kDevices)).run(); }

void FORMSYDV() { ui::Form(view_declaration()).run(); }
