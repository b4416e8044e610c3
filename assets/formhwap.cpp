// FORMHWAP and FORMSWAP: how many assets the company holds, one count per
// asset table, with a button beside each that starts its register. The
// counts are taken again whenever the window comes back, so what was added
// in a register shows on return. The one-row work table FILETMAS holds the
// profile of the last opening.
#include <string>
#include <vector>

#include "assets/summaries.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/registry.h"
#include "common/ui/form.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

// The registers behind the buttons, started by name from the running program.
const services::ByName UPDWKSTAT{"UPDWKSTAT", "Workstations"}, UPDMONTR{"UPDMONTR", "Monitors"},
    UPDMODEM{"UPDMODEM", "Modems"}, UPDSERVR{"UPDSERVR", "Servers"}, UPDPRINTR{"UPDPRINTR", "Printers"},
    UPDDEVIC{"UPDDEVIC", "Devices"}, UPDNHUBS{"UPDNHUBS", "Hubs"}, UPDWKSSW{"UPDWKSSW", "Workstations"},
    UPDNETSW{"UPDNETSW", "Servers"};

// One counted table: its count field, its entry and the button of its register.
struct Count {
    const rt::TableDecl* table;
    rt::FieldRef field;
    int entry, button;
    const services::ByName* list;
};

struct Profile {
    const char* title;
    std::vector<Count> counts;        // in counting order
    std::vector<rt::FieldRef> unset;  // count fields this profile blanks
    int ok, cancel;
    void (*window)(rt::WindowDef&);
};

auto count_entry(const rt::FieldRef& f, const char* status) {
    auto e = def::entry("@n_6", ui::field_use(f));
    e.status_text = status;
    return e;
}

auto register_button(const char* icon, const char* tip, const char* status = "") {
    return def::icon_button(icon, tip, status);
}

void hardware_window(rt::WindowDef& d) {
    d.title = "Company Hardware Assets Profile";
    d.at = rt::Rect{20, 20, 216, 150};
    d.icon = "VLMHARDW.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.add(def::string("@s40", ui::field_use(TAS.CNAME)).place(8, 6, 200, 10));
    d.add(def::line().place(8, 20, 200, 0));
    d.add(count_entry(TAS.COUNTMTR, "Workstation Count").place(36, 54, 40, 10));
    d.add(register_button("VLMWKST.ICO", "Workstations", "Update System Workstations").place(8, 26, 22, 20));
    d.add(count_entry(TAS.COUNTWKS, "Workstation Count").place(36, 31, 40, 10));
    d.add(register_button("VLMMONTR.ICO", "Monitors").place(8, 49, 22, 20));
    d.add(register_button("VLMMODEM.ICO", "Modems", "Update System Modems").place(8, 72, 22, 20));
    d.add(register_button("VLMSERV1.ICO", "Servers").place(110, 26, 22, 20));
    d.add(count_entry(TAS.COUNTMOD, "Modem Count").place(36, 77, 40, 10));
    d.add(register_button("VLMPRINT.ICO", "Printers", "Update System Printers").place(110, 49, 22, 20));
    d.add(count_entry(TAS.COUNTPRT, "Printer Count").place(138, 54, 40, 10));
    d.add(register_button("VLMDEVIC.ICO", "Devices", "Update System Peripheral Devices").place(110, 72, 22, 20));
    d.add(count_entry(TAS.COUNTSVR, "Workstation Count").place(138, 31, 40, 10));
    d.add(register_button("VLMHUBS1.ICO", "Hubs").place(8, 95, 22, 20));
    d.add(count_entry(TAS.COUNTHUB, "Workstation Count").place(36, 100, 40, 10));
    d.add(count_entry(TAS.COUNTDEV, "Devices Count").place(138, 77, 40, 10));
    d.add(def::line().place(8, 122, 200, 0));
    auto ok = def::button("OK").place(112, 128, 45, 14);
    ok.default_button = true;
    d.add(ok);
    auto exit = def::button("Cancel").place(162, 128, 45, 14);
    exit.tip = "Exit";
    d.add(exit);
}

