// UPDPSVR and UPDPHUB with their forms FORMPSVR and FORMPHUB: one
// declaration each, the hub's told as its differences. Nothing of a profile
// is typed: the drop list picks the asset, whose record the profile copies,
// tagged with the system open in FORMSYSTM.
#include "config/network_profiles.h"

#include <string>

#include "common/dictionary/decl.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "config/system_profiles.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;
using rt::Align;

constexpr int kBeepFrequency = 150, kBeepLength = 16;
constexpr const char* kIp = "@P<<#.<<#.<<#.<<#P";

// What the server and hub kinds differ in.
struct Kind {
    // The table the list shows and the form saves to. The asset table below is only read here: the
    // form looks up the chosen asset there and copies its record.
    const rt::TableDecl* profiles;  // FILEPSVR
    const rt::TableDecl* assets;    // FILESRVR
    rt::FieldRef name, sysid, sysname, model, location;
    // Orders the list and serves its locator. sys_key below is used by run_form alone, to count
    // one system's profiles.
    rt::Key by_name;          // of the profiles
    rt::Key sys_key;          // of the profiles, on the system id
    // The name in the asset record, and asset_key is the key over it. The form puts the profile's
    // chosen name here and reads the asset by that key.
    rt::FieldRef asset_name;  // SVR.SVRNAME
    rt::Key asset_key;        // SVR_NM_KEY
    const char* counter;
    // Points at the global that run_form overwrites with the new count each time the form returns,
    // so FORMSYSTM can see the result.
    std::int16_t* count;  // SRVNHOLD
    void (*form)();
};

// The values go by position. Five field references stand in a row with one type, so a swapped
// pair, say MODEL and LOCATION, would still compile and show each under the other's heading.
const Kind kServers{&FILEPSVR,  &FILESRVR,   PSV.SVRNAME, PSV.SYSID,  PSV.SYSNAME, PSV.MODEL, PSV.LOCATION,
                    PSV_NM_KEY, PSV_SYS_KEY, SVR.SVRNAME, SVR_NM_KEY, "UPDPSVR",   &SRVNHOLD, FORMPSVR};
const Kind kHubs{&FILEPHUB,  &FILEHUBS,   PHB.HUBNAME, PHB.SYSID,  PHB.SYSNAME, PHB.MODEL, PHB.LOCATION,
                 PHB_NM_KEY, PHB_SYS_KEY, HUB.HUBNAME, HUB_NM_KEY, "UPDPHUB",   &HUBNHOLD, FORMPHUB};

// ---------------------------------------------------------------- the lists

ui::BrowseDecl list_declaration(const Kind& k) {
    // The kind is told by its address, so k must be kHubs itself. A copy of kHubs would be taken
    // for a server kind and get the server texts and tables.
    const bool hubs = &k == &kHubs;
    ui::BrowseDecl b;
    b.table = k.profiles;
    // The widths add up to 72 + 80 + 90 = 242 for servers and, with Ports, to 72 + 70 + 70 + 20 =
    // 232 for hubs, both within the window's 266.
    b.columns = {{k.name, {"Name", "@s20", 72, Align::Left, 2}},
                 {k.model, {"Model", "@s40", hubs ? 70 : 80, Align::Left, 2}},
                 {k.location, {"Location", "@s40", hubs ? 70 : 90, Align::Left, 2}}};
    // Added for hubs alone, because HUBCAP is a field of the hub profile and the server list has
    // no such column.
    if (hubs) b.columns.push_back({PHB.HUBCAP, {"Ports", "@n_3", 20, Align::Right, 2}});
    b.sorts = {{.key = k.by_name, .locator = k.name}};
    b.tables =
        hubs ? std::vector<const rt::TableDecl*>{&FILESYSM} : std::vector<const rt::TableDecl*>{&FILESRVR, &FILESYSM};
    ui::toolbar_window(b, {.title = hubs ? "Marlo/Velmora Network Hubs" : "Marlo/Velmora File Servers",
                           .icon = hubs ? "VLMHUBS1.ICO" : "VLMSERV1.ICO",
                           .message = hubs ? "Browsing Net Hub Profiles" : "Browsing Server Profiles",
                           .width = 266,
                           .height = 128,
                           .change_text = "&View"});
    b.window.font = {"Times New Roman", 8};
    b.open_counter = k.counter;
    b.form = k.form;
    // The system's rows, served by the view; the system is the one open in
    // FORMSYSTM when the list opens.
    b.filter = [sysid = k.sysid] { return rt::where::eq(rt::field(sysid), std::int64_t{SYSNHOLD}); };
    return b;
}

