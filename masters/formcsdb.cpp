// FORMCSDB: one customer of any department, the department chosen from a
// list. Moving an existing customer to another department asks whether its
// asset and system profiles go with it; the cascade change then carries or
// drops them for all its rows.
#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/values.h"
#include "common/services/registry.h"
#include "common/ui/form.h"
#include "masters/customer_form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

constexpr const char* kIcon = "VLMCUSTM.ICO";
// These numbers are the order in which declaration() adds its controls, prompts and read-only
// fields included. A control added or removed in the middle shifts all the later ones, so the
// values here must move with it.
enum Control : int {
    kNamePrompt = 1,
    kName = 2,
    kDept = 6,
    kHelpDesk = 34,
    kSupport = 35,
    kAssets = 36,
    kSystems = 37,
    kSave = 38,
    kExit = 39
};

const services::ByName kCallHistory{"ARCHHPDK3", "Help Desk History"};
const services::ByName kTicketHistory{"ARCHSSPT3", "Systems Support History"};
const services::ByName kAssetProfile{"FORMCSAS", "Customer Assets Profile"};
const services::ByName kProfileList{"UPDCSPRF", "Customer System Profiles"};

// The customer handed to the profiles.
bool customer_holds() {
    // The profile procedures take their customer from these globals. Both numbers are narrowed to
    // 16 bits, which end at 32,767, the same limit at which new customers are refused.
    CUSTNAME = CDB->CNAME;
    CUSTNUM = static_cast<std::int16_t>(CDB->CNUM);
    DEPTNAME = CDB->DNAME;
    DEPTNUM = static_cast<std::int16_t>(CDB->DNUM);
    return true;
}
void clear_customer_holds() {
    // The department's name and number are left set. The form's old name is not lost here, because
    // after_open() has already copied CUSTNAME into CNAMEHOLD.
    CUSTNAME = "";
    CUSTNUM = 0;
}

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kNamePrompt;
    // Every department, refilled whenever the form comes back to the front.
    f.lists = {{kDept, DEP.DNAME, DEP_NM_KEY}};
    f.refill_lists = true;
    // All four are refused on insert, when the customer has no stored row yet. The two profile
    // buttons set the customer globals before the call and clear them through reset; the two
    // histories use neither.
    f.children = {
        {.button = kHelpDesk, .procedure = kCallHistory, .refused_on_insert = true, .before = {}},
        {.button = kSupport, .procedure = kTicketHistory, .refused_on_insert = true, .before = {}},
        {.button = kAssets,
         .procedure = kAssetProfile,
         .new_thread = true,
         .refused_on_insert = true,
         .before = customer_holds,
         .reset = clear_customer_holds},
        {.button = kSystems,
         .procedure = kProfileList,
         .refused_on_insert = true,
         .before = customer_holds,
         .reset = clear_customer_holds},
    };

    rt::WindowDef& d = f.window;
    d.title = "Update Customer Database";
    d.at = rt::Rect{10, 10, 262, 206};
    d.icon = kIcon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    // For the fields that belong to the department: account, address, city, state and zip are
    // shown but not typed, since FIND_DEPT() fills them from the chosen department.
    auto shown = [&](const char* picture, rt::FieldRef field, int x, int y, int w) {
        auto e = def::entry(picture, use(field)).place(x, y, w, 10);
        e.readonly = true;
        return e;
    };
    const char* kPhone = "@P(###)###-####P";
    rt::add(d, kNamePrompt, def::prompt("Name:").place(8, 8));
    rt::add(d, kName, def::entry("@s40", use(CDB.CNAME)).place(54, 8, 160, 10));
    d.add(def::prompt(" Account:").place(8, 22));
    d.add(shown("@n_10", CDB.CACCTNUM, 54, 22, 50));
    d.add(def::prompt("Dept:").place(8, 36));
    // The list writes the department's name alone into the record; the number and the address
    // follow from FIND_DEPT().
    auto dept = def::drop_list("", use(CDB.DNAME)).place(54, 36, 160, 10);
    dept.columns = {def::column("", "@s40", 160)};
    dept.drop = 5;
    rt::add(d, kDept, dept);
    d.add(def::prompt("Address1:").place(8, 50));
    d.add(shown("@s20", CDB.CADDR1, 54, 50, 90));
    d.add(def::prompt("Address2:").place(8, 64));
    d.add(shown("@s20", CDB.CADDR2, 54, 64, 90));
    d.add(def::prompt("City:").place(8, 78));
    d.add(shown("@s30", CDB.CCITY, 54, 78, 90));
    d.add(def::prompt("State:").place(150, 78));
    d.add(shown("@s2", CDB.CSTATE, 174, 78, 16));
    d.add(def::prompt("Zip Code:").place(8, 92));
    d.add(shown("@P#####-####P", CDB.CZIP, 54, 92, 50));
    d.add(def::prompt("Phone:").place(8, 106));
    d.add(def::entry(kPhone, use(CDB.CPHONE)).place(54, 106, 60, 10));
    d.add(def::prompt("Ext:").place(122, 106));
    d.add(def::entry("@n_6b", use(CDB.CEXTEND)).place(140, 106, 30, 10));
    d.add(def::prompt("Fax/Other:").place(8, 120));
    d.add(def::entry(kPhone, use(CDB.CFAX)).place(54, 120, 60, 10));
    d.add(def::prompt("E-Mail:").place(8, 134));
    d.add(def::entry("@s60", use(CDB.EMAIL)).place(54, 134, 200, 10));
    d.add(def::prompt("Password:").place(8, 148));
    d.add(def::entry("@s10", use(CDB.PASSWORD)).place(54, 148, 50, 10));
    // Controls 1 to 26 are placed above. The footer adds its group with six texts as 27 to 33,
    // then these four icons as 34 to 37, Save as 38 and Exit as 39. The icons must keep the order
    // of kHelpDesk to kSystems, and a fifth would push Save and Exit on by one.
    customers::modification_footer(d, 160, 186,
                                   {{"VLMDESK1.ICO", "Help Desk History"},
                                    {"VLMSUPRT.ICO", "Systems Support History"},
                                    {"VLMASSET.ICO", "Assets Profile"},
                                    {"VLMSYSTM.ICO", "Systems Profile"}});
    // Exit is the last control the footer adds, so this has to come before the line below is
    // added.
    rt::added(d, kExit);
    d.add(def::line().place(8, 183, 246, 1));
    return f;
}

