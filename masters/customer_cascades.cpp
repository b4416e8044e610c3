// The customer's cascades as tables of steps, matched on its name over all
// 40 characters.
#include "masters/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/services/checkopen.h"
#include "common/services/customer_cache.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "runtime/table/table.h"

namespace customers {

namespace {

using cascade::Action;
using cascade::Assign;
using cascade::Step;
using cascade::Value;

// The fields a customer change writes in one asset table. The rows below fill it by position, and
// number and name are the department's, not the asset's.
struct Asset {
    const char* text;
    rt::FieldRef customer_number, customer, number, name;
};
// The order here is the order of the asset steps in CASCADE_CHANGE.
const Asset kAssets[] = {
    {"Change Workstation Assets Database", WKS.CUSTID, WKS.CUSTNAME, WKS.DEPTID, WKS.DEPTNAME},
    {"Change Printer Assets Database", PRT.CUSTID, PRT.CUSTNAME, PRT.DEPTID, PRT.DEPTNAME},
    {"Change Modem Assets Database", MOD.CUSTID, MOD.CUSTNAME, MOD.DEPTID, MOD.DEPTNAME},
    {"Change Monitor Assets Database", MTR.CUSTID, MTR.CUSTNAME, MTR.DEPTID, MTR.DEPTNAME},
    {"Change Device Assets Database", DEV.CUSTID, DEV.CUSTNAME, DEV.DEPTID, DEV.DEPTNAME},
};

// The whole cache row from the master row in the buffer, field by field of
// the cache's list (the two tables order the fax and the extension
// differently).
std::vector<Assign> cache_row() {
    // Reads the FILECSDB buffer at the moment of the call, so the changed customer must still be
    // in it. The cache field's type decides the form of the value: a STRING goes as text, anything
    // else as a whole number.
    std::vector<Assign> out;
    auto copy = [&out](rt::FieldRef to, rt::FieldRef from) {
        const rt::Field v = rt::field(from);
        out.push_back({to, to.decl().type == rt::FieldType::STRING ? Value::txt(v.text()) : Value::num(v.integer())});
    };
// Expands once for each field in FILECUST_FIELDS and pairs the two tables by field name, not by
// position. A cache field without a namesake in CDB stops the build.
#define VLM_CACHE_FIELD(name, type) copy(CUS.name, CDB.name);
    FILECUST_FIELDS(VLM_CACHE_FIELD)
#undef VLM_CACHE_FIELD
    return out;
}

// A blank name would match every row without a customer: such steps only
// show their text.
std::vector<Step> idle_when_blank(std::vector<Step> steps, const std::string& name) {
    // Idle steps stay in the list, so its length and order are the same with or without a name.
    if (name.empty())
        for (Step& s : steps) s.idle = true;
    return steps;
}

}  // namespace

// Builds the steps without touching a row. They match on old_name and write values from now,
// except the first, whose values cache_row() takes from the master buffer; now must therefore be
// that buffer's record.
std::vector<Step> CASCADE_CHANGE(const std::string& old_name, const FILECSDB_Record& now,
                                 std::optional<Retain> retain) {
    const Value old = Value::txt(old_name), cnum = Value::num(now.CNUM), cname = Value::txt(now.CNAME.str()),
                phone = Value::num(now.CPHONE.units()), dnum = Value::num(now.DNUM),
                dname = Value::txt(now.DNAME.str()), zero = Value::num(0), blank = Value::txt("");
    // Ticket rows follow the customer whatever retain says: they get the new name, phone and
    // department with no condition.
    auto ticket = [&](const char* text, rt::FieldRef id, rt::FieldRef name, rt::FieldRef ph, rt::FieldRef dept,
                      rt::FieldRef dept_name) {
        return Step{text, name, old, Action::set, {{id, cnum}, {name, cname}, {ph, phone}, {dept, dnum}, {dept_name, dname}}};
    };
    // Carried with the customer's department, or left without a customer:
    // by the row's own department, or for all rows by `keep`.
    auto carry = [&](const char* text, rt::FieldRef id, rt::FieldRef name, rt::FieldRef dept, rt::FieldRef dept_name,
                     Action otherwise, std::optional<bool> keep) {
        // Starts as a full carry, then keep settles it. Empty: a row whose department equals dnum
        // is carried and the others take the otherwise action; with dnum 12, a row of department
        // 12 is carried and one of department 7 is not. True: all matched rows are carried. False:
        // the otherwise action replaces the carry for all of them, either erasing the row or
        // writing number 0 and a blank name while its department stays.
        Step s{text, name, old, Action::set, {{id, cnum}, {name, cname}, {dept, dnum}, {dept_name, dname}}};
        s.otherwise = otherwise;
        if (otherwise == Action::set) s.otherwise_assigns = {{id, zero}, {name, blank}};
        if (!keep) {
            s.when = cascade::Condition{dept, dnum};
        } else if (!*keep) {
            s.action = s.otherwise;
            s.assigns = s.otherwise_assigns;
        }
        return s;
    };
    const bool by_row = !retain;
    // The argument is worked out before the call, even when by_row ignores it, hence the "retain
    // &&" in the calls below: it keeps an empty optional from being read.
    auto flag = [&](bool f) { return by_row ? std::optional<bool>() : std::optional<bool>(f); };
    std::vector<Step> steps = {
        Step{"Change Active Customers", CUS.CNAME, old, Action::set, cache_row()},
        ticket("Change Help Desk Database", CSR.CUSTID, CSR.CUSTNAME, CSR.CPHONE, CSR.DEPTID, CSR.DEPTNAME),
        ticket("Change Systems Support Database", CSP.CUSTID, CSP.CUSTNAME, CSP.CPHONE, CSP.DEPTID, CSP.DEPTNAME),
        ticket("Change Resources Request Database", RQT.CUSTID, RQT.CUSTNAME, RQT.CPHONE, RQT.DEPTID, RQT.DEPTNAME),
        Step{"Change Purchasing Database", PSM.CNAME, old, Action::set,
             {{PSM.CNAME, cname}, {PSM.CPHONE, phone}, {PSM.DNUM, dnum}, {PSM.DNAME, dname}}},
    };
    for (const Asset& a : kAssets)
        steps.push_back(carry(a.text, a.customer_number, a.customer, a.number, a.name, Action::set,
                              flag(retain && retain->assets)));
    // A hub assignment is carried only if both answers are yes. With assets true and systems
    // false, the asset rows above are carried but the hub rows lose their customer.
    steps.push_back(carry("Change Hub Assignments Database", HBA.CNUM, HBA.CNAME, HBA.DNUM, HBA.DNAME, Action::set,
                          flag(retain && retain->assets && retain->systems)));
    // Profiles that are not carried are erased, not left without a customer as the asset rows are.
    steps.push_back(carry(by_row ? "Change Customer Profiles" : "Change Systems Profiles", CPF.CNUM, CPF.CNAME,
                          CPF.DNUM, CPF.DNAME, Action::erase, flag(retain && retain->systems)));
    steps.push_back(carry("Change Customer Assets Profiles", CAS.CNUM, CAS.CNAME, CAS.DNUM, CAS.DNAME,
                          Action::erase, flag(retain && retain->assets)));
    // The customer master always carries these; the customer database as
    // its assets.
    const std::optional<bool> registries(by_row ? true : retain->assets);
    steps.push_back(carry("Change IP Address Database", IPA.CNUM, IPA.CNAME, IPA.DNUM, IPA.DNAME, Action::set,
                          registries));
    steps.push_back(carry("Change Internal Asset Database", INA.CNUM, INA.CNAME, INA.DNUM, INA.DNAME, Action::set,
                          registries));
    return idle_when_blank(std::move(steps), old_name);
}

// The shared purge steps come first and the cache row last. A blank name idles the shared steps as
// well as the cache step.
std::vector<Step> CASCADE_DELETE(const std::string& name) {
    std::vector<Step> steps = services::customer_purge_steps(name, services::CustomerPurge::master_delete);
    steps.push_back(Step{"Delete Active Customers", CUS.CNAME, Value::txt(name), Action::erase});
    return idle_when_blank(std::move(steps), name);
}

// Expects the new customer in the FILECSDB buffer. The cache buffer is cleared first so that
// fields without a namesake there do not keep values from an earlier row. A failed add is reported
// but not returned, so the caller goes on either way.
void ADD_ACTCUST() {
    services::TableUses uses{&FILECUST};
    rt::Table& cus = rt::table(FILECUST);
    cus.clear();
    dict::copy_by_name(FILECUST, cus.record(), FILECSDB, rt::table(FILECSDB).record());
    cus.add();
    if (rt::table_error() == 0) return;
    RISAVEERROR();
    STANDARDWARNING(warn::ProcessWriteError, "Put", FILECUST.label());
}

}  // namespace customers
