/*
 * Writes and reads the tables of a help-desk site directly, so that a test can lay down its data
 * and then see what the program left behind. A writer opens a table, clears its record, sets
 * fields through the global record of that table (DEP, CUS, CSR) and adds or puts the row. A
 * reader picks a key order and calls next until the error code is no longer none. Open tables are
 * shared with the program under test, so helpers hand them back through done. The raw SQL helpers
 * go round the table layer and make it release its databases first.
 */
#include "tests/service/site.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "common/dictionary/catalog.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/table/errors.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"

namespace site {
namespace {

using testsupport::opened;

// Closed again unless the program under test holds it open: the table's
// open state is the process's.
void done(rt::Table& t, const rt::TableDecl& d) {
    if (dict::USED(d) == 0) t.close();
}

}  // namespace

void prepare() {
    seed::first_run("Acme Support", "Secret1");
    rt::Table& dep = opened(FILEDEPT);
    // The record buffer outlives this call, so it is cleared first; a field not set below would
    // otherwise keep what the last user of the table left in it.
    dep.clear();
    DEP->DNUM = 1;
    DEP->DNAME = "ACCOUNTING";
    dep.add();
    done(dep, FILEDEPT);
    rt::Table& css = opened(FILECTSS);
    css.clear();
    CSS->CATNUM = 1;
    CSS->CATNAME = "HARDWARE";
    css.add();
    done(css, FILECTSS);
}

void prepare_desk() {
    // Open counts and environment variables last as long as the process, so both are reset here to
    // keep one case from leaking into the next.
    ui::reset_open_counts();
    unsetenv(services::handover::kEnvironment);
    prepare();
    // Customer rows store the department's name beside its number, so the pairs used below must
    // agree with these rows: 1 ACCOUNTING from prepare and 2 SHIPPING from here.
    add_department(2, "SHIPPING", "1 Dock Road", 5550002000LL);
    add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
    add_cached_customer(2, "Bo Lind", 2, "SHIPPING");
    add_master_customer(1, "Ada Moss", 1, "ACCOUNTING", 5551234567LL);
    add_master_customer(2, "Bo Lind", 2, "SHIPPING", 5551234567LL);
    add_master_customer(7, "Cy Hart", 2, "SHIPPING", 5557654321LL);  // not in the cache
    add_category(2, "PRINTING");
    user(2, "TECH", "Tech1", "Technician", "1");
    user(3, "CLERK", "Clerk1", "Clerk", " ");
}

void user(int number, const char* id, const char* password, const char* name, const char* service_flag,
          const char* supervisor_flag) {
    // The row has to exist before the flags are set, because set_user_flags looks it up by id and
    // asserts that it is found.
    seed::user(number, id, password, name, " ");
    set_user_flags(id, service_flag, supervisor_flag);
}

// Reads the whole row by id into USR, changes two fields and puts it back, so the user's other
// fields keep their values. A failed ASSERT returns from this helper only; the calling test
// records the failure but goes on.
void set_user_flags(const char* id, const char* service_flag, const char* supervisor_flag) {
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USERID = id;
    t.get(USR_UN_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    USR->SVCGRP = service_flag;
    USR->SPRGRP = supervisor_flag;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    done(t, FILEUSER);
}

void set_auto_notify(const char* value) {
    rt::Table& t = opened(FILESTUP);
    t.clear();
    // With no key given, set goes to the top of the table and next loads the first row, which is
    // taken as the company profile. The put then rewrites that row with only SWITCH5 changed.
    t.set();
    t.next();
    STP->SWITCH5 = value;
    t.put();
    done(t, FILESTUP);
}

void empty_table(const char* label) {
    // The label must be one the dictionary knows, since the result of the lookup is dereferenced
    // at once.
    const rt::TableDecl& d = *dict::find_table(label);
    rt::Table& t = opened(d);
    t.empty();
    done(t, d);
}

void session(const char* id, const char* handover_flag) {
    rt::Table& u = opened(FILEUSER);
    u.clear();
    USR->USERID = id;
    u.get(USR_UN_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    // USR is still read below, so the copy counts on the record buffer staying filled after the
    // table is closed.
    done(u, FILEUSER);
    rt::Table& t = opened(FILETMUR);
    // Emptied first so that exactly one session row is left, however often a test calls this.
    t.empty();
    // A byte copy, so the session record must start with the same layout as the user record. The
    // hand-over flag is set after it because the copy would overwrite an earlier value.
    std::memcpy(&*TUR, &*USR, sizeof(FILEUSER_Record));
    TUR->USRGRP2 = handover_flag;
    t.add();
    done(t, FILETMUR);
}

void workstation_sql(const std::string& sql) {
    // The table layer may still have this file open; letting go first keeps its connections from
    // getting in the way of the raw one.
    rt::release_databases();
    sqlite3* h = nullptr;
    ASSERT_EQ(fixture::open_raw(rt::places::workstation_database(), &h), SQLITE_OK);
    char* error = nullptr;
    // EXPECT and not ASSERT, so that a failing statement still reaches the calls below that free
    // the message and close the handle. The message is null on success, which sqlite3_free
    // accepts.
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

void add_category(int number, const char* name) {
    rt::Table& css = opened(FILECTSS);
    css.clear();
    CSS->CATNUM = number;
    CSS->CATNAME = name;
    css.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(css, FILECTSS);
}

void add_upload_messages() {
    rt::Table& hw = opened(FILEERHW);
    hw.clear();
    EHW->NUMBER = 1;
    EHW->MAKE = "Acme";
    EHW->MODEL = "Tower 5";
    EHW->CUSTNAME = "Ada Moss";
    hw.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(hw, FILEERHW);
    rt::Table& sw = opened(FILEERSW);
    sw.clear();
    // The same number as the hardware row does not clash, as the two kinds of message are kept in
    // separate tables.
    ESW->NUMBER = 1;
    ESW->SWWKNAME = "Office Suite";
    ESW->MAKE = "Acme";
    ESW->WKSNAME = "PC-A";
    sw.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(sw, FILEERSW);
}

namespace {
// Serves both the master solutions and the workstation cache. The table is known only at run time,
// so the row is built in a local FILESSDB_Record and copied over the table's buffer; the two
// tables must therefore share one layout.
void add_row(const rt::TableDecl& d, int category, const char* text, int last_use, int mark) {
    rt::Table& t = opened(d);
    t.clear();
    FILESSDB_Record r{};
    // Starts from the cleared buffer, so that fields not set below hold the table's own blank
    // values and not zero bytes.
    std::memcpy(&r, t.record(), sizeof r);
    r.CATNUM = category;
    r.TYNAME = text;
    r.EDATE = last_use;
    // A last use of 0 stands for a solution never used, and then the time is 0 as well.
    r.ETIME = last_use ? 100 : 0;
    r.USERID = "TECH";
    // The mark travels in TYNUM, a 16-bit field, and rows reads it back from there.
    r.TYNUM = static_cast<std::int16_t>(mark);
    std::memcpy(t.record(), &r, sizeof r);
    t.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, d);
}

// The key must belong to the table passed in. An empty table gives an empty vector, because the
// first next already reports an error code.
std::vector<Solution> rows(const rt::TableDecl& d, const rt::Key& order) {
    std::vector<Solution> out;
    rt::Table& t = opened(d);
    t.clear();
    t.set(order);
    for (t.next(); rt::table_error() == rt::code::none; t.next()) {
        FILESSDB_Record r;
        std::memcpy(&r, t.record(), sizeof r);
        out.push_back({r.CATNUM, r.TYNAME.str(), r.TYNUM, r.EDATE, r.USERID.str()});
    }
    done(t, d);
    return out;
}
}  // namespace

void add_solution(int category, const char* text, int last_use, int mark) {
    add_row(FILESSDB, category, text, last_use, mark);
}
void add_cached(int category, const char* text, int last_use, int mark) {
    add_row(FILETYSS, category, text, last_use, mark);
}
std::vector<Solution> solutions() { return rows(FILESSDB, SDB_TY_KEY); }
std::vector<Solution> cached() { return rows(FILETYSS, TSS_TY_KEY); }

std::vector<Category> categories() {
    std::vector<Category> out;
    rt::Table& t = opened(FILECTSS);
    t.clear();
    t.set(CSS_CAT_KEY);
    for (t.next(); rt::table_error() == rt::code::none; t.next()) out.push_back({CSS->CATNUM, CSS->CATNAME.str()});
    done(t, FILECTSS);
    return out;
}

void set_auto_purge(const char* value) {
    rt::Table& t = opened(FILESTUP);
    t.clear();
    t.set();
    t.next();
    // Tests pass "1" to turn the purge on and a blank to turn it off.
    STP->SWITCH3 = value;
    t.put();
    done(t, FILESTUP);
}

void add_department(int number, const char* name, const char* address, long long phone) {
    rt::Table& t = opened(FILEDEPT);
    t.clear();
    DEP->DNUM = number;
    DEP->DNAME = name;
    DEP->DADDR1 = address;
    // The phone number is stored as one whole number; 5550002000 does not fit in 32 bits, hence
    // the long long.
    DEP->DPHONE.set_units(phone);
    t.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILEDEPT);
}

void add_cached_customer(int number, const char* name, int department, const char* department_name) {
    rt::Table& t = opened(FILECUST);
    t.clear();
    CUS->CNUM = number;
    CUS->CNAME = name;
    CUS->DNUM = department;
    CUS->DNAME = department_name;
    // All cached customers share this number. It equals the master's for Ada Moss and Bo Lind in
    // prepare_desk, so cache and master agree there.
    CUS->CPHONE.set_units(5551234567LL);
    t.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILECUST);
}

void add_master_customer(int number, const char* name, int department, const char* department_name,
                         long long phone) {
    rt::Table& t = opened(FILECSDB);
    t.clear();
    CDB->CNUM = number;
    CDB->CNAME = name;
    CDB->DNUM = department;
    CDB->DNAME = department_name;
    CDB->CPHONE.set_units(phone);
    t.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILECSDB);
}