class ProfileList final : public ui::Browse {
public:
    // The base is built before kind_ is bound, so the declaration has to be made from the
    // parameter k and not from the member.
    explicit ProfileList(const Kind& k) : ui::Browse(list_declaration(k)), kind_(k) {}

protected:
    // A new profile's system.
    void before_open() override {
        SYS->SYSID = SYSNHOLD;
        // Goes through kind_, so the same line fills PSV.SYSID for the server list and PHB.SYSID
        // for the hub list. The system record's own id is set beside it, to keep the two in step.
        rt::field(kind_.sysid).set(std::int64_t{SYSNHOLD});
    }

private:
    // A reference, so the Kind must outlive the list. The two kinds are constants of this
    // namespace and do.
    const Kind& kind_;
};

// ---------------------------------------------------------------- the forms

// Where each form has its controls.
struct Controls {
    int list, save, exit, action;
};
// Each number is a control's place, counted from 1, in the order the window function adds them. In
// server_window the list is added second, Save 35th, Exit 36th and the action text 37th. A control
// added or moved before one of these means new numbers here.
constexpr Controls kServerControls{2, 35, 36, 37};
// Counted the same way in hub_window, where the drop list is only the eighth control added
// although it stands in the first row.
constexpr Controls kHubControls{8, 24, 25, 26};

// Both windows start with the asset's prompt, where the form's focus starts.
enum Control : int { kAssetPrompt = 1 };

// The order of the add calls is not the order on the screen, and it matters: kServerControls
// counts on it. Move a control by its coordinates, not by moving its line.
void server_window(rt::WindowDef& d) {
    d.title = "Update Server Profiles";
    d.status_text = "Update File Server Profiles";
    d.icon = "VLMSERV1.ICO";
    d.at = rt::Rect{10, 10, 337, 162};
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    // Makes a display string over a profile field, not an entry, so the copied asset values can be
    // seen but not typed over.
    auto shown = [&](const char* picture, rt::FieldRef f, int x, int y, int w) {
        auto e = def::string(picture, use(f)).place(x, y, w, 10);
        return e;
    };
    // Left prompts, left fields, right prompts and right fields each share one x, and the rows are
    // mostly 14 apart.
    constexpr int L = 8, F = 52, R = 176, RF = 214;
    rt::add(d, kAssetPrompt, def::prompt("Server:").place(L, 8));
    // The list is bound to the profile's name while its rows come from the asset table, as
    // form_declaration sets in f.lists. The choice thus lands in the profile, and control_event
    // looks the asset up from there.
    auto list = def::drop_list("", use(PSV.SVRNAME)).place(F, 8, 96, 10);
    list.columns = {def::column("", "@s20", 96)};
    list.drop = 5;
    list.tip = "File Server Name";
    d.add(list);
    d.add(def::prompt("IP Address:").place(R, 8));
    d.add(shown(kIp, PSV.IPADDRESS, RF, 8, 70));
    d.add(shown("@s30", PSV.MAKE, F, 22, 120));
    d.add(def::prompt("Make:").place(L, 22));
    d.add(def::prompt("System:").place(R, 22));
    d.add(def::prompt("Model:").place(L, 36));
    d.add(shown("@s30", PSV.MODEL, F, 36, 120));
    d.add(shown("@s30", PSV.SYSNAME, RF, 22, 110));
    d.add(def::prompt("Asset:").place(R, 36));
    d.add(shown("@n_6", PSV.ASSETID, RF, 36, 40));
    d.add(def::line().place(L, 50, 321, 1));
    d.add(def::prompt("Serial:").place(L, 56));
    d.add(shown("@s20", PSV.SERIALID, F, 56, 90));
    // The unit follows its field: CLOCK starts at 214 and is 22 wide, ending at 236, and this text
    // starts at 238.
    d.add(def::string("MHz").place(RF + 24, 56));
    d.add(def::prompt("CPU:").place(L, 70));
    d.add(shown("@n_4", PSV.CLOCK, RF, 56, 22));
    d.add(shown("@s20", PSV.CPU, F, 70, 90));
    d.add(def::prompt("Clock:").place(R, 56));
    d.add(def::string("MB").place(RF + 32, 70));
    d.add(def::prompt("Disk:").place(R, 84));
    d.add(def::prompt("RAM:").place(R, 70));
    d.add(shown("@n_6", PSV.MEMORY, RF, 70, 30));
    d.add(shown("@n_6.2", PSV.STORAGE, RF, 84, 30));
    d.add(def::string("GB").place(RF + 32, 84));
    d.add(def::prompt("Install:").place(L, 84));
    d.add(shown("@d1", PSV.ISDATE, F, 84, 50));
    d.add(shown("@s35", PSV.VNAME, F, 98, 150));
    d.add(def::prompt("Other:").place(L, 112));
    d.add(shown("@s35", PSV.COMMENTS, F, 112, 150));
    d.add(def::prompt("Location:").place(L, 126));
    d.add(shown("@s35", PSV.LOCATION, F, 126, 150));
    d.add(def::prompt("Vendor:").place(L, 98));
    auto save = def::icon_button("VLMSAVE.ICO", "Save").place(283, 140, 22, 16);
    save.default_button = true;
    d.add(save);
    d.add(def::icon_button("VLMCLOSE.ICO", "Exit").place(307, 140, 22, 16));
    // This string has no field. It is the control numbered action in kServerControls, which
    // form_declaration names as the place for the action text.
    d.add(def::string("@S40").place(L, 144, 160, 10));
}

