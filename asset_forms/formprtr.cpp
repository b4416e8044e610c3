// FORMPRTR, FORMMODM, FORMDEVC: one printer, modem or other network device,
// members of the asset-form family (asset_form.h) without the workstation's
// software, CPU and peripheral lists. The device form keeps a catalogue of
// device types of its own.
#include <string>

#include "asset_forms/asset_form.h"
#include "asset_forms/asset_forms.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

// Controls every member of this family numbers alike.
enum Identity : int { kName = 4, kModel = 6, kSerial = 8 };

using asset_forms::layout::icon_button;
using asset_forms::layout::identity;
using asset_forms::layout::internal_number;
using asset_forms::layout::ip_address;
using asset_forms::layout::with_message;
using asset_forms::layout::with_tip;

// CUSTNAME is reached through a dereference, unlike DEPTNAME below, so pass only a table whose
// asset fields include a customer name. The caller adds the prompt and the control number.
rt::ControlDef customer(const rt::TableDecl& table, int x, int y) {
    return with_tip(def::combo("@s30", ui::field_use(*steps::asset_fields(table).CUSTNAME)).place(x, y, 110, 10),
                    "Customer Name");
}
// The message is a parameter because the forms word it differently: "Department Name",
// "Departments" and "Department".
rt::ControlDef department(const rt::TableDecl& table, const char* message, int x, int y) {
    return with_message(def::drop_list("", ui::field_use(steps::asset_fields(table).DEPTNAME)).place(x, y, 110, 10),
                        message);
}

// ---- the printer ----------------------------------------------------------

enum PrinterControl : int {
    // Numbers follow the order of adding, prompts included. The layout helpers account for
    // everything up to 20; then the "Customer:" prompt is 21 and its combo 22, the "Department:"
    // prompt 23 and its list 24.
    kPrtInasset = 18,
    kPrtIp = 20,
    kPrtCustomer = 22,
    kPrtDept = 24,
    kPrtSystems = 27,
    kPrtPrint = 28,
    kPrtSave = 29,
    kPrtExit = 30
};

// The change and purge texts are the same five in the same order, with the second left empty. Keep
// the empty string in its place, or the texts after it move up by one.
const asset_forms::AssetMember kPrinter{
    .table = &FILEPRTR,
    .ERROR1 = "Printer Profile is Incomplete",
    .ERROR2 = "Inventory Item Not Available",
    .model_type = 5,
    .name = kName,
    .model = kModel,
    .serial = kSerial,
    .inasset = kPrtInasset,
    .ip = kPrtIp,
    .customer = kPrtCustomer,
    .dept = kPrtDept,
    .serial_key = PRT_ID_KEY,
    .ip_key = PRT_IP_ADDRESS,
    .change = {"Change Printer Profile", "", "Hub Assignments", "IP Address", "Internal Number"},
    .update = {},
    .purge = {"Change Printer Profile", "", "Hub Assignments", "IP Address", "Internal Number"},
};

// The shared layout helpers draw the identity fields, internal number and IP address; the rest is
// added here in the order PrinterControl numbers it.
ui::FormDecl printer() {
    ui::FormDecl f;
    f.also = {&FILESTUP, &FILECSDB, &FILEDEPT, &FILEIVHW, &FILEHBAS, &FILEIPAD,
              &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF, &FILECUST};
    f.ok = kPrtSave;
    f.cancel = kPrtExit;
    f.keys = {{PRT_AS_KEY, "Asset Key"},          {PRT_ID_KEY, "Serial ID Key"},    {PRT_NM_KEY, "Name Key"},
              {PRT_IP_ADDRESS, "IP Address Key"}, {PRT_CM_KEY, "Company Name Key"}, {PRT_CN_KEY, "Company Number Key"}};
    rt::WindowDef& d = f.window;
    d.title = "Update Printer Assets";
    d.at = rt::Rect{10, 10, 339, 157};
    d.icon = "VLMPRINT.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    identity(d, FILEPRTR, "Name:", "Printer Name");
    internal_number(d, FILEPRTR, 176, 8);
    // internal_number() has already put its entry into the window, so only the number is handed
    // over here. This must directly follow the helper, before another control is added.
    rt::added(d, kPrtInasset);
    ip_address(d, FILEPRTR, 176, 22);
    rt::added(d, kPrtIp);
    d.add(def::prompt("Customer:").place(176, 36));
    rt::add(d, kPrtCustomer, customer(FILEPRTR, 226, 36));
    d.add(def::prompt("Department:").place(176, 50));
    rt::add(d, kPrtDept, department(FILEPRTR, "Department Name", 226, 50));
    d.add(def::prompt("Other:").place(8, 120));
    d.add(def::entry("@s60", ui::field_use(PRT.COMMENTS)).place(60, 120, 270, 10));
    rt::add(d, kPrtSystems, icon_button("Assigned Systems", "VLMSYSTM.ICO", 8, 136));
    rt::add(d, kPrtPrint, icon_button("Print", "VLMPRINT.ICO", 34, 136));
    auto save = icon_button("Save", "VLMSAVE.ICO", 282, 136);
    save.default_button = true;
    rt::add(d, kPrtSave, save);
    rt::add(d, kPrtExit, icon_button("Exit", "VLMCLOSE.ICO", 308, 136));
    // The two numbers are separate series: print_profile takes the member's model_type, 5 for the
    // printer, while assigned_systems takes 4. The modem has 5 and 6, the device 6 and 7.
    f.children = {asset_forms::assigned_systems(kPrtSystems, 4, PRT.ASSETID), asset_forms::print_profile(kPrtPrint, 5)};
    return f;
}

