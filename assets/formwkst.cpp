// FORMWKST: one workstation, inserted, changed or deleted, with the tables
// that copy or point at it kept in step. The asset id is taken when an
// insert opens; the record itself is written at Save, in one transaction
// with every shared-table step, so a cancel or a failure leaves nothing.
#include <memory>
#include <string>
#include <utility>

#include "assets/asset_steps.h"
#include "assets/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/customer_numbers.h"
#include "common/services/registry.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

// Control numbers.
constexpr int kName = 4, kModel = 6, kSerial = 8, kInasset = 20, kIp = 22, kCpu = 24, kCustomer = 39, kDept = 41;
constexpr int kSoftware = 44, kMonitors = 45, kModems = 46, kPrinters = 47, kDevices = 48, kSystems = 49,
              kProfile = 50, kSave = 51, kExit = 52;

constexpr const char* ERROR1 = "Station Profile is Incomplete";
constexpr const char* ERROR2 = "Inventory Item is Not Available";
constexpr const char* ERROR3 = "IP Address Already In Use";
constexpr const char* ERROR4 = "Internal Asset Already In Use";

// The lists behind the buttons, started by name from the running program.
const services::ByName ILNDWKSW1{"ILNDWKSW1", "Software Assets"}, ILNDMNTR1{"ILNDMNTR1", "Monitor Assets"},
    ILNDMODM1{"ILNDMODM1", "Modem Assets"}, ILNDPRTR1{"ILNDPRTR1", "Printer Assets"},
    ILNDDEVC1{"ILNDDEVC1", "Device Assets"}, UPDSYST2{"UPDSYST2", "Assigned Systems"},
    PRTASPRF{"PRTASPRF", "Print Client Profile"};

