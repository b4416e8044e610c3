// FORMCSPF: one customer system profile, with the count of the customer's
// devices on its system, made again whenever the form is refreshed. The
// count of a stored profile is written back at once, and only the count:
// what the person typed waits for Save, and the form's own count write never
// makes Save take the profile for another station's change.
#include <cstring>
#include <string>

#include "common/dictionary/devices.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/form.h"
#include "masters/profiles.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;

enum Control : int {
    kCustomer = 1,
    kSystem = 6,
    kLogon = 10,
    kWorkstations = 14,
    kModems = 16,
    kPrinters = 18,
    kDevices = 20,
    kSave = 23,
    kExit = 24
};
constexpr int kBeepFrequency = 150, kBeepLength = 16;

const services::ByName kUPDCSWKS{"UPDCSWKS", "Workstation Profiles"};
const services::ByName kUPDCSMDM{"UPDCSMDM", "Modem Profiles"};
const services::ByName kUPDCSPRT{"UPDCSPRT", "Printer Profiles"};
const services::ByName kUPDCSDEV{"UPDCSDEV", "Device Profiles"};

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.table = &FILECSPF;
    f.also = {&FILEDEVC, &FILEHBAS, &FILEMNTR, &FILEMODM, &FILEPRTR, &FILESYSM, &FILEWKST};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kCustomer;
    f.keys = {{CPF_SYS_KEY, "System ID Key"}};
    f.closing = ui::Closing::SavePrompt;
    f.action = ui::ActionShown::Hidden;
    f.lists = {{.control = kSystem, .source = SYS.SYSNAME, .order = SYS_NM_KEY}};
    // The device lists, on the form's thread, as the running program has them.
    f.children = {{.button = kWorkstations, .procedure = kUPDCSWKS},
                  {.button = kModems, .procedure = kUPDCSMDM},
                  {.button = kPrinters, .procedure = kUPDCSPRT},
                  {.button = kDevices, .procedure = kUPDCSDEV}};

    rt::WindowDef& d = f.window;
    d.title = "Update Customer System Profiles";
    d.at = rt::Rect{20, 20, 232, 176};
    d.icon = "VLMSYSTM.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto shown = [&](const char* picture, rt::FieldRef field, int y, int w) {
        auto e = def::entry(picture, use(field)).place(60, y, w, 10);
        e.readonly = true;
        return e;
    };
    rt::add(d, kCustomer, shown("@s30", CPF.CNAME, 8, 124));
    d.add(def::prompt("Customer:").place(8, 9));
    d.add(def::line().place(8, 36, 216, 1));
    d.add(shown("@s30", CPF.DNAME, 22, 124));
    d.add(def::prompt("Department:").place(8, 23));
    auto system = def::drop_list("", use(CPF.SYSNAME)).place(60, 42, 124, 10);
    system.columns = {def::column("", "@s40", 160)};
    system.drop = 5;
    system.status_text = "Select System";
    system.tip = "Select System";
    rt::add(d, kSystem, system);
    d.add(def::prompt("System:").place(8, 43));
    d.add(shown("@n6", CPF.SYSID, 56, 30));
    d.add(def::prompt("System ID:").place(8, 57));
    auto logon = def::entry("@s10", use(CPF.LOGID)).place(60, 70, 48, 10);
    logon.status_text = "Login ID";
    rt::add(d, kLogon, logon);
    d.add(def::prompt("Logon ID:").place(8, 71));
    d.add(def::entry("@s10", use(CPF.PASSWRD)).place(60, 84, 48, 10));
    d.add(def::prompt("Password:").place(8, 85));
    struct Device {
        const char* icon;
        const char* tip;
        const char* message;
        rt::FieldRef count;
        const char* count_message;
        Control button;
    };
    const Device devices[] = {
        {"VLMWKST.ICO", "Workstations", "Update System Workstations", CPF.COUNTWKS, "Workstation Count", kWorkstations},
        {"VLMMODEM.ICO", "Modems", "Update System Modems", CPF.COUNTMOD, "Modem Count", kModems},
        {"VLMPRINT.ICO", "Printers", "Update System Printers", CPF.COUNTPRT, "Printer Count", kPrinters},
        {"VLMDEVIC.ICO", "Devices", "Update System Peripheral Devices", CPF.COUNTDEV, "Devices Count", kDevices},
    };
    int x = 8;
    for (const Device& v : devices) {
        auto b = def::button("").place(x, 102, 22, 16);
        b.icon = v.icon;
        b.tip = v.tip;
        b.status_text = v.message;
        rt::add(d, v.button, b);
        auto count = def::entry("@n6", use(v.count)).place(x + 24, 105, 26, 10);
        count.readonly = true;
        count.status_text = v.count_message;
        d.add(count);
        x += 56;
    }
    d.add(def::line().place(8, 126, 216, 1));
    auto button = [](const char* icon, const char* tip, int bx) {
        return def::icon_button(icon, tip).place(bx, 134, 22, 16);
    };
    auto save = button("VLMSAVE.ICO", "Save", 176);
    save.default_button = true;
    rt::add(d, kSave, save);
    rt::add(d, kExit, button("VLMCLOSE.ICO", "Exit", 202));
    return f;
}