// Built like server_window, with its own order of controls: kHubControls must be changed along
// with any control added, removed or moved here.
void hub_window(rt::WindowDef& d) {
    d.title = "Update Network Hub Profiles";
    d.status_text = "Update Network Hub Profiles";
    d.icon = "VLMHUBS1.ICO";
    d.at = rt::Rect{10, 10, 329, 130};
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto shown = [&](const char* picture, rt::FieldRef f, int x, int y, int w) {
        return def::string(picture, use(f)).place(x, y, w, 10);
    };
    constexpr int L = 8, F = 52, R = 176, RF = 214;
    rt::add(d, kAssetPrompt, def::prompt("Hub:").place(L, 8));
    d.add(def::prompt("IP Address:").place(R, 8));
    d.add(shown(kIp, PHB.IPADDRESS, RF, 8, 70));
    d.add(def::prompt("Make:").place(L, 22));
    d.add(shown("@s30", PHB.MAKE, F, 22, 120));
    d.add(def::prompt("Other:").place(L, 78));
    d.add(shown("@s35", PHB.COMMENTS, F, 78, 150));
    // The eighth control added, which is the list number in kHubControls. control_event compares
    // against that number, so a shift would leave a choice without its copy.
    auto list = def::drop_list("", use(PHB.HUBNAME)).place(F, 8, 96, 10);
    list.columns = {def::column("", "@s20", 96)};
    list.drop = 5;
    list.tip = "HUB Name";
    d.add(list);
    d.add(def::prompt("System:").place(R, 22));
    d.add(def::prompt("Model:").place(L, 36));
    d.add(shown("@s30", PHB.MODEL, F, 36, 120));
    d.add(shown("@s30", PHB.SYSNAME, RF, 22, 110));
    d.add(def::prompt("Asset:").place(R, 36));
    d.add(shown("@n_6", PHB.ASSETID, RF, 36, 40));
    d.add(def::prompt("Serial:").place(L, 50));
    d.add(shown("@s20", PHB.SERIALID, F, 50, 90));
    d.add(def::prompt("Ports:").place(R, 50));
    d.add(shown("@n_3", PHB.HUBCAP, RF, 50, 20));
    d.add(def::prompt("Location:").place(L, 64));
    d.add(def::prompt("Install:").place(R, 64));
    d.add(shown("@s30", PHB.LOCATION, F, 64, 120));
    d.add(shown("@d1", PHB.ISDATE, RF, 64, 50));
    d.add(def::line().place(L, 94, 313, 1));
    auto save = def::icon_button("VLMSAVE.ICO", "Save").place(275, 104, 22, 16);
    save.default_button = true;
    d.add(save);
    d.add(def::icon_button("VLMCLOSE.ICO", "Exit").place(299, 104, 22, 16));
    d.add(def::string("@S40").place(L, 108, 160, 10));
}

// Everything that depends on the kind is settled here, so ProfileForm can work through Kind and
// Controls and asks for the kind itself only where the copy and the refusal text differ.
ui::FormDecl form_declaration(const Kind& k) {
    const bool hubs = &k == &kHubs;
    const Controls& c = hubs ? kHubControls : kServerControls;
    ui::FormDecl f;
    f.table = k.profiles;
    // The form reads two more tables besides its own: the assets, when one is chosen, and the
    // systems, in take_system.
    f.also = {k.assets, &FILESYSM};
    f.ok = c.save;
    f.cancel = c.exit;
    f.first = kAssetPrompt;
    if (hubs)
        f.keys = {{PHB_AS_KEY, "Asset Key"},
                  {PHB_IP_KEY, "IP Address Key"},
                  {PHB_ID_KEY, "ID Key"},
                  {PHB_NM_KEY, "Name Key"}};
    else f.keys = {{PSV_AS_KEY, "Asset Key"}};
    // A profile is never rewritten here: a change only shows it.
    f.view = true;
    f.action = ui::ActionShown::Control;
    f.action_control = c.action;
    // The rows are asset names in name order. An empty asset table shows the hint, which tells the
    // user where assets are added, since this form cannot add one.
    f.lists = {{.control = c.list,
                .source = k.asset_name,
                .order = k.asset_key,
                .empty_hint = hubs ? "No hub yet: hubs are added in vlmasset, Hardware, Hubs"
                                   : "No server yet: servers are added in vlmasset, Hardware, Servers"}};
    f.refill_lists = false;
    if (hubs) hub_window(f.window);
    else server_window(f.window);
    return f;
}

