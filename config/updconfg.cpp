// UPDCONFG: every hub assignment, by device name, system, hub or asset, to
// view in FORMCONFG; no assignment is added or removed here (the form refuses
// the Insert and Delete the list's keys and pop-up still press).
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "config/databases.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
using rt::Align;

ui::BrowseDecl list_declaration() {
    ui::BrowseDecl b;
    b.table = &FILEHBAS;
    b.columns = {
        {HBA.DEVNAME, {"Name", "@s20", 72, Align::Left, 2}},
        {HBA.MODEL, {"Model", "@s40", 63, Align::Left, 2}},
        {HBA.DEVTYPE, {"Type", "@s20", 48, Align::Left, 2}},
        {HBA.SYSNAME, {"System", "@s20", 56, Align::Left, 2}},
        {HBA.HUBNAME, {"Hub", "@s20", 45, Align::Left, 2}},
        {HBA.HUBPORT, {"Port", "@n3", 20, Align::Center}},
        {HBA.ASSETID, {"Asset", "@n_6b", 31, Align::Right, 2, Align::Center}},
        {HBA.CNAME, {"Customer", "@s40", 81, Align::Left, 2}},
        {HBA.DNAME, {"Department", "@s40", 160, Align::Left, 2}},
    };
    // The system id has no column of its own, yet the asset order below names it in its blank
    // list.
    b.also_queued = {HBA.SYSID};
    // The orders stand in the same sequence as the tabs named below: name, system, hub, asset.
    // Move or add one and the tabs must follow. Go by the locators rather than the key names:
    // HBA_ID_KEY serves the device name and HBA_NM_KEY the hub name.
    b.sorts = {{.key = HBA_ID_KEY, .locator = HBA.DEVNAME},
               {.key = HBA_SYS_KEY, .locator = HBA.SYSNAME},
               {.key = HBA_NM_KEY, .locator = HBA.HUBNAME},
               {.key = HBA_AS_KEY, .locator = HBA.ASSETID, .blank = {HBA.SYSID}}};
    ui::register_window(b, {.title = "View System Configuration Database",
                            .icon = "VLMSYSTM.ICO",
                            .help_keyword = "System Configuration",
                            .change_text = "&View",
                            .tabs = {"Name", "System", "Hub", "Asset ID"},
                            .help_button = true,
                            .view_only = true,
                            .one_row = true});
    b.open_counter = "UPDCONFG";
    // Every assignment, one without a hub name or a system name too.
    b.owner_rows = true;
    b.form = FORMCONFG;
    return b;
}

// ---------------------------------------------------------------- FORMCONFG

enum Control : int {
    // These numbers are the places the controls get as form_declaration adds them: the sheet is 1,
    // the first tab 2, then a prompt and an entry for each field, so Name's entry is 4 and IP
    // Address, the seventh, is 16. The second tab takes 17, which puts Hub at 19 and Department at
    // 25. Adding, removing or moving a field shifts every number after it, and event() would then
    // test the wrong fields.
    kName = 4,
    kType = 6,
    kAsset = 8,
    kMake = 10,
    kModel = 12,
    kSystem = 14,
    kAddress = 16,
    kHub = 19,
    kPort = 21,
    kCustomer = 23,
    kDepartment = 25,
    kOk = 26,
    kCancel = 27,
    kHelp = 28
};

// Kept outside the form, which only points to it, so it outlasts a single opening of FORMCONFG.
ui::History HISTORY_HBA;

