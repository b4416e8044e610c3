// UPDSYST1 and FORMSYS1: the systems a server or hub belongs to. A server
// has a configuration row per system, a hub at most one. The list and its
// form work for the asset the list was called or started for.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "asset_forms/systems.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/steps/asset_steps.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;
using rt::Align;

// Shows the systems an asset is assigned to and lets the user assign or remove one. SystemsList
// walks the system table and keeps a row when has_row finds the asset's configuration row for it;
// SystemForm adds or erases that configuration row and never writes the system itself. Which table
// is used, server or hub, follows from the kind in Assigned. The system is passed around in SYS's
// buffer, so the right system has to be loaded there before has_row, ADD_SYSTEM or delete_record
// runs.
constexpr std::uint8_t kServer = 1, kHub = 2;

// The asset a list was started for: the holds as its starter set them.
struct Assigned {
    std::int32_t asset = 0;
    // The default 0 is neither kind, and has_row finds nothing for it.
    std::uint8_t kind = 0;  // 1 server, 2 hub
};

// The asset's configuration row for the system in SYS's buffer, read into
// its table's buffer; false when it has none.
bool has_row(const Assigned& a) {
    // Returns before any table call, so table_error() then says nothing about this lookup;
    // delete_record tests the kind first for that reason.
    if (a.kind != kServer && a.kind != kHub) return false;
    const bool server = a.kind == kServer;
    rt::Table& t = rt::table(server ? FILEPSVR : FILEPHUB);
    // The buffer is cleared and only the two key fields are set, so nothing of an earlier row
    // remains in it when the lookup fails.
    t.clear();
    if (server) {
        PSV->ASSETID = a.asset;
        PSV->SYSID = SYS->SYSID;
    } else {
        PHB->ASSETID = a.asset;
        PHB->SYSID = SYS->SYSID;
    }
    // On success the row stays in the buffer, where delete_record erases it.
    t.get(server ? PSV_AS_KEY : PHB_AS_KEY);
    return rt::table_error() == 0;
}

// ---------------------------------------------------------------- FORMSYS1

enum Control : int { kSystem = 1, kOk = 14, kAction = 15, kCancel = 16 };
constexpr const char* ERROR1 = "System Assignment Incomplete";

// A hub's row refused by one of its unique keys, named as the hub-profile
// form names them, in its order.
const ui::KeyDescription kHubKeys[] = {
    {PHB_AS_KEY, "Asset Key"}, {PHB_IP_KEY, "IP Address Key"}, {PHB_ID_KEY, "ID Key"}, {PHB_NM_KEY, "Name Key"}};

void SHOW_ERROR(const std::string& text) {
    rt::beep();
    rt::message(text, "Processing Error", rt::Icon::Exclamation, rt::button::Ok);
}