class ProfileForm final : public ui::Form {
public:
    ProfileForm() : ui::Form(declaration()) {}

    std::string ERRORMSG;

protected:
    void before_snapshot() override { SYSTEM_PROFILE(); }

    void after_open() override {
        SYSTEM_PROFILE();
        if (ORIGINALREQUEST != request::Insert) return;
        // After the snapshot: an untouched new profile still asks at closing.
        CPF->CNAME = CUSTNAME;
        CPF->CNUM = CUSTNUM;
        CPF->DNAME = DEPTNAME;
        CPF->DNUM = DEPTNUM;
        window().display();
    }

    void refresh() override { SYSTEM_PROFILE(); }

    bool event() override {
        const int f = window().field();
        if (f == kWorkstations || f == kModems || f == kPrinters || f == kDevices) CHECK_SAVE();
        return false;  // the engine calls the device list on the accepted event
    }

    void control_event(int control) override {
        if (control != kSystem) return;
        if (LOCALREQUEST == request::Change) window().select(kLogon);
        rt::Table& sys = rt::table(FILESYSM);
        SYS->SYSNAME = CPF->SYSNAME;
        sys.get(SYS_NM_KEY);
        if (rt::table_error() != 0) return;
        CPF->SYSID = SYS->SYSID;
        window().display();
    }

private:
    // The device lists find nothing of a profile not yet saved; they open all the same.
    void CHECK_SAVE() {
        if (LOCALREQUEST != request::Insert) return;
        ERRORMSG = "Save Profile Before Adding Devices";
        SHOW_ERROR();
        window().select(kSystem);
    }

    void SHOW_ERROR() {
        rt::beep(kBeepFrequency, kBeepLength);
        rt::message(ERRORMSG, "Access Error", rt::Icon::Exclamation, rt::button::Ok);
    }

    void SYSTEM_PROFILE() {
        profiles::count_devices();
        if (ORIGINALREQUEST == request::Insert) return;  // nothing stored yet
        if (write_counts() || count_warned_) return;
        count_warned_ = true;
        STANDARDWARNING(warn::ProcessWriteError, "Put", FILECSPF.label());
    }

