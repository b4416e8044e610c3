// FORMWKST1, FORMPRTR1, FORMMODM1, FORMDEVC1, FORMMNTR1: one view form of
// an asset per kind. Every field is a display string, so nothing the person
// does changes the record; Save and Exit close without writing. A delete
// request is served before any window, with the purge of the asset's update
// form in the delete's transaction. The workstation's view leads on to the
// workstation's sub-lists, each filled with the context GLOBALFIELDS sets.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "asset_forms/asset_form.h"
#include "asset_forms/choices.h"
#include "asset_forms/profile_views.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/steps/asset_steps.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
using asset_forms::ViewKind;

// The lists behind the workstation view's buttons, in the running program.
const services::ByName ILNDMNTR1_{"ILNDMNTR1", "View Client Monitor"}, ILNDMODM1_{"ILNDMODM1", "View Client Modem"},
    ILNDPRTR1_{"ILNDPRTR1", "View Client Printer"}, ILNDDEVC1_{"ILNDDEVC1", "View Client Devices"},
    ILNDWKSW1_{"ILNDWKSW1", "View Client Software"}, UPDHWMSG1_{"UPDHWMSG1", "Client Hardware Upload Messages"},
    UPDSWMSG1_{"UPDSWMSG1", "Client Software Upload Messages"};

// How a program draws the forms.
struct Look {
    rt::fonts::Font font{"Times New Roman", 8};
    bool bold_prompts = false;
    int wider = 0;  // extra dialog units of every field and of the window
};

// The workstation view and the four others are switched by separate choices, so one can be wide
// while the rest stay plain. The Arial look carries 30 extra units: the workstation window grows
// from 362 to 392.
Look look_of(ViewKind kind, const asset_forms::Choices& c) {
    const bool arial = kind == ViewKind::Workstation ? c.wide_workstation_view : c.review_style;
    if (!arial) return {};
    return {rt::fonts::Font{"Arial", 8}, true, 30};
}

// Without bold the control is given no font of its own, which leaves the window's font to apply.
// With it, face and size still come from the look and only the weight differs.
rt::ControlDef prompt(const Look& look, const char* text, int x, int y) {
    auto c = def::prompt(text).place(x, y);
    if (look.bold_prompts) c.font = rt::fonts::Font{look.font.face, look.font.points, true};
    return c;
}

rt::ControlDef shown(const rt::FieldRef& field, const char* picture, int x, int y, int w) {
    return def::string(picture, ui::field_use(field)).place(x, y, w, 10);
}

rt::ControlDef icon_button(const char* tip, const char* icon, int x, int y) {
    return def::icon_button(icon, tip, tip).place(x, y, 25, 21);
}

// ---- the workstation ------------------------------------------------------

enum Control : int {
    // The buttons are added before anything else in this window, so they hold 1 to 10 and the
    // fields need no numbers here. The order must match the icon table in workstation_window().
    kMonitors = 1,
    kModems = 2,
    kPrinters = 3,
    kDevices = 4,
    kSoftware = 5,
    kSystems = 6,
    kHwMessages = 7,
    kSwMessages = 8,
    kSave = 9,
    kExit = 10
};
constexpr std::uint8_t kWorkstationKind = 3;

void GLOBALFIELDS() {
    CLIENTID = WKS->WKSID;
    CLIENTHLD = WKS->WKSNAME;
    CUSTNUM = WKS->CUSTID;
    CUSTNAME = WKS->CUSTNAME;
    DEPTNUM = WKS->DEPTID;
    DEPTNAME = WKS->DEPTNAME;
}

// What the context holds while no workstation view has set it.
void reset_context() {
    CLIENTID = "0";
    CLIENTHLD = "";
    CUSTNAME = "";
    DEPTNAME = "";
    CUSTNUM = 0;
    DEPTNUM = 0;
}

// A sub-list button: the system name is tested first, then the request;
// a failed test beeps and leaves the focus on the button.
ui::Child sub_list(int button, const services::ByName& list, bool discovered_only,
                   std::shared_ptr<const std::int32_t> request) {
    // request is a shared cell, captured while it is still 0 and read at the press, when
    // before_snapshot() has put the form's request in it.
    return {.button = button, .procedure = list, .before = [discovered_only, request] {
                const bool undiscovered = discovered_only && !steps::discovered(WKS->SYSNAME.str());
                // When both conditions hold, the undiscovered reason wins. The parameter named
                // request does not hide the request namespace, because a name before :: is looked
                // up only among namespaces, types and templates.
                if (undiscovered || *request == request::Insert) {
                    rt::beep(150, 16);
                    ui::say_why(undiscovered ? steps::kUndiscovered : "save the new workstation first");
                    return false;
                }
                GLOBALFIELDS();
                return true;
            }};
}

