// FORMMNTR: one monitor, a member of the asset-form family (asset_form.h)
// with customers, departments and the internal-number registry only: a
// monitor has no IP address, hub port or system profile.
#include "asset_forms/asset_form.h"
#include "asset_forms/asset_forms.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;

// Each number is the control's place in the order monitor() adds them, prompts, strings and the
// rule included: the "Asset:" prompt is 1, its string 2, the "Name:" prompt 3, so the name entry
// is 4. Inserting or moving a control means renumbering those after it here.
enum Control : int {
    kName = 4,
    kModel = 8,
    kInasset = 10,
    kSerial = 12,
    kCustomer = 22,
    kDept = 24,
    kSave = 28,
    kPrint = 29,
    kExit = 30
};

// Designated initializers must follow the order in which AssetMember declares its members. ip is
// left out and so keeps its default; with ip_key empty and hub false, the monitor gives the family
// no network details.
const asset_forms::AssetMember kMonitor{
    .table = &FILEMNTR,
    .ERROR1 = "Monitor Profile is Incomplete",
    .ERROR2 = "Inventory Item Not Available",
    .model_type = 4,
    .name = kName,
    .model = kModel,
    .serial = kSerial,
    .inasset = kInasset,
    .customer = kCustomer,
    .dept = kDept,
    .serial_key = MTR_ID_KEY,
    .ip_key = {},
    .hub = false,
    .change = {},
    .update = {},
    .purge = {},
};

// Builds a fresh declaration on every call. Controls are added in numbering order, not in screen
// order: "Internal #:" comes between the model and the serial number although it stands at the top
// right.
ui::FormDecl monitor() {
    ui::FormDecl f;
    // FILEHBAS, FILEIPAD and FILECSPF, which the printer, modem and device forms list here, are
    // absent; this list has to stay in step with the members kMonitor leaves unset.
    f.also = {&FILESTUP, &FILECSDB, &FILEDEPT, &FILEIVHW, &FILEINAS, &FILECSAS, &FILEDPAS, &FILECUST};
    f.ok = kSave;
    f.cancel = kExit;
    f.keys = {{MTR_AS_KEY, "Asset Key"},
              {MTR_ID_KEY, "Serial ID Key"},
              {MTR_NM_KEY, "Name Key"},
              {MTR_CM_KEY, "Company Name Key"},
              {MTR_CN_KEY, "Company Number Key"}};
    rt::WindowDef& d = f.window;
    d.title = "Update Workstation Monitor Assets";
    d.at = rt::Rect{10, 10, 339, 157};
    d.icon = "VLMMONTR.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto message = [](rt::ControlDef c, const char* text) {
        c.status_text = text;
        return c;
    };
    // The three buttons share one row and size and differ in x alone. Exit at 308 ends at 308 + 22
    // = 330, just where the rule above them ends (8 + 322).
    auto button = [](const char* tip, const char* icon, int x) {
        return def::icon_button(icon, tip).place(x, 136, 22, 16);
    };
    d.add(def::prompt("Asset:").place(8, 8));
    d.add(def::string("@n_9", use(MTR.ASSETID)).place(60, 8, 40, 10));
    d.add(def::prompt("Name:").place(8, 22));
    rt::add(d, kName, message(def::entry("@s20", use(MTR.MTRNAME)).place(60, 22, 90, 10), "Monitor Name"));
    d.add(def::prompt("Resolution:").place(8, 36));
    d.add(def::entry("@s20", use(MTR.DISPLAY)).place(60, 36, 90, 10));
    d.add(def::prompt("Model:").place(8, 50));
    rt::add(d, kModel, message(def::drop_list("", use(MTR.MODEL)).place(60, 50, 100, 10), "Product Model"));
    d.add(def::prompt("Internal #:").place(176, 8));
    rt::add(d, kInasset, def::entry("@n_10b", use(MTR.INASSET)).place(226, 8, 50, 10));
    d.add(def::prompt("Serial:").place(8, 64));
    rt::add(d, kSerial, def::entry("@s15", use(MTR.SERIALID)).place(60, 64, 70, 10));
    d.add(def::prompt("Install:").place(8, 78));
    d.add(def::entry("@d1", use(MTR.ISDATE)).place(60, 78, 50, 10));
    d.add(def::prompt("Make:").place(176, 22));
    d.add(def::string("@s30", use(MTR.MAKE)).place(226, 22, 100, 10));
    d.add(def::prompt("Vendor:").place(176, 36));
    d.add(def::string("@s30", use(MTR.VNAME)).place(226, 36, 100, 10));
    d.add(def::prompt("Cost:").place(176, 50));
    d.add(def::string("@N$11.2B", use(MTR.COST)).place(226, 50, 50, 10));
    d.add(def::prompt("Customer:").place(8, 92));
    auto customer = def::combo("@s30", use(MTR.CUSTNAME)).place(60, 92, 110, 10);
    customer.tip = customer.status_text = "Customer Name";
    rt::add(d, kCustomer, customer);
    d.add(def::prompt("Department:").place(176, 92));
    rt::add(d, kDept, def::drop_list("", use(MTR.DEPTNAME)).place(226, 92, 100, 10));
    d.add(def::prompt("Other:").place(8, 110));
    d.add(def::entry("@s60", use(MTR.COMMENTS)).place(60, 110, 270, 10));
    d.add(def::line().place(8, 130, 322, 1));
    auto save = button("Save", "VLMSAVE.ICO", 282);
    save.default_button = true;
    rt::add(d, kSave, save);
    rt::add(d, kPrint, button("Print", "VLMPRINT.ICO", 8));
    rt::add(d, kExit, button("Exit", "VLMCLOSE.ICO", 308));
    // The 4 is the same number as kMonitor's model_type; the other members of the family pair the
    // two in the same way, so change them together.
    f.children = {asset_forms::print_profile(kPrint, 4)};
    return f;
}

}  // namespace

namespace asset_forms::members {
// kMonitor has internal linkage; this reference gives other sources a name for the same object
// without a copy.
const AssetMember& monitor = kMonitor;
}

// monitor() here is the builder in the unnamed namespace, not the reference in
// asset_forms::members. The form is a temporary that lives until run() returns, so each call
// starts with new state.
void FORMMNTR() { asset_forms::AssetForm(monitor(), kMonitor).run(); }