    // The four counts into the stored profile, in a write of their own. The
    // form's record and the version its Save is checked against stay the
    // form's: moved on past this write only when nobody else wrote first.
    bool write_counts() {
        rt::Table& t = table();
        const std::string edit(t.record(), static_cast<std::size_t>(t.decl().buffer_length()));
        const std::string at = t.position();
        const std::int64_t read = t.version();
        const std::int16_t wks = CPF->COUNTWKS, prt = CPF->COUNTPRT, mdm = CPF->COUNTMOD, dev = CPF->COUNTDEV;
        std::int64_t version = read;
        bool written = false;
        if (!at.empty()) {
            rt::Transaction tx({&t});
            if (tx && t.get_position(at)) {
                const std::int64_t stored = t.version();
                // Counts as stored are not written again: the version would
                // rise under another station's open form.
                if (CPF->COUNTWKS == wks && CPF->COUNTPRT == prt && CPF->COUNTMOD == mdm && CPF->COUNTDEV == dev) {
                    written = true;
                } else {
                    CPF->COUNTWKS = wks;
                    CPF->COUNTPRT = prt;
                    CPF->COUNTMOD = mdm;
                    CPF->COUNTDEV = dev;
                    t.put();
                    written = rt::table_error() == 0 && tx.commit();
                    if (written && stored == read) version = t.version();
                }
            }
            if (!written) RISAVEERROR();
        }
        if (!written && !at.empty()) (void)t.get_position(at);
        std::memcpy(t.record(), edit.data(), edit.size());
        t.set_version(version);
        return written;
    }

    bool count_warned_ = false;
};

// The customer-name field of each asset table, by the assignment's type.
struct AssetKind {
    const char* type;
    const rt::TableDecl* table;
    rt::Key key;
    rt::FieldRef id, customer;
    std::int64_t count;
};

}  // namespace

namespace profiles {

void count_devices() {
    SYSNHOLD = CPF->SYSID;
    AssetKind kinds[] = {
        {"Workstation", &FILEWKST, WKS_AS_KEY, WKS.ASSETID, WKS.CUSTNAME, 0},
        {"Printer", &FILEPRTR, PRT_AS_KEY, PRT.ASSETID, PRT.CUSTNAME, 0},
        {"Modem", &FILEMODM, MOD_AS_KEY, MOD.ASSETID, MOD.CUSTNAME, 0},
        {"Device", &FILEDEVC, DEV_AS_KEY, DEV.ASSETID, DEV.CUSTNAME, 0},
    };
    const std::string customer(rt::field(CPF.CNAME).str());
    rt::Table& hba = rt::table(FILEHBAS);
    // The system's assignments through their index; system 0, which the
    // index leaves out, through the table.
    const rt::FieldRef fields[] = {HBA.DEVTYPE, HBA.ASSETID, HBA.SYSID};
    rt::View v(hba, SYSNHOLD ? HBA_SYSID_IX : hba.order(), fields,
               rt::where::eq(rt::field(HBA.SYSID), std::int64_t{SYSNHOLD}));
    v.open();
    v.set();
    for (v.next(); rt::table_error() == 0; v.next()) {
        for (AssetKind& k : kinds) {
            if (!(HBA->DEVTYPE == k.type)) continue;
            rt::Table& t = rt::table(*k.table);
            t.clear();
            rt::field(k.id).set(std::int64_t{HBA->ASSETID});
            t.get(k.key);
            if (rt::table_error() == 0 && rt::field(k.customer).str() == customer) ++k.count;
            break;
        }
    }
    v.close();
    // The counts keep their 16-bit fields: held at the top, never wrapped.
    auto held = [](std::int64_t n) { return static_cast<std::int16_t>(n > 32767 ? 32767 : n); };
    WKSNHOLD = held(kinds[0].count);
    PRTNHOLD = held(kinds[1].count);
    MODNHOLD = held(kinds[2].count);
    DEVNHOLD = held(kinds[3].count);
    CPF->COUNTWKS = WKSNHOLD;
    CPF->COUNTPRT = PRTNHOLD;
    CPF->COUNTMOD = MODNHOLD;
    CPF->COUNTDEV = DEVNHOLD;
}

}  // namespace profiles

void FORMCSPF() { ProfileForm().run(); }
