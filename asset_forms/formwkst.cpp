// FORMWKST: one workstation, the first member of the asset-form family
// (asset_form.h), with what only workstations have: the CPU catalogue, the
// software and peripheral lists behind its buttons and the holds they read.
#include <string>

#include "asset_forms/asset_form.h"
#include "asset_forms/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/steps/asset_steps.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;

// Each number is the place at which declaration() adds the control, prompts and units included:
// the asset prompt, its field and the name prompt take 1 to 3, so the name is 4. The seven icon
// buttons fill 44 to 50 from a loop, with Save and Exit after them. A control put in earlier
// shifts the later numbers.
enum Control : int {
    kName = 4,
    kModel = 6,
    kSerial = 8,
    kInasset = 20,
    kIp = 22,
    kCpu = 24,
    kCustomer = 39,
    kDept = 41,
    kSoftware = 44,
    kMonitors = 45,
    kModems = 46,
    kPrinters = 47,
    kDevices = 48,
    kSystems = 49,
    kProfile = 50,
    kSave = 51,
    kExit = 52
};

// The heading lists are filled by position. The two empty places in update keep IP Address and
// Internal Number in the fourth and fifth slots, where the change list has them; dropping them
// would move those texts to other steps.
const asset_forms::AssetMember kWorkstation{
    .table = &FILEWKST,
    .ERROR1 = "Station Profile is Incomplete",
    .ERROR2 = "Inventory Item is Not Available",
    .model_type = 3,
    .name = kName,
    .model = kModel,
    .serial = kSerial,
    .inasset = kInasset,
    .ip = kIp,
    .customer = kCustomer,
    .dept = kDept,
    .serial_key = WKS_ID_KEY,
    .ip_key = WKS_IP_KEY,
    .date_on_model = true,
    .software = true,
    .client = true,
    .change = {"Change Workstation Profile", "Workstation Software", "Hub Assignments", "IP Address",
               "Internal Asset Number"},
    .update = {"Update Workstation Profile", "", "", "IP Address", "Internal Number"},
    .purge = {"Delete Workstation Profile", "Purge Workstation Software", "Purge Hub Assignments", "Purge IP Address",
              "Purge Internal Number", "Purge Discover Client ID"},
};

// The lists behind the buttons, started by name from the running program.
const services::ByName ILNDWKSW1{"ILNDWKSW1", "Software Assets"}, ILNDMNTR1{"ILNDMNTR1", "Monitor Assets"},
    ILNDMODM1{"ILNDMODM1", "Modem Assets"}, ILNDPRTR1{"ILNDPRTR1", "Printer Assets"},
    ILNDDEVC1{"ILNDDEVC1", "Device Assets"};

// The holds the lists behind the buttons read: the workstation on screen.
void GLOBALFIELDS() {
    // Called once a list's own test has passed, so a refused button leaves the holds alone. The
    // values stay until the form's destructor resets them or, for the two client holds, the
    // profile print clears them.
    CLIENTID = WKS->WKSID;
    CLIENTHLD = WKS->WKSNAME;
    CUSTNUM = WKS->CUSTID;
    CUSTNAME = WKS->CUSTNAME;
    DEPTNUM = WKS->DEPTID;
    DEPTNAME = WKS->DEPTNAME;
}

// The asset handed to the assignment list and the profile print.
constexpr std::uint8_t kWorkstationKind = 3, kDiscoveredClient = 8;
// Serves as both reset and after of the profile print, so it must do no harm when run twice;
// setting fixed values has that property.
void clear_profile_holds() {
    ASIDHOLD = 0;
    ASTYHOLD = 0;
    CLIENTID = "";
    CLIENTHLD = "";
}