// Adds the choice of department to the shared form. Picking one copies its data into the record
// and, on a change, may ask about the profiles; the answers wait in ASSPROF and SYSPROF until the
// save reads them through retain().
class CustomerDatabaseForm final : public customers::CustomerForm {
public:
    CustomerDatabaseForm() : customers::CustomerForm(declaration(), kName, kIcon) {}

    // The department's name as the form opened, or as last confirmed with OK; a new choice is
    // compared with it.
    std::string DNAMEHOLD;
    // 1 carries the rows, 0 drops them. They start at 1, so a change that leaves the department
    // alone carries everything.
    std::uint8_t ASSPROF = 1, SYSPROF = 1;

protected:
    // PRIMEFIELDS: stamped; the department is chosen.
    bool initial_values() override {
        dict::stamp_audit(FILECSDB, table().record());
        return true;
    }

    void after_open() override {
        // The name is taken from CUSTNAME and kept apart from CDB->CNAME, which the person can
        // edit: the cascade needs the old name to find the rows.
        CNAMEHOLD = CUSTNAME.str();
        DNAMEHOLD = CDB->DNAME.str();
        ASSPROF = 1;
        SYSPROF = 1;
    }

    // Reached only after before_pass() has found a customer name, so the cursor goes to the first
    // of the two that is missing.
    bool insert_checked() override {
        if (!CDB->DNAME.blank()) return true;
        rt::beep(150, 16);
        window().select(kDept);
        return false;
    }

    std::optional<customers::Retain> retain() const override {
        // A value is returned in every case, so the cascade here never decides by a row's own
        // department. With ASSPROF 1 and SYSPROF 0, asset rows are carried, system profiles are
        // erased and hub assignments lose their customer.
        return customers::Retain{ASSPROF == 1, SYSPROF == 1};
    }

