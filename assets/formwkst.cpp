// FORMWKST: one workstation, inserted, changed or deleted, with the tables
// that copy or point at it kept in step. The asset id is taken when an
// insert opens; the record itself is written at Save, in one transaction
// with every shared-table step, so a cancel or a failure leaves nothing.
#include <memory>
#include <optional>
#include <string>
#include <utility>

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
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/services/warnings.h"
#include "common/steps/asset_steps.h"
#include "common/steps/counters.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

// Control numbers.
constexpr int kName = 4, kModel = 6, kSerial = 8, kInasset = 20, kIp = 22, kCpu = 24, kCustomer = 39, kDept = 41;
// Each number is the position, counted from 1, at which declaration() adds the control. A control
// added or moved there shifts the ones after it, and these constants must follow: the 43 controls
// before the icon row make its first button kSoftware = 44, and its seventh kProfile = 50.
constexpr int kSoftware = 44, kMonitors = 45, kModems = 46, kPrinters = 47, kDevices = 48, kSystems = 49,
              kProfile = 50, kSave = 51, kExit = 52;

// Shown for a blank required field in CHK_FIELDS() and also for a repeated key in
// insert_refused().
constexpr const char* ERROR1 = "Station Profile is Incomplete";
// Raised at two moments: by UPD_MODEL() when the model is picked, and by consistency() when the
// stock is gone by the time of Save.
constexpr const char* ERROR2 = "Inventory Item is Not Available";
constexpr const char* ERROR3 = "IP Address Already In Use";
constexpr const char* ERROR4 = "Internal Asset Already In Use";

// The lists behind the buttons, started by name from the running program.
const services::ByName ILNDWKSW1{"ILNDWKSW1", "Software Assets"}, ILNDMNTR1{"ILNDMNTR1", "Monitor Assets"},
    ILNDMODM1{"ILNDMODM1", "Modem Assets"}, ILNDPRTR1{"ILNDPRTR1", "Printer Assets"},
    ILNDDEVC1{"ILNDDEVC1", "Device Assets"}, UPDSYST2{"UPDSYST2", "Assigned Systems"},
    PRTASPRF{"PRTASPRF", "Print Client Profile"};