// system_hld has to stay valid as long as the form, as the drop list is bound to that memory.
// names is still empty at this point; FLD4_FILLLIST fills it later.
ui::FormDecl form_declaration(char* system_hld, const std::shared_ptr<std::vector<std::string>>& names,
                              const systems::SystemListOptions& o) {
    ui::FormDecl f;
    f.table = &FILESYSM;
    f.also = {&FILEHBAS, &FILEHUBS, &FILEPHUB, &FILEPSVR, &FILESRVR};
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kSystem;
    // An assignment is added or removed, never edited.
    f.change = false;
    f.refuse_unopened = true;
    f.closing = ui::Closing::SavePrompt;
    f.action = ui::ActionShown::Control;
    f.action_control = kAction;

    rt::WindowDef& d = f.window;
    d.title = "Update System Profiles";
    d.icon = "VLMSYSTM.ICO";
    d.at = rt::Rect{20, 20, 220, 120};
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto system = def::drop_list("", rt::Use::string(system_hld, 40)).place(80, 8, 130, 10);
    using Names = rt::QueueRows<std::vector<std::string>>;
    system.rows =
        std::make_shared<Names>(*names, std::vector<Names::Column>{{[](const std::string& s) { return s; }, {}}});
    system.columns = {def::column("Name", "@s25", 120)};
    system.drop = 5;
    rt::add(d, kSystem, system);
    d.add(def::prompt("Typology:").place(8, 24));
    d.add(def::string("@s40", use(SYS.NETNAME)).place(80, 24, 130, 10));
    d.add(def::prompt("System:").place(8, 9));
    d.add(def::prompt("Prim Dept:").place(8, 38));
    d.add(def::string("@s30", use(SYS.PRIMDEPT)).place(80, 38, 130, 10));
    d.add(def::prompt("Administrator:").place(8, 52));
    d.add(def::string("@s20", use(SYS.ADMIN)).place(80, 52, 100, 10));
    d.add(def::prompt("Oper Sys:").place(8, 66));
    // Both branches add exactly two controls. That keeps the count the same, so OK is number 14
    // with either set of details.
    if (o.admin_phone) {
        d.add(def::prompt("Phone:").place(8, 80));
        d.add(def::string("@P(###)###-####P", use(SYS.ADPHONE)).place(80, 80, 60, 10));
    } else {
        d.add(def::prompt("System ID Number:").place(8, 80));
        d.add(def::string("@n_4", use(SYS.SYSID)).place(80, 80, 30, 10));
    }
    d.add(def::string("@s30", use(SYS.OSNAME)).place(80, 66, 130, 10));
    d.add(def::line().place(8, 94, 204, 1));
    auto ok = def::button("OK").place(120, 100, 42, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::add(d, kAction, def::string("@S40").place(8, 103, 100, 10));
    rt::add(d, kCancel, def::button("Cancel").place(168, 100, 42, 14));
    return f;
}

class SystemForm final : public ui::Form {
public:
    // Delegates so that one vector is created and handed both to the declaration and to FILEDROP.
    SystemForm(Assigned asset, const systems::SystemListOptions& o)
        : SystemForm(asset, std::make_shared<std::vector<std::string>>(), o) {}

    // Fixed width, padded with blanks and without a terminating null; read it through
    // system_hld().
    char SYSTEM_HLD[40];

private:
    // The base class is built first, so names is used for the declaration before it is moved into
    // FILEDROP. At that time only the address of SYSTEM_HLD is passed on; its contents are set in
    // the body.
    SystemForm(Assigned asset, std::shared_ptr<std::vector<std::string>> names, const systems::SystemListOptions& o)
        : Form(form_declaration(SYSTEM_HLD, names, o)), asset_(asset), FILEDROP(std::move(names)) {
        std::memset(SYSTEM_HLD, ' ', sizeof SYSTEM_HLD);
    }

    void after_open() override { FLD4_FILLLIST(); }

    void control_event(int control) override {
        // During the accept-all pass nothing is looked up again, so SYS's buffer keeps what the
        // last choice loaded.
        if (control == kSystem && !window().in_accept_all()) FIND_SYSTEM();
    }

    bool before_pass() override { return CHK_FIELDS(); }

    // The real write of an insert happens here; returning false refuses the save and leads to
    // insert_refused.
    bool consistency() override { return ADD_SYSTEM(); }
    int write_insert() override { return 0; }  // the system itself is not written

    int insert_refused(int, int) override {
        // close_ was set by ADD_SYSTEM for failures that another choice cannot cure. Putting the
        // saved record back undoes the changes in the buffer before the window is told to close.
        if (close_) {
            // Nothing was written: the form ends without asking.
            std::memcpy(table().record(), SAV_RECORD.data(), static_cast<std::size_t>(FILESYSM.record_length()));
            window().post(rt::Event::CloseWindow);
        }
        // Without close_, as when a hub's unique key clashes, the form stays open at the system
        // list.
        return kSystem;
    }

    // DEL_SYSTEM: the row for the system in the list's buffer; for a hub also
    // every port of the hub, whatever system the row names.
    void delete_record() override {
        // Set first so that a failure leaves it at cancelled; Completed is set only after the last
        // step has succeeded.
        LOCALRESPONSE = response::Cancelled;
        const bool hub = asset_.kind == kHub;
        const rt::TableDecl& profiles = hub ? FILEPHUB : FILEPSVR;
        bool done = true;
        std::string failed;
        if (asset_.kind == kServer || hub) {
            rt::Table& t = rt::table(profiles);
            rt::Transaction tx({&t});
            done = static_cast<bool>(tx);
            // has_row also loads the row, which is what erase then removes.
            if (done && has_row(asset_)) {
                t.erase();
                done = rt::table_error() == 0;
            } else if (done) {
                // A row that is already gone counts as deleted; any other error is a failure.
                done = rt::table_error() == rt::code::not_found;
            }
            if (!done) failed = profiles.label();
            // Runs only when the profile row is gone without error, and before the commit.
            if (done && hub && !steps::purge_hub_ports(asset_.asset)) {
                done = false;
                failed = FILEHBAS.label();
            }
            if (done && !tx.commit()) {
                done = false;
                failed = profiles.label();
            }
            if (!done) RISAVEERROR();
        }
        if (!done) {
            // Comes after the block has ended and tx with it, so the transaction is not held while
            // the warning is given.
            STANDARDWARNING(warn::DeleteError, failed);
            return;
        }
        LOCALRESPONSE = response::Completed;
    }

    // FLD4::FILLLIST: every system, by name.
    void FLD4_FILLLIST() {
        FILEDROP->clear();
        rt::Table& t = rt::table(FILESYSM);
        // Reading through all systems overwrites SYS's buffer, so its contents are kept here and
        // put back after the loop.
        const std::string image(t.record(), static_cast<std::size_t>(FILESYSM.record_length()));
        t.set(SYS_NM_KEY);
        for (t.next(); rt::table_error() == 0; t.next()) FILEDROP->push_back(SYS->SYSNAME.str());
        // The loop stops on any error, so the code is kept to tell the normal end of the table
        // from a failed read, which warns and closes the form.
        const int e = rt::table_error();
        std::memcpy(t.record(), image.data(), image.size());
        if (e != rt::code::end_of_records) {
            STANDARDWARNING(warn::RecordRetrievalError, FILESYSM.label());
            window().post(rt::Event::CloseWindow);
            return;
        }
        if (FILEDROP->empty()) std::memset(SYSTEM_HLD, ' ', sizeof SYSTEM_HLD);
        window().display(kSystem);
    }

    std::string system_hld() const {
        // "Accounts" followed by 32 blanks gives "Accounts"; a buffer of blanks alone gives an
        // empty string, which CHK_FIELDS refuses.
        std::string s(SYSTEM_HLD, sizeof SYSTEM_HLD);
        while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
        return s;
    }

    // The chosen system's details shown.
    void FIND_SYSTEM() {
        // Looks the system up by name. When found, its whole row is in SYS's buffer, which also
        // supplies the SYSID that ADD_SYSTEM writes.
        rt::Table& t = rt::table(FILESYSM);
        t.clear();
        SYS->SYSNAME = system_hld();
        t.get(SYS_NM_KEY);
        if (rt::table_error() == 0) window().display();
    }

    bool CHK_FIELDS() {
        if (!system_hld().empty()) return true;
        SHOW_ERROR(ERROR1);
        window().select(kSystem);
        return false;
    }

    // The asset's row for the chosen system, inside the save's transaction.
    bool ADD_SYSTEM() {
        // Reset for each attempt, so an earlier refusal does not close the form now.
        close_ = false;
        if (asset_.kind != kServer && asset_.kind != kHub) {
            close_ = true;
            return false;
        }
        if (has_row(asset_)) return true;  // assigned already
        const bool server = asset_.kind == kServer;
        const rt::TableDecl& assets = server ? FILESRVR : FILEHUBS;
        // The asset's own record is needed as the source for the new configuration row.
        rt::Table& a = rt::table(assets);
        a.clear();
        if (server) SVR->ASSETID = asset_.asset;
        else HUB->ASSETID = asset_.asset;
        a.get(server ? SVR_AS_KEY : HUB_AS_KEY);
        if (rt::table_error() != 0) {
            RISAVEERROR();
            close_ = true;
            // The warning is handed to later() instead of being shown here, inside the
            // transaction. The label is copied into the lambda because it is used after this
            // function has returned.
            later([label = std::string(assets.label())] { STANDARDWARNING(warn::RecordRetrievalError, label); });
            return false;
        }
        const rt::TableDecl& profiles = server ? FILEPSVR : FILEPHUB;
        rt::Table& p = rt::table(profiles);
        p.clear();
        // Comes before the system fields are set, so that a field of the same name in the asset's
        // record cannot overwrite them.
        dict::copy_by_name(profiles, p.record(), assets, a.record());
        if (server) {
            PSV->SYSID = SYS->SYSID;
            PSV->SYSNAME = SYS->SYSNAME;  // cut to its 20 characters
        } else {
            PHB->SYSID = SYS->SYSID;
            PHB->SYSNAME = SYS->SYSNAME;
        }
        p.add();
        // Kept in a variable because clashing_hub_key makes further table calls, which change
        // table_error().
        const int e = rt::table_error();
        if (e == 0) return true;
        RISAVEERROR();
        // Only this case leaves close_ false, so the user can choose again. A duplicate on a
        // server's row takes the path below, with the general insert warning, and closes the form.
        if (e == rt::code::duplicate && !server) {
            // Points to a string literal, so capturing the bare pointer is enough.
            const char* key = clashing_hub_key();
            later([key] { STANDARDWARNING(warn::DuplicateKey, key); });
            return false;
        }
        close_ = true;
        later([] { STANDARDWARNING(warn::InsertError); });
        return false;
    }

    // The first of the hub row's unique keys another row holds.
    static const char* clashing_hub_key() {
        // Each lookup may replace the buffer, so the refused row is copied first, put back before
        // every probe and restored at the end.
        rt::Table& p = rt::table(FILEPHUB);
        const std::string row(p.record(), static_cast<std::size_t>(FILEPHUB.record_length()));
        // Used when no probe finds a row. If only the IP address clashes, the first probe fails,
        // the second succeeds and "IP Address Key" is returned.
        const char* found = kHubKeys[0].description;
        for (const ui::KeyDescription& k : kHubKeys) {
            std::memcpy(p.record(), row.data(), row.size());
            p.get(k.key);
            if (rt::table_error() == 0) {
                found = k.description;
                break;
            }
        }
        std::memcpy(p.record(), row.data(), row.size());
        return found;
    }

    Assigned asset_;
    // Shares its vector with the rows behind the drop list.
    std::shared_ptr<std::vector<std::string>> FILEDROP;
    bool close_ = false;
};

// ---------------------------------------------------------------- UPDSYST1

ui::BrowseDecl list_declaration(Assigned asset, const systems::SystemListOptions& o) {
    ui::BrowseDecl b;
    b.table = &FILESYSM;
    b.columns = {{SYS.SYSNAME, {"Name", "@s40", 160, Align::Left, 2}}};
    // has_row takes the SYSID of each system from SYS's buffer, though the list shows only the
    // name.
    b.also_queued = {SYS.SYSID};
    b.sorts = {{.key = SYS_NM_KEY, .locator = SYS.SYSNAME, .stops = ui::Stops::Alpha}};
    b.second_kind = true;
    b.tables = {&FILEPHUB, &FILEPSVR};
    b.open_counter = "UPDSYST1";

    systems::assignment_window(b);
    // Both are captured by value, so each form opened from the list works for the asset the list
    // was started with.
    b.form = [asset, o] { SystemForm(asset, o).run(); };
    return b;
}

// Only the asset's systems.
class SystemsList final : public ui::Browse {
public:
    SystemsList(Assigned asset, const systems::SystemListOptions& o)
        : Browse(list_declaration(asset, o)), asset_(asset) {}

protected:
    // Runs for a candidate system in SYS's buffer and, as a side effect, moves the buffer of the
    // server or hub configuration table.
    bool VALIDATERECORD() override { return has_row(asset_); }

private:
    Assigned asset_;
};

}  // namespace

