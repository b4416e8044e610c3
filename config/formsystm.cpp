// FORMSYSTM: one system profile with the counts of what is attached to it,
// the gateway to the system's server, hub, device and customer lists.
//
// A new profile is added when the form opens, so the lists can attach rows
// to it before the first Save; leaving the insert unsaved removes it with
// everything attached to it. The counts are the system's, not the form's:
// each count pass writes them alone into the stored profile, and another
// station's change is judged on the profile without them. Save in change
// mode renames the system's copies and writes the profile in one
// transaction; a delete purges them with the profile in one transaction.
#include <cstring>
#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/values.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/form.h"
#include "config/system_profiles.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

enum Control : int {
    kName = 2,
    kDepartment = 4,
    kServers = 13,
    kHubs = 15,
    kWorkstations = 17,
    kPrinters = 19,
    kModems = 21,
    kDevices = 23,
    kSave = 27,
    kExit = 28,
    kCustomers = 29
};
constexpr const char* kIcon = "VLMSYSTM.ICO";
constexpr std::int64_t kHighestSystem = 32767;  // every copy keeps the id in 16 bits
constexpr int kBeepFrequency = 150, kBeepLength = 16;
constexpr int kProcessWidth = 180;
constexpr const char* kChanging = "Cascade Database Change In Progress";
constexpr const char* kPurging = "Cascade Database Purge In Progress";

// Called on the form's thread; each reads the system from SYSNHOLD.
const services::ByName kServerList{"UPDPSVR", "Update System File Servers"};
const services::ByName kHubList{"UPDPHUB", "Update System Network Hubs"};
const services::ByName kWorkstationList{"UPDSYWKS", "Update System Workstations"};
const services::ByName kPrinterList{"UPDSYPRT", "Update System Printers"};
const services::ByName kModemList{"UPDSYMDM", "Update System Modems"};
const services::ByName kDeviceList{"UPDSYDEV", "Update System Peripheral Devices"};
const services::ByName kCustomerList{"UPDCSSYS2", "System Customers"};

std::size_t buffer_length() { return static_cast<std::size_t>(FILESYSM.buffer_length()); }

// The six counts in a record image of FILESYSM.
void put_counts(char* image, const systems::Counts& c) {
    FILESYSM_Record r;
    std::memcpy(&r, image, sizeof r);
    r.COUNTSRV = c.servers;
    r.COUNTHUB = c.hubs;
    r.COUNTWKS = c.workstations;
    r.COUNTPRT = c.printers;
    r.COUNTMOD = c.modems;
    r.COUNTDEV = c.devices;
    std::memcpy(image, &r, sizeof r);
}

// Two images of the profile (record and notes) alike but for their counts.
bool same_but_counts(std::string a, std::string b) {
    const systems::Counts none;
    put_counts(a.data(), none);
    put_counts(b.data(), none);
    return a == b;
}

class SystemForm;
ui::FormDecl declaration(SystemForm& form);

class SystemForm final : public ui::Form {
public:
    SystemForm() : ui::Form(declaration(*this)) {}

    std::string ERRORMSG;

    // Around a sub-list: the lists read other systems through FILESYSM's
    // buffer, which then holds the form's profile again.
    void keep() { kept_.assign(table().record(), buffer_length()); }
    void put_back() { std::memcpy(table().record(), kept_.data(), kept_.size()); }

    // Before the device buttons' lists: they find nothing of a profile not
    // yet saved, and open all the same.
    void CHECK_SAVE() {
        if (LOCALREQUEST != request::Insert) return;
        ERRORMSG = "Save Profile Before Adding Devices";
        SHOW_ERROR();
        window().select(kName);
    }

protected:
    // The profile as stored when the form opened.
    void before_snapshot() override {
        id_ = SYS->SYSID;
        if (ORIGINALREQUEST == request::Insert) return;
        stored_name_ = SYS->SYSNAME.str();
        take_base();
    }

    void after_open() override {
        if (ORIGINALREQUEST == request::Insert) {
            // The profile added at opening, read back for its place.
            id_ = SYS->SYSID;
            table().get(SYS_SYS_KEY);
            if (rt::table_error() != rt::code::none) return;
            take_base();
            SAV_RECORD = base_;
        }
        SYSTEM_PROFILE();
    }

    void refresh() override { SYSTEM_PROFILE(); }

    // The warning once a press, before the list: the focus coming to a
    // button would say it again, and swallow the press it was clicked for.
    bool event() override {
        const int f = window().field();
        if ((f == kServers || f == kHubs || f == kWorkstations || f == kPrinters || f == kModems || f == kDevices) &&
            window().event() == rt::Event::Accepted && !window().in_accept_all())
            CHECK_SAVE();
        return false;  // the engine calls the list on the accepted event
    }

    // Without a name the profile could never be listed or opened again.
    bool before_pass() override {
        if (!SYS->SYSNAME.blank()) return true;
        rt::beep(kBeepFrequency, kBeepLength);
        return refuse_value(kName, "a system profile needs a name");
    }