void add_system(int number, const char* name) {
    rt::Table& t = opened(FILESYSM);
    t.clear();
    // The field has 16 bits, so a number above 32767 would not survive the cast.
    SYS->SYSID = static_cast<std::int16_t>(number);
    SYS->SYSNAME = name;
    t.add();
    done(t, FILESYSM);
}

void set_company(rt::FieldRef field, const std::string& value) {
    rt::Table& t = opened(FILESTUP);
    t.clear();
    t.set();
    t.next();
    // The field is picked by the caller and must be one of FILESTUP. The value goes in as text
    // whatever the field holds, so one helper serves both switches and counters.
    t.field(field).set(std::string_view(value));
    t.put();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILESTUP);
}

namespace {
template <class Rec>
Call call_of(const Rec& r) {
    // Filled by position, so this list must follow the order of the members of Call. Swapping two
    // neighbours of the same type would still compile and mix up the values; opened_by, for one,
    // is taken from ASNAME.
    return {r.CALLNUM, r.OPNDATE, r.CDURAT, r.SDATE, r.STATUS.str(), r.CUSTNAME.str(), r.DEPTNAME.str(),
            r.PROBCAT.str(), r.PROBABST.str(), r.ASNAME.str(), r.SOLUTYPE.str(), r.CUSTID, r.PROBID, r.CLSTIME};
}
std::vector<Call> calls_in(const rt::TableDecl& d, const rt::Key& order) {
    std::vector<Call> out;
    rt::Table& t = opened(d);
    t.clear();
    t.set(order);
    for (t.next(); rt::table_error() == rt::code::none; t.next()) {
        // Archived calls are read through this record too, so FILECLRV has to keep the layout of
        // FILECSRV.
        FILECSRV_Record r;
        std::memcpy(&r, t.record(), sizeof r);
        out.push_back(call_of(r));
    }
    done(t, d);
    return out;
}
// Reads through the global records CUS or CDB, since the layouts differ and one local copy cannot
// serve both. The choice goes by the address of the declaration: FILECUST itself means the cache,
// and any other table is read as the master.
std::vector<Customer> customers_in(const rt::TableDecl& d, const rt::Key& order) {
    std::vector<Customer> out;
    rt::Table& t = opened(d);
    t.clear();
    t.set(order);
    // The cache and the master name these fields alike at other places.
    const bool cache = &d == &FILECUST;
    for (t.next(); rt::table_error() == rt::code::none; t.next())
        out.push_back({static_cast<int>(cache ? CUS->CNUM : CDB->CNUM), static_cast<int>(cache ? CUS->DNUM : CDB->DNUM),
                       cache ? CUS->CNAME.str() : CDB->CNAME.str(), cache ? CUS->SWITCH01.str() : CDB->SWITCH01.str(),
                       cache ? CUS->CADDR1.str() : CDB->CADDR1.str()});
    done(t, d);
    return out;
}
}  // namespace

