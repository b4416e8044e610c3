// UPDDEPTS and FORMDEPT of this program: the department master of the
// assets program with its list's buttons shown, every entry editable, a new
// department primed with the company's address and saved, and cascades that
// also reach the customers' addresses and this workstation's cache.
#include "admin/departments.h"
#include "runtime/core/control_names.h"

#include <algorithm>

#include "masters/upddepts.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/users.h"
#include "common/ui/form.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace admin {

namespace {

namespace def = rt::def;
using cascade::Step;
using cascade::Value;

// The company's address, from the first company record in file order.
void company_address() {
    rt::Table& stp = rt::table(FILESTUP);
    stp.set();
    stp.next();
    if (rt::table_error() != 0) return;
    DEP->DADDR1 = STP->CMPADDR1;
    DEP->DADDR2 = STP->CMPADDR2;
    DEP->DCITY = STP->CMPCITY;
    DEP->DSTATE = STP->CMPSTATE;
    DEP->DZIP.set_units(STP->CMPZIP);
}

enum Control : int { kName = 2, kCustomers = 31, kAssets = 32, kOk = 33, kCancel = 34 };

departments::FormOptions form_options() {
    departments::FormOptions o;
    o.ok = kOk;
    o.cancel = kCancel;
    o.customers = kCustomers;
    o.assets = kAssets;
    // Control 1 is the name's prompt; the cursor goes to its entry.
    o.name = kName;
    o.first = kName;
    o.saves_inserts = true;
    o.also = {&FILESTUP};
    o.prime = company_address;
    o.change = CASCADE_CHANGE;
    o.purge = CASCADE_DELETE;

    rt::WindowDef& d = o.window;
    d.title = "Update System Department Master";
    d.at = rt::Rect{10, 10, 262, 168};
    d.icon = "VLMDEPT.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto entry = [&](const char* picture, rt::FieldRef field, int x, int y, int w) {
        return def::entry(picture, use(field)).place(x, y, w, 10);
    };
    const char* kPhone = "@P(###)###-####P";
    d.add(def::prompt("Name:").place(8, 6));
    rt::add(d, kName, entry("@s40", DEP.DNAME, 70, 6, 180));
    d.add(def::prompt("Address:").place(8, 20));
    d.add(entry("@s20", DEP.DADDR1, 70, 20, 90));
    d.add(def::prompt("Address:").place(8, 34));
    d.add(entry("@s20", DEP.DADDR2, 70, 34, 90));
    d.add(def::prompt("City:").place(8, 48));
    d.add(entry("@s30", DEP.DCITY, 70, 48, 120));
    d.add(def::prompt("State:").place(8, 62));
    d.add(entry("@s2", DEP.DSTATE, 70, 62, 16));
    d.add(def::prompt("Zip Code:").place(100, 62));
    d.add(entry("@P#####-####P", DEP.DZIP, 150, 62, 50));
    d.add(entry(kPhone, DEP.DPHONE, 70, 76, 60));
    d.add(def::prompt("Phone:").place(8, 76));
    d.add(def::prompt("Ext:").place(136, 76));
    d.add(entry("@n_6b", DEP.EDATE, 150, 76, 30));  // the extension
    const int group = d.add(def::group("Last Modification").place(160, 88, 94, 44));
    d.add(def::prompt("Date:").place(166, 98).inside(group));
    d.add(def::string("@d1", use(DEP.USRDATE)).place(208, 98, 44, 10).inside(group));
    d.add(def::prompt("Time:").place(166, 108).inside(group));
    d.add(def::string("@T3", use(DEP.USRTIME)).place(208, 108, 40, 10).inside(group));
    d.add(def::string("@s8", use(DEP.USRID)).place(208, 118, 40, 10).inside(group));
    d.add(def::prompt("Modified By:").place(166, 118).inside(group));
    d.add(entry(kPhone, DEP.DFAX, 70, 90, 60));
    d.add(def::prompt("Fax:").place(8, 90));
    d.add(entry("@s25", DEP.DCONTACT, 70, 104, 85));
    d.add(def::prompt("Contact:").place(8, 104));
    d.add(def::prompt("Internal Account:").place(8, 118));
    d.add(entry("@n_10", DEP.DACCTNUM, 70, 118, 50));
    d.add(def::line().place(8, 138, 246, 1));
    auto icon_button = [](const char* icon, const char* tip, int x) {
        return def::icon_button(icon, tip).place(x, 144, 22, 16);
    };
    rt::add(d, kCustomers, icon_button("VLMCUSTM.ICO", "Customers", 8));
    auto assets = icon_button("VLMASSET.ICO", "Assets Profile", 32);
    assets.status_text = "Assets Profile";
    rt::add(d, kAssets, assets);
    auto save = icon_button("VLMSAVE.ICO", "Save", 208);
    save.default_button = true;
    rt::add(d, kOk, save);
    rt::add(d, kCancel, icon_button("VLMCLOSE.ICO", "Exit", 232));
    return o;
}

// The step of the assets program's cascade over `field`'s table.
std::vector<Step>::iterator step_over(std::vector<Step>& steps, const rt::FieldRef& field) {
    return std::find_if(steps.begin(), steps.end(), [&](const Step& s) { return s.match.table == field.table; });
}

}  // namespace

std::vector<Step> CASCADE_CHANGE(const FILEDEPT_Record& now, const FILEDEPT_Record& before) {
    std::vector<Step> steps = departments::CASCADE_CHANGE(now, before);
    const Value number = Value::num(now.DNUM);
    // The department's name and address in its customers, dated but not
    // signed: in the master and in this workstation's cache.
    auto customers = [&](const char* text, const auto& t) {
        return Step{text,
                    t.DNUM,
                    number,
                    cascade::Action::set,
                    {{t.DNAME, Value::txt(now.DNAME.str())},
                     {t.CADDR1, Value::txt(now.DADDR1.str())},
                     {t.CADDR2, Value::txt(now.DADDR2.str())},
                     {t.CCITY, Value::txt(now.DCITY.str())},
                     {t.CSTATE, Value::txt(now.DSTATE.str())},
                     {t.CZIP, Value::num(now.DZIP.units())},
                     {t.CACCTNUM, Value::num(now.DACCTNUM)},
                     {t.USRDATE, Value::num(rt::today())},
                     {t.USRTIME, Value::num(rt::clock())}}};
    };
    auto master = step_over(steps, CDB.DNUM);
    *master = customers("Master Customers Database", CDB);
    steps.insert(master + 1, customers("Active Customer Database", CUS));
    return steps;
}

std::vector<Step> CASCADE_DELETE(const FILEDEPT_Record& gone) {
    std::vector<Step> steps = departments::CASCADE_DELETE(gone);
    auto master = step_over(steps, CDB.DNUM);
    master->text = "Master Customer Database";
    // The cache step the assets program runs last takes its place after the
    // master's; it still runs once the shared steps are done.
    auto cache = step_over(steps, CUS.DNUM);
    Step active = *cache;
    active.text = "Active Customer Database";
    steps.erase(cache);
    steps.insert(step_over(steps, CDB.DNUM) + 1, active);
    return steps;
}

void UPDDEPTS() { departments::run_list(true, FORMDEPT); }

// The window binds the running thread's record buffer: declared per call.
void FORMDEPT() { departments::run_form(form_options()); }

}  // namespace admin