void SHOW_ERROR(const std::string& text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

// The PROCESS window's icon.
constexpr const char* kProcessIcon = "VLMHARDW.ICO";

// The holds the lists behind the buttons read: the workstation on screen.
void GLOBALFIELDS() {
    // Copies the record buffer into globals that the started list reads, so it must run before the
    // list starts. The form's destructor resets these six.
    CLIENTID = WKS->WKSID;
    CLIENTHLD = WKS->WKSNAME;
    CUSTNUM = WKS->CUSTID;
    CUSTNAME = WKS->CUSTNAME;
    DEPTNUM = WKS->DEPTID;
    DEPTNAME = WKS->DEPTNAME;
}

// The asset handed to the assignment list and the profile print.
constexpr std::uint8_t kWorkstation = 3, kDiscoveredClient = 8;
void clear_asset_holds() {
    // Zeroes the asset id and type together, since the type says how the id is to be read.
    ASIDHOLD = 0;
    ASTYHOLD = 0;
}
void clear_profile_holds() {
    // The profile print also receives the client id and name, so its cleanup covers those two
    // besides the asset pair.
    clear_asset_holds();
    CLIENTID = "";
    CLIENTHLD = "";
}

// `flag4_dept`: the department the customer list is limited to once a
// department was chosen before any customer (insert); -1 none.
ui::FormDecl declaration(const std::shared_ptr<std::int64_t>& flag4_dept) {
    // The customer filter below outlives this call. It therefore holds a shared pointer to the
    // department cell and reads the current value on each test, so a later change by the form is
    // seen without rebuilding the declaration.
    ui::FormDecl f;
    f.table = &FILEWKST;
    f.also = {&FILESTUP, &FILEDEPT, &FILECSDB, &FILEIVHW, &FILECCPU, &FILESWWK,
              &FILEHBAS, &FILEIPAD, &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF, &FILECUST};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kName;
    f.closing = ui::Closing::CancelPrompt;
    // The names give the person a readable key when a duplicate is reported. insert_refused()
    // tells the same keys apart by their index.
    f.keys = {
        {WKS_AS_KEY, "Asset Key"},      {WKS_ID_KEY, "Serial ID Key"},  {WKS_NM_KEY, "Name Key"},
        {WKS_WK_KEY, "Client ID Key"},  {WKS_IP_KEY, "IP Address Key"}, {WKS_CM_KEY, "Company Name Key"},
        {WKS_CN_KEY, "Company Number Key"},
    };
    // A list may carry a filter on the row in its table's buffer. With the department cell at -1
    // every customer passes; once it holds 12, only customers whose DNUM is 12 are offered.
    f.lists = {
        // The CPU choices only offer names; a typed one stays.
        {kCpu, CPU.CATNAME, CPU_NM_KEY, {}, false},
        {kModel, IHW.ITMNAME, IHW_NM_KEY, [] { return IHW->ATNUM == 3; }},  // asset type 3: workstations
        {kDept, DEP.DNAME, DEP_DP_KEY},
        {kCustomer, CDB.CNAME, CDB_NM_KEY, [flag4_dept] { return *flag4_dept < 0 || CDB->DNUM == *flag4_dept; }},
    };
    // What other windows add is offered when the person comes back.
    f.refill_lists = true;
    // The asset id is primed after the image is taken: leaving an insert
    // always asks.
    f.primed_differs = true;
    // The registries and profiles are put right on every save.
    f.steps_unchanged = true;

    rt::WindowDef& d = f.window;
    d.title = "Update Workstations Assets";
    d.at = rt::Rect{10, 10, 362, 190};
    d.icon = "VLMWKST.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    d.status_text = "Update Workstations";
    // Binds a control to a field of the record buffer, so code that changes WKS must call
    // display() before the window shows the new value.
    const auto use = &ui::field_use;
    // Puts one text in both the tooltip and the status bar, so the two cannot drift apart.
    auto tip = [](rt::ControlDef c, const char* t) {
        c.tip = t;
        c.status_text = t;
        return c;
    };
    // Left column.
    d.add(def::prompt("Asset #:").place(8, 8));                                            // 1
    d.add(def::string("@n_6", use(WKS.ASSETID)).place(50, 8, 30, 10));                     // 2
    d.add(def::prompt("Name:").place(8, 22));                                              // 3
    d.add(tip(def::entry("@s35", use(WKS.WKSNAME)).place(50, 22, 120, 10), "Workstation Name"));  // 4
    d.add(def::prompt("Model:").place(8, 36));                                             // 5
    d.add(tip(def::drop_list("", use(WKS.MODEL)).place(50, 36, 120, 10), "Product Model"));  // 6
    d.add(def::prompt("Serial:").place(8, 50));                                            // 7
    d.add(def::entry("@s15", use(WKS.SERIALID)).place(50, 50, 70, 10));                    // 8
    d.add(def::prompt("Install:").place(8, 64));                                           // 9
    d.add(tip(def::entry("@d1", use(WKS.ISDATE)).place(50, 64, 50, 10), "Installation Date"));  // 10
    d.add(def::prompt("Oper Sys:").place(8, 78));                                          // 11
    d.add(def::entry("@s25", use(WKS.OSNAME)).place(50, 78, 100, 10));                     // 12
    d.add(def::prompt("Make:").place(8, 92));                                              // 13
    // Make, vendor and cost are not typed here: UPD_MODEL() copies them from the inventory item
    // when a model is accepted.
    d.add(def::string("@s30", use(WKS.MAKE)).place(50, 92, 120, 10));                      // 14
    d.add(def::prompt("Vendor:").place(8, 106));                                           // 15
    d.add(def::string("@s20", use(WKS.VNAME)).place(50, 106, 90, 10));                     // 16
    d.add(def::prompt("Cost:").place(8, 120));                                             // 17
    d.add(def::string("@N$11.2B", use(WKS.COST)).place(50, 120, 50, 10));                  // 18
    // Right column.
    d.add(def::prompt("Internal #:").place(186, 8));                                       // 19
    d.add(def::entry("@n_10b", use(WKS.INASSET)).place(230, 8, 50, 10));                   // 20
    d.add(def::prompt("IP:").place(186, 22));                                              // 21
    d.add(def::entry("@P<<#.<<#.<<#.<<#P", use(WKS.IPADDRESS)).place(230, 22, 70, 10));    // 22
    d.add(def::prompt("CPU:").place(186, 36));                                             // 23
    d.add(tip(def::combo("@s15", use(WKS.CPU)).place(230, 36, 70, 10), "Select CPU Type"));  // 24
    d.add(def::prompt("BIOS:").place(186, 50));                                            // 25
    d.add(def::entry("@s30", use(WKS.BIOSMAKE)).place(230, 50, 120, 10));                  // 26
    d.add(def::prompt("BIOS Version:").place(186, 64));                                    // 27
    d.add(def::entry("@s30", use(WKS.BIOSVERSION)).place(230, 64, 120, 10));               // 28
    d.add(def::prompt("Clock:").place(186, 78));                                           // 29
    d.add(def::entry("@n_6", use(WKS.CLOCK)).place(230, 78, 30, 10));                      // 30
    d.add(def::prompt("MHz").place(262, 78));                                              // 31
    d.add(def::prompt("RAM:").place(186, 92));                                             // 32
    d.add(def::entry("@n_6", use(WKS.MEMORY)).place(230, 92, 30, 10));                     // 33
    d.add(def::prompt("MB").place(262, 92));                                               // 34
    d.add(def::prompt("Disk:").place(186, 106));                                           // 35
    d.add(def::entry("@n_6.2", use(WKS.STORAGE)).place(230, 106, 30, 10));                 // 36
    d.add(def::prompt("GB").place(262, 106));                                              // 37
    d.add(def::prompt("Customer:").place(8, 136));                                         // 38
    d.add(tip(def::combo("@s40", use(WKS.CUSTNAME)).place(50, 136, 120, 10), "Customer Name"));  // 39
    d.add(def::prompt("Dept:").place(186, 136));                                           // 40
    d.add(def::drop_list("", use(WKS.DEPTNAME)).place(230, 136, 120, 10));                 // 41
    d.add(def::prompt("Other:").place(8, 150));                                            // 42
    d.add(def::entry("@s60", use(WKS.COMMENTS)).place(50, 150, 300, 10));                  // 43
    struct Icon {
        const char* tip;
        const char* icon;
    };
    // The order must match kSoftware to kProfile, because f.children ties a procedure to a button
    // by number alone. Swapping two rows here would leave the icons on the wrong lists.
    const Icon icons[] = {{"Software Assets", "VLMSOFTW.ICO"},  {"Monitor Assets", "VLMMONTR.ICO"},
                          {"Modem Assets", "VLMMODEM.ICO"},     {"Printer Assets", "VLMPRINT.ICO"},
                          {"Device Assets", "VLMDEVIC.ICO"},    {"Assigned Systems", "VLMSYSTM.ICO"},
                          {"Print Client Profile", "VLMWKDSC.ICO"}};
    // Buttons are 18 wide and step by 20, so the seven start at 8, 28 and so on up to 128 and end
    // at 146, well left of Save at 300.
    int x = 8;
    for (const Icon& i : icons) {
        auto b = def::button("").place(x, 168, 18, 16);
        b.icon = i.icon;
        b.tip = i.tip;
        d.add(b);                                                                          // 44 .. 50
        x += 20;
    }
    // Must be added directly after the icon loop to become control 51, which f.ok names; the next
    // one becomes 52, the f.cancel control.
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
        // The hook both decides and prepares: for a workstation that was not discovered it beeps
        // and returns false without touching the globals, otherwise it fills them and lets the
        // list start.
        return ui::Child{button, list, 0, false, true, [] {
                             if (steps::discovered(WKS->SYSNAME.str())) {
                                 GLOBALFIELDS();
                                 return true;
                             }
                             rt::beep();
                             return false;
                         }};
    };
    f.children = {
        {kSoftware, ILNDWKSW1, 0, false, true,
         [] {
             // Software needs no discovered check, so the hook only fills the globals and agrees.
             GLOBALFIELDS();
             return true;
         }},
        peripheral(kMonitors, ILNDMNTR1),
        peripheral(kModems, ILNDMODM1),
        peripheral(kPrinters, ILNDPRTR1),
        peripheral(kDevices, ILNDDEVC1),
        // The assignment list, on a thread of its own, keeps reading its holds.
        {.button = kSystems,
         .procedure = UPDSYST2,
         .new_thread = true,
         .refused_on_insert = true,
         .before =
             [] {
                 // Id and type are set as a pair before the start. There is no .after here, unlike
                 // the profile print, because the list runs on beside this form and would lose its
                 // asset if the holds were cleared on return.
                 ASIDHOLD = WKS->ASSETID;
                 ASTYHOLD = kWorkstation;
                 return true;
             },
         .reset = clear_asset_holds},
        {.button = kProfile,
         .procedure = PRTASPRF,
         .refused_on_insert = true,
         .before =
             [] {
                 ASIDHOLD = WKS->ASSETID;
                 // The print takes one of two asset types. Without a client id it gets type 3 and
                 // the asset id; with one it gets type 8 and CLIENTID as well. The name is passed
                 // in both cases.
                 if (WKS->WKSID.blank()) {
                     ASTYHOLD = kWorkstation;
                 } else {
                     ASTYHOLD = kDiscoveredClient;
                     CLIENTID = WKS->WKSID;
                 }
                 CLIENTHLD = WKS->WKSNAME;
                 return true;
             },
         .reset = clear_profile_holds,
         .after = clear_profile_holds},
    };
    return f;
}

