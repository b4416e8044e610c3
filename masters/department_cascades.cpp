// The department's two cascades as tables of steps: the rows each step
// matches on the department, and what it writes, deletes or archives.
#include "masters/upddepts.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"

namespace departments {

namespace {

using cascade::Action;
using cascade::Step;
using cascade::Value;

// A copied department: its number field and its name field.
struct Copy {
    const char* change_text;
    const char* purge_text;
    rt::FieldRef number;
    rt::FieldRef name;
};

// The asset tables, in the cascades' order; each also names a customer.
struct Asset {
    const char* change_text;
    const char* purge_text;
    rt::FieldRef number, name, customer_number, customer;
};
const Asset kAssets[] = {
    {"Change Workstation Assets Database", "Change Workstation Assets Database", WKS.DEPTID, WKS.DEPTNAME,
     WKS.CUSTID, WKS.CUSTNAME},
    {"Change Printer Assets Database", "Change Printer Assets Database", PRT.DEPTID, PRT.DEPTNAME, PRT.CUSTID,
     PRT.CUSTNAME},
    {"Change Modem Assets Database", "Change Modem Assets Database", MOD.DEPTID, MOD.DEPTNAME, MOD.CUSTID,
     MOD.CUSTNAME},
    {"Change Monitor Assets Database", "Change Monitors Assets Database", MTR.DEPTID, MTR.DEPTNAME, MTR.CUSTID,
     MTR.CUSTNAME},
    {"Change Device Assets Database", "Change Device Assets Database", DEV.DEPTID, DEV.DEPTNAME, DEV.CUSTID,
     DEV.CUSTNAME},
};

// Systems name their primary department; a blank name would match every
// system that has none, so then the step only shows its text.
Step primary_department(const char* text, const std::string& old_name, const std::string& new_name) {
    Step s{text, SYS.PRIMDEPT, Value::txt(old_name), Action::set, {{SYS.PRIMDEPT, Value::txt(new_name)}}};
    s.idle = old_name.empty();
    return s;
}

}  // namespace

std::vector<Step> CASCADE_CHANGE(const FILEDEPT_Record& now, const FILEDEPT_Record& before) {
    // The SHORT copies of the number are matched widened and written
    // truncated to 16 bits by the runner, as whole numbers always are.
    const Value number = Value::num(now.DNUM), name = Value::txt(now.DNAME.str()),
                phone = Value::num(now.DPHONE.units());
    auto carry = [&](const char* text, rt::FieldRef n, rt::FieldRef d) {
        return Step{text, n, number, Action::set, {{n, number}, {d, name}}};
    };
    auto with_phone = [&](const char* text, rt::FieldRef n, rt::FieldRef d, rt::FieldRef p) {
        return Step{text, n, number, Action::set, {{n, number}, {d, name}, {p, phone}}};
    };
    std::vector<Step> steps = {
        with_phone("Change Help Desk Database", CSR.DEPTID, CSR.DEPTNAME, CSR.DPHONE),
        with_phone("Change Systems Support Database", CSP.DEPTID, CSP.DEPTNAME, CSP.DPHONE),
        with_phone("Change Resources Request Database", RQT.DEPTID, RQT.DEPTNAME, RQT.DPHONE),
        carry("Change Purchasing Database", PSM.DNUM, PSM.DNAME),
    };
    for (const Asset& a : kAssets) steps.push_back(carry(a.change_text, a.number, a.name));
    steps.push_back(carry("Change Workstation Softare Database", SWK.DEPTID, SWK.DEPTNAME));
    steps.push_back(primary_department("Change Systems Profile Database", before.DNAME.str(), now.DNAME.str()));
    steps.push_back(carry("Change Hub Assignments Database", HBA.DNUM, HBA.DNAME));
    steps.push_back(carry("Change Customer Systems Profiles", CPF.DNUM, CPF.DNAME));
    steps.push_back(carry("Change Customer Assets Profiles", CAS.DNUM, CAS.DNAME));
    steps.push_back(carry("Change Department Assets Profiles", DAS.DNUM, DAS.DNAME));
    steps.push_back(Step{"Change Customers Database", CDB.DNUM, number, Action::set, {{CDB.DNAME, name}}});
    steps.push_back(carry("Change IP Address Database", IPA.DNUM, IPA.DNAME));
    steps.push_back(carry("Change Internal Assets Database", INA.DNUM, INA.DNAME));
    return steps;
}

std::vector<Step> CASCADE_DELETE(const FILEDEPT_Record& gone) {
    const Value number = Value::num(gone.DNUM), zero = Value::num(0), blank = Value::txt("");
    auto archive = [&](const char* text, rt::FieldRef n, const cascade::Archive& into) {
        return Step{text, n, number, Action::archive, {}, &into};
    };
    auto unlink = [&](const char* text, rt::FieldRef n, rt::FieldRef d) {
        return Step{text, n, number, Action::set, {{n, zero}, {d, blank}}};
    };
    auto erase = [&](const char* text, rt::FieldRef n) { return Step{text, n, number, Action::erase, {}}; };
    std::vector<Step> steps = {
        archive("Change Help Desk Database", CSR.DEPTID, cascade::kCalls),
        archive("Change Systems Support Database", CSP.DEPTID, cascade::kTickets),
        archive("Change Resources Request Database", RQT.DEPTID, cascade::kRequests),
    };
    for (const Asset& a : kAssets)
        steps.push_back(Step{a.purge_text, a.number, number, Action::set,
                             {{a.customer_number, zero}, {a.customer, blank}, {a.number, zero}, {a.name, blank}}});
    // The workstation id is text: the number 0 written as the digit.
    steps.push_back(Step{"Change Workstation Software Database", SWK.DEPTID, number, Action::set,
                         {{SWK.WKSID, Value::txt("0")}, {SWK.WKSNAME, blank}, {SWK.DEPTID, zero}, {SWK.DEPTNAME, blank}}});
    steps.push_back(primary_department("Change Systems Profile Database", gone.DNAME.str(), ""));
    steps.push_back(unlink("Purge Hub Assignments Database", HBA.DNUM, HBA.DNAME));
    steps.push_back(erase("Purge Customer Profiles Database", CPF.DNUM));
    steps.push_back(erase("Purge Customer Assets Profiles", CAS.DNUM));
    steps.push_back(erase("Purge Department Assets Profiles", DAS.DNUM));
    steps.push_back(erase("Change Customer Database", CDB.DNUM));
    steps.push_back(unlink("Change IP Address Database", IPA.DNUM, IPA.DNAME));
    steps.push_back(unlink("Change Internal Assets Database", INA.DNUM, INA.DNAME));
    // The purged customers leave this workstation's cache too, or a later
    // save would add them back under a department that is gone.
    steps.push_back(erase("Delete Active Customers", CUS.DNUM));
    return steps;
}

}  // namespace departments