std::vector<Call> calls() { return calls_in(FILECSRV, CSR_CL_KEY); }
std::vector<Call> archived() {
    auto out = calls_in(FILECLRV, CLV_CL_KEY);
    // The archive's key runs from the highest number down, so the reversal gives the same rising
    // order as calls.
    std::reverse(out.begin(), out.end());
    return out;
}

void add_call(int number, const char* status, int opened_on, const char* customer) {
    rt::Table& t = opened(FILECSRV);
    t.clear();
    CSR->CALLNUM = number;
    CSR->STATUS = status;
    CSR->OPNDATE = opened_on;
    CSR->OPNTIME = 100;
    CSR->CUSTNAME = customer;
    // Only the name follows the argument. The ids stay 1, which are the department and category
    // that prepare adds, even when another customer's name is passed.
    CSR->CUSTID = 1;
    CSR->DEPTNAME = "ACCOUNTING";
    CSR->DEPTID = 1;
    CSR->PROBCAT = "HARDWARE";
    CSR->PROBID = 1;
    CSR->PROBABST = "Screen flickers";
    CSR->ASNAME = "System Manager";
    CSR->ASSID = 1;
    CSR->PRIORITY = 3;
    CSR->SEVERITY = 3;
    t.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILECSRV);
}

void assign_call(int number, int assid, const char* assignee) {
    rt::Table& t = opened(FILECSRV);
    t.clear();
    CSR->CALLNUM = number;
    // Looks among the open calls only; the number of an archived call fails the assertion below.
    t.get(CSR_CL_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    // The call stores the assignee's number and name side by side, so both are changed together.
    CSR->ASSID = assid;
    CSR->ASNAME = assignee;
    t.put();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILECSRV);
}