// Drives one record through the WKS buffer. Field events check and complete the buffer,
// consistency() carries it into the shared tables, and the results it leaves in customer_ and
// stock_gone_ are read afterwards by after_commit() and insert_refused(). Messages raised inside
// the save go through later() instead of being shown on the spot.
class WorkstationForm final : public ui::Form {
public:
    // Creates the department cell first, at -1 for no limit, and hands it to the private
    // constructor so that the form and its customer filter share one value.
    WorkstationForm() : WorkstationForm(std::make_shared<std::int64_t>(-1)) {}
    ~WorkstationForm() override {
        // Resets what GLOBALFIELDS() may have set, so the next window does not inherit this
        // workstation. ASIDHOLD and ASTYHOLD are left alone here, as the assignment list may still
        // be reading them.
        CLIENTID = "0";
        CLIENTHLD = "";
        CUSTNAME = "";
        DEPTNAME = "";
        CUSTNUM = 0;
        DEPTNUM = 0;
    }

    // Model and name as they stood when the form opened. The first restores a model altered on a
    // change; the second finds the software rows still filed under the old name.
    std::string MODEL_HLD, NAME_HLD;

protected:
    // BUILDFIELDS, with the asset id of FIND_ASSET.
    bool initial_values() override {
        WKS->ISDATE = rt::today();
        WKS->USRID = USER_GROUP.USERID;
        // An insert without an id cannot go on, so an empty result makes this return false. The id
        // is needed from the start because the shared-table steps file their rows under it.
        const std::optional<std::int32_t> id = FIND_ASSET();
        if (!id) return false;
        WKS->ASSETID = *id;
        return true;
    }