void workstation_window(ui::FormDecl& f, const Look& look, const std::shared_ptr<const std::int32_t>& request) {
    rt::WindowDef& d = f.window;
    d.title = "View Workstation Profile";
    d.status_text = "View Workstations";
    d.at = rt::Rect{10, 10, 362 + look.wider, 194};
    d.font = look.font;
    d.icon = "VLMWKST.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    struct Icon {
        const char* tip;
        const char* icon;
    };
    const Icon icons[] = {
        {"View Client Monitor", "VLMMONTR.ICO"},
        {"View Client Modem", "VLMMODEM.ICO"},
        {"View Client Printer", "VLMPRINT.ICO"},
        {"View Client Devices", "VLMDEVIC.ICO"},
        {"View Client Software", "VLMSOFTW.ICO"},
        {"Assigned Systems", "VLMSYSTM.ICO"},
        {"Client Hardware Upload Messages", "VLMHWMSG.ICO"},
        {"Client Software Upload Messages", "VLMSWMSG.ICO"},
        {"Save", "VLMSAVE.ICO"},
        {"Exit", "VLMCLOSE.ICO"},
    };
    // Buttons 25 wide are set 27 apart: the first starts at 6, the tenth at 6 + 9 * 27 = 249 and
    // ends at 274.
    int x = 6;
    for (const Icon& i : icons) {
        d.add(icon_button(i.tip, i.icon, x, 4));
        x += 27;
    }
    rt::added(d, kExit);
    // Control numbers count from 1 and the vector from 0, so Save, number 9, is controls[8]. This
    // works only after the loop has added it.
    d.controls[kSave - 1].default_button = true;
    d.add(def::line().place(4, 28, 354 + look.wider, 0));

    // Two columns of display fields; the right one moves out in a wider layout.
    const int w = look.wider;
    // In the plain look the left fields run from 50 to at most 190 and the right prompts start at
    // 196. With 30 extra the left end is 220 and the right start 226, so the gap of 6 stays.
    const int lp = 6, lf = 50, rp = 196 + w, rf = 236 + w;
    struct Field {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
        int px, fx, width;
        int row;
    };
    const char* dept = look.wider ? "Department:" : "Dept:";
    // Install and IP share a row with a left and a right field, so they sit at fixed places inside
    // the left column: in row 4 Clock ends at 80, MHz starts at 82, and Install follows at 104.
    // They do not move in the wide look, as the left column keeps its start.
    const Field fields[] = {
        {"Client ID:", WKS.WKSID, "@S40", lp, lf, 140 + w, 0},
        {"Asset ID:", WKS.ASSETID, "@n_6B", rp, rf, 40, 0},
        {"Name:", WKS.WKSNAME, "@s40", lp, lf, 140 + w, 1},
        {"CPU:", WKS.CPU, "@s20", rp, rf, 80, 1},
        {"Model:", WKS.MODEL, "@s40", lp, lf, 140 + w, 2},
        {"BIOS:", WKS.BIOSMAKE, "@s25", rp, rf, 110, 2},
        {"Make:", WKS.MAKE, "@s40", lp, lf, 140 + w, 3},
        {"BIOS Ver:", WKS.BIOSVERSION, "@s25", rp, rf, 110, 3},
        {"Clock:", WKS.CLOCK, "@N_6B", lp, lf, 30, 4},
        {"Install:", WKS.ISDATE, "@D2", 104, 134, 50, 4},
        {"Oper Sys:", WKS.OSNAME, "@s20", rp, rf, 110, 4},
        {"Serial:", WKS.SERIALID, "@s15", lp, lf, 64, 5},
        {"IP:", WKS.IPADDRESS, "@P<<#.<<#.<<#.<<#P", 120, 134, 60, 5},
        {"RAM:", WKS.MEMORY, "@N_6B", rp, rf, 30, 5},
        {"Internal #:", WKS.INASSET, "@N_10B", lp, lf, 50, 6},
        {"Disk:", WKS.STORAGE, "@N6.2B", rp, rf, 30, 6},
        {"Customer:", WKS.CUSTNAME, "@s30", lp, lf, 120 + w, 7},
        {"Vendor:", WKS.VNAME, "@s30", rp, rf, 110, 7},
        {dept, WKS.DEPTNAME, "@s40", lp, lf, 140 + w, 8},
        {"Cost:", WKS.COST, "@N$12.2B", rp, rf, 56, 8},
        {"Other:", WKS.COMMENTS, "@s60", lp, lf, 140 + w, 9},
        {"Updated:", WKS.USRDATE, "@d2", rp, rf, 40, 9},
    };
    // Units are recognised by field index, which works because each row shows a field of WKS; an
    // index from another table could match by chance. The unit stands 32 after the field's start,
    // 2 past its width of 30.
    for (const Field& s : fields) {
        // Row 0 is at 36, below the line at 28; row 9 is at 36 + 126 = 162 and ends at 172, inside
        // the height of 194.
        const int y = 36 + s.row * 14;
        d.add(prompt(look, s.prompt, s.px, y));
        d.add(shown(s.field, s.picture, s.fx, y, s.width));
        // The units after their numbers, the update's time and user after its date.
        if (s.field.index == WKS.CLOCK.index) d.add(prompt(look, "MHz", lf + 32, y));
        if (s.field.index == WKS.MEMORY.index) d.add(prompt(look, "MB", rf + 32, y));
        if (s.field.index == WKS.STORAGE.index) d.add(prompt(look, "GB", rf + 32, y));
        if (s.field.index == WKS.USRDATE.index) {
            d.add(shown(WKS.USRTIME, "@T3", rf + 42, y, 30));
            d.add(shown(WKS.USRID, "@s10", rf + 74, y, 40));
        }
    }
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kMonitors;
    // This button does not go through sub_list(), so the discovery and insert tests there do not
    // apply to it; its handling comes from assigned_systems().
    ui::Child systems = asset_forms::assigned_systems(kSystems, kWorkstationKind, WKS.ASSETID);
    // Software alone passes false, so its list opens for an undiscovered workstation as long as
    // the request is not an insert.
    f.children = {
        sub_list(kMonitors, ILNDMNTR1_, true, request),   sub_list(kModems, ILNDMODM1_, true, request),
        sub_list(kPrinters, ILNDPRTR1_, true, request),   sub_list(kDevices, ILNDDEVC1_, true, request),
        sub_list(kSoftware, ILNDWKSW1_, false, request),  std::move(systems),
        sub_list(kHwMessages, UPDHWMSG1_, true, request), sub_list(kSwMessages, UPDSWMSG1_, true, request),
    };
}

