// UPDSERVR and UPDNHUBS of this program, the asset registers' declarations
// with this program's texts and buttons, and their forms. Neither form edits
// its asset; the hub form deletes a hub with every row that copies or points
// at it, in the delete's one transaction.
#include "config/servers_hubs.h"
#include "runtime/core/control_names.h"

#include "asset_forms/asset_form.h"
#include "asset_forms/register_decl.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;

constexpr const char* kHelp = "Assets Management";
constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";
constexpr int kBeepFrequency = 150, kBeepLength = 16;
// Both forms start the same kSystems procedure, so this number, put in ASTYHOLD, is what marks the
// id in ASIDHOLD as a server's or a hub's.
constexpr std::uint8_t kServerKind = 1, kHubKind = 2;

// Started on threads of their own: this program's variants of the lists.
const services::ByName kSystems{"UPDSYST1", "System Assignment"};
const services::ByName kSoftware{"UPDNETS1", "Server Software"};
const services::ByName kPorts{"UPDHBDEV", "Attach Devices"};

// Control numbers count from 1 and the container from 0, so control 2 is element 1. A number out
// of range throws from at(), and 0 does too, since it wraps to a huge index. The reference holds
// only while no control is added to the window.
rt::ControlDef& control(ui::BrowseDecl& b, int n) { return b.window.controls.at(static_cast<std::size_t>(n - 1)); }

// The control stays in its place, hidden and disabled, so the numbers of those after it do not
// shift. It also gives up being the default, or the default button would be one that nobody can
// see.
void hide(rt::ControlDef& c) {
    c.hidden = c.disabled = true;
    c.default_button = false;
}

// The register's texts and help, as this program shows them.
void retitle(ui::BrowseDecl& b, const char* title) {
    b.window.title = title;
    b.window.status_text = title;
    b.window.help_keyword = kHelp;
    // Zero means the register has no help button, and control() must not be called with it.
    if (b.controls.help) control(b, b.controls.help).action = rt::StdAction::Help;
}

// The asset register's buttons, put to other uses here: its Insert views
// (the default), its Change inserts, and that and its Delete are hidden.
enum RegisterButton : int { kRegisterInsert = 2, kRegisterChange = 3, kRegisterDelete = 4 };

// Works on a copy of the asset register's declaration, so a change to the register there shows
// here too, apart from what is set below.
ui::BrowseDecl servers() {
    ui::BrowseDecl b = asset_forms::UPDSERVR_declaration();
    retitle(b, "Update System Server Profiles");
    // This was the register's Insert button. The text alone does not change what it does; the
    // roles are moved further down.
    rt::ControlDef& view = control(b, kRegisterInsert);
    view.text = "&View";
    view.default_button = true;
    rt::ControlDef& insert = control(b, kRegisterChange);
    insert.text = "&Insert";
    hide(insert);
    hide(control(b, kRegisterDelete));
    // The two roles trade places: control 2 now asks for a change, which the form shows as a view,
    // and control 3 for an insert. Text and role must be kept together, or a button marked View
    // would start an insert.
    b.controls.change = kRegisterInsert;
    b.controls.insert = kRegisterChange;
    b.form = FORMSYSVR;
    return b;
}

// Unlike servers(), the roles stay as the register has them: Insert is hidden and the Change
// button is only renamed, so control 3 still asks for a change.
ui::BrowseDecl hubs() {
    ui::BrowseDecl b = asset_forms::UPDNHUBS_declaration();
    retitle(b, "Update System Hub Profiles");
    hide(control(b, kRegisterInsert));
    control(b, kRegisterChange).text = "&View";
    hide(control(b, kRegisterDelete));
    // The flag is read each time the condition is called, not when the declaration is built, so a
    // change of OPN_FLAG1 in between counts.
    b.refuse_open = {
        .when = [] { return OPN_FLAG1 != 0; }, .text = "Please Complete Systems Update", .icon = rt::Icon::Information};
    b.form = FORMSYHUB;
    return b;
}