    void after_open() override {
        // Must be taken before any field event, since both fields are overwritten in the buffer as
        // the person types.
        MODEL_HLD = WKS->MODEL.str();
        NAME_HLD = WKS->WKSNAME.str();
    }

    void control_event(int control) override {
        rt::Window& win = window();
        // Some cases also act on events other than Accepted, so the test is made inside each case
        // and not once for the whole method.
        const bool accepted = win.event() == rt::Event::Accepted;
        switch (control) {
        case kModel:
            if (!accepted) return;
            // Stock is taken for inserts only, so a different model on a change would leave the
            // inventory count untouched. The held value is put back and redisplayed.
            if (LOCALREQUEST == request::Change) {
                // The model of a saved workstation stays.
                WKS->MODEL = MODEL_HLD;
                win.display(kModel);
                // During an accept-all pass the window is visiting its controls itself, so the
                // focus is not moved.
                if (!win.in_accept_all()) win.select(kSerial);
                return;
            }
            if (!UPD_MODEL()) refuse(kModel);
            else if (!win.in_accept_all()) win.select(kSerial);
            return;
        case kInasset:
        case kIp: {
            if (!accepted) return;
            // Both fields share one path: the buffer is read into an Asset and checked against the
            // registry that belongs to the control. The mode is passed along because on a change
            // the number may already be registered to this same workstation.
            const steps::Asset a = steps::read_asset(FILEWKST);
            const bool ip = control == kIp;
            const bool inserting = LOCALREQUEST == request::Insert;
            if (ip ? steps::ip_address_free(a, inserting) : steps::internal_number_free(a, inserting)) return;
            SHOW_ERROR(ip ? ERROR3 : ERROR4);
            // Zero stands for no address or number. The clash is cleared from the buffer as well
            // as the screen, so it cannot be saved later; on a change, a zero makes consistency()
            // remove the registry entry.
            if (ip) WKS->IPADDRESS = 0;
            else WKS->INASSET = 0;
            win.display(control);
            refuse(control);
            return;
        }
        case kCpu:
            if (accepted) steps::add_cpu(WKS->CPU.str());  // ADD_CPU
            return;
        case kCustomer:
            // An accepted name brings its department and number with it. On other events only a
            // blanked name matters: its number must go to 0, or the record would keep pointing at
            // the former customer.
            if (accepted) FIND_DEPT();
            else if (WKS->CUSTNAME.blank()) WKS->CUSTID = 0;
            return;
        case kDept:
            if (WKS->CUSTNAME.blank()) WKS->CUSTID = 0;
            // With no department chosen there is nothing to look up, and the customer number has
            // already been put right above.
            if (WKS->DEPTNAME.blank()) return;
            if (accepted) {
                // The number follows the name in either mode.
                FIND_DNUM();
                // Chosen before any customer: the customers offered are the department's.
                if (LOCALREQUEST == request::Insert && WKS->CUSTNAME.blank() && !win.in_accept_all()) {
                    *FLAG4 = WKS->DEPTID;
                    // Refills the customer list through the filter, which now reads the department
                    // just stored. With DEPTID 12 the list shrinks to customers of department 12.
                    // The limit holds until another department is chosen the same way.
                    FILLLIST(kCustomer);
                }
            } else if (!WKS->CUSTNAME.blank()) {
                // Not an acceptance, but a customer is present: the department number is looked up
                // again from the name and the focus goes on to the customer.
                FIND_DNUM();
                win.select(kCustomer);
            }
            return;
        default:
            return;
        }
    }

