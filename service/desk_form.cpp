/*
 * The code behind the call and ticket forms: two DeskRecord tables map the fields of either kind,
 * so one set of look-ups, checks and save steps serves both. Field events pass through
 * shared_event, which looks up the customer, department or category named and fills the dependent
 * fields. On a save, consistency runs UPD_CUSTS, which writes the master (FILECSDB) and keeps the
 * workstation's customer row in cache_row_; after_commit then writes that row to FILECUST. The
 * look-ups work through the tables' shared record buffers, so each one overwrites the row the last
 * one left there. narrow_ and category_ carry the results of field events into the list filters.
 */
#include "service/desk_form.h"

#include <cstring>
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
#include "common/services/warnings.h"
#include "common/steps/counters.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "desk/categories.h"
#include "service/solutions_cache.h"

namespace service {
namespace {

bool ok() { return rt::table_error() == rt::code::none; }

// "Record Not Found in " and the others: the file and the error number.
void table_box(const char* what, const rt::TableDecl& t, int error) {
    rt::message(std::string(what) + rt::table(t).file_name() + ' ' + std::to_string(error));
}

bool flag_set(const dict::String<1>& f) { return !f.blank(); }

// Reads the first row of FILESTUP from the top of the file and leaves it in the STP buffer, where
// callers test SWITCH1 and SWITCH2. False when there is no row to read.
bool read_company() {
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    return ok();
}

}  // namespace

// The initialiser goes by position, so the fields must stand in DeskRecord's order and match
// ticket_record entry for entry: PROBID here takes the place SUPID has there. The record is built
// on the first call and shared from then on.
const DeskRecord& call_record() {
    static const DeskRecord r{&FILECSRV,    &FILECLRV,    &cascade::kCalls, CSR.CALLNUM,  CSR.OPNDATE, CSR.OPNTIME,
                              CSR.CLSTIME,  CSR.DEPTID,   CSR.DEPTNAME,     CSR.DPHONE,   CSR.CUSTID,  CSR.CUSTNAME,
                              CSR.CPHONE,   CSR.SYSNAME,  CSR.PROBID,       CSR.PROBCAT,  CSR.PROBABST, CSR.PROBDESC,
                              CSR.PRIORITY, CSR.SEVERITY, CSR.ORID,         CSR.ORNAME,   CSR.ASSID,   CSR.ASNAME,
                              CSR.SOLUTYPE, CSR.STATNUM,  CSR.STATUS};
    return r;
}

const DeskRecord& ticket_record() {
    static const DeskRecord r{&FILECSPT,    &FILECLPT,    &cascade::kTickets, CSP.SUPNUM,  CSP.OPNDATE, CSP.OPNTIME,
                              CSP.CLSTIME,  CSP.DEPTID,   CSP.DEPTNAME,       CSP.DPHONE,  CSP.CUSTID,  CSP.CUSTNAME,
                              CSP.CPHONE,   CSP.SYSNAME,  CSP.SUPID,          CSP.SUPCAT,  CSP.SUPABST, CSP.SUPDESC,
                              CSP.PRIORITY, CSP.SEVERITY, CSP.ORID,           CSP.ORNAME,  CSP.ASSID,   CSP.ASNAME,
                              CSP.SOLUTYPE, CSP.STATNUM,  CSP.STATUS};
    return r;
}

DeskForm::DeskForm(ui::FormDecl decl, const DeskRecord& record, DeskControls controls, DeskOptions options)
    : ui::Form(std::move(decl)), rec_(record), c_(controls), o_(options) {}

// The filters run whenever a list is filled, not when it is declared, so they see the current
// narrow_ and category_ through self; the form must outlive its lists. With narrow_ at 0 every
// customer is kept, with 12 only those whose DNUM is 12.
std::vector<ui::FileList> DeskForm::lists(DeskForm* self, const DeskControls& c) {
    std::vector<ui::FileList> l = {
        {.control = c.customer,
         .source = CUS.CNAME,
         .order = CUS_NM_KEY,
         .keep = [self] { return self->narrow_ == 0 || CUS->DNUM == self->narrow_; },
         .blank_when_empty = false},
        {.control = c.department, .source = DEP.DNAME, .order = DEP_NM_KEY},
        {.control = c.category, .source = CSS.CATNAME, .order = CSS_NM_KEY},
        {.control = c.system, .source = SYS.SYSNAME, .order = SYS_NM_KEY},
        {.control = c.assign,
         .source = USR.UNAME,
         .order = USR_UR_KEY,
         .keep = [] { return flag_set(USR->SUPGRP) || flag_set(USR->SVCGRP); }},
    };
    // A control number of 0 means the form has no solution field, and then the list is not
    // declared at all.
    if (c.solution)
        l.push_back({.control = c.solution,
                     .source = TSS.TYNAME,
                     .order = TSS_TY_KEY,
                     .keep = [self] { return TSS->CATNUM == self->category_; },
                     .blank_when_empty = false});
    return l;
}

ui::Child DeskForm::information(DeskForm* self, const DeskControls& c) {
    return {.button = c.information, .procedure = FORMPROB2, .request = request::Change, .before = [self] {
                // A blank category refuses the button. Otherwise FIND_PROB runs first, because it
                // brings the named category into the FILECTSS buffer before the child form opens.
                if (self->f(self->rec_.category).blank()) {
                    rt::beep(150, 16);
                    ui::say_why("choose a support category first");
                    return false;
                }
                self->FIND_PROB();
                return true;
            }};
}

ui::Child DeskForm::profile(DeskForm* self, int button, std::function<void()> procedure) {
    // The look-up does more than find the customer: it also rewrites the form's phone and
    // department fields from the customer's row.
    return {.button = button, .procedure = std::move(procedure), .before = [self] {
                self->FIND_CPHONE();
                return true;
            }};
}

void DeskForm::refuse_box(const char* text) {
    rt::beep(150, 16);
    rt::message(text, "Processing Error", o_.icon, rt::button::Ok);
}

std::string DeskForm::assignee() const { return f(rec_.asname).text(); }
void DeskForm::set_assignee(std::string_view name) { f(rec_.asname).set(name); }

// The user signed on to this program, whoever last signed on elsewhere.
std::string DeskForm::user_name() { return std::string(UGP.UNAME.clipped()); }
std::int16_t DeskForm::user_number() { return static_cast<std::int16_t>(UGP.USRNUM); }

// Only take_number fills these two again, so a record that has not been through it since has both
// empty, and FIND_CPHONE then does not go on to AUTO_SEARCH.
void DeskForm::before_snapshot() {
    auto_update_.clear();
    auto_search_.clear();
}

// Starts a new record: takes the next number, clears the buffer and puts the number in. When no
// number can be had it warns and returns false before the buffer is cleared.
bool DeskForm::take_number(const rt::FieldRef& counter) {
    // Taken now: a record left unsaved still uses its number. (Looking for
    // numbers still held reads the record buffer, so the number comes first.)
    const rt::Key held[] = {rec_.table == &FILECSRV ? CSR_CL_KEY : CSP_CL_KEY,
                            rec_.table == &FILECSRV ? CLV_CL_KEY : CLP_CL_KEY};
    // Both the open table and its archive are searched, since a closed call or ticket still holds
    // its number.
    const steps::CounterRule rules{999999, {held[0], held[1]}};
    const std::optional<std::int32_t> number = steps::next_number(counter, rules);
    if (!number) {
        RISAVEERROR();
        STANDARDWARNING(warn::AutoIncrementError);
        return false;
    }
    table().clear();
    f(rec_.comments).set(std::string_view());
    f(rec_.number).set(std::int64_t{*number});
    // The switches are copied for the life of this entry; FIND_CPHONE and UPD_CUSTS test the
    // copies, while AUTO_SEARCH and AUTO_UPDATE read the company row afresh, so both must agree
    // before anything is done.
    auto_update_ = STP->SWITCH1.str();
    auto_search_ = STP->SWITCH2.str();
    return true;
}

// ---- look-ups ----------------------------------------------------------------

bool DeskForm::FIND_CPHONE() {
    // Noted before the look-up, so a name that was not found also counts as looked up and Save's
    // pass does not search for it again.
    looked_up_ = f(rec_.custname).str();
    // Zeroed first, so a failed look-up does not leave the previous customer's values in these
    // globals.
    CUSTNUM = 0;
    CUSTNAME = "";
    DEPTNUM = 0;
    DEPTNAME = "";
    rt::Table& cus = rt::table(FILECUST);
    cus.clear();
    CUS->CNAME = f(rec_.custname).str();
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
    f(rec_.custid).set(std::int64_t{static_cast<std::int16_t>(CUS->CNUM)});
    f(rec_.cphone).set_units(CUS->CPHONE.units());
    f(rec_.deptid).set(std::int64_t{static_cast<std::int16_t>(CUS->DNUM)});
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = CUS->DNUM;
    dep.get(DEP_DP_KEY);
    const bool department = ok();
    if (department) {
        f(rec_.deptname).set(DEP->DNAME.str());
        f(rec_.dphone).set_units(DEP->DPHONE.units());
        window().display();
    }
    return CUS->DNUM > 0 && department;
}

// Finds in the master a customer the workstation lacks, fills the form from it and adds the row to
// FILECUST. A name unknown there too leaves the form as it was.
void DeskForm::AUTO_SEARCH() {
    if (!read_company() || STP->SWITCH2.blank()) return;
    rt::Table& cdb = rt::table(FILECSDB);
    rt::Table& cus = rt::table(FILECUST);
    cdb.clear();
    CDB->CNAME = f(rec_.custname).str();
    cdb.get(CDB_NM_KEY);
    if (!ok()) {
        cus.clear();
        cdb.clear();
        return;
    }
    f(rec_.cphone).set_units(CDB->CPHONE.units());
    f(rec_.deptid).set(std::int64_t{static_cast<std::int16_t>(CDB->DNUM)});
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = CDB->DNUM;
    dep.get(DEP_DP_KEY);
    // Without its department the customer is not copied to the workstation, though the phone and
    // department number found are already on the form.
    if (!ok()) return;
    // The buffer is emptied first because copy_by_name fills it from another table's layout, and
    // leftovers of an earlier customer must not be stored with the new row.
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
    f(rec_.deptname).set(DEP->DNAME.str());
    f(rec_.dphone).set_units(DEP->DPHONE.units());
    window().display();
}

// An unknown department name leaves the phone and number already on the form untouched.
void DeskForm::FIND_DPHONE() {
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNAME = f(rec_.deptname).str();
    dep.get(DEP_NM_KEY);
    if (!ok()) return;
    f(rec_.dphone).set_units(DEP->DPHONE.units());
    f(rec_.deptid).set(std::int64_t{static_cast<std::int16_t>(DEP->DNUM)});
    window().display();
}

// Sets both the record's category number and category_, which the solution list filters by.
// category_ goes to 0 first, so after a failed look-up the list no longer offers the previous
// category's solutions.
void DeskForm::FIND_PROB() {
    category_ = 0;
    rt::Table& css = rt::table(FILECTSS);
    css.clear();
    CSS->CATNAME = f(rec_.category).str();
    css.get(CSS_NM_KEY);
    if (!ok()) return;
    f(rec_.catid).set(std::int64_t{static_cast<std::int16_t>(CSS->CATNUM)});
    category_ = CSS->CATNUM;
}

// An empty name passes here; whether one is required is CHK_FIELDS's question. A name passes when
// its user has SUPGRP or SVCGRP set. With a user stored as "Smith", typing "smith" finds the row
// but fails the exact comparison, so the field is emptied and selected again.
bool DeskForm::CHECK_ASSIGN() {
    const std::string name = assignee();
    if (name.empty() || !o_.assignee_checked) return true;
    rt::Table& usr = rt::table(FILEUSER);
    usr.clear();
    USR->UNAME = name;
    usr.get(USR_UR_KEY);
    // Names compare exactly; the key ignores case.
    if (ok() && USR->UNAME.clipped() == name && (flag_set(USR->SUPGRP) || flag_set(USR->SVCGRP))) return true;
    refuse_box("Cannot Assign Ticket To This Person");
    set_assignee("");
    window().display();
    window().select(c_.assign);
    return false;
}

// The first blank of customer, department, category, incident (and the
// assignee where one is required).
bool DeskForm::CHK_FIELDS() {
    struct Test {
        bool blank;
        int at;
        const char* why;
    };
    // The order of the rows is the order of complaint: with both department and incident blank,
    // only the department is reported.
    const Test tests[] = {{f(rec_.custname).blank(), c_.customer, "a customer is required"},
                          {f(rec_.deptname).blank(), c_.department, "a department is required"},
                          {f(rec_.category).blank(), c_.category, "a support category is required"},
                          {f(rec_.incident).blank(), c_.incident, "the incident is required"},
                          {o_.assignee_required && assignee().empty(), c_.assign, "an assignee is required"}};
    for (const Test& t : tests) {
        if (!t.blank) continue;
        refuse_box(o_.incomplete);
        return refuse_value(t.at, t.why);
    }
    return true;
}

void DeskForm::FILL_ALL() {
    // Both filters are reset before the lists are filled, since the filters read them during
    // FILLLIST.
    narrow_ = 0;
    category_ = 0;
    // A control number of 0 stands for a field this form does not have.
    for (int c : {c_.customer, c_.department, c_.category, c_.system, c_.solution, c_.assign})
        if (c) FILLLIST(c);
    window().display();
}

// ---- field events ----------------------------------------------------------------

bool DeskForm::shared_event(int c) {
    rt::Window& w = window();
    const bool inserting = LOCALREQUEST == request::Insert;
    // Arriving at a field is no choice made in it.
    const bool arrived = w.event() == rt::Event::Selected;
    if (c == c_.customer) {
        if (arrived) return true;
        // Save's pass looks up only a customer not looked up yet: a phone or
        // department set since stays as the form shows it.
        if (w.in_accept_all() && f(rec_.custname).str() == looked_up_) return true;
        if (inserting) {
            // With the customer left blank, the list is narrowed to the department already given,
            // or opened to all customers when there is none.
            if (f(rec_.custname).blank()) {
                narrow_ = f(rec_.deptname).blank() ? 0 : static_cast<std::int32_t>(f(rec_.deptid).integer());
                FILLLIST(c_.customer);
            }
            if (FIND_CPHONE()) w.select(c_.category);
        } else {
            // On an existing record that has a customer number, the look-up is skipped unless the
            // form asks for it, so the stored phone and department are not overwritten; only
            // CUSTNUM is brought up to date.
            if (f(rec_.custid).integer() == 0 || o_.always_find_customer) FIND_CPHONE();
            else CUSTNUM = static_cast<std::int16_t>(f(rec_.custid).integer());
            w.select(c_.category);
        }
        return true;
    }
    if (c == c_.department) {
        if (arrived) return true;
        if (!inserting) {
            w.select(c_.category);
            return true;
        }
        FIND_DPHONE();
        // Department first, customer still open: the customer list shrinks to that department and
        // the focus is not sent on to the category. Once a customer is named, the department is
        // the last thing needed and the category comes next.
        if (f(rec_.custname).blank()) {
            narrow_ = static_cast<std::int32_t>(f(rec_.deptid).integer());
            FILLLIST(c_.customer);
            w.display();
        } else {
            w.select(c_.category);
        }
        return true;
    }
    if (c == c_.category) {
        // This runs on arrival as well, unlike the two above; it only repeats the look-up of the
        // name already there, which brings category_ in line with the record shown.
        FIND_PROB();
        return true;
    }
    if (c_.solution && c == c_.solution) {
        // When inserting, a solution already chosen keeps its list as it is; otherwise the list is
        // filled again for the current category_.
        if (!inserting || f(rec_.solution).blank()) FILLLIST(c_.solution);
        return true;
    }
    return false;
}

// Only a record being inserted can be cleared. On an existing one it beeps, goes to the category
// and answers false without asking.
bool DeskForm::confirm_clear() {
    rt::Window& w = window();
    if (LOCALREQUEST != request::Insert) {
        rt::beep(150, 16);
        w.select(c_.category);
        return false;
    }
    return services::confirmation_request("Clearing Record-Are You Sure?", o_.window_icon);
}

// ---- the save ----------------------------------------------------------------

// Inside the save's transaction: the customer's master row (with "Auto
// Update"), which commits with the call or ticket. The workstation's cache
// row waits in cache_row_ for the commit: a save that fails marks nothing.
void DeskForm::UPD_CUSTS() {
    cache_row_.clear();
    if (f(rec_.custname).blank()) return;
    rt::Table& cus = rt::table(FILECUST);
    // Copies the raw record bytes, so it must run after AUTO_UPDATE, which may still put the new
    // customer number into the row.
    auto keep_row = [&] { cache_row_.assign(cus.record(), static_cast<std::size_t>(cus.record_length())); };
    cus.clear();
    CUS->CNAME = f(rec_.custname).str();
    cus.get(CUS_NM_KEY);
    if (ok()) {
        CUS->CPHONE.set_units(f(rec_.cphone).integer());
        dict::stamp_audit(FILECUST, cus.record());
        CUS->SWITCH01 = "Change Record";
        AUTO_UPDATE();
        keep_row();
        return;
    }
    // A new customer takes its address from a department, so without a department number none is
    // created.
    if (f(rec_.deptid).integer() == 0) return;
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = static_cast<std::int32_t>(f(rec_.deptid).integer());
    dep.get(DEP_DP_KEY);
    if (!ok()) {
        // The error number is captured now, because the message is shown later and other table
        // work would have replaced table_error by then.
        later([e = rt::table_error()] {
            table_box("Record Not Found in ", FILEDEPT, e);
            rt::beep(150, 16);
            rt::message("Department ID Not Found");
            rt::beep(150, 16);
        });
        return;
    }
    cus.clear();
    CUS->CNAME = f(rec_.custname).str();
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
    CUS->CPHONE.set_units(f(rec_.cphone).integer());
    dict::stamp_audit(FILECUST, cus.record());
    CUS->SWITCH01 = "Add Record";
    // Where ticket_customers is set, the master is written only if take_number found the switch
    // on, so not for a record that was merely changed. Other forms go straight to AUTO_UPDATE,
    // which tests the company row itself. The workstation's row is kept either way.
    if (!o_.ticket_customers || (!auto_update_.empty() && auto_update_ != " "))
        if (const int e = AUTO_UPDATE()) later([e] { table_box("Unable to Add Record  ", FILECSDB, e); });
    keep_row();
}

// The master's side of the cache customer in FILECUST's buffer; answers the
// error of a failed master write. A new master customer's number goes into
// the cache row and the call or ticket.
int DeskForm::AUTO_UPDATE() {
    if (!read_company() || STP->SWITCH1.blank()) return 0;
    services::Processing window(o_.window_icon, "Auto Update in Progress", "Server Customer Master Database");
    rt::Table& cus = rt::table(FILECUST);
    rt::Table& cdb = rt::table(FILECSDB);
    // UPD_CUSTS sets this mark just before the call, and it alone decides between a new master row
    // and a change to an existing one.
    if (CUS->SWITCH01 == "Add Record") {
        cdb.clear();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        CDB->SWITCH01 = "";
        switch (services::add_numbered_customer()) {
        case services::Numbered::added:
            CUS->CNUM = CDB->CNUM;
            f(rec_.custid).set(std::int64_t{static_cast<std::int16_t>(CDB->CNUM)});
            return 0;
        case services::Numbered::refused: later(services::refuse_customer_number); return 0;
        // Only forms with ticket_customers hear of a failed write; for the others the answer is 0,
        // and UPD_CUSTS shows no box.
        case services::Numbered::failed: return o_.ticket_customers ? rt::table_error() : 0;
        }
        return 0;
    }
    cdb.clear();
    CDB->CNAME = CUS->CNAME;
    cdb.get(CDB_NM_KEY);
    if (!ok()) {
        // The merge at exit adds it.
        if (o_.ticket_customers) return 0;
        cdb.clear();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        CDB->SWITCH01 = "";
        cdb.add();
        return 0;
    }
    // Only the phone and the user stamp are carried over; the rest of the master row is put back
    // as it was just read.
    CDB->CPHONE.set_units(CUS->CPHONE.units());
    CDB->USRDATE = CUS->USRDATE;
    CDB->USRTIME = CUS->USRTIME;
    CDB->USRID = CUS->USRID;
    cdb.put();
    return 0;
}

// The answer is true whatever UPD_CUSTS ran into: a missing department or a refused customer
// number is reported through later and does not refuse the save here.
bool DeskForm::consistency() {
    UPD_CUSTS();
    return true;
}

// The cache row, once the call or ticket (and the master row) committed.
void DeskForm::after_commit() {
    if (cache_row_.empty()) return;
    rt::Table& cus = rt::table(FILECUST);
    // The kept row goes into the buffer twice. This first time serves to read its name and mark,
    // which must be copied out before the buffer is cleared for the look-up.
    std::memcpy(cus.record(), cache_row_.data(), cache_row_.size());
    const std::string name = CUS->CNAME.str();
    const bool adding = CUS->SWITCH01 == "Add Record";
    cus.clear();
    CUS->CNAME = name;
    cus.get(CUS_NM_KEY);
    const bool found = ok();
    // The look-up has overwritten the buffer with the stored row, so the kept bytes are laid over
    // it again before writing. Whether a row was found decides between put and add, not the mark:
    // a customer marked "Add Record" that has meanwhile appeared is updated. The mark only picks
    // the wording of the error.
    std::memcpy(cus.record(), cache_row_.data(), cache_row_.size());
    found ? cus.put() : cus.add();
    if (!ok()) table_box(adding ? "Unable to Add Record  " : "Unable to Update Record  ", FILECUST, rt::table_error());
    cache_row_.clear();
}

// Looked up under the record's own category.
void DeskForm::UPD_SOLUT() {
    if (!rec_.solution.table || f(rec_.solution).blank()) return;
    const std::int32_t catid = static_cast<std::int32_t>(f(rec_.catid).integer());
    rt::Table& tss = rt::table(FILETYSS);
    tss.clear();
    TSS->TYNAME = f(rec_.solution).str();
    TSS->CATNUM = catid;
    tss.get(TSS_TY_KEY);
    const bool found = ok();
    // A new solution needs a category to belong to; without one nothing is stored.
    if (!found && catid == 0) return;
    if (!found) {
        tss.clear();
        TSS->TYNAME = f(rec_.solution).str();
        TSS->CATNUM = catid;
    }
    TSS->TYNUM = solution_mark::Used;
    TSS->EDATE = rt::today();
    TSS->ETIME = rt::clock();
    TSS->USERID = UGP.USERID;
    found ? tss.put() : tss.add();
    // Only a newly added solution can lead on to BLDSSOLU, and then only with SWITCH1 set.
    if (found) return;
    if (read_company() && !STP->SWITCH1.blank()) BLDSSOLU();
}

// Writes the archive row and returns the error of that add, 0 when it succeeded. The open row is
// not removed here, so the caller must check the answer before doing so.
int DeskForm::CLOSE(const char* status) {
    rt::Table& archive = rt::table(*rec_.archive);
    archive.clear();
    // The status is set on the open record before the copy, since the archive row gets it only
    // through copy_whole.
    f(rec_.status).set(status);
    dict::copy_whole(*rec_.archive, *rec_.table);
    cascade::close_archived(*rec_.closing);
    archive.add();
    return rt::table_error();
}

}  // namespace service
