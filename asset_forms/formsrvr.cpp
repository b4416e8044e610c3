// FORMSRVR and FORMHUBS: one network server or hub, members of the
// asset-form family (asset_form.h) without customers or departments. Their
// own rows are the configuration entries of the systems they serve, a
// server's network software and the ports of the devices plugged into a
// hub; the lists behind their buttons work on the asset handed in the holds.
#include <memory>
#include <string>

#include "asset_forms/asset_form.h"
#include "asset_forms/asset_forms.h"
#include "asset_forms/systems.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/registry.h"
#include "common/steps/asset_steps.h"
#include "common/ui/browse.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
using asset_forms::layout::icon_button;
using asset_forms::layout::with_message;
using asset_forms::layout::with_tip;

// UPDSYST1 serves both forms: each puts it over the procedure that assigned_systems() supplied.
const services::ByName UPDSYST1{"UPDSYST1", "Assigned Systems"}, UPDNETS1{"UPDNETS1", "Network Software"},
    UPDHBDEV{"UPDHBDEV", "Hub Port Assignments"};

// What ASTYHOLD hands over for each.
constexpr std::uint8_t kServerKind = 1, kHubKind = 2;

void show_error(const char* text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

rt::ControlDef saving(rt::ControlDef b) {
    b.default_button = true;
    return b;
}

// ---- the server -----------------------------------------------------------

enum ServerControl : int {
    // These are positions in the order in which controls are added, counting prompts and lines
    // too. After kSvrInasset at 18 the CPU prompt takes 19 and its combo 20; Clock, RAM and Disk
    // with their units take 21 to 29, so the IP entry is 30. A control added in the middle of
    // server() moves the later numbers, and this list has to move with it.
    kSvrName = 4,
    kSvrModel = 6,
    kSvrSerial = 8,
    kSvrInasset = 18,
    kSvrCpu = 20,
    kSvrIp = 30,
    kSvrSystems = 37,
    kSvrSoftware = 38,
    kSvrPrint = 39,
    kSvrSave = 40,
    kSvrExit = 41
};

const asset_forms::AssetMember kServer{
    .table = &FILESRVR,
    .ERROR1 = "Server Profile is Incomplete",
    .ERROR2 = "Inventory Item Not Available",
    .model_type = kServerKind,
    .name = kSvrName,
    .model = kSvrModel,
    .serial = kSvrSerial,
    .inasset = kSvrInasset,
    .ip = kSvrIp,
    .serial_key = SVR_ID_KEY,
    .ip_key = SVR_IP_KEY,
    .hub = false,
    .profile = asset_forms::Profile::server,
    .change = {},
    .update = {},
    .purge = {},
};

// Builds the window with its controls in ServerControl order, then the child lists, which are tied
// to button numbers. FILESRVR is not set here; it reaches the form through kServer.table.
ui::FormDecl server() {
    ui::FormDecl f;
    f.also = {&FILESTUP, &FILEIVHW, &FILEPSVR, &FILECCPU, &FILESWNT, &FILEIPAD, &FILEINAS};
    f.ok = kSvrSave;
    f.cancel = kSvrExit;
    f.keys = {{SVR_AS_KEY, "Asset Key"},      {SVR_ID_KEY, "Serial ID Key"},    {SVR_NM_KEY, "Name Key"},
              {SVR_IP_KEY, "IP Address Key"}, {SVR_CM_KEY, "Company Name Key"}, {SVR_CN_KEY, "Company Number Key"}};
    // FILL_COMBO1: the CPU choices only offer names; a typed one stays.
    f.lists = {{kSvrCpu, CPU.CATNAME, CPU_NM_KEY, {}, false}};
    rt::WindowDef& d = f.window;
    d.title = "Update Network Server Assets";
    d.at = rt::Rect{10, 10, 339, 196};
    d.icon = "VLMSERV1.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    asset_forms::layout::identity(d, FILESRVR, "Name:", "Server Name");
    asset_forms::layout::internal_number(d, FILESRVR, 176, 8);
    // internal_number() did the adding, so the number is stated afterwards. This has to follow
    // directly, while that entry is still the last control in the window.
    rt::added(d, kSvrInasset);
    d.add(def::prompt("CPU:").place(176, 22));
    rt::add(d, kSvrCpu, with_tip(def::combo("@s15", use(SVR.CPU)).place(226, 22, 70, 10), "Select CPU Type"));
    d.add(def::prompt("Clock:").place(176, 36));
    d.add(def::entry("@n_6", use(SVR.CLOCK)).place(226, 36, 30, 10));
    d.add(def::prompt("MHz").place(258, 36));
    d.add(def::prompt("RAM:").place(176, 50));
    d.add(def::entry("@n_6", use(SVR.MEMORY)).place(226, 50, 30, 10));
    d.add(def::prompt("MB").place(258, 50));
    d.add(def::prompt("Disk:").place(176, 64));
    d.add(def::entry("@n_6.2", use(SVR.STORAGE)).place(226, 64, 30, 10));
    d.add(def::prompt("GB").place(258, 64));
    // The entry is added before its prompt, which makes it 30 and the prompt 31. Swapping the two
    // would look the same on screen, since place() sets the position, but would break kSvrIp and
    // kServer.ip.
    rt::add(d, kSvrIp, def::entry(dict::IP_PICTURE, use(SVR.IPADDRESS)).place(226, 78, 70, 10));
    d.add(def::prompt("IP Address:").place(176, 78));
    d.add(def::prompt("Location:").place(8, 122));
    d.add(def::entry("@s40", use(SVR.LOCATION)).place(60, 122, 180, 10));
    d.add(def::prompt("Other:").place(8, 136));
    d.add(def::entry("@s60", use(SVR.COMMENTS)).place(60, 136, 270, 10));
    d.add(def::line().place(8, 166, 322, 1));
    rt::add(d, kSvrSystems, icon_button("Assigned Systems", "VLMSYSTM.ICO", 8, 172));
    rt::add(d, kSvrSoftware, icon_button("Software", "VLMSOFTW.ICO", 34, 172));
    rt::add(d, kSvrPrint, icon_button("Print", "VLMPRINT.ICO", 60, 172));
    rt::add(d, kSvrSave, saving(icon_button("Save", "VLMSAVE.ICO", 282, 172)));
    rt::add(d, kSvrExit, icon_button("Exit", "VLMCLOSE.ICO", 308, 172));

    // The server's lists run on the form's thread.
    ui::Child systems = asset_forms::assigned_systems(kSvrSystems, kServerKind, SVR.ASSETID);
    // Both changes have to be made before systems is copied into f.children below; later ones
    // would not reach the form.
    systems.procedure = UPDSYST1;
    systems.new_thread = false;
    // The list is handed its server through ASIDHOLD: before fills it from the record on screen
    // and returns true to let the list start, and reset puts it back to 0.
    ui::Child software{.button = kSvrSoftware,
                       .procedure = UPDNETS1,
                       .refused_on_insert = true,
                       .before =
                           [] {
                               ASIDHOLD = SVR->ASSETID;
                               return true;
                           },
                       .reset = [] { ASIDHOLD = 0; }};
    f.children = {systems, software, asset_forms::print_profile(kSvrPrint, kServerKind)};
    return f;
}

class ServerForm final : public asset_forms::AssetForm {
public:
    ServerForm() : AssetForm(server(), kServer) {}

protected:
    // Takes the CPU combo out of the family's handling: its events end here whether or not they
    // are acted on. The other controls go on to AssetForm, which was given their numbers in
    // kServer.
    void control_event(int control) override {
        if (control == kSvrCpu) {
            // Acts on an accepted value alone. The list lets a typed name stand, so a name new to
            // the catalogue can arrive here.
            if (window().event() == rt::Event::Accepted) steps::add_cpu(SVR->CPU.str());  // ADD_CPU
            return;
        }
        AssetForm::control_event(control);
    }
};

// ---- the hub --------------------------------------------------------------

enum HubControl : int {
    // Positions in adding order again: each prompt and its field make a pair, so the name is 4,
    // the model 6 and the port count 10. The line above the buttons is 27, and the buttons run
    // from 28 to 32.
    kHubName = 4,
    kHubModel = 6,
    kHubSerial = 8,
    kHubPorts = 10,
    kHubInasset = 20,
    kHubIp = 22,
    kHubSystems = 28,
    kHubPortList = 29,
    kHubPrint = 30,
    kHubSave = 31,
    kHubExit = 32
};

// Unlike the server, a hub names its port capacity, and does so twice: kHubPorts is the control
// and HUB.HUBCAP the field it shows. Headings are given for a change and a delete, while update
// stays empty.
const asset_forms::AssetMember kHub{
    .table = &FILEHUBS,
    .ERROR1 = "Hub Profile is Incomplete",
    .ERROR2 = "Inventory Item is Not Available",
    .model_type = kHubKind,
    .name = kHubName,
    .model = kHubModel,
    .serial = kHubSerial,
    .inasset = kHubInasset,
    .ip = kHubIp,
    .count = kHubPorts,
    .count_field = HUB.HUBCAP,
    .serial_key = HUB_ID_KEY,
    .ip_key = HUB_IP_KEY,
    .hub = false,
    .profile = asset_forms::Profile::hub,
    .asset_key_blanks_name = false,
    .change = {.heading = "Change Hub Profile",
               .hub = "Hub Assignments",
               .ip = "IP Address",
               .inasset = "Internal Asset Number",
               .profile = "System Assignments"},
    .update = {},
    .purge = {.heading = "Delete Hub Profile",
              .hub = "Hub Assignments",
              .ip = "IP Address",
              .inasset = "Internal Number",
              .profile = "System Assignments"},
};

class HubForm;
// The buttons ask the form, which exists once the declaration is taken.
using HubHandle = std::shared_ptr<const HubForm*>;
// Declared ahead of HubForm because the constructor calls it, and defined after the class because
// its button code calls inserting(), for which the class must be complete.
ui::FormDecl hubs(HubHandle form);

// Solves a circle: the declaration must exist before the base is built, yet its buttons must ask
// the finished form. A shared cell is made first, captured by the buttons, and filled once the
// base stands. The cell holds a plain address, so the form must stay where it was built.
class HubForm final : public asset_forms::AssetForm {
public:
    HubForm() : HubForm(std::make_shared<const HubForm*>(nullptr)) {}
    bool inserting() const { return LOCALREQUEST == request::Insert; }

protected:
    // An accepted serial number moves the user on to the port count. During accept-all the move is
    // left out, so a pass over the whole window does not pull the focus there. Serial events end
    // here and do not reach AssetForm.
    void control_event(int control) override {
        if (control == kHubSerial) {
            if (window().event() == rt::Event::Accepted && !window().in_accept_all()) window().select(kHubPorts);
            return;
        }
        AssetForm::control_event(control);
    }

private:
    // hubs() runs while the cell is still null, so it may capture the handle but must not look
    // through it. The body fills the cell after the base is complete.
    explicit HubForm(const HubHandle& self) : AssetForm(hubs(self), kHub) { *self = this; }
};

ui::FormDecl hubs(HubHandle form) {
    ui::FormDecl f;
    f.also = {&FILESTUP, &FILEIVHW, &FILEPHUB, &FILEIPAD, &FILEINAS};
    f.ok = kHubSave;
    f.cancel = kHubExit;
    f.keys = {{HUB_AS_KEY, "Asset Key"},
              {HUB_ID_KEY, "Serial ID Key"},
              {HUB_NM_KEY, "Name Key"},
              {HUB_IP_KEY, "IP Address Key"}};
    rt::WindowDef& d = f.window;
    d.title = "Update Network Hubs Assets";
    d.status_text = "Update Network Hubs";
    d.at = rt::Rect{10, 10, 339, 168};
    d.icon = "VLMHUBS1.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    d.add(def::prompt("Asset:").place(8, 8));
    d.add(def::string("@n_9", use(HUB.ASSETID)).place(60, 8, 40, 10));
    d.add(def::prompt("Name:").place(8, 22));
    rt::add(d, kHubName, with_message(def::entry("@s20", use(HUB.HUBNAME)).place(60, 22, 90, 10), "Hub Name"));
    d.add(def::prompt("Model:").place(8, 36));
    rt::add(d, kHubModel, with_message(def::drop_list("", use(HUB.MODEL)).place(60, 36, 100, 10), "Product Model"));
    d.add(def::prompt("Serial:").place(8, 50));
    rt::add(d, kHubSerial, with_message(def::entry("@s15", use(HUB.SERIALID)).place(60, 50, 70, 10), "Serial Number"));
    d.add(def::prompt("Ports:").place(8, 64));
    rt::add(d, kHubPorts, with_tip(def::entry("@n_3", use(HUB.HUBCAP)).place(60, 64, 20, 10), "Hub Port Capacity"));
    d.add(def::prompt("Make:").place(8, 78));
    d.add(def::string("@s30", use(HUB.MAKE)).place(60, 78, 100, 10));
    d.add(def::prompt("Vendor:").place(8, 92));
    d.add(def::string("@s30", use(HUB.VNAME)).place(60, 92, 100, 10));
    d.add(def::prompt("Install:").place(176, 8));
    d.add(with_message(def::entry("@d1", use(HUB.ISDATE)).place(226, 8, 50, 10), "Installation Date"));
    d.add(def::prompt("Cost:").place(176, 22));
    d.add(def::string("@N$11.2B", use(HUB.COST)).place(226, 22, 50, 10));
    asset_forms::layout::internal_number(d, FILEHUBS, 176, 36);
    rt::added(d, kHubInasset);
    asset_forms::layout::ip_address(d, FILEHUBS, 176, 50);
    rt::added(d, kHubIp);
    d.add(def::prompt("Location:").place(8, 108));
    d.add(def::entry("@s40", use(HUB.LOCATION)).place(60, 108, 180, 10));
    d.add(def::prompt("Other:").place(8, 122));
    d.add(def::entry("@s60", use(HUB.COMMENTS)).place(60, 122, 270, 10));
    d.add(def::line().place(8, 140, 322, 1));
    rt::add(d, kHubSystems, icon_button("Assigned Systems", "VLMSYSTM.ICO", 8, 146));
    rt::add(d, kHubPortList, icon_button("Port Assignments", "VLMPORTS.ICO", 34, 146));
    rt::add(d, kHubPrint, icon_button("Print", "VLMPRINT.ICO", 60, 146));
    rt::add(d, kHubSave, saving(icon_button("Save", "VLMSAVE.ICO", 282, 146)));
    rt::add(d, kHubExit, icon_button("Exit", "VLMCLOSE.ICO", 308, 146));

    // The hub's lists need a saved hub, and say so.
    auto saved = [form] {
        // Goes through the handle at press time, when it points at the running form. On an insert
        // the refusal is explained and false returned; otherwise nothing is shown.
        if (!(*form)->inserting()) return true;
        show_error("Please Save Record");
        return false;
    };
    ui::Child systems = asset_forms::assigned_systems(kHubSystems, kHubKind, HUB.ASSETID);
    systems.procedure = UPDSYST1;
    // The general refusal is switched off so that the press gets as far as before, where saved()
    // can show its own message.
    systems.refused_on_insert = false;
    // The earlier before is copied into fill first and then replaced. Since && stops at a false
    // saved(), fill() does not run for a hub that has yet to be saved.
    systems.before = [saved, fill = systems.before] { return saved() && fill(); };
    ui::Child ports{.button = kHubPortList,
                    .procedure = UPDHBDEV,
                    .before =
                        [saved] {
                            // The ports are being given out elsewhere.
                            if (ui::open_count("UPDSYST2") >= 1) {
                                // This test comes first: with UPDSYST2 open, even an unsaved hub
                                // gets this message and not the one about saving.
                                show_error("Please Complete Hub Assignment");
                                return false;
                            }
                            if (!saved()) return false;
                            // Reached only when both tests have passed, so a refused press leaves
                            // ASIDHOLD as it was.
                            ASIDHOLD = HUB->ASSETID;
                            return true;
                        },
                    .reset = [] { ASIDHOLD = 0; }};
    f.children = {systems, ports, asset_forms::print_profile(kHubPrint, kHubKind)};
    return f;
}

}  // namespace

namespace asset_forms::members {
// kHub has internal linkage, so other files reach it through this reference. It names the same
// object; nothing is copied.
const AssetMember& hub = kHub;
}

void FORMSRVR() { ServerForm().run(); }
// The temporary form lives until run() has returned, which keeps the address in the hub's handle
// valid while buttons can be pressed.
void FORMHUBS() { HubForm().run(); }
