// FORMCUST: one customer of the list's department, added (numbered when the
// form opens, primed from its department), changed with its cascade
// change, or deleted with the customer purge. A change writes the cascade
// and the customer in one transaction on the shared database, and this
// workstation's cache row after it.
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
constexpr const char* kProcessIcon = "VLMDEPT.ICO";
// Control numbers follow the order in which the controls are added. declaration() adds 21 before
// the footer, so the footer has to supply the rest, up to kExit at 32. A control put in between
// shifts the numbers after it.
enum Control : int { kNamePrompt = 1, kName = 2, kSystems = 29, kAssets = 30, kSave = 31, kExit = 32 };

const services::ByName kProfileList{"UPDCSPRF", "Customer System Profiles"};
const services::ByName kAssetProfile{"FORMCSAS", "Customer Assets Profile"};

// The reset of both child buttons, so that a customer handed to one of them does not linger in the
// holds.
void clear_customer_holds() {
    CUSTNAME = "";
    CUSTNUM = 0;
}

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kNamePrompt;
    // Both children run on threads of their own, so the customer goes to them through the
    // program's holds, filled from this form's record before the start. Neither may be opened
    // while the customer is still being added.
    f.children = {
        {.button = kSystems,
         .procedure = kProfileList,
         .new_thread = true,
         .refused_on_insert = true,
         .before =
             [] {
                 CUSTNAME = CDB->CNAME;
                 CUSTNUM = static_cast<std::int16_t>(CDB->CNUM);
                 return true;
             },
         .reset = clear_customer_holds},
        {.button = kAssets,
         .procedure = kAssetProfile,
         .new_thread = true,
         .refused_on_insert = true,
         .before =
             [] {
                 CUSTNAME = CDB->CNAME;
                 CUSTNUM = static_cast<std::int16_t>(CDB->CNUM);
                 // The assets form is handed the department as well; the system list above gets
                 // the customer alone.
                 DEPTNAME = CDB->DNAME;
                 DEPTNUM = static_cast<std::int16_t>(CDB->DNUM);
                 return true;
             },
         .reset = clear_customer_holds},
    };

    rt::WindowDef& d = f.window;
    d.title = "Update Customer Master";
    d.at = rt::Rect{10, 10, 262, 166};
    d.icon = kIcon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    // For the values a customer takes from its department: ADD_DEPT fills the account and the
    // address, so they are shown but cannot be typed over.
    auto shown = [&](const char* picture, rt::FieldRef field, int x, int y, int w) {
        auto e = def::entry(picture, use(field)).place(x, y, w, 10);
        e.readonly = true;
        return e;
    };
    const char* kPhone = "@P(###)###-####P";
    rt::add(d, kNamePrompt, def::prompt("Name:").place(8, 8));
    auto name = def::entry("@s40", use(CDB.CNAME)).place(54, 8, 160, 10);
    name.status_text = "Customer Name";
    rt::add(d, kName, name);
    d.add(def::prompt(" Account:").place(8, 22));
    d.add(shown("@n_10", CDB.CACCTNUM, 54, 22, 50));
    d.add(def::line().place(8, 35, 246, 1));
    d.add(shown("@s20", CDB.CADDR1, 54, 40, 90));
    d.add(def::prompt("Address:").place(8, 40));
    d.add(shown("@s20", CDB.CADDR2, 54, 54, 90));
    d.add(def::prompt("Address:").place(8, 54));
    d.add(shown("@s30", CDB.CCITY, 54, 68, 90));
    d.add(shown("@s2", CDB.CSTATE, 174, 68, 16));
    d.add(shown("@P#####-####P", CDB.CZIP, 54, 82, 50));
    d.add(def::prompt("City:").place(8, 68));
    d.add(def::prompt("State:").place(150, 68));
    d.add(def::prompt("Zip Code:").place(8, 82));
    d.add(def::prompt("Phone:").place(8, 96));
    d.add(def::entry(kPhone, use(CDB.CPHONE)).place(54, 96, 60, 10));
    d.add(def::entry("@n_6b", use(CDB.CEXTEND)).place(140, 96, 30, 10));
    d.add(def::entry(kPhone, use(CDB.CFAX)).place(54, 110, 60, 10));
    d.add(def::prompt("Ext:").place(122, 96));
    d.add(def::prompt("Fax/Other:").place(8, 110));
    // The icons stand in the order of kSystems and kAssets, 29 and 30; swapping them would set
    // each picture on the other's procedure.
    customers::modification_footer(d, 122, 146,
                                   {{"VLMSYSTM.ICO", "Systems Profile"}, {"VLMASSET.ICO", "Assets Profile"}});
    rt::added(d, kExit);
    return f;
}

// Adds to the shared customer form only the values a new customer starts with; the rest of its
// behavior is inherited.
class CustomerMasterForm final : public customers::CustomerForm {
public:
    CustomerMasterForm() : customers::CustomerForm(declaration(), kName, kProcessIcon), department_(DEPTHOLD) {}

protected:
    // PRIMEFIELDS: stamped, in the list's department, with its address.
    bool initial_values() override {
        dict::stamp_audit(FILECSDB, table().record());
        DEP->DNUM = department_;
        // Set ahead of the lookup, so the customer keeps its department number even when ADD_DEPT
        // finds no row and returns early.
        CDB->DNUM = department_;
        ADD_DEPT();
        return true;
    }

private:
    // The customer takes its department's address and account.
    void ADD_DEPT() {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNUM = department_;
        dep.get(DEP_DP_KEY);
        // Without a department row the name, address, account, EDATE and ETIME are left as they
        // were, and the insert still goes on, because initial_values returns true either way.
        if (rt::table_error() != 0) return;
        CDB->DNAME = DEP->DNAME;
        CDB->CADDR1 = DEP->DADDR1;
        CDB->CADDR2 = DEP->DADDR2;
        CDB->CCITY = DEP->DCITY;
        CDB->CSTATE = DEP->DSTATE;
        CDB->CZIP.set_units(DEP->DZIP.units());
        CDB->CACCTNUM = DEP->DACCTNUM;
        CDB->EDATE = rt::today();
        CDB->ETIME = rt::clock();
    }

    // Copied from DEPTHOLD when the form is built, so a later change of the hold cannot move a
    // half-entered customer to another department.
    std::int16_t department_;
};

}  // namespace

// The caller has to set DEPTHOLD beforehand, since the constructor reads it.
void FORMCUST() { CustomerMasterForm().run(); }
