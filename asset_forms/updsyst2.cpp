// UPDSYST2 and FORMSYS2: the systems an asset belongs to, each with the hub
// and port it is attached through. The list and its form work for the asset
// the list was started for; an assignment gives at most one device to a
// port of a hub, and the asset's customer a system profile.
#include "asset_forms/systems.h"
#include "runtime/core/control_names.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/steps/asset_steps.h"
#include "common/steps/asset_tables.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;
using rt::Align;

// The asset a list was started for: the holds as its starter set them.
struct Assigned {
    // Zero until the starter fills it. ADD_SYSTEM looks the asset up by this id, delete_record
    // finds the row to erase with it, and the list keeps only rows that carry it.
    std::int32_t asset = 0;
    std::uint8_t kind = 0;  // 3 workstation, 4 printer, 5 modem, 6 device
};

// The asset tables of the kinds.
struct Kind {
    std::uint8_t code;
    const rt::TableDecl* table;
    rt::Key key;
};
// Searches the short table in order and returns a pointer into static storage, so callers may keep
// it. Code 4, for example, gives FILEPRTR with PRT_AS_KEY. A code outside 3 to 6 gives null, which
// ADD_SYSTEM must test before it uses the table.
const Kind* kind_of(std::uint8_t code) {
    static const Kind kinds[] = {
        {3, &FILEWKST, WKS_AS_KEY}, {4, &FILEPRTR, PRT_AS_KEY}, {5, &FILEMODM, MOD_AS_KEY}, {6, &FILEDEVC, DEV_AS_KEY}};
    for (const Kind& k : kinds)
        if (k.code == code) return &k;
    return nullptr;
}

constexpr const char* ERROR1 = "System Assignment Incomplete";
constexpr const char* ERROR2 = "Hub Port Already Assigned";
constexpr const char* ERROR3 = "Exceeds Port Availability";

void SHOW_ERROR(const std::string& text) {
    rt::beep();
    rt::message(text, "Processing Error", rt::Icon::Exclamation, rt::button::Ok);
}

// FILEHBAS's buffer kept across look-ups that read the table.
class KeepAssignment {
public:
    // Copies the whole record as raw bytes. The explicit length matters, because the record may
    // hold zero bytes that would otherwise end the string early.
    KeepAssignment() : image_(rt::table(FILEHBAS).record(), sizeof(FILEHBAS_Record)) {}
    // Puts the saved bytes back when the scope ends, on every way out of it. A result wanted from
    // the look-up must therefore be copied out of the record before then.
    ~KeepAssignment() { std::memcpy(rt::table(FILEHBAS).record(), image_.data(), image_.size()); }
    KeepAssignment(const KeepAssignment&) = delete;
    KeepAssignment& operator=(const KeepAssignment&) = delete;

private:
    std::string image_;
};

// ---------------------------------------------------------------- FORMSYS2

enum Control : int { kHub = 2, kPort = 4, kSystem = 7, kHubCap = 9, kInUse = 11, kOk = 13, kAction = 14, kCancel = 15 };

// The form's list rows: hub profiles, systems, free ports, ports in use.
struct Queues {
    struct Hub {
        std::string name, system;
    };
    struct InUse {
        int port;
        std::string name, type;
    };
    std::vector<Hub> FLD4;
    // Row n of the drop list is element n - 1 here. FIND_SYSNUM depends on that, so the order must
    // stay the one in which the rows were filled.
    std::vector<std::string> FLD5;  // whole system names
    std::vector<int> CB1;
    std::vector<InUse> COMBO2;
};