    // Checks the required fields before the save begins, so an incomplete form never reaches the
    // stock or registry steps.
    bool before_pass() override { return CHK_FIELDS(); }

    // Every shared-table step of the save, inside its transaction.
    bool consistency() override {
        // Returning false refuses the save. The order matters: stock comes first, so a refusal
        // happens before any other shared table is touched, and the customer step comes before
        // those that use the customer number.
        const bool inserting = LOCALREQUEST == request::Insert;
        // Cleared on each attempt; otherwise a retry refused for another reason would still send
        // the focus to the model.
        stock_gone_ = false;
        // Stock is checked and taken in the same step.
        if (inserting && !steps::take_stock(WKS->MODEL.str())) {
            // Stock can run out between picking and saving: with one item left, two open forms
            // both pass UPD_MODEL(), and the second Save ends here. The flag tells
            // insert_refused() which control to focus.
            stock_gone_ = true;
            // Queued instead of shown at once, so the transaction does not stay open while a
            // message box waits for an answer.
            later([this] {
                rt::beep();
                SHOW_ERROR(ERROR2);
                WKS->MODEL = "";
                window().display(kModel);
            });
            return false;
        }
        // Read after the stock step and used as the common input of the steps below, so they work
        // from one snapshot of the buffer.
        steps::Asset a = steps::read_asset(FILEWKST);
        customer_ = steps::update_customer(a);
        // The customer step may change the number in the snapshot. It is copied back so that the
        // record written by this save agrees with the shared tables.
        WKS->CUSTID = a.custid;
        if (customer_.refused) later(services::refuse_customer_number);
        // no_department carries the error code of the failed lookup. The lambda copies it, so the
        // message does not depend on customer_ still holding the same result when it runs.
        if (customer_.no_department)
            later([e = customer_.no_department] {
                rt::message("Record Not Found in FILEDEPT" + std::to_string(e));
                rt::beep();
                rt::message("Department ID Not Found");
                rt::beep();
            });
        if (inserting) dict::stamp_audit(FILEWKST, &*WKS);
        // These steps repair rows that an earlier save may have left under the old values; a new
        // workstation has none yet.
        if (!inserting) {
            services::Processing p(kProcessIcon, "Change Workstation Profile");  // CHG_PROFILE
            p.lower("Workstation Software");
            // Rows are found by the name held at opening and moved to the present one. NAME_HLD
            // must therefore still be the old name at this point.
            steps::rename_workstation_software(NAME_HLD, a.name);
            p.lower("Hub Assignments");
            steps::update_hub_assignments(a);
            p.lower("IP Address");
            // A cleared address has no new entry to replace the old one, so the old entry is
            // removed by asset id. The internal number is treated the same way below.
            if (a.ipaddress == 0) steps::remove_ip_address(a.assetid);
            p.lower("Internal Asset Number");
            if (a.inasset == 0) steps::remove_internal_number(a.assetid);
        }
        // The progress window of the change branch closed with its block, so only this one is open
        // for the steps that both modes share.
        services::Processing p(kProcessIcon, "Update Workstation Profile");
        p.lower(inserting ? "Add IP Address" : "Change IP Address");
        steps::update_ip_address(a);
        p.lower(inserting ? "Add Internal Number" : "Change Internal Number");
        steps::update_internal_number(a);
        steps::update_customer_profile(a);
        steps::update_department_profile(a);
        return true;
    }