// ---- the modem ------------------------------------------------------------

enum ModemControl : int {
    // The BAUD prompt and entry come before the internal number, so these numbers run two above
    // the printer's as far as the department: 20 against 18, 26 against 24.
    kModInasset = 20,
    kModIp = 22,
    kModCustomer = 24,
    kModDept = 26,
    kModSave = 30,
    kModSystems = 31,
    kModExit = 32,
    kModPrint = 33
};

// change, update and purge are all empty, so the modem hands the family none of the texts that the
// printer and the device supply.
const asset_forms::AssetMember kModem{
    .table = &FILEMODM,
    .ERROR1 = "Modem Profile is Incomplete",
    .ERROR2 = "Inventory Item Not Available",
    .model_type = 6,
    .name = kName,
    .model = kModel,
    .serial = kSerial,
    .inasset = kModInasset,
    .ip = kModIp,
    .customer = kModCustomer,
    .dept = kModDept,
    .serial_key = MOD_ID_KEY,
    .ip_key = MOD_IP_KEY,
    .change = {},
    .update = {},
    .purge = {},
};

// Same build as printer(), with the BAUD pair between the identity fields and the internal number.
// That pair takes the top right row, so the fields after it sit one row, 14 units, lower.
ui::FormDecl modem() {
    ui::FormDecl f;
    f.also = {&FILESTUP, &FILECSDB, &FILEDEPT, &FILEIVHW, &FILEHBAS, &FILEIPAD,
              &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF, &FILECUST};
    f.ok = kModSave;
    f.cancel = kModExit;
    f.keys = {{MOD_AS_KEY, "Asset Key"},      {MOD_ID_KEY, "Serial ID Key"},    {MOD_NM_KEY, "Name Key"},
              {MOD_IP_KEY, "IP Address Key"}, {MOD_CM_KEY, "Company Name Key"}, {MOD_CN_KEY, "Company Number Key"}};
    rt::WindowDef& d = f.window;
    d.title = "Update Modem Assets";
    d.at = rt::Rect{10, 10, 339, 182};
    d.icon = "VLMMODEM.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    identity(d, FILEMODM, "Name:", "Modem Name");
    d.add(def::prompt("BAUD:").place(176, 8));
    d.add(def::entry("@S20", ui::field_use(MOD.BAUD)).place(226, 8, 90, 10));
    internal_number(d, FILEMODM, 176, 22);
    rt::added(d, kModInasset);
    ip_address(d, FILEMODM, 176, 36);
    rt::added(d, kModIp);
    d.add(def::prompt("Customer:").place(176, 50));
    rt::add(d, kModCustomer, customer(FILEMODM, 226, 50));
    d.add(def::prompt("Department:").place(176, 64));
    rt::add(d, kModDept, department(FILEMODM, "Departments", 226, 64));
    d.add(def::prompt("Other:").place(8, 122));
    d.add(def::entry("@s60", ui::field_use(MOD.COMMENTS)).place(60, 122, 270, 10));
    d.add(def::line().place(8, 152, 322, 1));
    auto save = icon_button("Save", "VLMSAVE.ICO", 282, 158);
    save.default_button = true;
    rt::add(d, kModSave, save);
    rt::add(d, kModSystems, icon_button("Assigned Systems", "VLMSYSTM.ICO", 8, 158));
    rt::add(d, kModExit, icon_button("Exit", "VLMCLOSE.ICO", 308, 158));
    rt::add(d, kModPrint, icon_button("Print", "VLMPRINT.ICO", 34, 158));
    f.children = {asset_forms::assigned_systems(kModSystems, 5, MOD.ASSETID), asset_forms::print_profile(kModPrint, 6)};
    return f;
}