// The profile print of a workstation, or with its peripherals of a
// discovered client; the holds are cleared again when it returns.
ui::Child profile_print() {
    ui::Child c = asset_forms::print_profile(kProfile, kWorkstationKind);
    // Replaces the before that print_profile() supplied. The client ID decides the kind: blank
    // gives 3 and leaves CLIENTID alone, while a filled one gives 8 and is handed over as well.
    // The asset number and the name go along in both cases.
    c.before = [] {
        ASIDHOLD = WKS->ASSETID;
        if (WKS->WKSID.blank()) {
            ASTYHOLD = kWorkstationKind;
        } else {
            ASTYHOLD = kDiscoveredClient;
            CLIENTID = WKS->WKSID;
        }
        CLIENTHLD = WKS->WKSNAME;
        return true;
    };
    c.reset = clear_profile_holds;
    c.after = clear_profile_holds;
    return c;
}

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.also = {&FILESTUP, &FILEDEPT, &FILECSDB, &FILEIVHW, &FILECCPU, &FILESWWK,
              &FILEHBAS, &FILEIPAD, &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF, &FILECUST};
    f.ok = kSave;
    f.cancel = kExit;
    f.keys = {
        {WKS_AS_KEY, "Asset Key"},      {WKS_ID_KEY, "Serial ID Key"},  {WKS_NM_KEY, "Name Key"},
        {WKS_WK_KEY, "Client ID Key"},  {WKS_IP_KEY, "IP Address Key"}, {WKS_CM_KEY, "Company Name Key"},
        {WKS_CN_KEY, "Company Number Key"},
    };
    // The CPU choices only offer names; a typed one stays.
    f.lists = {{kCpu, CPU.CATNAME, CPU_NM_KEY, {}, false}};

    rt::WindowDef& d = f.window;
    d.title = "Update Workstations Assets";
    d.at = rt::Rect{10, 10, 362, 190};
    d.icon = "VLMWKST.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.status_text = "Update Workstations";
    const auto use = &ui::field_use;
    // Takes the control by value, so it can wrap a definition inline, and uses one text for both
    // the tip and the status line.
    auto tip = [](rt::ControlDef c, const char* t) {
        c.tip = t;
        c.status_text = t;
        return c;
    };
    // Left column.
    d.add(def::prompt("Asset #:").place(8, 8));
    d.add(def::string("@n_6", use(WKS.ASSETID)).place(50, 8, 30, 10));
    d.add(def::prompt("Name:").place(8, 22));
    rt::add(d, kName, tip(def::entry("@s35", use(WKS.WKSNAME)).place(50, 22, 120, 10), "Workstation Name"));
    d.add(def::prompt("Model:").place(8, 36));
    rt::add(d, kModel, tip(def::drop_list("", use(WKS.MODEL)).place(50, 36, 120, 10), "Product Model"));
    d.add(def::prompt("Serial:").place(8, 50));
    rt::add(d, kSerial, def::entry("@s15", use(WKS.SERIALID)).place(50, 50, 70, 10));
    d.add(def::prompt("Install:").place(8, 64));
    d.add(tip(def::entry("@d1", use(WKS.ISDATE)).place(50, 64, 50, 10), "Installation Date"));
    d.add(def::prompt("Oper Sys:").place(8, 78));
    d.add(def::entry("@s25", use(WKS.OSNAME)).place(50, 78, 100, 10));
    d.add(def::prompt("Make:").place(8, 92));
    d.add(def::string("@s30", use(WKS.MAKE)).place(50, 92, 120, 10));
    d.add(def::prompt("Vendor:").place(8, 106));
    d.add(def::string("@s20", use(WKS.VNAME)).place(50, 106, 90, 10));
    d.add(def::prompt("Cost:").place(8, 120));
    d.add(def::string("@N$11.2B", use(WKS.COST)).place(50, 120, 50, 10));
    // Right column.
    d.add(def::prompt("Internal #:").place(186, 8));
    rt::add(d, kInasset, def::entry("@n_10b", use(WKS.INASSET)).place(238, 8, 50, 10));
    d.add(def::prompt("IP:").place(186, 22));
    rt::add(d, kIp, def::entry("@P<<#.<<#.<<#.<<#P", use(WKS.IPADDRESS)).place(238, 22, 70, 10));
    d.add(def::prompt("CPU:").place(186, 36));
    rt::add(d, kCpu, tip(def::combo("@s15", use(WKS.CPU)).place(238, 36, 70, 10), "Select CPU Type"));
    d.add(def::prompt("BIOS:").place(186, 50));
    d.add(def::entry("@s30", use(WKS.BIOSMAKE)).place(238, 50, 112, 10));
    d.add(def::prompt("BIOS Version:").place(186, 64));
    d.add(def::entry("@s30", use(WKS.BIOSVERSION)).place(238, 64, 112, 10));
    d.add(def::prompt("Clock:").place(186, 78));
    d.add(def::entry("@n_6", use(WKS.CLOCK)).place(238, 78, 30, 10));
    d.add(def::prompt("MHz").place(270, 78));
    d.add(def::prompt("RAM:").place(186, 92));
    d.add(def::entry("@n_6", use(WKS.MEMORY)).place(238, 92, 30, 10));
    d.add(def::prompt("MB").place(270, 92));
    d.add(def::prompt("Disk:").place(186, 106));
    d.add(def::entry("@n_6.2", use(WKS.STORAGE)).place(238, 106, 30, 10));
    d.add(def::prompt("GB").place(270, 106));
    d.add(def::prompt("Customer:").place(8, 136));
    rt::add(d, kCustomer, tip(def::combo("@s40", use(WKS.CUSTNAME)).place(50, 136, 120, 10), "Customer Name"));
    d.add(def::prompt("Dept:").place(186, 136));
    rt::add(d, kDept, def::drop_list("", use(WKS.DEPTNAME)).place(238, 136, 112, 10));
    d.add(def::prompt("Other:").place(8, 150));
    d.add(def::entry("@s60", use(WKS.COMMENTS)).place(50, 150, 300, 10));
    struct Icon {
        const char* tip;
        const char* icon;
    };
    // The row order is the number order: Software Assets becomes 44 and Print Client Profile 50. A
    // row added or moved here needs the same change in Control, or buttons would start the wrong
    // lists.
    const Icon icons[] = {{"Software Assets", "VLMSOFTW.ICO"},  {"Monitor Assets", "VLMMONTR.ICO"},
                          {"Modem Assets", "VLMMODEM.ICO"},     {"Printer Assets", "VLMPRINT.ICO"},
                          {"Device Assets", "VLMDEVIC.ICO"},    {"Assigned Systems", "VLMSYSTM.ICO"},
                          {"Print Client Profile", "VLMWKDSC.ICO"}};
    // Buttons are 18 wide with a gap of 2, so they start at 8, 28, 48 and so on; the seventh ends
    // at 146, well short of Save at 300.
    int x = 8;
    for (const Icon& i : icons) {
        auto b = def::button("").place(x, 168, 18, 16);
        b.icon = i.icon;
        b.tip = i.tip;
        d.add(b);
        x += 20;
    }
    // The loop adds without naming numbers; this states that its last button is kProfile.
    rt::added(d, kProfile);
    auto save = def::button("").place(300, 168, 22, 16);
    save.icon = "VLMSAVE.ICO";
    save.tip = "Save";
    save.default_button = true;
    rt::add(d, kSave, save);
    auto exit = def::button("").place(326, 168, 22, 16);
    exit.icon = "VLMCLOSE.ICO";
    exit.tip = "Exit";
    rt::add(d, kExit, exit);

    // The lists behind the buttons exist for saved workstations only; the
    // peripheral lists only for discovered ones.
    auto peripheral = [](int button, const services::ByName& list) {
        return ui::Child{button, list, 0, false, true, [] {
                             if (steps::discovered(WKS->SYSNAME.str())) {
                                 GLOBALFIELDS();
                                 return true;
                             }
                             rt::beep();
                             ui::say_why(steps::kUndiscovered);
                             return false;
                         }};
    };
    // Software skips the discovery test, so a saved workstation can open that list without it.
    // None of the five asset lists is given a reset, so what GLOBALFIELDS sets outlives the list.
    f.children = {
        {kSoftware, ILNDWKSW1, 0, false, true,
         [] {
             GLOBALFIELDS();
             return true;
         }},
        peripheral(kMonitors, ILNDMNTR1),
        peripheral(kModems, ILNDMODM1),
        peripheral(kPrinters, ILNDPRTR1),
        peripheral(kDevices, ILNDDEVC1),
        asset_forms::assigned_systems(kSystems, kWorkstationKind, WKS.ASSETID),
        profile_print(),
    };
    return f;
}