// Adds exactly one control, a string that cannot be typed into. The numbers of the controls depend
// on that, and so does rt::added when it follows a call to name the control just added.
void add_shown(rt::WindowDef& d, const char* picture, rt::FieldRef f, int x, int y, int w) {
    d.add(def::string(picture, ui::field_use(f)).place(x, y, w, 10));
}

// ---------------------------------------------------------------- FORMSYSVR

enum ServerControl : int { kServerSystems = 33, kServerSoftware = 34, kServerExit = 35 };

// The control numbers in ServerControl are places in the order of the add calls below: 32 texts,
// fields and lines come first, then the two buttons as 33 and 34 and Exit as 35.
ui::FormDecl server_form() {
    ui::FormDecl f;
    f.table = &FILESRVR;
    f.also = {&FILESTUP, &FILEPSVR};
    // Exit is the form's cancel button and no OK button is named, so there is no button that
    // saves.
    f.cancel = kServerExit;
    // The form refuses inserts and deletes itself, so it does not rely on the list's buttons being
    // hidden.
    f.insert = f.del = false;
    f.closing = ui::Closing::CancelPrompt;
    // Each child gets its asset through globals: before fills them from the current record and
    // reset puts them back to 0. A button that needs another value must set it in before and clear
    // it in reset.
    f.children = {{.button = kServerSystems,
                   .procedure = kSystems,
                   .new_thread = true,
                   .before =
                       [] {
                           // Taken from the record at the moment the button is pressed, as the
                           // started procedure has a thread of its own and is given the id only
                           // through ASIDHOLD.
                           ASIDHOLD = SVR->ASSETID;
                           ASTYHOLD = kServerKind;
                           return true;
                       },
                   .reset =
                       [] {
                           ASIDHOLD = 0;
                           ASTYHOLD = 0;
                       }},
                  {.button = kServerSoftware,
                   .procedure = kSoftware,
                   .new_thread = true,
                   .before =
                       [] {
                           // The software list is given the id alone; ASTYHOLD is neither set nor
                           // cleared by this button.
                           ASIDHOLD = SVR->ASSETID;
                           return true;
                       },
                   .reset = [] { ASIDHOLD = 0; }}};
    // A reference into f, so the controls added through d are part of the declaration that is
    // returned.
    rt::WindowDef& d = f.window;
    d.title = "System Server Profiles";
    d.status_text = "Update System Server Profiles";
    d.icon = "VLMSERV1.ICO";
    d.at = rt::Rect{10, 10, 337, 165};
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu;
    constexpr int L = 8, F = 52, R = 176, RF = 214;
    d.add(def::prompt("Server:").place(L, 8));
    add_shown(d, "@s30", SVR.MAKE, F, 22, 120);
    d.add(def::prompt("Make:").place(L, 22));
    d.add(def::prompt("Model:").place(L, 36));
    add_shown(d, "@s30", SVR.MODEL, F, 36, 120);
    d.add(def::prompt("Asset:").place(R, 8));
    add_shown(d, "@n_6", SVR.ASSETID, RF, 8, 40);
    d.add(def::prompt("IP Address:").place(R, 22));
    add_shown(d, kIp, SVR.IPADDRESS, RF, 22, 70);
    add_shown(d, "@s35", SVR.SVRNAME, F, 8, 120);
    d.add(def::line().place(L, 135, 321, 1));
    d.add(def::prompt("Serial:").place(L, 50));
    add_shown(d, "@s20", SVR.SERIALID, F, 50, 90);
    d.add(def::string("MHz").place(RF + 24, 50));
    d.add(def::prompt("CPU:").place(L, 64));
    add_shown(d, "@n_4", SVR.CLOCK, RF, 50, 22);
    add_shown(d, "@s20", SVR.CPU, F, 64, 90);
    d.add(def::prompt("Clock:").place(R, 50));
    d.add(def::string("MB").place(RF + 32, 64));
    d.add(def::prompt("Disk:").place(R, 78));
    d.add(def::prompt("RAM:").place(R, 64));
    add_shown(d, "@n_6", SVR.MEMORY, RF, 64, 30);
    add_shown(d, "@n_6.2", SVR.STORAGE, RF, 78, 30);
    d.add(def::string("GB").place(RF + 32, 78));
    d.add(def::prompt("Install:").place(L, 78));
    add_shown(d, "@d1", SVR.ISDATE, F, 78, 50);
    add_shown(d, "@s35", SVR.VNAME, F, 92, 150);
    d.add(def::prompt("Other:").place(L, 120));
    add_shown(d, "@s35", SVR.COMMENTS, F, 120, 150);
    d.add(def::prompt("Location:").place(L, 106));
    add_shown(d, "@s35", SVR.LOCATION, F, 106, 150);
    d.add(def::prompt("Vendor:").place(L, 92));
    rt::add(d, kServerSystems, def::icon_button("VLMNETW1.ICO", "System Assignment").place(L, 143, 22, 16));
    rt::add(d, kServerSoftware, def::icon_button("VLMWKSSW.ICO", "Server Software").place(L + 26, 143, 22, 16));
    auto exit = def::icon_button("VLMCLOSE.ICO", "Exit").place(307, 143, 22, 16);
    // Enter closes the form, as there is nothing to save.
    exit.default_button = true;
    rt::add(d, kServerExit, exit);
    return f;
}