void software_window(rt::WindowDef& d) {
    d.title = "Company Software Assets Profile";
    d.at = rt::Rect{20, 20, 216, 90};
    d.icon = "VLMWKSSW.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.add(def::string("@s40", ui::field_use(TAS.CNAME)).place(8, 6, 200, 10));
    d.add(def::line().place(8, 20, 200, 0));
    d.add(register_button("VLMWKST.ICO", "Workstations", "Update System Workstations").place(8, 26, 22, 20));
    d.add(count_entry(TAS.COUNTWKS, "Workstation Count").place(36, 31, 40, 10));
    d.add(register_button("VLMSERV1.ICO", "Servers").place(110, 26, 22, 20));
    d.add(count_entry(TAS.COUNTSVR, "Workstation Count").place(138, 31, 40, 10));
    d.add(def::line().place(8, 56, 200, 0));
    auto ok = def::button("OK").place(112, 64, 45, 14);
    ok.default_button = true;
    d.add(ok);
    auto exit = def::button("Cancel").place(162, 64, 45, 14);
    exit.tip = "Exit";
    d.add(exit);
}

const Profile& hardware() {
    static const Profile p{"Company Hardware Assets Profile",
                           {{&FILESRVR, TAS.COUNTSVR, 13, 8, &UPDSERVR},
                            {&FILEHUBS, TAS.COUNTHUB, 15, 14, &UPDNHUBS},
                            {&FILEWKST, TAS.COUNTWKS, 5, 4, &UPDWKSTAT},
                            {&FILEMNTR, TAS.COUNTMTR, 3, 6, &UPDMONTR},
                            {&FILEPRTR, TAS.COUNTPRT, 11, 10, &UPDPRINTR},
                            {&FILEMODM, TAS.COUNTMOD, 9, 7, &UPDMODEM},
                            {&FILEDEVC, TAS.COUNTDEV, 16, 12, &UPDDEVIC}},
                           {},
                           18,
                           19,
                           hardware_window};
    return p;
}

const Profile& software() {
    static const Profile p{"Company Software Assets Profile",
                           {{&FILESWNT, TAS.COUNTSVR, 6, 5, &UPDNETSW}, {&FILESWWK, TAS.COUNTWKS, 4, 3, &UPDWKSSW}},
                           {TAS.COUNTHUB, TAS.COUNTMTR, TAS.COUNTPRT, TAS.COUNTMOD, TAS.COUNTDEV},
                           8,
                           9,
                           software_window};
    return p;
}

ui::FormDecl declaration(const Profile& p) {
    ui::FormDecl f;
    f.table = &FILETMAS;
    for (const Count& c : p.counts) f.also.push_back(c.table);
    f.also.push_back(&FILESTUP);
    f.ok = p.ok;
    f.cancel = p.cancel;
    f.first = p.counts.front().entry;
    f.insert = false;
    f.del = false;
    p.window(f.window);
    return f;
}

class ProfileForm final : public ui::Form {
public:
    explicit ProfileForm(const Profile& p) : Form(declaration(p)), p_(p) {}

protected:
    // PREPAREPROCEDURE's own part: the work table afresh, the company name,
    // the first counts, all before the snapshot.
    void before_snapshot() override {
        rt::Table& tas = rt::table(FILETMAS);
        tas.empty();
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        stp.set();
        stp.next();
        if (rt::table_error() != 0) stp.clear();
        TAS->CNAME = STP->CMPNAME;
        for (const rt::FieldRef& f : p_.unset) rt::field(f).set(0);
        ASSET_PROFILE();
    }

    // Each refresh counts again, but not during the validation pass.
    void refresh() override { ASSET_PROFILE(); }

    void control_event(int control) override {
        rt::Window& w = window();
        if (w.event() != rt::Event::Accepted || w.in_accept_all()) return;
        for (const Count& c : p_.counts) {
            if (c.button != control) continue;
            rt::start([list = c.list] { (*list)(); });
            LOCALREQUEST = ORIGINALREQUEST;
            REFRESHWINDOW();
            return;
        }
    }

    // OK saves only under a change request; from the menu it does nothing.
    bool before_save() override { return LOCALREQUEST == request::Change; }

private:
    const Profile& p_;
    bool added_ = false;

    void ASSET_PROFILE() {
        for (const Count& c : p_.counts) rt::field(c.field).set(rt::table(*c.table).records());
        // The opening's row stands; later adds would only repeat it, or with
        // a blank company name add rows nobody reads.
        if (!added_) {
            rt::table(FILETMAS).add();
            added_ = true;
        }
        if (WINDOWOPENED) window().display();
    }
};

}  // namespace

void FORMHWAP() { ProfileForm(hardware()).run(); }
void FORMSWAP() { ProfileForm(software()).run(); }