// ---- the peripherals --------------------------------------------------------

struct Shown {
    const char* prompt;
    rt::FieldRef field;
    const char* picture;
};

// A peripheral view as data, laid out by peripheral_window(). The table pointer serves to find the
// asset field for the system button, and kind names the asset type for that list; both go unused
// where systems_tip is null.
struct Peripheral {
    const rt::TableDecl* table;
    const char* title;
    const char* singular;  // the decision-support program's title; null: the same
    const char* status;
    const char* icon;
    std::vector<Shown> fields;  // in declaration order: the left column, then the right
    const char* systems_tip;    // null: no system-assignment button
    const char* systems_status;
    std::uint8_t kind;
};

constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";

// The first entry of each field list must be the asset ID, since the focus is set by kAssetId = 2,
// the control right after the first prompt. A workstation gets an empty result with null texts,
// which declaration() avoids by testing for that kind first.
Peripheral peripheral(ViewKind kind, const asset_forms::Choices& c) {
    switch (kind) {
    case ViewKind::Printer:
        return {&FILEPRTR,
                "Update Printer Profiles",
                "Update Printer Profile",
                "Update Printer Profiles",
                "VLMPRINT.ICO",
                {{"Asset:", PRT.ASSETID, "@n_6"},
                 {"Printer:", PRT.PRTNAME, "@s30"},
                 {"Model:", PRT.MODEL, "@s35"},
                 {"Serial:", PRT.SERIALID, "@s20"},
                 {"Make:", PRT.MAKE, "@s35"},
                 {"IP Address:", PRT.IPADDRESS, kIp},
                 {"Install:", PRT.ISDATE, "@d1"},
                 {"Customer:", PRT.CUSTNAME, "@s30"},
                 {"Department:", PRT.DEPTNAME, "@s35"},
                 {"Other:", PRT.COMMENTS, "@s35"}},
                "Assign Printer to Systems",
                "Assign Printer to Systems",
                4};
    case ViewKind::Modem:
        return {&FILEMODM,
                "Update Modem Profiles",
                "Update Modem Profile",
                "Update Modem Profiles",
                "TELE6.ICO",
                {{"Asset:", MOD.ASSETID, "@n_6"},
                 {"Modem:", MOD.MODNAME, "@s30"},
                 {"Model", MOD.MODEL, "@s30"},
                 {"Make:", MOD.MAKE, "@s30"},
                 {"Serial:", MOD.SERIALID, "@s15"},
                 {"IP Address:", MOD.IPADDRESS, kIp},
                 {"Install:", MOD.ISDATE, "@d1"},
                 {"Customer:", MOD.CUSTNAME, "@s30"},
                 {"Department:", MOD.DEPTNAME, "@s30"},
                 {"Other:", MOD.COMMENTS, "@s30"}},
                "Systems Profile",
                "Systems Profile",
                5};
    case ViewKind::Device:
        return {&FILEDEVC,
                "Update Device Profiles",
                nullptr,
                "",
                "VLMDEVIC.ICO",
                {{"Asset:", DEV.ASSETID, "@n_6"},
                 {"Device:", DEV.DEVNAME, "@s20"},
                 {"Make:", DEV.MAKE, "@s35"},
                 {"Serial:", DEV.SERIALID, "@s20"},
                 {"Inst:", DEV.ISDATE, "@d1"},
                 {"Model:", DEV.MODEL, "@s30"},
                 {"IP Address:", DEV.IPADDRESS, kIp},
                 {"Type:", DEV.TYPE, "@s40"},
                 {"Customer:", DEV.CUSTNAME, "@s30"},
                 {"Department:", DEV.DEPTNAME, "@s30"},
                 {"Other:", DEV.COMMENTS, "@s30"}},
                "Systmes Profile",
                "Systems Profile",
                6};
    case ViewKind::Monitor: {
        Peripheral p{&FILEMNTR,
                     "Update Monitor Profiles",
                     "Update Monitor Profile",
                     "Update Printer Profiles",
                     "VLMMONTR.ICO",
                     {{"Asset:", MTR.ASSETID, "@n_6"},
                      {"Monitor:", MTR.MTRNAME, "@s30"},
                      {"Model:", MTR.MODEL, "@s30"},
                      {"Serial:", MTR.SERIALID, "@s15"},
                      {"Make:", MTR.MAKE, "@s30"},
                      {"Client ID:", MTR.WKSID, "@s60"},
                      {"Install:", MTR.ISDATE, "@d1"},
                      {"Customer:", MTR.CUSTNAME, "@s30"},
                      {"Department:", MTR.DEPTNAME, "@s30"},
                      {"Other:", MTR.COMMENTS, "@s30"}},
                     nullptr,
                     nullptr,
                     0};
        // Taken out before layout, so no hole is left: with nine fields the left column still has
        // five, and the right one starts with Install in place of Client ID.
        if (!c.monitor_client_id)
            std::erase_if(p.fields, [](const Shown& s) { return s.field.index == MTR.WKSID.index; });
        return p;
    }
    case ViewKind::Workstation: break;
    }
    return {};
}