std::vector<Ticket> tickets_in(const rt::TableDecl& d, const rt::Key& order) {
    std::vector<Ticket> out;
    rt::Table& t = opened(d);
    t.clear();
    t.set(order);
    for (t.next(); rt::table_error() == rt::code::none; t.next()) {
        // The archive FILECLPT is read through this record as well and must share its layout.
        FILECSPT_Record r;
        std::memcpy(&r, t.record(), sizeof r);
        Ticket k;
        k.number = r.SUPNUM;
        k.call = r.CALLNUM;
        k.assid = r.ASSID;
        k.orid = r.ORID;
        k.status = r.STATUS.str();
        k.assignee = r.ASNAME.str();
        k.originator = r.ORNAME.str();
        k.customer = r.CUSTNAME.str();
        k.category = r.SUPCAT.str();
        k.opened = r.OPNDATE;
        k.opened_at = r.OPNTIME;
        k.days_open = r.CDURAT;
        k.closed = r.SDATE;
        k.task = r.TSKTIME;
        k.incident = r.SUPABST.str();
        k.solution = r.SOLUTYPE.str();
        // The same whole number that set_units takes, so a test can compare it with the phone it
        // stored.
        k.phone = r.CPHONE.units();
        out.push_back(k);
    }
    done(t, d);
    return out;
}