    // ADD_RECORD's refusals: the field of the repeated key blanked and
    // focused; a model gone out of stock is blanked by its own message.
    int insert_refused(int error, int key) override {
        // Error 0 means the insert was not stopped by a table error but by consistency(). The
        // queued message explains it, so only the control to focus is returned.
        if (error == 0) return stock_gone_ ? kModel : kName;
        rt::beep();
        SHOW_ERROR(ERROR1);
        int control = kName;
        // Nothing on screen can cure a clash on these keys, so no field is blanked and the focus
        // falls back to the name.
        if (key == WKS_WK_KEY.index || key == WKS_CM_KEY.index || key == WKS_CN_KEY.index) {
            return control;  // not a field of this window
        } else if (key == WKS_ID_KEY.index) {
            // Example: a serial number already on file blanks SERIALID, redisplays control 8 and
            // returns it, so the person can type another at once.
            control = kSerial;
            WKS->SERIALID = "";
        } else if (key == WKS_IP_KEY.index) {
            control = kIp;
            WKS->IPADDRESS = 0;
        } else {
            // Reached for the name key and for any key not listed above.
            WKS->WKSNAME = "";
        }
        window().display(control);
        return control;
    }

    // Runs only once the save is committed, so a save that was rolled back leaves no trace in the
    // cache.
    void after_commit() override { steps::write_customer_cache(customer_); }

    // PURGE_PROFILE, with the deleted record still in the buffer. The
    // workstation is gone already; a purge that could not be written is
    // said after the window closed.
    void after_delete() override {
        // The needed values are copied out first, so the purge steps do not depend on the buffer
        // keeping the deleted record.
        const steps::Asset a = steps::read_asset(FILEWKST);
        const std::string wksid = WKS->WKSID.str();
        const bool discover = steps::discovered(WKS->SYSNAME.str());
        // Stays false both when the transaction cannot start and when its commit fails, so one
        // test covers either case.
        bool purged = false;
        {
            // The outer block closes the progress window before the warning at the end appears.
            services::Processing p(kProcessIcon, "Delete Workstation Profile");
            {
                rt::Transaction tx({&rt::table(FILESWWK)});
                if (tx) {
                    p.lower("Purge Workstation Software");
                    steps::purge_workstation_software(a.name);
                    p.lower("Purge Hub Assignments");
                    steps::purge_hub_assignments(a.assetid);
                    p.lower("Purge IP Address");
                    steps::remove_ip_address(a.assetid);
                    p.lower("Purge Internal Number");
                    steps::remove_internal_number(a.assetid);
                    purged = tx.commit();
                }
                // The error is saved right here, before the transaction object goes away and
                // before purge_client() can replace it with an outcome of its own.
                if (!purged) RISAVEERROR();
            }
            // The client data is purged outside the transaction above and whether or not that one
            // committed.
            if (discover) {
                p.lower("Purge Discover Client ID");
                steps::purge_client(wksid);
            }
        }
        if (!purged) STANDARDWARNING(warn::TransactionFraming, "Purge", "Workstation Profile");
    }

private:
    // The base is built before the members, so declaration() takes its copy of the pointer before
    // the move empties the parameter. Both then refer to the same cell.
    explicit WorkstationForm(std::shared_ptr<std::int64_t> flag4) : Form(declaration(flag4)), FLAG4(std::move(flag4)) {}