// ---------------------------------------------------------------- FORMSYHUB

enum HubControl : int {
    // These count the add calls of hub_form from 1, not the rows on the screen: the name stands in
    // the first row but is the ninth control added. CHK_FIELDS selects controls by these numbers,
    // so they must follow any change of that order.
    kHubName = 9,
    kHubModel = 7,
    kHubSerial = 14,
    kHubPorts = 16,
    kHubExit = 22,
    kHubSystems = 23,
    kHubDevices = 24
};

// Names neither an OK nor a cancel button: HubForm::event deals with Exit itself. Deletes are not
// switched off as in server_form, because HubForm::purge serves them.
ui::FormDecl hub_form() {
    ui::FormDecl f;
    f.table = &FILEHUBS;
    f.also = {&FILESTUP, &FILEPHUB};
    // A delete also touches the tables of the hub's purge, so the form has to name them as well.
    // The three already given above are skipped, so as not to name them twice.
    for (const rt::TableDecl* t : asset_forms::purge_tables(asset_forms::members::hub))
        if (t != &FILEHUBS && t != &FILESTUP && t != &FILEPHUB) f.also.push_back(t);
    f.first = kHubName;
    f.closing = ui::Closing::CancelPrompt;
    // The same passing of the asset through globals as in server_form. Both buttons are refused on
    // an insert, when the hub has no saved row yet.
    f.children = {{.button = kHubSystems,
                   .procedure = kSystems,
                   .new_thread = true,
                   .refused_on_insert = true,
                   .before =
                       [] {
                           ASIDHOLD = HUB->ASSETID;
                           ASTYHOLD = kHubKind;
                           return true;
                       },
                   .reset =
                       [] {
                           ASIDHOLD = 0;
                           ASTYHOLD = 0;
                       }},
                  {.button = kHubDevices,
                   .procedure = kPorts,
                   .new_thread = true,
                   .refused_on_insert = true,
                   .before =
                       [] {
                           ASIDHOLD = HUB->ASSETID;
                           return true;
                       },
                   .reset = [] { ASIDHOLD = 0; }}};
    rt::WindowDef& d = f.window;
    d.title = "Update System Hub Profiles";
    d.status_text = "Update System Hub Profiles";
    d.icon = "VLMHUBS1.ICO";
    d.at = rt::Rect{10, 10, 329, 132};
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu;
    constexpr int L = 8, F = 52, R = 176, RF = 214;
    d.add(def::prompt("Hub:").place(L, 8));
    d.add(def::prompt("Make:").place(L, 22));
    add_shown(d, "@s30", HUB.MAKE, F, 22, 120);
    d.add(def::prompt("Other:").place(L, 78));
    add_shown(d, "@s30", HUB.COMMENTS, F, 78, 120);
    d.add(def::prompt("Model:").place(L, 36));
    add_shown(d, "@s30", HUB.MODEL, F, 36, 120);
    // Gives the number expected of the control added just before, so it must stay directly behind
    // that call. The same holds for the other three.
    rt::added(d, kHubModel);
    d.add(def::prompt("Asset:").place(R, 8));
    add_shown(d, "@s30", HUB.HUBNAME, F, 8, 120);
    rt::added(d, kHubName);
    add_shown(d, "@n_6", HUB.ASSETID, RF, 8, 40);
    d.add(def::prompt("IP Address:").place(R, 22));
    add_shown(d, kIp, HUB.IPADDRESS, RF, 22, 70);
    d.add(def::prompt("Serial:").place(L, 50));
    add_shown(d, "@s20", HUB.SERIALID, F, 50, 90);
    rt::added(d, kHubSerial);
    d.add(def::prompt("Ports:").place(R, 36));
    add_shown(d, "@n_3", HUB.HUBCAP, RF, 36, 20);
    rt::added(d, kHubPorts);
    d.add(def::prompt("Location:").place(L, 64));
    d.add(def::prompt("Install:").place(R, 50));
    add_shown(d, "@s30", HUB.LOCATION, F, 64, 120);
    add_shown(d, "@d1", HUB.ISDATE, RF, 50, 50);
    d.add(def::line().place(L, 103, 313, 1));
    auto exit = def::icon_button("VLMCLOSE.ICO", "Exit").place(299, 110, 22, 16);
    exit.default_button = true;
    rt::add(d, kHubExit, exit);
    rt::add(d, kHubSystems, def::icon_button("VLMSYSTM.ICO", "System Assignment").place(L, 110, 22, 16));
    rt::add(d, kHubDevices, def::icon_button("VLMPORTS.ICO", "Attach Devices").place(L + 26, 110, 22, 16));
    return f;
}