    // Inside the save's transaction: the counts made again, another
    // station's change found, and in change mode the rename.
    bool consistency() override {
        rt::Table& t = table();
        const std::string edit(t.record(), buffer_length());
        stale_ = true;
        stored_.clear();
        if (!position_.empty() && t.get_position(position_)) {
            stored_.assign(t.record(), buffer_length());
            stale_ = !same_but_counts(stored_, base_);
            if (!stale_) version_ = t.version();
        }
        std::memcpy(t.record(), edit.data(), edit.size());
        // A put stands on the version the form's profile was read at: refused
        // when another station changed more than the counts since.
        t.set_version(version_);
        systems::Counts c;
        systems::count(id_, c);
        put_counts(t.record(), c);
        if (LOCALREQUEST != request::Change || stale_) return true;
        services::Processing progress(kIcon, {}, kChanging, kProcessWidth);
        const std::vector<cascade::Step> steps = systems::CASCADE_CHANGE(id_, SYS->SYSNAME.str(), stored_name_);
        cascade::Failure failed;
        if (cascade::run(steps, &progress, &failed)) return true;
        std::string table;
        for (const cascade::Step& s : steps)
            if (s.text == failed.step) table = s.match.table->label();
        later([failed, table] {
            cascade::save_error(failed);
            STANDARDWARNING(warn::ProcessWriteError, "Put", table);
        });
        return false;
    }

    // RIUPDATE only for a profile that differs from the stored one; after
    // another station's change its version is the form's base.
    std::int32_t write_change() override {
        if (!stale_ && stored_ == std::string(table().record(), buffer_length())) return 0;
        const std::int32_t r = ui::Form::write_change();
        if (r == 2) {
            stored_name_ = SYS->SYSNAME.str();
            take_base();
        }
        return r;
    }

    // Inside the delete's transaction, after RIDELETE.
    bool purge() override {
        services::Processing progress(kIcon, {}, kPurging, kProcessWidth);
        cascade::Failure failed;
        if (cascade::run(systems::CASCADE_DELETE(id_), &progress, &failed)) return true;
        later([failed] {
            cascade::save_error(failed);
            STANDARDWARNING(warn::DeleteError, FILESYSM.label());
        });
        return false;
    }

    // The profile added at opening, with every row attached to it since, in
    // one transaction: the next new profile takes the same id.
    void erase_numbered() override {
        const auto id = static_cast<std::int16_t>(AUTO_SAVE);
        rt::Table& t = table();
        bool done = false;
        {
            services::Processing progress(kIcon, {}, kPurging, kProcessWidth);
            rt::Transaction tx({&t});
            if (tx) {
                t.clear();
                SYS->SYSID = id;
                t.get(SYS_SYS_KEY);
                bool gone = rt::table_error() == rt::code::not_found;
                if (!gone && rt::table_error() == rt::code::none) {
                    t.erase();
                    gone = rt::table_error() == rt::code::none;
                }
                done = gone && cascade::run(systems::CASCADE_DELETE(id), &progress) && tx.commit();
            }
            if (!done) RISAVEERROR();
        }
        if (!done) STANDARDWARNING(warn::DeleteError, FILESYSM.label());
    }

private:
    void take_base() {
        rt::Table& t = table();
        base_.assign(t.record(), buffer_length());
        position_ = t.position();
        version_ = t.version();
    }

    void SHOW_ERROR() {
        rt::beep(kBeepFrequency, kBeepLength);
        rt::message(ERRORMSG, "Access Error", rt::Icon::Information, rt::button::Ok);
    }

    // The counts, into the form (its change-test copy too: counts are never
    // the person's change) and alone into the stored profile.
    void SYSTEM_PROFILE() {
        SYSNHOLD = id_;
        systems::Counts c;
        systems::count(id_, c);
        put_counts(table().record(), c);
        put_counts(SAV_RECORD.data(), c);
        write_counts(c);
        window().display();
    }

    void write_counts(const systems::Counts& c) {
        if (position_.empty()) return;
        rt::Table& t = table();
        const std::string edit(t.record(), buffer_length());
        {
            rt::Transaction tx({&t});
            if (tx && t.get_position(position_)) {
                // Only a count that changed is written: a write raises the
                // version, and another station's form would meet it as a change.
                const std::string stored(t.record(), buffer_length());
                put_counts(t.record(), c);
                if (stored != std::string(t.record(), buffer_length())) {
                    t.put();
                    if (rt::table_error() == rt::code::none) (void)tx.commit();
                }
            }
        }
        std::memcpy(t.record(), edit.data(), edit.size());
    }

    std::int16_t id_ = 0;
    std::string stored_name_;  // the name calls and tickets carry: as stored when the form opened
    std::string base_;         // the stored profile the form's edit stands on
    std::string position_;
    std::int64_t version_ = 0;
    std::string stored_;  // the stored profile, read by the save
    bool stale_ = false;
    std::string kept_;
};