ui::FormDecl form_declaration() {
    ui::FormDecl f;
    f.table = &FILEHBAS;
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kName;
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::None;
    f.history = &HISTORY_HBA;
    f.action = ui::ActionShown::Title;
    f.change_text = "Viewing System Configuration Database";

    rt::WindowDef& d = f.window;
    d.title = "System Configuration Database";
    d.at = rt::Rect{0, 0, 332, 182};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    d.font = rt::fonts::Font{"Times New Roman", 8};
    d.icon = "VLMSYSTM.ICO";
    d.help_keyword = "System Configuration";
    d.status_text = "Marlo/Velmora Help";
    const int sheet = d.add(def::sheet().place(4, 4, 324, 152));
    // One line of a tab. The status text doubles as the tip when tip is set, as it is for the IP
    // address alone.
    struct Field {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
        const char* status;
        int width;
        bool tip = false;
    };
    // Adds a tab, then a prompt and an entry per field, in the order given; that order fixes the
    // numbers in Control. Lines are 16 apart from y 24, so the seventh stands at 120 and ends at
    // 130, inside the sheet, which ends at 156.
    auto page = [&](const char* title, std::initializer_list<Field> fields) {
        const int tab = d.add(def::tab(title, sheet));
        int y = 24;
        for (const Field& x : fields) {
            d.add(def::prompt(x.prompt).place(12, y + 1).inside(tab));
            auto e = def::entry(x.picture, ui::field_use(x.field)).place(80, y, x.width, 10).inside(tab);
            // Shown but not typed into, and passed over by the Tab key.
            e.readonly = e.skip = true;
            e.status_text = x.status;
            if (x.tip) e.tip = x.status;
            d.add(e);
            y += 16;
        }
    };
    page("Node", {{"Name:", HBA.DEVNAME, "@s20", "Device Name", 84},  // 2; 3, 4 ...
                  {"Type:", HBA.DEVTYPE, "@s20", "Device Name", 84},
                  {"Asset Number:", HBA.ASSETID, "@n_10", "Asset Number", 48},
                  {"Make:", HBA.MAKE, "@s40", "Product Make", 160},
                  {"Model:", HBA.MODEL, "@s40", "Product Model", 160},
                  {"System:", HBA.SYSNAME, "@s20", "System Name", 84},
                  {"IP Address:", HBA.IPADDRESS, "@P<<#.<<#.<<#.<<#P", "IP Address", 72, true}});
    page("Node (cont.)", {{"Hub:", HBA.HUBNAME, "@s20", "Hub Name", 84},  // 17; 18, 19 ...
                          {"Hub Port:", HBA.HUBPORT, "@n3", "Hub Port", 20},
                          {"Customer:", HBA.CNAME, "@s40", "Customer Name", 160},
                          {"Department", HBA.DNAME, "@s40", "Department Name", 160}});
    auto ok = def::button("OK").place(174, 162, 45, 14);
    ok.default_button = true;
    // The buttons are added last, after both pages, to agree with 26, 27 and 28.
    rt::add(d, kOk, ok);
    rt::add(d, kCancel, def::button("Cancel").place(226, 162, 45, 14));
    auto help = def::button("Help").place(278, 162, 45, 14);
    help.action = rt::StdAction::Help;
    rt::add(d, kHelp, help);
    return f;
}

class ConfigurationForm final : public ui::Form {
public:
    ConfigurationForm() : ui::Form(form_declaration()) {}

protected:
    // The history recalls only what describes the device itself: what ties
    // the row to other records (its asset, system, name, hub, customer,
    // department) stays, and a port goes only onto a row with a hub.
    bool event() override {
        rt::Window& w = window();
        // False leaves the event to ui::Form, true keeps it from the form. Everything but the
        // history key therefore passes untouched, while that key on Hub, field 19, falls through
        // to the last return and recalls nothing.
        if (w.event() != rt::Event::AlertKey || w.keycode() != rt::key::CtrlQuote) return false;
        const int f = w.field();
        if (f == kType || f == kMake || f == kModel || f == kAddress) return false;
        // Reads the hub id in the table's buffer, so the answer follows the row now shown: with
        // HUBID 0 the key is held back, with HUBID 5 it goes on to the form.
        if (f == kPort && HBA->HUBID != 0) return false;
        return true;
    }
};

}  // namespace

void UPDCONFG() { ui::Browse(list_declaration()).run(); }
void FORMCONFG() { ConfigurationForm().run(); }
