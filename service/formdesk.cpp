#include "service/formdesk.h"

#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/cascade.h"
#include "common/services/confirmation.h"
#include "common/services/customer_numbers.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/services/warnings.h"
#include "common/steps/counters.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "service/calls.h"
#include "service/categories.h"
#include "service/solutions_cache.h"

namespace service {
namespace {

namespace def = rt::def;

const services::ByName ARCHHPDK2{"ARCHHPDK2", "Help Desk History"}, FORMCSAS{"FORMCSAS", "Customer Assets Profiles"},
    UPDCSPRF2{"UPDCSPRF2", "Customer System Profiles"}, PRTHCALL{"PRTHCALL", "Print Call"};

namespace control {
constexpr int Customer = 10, CustPhone = 12, Department = 14, Category = 18, System = 20, Incident = 22,
              Solution = 31, Assign = 33, Support = 36, Close = 37, Information = 38, History = 39,
              Assets = 40, Profiles = 41, Print = 42, Clear = 43, Save = 44, Exit = 45;
}

bool ok() { return rt::table_error() == rt::code::none; }

void refuse_box(const char* text) {
    rt::beep(150, 16);
    rt::message(text, "Processing Error", rt::Icon::Information, rt::button::Ok);
}

// "Record Not Found in " and the others: the file and the error number.
void table_box(const char* what, const rt::TableDecl& t) {
    rt::message(std::string(what) + rt::table(t).file_name() + ' ' + std::to_string(rt::table_error()));
}

rt::WindowDef call_window() {
    rt::WindowDef d;
    d.title = "Update Help Desk Calls";
    d.at = rt::Rect{0, 0, 380, 250};
    d.icon = "VLMDESK1.ICO";
    d.font = {"MS Sans Serif", 8};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    auto pair = [&](const char* prompt, rt::ControlDef field, int x, int y, int w, const char* status = "") {
        d.add(def::prompt(prompt).place(x, y, 50, 10));
        field.place(x + 52, y, w, 10);
        field.status_text = status;
        d.add(field);
    };
    using ui::field_use;
    pair("Call Number:", def::string("@n_8", field_use(CSR.CALLNUM)), 6, 6, 40);        // 1-2
    pair("Open Date:", def::string("@d2", field_use(CSR.OPNDATE)), 100, 6, 44);          // 3-4
    pair("Open Time:", def::string("@t3", field_use(CSR.OPNTIME)), 200, 6, 40);          // 5-6
    pair("Status:", def::string("@s10", field_use(CSR.STATUS)), 290, 6, 40);             // 7-8
    auto customer = def::combo("@s40", field_use(CSR.CUSTNAME));
    customer.drop = 5;
    pair("Customer:", customer, 6, 22, 130, "Customer Name");                             // 9-10
    pair("Cust Phone:", def::entry("@P(###)###-####P", field_use(CSR.CPHONE)), 200, 22, 60,
         "Customer Phone");                                                                // 11-12
    pair("Department:", def::drop_list("", field_use(CSR.DEPTNAME)), 6, 36, 130, "Department Name");  // 13-14
    pair("Dept Phone:", def::string("@P(###)###-####P", field_use(CSR.DPHONE)), 200, 36, 60);          // 15-16
    pair("Supt Category:", def::drop_list("", field_use(CSR.PROBCAT)), 6, 50, 130,
         "System Support Category");                                                       // 17-18
    pair("System:", def::drop_list("", field_use(CSR.SYSNAME)), 200, 50, 120, "System Name");  // 19-20
    pair("Incident:", def::entry("@s60", field_use(CSR.PROBABST)), 6, 64, 260, "Problem Abstract");  // 21-22
    pair("Priority:", def::spin("@n1", field_use(CSR.PRIORITY), 1, 5), 6, 78, 24, "Problem Priority");  // 23-24
    pair("Severity:", def::spin("@n1", field_use(CSR.SEVERITY), 1, 5), 100, 78, 24, "Problem Severity");  // 25-26
    pair("Comments:", def::text(field_use(CSR.PROBDESC)), 6, 92, 310, "Call Comments");   // 27-28
    d.controls.back().at->h = 60;
    d.add(def::group("Resolution").place(4, 156, 372, 60));                               // 29
    pair("Solution:", def::combo("@s40", field_use(CSR.SOLUTYPE)), 10, 168, 130, "Systems Support Solution");  // 30-31
    pair("Assign:", def::drop_list("", rt::Use::string(ASSIGN_HLD.data(), 40)), 200, 168, 110);  // 32-33
    pair("Opened By:", def::string("@s25", field_use(CSR.ASNAME)), 10, 182, 100);         // 34-35
    auto support = def::check("Systems Support", field_use(CSR.SUPPORT)).place(200, 182, 80, 10);
    support.status_text = "Transfer to Systems Support";
    d.add(support);                                                                       // 36
    auto close = def::check("Close Call", field_use(CSR.STATNUM)).place(290, 182, 60, 10);
    close.status_text = "Close Help Desk Call";
    d.add(close);                                                                         // 37
    struct Icon {
        const char* tip;
        const char* icon;
        const char* status;
    };
    const Icon icons[] = {
        {"Systems Support Information", "HELP_1.ICO", ""}, {"Help Desk History", "VLMHSTRY.ICO", ""},
        {"Assets Profiles", "VLMASSET.ICO", "Customer Assets Profiles"},
        {"Systems Profile", "VLMSYSTM.ICO", "View Customer Systems Profile"}, {"Print Call", "VLMPRINT.ICO", ""},
        {"Clear Screen", "VLMCLEAR.ICO", ""}, {"Save Call", "VLMSAVE.ICO", "Save Help Desk Call"},
        {"Exit", "VLMCLOSE.ICO", ""},
    };
    int x = 6;
    for (const Icon& i : icons) {
        auto b = def::button("").place(x, 224, 22, 20);
        b.icon = i.icon;
        b.tip = i.tip;
        b.status_text = i.status;
        b.default_button = std::string_view(i.tip) == "Save Call";
        d.add(b);                                                                         // 38-45
        x += 26;
    }
    return d;
}

bool flag_set(const dict::String<1>& f) { return !f.blank(); }

}  // namespace

CallForm::CallForm() : ui::Form(declaration(this)) {}

ui::FormDecl CallForm::declaration(CallForm* self) {
    ui::FormDecl f;
    f.table = &FILECSRV;
    f.also = {&FILECLRV, &FILECSDB, &FILECSPT, &FILECTSS, &FILECUST, &FILEDEPT,
              &FILESTUP, &FILESYSM, &FILETYSS, &FILEUSER,  &FILECLPT};
    f.window = call_window();
    f.ok = control::Save;
    f.cancel = control::Exit;
    f.first = control::Customer;
    f.del = false;
    f.keys = {{CSR_CL_KEY, "Call Number Key"}};
    f.primed_differs = true;  // a new call's number, status and user come after the snapshot
    f.steps_unchanged = true; // the status of a saved new call changes
    f.lists = {
        {.control = control::Customer,
         .source = CUS.CNAME,
         .order = CUS_NM_KEY,
         .keep = [self] { return self->narrow_ == 0 || CUS->DNUM == self->narrow_; },
         .blank_when_empty = false},
        {.control = control::Department, .source = DEP.DNAME, .order = DEP_NM_KEY},
        {.control = control::Category, .source = CSS.CATNAME, .order = CSS_NM_KEY},
        {.control = control::System, .source = SYS.SYSNAME, .order = SYS_NM_KEY},
        {.control = control::Solution,
         .source = TSS.TYNAME,
         .order = TSS_TY_KEY,
         .keep = [self] { return TSS->CATNUM == self->category_; },
         .blank_when_empty = false},
        {.control = control::Assign,
         .source = USR.UNAME,
         .order = USR_UR_KEY,
         .keep = [] { return flag_set(USR->SUPGRP) || flag_set(USR->SVCGRP); }},
    };
    f.children = {
        {.button = control::Information,
         .procedure = FORMPROB2,
         .request = request::Change,
         .before = [self] {
             if (CSR->PROBCAT.blank()) {
                 rt::beep(150, 16);
                 return false;
             }
             self->FIND_PROB();
             return true;
         }},
        {.button = control::History, .procedure = ARCHHPDK2, .before = [] {
             if (CSR->CUSTID != 0) return true;
             rt::beep(150, 16);
             return false;
         }},
        {.button = control::Assets, .procedure = FORMCSAS, .before = [self] { return self->FIND_CPHONE() || true; }},
        {.button = control::Profiles, .procedure = UPDCSPRF2, .before = [self] { return self->FIND_CPHONE() || true; }},
        {.button = control::Print, .procedure = PRTHCALL, .new_thread = true, .before = [self] {
             if (self->CHK_FIELDS()) return true;
             rt::beep(150, 16);
             return false;
         }},
    };
    return f;
}

void CallForm::before_snapshot() {
    ASSIGN_HLD = "";
    auto_update_.clear();
    auto_search_.clear();
}

// PRIMEFIELDS, UPD_CALLS, SHOW_CALL and SHOW_USER.
bool CallForm::initial_values() {
    // Taken now: a call left unsaved still uses its number. (Looking for
    // numbers still held reads the call buffer, so the number comes first.)
    const steps::CounterRule rules{999999, {CSR_CL_KEY, CLV_CL_KEY}};
    const std::optional<std::int32_t> number = steps::next_number(STP.COUNTCSR, rules);
    if (!number) {
        RISAVEERROR();
        STANDARDWARNING(warn::AutoIncrementError);
        return false;
    }
    table().clear();
    rt::field(CSR.PROBDESC).set(std::string_view());
    CSR->OPNDATE = rt::today();
    CSR->OPNTIME = rt::clock();
    CSR->CLSTIME = rt::clock();
    CSR->SEVERITY = 3;
    CSR->PRIORITY = 3;
    CSR->CALLNUM = *number;
    CSR->STATUS = "New Call";
    auto_update_ = STP->SWITCH1.str();
    auto_search_ = STP->SWITCH2.str();
    // The user signed on to this program, whoever last signed on elsewhere.
    CSR->ASNAME = UGP.UNAME;
    CSR->ASSID = UGP.USRNUM;
    return true;
}

// ---- look-ups ----------------------------------------------------------------

bool CallForm::FIND_CPHONE() {
    CUSTNUM = 0;
    CUSTNAME = "";
    DEPTNUM = 0;
    DEPTNAME = "";
    rt::Table& cus = rt::table(FILECUST);
    cus.clear();
    CUS->CNAME = CSR->CUSTNAME;
    cus.get(CUS_NM_KEY);
    if (!ok()) {
        cus.clear();
        if (!auto_search_.empty() && auto_search_ != " ") AUTO_SEARCH();
        return false;
    }
    CUSTNUM = static_cast<std::int16_t>(CUS->CNUM);
    CUSTNAME = CUS->CNAME;
    DEPTNUM = static_cast<std::int16_t>(CUS->DNUM);
    DEPTNAME = CUS->DNAME;
    CSR->CUSTID = static_cast<std::int16_t>(CUS->CNUM);
    CSR->CPHONE.set_units(CUS->CPHONE.units());
    CSR->DEPTID = static_cast<std::int16_t>(CUS->DNUM);
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = CUS->DNUM;
    dep.get(DEP_DP_KEY);
    const bool department = ok();
    if (department) {
        CSR->DEPTNAME = DEP->DNAME;
        CSR->DPHONE.set_units(DEP->DPHONE.units());
        window().display();
    }
    return CUS->DNUM > 0 && department;
}

void CallForm::AUTO_SEARCH() {
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    if (!ok() || STP->SWITCH2.blank()) return;
    rt::Table& cdb = rt::table(FILECSDB);
    rt::Table& cus = rt::table(FILECUST);
    cdb.clear();
    CDB->CNAME = CSR->CUSTNAME;
    cdb.get(CDB_NM_KEY);
    if (!ok()) {
        cus.clear();
        cdb.clear();
        return;
    }
    CSR->CPHONE.set_units(CDB->CPHONE.units());
    CSR->DEPTID = static_cast<std::int16_t>(CDB->DNUM);
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = CDB->DNUM;
    dep.get(DEP_DP_KEY);
    if (!ok()) return;
    cus.clear();
    dict::copy_by_name(FILECUST, cus.record(), FILECSDB, cdb.record());
    CUS->EDATE = CDB->EDATE = rt::today();
    CUS->ETIME = CDB->ETIME = rt::clock();
    dict::stamp_audit(FILECUST, cus.record());
    dict::stamp_audit(FILECSDB, cdb.record());
    CUS->SWITCH01 = "";
    CDB->SWITCH01 = "";
    cus.add();
    cdb.put();
    CSR->DEPTNAME = DEP->DNAME;
    CSR->DPHONE.set_units(DEP->DPHONE.units());
    window().display();
}

void CallForm::FIND_DPHONE() {
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNAME = CSR->DEPTNAME;
    dep.get(DEP_NM_KEY);
    if (!ok()) return;
    CSR->DPHONE.set_units(DEP->DPHONE.units());
    CSR->DEPTID = static_cast<std::int16_t>(DEP->DNUM);
    window().display();
}

void CallForm::FIND_PROB() {
    category_ = 0;
    rt::Table& css = rt::table(FILECTSS);
    css.clear();
    CSS->CATNAME = CSR->PROBCAT;
    css.get(CSS_NM_KEY);
    if (!ok()) return;
    CSR->PROBID = static_cast<std::int16_t>(CSS->CATNUM);
    category_ = CSS->CATNUM;
}

bool CallForm::CHECK_ASSIGN() {
    if (ASSIGN_HLD.blank()) return true;
    rt::Table& usr = rt::table(FILEUSER);
    usr.clear();
    USR->UNAME = ASSIGN_HLD;
    usr.get(USR_UR_KEY);
    if (ok() && (flag_set(USR->SUPGRP) || flag_set(USR->SVCGRP))) return true;
    refuse_box("Cannot Assign Ticket To This Person");
    ASSIGN_HLD = "";
    CSR->SUPPORT = 0;
    window().display();
    window().select(control::Assign);
    return false;
}

// The first blank of customer, department, category and incident.
bool CallForm::CHK_FIELDS() {
    const std::pair<bool, int> tests[] = {{CSR->CUSTNAME.blank(), control::Customer},
                                          {CSR->DEPTNAME.blank(), control::Department},
                                          {CSR->PROBCAT.blank(), control::Category},
                                          {CSR->PROBABST.blank(), control::Incident}};
    for (const auto& [blank, at] : tests) {
        if (!blank) continue;
        refuse_box("Help Desk Call is Incomplete");
        window().select(at);
        return false;
    }
    return true;
}

void CallForm::CLEAR_WIN() {
    for (auto* s : {&CSR->CUSTNAME, &CSR->DEPTNAME, &CSR->PROBCAT, &CSR->SOLUTYPE}) *s = "";
    CSR->SYSNAME = "";
    CSR->PROBABST = "";
    rt::field(CSR.PROBDESC).set(std::string_view());
    CSR->CPHONE.set_units(0);
    CSR->DPHONE.set_units(0);
    CSR->CUSTID = CSR->DEPTID = CSR->PROBID = 0;
    CSR->SUPPORT = CSR->STATNUM = 0;
    ASSIGN_HLD = "";
    CSR->ASNAME = UGP.UNAME;
    CSR->ASSID = UGP.USRNUM;
    CSR->PRIORITY = CSR->SEVERITY = 3;
    narrow_ = 0;
    category_ = 0;
    for (int c : {control::Customer, control::Department, control::Category, control::System, control::Solution,
                  control::Assign})
        FILLLIST(c);
    window().display();
}

// ---- field events ----------------------------------------------------------------

void CallForm::control_event(int c) {
    rt::Window& w = window();
    const bool inserting = LOCALREQUEST == request::Insert;
    // Arriving at a field is no choice made in it.
    const bool arrived = w.event() == rt::Event::Selected;
    switch (c) {
    case control::Customer:
        if (arrived) return;
        if (inserting) {
            if (CSR->CUSTNAME.blank()) {
                narrow_ = CSR->DEPTNAME.blank() ? 0 : CSR->DEPTID;
                FILLLIST(control::Customer);
            }
            if (FIND_CPHONE()) w.select(control::Category);
        } else {
            if (CSR->CUSTID == 0) FIND_CPHONE();
            w.select(control::Category);
        }
        return;
    case control::Department:
        if (arrived) return;
        if (!inserting) {
            w.select(control::Category);
            return;
        }
        FIND_DPHONE();
        if (CSR->CUSTNAME.blank()) {
            narrow_ = CSR->DEPTID;
            FILLLIST(control::Customer);
            w.display();
        } else {
            w.select(control::Category);
        }
        return;
    case control::Category: FIND_PROB(); return;
    case control::Solution:
        if (!inserting || CSR->SOLUTYPE.blank()) FILLLIST(control::Solution);
        return;
    case control::Assign:
        if (!ASSIGN_HLD.blank() && CHECK_ASSIGN()) {
            CSR->SUPPORT = 1;
            w.display();
        }
        return;
    case control::Support:
        if (CSR->SUPPORT != 0 && ASSIGN_HLD.blank()) {
            refuse_box("Must Assign Ticket Before Transfer");
            CSR->SUPPORT = 0;
            w.display();
            w.select(control::Assign);
        }
        return;
    case control::Clear:
        if (w.event() != rt::Event::Accepted) return;
        if (!inserting) {
            rt::beep(150, 16);
            w.select(control::Category);
            return;
        }
        if (services::confirmation_request("Clearing Record-Are You Sure?", "VLMDESK1.ICO")) CLEAR_WIN();
        w.select(control::Customer);
        return;
    default: return;
    }
}

// ---- the save ----------------------------------------------------------------

bool CallForm::before_pass() {
    if (!CHK_FIELDS()) {
        rt::beep(150, 16);
        return false;
    }
    if (LOCALREQUEST == request::Insert && CSR->CPHONE.units() == 0) CSR->CPHONE.set_units(CSR->DPHONE.units());
    FIND_PROB();
    // The caches first, each write on its own; the call is saved whatever they met.
    UPD_CUSTS();
    UPD_SOLUT();
    if (CSR->SUPPORT != 0) CSR->STATUS = "Support";
    else if (CSR->STATNUM != 0) CSR->STATUS = "Closed";
    else CSR->STATUS = LOCALREQUEST == request::Insert ? "New Call" : "Open Call";
    return true;
}

void CallForm::UPD_CUSTS() {
    if (CSR->CUSTNAME.blank()) return;
    rt::Table& cus = rt::table(FILECUST);
    cus.clear();
    CUS->CNAME = CSR->CUSTNAME;
    cus.get(CUS_NM_KEY);
    if (ok()) {
        CUS->CPHONE.set_units(CSR->CPHONE.units());
        dict::stamp_audit(FILECUST, cus.record());
        CUS->SWITCH01 = "Change Record";
        cus.put();
        AUTO_UPDATE();
        return;
    }
    if (CSR->DEPTID == 0) return;
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = CSR->DEPTID;
    dep.get(DEP_DP_KEY);
    if (!ok()) {
        table_box("Record Not Found in ", FILEDEPT);
        rt::beep(150, 16);
        rt::message("Department ID Not Found");
        rt::beep(150, 16);
        return;
    }
    cus.clear();
    CUS->CNAME = CSR->CUSTNAME;
    CUS->CADDR1 = DEP->DADDR1;
    CUS->CADDR2 = DEP->DADDR2;
    CUS->CCITY = DEP->DCITY;
    CUS->CSTATE = DEP->DSTATE;
    CUS->CZIP.set_units(DEP->DZIP.units());
    CUS->CACCTNUM = DEP->DACCTNUM;
    CUS->EDATE = rt::today();
    CUS->ETIME = rt::clock();
    CUS->DNUM = DEP->DNUM;
    CUS->DNAME = DEP->DNAME;
    CUS->CPHONE.set_units(CSR->CPHONE.units());
    dict::stamp_audit(FILECUST, cus.record());
    CUS->SWITCH01 = "Add Record";
    cus.add();
    if (!ok()) {
        table_box("Unable to Add Record  ", FILECUST);
        return;
    }
    AUTO_UPDATE();
}

void CallForm::AUTO_UPDATE() {
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    if (!ok() || STP->SWITCH1.blank()) return;
    services::Processing window("VLMDESK1.ICO", "Auto Update in Progress", "Server Customer Master Database");
    rt::Table& cus = rt::table(FILECUST);
    rt::Table& cdb = rt::table(FILECSDB);
    if (CUS->SWITCH01 == "Add Record") {
        cdb.clear();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        CDB->SWITCH01 = "";
        switch (services::add_numbered_customer()) {
        case services::Numbered::added:
            CUS->CNUM = CDB->CNUM;
            cus.put();
            CSR->CUSTID = static_cast<std::int16_t>(CDB->CNUM);
            break;
        case services::Numbered::refused: services::refuse_customer_number(); break;
        case services::Numbered::failed: break;
        }
        return;
    }
    cdb.clear();
    CDB->CNAME = CUS->CNAME;
    cdb.get(CDB_NM_KEY);
    if (!ok()) {
        cdb.clear();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        CDB->SWITCH01 = "";
        cdb.add();
        return;
    }
    CDB->CPHONE.set_units(CUS->CPHONE.units());
    CDB->USRDATE = CUS->USRDATE;
    CDB->USRTIME = CUS->USRTIME;
    CDB->USRID = CUS->USRID;
    cdb.put();
}

// Looked up under the call's own category.
void CallForm::UPD_SOLUT() {
    if (CSR->SOLUTYPE.blank()) return;
    rt::Table& tss = rt::table(FILETYSS);
    tss.clear();
    TSS->TYNAME = CSR->SOLUTYPE;
    TSS->CATNUM = CSR->PROBID;
    tss.get(TSS_TY_KEY);
    const bool found = ok();
    if (!found && CSR->PROBID == 0) return;
    if (!found) {
        tss.clear();
        TSS->TYNAME = CSR->SOLUTYPE;
        TSS->CATNUM = CSR->PROBID;
    }
    TSS->TYNUM = solution_mark::Used;
    TSS->EDATE = rt::today();
    TSS->ETIME = rt::clock();
    TSS->USERID = UGP.USERID;
    found ? tss.put() : tss.add();
    if (found) return;
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    if (ok() && !STP->SWITCH1.blank()) BLDSSOLU();
}

int CallForm::CLOSE_CALL(const char* status) {
    rt::Table& clv = rt::table(FILECLRV);
    clv.clear();
    CSR->STATUS = status;
    dict::copy_whole(FILECLRV, FILECSRV);
    cascade::close_archived(cascade::kCalls);
    clv.add();
    return rt::table_error();
}

int CallForm::SYS_SUPPORT() {
    rt::Table& csp = rt::table(FILECSPT);
    const steps::CounterRule rules{0, {CSP_CL_KEY, CLP_CL_KEY}};
    const std::optional<std::int32_t> number = steps::next_number(STP.COUNTGNR, rules);
    if (!number) return rt::table_error() ? rt::table_error() : rt::code::driver;
    csp.clear();
    CSP->SUPNUM = *number;
    CSP->CALLNUM = CSR->CALLNUM;
    CSP->OPNDATE = rt::today();
    CSP->OPNTIME = rt::clock();
    CSP->DEPTID = CSR->DEPTID;
    CSP->DEPTNAME = CSR->DEPTNAME;
    CSP->DPHONE.set_units(CSR->DPHONE.units());
    CSP->CUSTNAME = CSR->CUSTNAME;
    CSP->CPHONE.set_units(CSR->CPHONE.units());
    CSP->SUPID = CSR->PROBID;
    CSP->SUPCAT = CSR->PROBCAT;
    rt::field(CSP.SUPDESC).set(rt::field(CSR.PROBDESC).str());
    CSP->PRIORITY = CSR->PRIORITY;
    CSP->SEVERITY = CSR->SEVERITY;
    CSP->SUPABST = CSR->PROBABST;
    CSP->SOLUID = CSR->SOLUID;
    CSP->SOLUTYPE = CSR->SOLUTYPE;
    CSP->ORID = CSR->ASSID;
    CSP->ORNAME = CSR->ASNAME;
    CSP->STATUS = "New Ticket";
    CSP->STATNUM = 0;
    if (ASSIGN_HLD.blank()) {
        CSP->ASNAME = "Help Desk Transfer";
    } else {
        rt::Table& usr = rt::table(FILEUSER);
        usr.clear();
        USR->UNAME = ASSIGN_HLD;
        usr.get(USR_UR_KEY);
        if (ok()) {
            CSP->ASNAME = ASSIGN_HLD;
            CSP->ASSID = USR->USRNUM;
        }
    }
    if (const int e = CLOSE_CALL("Support")) return e;
    csp.add();
    return rt::table_error();
}

int CallForm::write_insert() {
    if (CSR->SUPPORT != 0) return SYS_SUPPORT();
    if (CSR->STATNUM != 0) return CLOSE_CALL("Closed");
    table().add();
    return rt::table_error();
}

std::int32_t CallForm::write_change() {
    if (CSR->SUPPORT == 0 && CSR->STATNUM == 0) return ui::Form::write_change();
    // The stored call, as read by the list under its watch, leaves the open calls.
    const int e = CSR->SUPPORT != 0 ? SYS_SUPPORT() : CLOSE_CALL("Closed");
    if (e == 0) table().erase();
    if (e == 0 && ok()) return 0;
    RISAVEERROR();
    later([] { STANDARDWARNING(warn::InsertError); });
    return 1;
}

}  // namespace service

void FORMDESK() {
    service::CallForm().run();
    GLOBALRESPONSE = response::Cancelled;  // the list refills its page after every save
}