// ---- the device -----------------------------------------------------------

enum DeviceControl : int {
    // The type pair takes 21 and 22. The customer combo is 23 because it is added before its
    // prompt, which becomes 24; the department prompt is then 25 and its list 26.
    kDevInasset = 18,
    kDevIp = 20,
    kDevType = 22,
    kDevCustomer = 23,
    kDevDept = 26,
    kDevSave = 30,
    kDevSystems = 31,
    kDevPrint = 32,
    kDevExit = 33
};

// Of the three text sets only change is filled here, where the printer fills purge as well. The
// serial and IP keys are named for the family even though device() leaves them out of f.keys.
const asset_forms::AssetMember kDevice{
    .table = &FILEDEVC,
    .ERROR1 = "Device Profile is Incomplete",
    .ERROR2 = "Inventory Item Note Available",
    .model_type = 7,
    .name = kName,
    .model = kModel,
    .serial = kSerial,
    .inasset = kDevInasset,
    .ip = kDevIp,
    .customer = kDevCustomer,
    .dept = kDevDept,
    .serial_key = DEV_ID_KEY,
    .ip_key = DEV_IP_KEY,
    .change = {"Change Device Profile", "", "Device Hub Assignments", "Device IP Address", "Device Internal Number"},
    .update = {},
    .purge = {},
};

ui::FormDecl device() {
    ui::FormDecl f;
    // FILECDEV is the one table here that the printer and modem do not list: the type combo is
    // filled from it and ADD_TYPE writes to it.
    f.also = {&FILESTUP, &FILECSDB, &FILECDEV, &FILEDEPT, &FILEIVHW, &FILEHBAS,
              &FILEIPAD, &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF, &FILECUST};
    f.ok = kDevSave;
    f.cancel = kDevExit;
    // Only the company keys are unique: a device name is repeated through them.
    f.keys = {{DEV_CM_KEY, "Company Name Key"}, {DEV_CN_KEY, "Company Number Key"}};
    // FILL_COMBO1: the types offer names; a typed one stays.
    f.lists = {{kDevType, CDV.CATNAME, CDV_NM_KEY, {}, false}};
    rt::WindowDef& d = f.window;
    d.title = "Update Device Assets";
    // Wider than the 339 of the other members because the type combo reaches 226 + 130 = 356. The
    // rule and the Exit button both end at 360 to match.
    d.at = rt::Rect{10, 10, 368, 181};
    d.icon = "VLMDEVIC.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    identity(d, FILEDEVC, "Device:", "Device Name");
    internal_number(d, FILEDEVC, 176, 8);
    rt::added(d, kDevInasset);
    ip_address(d, FILEDEVC, 176, 22);
    rt::added(d, kDevIp);
    d.add(def::prompt("Type:").place(176, 36));
    auto type = with_tip(def::combo("@s40", ui::field_use(DEV.TYPE)).place(226, 36, 130, 10), "Select Device Type");
    type.drop = 5;
    rt::add(d, kDevType, type);
    // Added ahead of its prompt, unlike the other fields; swapping the two lines would make the
    // combo 24 and break kDevCustomer.
    rt::add(d, kDevCustomer, customer(FILEDEVC, 226, 50));
    d.add(def::prompt("Customer:").place(176, 50));
    d.add(def::prompt("Department:").place(176, 64));
    rt::add(d, kDevDept, department(FILEDEVC, "Department", 226, 64));
    d.add(def::prompt("Other:").place(8, 122));
    d.add(def::entry("@s40", ui::field_use(DEV.COMMENTS)).place(60, 122, 200, 10));
    d.add(def::line().place(8, 152, 352, 1));
    auto save = icon_button("Save", "VLMSAVE.ICO", 312, 158);
    save.default_button = true;
    rt::add(d, kDevSave, save);
    rt::add(d, kDevSystems, icon_button("Assigned Systems", "VLMSYSTM.ICO", 8, 158));
    rt::add(d, kDevPrint, icon_button("Print", "VLMPRINT.ICO", 34, 158));
    rt::add(d, kDevExit, icon_button("Exit", "VLMCLOSE.ICO", 338, 158));
    f.children = {asset_forms::assigned_systems(kDevSystems, 6, DEV.ASSETID), asset_forms::print_profile(kDevPrint, 7)};
    return f;
}