    // Written by the department event in control_event() and read by the customer filter in
    // declaration().
    std::shared_ptr<std::int64_t> FLAG4;
    steps::CustomerStep customer_;
    bool stock_gone_ = false;

    // The asset id, taken in a transaction of its own and never given back;
    // none when the counter cannot be taken and the person gives up.
    std::optional<std::int32_t> FIND_ASSET() {
        // Loops until a number is taken or the person answers the warning with anything but Retry.
        for (;;) {
            if (const std::optional<std::int32_t> id = steps::next_number(STP.COUNTAST)) return id;
            if (STANDARDWARNING(warn::AutoIncrementError) != rt::button::Retry) return std::nullopt;
        }
    }

    bool CHK_FIELDS() {
        // The order decides which field is reported: with both name and serial blank, the name is
        // focused and the serial is found on the next attempt.
        const std::pair<bool, int> required[] = {
            {WKS->WKSNAME.blank(), kName}, {WKS->MODEL.blank(), kModel}, {WKS->SERIALID.blank(), kSerial}};
        for (const auto& [blank, control] : required) {
            if (!blank) continue;
            rt::beep();
            SHOW_ERROR(ERROR1);
            window().select(control);
            return false;
        }
        return true;
    }

    // UPD_MODEL at entry: the item's make, vendor and cost; refused when
    // none is in stock (taken only at Save). A model no item has any more
    // changes nothing.
    bool UPD_MODEL() {
        // The usual keyed read: clear the buffer, set the key field, get by the key. Clearing
        // first keeps values of an earlier row from lingering. The inventory buffer is
        // overwritten.
        rt::Table& item = rt::table(FILEIVHW);
        item.clear();
        IHW->ITMNAME = WKS->MODEL;
        item.get(IHW_NM_KEY);
        if (rt::table_error() != 0) return true;
        // A quantity of 1 passes and 0 is refused. Nothing is reserved here, which is why
        // consistency() has to check again.
        if (IHW->ITMQTY <= 0) {
            rt::beep();
            SHOW_ERROR(ERROR2);
            WKS->MODEL = "";
            window().display(kModel);
            return false;
        }
        WKS->MAKE = IHW->MAKE;
        WKS->VNAME = IHW->VNAME;
        WKS->COST = IHW->ITMPRICE;
        WKS->ISDATE = rt::today();
        window().display();
        return true;
    }

    void FIND_DEPT() {
        // Goes from the customer's name to the customer row, and from its DNUM to the department.
        // WKS is written only after both reads succeed, so an unknown customer leaves the
        // department fields as they were.
        rt::Table& cdb = rt::table(FILECSDB);
        cdb.clear();
        CDB->CNAME = WKS->CUSTNAME;
        cdb.get(CDB_NM_KEY);
        if (rt::table_error() != 0) return;
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        // The key comes from the row just read: a customer 500 with DNUM 12 ends as CUSTID 500 and
        // DEPTID 12. The casts below keep 16 bits, so numbers must not exceed 32767.
        DEP->DNUM = CDB->DNUM;
        dep.get(DEP_DP_KEY);
        if (rt::table_error() != 0) return;
        WKS->DEPTNAME = DEP->DNAME;
        WKS->DEPTID = static_cast<std::int16_t>(DEP->DNUM);
        WKS->CUSTID = static_cast<std::int16_t>(CDB->CNUM);
        window().display();
    }

    void FIND_DNUM() {
        // The reverse of the lookup in FIND_DEPT(): it starts from the department's name and so
        // reads by DEP_NM_KEY. A name not found leaves the number unchanged.
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNAME = WKS->DEPTNAME;
        dep.get(DEP_NM_KEY);
        if (rt::table_error() != 0) return;
        // Takes the name as the department table spells it, so the record and the table agree.
        WKS->DEPTNAME = DEP->DNAME;
        WKS->DEPTID = static_cast<std::int16_t>(DEP->DNUM);
        window().display();
    }
};

}  // namespace

// The form is a temporary, so its destructor clears the shared holds as soon as run() returns.
void FORMWKST() { WorkstationForm().run(); }