std::vector<Ticket> tickets() { return tickets_in(FILECSPT, CSP_CL_KEY); }
std::vector<Ticket> archived_tickets() {
    auto out = tickets_in(FILECLPT, CLP_CL_KEY);
    // Turned round for the same reason as in archived.
    std::reverse(out.begin(), out.end());
    return out;
}

void add_ticket(int number, int opened_on, int assid, const char* assignee, const char* incident) {
    rt::Table& t = opened(FILECSPT);
    t.clear();
    // CALLNUM is not set, so the ticket is not tied to any call.
    CSP->SUPNUM = number;
    CSP->STATUS = "New Ticket";
    CSP->OPNDATE = opened_on;
    CSP->OPNTIME = 100;
    CSP->CUSTNAME = "Ada Moss";
    CSP->CUSTID = 1;
    CSP->DEPTNAME = "ACCOUNTING";
    CSP->DEPTID = 1;
    CSP->SUPCAT = "HARDWARE";
    CSP->SUPID = 1;
    CSP->SUPABST = incident;
    CSP->ORNAME = "System Manager";
    CSP->ORID = 1;
    CSP->ASNAME = assignee;
    CSP->ASSID = static_cast<std::int16_t>(assid);
    CSP->PRIORITY = 3;
    CSP->SEVERITY = 3;
    t.add();
    EXPECT_EQ(rt::table_error(), 0);
    done(t, FILECSPT);
}

void set_support_group(const char* id, const char* flag) {
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USERID = id;
    t.get(USR_UN_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    USR->SUPGRP = flag;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    done(t, FILEUSER);
}

std::vector<Customer> cached_customers() { return customers_in(FILECUST, CUS_NM_KEY); }
std::vector<Customer> master_customers() { return customers_in(FILECSDB, CDB_NM_KEY); }

// Compares the state marks row by row in name order, so `cached` must come from cached_customers.
// The sizes are asserted first to keep the index in range. The master is only counted, not
// compared.
void expect_customers_untouched(const std::vector<Customer>& cached, std::size_t masters) {
    const auto now = cached_customers();
    ASSERT_EQ(now.size(), cached.size());
    for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(now[i].state, cached[i].state) << now[i].name;
    EXPECT_EQ(master_customers().size(), masters);
}

// Takes the same steps as workstation_sql, but on the shared database.
void shared_sql(const std::string& sql) {
    rt::release_databases();
    sqlite3* h = nullptr;
    ASSERT_EQ(fixture::open_raw("vlman.db", &h), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(h);
}

std::vector<Logon> logons() {
    std::vector<Logon> out;
    rt::Table& t = opened(ILNDLGCL);
    t.set();
    // Rows come in the table's own order, as set was given no key. The values are filled by
    // position and must follow the members of Logon.
    for (t.next(); rt::table_error() == rt::code::none; t.next())
        out.push_back({ILC->WKSID.str(), ILC->WKSNAME.str(), ILC->USERID.str(), ILC->USRNAME.str(), ILC->USRID.str(),
                       ILC->COMMENTS.str(), ILC->USRNUM, ILC->LOGDATE, ILC->LOGTIME, ILC->OFFDATE, ILC->OFFTIME,
                       ILC->USRDATE, ILC->USRTIME});
    done(t, ILNDLGCL);
    return out;
}

void start(rt::testing::Driver& d) {
    // The program's state is set up before its main procedure runs under the driver.
    vlmservc::init();
    d.start(vlmservc::_main);
}


void sign_on(rt::testing::Driver& d, const char* user, const char* password) { seed::sign_on(d, user, password); }

void enter(rt::testing::Driver& d, const char* user, const char* password) { seed::signed_on(d, user, password); }

}  // namespace site