class HubForm final : public ui::Form {
public:
    HubForm() : ui::Form(hub_form()) {}

protected:
    // Exit checks the hub, then closes as completed whatever it found.
    bool event() override {
        // False leaves every other event to the base form; true says that Exit has been dealt with
        // here.
        if (window().field() != kHubExit || window().event() != rt::Event::Accepted) return false;
        // Comes before end(), so that the message appears while the form is still open.
        CHK_FIELDS();
        end(response::Completed);
        return true;
    }

    // With the hub, in the delete's transaction: what the asset program's hub
    // form removes with it.
    bool purge() override {
        // Uses the same members::hub as the table list in hub_form, so the tables named there and
        // those purged here go together. The callback hands what it is given to later() and does
        // not run it itself, and the purge's own result goes back to the form.
        return asset_forms::purge_asset(asset_forms::members::hub, [this](std::function<void()> told) { later(told); });
    }

private:
    // Finds the first missing value only, in the order name, model, ports, serial. With a blank
    // model and 0 ports, failed becomes 7, the model is selected, and the ports are not looked at.
    void CHK_FIELDS() {
        int failed = 0;
        if (HUB->HUBNAME.blank()) failed = kHubName;
        else if (HUB->MODEL.blank()) failed = kHubModel;
        else if (HUB->HUBCAP == 0) failed = kHubPorts;
        else if (HUB->SERIALID.blank()) failed = kHubSerial;
        // Control numbers start at 1, which leaves 0 free to mean that nothing is missing.
        if (!failed) return;
        rt::beep(kBeepFrequency, kBeepLength);
        window().select(failed);
        rt::message("Hub Profile is Incomplete", "Processing Error", rt::Icon::Information, rt::button::Ok);
    }
};

}  // namespace

void config::UPDSERVR() { ui::Browse(servers()).run(); }
void config::UPDNHUBS() { ui::Browse(hubs()).run(); }
// The plain form class is enough here, as the server form has no check on Exit and no purge.
void FORMSYSVR() { ui::Form(server_form()).run(); }
void FORMSYHUB() { HubForm().run(); }