// Builds the window over the vectors in q, which the form later clears and refills in place. The
// numbers in Control equal the positions in which the controls are added, prompts and the line
// included: the "Hub:" prompt is 1, the hub list 2, the port prompt 3, the port 4. A control put
// in between needs the enum adjusted with it.
ui::FormDecl form_declaration(const std::shared_ptr<Queues>& q) {
    ui::FormDecl f;
    f.table = &FILEHBAS;
    f.also = {&FILECSPF, &FILEDEVC, &FILEMODM, &FILEPHUB, &FILEPRTR, &FILESYSM, &FILEWKST};
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kHub;
    f.change = false;
    f.refuse_unopened = true;
    f.keys = {{HBA_AS_KEY, "System Assignment Key"}};
    f.action = ui::ActionShown::Control;
    f.action_control = kAction;

    rt::WindowDef& d = f.window;
    d.title = "Update System Profiles";
    d.icon = "VLMSYSTM.ICO";
    d.at = rt::Rect{20, 20, 212, 150};
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.add(def::prompt("Hub:").place(8, 9));
    auto hub = def::drop_list("", ui::field_use(HBA.HUBNAME)).place(50, 8, 100, 10);
    using Hubs = rt::QueueRows<std::vector<Queues::Hub>>;
    hub.rows =
        std::make_shared<Hubs>(q->FLD4, std::vector<Hubs::Column>{{[](const Queues::Hub& h) { return h.name; }, {}},
                                                                  {[](const Queues::Hub& h) { return h.system; }, {}}});
    hub.columns = {def::column("Hub", "@s20", 80), def::column("System", "@s20", 80)};
    hub.drop = 5;
    rt::add(d, kHub, hub);
    d.add(def::prompt("Hub Port:").place(8, 25));
    auto port = def::combo("@N3", ui::field_use(HBA.HUBPORT)).place(50, 24, 30, 10);
    using Ports = rt::QueueRows<std::vector<int>>;
    port.rows = std::make_shared<Ports>(
        q->CB1, std::vector<Ports::Column>{{[](int p) { return std::to_string(p); }, [](int p) { return double(p); }}});
    port.drop = 5;
    rt::add(d, kPort, port);
    d.add(def::line().place(8, 40, 196, 1));
    d.add(def::prompt("System:").place(8, 47));
    auto system = def::drop_list("", ui::field_use(HBA.SYSNAME)).place(50, 46, 130, 10);
    using Systems = rt::QueueRows<std::vector<std::string>>;
    system.rows =
        std::make_shared<Systems>(q->FLD5, std::vector<Systems::Column>{{[](const std::string& s) { return s; }, {}}});
    system.columns = {def::column("", "@s30", 120)};
    system.drop = 5;
    rt::add(d, kSystem, system);
    d.add(def::prompt("Hub Cap:").place(100, 25));
    rt::add(d, kHubCap, def::string("@n_4", ui::field_use(PHB.HUBCAP)).place(136, 25, 20, 10));
    d.add(def::prompt("Ports").place(160, 25));
    using InUse = rt::QueueRows<std::vector<Queues::InUse>>;
    d.add(def::list(
              std::make_shared<InUse>(
                  q->COMBO2, std::vector<InUse::Column>{{[](const Queues::InUse& u) { return std::to_string(u.port); },
                                                         [](const Queues::InUse& u) { return double(u.port); }},
                                                        {[](const Queues::InUse& u) { return u.name; }, {}},
                                                        {[](const Queues::InUse& u) { return u.type; }, {}}}),
              {def::column("Port", "@N3", 20, Align::Right), def::column("Name", "@s20", 84),
               def::column("Type", "@s15", 60)})
              .place(8, 74, 196, 46));
    rt::added(d, kInUse);
    d.add(def::prompt("Ports In Use:").place(8, 63));
    auto ok = def::button("&OK").place(114, 128, 42, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::add(d, kAction, def::string("").place(8, 131, 100, 10));
    rt::add(d, kCancel, def::button("&Cancel").place(162, 128, 42, 14));
    return f;
}

class SystemForm final : public ui::Form {
public:
    // The base class is initialised before the members, so form_declaration still sees a filled q,
    // and only afterwards is the pointer moved into q_. Form and window rows thus work on the same
    // Queues.
    SystemForm(Assigned asset, std::int16_t sysid, std::shared_ptr<Queues> q)
        : Form(form_declaration(q)), asset_(asset), sysid_(sysid), q_(std::move(q)) {}

    std::int32_t HUB_HOLD = 0;  // the chosen hub's asset id, whole
    // PORT_HOLD counts the ports in FILL_COMBOS and ends one past the capacity. It is wider than
    // the row's byte-sized port, so with a capacity of 255 it can reach 256 and end the loop,
    // where a byte would wrap to 0.
    std::int16_t PORT_HOLD = 0, PNUM_HOLD = 0;
    std::string CUST_HOLD, DNAM_HOLD;
    std::int32_t CNUM_HOLD = 0, DNUM_HOLD = 0;
    std::string ERRORMSG;

private:
    void after_open() override {
        FLD4_FILLLIST();
        FLD5_FILLLIST();
    }

    // Reacts to the user's choices while the form is being filled in. Checks made here only give
    // early notice; CHK_FIELDS and consistency decide again when the row is saved.
    void control_event(int control) override {
        rt::Window& w = window();
        const rt::Event e = w.event();
        if (w.in_accept_all()) return;  // the pass on OK re-checks only what OK checks
        switch (control) {
        case kHub:
            if (e != rt::Event::Accepted) return;
            // FIND_SYSTEM must come first: it loads the hub's profile and sets HUB_HOLD, and
            // FILL_COMBOS takes the capacity and the hub id from there.
            FIND_SYSTEM();
            FILL_COMBOS();
            if (LOCALREQUEST == request::Insert) {
                // A port picked for the previous hub says nothing about the new one. Zero forces a
                // fresh choice, since CHK_FIELDS refuses a hub with port 0.
                HBA->HUBPORT = 0;
                PNUM_HOLD = 0;
            }
            w.display();
            return;
        case kPort:
            if (e != rt::Event::Accepted || HBA->HUBNAME.blank()) return;
            if (HBA->HUBPORT == 0) {
                rt::beep();
                w.select(kPort);
                return;
            }
            port_error_ = false;
            if (const char* why = CHK_PORTS()) {
                port_error_ = true;
                ERRORMSG = why;
                SHOW_ERROR(ERRORMSG);
                w.select(kPort);
            }
            return;
        case kSystem:
            // With a hub chosen, any event on the system list puts the hub's own system back and
            // moves on to the port. Only an assignment without a hub has a free choice of system.
            if (!HBA->HUBNAME.blank()) {
                HBA->SYSNAME = hub_system_;  // the system stays the hub's
                w.display(kSystem);
                w.select(kPort);
                return;
            }
            if (e == rt::Event::Accepted) {
                FIND_SYSNUM();
                w.display();
            }
            return;
        case kInUse:
            if (e != rt::Event::Accepted && e != rt::Event::NewSelection) return;
            if (HBA->HUBNAME.blank()) {
                w.select(kPort);
            } else {
                PNUM_HOLD = 0;
                w.display();
            }
            return;
        default: return;
        }
    }

    bool before_pass() override { return CHK_FIELDS(); }

    // The port check and the add with the customer's profile, in the save's
    // one transaction: a port another station took meanwhile is seen here.
    bool consistency() override {
        // Both flags describe one attempt to save. insert_refused reads them afterwards, so a
        // value left over from an earlier attempt would send the user to the wrong control or
        // close the form.
        missing_ = false;
        port_error_ = false;
        if (const char* why = CHK_PORTS()) {
            port_error_ = true;
            ERRORMSG = why;
            // This runs inside the save's transaction, so the message is handed to later instead
            // of being opened here. The lambda takes its own copy of the text and does not depend
            // on ERRORMSG staying unchanged.
            later([text = ERRORMSG] { SHOW_ERROR(text); });
            return false;
        }
        return ADD_SYSTEM();
    }

    // Chooses the control the user returns to after a refused insert: the port when the port was
    // the cause, otherwise the hub.
    int insert_refused(int error, int key) override {
        if (missing_) {
            // Nothing to assign: the form ends unsaved, without asking.
            std::memcpy(table().record(), SAV_RECORD.data(), SAV_RECORD.size());
            window().post(rt::Event::CloseWindow);
            return kHub;
        }
        // Two stations can both find a port free in CHK_PORTS before either adds its row. The hub
        // and port key then refuses the second add, and the user gets the same message as for a
        // port found taken earlier.
        if (error == rt::code::duplicate && key == HBA_HB_KEY.index) {
            SHOW_ERROR(ERROR2);
            return kPort;
        }
        return port_error_ ? kPort : kHub;
    }

    // DEL_SYSTEM: the asset's row for the system, in a short transaction.
    void delete_record() override {
        // The answer stays Cancelled on every early return and becomes Completed only after the
        // commit has succeeded.
        LOCALRESPONSE = response::Cancelled;
        rt::Table& t = table();
        bool done = false;
        {
            rt::Transaction tx({&t});
            if (tx) {
                t.clear();
                HBA->ASSETID = asset_.asset;
                HBA->SYSID = sysid_;
                t.get(HBA_AS_KEY);
                int e = rt::table_error();
                if (e == 0) {
                    t.erase();
                    e = rt::table_error();
                }
                // A row that is already gone counts as deleted, because the wanted state is
                // reached. For any other error the && stops before commit, so the transaction ends
                // without one.
                done = (e == 0 || e == rt::code::not_found) && tx.commit();
            }
            // The error is saved while the transaction object still exists, but the warning waits
            // until its block has closed, so no message box holds the transaction open.
            if (!done) RISAVEERROR();
        }
        if (!done) {
            STANDARDWARNING(warn::DeleteError, FILEHBAS.label());
            return;
        }
        LOCALRESPONSE = response::Completed;
    }

    // FLD4::FILLLIST: every hub profile, by hub name.
    void FLD4_FILLLIST() {
        q_->FLD4.clear();
        rt::Table& t = rt::table(FILEPHUB);
        // Positions at the start of the key order; the first next then delivers the first hub. The
        // loop ends on any error, and read_to_end tells the normal end from a failed read.
        t.set(PHB_NM_KEY);
        for (t.next(); rt::table_error() == 0; t.next()) q_->FLD4.push_back({PHB->HUBNAME.str(), PHB->SYSNAME.str()});
        if (!read_to_end(FILEPHUB)) return;
        if (q_->FLD4.empty()) HBA->HUBNAME = "";
        window().display(kHub);
    }

    // FLD5::FILLLIST: every system, by name.
    void FLD5_FILLLIST() {
        q_->FLD5.clear();
        rt::Table& t = rt::table(FILESYSM);
        t.set(SYS_NM_KEY);
        for (t.next(); rt::table_error() == 0; t.next()) q_->FLD5.push_back(SYS->SYSNAME.str());
        if (!read_to_end(FILESYSM)) return;
        if (q_->FLD5.empty()) HBA->SYSNAME = "";
        window().display(kSystem);
    }

    // Judges the error left by the last next, so no other table call may come between the loop and
    // this one. On a real failure it warns, posts the closing of the form and returns false, and
    // the caller stops there.
    bool read_to_end(const rt::TableDecl& table) {
        if (rt::table_error() == rt::code::end_of_records) return true;
        STANDARDWARNING(warn::RecordRetrievalError, table.label());
        window().post(rt::Event::CloseWindow);
        return false;
    }

    // The hub chosen: its id, its system and its capacity.
    void FIND_SYSTEM() {
        rt::Table& t = rt::table(FILEPHUB);
        t.clear();
        PHB->HUBNAME = HBA->HUBNAME;
        t.get(PHB_NM_KEY);
        if (rt::table_error() != 0) {
            t.clear();
            return;
        }
        // HUB_HOLD keeps the id outside the row, because FILL_COMBOS clears the FILEHBAS buffer
        // for each port and needs the id again every time. The profile stays in the PHB buffer,
        // where the window shows its capacity.
        HUB_HOLD = PHB->ASSETID;
        HBA->HUBID = HUB_HOLD;
        HBA->SYSID = PHB->SYSID;
        HBA->SYSNAME = PHB->SYSNAME;
        // The system list writes straight into HBA->SYSNAME. This separate copy is what
        // control_event restores from when the user tries to change a hub's system.
        hub_system_ = PHB->SYSNAME.str();
    }

    // The hub's ports: free ones offered, used ones listed with their device.
    void FILL_COMBOS() {
        q_->CB1.clear();
        q_->COMBO2.clear();
        // Each look-up below overwrites the buffer that holds the user's unfinished row. Without
        // this guard the values FIND_SYSTEM has just set would be lost.
        KeepAssignment keep;
        rt::Table& t = rt::table(FILEHBAS);
        // Ports are numbered from 1 up to and including the capacity. With a capacity of 4 and a
        // row only for port 2, CB1 receives 1, 3 and 4, and COMBO2 receives port 2 with its device
        // name and type.
        for (PORT_HOLD = 1; PORT_HOLD <= PHB->HUBCAP; ++PORT_HOLD) {
            t.clear();
            HBA->HUBID = HUB_HOLD;
            HBA->HUBPORT = static_cast<std::uint8_t>(PORT_HOLD);
            t.get(HBA_HB_KEY);
            if (rt::table_error() == 0) q_->COMBO2.push_back({PORT_HOLD, HBA->DEVNAME.str(), HBA->DEVTYPE.str()});
            else q_->CB1.push_back(PORT_HOLD);
        }
    }

    // The system chosen without a hub. The list holds the whole names, which
    // the assignment keeps only the start of.
    void FIND_SYSNUM() {
        // The choice counts from 1, so choice 3 reads FLD5[2]. A choice outside the list falls
        // back to the name in the row, which may be shortened.
        const int chosen = window().choice(kSystem);
        rt::Table& t = rt::table(FILESYSM);
        t.clear();
        if (chosen >= 1 && chosen <= static_cast<int>(q_->FLD5.size()))
            SYS->SYSNAME = q_->FLD5[static_cast<std::size_t>(chosen - 1)];
        else SYS->SYSNAME = HBA->SYSNAME;
        t.get(SYS_NM_KEY);
        if (rt::table_error() == 0) HBA->SYSID = SYS->SYSID;
    }

    bool CHK_FIELDS() {
        // Accepts either a system alone or a hub with a port. A hub with port 0 is refused, as is
        // a form with neither hub nor system; a hub with port 3 passes even if the system name is
        // blank.
        if ((HBA->HUBNAME.blank() && HBA->SYSNAME.blank()) || (!HBA->HUBNAME.blank() && HBA->HUBPORT == 0)) {
            ERRORMSG = ERROR1;
            SHOW_ERROR(ERRORMSG);
            window().select(kHub);
            return false;
        }
        return true;
    }

    // Why the port cannot be taken, or null.
    const char* CHK_PORTS() {
        bool taken = false;
        {
            KeepAssignment keep;
            // Hub and port are copied first because clear wipes the very buffer they are in; they
            // are then written back as the search key.
            const std::int32_t hub = HBA->HUBID;
            const std::uint8_t port = HBA->HUBPORT;
            rt::Table& t = rt::table(FILEHBAS);
            t.clear();
            HBA->HUBID = hub;
            HBA->HUBPORT = port;
            t.get(HBA_HB_KEY);
            taken = rt::table_error() == 0;
        }
        // The inner block has ended by now, so the user's row is back in the buffer. The capacity
        // test below needs its HUBNAME and HUBPORT.
        if (taken) return ERROR2;
        rt::Table& p = rt::table(FILEPHUB);
        p.clear();
        PHB->HUBNAME = HBA->HUBNAME;
        p.get(PHB_NM_KEY);
        // The capacity is itself a valid port: with a capacity of 8, port 8 passes and port 9
        // gives ERROR3.
        if (rt::table_error() == 0 && HBA->HUBPORT > PHB->HUBCAP) return ERROR3;
        return nullptr;
    }

    // The asset's values into the row, and its customer's system profile.
    bool ADD_SYSTEM() {
        // Reads the asset afresh at save time, so the row gets the asset's present name, customer
        // and department. Returning false refuses the whole save; missing_ additionally tells
        // insert_refused to close the form.
        CUST_HOLD.clear();
        const Kind* k = kind_of(asset_.kind);
        if (!k) {
            missing_ = true;
            return false;
        }
        rt::Table& a = rt::table(*k->table);
        a.clear();
        // The table is known only at run time, so its id field is reached through asset_fields
        // instead of a fixed record name.
        rt::field(steps::asset_fields(*k->table).ASSETID).set(asset_.asset);
        a.get(k->key);
        if (rt::table_error() != 0) {
            missing_ = true;
            RISAVEERROR();
            later([label = std::string(k->table->label())] { STANDARDWARNING(warn::RecordRetrievalError, label); });
            return false;
        }
        const steps::Asset v = steps::read_asset(*k->table);
        CUST_HOLD = v.custname;
        CNUM_HOLD = v.custid;
        DNUM_HOLD = v.deptid;
        DNAM_HOLD = v.deptname;
        HBA->DEVID = v.assetid;
        HBA->DEVNAME = v.name;
        HBA->DEVTYPE = steps::asset_fields(*k->table).kind;
        HBA->ASSETID = v.assetid;
        HBA->INASSET = 0;
        HBA->MAKE = v.make;
        HBA->MODEL = v.model;
        HBA->IPADDRESS = v.ipaddress;
        // Without a hub, a port or hub id left from an earlier choice must not be saved with the
        // row.
        if (HBA->HUBNAME.blank()) {
            HBA->HUBID = 0;
            HBA->HUBPORT = 0;
        }
        HBA->CNUM = CNUM_HOLD;
        HBA->CNAME = CUST_HOLD;
        HBA->DNUM = DNUM_HOLD;
        HBA->DNAME = DNAM_HOLD;
        HBA->COMMENTS = "";
        HBA->USRDATE = 0;
        HBA->USRTIME = 0;
        HBA->USRID = "";
        // Comes after the customer's number and name have been put into the row. If it fails, the
        // assignment is not added either, because both belong to one save.
        if (steps::CHECK_SYSTEMS()) return true;  // ADD_CUSTPROF
        RISAVEERROR();
        later([] { STANDARDWARNING(warn::InsertError); });
        return false;
    }

    Assigned asset_;
    std::int16_t sysid_;
    std::shared_ptr<Queues> q_;
    std::string hub_system_;
    // Set by consistency and ADD_SYSTEM, and read by insert_refused once the save has been turned
    // down.
    bool missing_ = false, port_error_ = false;
};

void FORMSYS2(Assigned asset, std::int16_t sysid) { SystemForm(asset, sysid, std::make_shared<Queues>()).run(); }

// ---------------------------------------------------------------- UPDSYST2

ui::BrowseDecl list_declaration(const std::shared_ptr<Assigned>& asset, bool review) {
    ui::BrowseDecl b;
    b.table = &FILEHBAS;
    b.columns = {
        {HBA.SYSNAME, {"System Name", "@s20", 80, Align::Left, 1}},
        {HBA.HUBNAME, {"Hub Name", "@s20", 80, Align::Left}},
        {HBA.HUBPORT, {"Port", "@n3", 21, Align::Center, 0, Align::Center}},
    };
    // Neither field is a visible column, yet each listed row has to carry them: they tell whose
    // row it is and which system it stands for.
    b.also_queued = {HBA.ASSETID, HBA.SYSID};
    b.sorts = {{.key = HBA_SYS_KEY, .locator = HBA.SYSNAME, .stops = ui::Stops::Alpha}};
    b.owner_rows = true;  // one asset's rows, a row without a system name too
    b.second_kind = true;
    b.quickscan = true;
    b.tables = {&FILEPHUB, &FILEPSVR, &FILESYSM};
    b.open_counter = "UPDSYST2";
    b.open_flag = &OPN_FLAG1;

    systems::assignment_window(b);
    if (review) b.window.icon = "VLMSYSTM.ICO";

    // The lambda holds the shared pointer and reads the asset at each call, so after a hand-over
    // the form works for the new asset too. The system id is passed on only for Delete and is 0
    // otherwise, as an insert takes its system from the form.
    b.form = [asset] {
        std::int16_t sysid = 0;
        if (GLOBALREQUEST == request::Delete) {
            // FIND_SYSID: the selected row itself, read again by the list.
            SYSNHOLD = HBA->SYSID;
            sysid = SYSNHOLD;
        }
        FORMSYS2(*asset, sysid);
    };
    return b;
}

// Only the asset's own rows.
class SystemsList final : public ui::Browse {
public:
    SystemsList(Assigned asset, bool review) : SystemsList(std::make_shared<Assigned>(asset), review) {}

protected:
    // Tested against the current shared asset, so the same list filters differently once hand_over
    // has replaced it.
    bool VALIDATERECORD() override { return HBA->ASSETID == asset_->asset; }

    // A start from another device's form: this list shows that one's.
    std::function<void(ui::Browse&)> hand_over() const override {
        // Captures the asset by value, so the function stays usable after the list that made it
        // has gone. The cast requires that the open browse it receives is a SystemsList.
        return [asset = *asset_](ui::Browse& open) { *static_cast<SystemsList&>(open).asset_ = asset; };
    }

private:
    SystemsList(const std::shared_ptr<Assigned>& asset, bool review)
        : Browse(list_declaration(asset, review)), asset_(asset) {}

    std::shared_ptr<Assigned> asset_;  // shared with the form's call
};

}  // namespace

void UPDSYST2() { systems::assignments(false); }

// Takes both holds at the start, so the caller must set them before calling. Later changes to them
// do not reach this list.
void systems::assignments(bool review) { SystemsList({ASIDHOLD, ASTYHOLD}, review).run(); }

// Opens the form directly, without the list. For a delete, sysid names the system whose row goes;
// an insert does not read it.
void FORMSYS2(std::int32_t asset, std::uint8_t kind, std::int16_t sysid) {
    SystemForm({asset, kind}, sysid, std::make_shared<Queues>()).run();
}