class WorkstationForm final : public asset_forms::AssetForm {
public:
    WorkstationForm() : AssetForm(declaration(), kWorkstation) {}
    // Undoes GLOBALFIELDS for the next user of the holds. As a destructor it runs after run() has
    // ended, also when an exception is caught further up, and before the AssetForm part is taken
    // down.
    ~WorkstationForm() override {
        CLIENTID = "0";
        CLIENTHLD = "";
        CUSTNAME = "";
        DEPTNAME = "";
        CUSTNUM = 0;
        DEPTNUM = 0;
    }

protected:
    // The CPU combo is settled here for each of its events; other controls pass to the family. An
    // accepted name goes to add_cpu even if it was typed, since the list only offers names.
    void control_event(int control) override {
        if (control == kCpu) {
            if (window().event() == rt::Event::Accepted) steps::add_cpu(WKS->CPU.str());  // ADD_CPU
            return;
        }
        AssetForm::control_event(control);
    }
};

}  // namespace

namespace asset_forms::members {
// Gives kWorkstation, which has internal linkage, a name that other files can use; the view form
// takes its table and its purge from it.
const AssetMember& workstation = kWorkstation;
}

// The temporary form is destroyed at the end of this statement, so the holds are reset before
// FORMWKST returns to its caller.
void FORMWKST() { WorkstationForm().run(); }
