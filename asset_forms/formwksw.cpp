// FORMWKSW, FORMNTSW: one installation of a software title on a workstation,
// one network product on a server. They join the asset-form family (the
// asset id of FIND_ASSET, the record written at Save, a cancel leaving
// nothing) without its consistency steps: the title comes from software
// inventory, whose unit is taken with the add, and the workstation or server
// is chosen from a list and linked by what its renames and deletes follow.
#include <optional>
#include <string>

#include "asset_forms/asset_form.h"
#include "asset_forms/asset_forms.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/steps/asset_steps.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

// Shown in two places: by CHK_FIELDS for a blank title or serial, and by insert_refused when the
// key of title and serial turns the add down. ERROR2 likewise has two uses, at the choice of a
// title and at Save.
constexpr const char* ERROR1 = "Software Profile is Incomplete";
constexpr const char* ERROR2 = "Inventory Item Not Available";

void SHOW_ERROR(const char* text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

// What the two forms name alike, by handle.
struct SoftwareMember {
    const rt::TableDecl* table;
    // The two constants of this type are filled by position, and neighbours here share a type, so
    // a swapped pair would still compile. Change the order in all three places together.
    rt::FieldRef ASSETID, TITLE, SERIALID, MAKE, VNAME, COST, ISDATE, USRID;
    rt::Key serial_key;                            // title and serial
    int title, version, serial, link, after_link;  // link: the workstation or server list
};

// Handles the title, the required fields and the stock for both forms, reaching the record only
// through the handles in m_. The derived forms deal with their own link list first and pass the
// remaining controls on to control_event here.
class SoftwareForm : public ui::Form {
public:
    // completed() runs before the base is built and before m_ is bound, which is why it is static
    // and gets m as an argument. Only a reference to m is kept, so it has to outlive the form; the
    // two constants below do.
    SoftwareForm(ui::FormDecl decl, const SoftwareMember& m) : Form(completed(std::move(decl), m)), m_(m) {}

    // Read from the record at opening and renewed when UPD_TITLE accepts an item. On a Change it
    // is what overwrites a newly picked title.
    std::string MODEL_HLD;  // the title

protected:
    // BUILDFIELDS, with the asset id of FIND_ASSET.
    bool initial_values() override {
        rt::field(m_.ISDATE).set(std::int64_t{rt::today()});
        rt::field(m_.USRID).set(USER_GROUP.USERID.str());
        // Comes after the defaults: without an id the function returns false and ASSETID is not
        // set.
        const std::optional<std::int32_t> id = asset_forms::FIND_ASSET();
        if (!id) return false;
        rt::field(m_.ASSETID).set(std::int64_t{*id});
        return true;
    }

    void after_open() override { MODEL_HLD = rt::field(m_.TITLE).text(); }

    void control_event(int control) override {
        rt::Window& win = window();
        if (control != m_.title || win.event() != rt::Event::Accepted) return;
        // A Change does not go through UPD_TITLE, so the make, vendor and cost stay as saved and
        // the stock is not looked at.
        if (LOCALREQUEST == request::Change) {
            // The title of a saved record stays.
            rt::field(m_.TITLE).set(MODEL_HLD);
            win.display(m_.title);
        } else if (!UPD_TITLE()) {
            // Returning here skips the move to the version, so a refused title does not send the
            // person onward.
            refuse(m_.title);
            return;
        }
        // The title is handled in the pass over all controls too, which looks the item up once
        // more; only the move of the focus is left out there.
        if (!win.in_accept_all()) win.select(m_.version);
    }

    bool before_pass() override { return CHK_FIELDS(); }

    // The unit of the title is taken with the add, or nothing is written.
    bool consistency() override {
        // Cleared on each attempt, so that a refusal for another cause is not taken for missing
        // stock left over from an earlier Save.
        stock_gone_ = false;
        if (LOCALREQUEST != request::Insert) return true;
        // This is the check that counts, since UPD_TITLE only looked. With one unit left, two
        // people can both choose the title; the first Save takes the unit and the second is
        // refused here.
        if (!steps::take_stock(FILEIVSW, rt::field(m_.TITLE).text())) {
            stock_gone_ = true;
            // The message and the clearing of the title are handed to later() instead of being
            // done in the middle of the Save. The callback holds this, so the form must still
            // exist when it runs.
            later([this] {
                rt::beep();
                SHOW_ERROR(ERROR2);
                rt::field(m_.TITLE).set("");
                window().display(m_.title);
            });
            return false;
        }
        // Reached only after the unit is taken. It stamps the form's own record buffer, so the
        // audit fields go out with the record.
        dict::stamp_audit(*m_.table, table().record());  // POST_MODIFY
        return true;
    }

    // ADD_RECORD's refusals, after the engine's warning 24 or 14.
    int insert_refused(int error, int key) override {
        // Error 0 means the engine had no complaint, so with the flag set the refusal came from
        // consistency(). Its message is already arranged there, and only the control to return to
        // is given.
        if (error == 0 && stock_gone_) return m_.title;
        // The title and serial together are refused. The serial alone is emptied, so the title
        // with its make, vendor and cost stays and another serial can be typed.
        if (key == m_.serial_key.index) {
            SHOW_ERROR(ERROR1);
            rt::field(m_.SERIALID).set("");
            window().display(m_.serial);
            return m_.serial;
        }
        // Refusals by other keys end here, for example the asset key of the network form. No field
        // is cleared.
        rt::beep();
        return m_.title;
    }

    // Finds the chosen workstation or server again; false when it is gone.
    bool find(const rt::Key& by_name, const rt::FieldRef& name, const rt::FieldRef& chosen) {
        // The table comes from the key, so one routine serves workstations, departments and
        // servers. On success the record found stays in that table's buffer, and the callers read
        // it from there.
        rt::Table& t = rt::table(*by_name.table);
        // Clearing first keeps values of an earlier record out of the lookup. The chosen name is
        // safe from it, as it sits in the form's own record and not in this table.
        t.clear();
        rt::field(name).set(rt::field(chosen).text());
        t.get(by_name);
        return rt::table_error() == 0;
    }

    const SoftwareMember& m_;

private:
    // Adds what both forms have in common to a declaration that holds only its own window, lists
    // and buttons. Values set here replace the same ones set by workstation_software or
    // network_software.
    static ui::FormDecl completed(ui::FormDecl f, const SoftwareMember& m) {
        f.table = m.table;
        f.first = m.title;
        f.closing = ui::Closing::CancelPrompt;
        f.action = ui::ActionShown::Control;
        f.refill_lists = true;
        // The asset id is primed after the image is taken: leaving an insert
        // always asks.
        f.primed_differs = true;
        f.retry_after_changed = true;
        return f;
    }

    bool CHK_FIELDS() {
        // The title is tested before the serial and the first blank one ends the check. With both
        // blank, one message appears and the focus goes to the title; the serial is reported at
        // the next try.
        for (auto [field, control] : {std::pair{m_.TITLE, m_.title}, std::pair{m_.SERIALID, m_.serial}}) {
            if (!rt::field(field).blank()) continue;
            rt::beep();
            SHOW_ERROR(ERROR1);
            window().select(control);
            return false;
        }
        return true;
    }

    // UPD_TITLE: the item's make, vendor and cost; refused when none is in
    // stock (taken only at Save). A title no item has changes nothing.
    bool UPD_TITLE() {
        rt::Table& item = rt::table(FILEIVSW);
        item.clear();
        ISW->ITMNAME = rt::field(m_.TITLE).text();
        item.get(ISW_NM_KEY);
        // Returning true lets the title stand, while make, vendor, cost and MODEL_HLD keep their
        // former values.
        if (rt::table_error() != 0) return true;
        // A quantity of 0 or less is refused and the title emptied. A quantity of 1 passes and is
        // still 1 afterwards, because consistency() does the taking.
        if (ISW->ITMQTY <= 0) {
            rt::beep();
            SHOW_ERROR(ERROR2);
            rt::field(m_.TITLE).set("");
            window().display(m_.title);
            return false;
        }
        // The values are copied into the software record, so a later change of the item's price
        // does not reach installations already saved.
        rt::field(m_.MAKE).set(ISW->MAKE.str());
        rt::field(m_.VNAME).set(ISW->VNAME.str());
        rt::field(m_.COST).set(static_cast<double>(ISW->ITMPRICE));
        MODEL_HLD = rt::field(m_.TITLE).text();
        // The whole window is redrawn, since make, vendor and cost changed along with the title.
        window().display();
        return true;
    }

    // Carries the reason from consistency() to insert_refused(), whose arguments tell only of the
    // engine's errors.
    bool stock_gone_ = false;
};

rt::ControlDef labelled_button(const char* text, int x, int y) { return def::button(text).place(x, y, 44, 14); }

// ---- workstation software ------------------------------------------------

enum WorkstationControl : int {
    // Each number is the control's place in the order workstation_software() adds them: the asset
    // prompt, the asset id and the title prompt are 1 to 3, so the title is 4. Adding or moving a
    // control means renumbering those after it.
    kWkTitle = 4,
    kWkVersion = 6,
    kWkSerial = 11,
    kWkStation = 24,
    kWkDept = 26,
    kWkOk = 28,
    kWkAction = 29,
    kWkCancel = 30
};

// SWWKNAME serves as TITLE and SWK_ID_KEY as serial_key. These are handles and not values, so one
// constant serves whichever record is current.
const SoftwareMember kWorkstationSoftware{&FILESWWK, SWK.ASSETID, SWK.SWWKNAME, SWK.SERIALID, SWK.MAKE,
                                          SWK.VNAME, SWK.COST,    SWK.ISDATE,   SWK.USRID,    SWK_ID_KEY,
                                          kWkTitle,  kWkVersion,  kWkSerial,    kWkStation,   kWkDept};

ui::FormDecl workstation_software() {
    ui::FormDecl f;
    // The inventory, workstation and department tables named here are read by the lists below and
    // by UPD_TITLE, FIND_WKSID and FIND_DEPTID.
    f.also = {&FILESTUP, &FILEDEPT, &FILEIVSW, &FILEWKST};
    f.ok = kWkOk;
    f.cancel = kWkCancel;
    f.action_control = kWkAction;
    // Every key of FILESWWK admits duplicates.
    f.lists = {
        {kWkStation, WKS.WKSNAME, WKS_NM_KEY},
        {kWkDept, DEP.DNAME, DEP_DP_KEY},
        {kWkTitle, ISW.ITMNAME, ISW_NM_KEY, [] { return ISW->ATNAME == "Workstation"; }},
    };
    rt::WindowDef& d = f.window;
    d.title = "Update Workstation Software Assets";
    d.at = rt::Rect{10, 10, 320, 176};
    d.icon = "VLMWKSSW.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    d.add(def::prompt("Asset:").place(8, 8));
    // The asset id, make, vendor and cost are strings and not entries: they can be seen but not
    // typed, as FIND_ASSET and UPD_TITLE supply them.
    d.add(def::string("@n_9", use(SWK.ASSETID)).place(64, 8, 40, 10));
    d.add(def::prompt("Title:").place(8, 22));
    rt::add(d, kWkTitle, def::drop_list("", use(SWK.SWWKNAME)).place(64, 22, 160, 10));
    d.add(def::prompt("Version:").place(8, 36));
    rt::add(d, kWkVersion, def::entry("@s10", use(SWK.VERSION)).place(64, 36, 50, 10));
    d.add(def::prompt("Install:").place(170, 36));
    d.add(def::entry("@d1", use(SWK.ISDATE)).place(210, 36, 50, 10));
    // The entry is added ahead of its prompt, as controls 9 and 10, which makes the serial number
    // 11. Putting the prompt first would keep the count but change which control has which number.
    d.add(def::entry("@s20", use(SWK.EXE)).place(64, 50, 90, 10));
    d.add(def::prompt("Executable:").place(8, 50));
    auto serial = def::entry("@s15", use(SWK.SERIALID)).place(210, 50, 70, 10);
    serial.status_text = "Serial Number";
    rt::add(d, kWkSerial, serial);
    d.add(def::prompt("Serial:").place(170, 50));
    d.add(def::string("@s40", use(SWK.MAKE)).place(64, 64, 160, 10));
    d.add(def::prompt("Make:").place(8, 64));
    d.add(def::string("@s40", use(SWK.VNAME)).place(64, 78, 160, 10));
    d.add(def::prompt("Vendor:").place(8, 78));
    d.add(def::prompt("Cost:").place(8, 92));
    d.add(def::string("@N$11.2B", use(SWK.COST)).place(64, 92, 50, 10));
    d.add(def::prompt("Prog Group:").place(8, 106));
    d.add(def::entry("@s60", use(SWK.GROUP)).place(64, 106, 240, 10));
    d.add(def::prompt("Install Path:").place(8, 120));
    d.add(def::entry("@s60", use(SWK.PATH)).place(64, 120, 240, 10));
    d.add(def::prompt("Workstation:").place(8, 134));
    rt::add(d, kWkStation, def::drop_list("", use(SWK.WKSNAME)).place(64, 134, 90, 10));
    d.add(def::prompt("Department:").place(160, 134));
    rt::add(d, kWkDept, def::drop_list("", use(SWK.DEPTNAME)).place(210, 134, 100, 10));
    d.add(def::line().place(8, 148, 304, 1));
    auto ok = labelled_button("&OK", 212, 154);
    ok.default_button = true;
    rt::add(d, kWkOk, ok);
    rt::add(d, kWkAction, def::string("").place(8, 156, 150, 10));
    rt::add(d, kWkCancel, labelled_button("&Cancel", 262, 154));
    return f;
}

class WorkstationSoftwareForm final : public SoftwareForm {
public:
    WorkstationSoftwareForm() : SoftwareForm(workstation_software(), kWorkstationSoftware) {}

protected:
    void control_event(int control) override {
        rt::Window& win = window();
        const bool accepted = win.event() == rt::Event::Accepted;
        // The link follows the person's choice; the Save's pass leaves it
        // (and a department chosen since) as it stands.
        if (control == kWkStation) {
            // Without the second test, Save would run FIND_WKSID again and replace a department
            // picked by hand with the workstation's own.
            if (accepted && !win.in_accept_all()) {
                FIND_WKSID();
                win.select(kWkDept);
            }
            return;
        }
        if (control == kWkDept) {
            // Unlike the workstation, the department is looked up in the Save's pass as well, so
            // DEPTID is set from the name on screen once more before the record is written.
            if (accepted) {
                FIND_DEPTID();
            } else if (LOCALREQUEST == request::Change && !SWK->WKSNAME.blank() && !SWK->DEPTNAME.blank() &&
                       !win.in_accept_all()) {
                // Reached on a Change for an event other than an accept, and only when both names
                // are filled. With either one blank the focus stays on the department.
                win.select(kWkStation);
            }
            return;
        }
        SoftwareForm::control_event(control);
    }

private:
    // The chosen workstation's id and department; a workstation that is no
    // longer there leaves no link to another.
    void FIND_WKSID() {
        if (find(WKS_NM_KEY, WKS.WKSNAME, SWK.WKSNAME)) {
            // The workstation brings its department along, replacing one chosen earlier. The focus
            // then moves to the department list, where another can be picked.
            SWK->DEPTNAME = WKS->DEPTNAME;
            SWK->DEPTID = WKS->DEPTID;
            SWK->WKSID = WKS->WKSID;
            // The name is taken back from the record found, so the software record spells it as
            // the workstation does.
            SWK->WKSNAME = WKS->WKSNAME;
        } else {
            // The id and the department are emptied together, so no values of a formerly chosen
            // workstation remain. The name itself is left as chosen.
            SWK->WKSID = "";
            SWK->DEPTID = 0;
            SWK->DEPTNAME = "";
        }
        window().display();
    }

    // The chosen department's number, which the department cascades match.
    void FIND_DEPTID() {
        // No department is stored as number 0. This is settled without a lookup, which would
        // otherwise search for a blank name.
        if (SWK->DEPTNAME.blank()) {
            SWK->DEPTID = 0;
            return;
        }
        if (find(DEP_NM_KEY, DEP.DNAME, SWK.DEPTNAME)) {
            SWK->DEPTNAME = DEP->DNAME;
            SWK->DEPTID = static_cast<std::int16_t>(DEP->DNUM);
            window().display();
        }
    }
};

// ---- network software ----------------------------------------------------

enum NetworkControl : int {
    // Numbered by the order of adding in network_software(). The serial is 10 here and not 11:
    // there is no executable entry with its prompt, but the serial's own prompt comes before it.
    kNtTitle = 4,
    kNtVersion = 6,
    kNtSerial = 10,
    kNtServer = 18,
    kNtComments = 20,
    kNtOk = 22,
    kNtAction = 23,
    kNtCancel = 24
};

const SoftwareMember kNetworkSoftware{&FILESWNT, SNT.ASSETID, SNT.SWNTNAME, SNT.SERIALID, SNT.MAKE,
                                      SNT.VNAME, SNT.COST,    SNT.ISDATE,   SNT.USRID,    SNT_ID_KEY,
                                      kNtTitle,  kNtVersion,  kNtSerial,    kNtServer,    kNtComments};

ui::FormDecl network_software() {
    ui::FormDecl f;
    f.also = {&FILESTUP, &FILEDEPT, &FILEIVSW, &FILESRVR};
    f.ok = kNtOk;
    f.cancel = kNtCancel;
    f.action_control = kNtAction;
    // Only this form names keys. The second is also its serial_key, the one insert_refused()
    // answers by emptying the serial.
    f.keys = {{SNT_AS_KEY, "Asset Key"}, {SNT_ID_KEY, "Serial ID Key"}};
    f.lists = {
        {kNtServer, SVR.SVRNAME, SVR_NM_KEY},
        {kNtTitle, ISW.ITMNAME, ISW_NM_KEY, [] { return ISW->ATNUM == 1; }},
    };
    rt::WindowDef& d = f.window;
    d.title = "Update File Server Software Assets";
    d.at = rt::Rect{10, 10, 300, 148};
    d.icon = "VLMWKSSW.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    d.add(def::prompt("Asset:").place(8, 8));
    d.add(def::string("@n_9", use(SNT.ASSETID)).place(56, 8, 40, 10));
    d.add(def::prompt("Software:").place(8, 22));
    rt::add(d, kNtTitle, def::drop_list("", use(SNT.SWNTNAME)).place(56, 22, 160, 10));
    d.add(def::prompt("Version:").place(8, 36));
    rt::add(d, kNtVersion, def::entry("@s10", use(SNT.VERSION)).place(56, 36, 50, 10));
    d.add(def::prompt("Install:").place(150, 36));
    d.add(def::entry("@d1", use(SNT.ISDATE)).place(190, 36, 50, 10));
    d.add(def::prompt("Serial:").place(8, 50));
    auto serial = def::entry("@s15", use(SNT.SERIALID)).place(56, 50, 70, 10);
    serial.status_text = "Serial Number";
    rt::add(d, kNtSerial, serial);
    d.add(def::prompt("Make:").place(8, 64));
    d.add(def::string("@s20", use(SNT.MAKE)).place(56, 64, 100, 10));
    d.add(def::prompt("Vendor:").place(8, 78));
    d.add(def::string("@s40", use(SNT.VNAME)).place(56, 78, 160, 10));
    d.add(def::prompt("Cost:").place(150, 50));
    d.add(def::string("@N$11.2B", use(SNT.COST)).place(190, 50, 50, 10));
    d.add(def::prompt("Server:").place(8, 92));
    rt::add(d, kNtServer, def::drop_list("", use(SNT.SVRNAME)).place(56, 92, 100, 10));
    d.add(def::prompt("Other:").place(8, 106));
    rt::add(d, kNtComments, def::entry("@s60", use(SNT.COMMENTS)).place(56, 106, 236, 10));
    d.add(def::line().place(8, 120, 284, 1));
    auto ok = labelled_button("&OK", 196, 126);
    ok.default_button = true;
    rt::add(d, kNtOk, ok);
    rt::add(d, kNtAction, def::string("").place(8, 128, 150, 10));
    rt::add(d, kNtCancel, labelled_button("&Cancel", 246, 126));
    return f;
}

class NetworkSoftwareForm final : public SoftwareForm {
public:
    NetworkSoftwareForm() : SoftwareForm(network_software(), kNetworkSoftware) {}

protected:
    void control_event(int control) override {
        rt::Window& win = window();
        // In the Save's pass the server list does nothing, so SRVID stays as the last choice set
        // it. The comments entry has no handling of its own and passes through the base without
        // effect.
        if (control == kNtServer) {
            if (win.event() == rt::Event::Accepted && !win.in_accept_all()) {
                FIND_SVRID();
                win.select(kNtComments);
            }
            return;
        }
        SoftwareForm::control_event(control);
    }

private:
    // The chosen server's asset id, as text; a server that is no longer
    // there leaves no link to another.
    void FIND_SVRID() {
        // The link is the server's asset id and not its name. The number is written out as digits,
        // so asset 1042 is stored as "1042".
        if (find(SVR_NM_KEY, SVR.SVRNAME, SNT.SVRNAME)) SNT->SRVID = std::to_string(SVR->ASSETID);
        else SNT->SRVID = "";
        window().display();
    }
};

}  // namespace

// The form is a temporary that lasts until run() returns, so each call starts with fresh state.
// Whether it adds or changes is taken from LOCALREQUEST, which the caller has to set beforehand.
void FORMWKSW() { WorkstationSoftwareForm().run(); }
void FORMNTSW() { NetworkSoftwareForm().run(); }