// The asset id: the first field shown.
enum PeripheralControl : int { kAssetId = 2 };

void peripheral_window(ui::FormDecl& f, const Look& look, const Peripheral& p, const asset_forms::Choices& c) {
    rt::WindowDef& d = f.window;
    const bool singular = c.singular_view_titles && p.singular;
    d.title = singular ? p.singular : p.title;
    // The status line follows the title to the singular only where the two texts were equal;
    // another status text is kept. Building a std::string makes this a comparison of characters
    // and not of pointers.
    d.status_text = p.status == std::string(p.title) && singular ? p.singular : p.status;
    d.font = look.font;
    d.icon = p.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    const int w = look.wider;
    // Rounds up, so an odd field goes to the left: 11 gives 6, while 10 and 9 give 5.
    const std::size_t left = (p.fields.size() + 1) / 2;
    for (std::size_t i = 0; i < p.fields.size(); ++i) {
        const bool first_column = i < left;
        const int row = static_cast<int>(first_column ? i : i - left);
        const int y = 8 + row * 14;
        const int px = first_column ? 6 : 166 + w, fx = first_column ? 48 : 210 + w;
        d.add(prompt(look, p.fields[i].prompt, px, y));
        d.add(shown(p.fields[i].field, p.fields[i].picture, fx, y, first_column ? 110 + w : 104 + w));
    }
    // Uses the left column because it is never the shorter one. Five rows give 8 + 70 + 4 = 82 and
    // a window 108 high; six give 96 and 122.
    const int bottom = 8 + static_cast<int>(left) * 14 + 4;
    d.at = rt::Rect{10, 10, 320 + 2 * w, bottom + 26};
    if (p.systems_tip) {
        auto systems = icon_button(p.systems_tip, "VLMSYSTM.ICO", 6, bottom);
        systems.status_text = p.systems_status;
        // With ten fields there are twenty controls already, so this is 21; with the device's
        // eleven it is 23. Hence the returned number is used and not a constant.
        const int button = d.add(systems);
        f.children = {asset_forms::assigned_systems(button, p.kind, steps::asset_fields(*p.table).ASSETID)};
    }
    auto ok = icon_button("Exit", "VLMCLOSE.ICO", 289 + 2 * w, bottom);
    ok.default_button = true;
    f.ok = d.add(ok);
    // Disabled, so it cannot be pressed, yet it gives f.cancel a control number. It ends at 286,
    // just left of Exit at 289.
    auto cancel = def::button("Cancel").place(242 + 2 * w, bottom + 3, 44, 14);
    cancel.disabled = true;
    f.cancel = d.add(cancel);
    f.first = kAssetId;
}