// An asset form with one addition: accepting the type field also records the type in the
// catalogue. Everything else, from loading to saving, stays with AssetForm, which gets the
// declaration and the member description from the constructor.
class DeviceForm final : public asset_forms::AssetForm {
public:
    DeviceForm() : AssetForm(device(), kDevice) {}

protected:
    // Events of the type combo end here, whatever their kind, and do not reach AssetForm. Those of
    // every other control must be passed on, or the family's own handling of name, model, customer
    // and the rest would stop.
    void control_event(int control) override {
        if (control == kDevType) {
            if (window().event() == rt::Event::Accepted) ADD_TYPE();
            return;
        }
        AssetForm::control_event(control);
    }

private:
    // A type typed for the first time joins the catalogue, in a short write
    // of its own; the form offers it when the window next gains focus.
    void ADD_TYPE() {
        // The name is copied out of the device record first; the steps below work on the
        // catalogue's record alone. An empty type returns before a transaction is opened.
        const std::string type = DEV->TYPE.str();
        if (type.empty()) return;
        rt::Table& t = rt::table(FILECDEV);
        int e = 0;
        {
            // The inner block ends the transaction before the warning at the bottom, so no write
            // is held open while the user reads a message.
            rt::Transaction tx({&t});
            if (!tx) {
                e = rt::table_error();
                RISAVEERROR();
            } else {
                t.clear();
                // The lookup goes by name: clear the record, set the key field, then read. A type
                // already in the catalogue is found, nothing is added, and control goes straight
                // to the commit with e still 0.
                CDV->CATNAME = type;
                t.get(CDV_NM_KEY);
                // Any error of the read leads to the add, not just a missing row; from there the
                // add's own result decides. The record is cleared and filled again because the
                // failed read may have left something else in it.
                if (rt::table_error() != 0) {
                    t.clear();
                    CDV->CATNAME = type;
                    t.add();
                    e = rt::table_error();
                    if (e) RISAVEERROR();
                    // Suppose two stations type "Scanner" at once: both miss it on the read, one
                    // add succeeds and the other gets the duplicate code. Reading the row again
                    // sets e back to 0; if the row is still not found, e keeps the duplicate code
                    // and the user is warned.
                    if (e == rt::code::duplicate) {
                        // Another station added it first: done, if it is there.
                        t.clear();
                        CDV->CATNAME = type;
                        t.get(CDV_NM_KEY);
                        if (rt::table_error() == 0) e = 0;
                    }
                }
                // Reached with e at 0 in three cases: the type was there already, it was added
                // now, or the other station's row was found. With any other e the commit is
                // skipped and the transaction ends without it.
                if (e == 0 && !tx.commit()) {
                    e = rt::table_error();
                    RISAVEERROR();
                }
            }
        }
        // One warning covers a failed start, add or commit. The device record is not touched, so
        // the typed type stays in the form even when the catalogue could not take it.
        if (e) STANDARDWARNING(warn::InsertError);
    }
};

}  // namespace

namespace asset_forms::members {
// These references give other sources access to the descriptions above, which have internal
// linkage. They share their names with the builder functions but live in another namespace, so the
// calls below still find the builders.
const AssetMember& printer = kPrinter;
const AssetMember& modem = kModem;
const AssetMember& device = kDevice;
}  // namespace asset_forms::members

// The printer and the modem need no class of their own: declaration and member description are all
// that sets them apart. Pass the two of the same asset, since the control numbers in the
// description refer to that window.
void FORMPRTR() { asset_forms::AssetForm(printer(), kPrinter).run(); }
void FORMMODM() { asset_forms::AssetForm(modem(), kModem).run(); }
// DeviceForm pairs its declaration and description itself, so there is nothing to pass.
void FORMDEVC() { DeviceForm().run(); }