void SHOW_ERROR(const std::string& text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

rt::Table& WKS() { return dict::table(FILEWKST); }

// The PROCESS window: two lines naming the work under way. It waits for
// nothing, so it may stand while a save's transaction is open.
class Processing {
public:
    explicit Processing(std::string upper) : MESSAGE2_HLD(std::move(upper)) {
        rt::WindowDef d;
        d.title = "Processing Request";
        d.at = rt::Rect{60, 60, 200, 50};
        d.icon = "VLMHARDW.ICO";
        d.add(def::string("@s40", rt::Use(MESSAGE2_HLD)).place(10, 10, 180, 10));
        d.add(def::string("@s40", rt::Use(MESSAGE3_HLD)).place(10, 26, 180, 10));
        w_ = std::make_unique<rt::Window>(std::move(d));
        w_->open();
        w_->display();
    }
    ~Processing() { w_->close(); }
    Processing(const Processing&) = delete;
    Processing& operator=(const Processing&) = delete;

    void step(std::string lower) {
        MESSAGE3_HLD = std::move(lower);
        w_->display();
    }

private:
    std::string MESSAGE2_HLD, MESSAGE3_HLD;
    std::unique_ptr<rt::Window> w_;
};

// `flag4_dept`: the department the customer list is limited to once a
// department was chosen before any customer (insert); -1 none.
ui::FormDecl declaration(const std::shared_ptr<std::int64_t>& flag4_dept) {
    ui::FormDecl f;
    f.table = &FILEWKST;
    f.also = {&FILESTUP, &FILEDEPT, &FILECSDB, &FILEIVHW, &FILECCPU, &FILESWWK,
              &FILEHBAS, &FILEIPAD, &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF, &FILECUST};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kName;
    f.closing = ui::Closing::CancelPrompt;
    f.keys = {
        {WKS_AS_KEY, "Asset Key"},      {WKS_ID_KEY, "Serial ID Key"},  {WKS_NM_KEY, "Name Key"},
        {WKS_WK_KEY, "Client ID Key"},  {WKS_IP_KEY, "IP Address Key"}, {WKS_CM_KEY, "Company Name Key"},
        {WKS_CN_KEY, "Company Number Key"},
    };
    f.lists = {
        {kModel, &FILEIVHW, IHW_NM_KEY, "ITMNAME", [] { return dict::table(FILEIVHW).field("ATNUM").integer() == 3; }},
        {kDept, &FILEDEPT, DEP_DP_KEY, "DNAME"},
        {kCustomer, &FILECSDB, CDB_NM_KEY, "CNAME",
         [flag4_dept] { return *flag4_dept < 0 || dict::table(FILECSDB).field("DNUM").integer() == *flag4_dept; }},
        // The CPU choices only offer names; a typed one stays.
        {kCpu, &FILECCPU, CPU_NM_KEY, "CATNAME", {}, false},
    };

    rt::WindowDef& d = f.window;
    d.title = "Update Workstations Assets";
    d.at = rt::Rect{10, 10, 362, 190};
    d.icon = "VLMWKST.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.status_text = "Update Workstations";
    auto use = [](const char* field) { return ui::field_use(FILEWKST, field); };
    auto tip = [](rt::ControlDef c, const char* t) {
        c.tip = t;
        c.status_text = t;
        return c;
    };
    // Left column.
    d.add(def::prompt("Asset #:").place(8, 8));                                            // 1
    d.add(def::string("@n_6", use("ASSETID")).place(50, 8, 30, 10));                       // 2
    d.add(def::prompt("Name:").place(8, 22));                                              // 3
    d.add(tip(def::entry("@s35", use("WKSNAME")).place(50, 22, 120, 10), "Workstation Name"));  // 4
    d.add(def::prompt("Model:").place(8, 36));                                             // 5
    d.add(tip(def::drop_list("", use("MODEL")).place(50, 36, 120, 10), "Product Model"));  // 6
    d.add(def::prompt("Serial:").place(8, 50));                                            // 7
    d.add(def::entry("@s15", use("SERIALID")).place(50, 50, 70, 10));                      // 8
    d.add(def::prompt("Install:").place(8, 64));                                           // 9
    d.add(tip(def::entry("@d1", use("ISDATE")).place(50, 64, 50, 10), "Installation Date"));  // 10
    d.add(def::prompt("Oper Sys:").place(8, 78));                                          // 11
    d.add(def::entry("@s25", use("OSNAME")).place(50, 78, 100, 10));                       // 12
    d.add(def::prompt("Make:").place(8, 92));                                              // 13
    d.add(def::string("@s30", use("MAKE")).place(50, 92, 120, 10));                        // 14
    d.add(def::prompt("Vendor:").place(8, 106));                                           // 15
    d.add(def::string("@s20", use("VNAME")).place(50, 106, 90, 10));                       // 16
    d.add(def::prompt("Cost:").place(8, 120));                                             // 17
    d.add(def::string("@N$11.2B", use("COST")).place(50, 120, 50, 10));                    // 18
    // Right column.
    d.add(def::prompt("Internal #:").place(186, 8));                                       // 19
    d.add(def::entry("@n_10b", use("INASSET")).place(230, 8, 50, 10));                     // 20
    d.add(def::prompt("IP:").place(186, 22));                                              // 21
    d.add(def::entry("@P<<#.<<#.<<#.<<#P", use("IPADDRESS")).place(230, 22, 70, 10));      // 22
    d.add(def::prompt("CPU:").place(186, 36));                                             // 23
    d.add(tip(def::combo("@s15", use("CPU")).place(230, 36, 70, 10), "Select CPU Type"));  // 24
    d.add(def::prompt("BIOS:").place(186, 50));                                            // 25
    d.add(def::entry("@s30", use("BIOSMAKE")).place(230, 50, 120, 10));                    // 26
    d.add(def::prompt("BIOS Version:").place(186, 64));                                    // 27
    d.add(def::entry("@s30", use("BIOSVERSION")).place(230, 64, 120, 10));                 // 28
    d.add(def::prompt("Clock:").place(186, 78));                                           // 29
    d.add(def::entry("@n_6", use("CLOCK")).place(230, 78, 30, 10));                        // 30
    d.add(def::prompt("MHz").place(262, 78));                                              // 31
    d.add(def::prompt("RAM:").place(186, 92));                                             // 32
    d.add(def::entry("@n_6", use("MEMORY")).place(230, 92, 30, 10));                       // 33
    d.add(def::prompt("MB").place(262, 92));                                               // 34
    d.add(def::prompt("Disk:").place(186, 106));                                           // 35
    d.add(def::entry("@n_6.2", use("STORAGE")).place(230, 106, 30, 10));                   // 36
    d.add(def::prompt("GB").place(262, 106));                                              // 37
    d.add(def::prompt("Customer:").place(8, 136));                                         // 38
    d.add(tip(def::combo("@s40", use("CUSTNAME")).place(50, 136, 120, 10), "Customer Name"));  // 39
    d.add(def::prompt("Dept:").place(186, 136));                                           // 40
    d.add(def::drop_list("", use("DEPTNAME")).place(230, 136, 120, 10));                   // 41
    d.add(def::prompt("Other:").place(8, 150));                                            // 42
    d.add(def::entry("@s60", use("COMMENTS")).place(50, 150, 300, 10));                    // 43
    struct Icon {
        const char* tip;
        const char* icon;
    };
    const Icon icons[] = {{"Software Assets", "VLMSOFTW.ICO"},  {"Monitor Assets", "VLMMONTR.ICO"},
                          {"Modem Assets", "VLMMODEM.ICO"},     {"Printer Assets", "VLMPRINT.ICO"},
                          {"Device Assets", "VLMDEVIC.ICO"},    {"Assigned Systems", "VLMSYSTM.ICO"},
                          {"Print Client Profile", "VLMWKDSC.ICO"}};
    int x = 8;
    for (const Icon& i : icons) {
        auto b = def::button("").place(x, 168, 18, 16);
        b.icon = i.icon;
        b.tip = i.tip;
        d.add(b);                                                                          // 44 .. 50
        x += 20;
    }
    auto save = def::button("").place(300, 168, 22, 16);
    save.icon = "VLMSAVE.ICO";
    save.tip = "Save";
    save.default_button = true;
    d.add(save);                                                                           // 51
    auto exit = def::button("").place(326, 168, 22, 16);
    exit.icon = "VLMCLOSE.ICO";
    exit.tip = "Exit";
    d.add(exit);                                                                           // 52

    // The lists behind the buttons exist for saved workstations only; the
    // peripheral lists only for discovered ones.
    auto peripheral = [](int button, const services::ByName& list) {
        return ui::Child{button, list, 0, false, true, [button] {
                             if (assets::discovered(WKS().field("SYSNAME").text())) {
                                 CLIENTID = WKS().field("WKSID").text();
                                 CLIENTHLD = WKS().field("WKSNAME").text();
                                 CUSTNAME = WKS().field("CUSTNAME").text();
                                 DEPTNAME = WKS().field("DEPTNAME").text();
                                 return true;
                             }
                             rt::beep();
                             return false;
                         }};
    };
    f.children = {
        {kSoftware, ILNDWKSW1, 0, false, true,
         [] {
             CLIENTID = WKS().field("WKSID").text();
             CLIENTHLD = WKS().field("WKSNAME").text();
             CUSTNAME = WKS().field("CUSTNAME").text();
             DEPTNAME = WKS().field("DEPTNAME").text();
             return true;
         }},
        peripheral(kMonitors, ILNDMNTR1),
        peripheral(kModems, ILNDMODM1),
        peripheral(kPrinters, ILNDPRTR1),
        peripheral(kDevices, ILNDDEVC1),
        {kSystems, UPDSYST2, 0, true, true, {}},
        {kProfile, PRTASPRF, 0, false, true, {}},
    };
    return f;
}

class WorkstationForm final : public ui::Form {
public:
    WorkstationForm() : WorkstationForm(std::make_shared<std::int64_t>(-1)) {}
    ~WorkstationForm() override {
        CLIENTID = "0";
        CLIENTHLD = "";
        CUSTNAME = "";
        DEPTNAME = "";
    }

    std::string MODEL_HLD, NAME_HLD;

protected:
    // BUILDFIELDS and FIND_ASSET: the new workstation's asset id is taken
    // now, in a transaction of its own, and never given back.
    void initial_values() override {
        rt::Table& w = WKS();
        w.field("ISDATE").set(static_cast<std::int64_t>(rt::today()));
        w.field("USRID").set(USER_GROUP.USERID.str());
        w.field("ASSETID").set(FIND_ASSET());
    }

    void after_open() override {
        MODEL_HLD = WKS().field("MODEL").text();
        NAME_HLD = WKS().field("WKSNAME").text();
    }

    void control_event(int control) override {
        rt::Window& win = window();
        rt::Table& w = WKS();
        const bool accepted = win.event() == rt::Event::Accepted;
        switch (control) {
        case kModel:
            if (!accepted) return;
            if (LOCALREQUEST == 2) {
                // The model of a saved workstation stays.
                w.field("MODEL").set(MODEL_HLD);
                win.display(kModel);
                if (!win.in_accept_all()) win.select(kSerial);
                return;
            }
            if (!UPD_MODEL()) refuse(kModel);
            else if (!win.in_accept_all()) win.select(kSerial);
            return;
        case kInasset:
        case kIp: {
            if (!accepted) return;
            const assets::Asset a = assets::read_asset(FILEWKST, "WKSNAME", "Workstation");
            const bool ip = control == kIp;
            if (ip ? assets::ip_address_free(a, LOCALREQUEST == 1) : assets::internal_number_free(a, LOCALREQUEST == 1))
                return;
            SHOW_ERROR(ip ? ERROR3 : ERROR4);
            w.field(ip ? "IPADDRESS" : "INASSET").set(0);
            win.display(control);
            refuse(control);
            return;
        }
        case kCustomer:
            if (accepted) FIND_DEPT();
            else if (w.field("CUSTNAME").blank()) w.field("CUSTID").set(0);
            return;
        case kDept:
            if (!accepted) return;
            if (w.field("CUSTNAME").blank()) w.field("CUSTID").set(0);
            if (w.field("DEPTNAME").blank()) return;
            FIND_DNUM();
            if (LOCALREQUEST == 1 && w.field("CUSTNAME").blank() && !win.in_accept_all()) {
                *FLAG4 = w.field("DEPTID").integer();
                FILLLIST(kCustomer);
            }
            return;
        default:
            return;
        }
    }

    bool before_pass() override { return CHK_FIELDS(); }

    // Every shared-table step of the save, inside its transaction.
    bool consistency() override {
        rt::Table& w = WKS();
        stock_gone_ = false;
        if (LOCALREQUEST == 1) {
            // Stock is checked and taken in the same step.
            if (!assets::take_stock(w.field("MODEL").text())) {
                stock_gone_ = true;
                later([this] {
                    rt::beep();
                    SHOW_ERROR(ERROR2);
                    WKS().field("MODEL").set("");
                    window().display(kModel);
                });
                return false;
            }
        }
        assets::Asset a = assets::read_asset(FILEWKST, "WKSNAME", "Workstation");
        customer_ = assets::update_customer(a);
        w.field("CUSTID").set(a.custid);
        if (customer_.refused) later(services::refuse_customer_number);
        if (customer_.no_department)
            later([e = customer_.no_department] {
                rt::message("Record Not Found in FILEDEPT" + std::to_string(e));
                rt::beep();
                rt::message("Department ID Not Found");
                rt::beep();
            });
        if (LOCALREQUEST == 1) dict::stamp_audit(FILEWKST, w.record());
        assets::add_cpu(w.field("CPU").text());
        const bool inserting = LOCALREQUEST == 1;
        if (!inserting) {
            Processing p("Change Workstation Profile");  // CHG_PROFILE
            p.step("Workstation Software");
            assets::rename_workstation_software(NAME_HLD, a.name);
            p.step("Hub Assignments");
            assets::update_hub_assignments(a);
            p.step("IP Address");
            if (a.ipaddress == 0) assets::remove_ip_address(a.assetid);
            p.step("Internal Asset Number");
            if (a.inasset == 0) assets::remove_internal_number(a.assetid);
        }
        Processing p("Update Workstation Profile");
        p.step(inserting ? "Add IP Address" : "Change IP Address");
        assets::update_ip_address(a);
        p.step(inserting ? "Add Internal Number" : "Change Internal Number");
        assets::update_internal_number(a);
        assets::update_customer_profile(a);
        assets::update_department_profile(a);
        return true;
    }

    // ADD_RECORD's refusals: the field of the repeated key blanked and
    // focused; a model gone out of stock is blanked by its own message.
    int insert_refused(int error, int key) override {
        if (error == 0) return stock_gone_ ? kModel : kName;
        rt::beep();
        SHOW_ERROR(ERROR1);
        int control = kName;
        const char* field = "WKSNAME";
        if (key == WKS_ID_KEY.index) {
            control = kSerial;
            field = "SERIALID";
        } else if (key == WKS_IP_KEY.index) {
            control = kIp;
            field = "IPADDRESS";
        } else if (key == WKS_WK_KEY.index || key == WKS_CM_KEY.index || key == WKS_CN_KEY.index) {
            field = nullptr;  // not a field of this window
        }
        if (field) {
            if (control == kIp) WKS().field(field).set(0);
            else WKS().field(field).set("");
            window().display(control);
        }
        return control;
    }

    void after_commit() override { assets::write_customer_cache(customer_); }

    // PURGE_PROFILE, with the deleted record still in the buffer.
    void after_delete() override {
        const assets::Asset a = assets::read_asset(FILEWKST, "WKSNAME", "Workstation");
        const std::string wksid = WKS().field("WKSID").text();
        const bool discover = assets::discovered(WKS().field("SYSNAME").text());
        Processing p("Delete Workstation Profile");
        rt::begin_transaction({&dict::table(FILESWWK)});
        p.step("Purge Workstation Software");
        assets::purge_workstation_software(a.name);
        p.step("Purge Hub Assignments");
        assets::purge_hub_assignments(a.assetid);
        p.step("Purge IP Address");
        assets::remove_ip_address(a.assetid);
        p.step("Purge Internal Number");
        assets::remove_internal_number(a.assetid);
        rt::commit();
        if (discover) {
            p.step("Purge Discover Client ID");
            assets::purge_client(wksid);
        }
    }

private:
    explicit WorkstationForm(std::shared_ptr<std::int64_t> flag4) : Form(declaration(flag4)), FLAG4(std::move(flag4)) {}

    std::shared_ptr<std::int64_t> FLAG4;
    assets::CustomerStep customer_;
    bool stock_gone_ = false;

    std::int32_t FIND_ASSET() {
        rt::Table& stp = dict::table(FILESTUP);
        rt::begin_transaction({&stp});
        if (rt::table_error()) return 0;
        stp.clear();
        stp.set();
        stp.next();
        if (rt::table_error()) {
            rt::rollback();
            return 0;
        }
        const std::int64_t id = stp.field("COUNTAST").integer() + 1;
        stp.field("COUNTAST").set(id);
        stp.put();
        rt::commit();
        return static_cast<std::int32_t>(id);
    }

    bool CHK_FIELDS() {
        rt::Table& w = WKS();
        const std::pair<const char*, int> required[] = {{"WKSNAME", kName}, {"MODEL", kModel}, {"SERIALID", kSerial}};
        for (const auto& [field, control] : required) {
            if (!w.field(field).blank()) continue;
            rt::beep();
            SHOW_ERROR(ERROR1);
            window().select(control);
            return false;
        }
        return true;
    }

    // UPD_MODEL at entry: the item's make, vendor and cost; refused when
    // none is in stock (taken only at Save).
    bool UPD_MODEL() {
        rt::Table& w = WKS();
        rt::Table& item = dict::table(FILEIVHW);
        item.clear();
        item.field("ITMNAME").set(w.field("MODEL").text());
        item.get(dict::layer_key(IHW_NM_KEY));
        if (rt::table_error() != 0 || item.field("ITMQTY").integer() <= 0) {
            rt::beep();
            SHOW_ERROR(ERROR2);
            w.field("MODEL").set("");
            window().display(kModel);
            return false;
        }
        w.field("MAKE").set(item.field("MAKE").text());
        w.field("VNAME").set(item.field("VNAME").text());
        w.field("COST").set(item.field("ITMPRICE").real());
        w.field("ISDATE").set(static_cast<std::int64_t>(rt::today()));
        window().display();
        return true;
    }

    void FIND_DEPT() {
        rt::Table& w = WKS();
        rt::Table& cdb = dict::table(FILECSDB);
        cdb.clear();
        cdb.field("CNAME").set(w.field("CUSTNAME").text());
        cdb.get(dict::layer_key(CDB_NM_KEY));
        if (rt::table_error() != 0) return;
        rt::Table& dep = dict::table(FILEDEPT);
        dep.clear();
        dep.field("DNUM").set(cdb.field("DNUM").integer());
        dep.get(dict::layer_key(DEP_DP_KEY));
        if (rt::table_error() != 0) return;
        w.field("DEPTNAME").set(dep.field("DNAME").text());
        w.field("DEPTID").set(dep.field("DNUM").integer());
        w.field("CUSTID").set(cdb.field("CNUM").integer());
        window().display();
    }

    void FIND_DNUM() {
        rt::Table& w = WKS();
        rt::Table& dep = dict::table(FILEDEPT);
        dep.clear();
        dep.field("DNAME").set(w.field("DEPTNAME").text());
        dep.get(dict::layer_key(DEP_NM_KEY));
        if (rt::table_error() != 0) return;
        w.field("DEPTNAME").set(dep.field("DNAME").text());
        w.field("DEPTID").set(dep.field("DNUM").integer());
        window().display();
    }
};

}  // namespace

void FORMWKST() { WorkstationForm().run(); }