ui::FormDecl declaration(SystemForm& form) {
    ui::FormDecl f;
    f.table = &FILESYSM;
    f.also = {&FILECSPF, &FILEDEPT, &FILEDEVC, &FILEHBAS, &FILEHUBS, &FILEMNTR,
              &FILEMODM, &FILEPHUB, &FILEPRTR, &FILEPSVR, &FILESRVR, &FILEWKST};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kName;
    f.keys = {{SYS_SYS_KEY, "System ID Key"}, {SYS_NM_KEY, "System Name Key"}};
    f.numbering = ui::Numbering{.key = SYS_SYS_KEY, .field = SYS.SYSID, .most = kHighestSystem, .refused = [] {
                                    STANDARDWARNING(warn::InsertError);
                                }};
    f.closing = ui::Closing::SavePrompt;
    // Save always writes through write_change(), which decides.
    f.compare = false;
    f.lists = {{.control = kDepartment, .source = DEP.DNAME, .order = DEP_NM_KEY}};
    f.refill_lists = false;
    auto sub_list = [&form](int button, const services::ByName& list) {
        return ui::Child{.button = button,
                         .procedure = list,
                         .before =
                             [&form] {
                                 form.keep();
                                 return true;
                             },
                         .after = [&form] { form.put_back(); }};
    };
    f.children = {
        sub_list(kServers, kServerList),    sub_list(kHubs, kHubList),     sub_list(kWorkstations, kWorkstationList),
        sub_list(kPrinters, kPrinterList),  sub_list(kModems, kModemList), sub_list(kDevices, kDeviceList),
        sub_list(kCustomers, kCustomerList)};

    rt::WindowDef& d = f.window;
    d.title = "Update System Profiles";
    d.at = rt::Rect{10, 10, 356, 163};
    d.icon = kIcon;
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto entry = [&](const char* picture, rt::FieldRef field, const char* status, int y, int w) {
        auto e = def::entry(picture, use(field)).place(70, y, w, 10);
        e.status_text = status;
        e.tip = status;
        return e;
    };
    d.add(def::prompt("Name:").place(8, 8));
    rt::add(d, kName, entry("@s40", SYS.SYSNAME, "System Name", 8, 180));
    d.add(def::string("Prim Dept:").place(8, 22));
    auto department = def::drop_list("", use(SYS.PRIMDEPT)).place(70, 22, 180, 10);
    department.columns = {def::column("", "@s40", 180)};
    department.drop = 5;
    department.status_text = "Primary User Department";
    department.tip = "Primary User Department";
    rt::add(d, kDepartment, department);
    d.add(def::prompt("OS Name:").place(8, 36));
    d.add(entry("@s40", SYS.OSNAME, "Operating System", 36, 180));
    d.add(def::prompt("Typology:").place(8, 50));
    d.add(entry("@s40", SYS.NETNAME, "Network Typology", 50, 180));
    d.add(def::prompt("Administrator:").place(8, 64));
    d.add(entry("@s20", SYS.ADMIN, "Telecommunications Methodolgy", 64, 90));
    d.add(def::prompt("Phone:").place(8, 78));
    d.add(entry("@P(###)###-####P", SYS.ADPHONE, "Phone Number", 78, 60));
    struct Attached {
        const char* icon;
        const char* tip;
        const char* status;
        rt::FieldRef count;
        const char* count_status;
    };
    const Attached attached[] = {
        {"VLMSERV1.ICO", "Servers", "Update System File Servers", SYS.COUNTSRV, "Server Count"},
        {"VLMHUBS1.ICO", "Network Hubs", "Update System Network Hubs", SYS.COUNTHUB, "Hub Count"},
        {"VLMWKST.ICO", "Workstations", "Update System Workstations", SYS.COUNTWKS, "Workstation Count"},
        {"VLMPRINT.ICO", "Printers", "Update System Printers", SYS.COUNTPRT, "Printer Count"},
        {"VLMMODEM.ICO", "Modems", "Update System Modems", SYS.COUNTMOD, "Modem Count"},
        {"VLMDEVIC.ICO", "Devices", "Update System Peripheral Devices", SYS.COUNTDEV, "Devices Count"},
    };
    int x = 8;
    for (const Attached& a : attached) {
        d.add(def::icon_button(a.icon, a.tip, a.status).place(x, 100, 22, 16));
        auto count = def::entry("@n_6", use(a.count)).place(x + 24, 103, 26, 10);
        count.readonly = true;
        count.skip = true;  // counted, never typed: the keyboard passes it by
        count.status_text = a.count_status;
        count.tip = a.count_status;
        d.add(count);
        x += 58;
    }
    d.add(def::line().place(8, 94, 340, 1));
    d.add(def::line().place(8, 122, 340, 1));
    auto save = def::icon_button("VLMSAVE.ICO", "Save").place(298, 130, 22, 16);
    save.default_button = true;
    rt::add(d, kSave, save);
    rt::add(d, kExit, def::icon_button("VLMCLOSE.ICO", "Exit").place(324, 130, 22, 16));
    rt::add(d, kCustomers, def::icon_button("VLMCSERV.ICO", "Customers", "System Customers").place(8, 130, 22, 16));
    return f;
}

}  // namespace

void FORMSYSTM() { SystemForm().run(); }