class ProfileForm final : public ui::Form {
public:
    explicit ProfileForm(const Kind& k)
        : ui::Form(form_declaration(k)), kind_(k), controls_(&k == &kHubs ? kHubControls : kServerControls) {}

protected:
    void before_snapshot() override {
        // For an existing profile the system's id and name are taken again from the system record,
        // so a system renamed since the profile was added shows its present name. A delete request
        // leaves the row as read.
        if (ORIGINALREQUEST == request::Change) take_system();
    }
    bool initial_values() override {
        // Returns true even when the system is not found, as take_system then simply leaves the
        // fields alone.
        take_system();
        return true;
    }

    // Choosing an asset is what fills a new profile: the name finds the asset record, the record
    // is copied over the profile, the system is put back on it and the window is redrawn.
    void control_event(int control) override {
        if (control != controls_.list) return;
        // Only an insert copies. On other requests a choice in the list just moves the focus to
        // Save, so an existing profile is never overwritten with the asset's present values.
        if (LOCALREQUEST != request::Insert) {
            window().select(controls_.save);
            return;
        }
        rt::Table& assets = rt::table(*kind_.assets);
        // The record is emptied before the name is set, so the read by key starts from the name
        // alone and not from what an earlier read left behind.
        assets.clear();
        rt::field(kind_.asset_name).set(rt::field(kind_.name).str());
        assets.get(kind_.asset_key);
        // With no asset of that name the profile stays as it was and nothing is redrawn.
        if (rt::table_error() != rt::code::none) return;
        // The hub profile lacks the hub's server; a server's copies whole.
        if (&kind_ == &kHubs)
            dict::copy_by_name(FILEPHUB, dict::current_record(FILEPHUB), FILEHUBS, dict::current_record(FILEHUBS));
        else dict::copy_whole(FILEPSVR, FILESRVR);
        // Has to come after the copy, so that the profile ends with the open system's id and name
        // whatever the copy wrote into those fields.
        take_system();
        window().display();
    }

    bool before_pass() override {
        // A blank name on an insert means no asset was chosen, so there is nothing to save. Other
        // requests pass at once, even with a blank name.
        if (LOCALREQUEST != request::Insert || !rt::field(kind_.name).blank()) return true;
        rt::beep(kBeepFrequency, kBeepLength);
        return refuse_value(controls_.list, &kind_ == &kHubs ? "choose a hub (hubs are added in vlmasset, Hardware, Hubs)"
                                                             : "choose a server (servers are added in vlmasset, "
                                                               "Hardware, Servers)");
    }

private:
    // The system open in FORMSYSTM, its name cut to the profile's 20.
    void take_system() {
        // Reads the system by SYSNHOLD through the shared SYS record, so whatever system that
        // record held before is replaced.
        rt::Table& sys = rt::table(FILESYSM);
        sys.clear();
        SYS->SYSID = SYSNHOLD;
        sys.get(SYS_SYS_KEY);
        // When the read fails, the profile keeps the id and name it has. before_open has already
        // set the id for a new one.
        if (rt::table_error() != rt::code::none) return;
        rt::field(kind_.sysid).set(std::int64_t{SYS->SYSID});
        rt::field(kind_.sysname).set(SYS->SYSNAME.str());
    }

    const Kind& kind_;
    Controls controls_;
};

void run_form(const Kind& k) {
    // The form is a temporary and is gone when this statement ends. The count after it therefore
    // sees the table as the form left it, whether the user saved, deleted or cancelled.
    ProfileForm(k).run();
    *k.count = systems::count_rows(SYSNHOLD, k.sysid, k.sys_key);
}

}  // namespace

void UPDPSVR() { ProfileList(kServers).run(); }
void UPDPHUB() { ProfileList(kHubs).run(); }
void FORMPSVR() { run_form(kServers); }
void FORMPHUB() { run_form(kHubs); }