    void control_event(int control) override {
        if (control != kDept || window().event() != rt::Event::Accepted) return;
        // Runs before the test below, so inserts and the save's validation pass also fetch the
        // department's current data; just the question is left out for them.
        FIND_DEPT();
        // The save's validation pass passes the list too: what the person
        // confirmed stands.
        if (LOCALREQUEST != request::Change || window().in_accept_all()) return;
        // A choice equal to the held name counts as no move, and both answers go back to 1 without
        // asking.
        if (CDB->DNAME == DNAMEHOLD) {
            ASSPROF = 1;
            SYSPROF = 1;
        } else {
            CONFIRM_PROFILES();
        }
    }

private:
    // The chosen department's number, address and account.
    void FIND_DEPT() {
        // The name goes in after the clear, which would wipe it, and before the get, which reads
        // by that key. If the read fails, nothing is copied and the customer's fields stay as they
        // were.
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNAME = CDB->DNAME;
        dep.get(DEP_NM_KEY);
        if (rt::table_error() != 0) return;
        CDB->DNAME = DEP->DNAME;
        CDB->DNUM = DEP->DNUM;
        CDB->CADDR1 = DEP->DADDR1;
        CDB->CADDR2 = DEP->DADDR2;
        CDB->CCITY = DEP->DCITY;
        CDB->CSTATE = DEP->DSTATE;
        // Copied as raw units, so both zip fields must have the same scale.
        CDB->CZIP.set_units(DEP->DZIP.units());
        CDB->CACCTNUM = DEP->DACCTNUM;
        CDB->EDATE = rt::today();
        CDB->ETIME = rt::clock();
        window().display();
    }

    // The confirmation, on the form's thread while the person edits; an
    // option left without a choice counts as not retained.
    void CONFIRM_PROFILES() {
        // Both stay 0 while the window is open and are set from the answers once it has closed.
        SYSPROF = 0;
        ASSPROF = 0;
        // The option groups write into these, so they are declared before the window and outlive
        // it.
        std::string assets, systems;  // "1" Yes, "0" No, "" no choice
        rt::WindowDef w;
        w.title = "Change Customer Profiles Confirmation";
        w.at = rt::Rect{0, 0, 200, 111};
        w.icon = kIcon;
        w.flags = rt::Modal | rt::Centered;
        w.font = {"MS Sans Serif", 8};
        w.add(def::image(kIcon).place(8, 8, 20, 20));
        w.add(def::option("Retain Assets Profiles", assets).place(40, 6, 150, 30));
        // The second argument is the number of the option group the button belongs to: the image
        // is control 1, this group 2, its buttons 3 and 4, and the next group 5. A control added
        // above would change these numbers.
        w.add(def::radio("Yes", 2, "1").place(50, 18, 40, 10));
        w.add(def::radio("No", 2, "0").place(110, 18, 40, 10));
        w.add(def::option("Retain Systems Profiles", systems).place(40, 42, 150, 30));
        w.add(def::radio("Yes", 5, "1").place(50, 54, 40, 10));
        w.add(def::radio("No", 5, "0").place(110, 54, 40, 10));
        w.add(def::line().place(8, 78, 184, 1));
        auto ok = def::button("&OK").place(78, 88, 45, 14);
        ok.default_button = true;
        const int ok_n = w.add(ok);
        rt::Window win(std::move(w));
        win.open();
        while (win.accept()) {
            // Events other than a press of OK are passed over. OK does not leave the loop itself;
            // it posts the close, and the loop ends when accept() returns false.
            if (win.event() != rt::Event::Accepted || win.field() != ok_n) continue;
            DNAMEHOLD = CDB->DNAME.str();
            win.post(rt::Event::CloseWindow);
        }
        win.close();
        // Anything but "1" gives 0: assets "1" with systems left empty makes ASSPROF 1 and SYSPROF
        // 0.
        ASSPROF = assets == "1";
        SYSPROF = systems == "1";
    }
};

}  // namespace

// The form exists for this one run, so the held names and answers start afresh at each call.
void FORMCSDB() { CustomerDatabaseForm().run(); }