namespace systems {
// The holds are copied here, so changing them later does not redirect a running list or its forms.
void system_list(const SystemListOptions& options) { SystemsList({ASIDHOLD, ASTYHOLD}, options).run(); }

// Sets only the window and its control numbers; table, columns, sorts and form remain the caller's
// to fill in.
void assignment_window(ui::BrowseDecl& b) {
    // Numbered in the order the controls are added below, and local because the form above uses
    // other numbers for its own controls.
    enum ListControl : int { kList = 1, kAssign = 2, kChange = 3, kDelete = 4, kSelect = 5, kClose = 6 };
    rt::WindowDef& d = b.window;
    d.title = "System Profiles Assignment";
    d.icon = "VLMNETW1.ICO";
    d.at = rt::Rect{10, 10, 214, 140};
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(8, 8, 198, 100);
    list.status_text = "Browsing System Profiles";
    rt::add(d, kList, list);
    rt::add(d, kAssign, def::button("&Assign").place(8, 116, 45, 14));
    auto change = def::button("&Change").place(57, 116, 45, 14);
    change.default_button = true;
    rt::add(d, kChange, change);
    rt::add(d, kDelete, def::button("&Delete").place(106, 116, 45, 14));
    // Shares its place with Delete.
    rt::add(d, kSelect, def::button("&Select").place(106, 116, 45, 14));
    rt::add(d, kClose, def::button("Close").place(161, 116, 45, 14));
    b.controls = {
        .list = kList, .insert = kAssign, .change = kChange, .del = kDelete, .select = kSelect, .close = kClose};
}

}  // namespace systems

void UPDSYST1() { systems::system_list({}); }