// The configuration program's printer profile: its own window, every
// control in its place and number, and no Cancel (the close box cancels).
enum PrinterProfileControl : int { kPrinterPrompt = 1 };

// Takes neither Look nor Peripheral and sets its own font. The order of the calls gives the
// control numbers, while place() gives the position, so the two need not agree: the asset number
// is drawn in the top row but added after both buttons.
void printer_profile_window(ui::FormDecl& f) {
    rt::WindowDef& d = f.window;
    d.title = d.status_text = "Update Printer Profiles";
    d.icon = "VLMPRINT.ICO";
    d.font = rt::fonts::Font{"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.at = rt::Rect{10, 10, 329, 110};
    rt::add(d, kPrinterPrompt, def::prompt("Printer:").place(6, 21));
    d.add(def::prompt("Model:").place(7, 35));
    d.add(shown(PRT.MODEL, "@s35", 35, 35, 120));
    d.add(def::prompt("Serial:").place(7, 49));
    d.add(shown(PRT.SERIALID, "@s20", 35, 49, 80));
    d.add(def::prompt("Make:").place(7, 63));
    d.add(shown(PRT.MAKE, "@s35", 35, 63, 120));
    // Becomes control 8, after the seven prompts and fields above, and the systems button 9. f.ok
    // and the child take what d.add() returns, so they follow a reordering; kPrinterPrompt does
    // not.
    auto exit = icon_button("Exit", "VLMCLOSE.ICO", 205, 88);
    exit.default_button = true;
    f.ok = d.add(exit);
    auto systems = icon_button("Assign Printer to Systems", "VLMSYSTM.ICO", 99, 88);
    systems.status_text = "Assign Printer to Systems ";
    const int button = d.add(systems);
    auto asset = shown(PRT.ASSETID, "@n_6", 35, 6, 40);
    asset.align = rt::Align::Right;
    d.add(asset);
    d.add(def::prompt("IP Address:").place(164, 6));
    d.add(shown(PRT.IPADDRESS, kIp, 209, 6, 70));
    d.add(def::prompt("Asset:").place(6, 6));
    d.add(def::prompt("Other:").place(164, 63));
    d.add(shown(PRT.COMMENTS, "@s35", 209, 63, 115));
    d.add(shown(PRT.ISDATE, "@d1", 209, 21, 50));
    d.add(shown(PRT.PRTNAME, "@s30", 35, 21, 120));
    d.add(def::prompt("Install:").place(164, 21));
    d.add(def::prompt("Department:").place(164, 49));
    d.add(shown(PRT.DEPTNAME, "@s35", 209, 49, 115));
    d.add(def::prompt("Customer:").place(164, 35));
    d.add(def::line().place(2, 83, 325, 0));
    d.add(shown(PRT.CUSTNAME, "@s30", 209, 35, 115));
    f.children = {asset_forms::assigned_systems(button, 4, PRT.ASSETID)};
    f.first = kPrinterPrompt;
}

// Leads from a view to the profile of the asset's update form, so both share one table and one
// purge. Monitor leaves the switch for the final return, which also gives the function a result on
// every path.
const asset_forms::AssetMember& member(ViewKind kind) {
    switch (kind) {
    case ViewKind::Workstation: return asset_forms::members::workstation;
    case ViewKind::Printer: return asset_forms::members::printer;
    case ViewKind::Modem: return asset_forms::members::modem;
    case ViewKind::Device: return asset_forms::members::device;
    case ViewKind::Monitor: break;
    }
    return asset_forms::members::monitor;
}

ui::FormDecl declaration(ViewKind kind, const asset_forms::Choices& c,
                         const std::shared_ptr<const std::int32_t>& request) {
    ui::FormDecl f;
    f.table = member(kind).table;
    f.also = {&FILESTUP};
    for (const rt::TableDecl* t : asset_forms::purge_tables(member(kind))) f.also.push_back(t);  // a delete's purge
    f.insert = false;  // warn::InsertNotAllowed over the open window
    f.closing = ui::Closing::CancelPrompt;
    // Save (or the peripherals' Exit) completes and Exit cancels; neither
    // asks or writes.
    f.view = true;
    const Look look = look_of(kind, c);
    // The order matters: peripheral() has no data for a workstation, and a printer must be caught
    // before the general layout if its own window is chosen.
    if (kind == ViewKind::Workstation) workstation_window(f, look, request);
    else if (kind == ViewKind::Printer && c.printer_profile_view) printer_profile_window(f);
    else peripheral_window(f, look, peripheral(kind, c), c);
    return f;
}

// Joins the declaration to the form's request: the sub-list buttons and the form hold the same
// integer, which the buttons may only read.
class ViewForm final : public ui::Form {
public:
    ViewForm(ViewKind kind, const asset_forms::Choices& c) : ViewForm(kind, c, std::make_shared<std::int32_t>(0)) {}

private:
    // The base is built before request_, so declaration() gets the pointer while it is still
    // filled; the move happens afterwards.
    ViewForm(ViewKind kind, const asset_forms::Choices& c, std::shared_ptr<std::int32_t> request)
        : ui::Form(declaration(kind, c, request)), kind_(kind), request_(std::move(request)) {}

    void before_snapshot() override { *request_ = LOCALREQUEST; }

    // What the asset's update form removes with it, in the delete's transaction.
    bool purge() override {
        // Message boxes from the purge are handed to later() and not shown on the spot, so none
        // waits for an answer in the middle of the purge. The result of purge_asset() is passed on
        // unchanged.
        return asset_forms::purge_asset(member(kind_), [this](std::function<void()> box) { later(std::move(box)); });
    }

    ViewKind kind_;
    std::shared_ptr<std::int32_t> request_;
};

}  // namespace

namespace asset_forms {

void run_view_form(ViewKind kind, const asset_forms::Choices& choices) {
    ViewForm(kind, choices).run();
    // The other kinds do not set these holds through GLOBALFIELDS, so they leave them alone. The
    // reset runs after the form object is gone.
    if (kind == ViewKind::Workstation) reset_context();
}

}  // namespace asset_forms

void FORMWKST1() { asset_forms::run_view_form(ViewKind::Workstation, asset_forms::kPlain); }
void FORMPRTR1() { asset_forms::run_view_form(ViewKind::Printer, asset_forms::kPlain); }
void FORMMODM1() { asset_forms::run_view_form(ViewKind::Modem, asset_forms::kPlain); }
void FORMDEVC1() { asset_forms::run_view_form(ViewKind::Device, asset_forms::kPlain); }
void FORMMNTR1() { asset_forms::run_view_form(ViewKind::Monitor, asset_forms::kPlain); }
