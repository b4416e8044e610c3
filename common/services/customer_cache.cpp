#include "common/services/customer_cache.h"

#include <cctype>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/cascade.h"
#include "common/services/checkopen.h"
#include "common/services/customer_numbers.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

namespace {

using Row = std::vector<char>;
const char* const kIcon = "VLMCUSTM.ICO";
const char* const kAdd = "Add Record";
const char* const kChange = "Change Record";

bool ok() { return rt::table_error() == rt::code::none; }

Row row_of(rt::Table& t) { return Row(t.record(), t.record() + t.record_length()); }
void load(rt::Table& t, const Row& r) { std::memcpy(t.record(), r.data(), r.size()); }

rt::Key key(const dict::KeyRef& k) { return dict::layer_key(k); }

// The rows of a table in a key's order, read before any of them is written.
std::vector<Row> rows_in(rt::Table& t, rt::Key order) {
    std::vector<Row> rows;
    t.clear();
    t.set(order);
    for (t.next(); ok(); t.next()) rows.push_back(row_of(t));
    return rows;
}

std::string fold(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Finds the master row of the customer named in `name`; false when none.
bool get_master(const std::string& name) {
    rt::Table& cdb = dict::table(FILECSDB);
    cdb.clear();
    cdb.field("CNAME").set(std::string_view(name));
    cdb.get(key(CDB_NM_KEY));
    return ok();
}

// ---- Write-back --------------------------------------------------------------

// Master first, then the cache row's mark: a row whose master write failed
// stays marked for the next write-back.
void unmark(rt::Table& cus) {
    cus.field("SWITCH01").set("");
    cus.put();
}

void write_new(rt::Table& cus, bool& refused) {
    rt::Table& cdb = dict::table(FILECSDB);
    const std::string name = cus.field("CNAME").text();
    if (get_master(name)) {
        // Numbered already (by a form's automatic update): keep its number
        // unless the cache row carries one.
        const std::int64_t number = cdb.field("CNUM").integer();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        if (cdb.field("CNUM").integer() == 0) cdb.field("CNUM").set(number);
        cdb.field("SWITCH01").set("");
        cdb.put();
        if (!ok()) return;
    } else {
        cdb.clear();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        cdb.field("SWITCH01").set("");
        cdb.field("CNUM").set(std::int64_t{0});
        const services::Numbered n = services::add_numbered_customer();
        if (n == services::Numbered::refused) refused = true;
        if (n != services::Numbered::added) return;
    }
    cus.field("CNUM").set(cdb.field("CNUM").integer());
    unmark(cus);
}

void write_change(rt::Table& cus) {
    rt::Table& cdb = dict::table(FILECSDB);
    if (!get_master(cus.field("CNAME").text())) return;
    cdb.field("CPHONE").set_units(cus.field("CPHONE").integer());
    cdb.field("USRID").set(std::string_view(cus.field("USRID").text()));
    cdb.field("USRDATE").set(cus.field("USRDATE").integer());
    cdb.field("USRTIME").set(cus.field("USRTIME").integer());
    cdb.field("SWITCH01").set("");
    cdb.put();
    if (ok()) unmark(cus);
}

// ---- The purge of an inactive customer ------------------------------------

const dict::TableDecl* const kAssetTables[] = {&FILEWKST, &FILEPRTR, &FILEMNTR, &FILEMODM, &FILEDEVC};

// The stored counts, and the assets themselves: the forms do not keep the
// counts up to date, and a customer who holds an asset is never purged.
bool holds_assets(const std::string& name) {
    rt::Table& cas = dict::table(FILECSAS);
    cas.clear();
    cas.field("CNAME").set(std::string_view(name));
    cas.get(key(CAS_NM_KEY));
    if (!ok()) cas.clear();
    for (const char* f : {"COUNTWKS", "COUNTMTR", "COUNTPRT", "COUNTMOD", "COUNTDEV"})
        if (cas.field(f).integer() > 0) return true;
    for (const dict::TableDecl* t : kAssetTables) {
        rt::Table& x = dict::table(*t);
        rt::View v(x, {}, x.order(), rt::where::eq(x.field("CUSTNAME"), std::string_view(name)));
        v.open();
        v.set();
        v.next();
        const bool found = ok();
        const bool failed = !found && rt::table_error() != rt::code::end_of_records;
        v.close();
        if (found || failed) return true;  // unreadable counts as held
    }
    return false;
}

std::vector<cascade::Step> purge_steps(const std::string& name) {
    using cascade::Action;
    using cascade::Assign;
    using cascade::Closing;
    using cascade::Step;
    using cascade::Value;
    const Value who = Value::txt(name);
    const std::vector<Assign> unlink_asset{{"CUSTID", Value::num(0)}, {"CUSTNAME", Value::txt("")}};
    const std::vector<Assign> unlink_entry{{"CNUM", Value::num(0)}, {"CNAME", Value::txt("")}};
    auto archive = [&](const char* text, const dict::TableDecl& open, const dict::TableDecl& closed, Closing c) {
        Step s{text, &open, "CUSTNAME", who, Action::archive, {}, &closed, c};
        return s;
    };
    auto change = [&](const char* text, const dict::TableDecl& t, const char* field, std::vector<Assign> a) {
        return Step{text, &t, field, who, Action::set, std::move(a), nullptr, Closing::call};
    };
    auto erase = [&](const char* text, const dict::TableDecl& t) {
        return Step{text, &t, "CNAME", who, Action::erase, {}, nullptr, Closing::call};
    };
    return {
        archive("Archive Help Desk Calls", FILECSRV, FILECLRV, Closing::call),
        archive("Archive Systems Support Tickets", FILECSPT, FILECLPT, Closing::call),
        archive("Archive Resources Requests", FILERQST, FILECLRQ, Closing::request),
        change("Change Workstation Assets Database", FILEWKST, "CUSTNAME", unlink_asset),
        change("Change Printer Assets Database", FILEPRTR, "CUSTNAME", unlink_asset),
        change("Change Monitors Assets Database", FILEMNTR, "CUSTNAME", unlink_asset),
        change("Change Modem Assets Database", FILEMODM, "CUSTNAME", unlink_asset),
        change("Change Device Assets Database", FILEDEVC, "CUSTNAME", unlink_asset),
        erase("Delete Hub Assignments", FILEHBAS),
        erase("Delete System Customer Profiles", FILECSPF),
        // The purged customer's asset profile goes with it.
        erase("Change Customer Assets Profiles", FILECSAS),
        change("Change IP Address Database", FILEIPAD, "CNAME", unlink_entry),
        change("Change Internal Asset Database", FILEINAS, "CNAME", unlink_entry),
    };
}

// Every step, then the master row, last and only when all of them went
// through: a purge cut short is done again at the next rebuild.
void purge(const std::string& name, services::Processing& window) {
    CUSTNAME = name;
    window.lower("Cascade Database Purge In Progress");
    const std::vector<cascade::Step> steps = purge_steps(name);
    const bool done = cascade::run(steps, &window);
    window.lower("Processing Customer Master Database");
    if (!done) return;
    rt::Table& cdb = dict::table(FILECSDB);
    rt::begin_transaction({&cdb}, 2.0);
    if (!ok()) return;
    if (get_master(name)) cdb.erase();
    if (ok()) rt::commit();
    else rt::rollback();
}

// ---- Building ----------------------------------------------------------------

void BLD_CUSTM() {
    BLDSCUST();
    services::Processing window(kIcon, {}, "Processing Customer Master Database");
    window.upper("Building Active Customer Database");
    rt::Table& cus = dict::table(FILECUST);
    rt::Table& cdb = dict::table(FILECSDB);
    rt::Table& stp = dict::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    if (!ok()) stp.clear();
    const std::int64_t days = stp.field("CUSTDAYS").integer();
    const bool purging = !stp.field("SWITCH4").blank();

    services::TableUses asset_uses;
    if (purging)
        for (const dict::TableDecl* t : kAssetTables) asset_uses.take(*t);

    // Rows a failed write-back left marked go into the new cache as they are.
    std::map<std::string, Row> cache;
    for (const Row& r : rows_in(cus, key(CUS_NM_KEY))) {
        load(cus, r);
        if (!cus.field("SWITCH01").blank()) cache[fold(cus.field("CNAME").text())] = r;
    }
    const rt::Date today = rt::today();
    for (const Row& r : rows_in(cdb, key(CDB_NM_KEY))) {
        load(cdb, r);
        const std::string name = cdb.field("CNAME").text();
        const std::int64_t changed = cdb.field("USRDATE").integer();
        // No date of last change counts as inactive.
        if (changed != 0 && today - changed <= days) {
            cus.clear();
            dict::copy_by_name(FILECUST, cus.record(), FILECSDB, cdb.record());
            cache.emplace(fold(name), row_of(cus));
            continue;
        }
        // A blank name would match every unlinked row of every table.
        if (!purging || name.empty() || holds_assets(name)) continue;
        purge(name, window);
    }

    // The new cache replaces the old in one transaction of the workstation
    // database: a cut-off build leaves the old one whole.
    rt::begin_transaction({&cus}, 2.0);
    if (!ok()) return;
    cus.empty();
    for (auto& [name, r] : cache) {
        if (!ok()) break;
        load(cus, r);
        cus.add();
    }
    if (ok()) rt::commit();
    else rt::rollback();
}

// The confirmation of a rebuild: 1 Yes, 2 No, 0 closed.
int confirm(rt::Date date, rt::Time time) {
    namespace def = rt::def;
    std::string line3 = "Active Customer Database Found", line4 = "Do You Want to Refresh this Database",
                line5 = "Press Yes to Refresh or No to Cancel";
    int tpsdate = date, tpstime = time;
    rt::WindowDef w;
    w.title = "Process Confirmation";
    w.at = rt::Rect{0, 0, 200, 74};
    w.icon = kIcon;
    w.flags = rt::Centered;
    w.font = {"MS Sans Serif", 8};
    w.add(def::string("@s40", line3).place(8, 6, 184, 10));
    w.add(def::string("@s40", line4).place(8, 16, 184, 10));
    w.add(def::string("@s40", line5).place(8, 26, 184, 10));
    w.add(def::prompt("Last Update:").place(8, 40, 44, 10));
    w.add(def::string("@d3", tpsdate).place(54, 40, 70, 10));
    w.add(def::string("@t3", tpstime).place(126, 40, 60, 10));
    auto yes = def::button("&Yes");
    yes.default_button = true;
    const int yes_n = w.add(yes.place(50, 56, 45, 14));
    const int no_n = w.add(def::button("&No").place(105, 56, 45, 14));
    rt::Window win(std::move(w));
    int answer = 0;
    win.open();
    while (win.accept()) {
        if (win.event() == rt::Event::OpenWindow) win.select(yes_n);
        if (win.event() != rt::Event::Accepted) continue;
        if (win.field() == yes_n) answer = 1;
        else if (win.field() == no_n) answer = 2;
        else continue;
        win.post(rt::Event::CloseWindow);
    }
    win.close();
    return answer;
}

}  // namespace

void BLDACUST() {
    services::TableUses uses{&FILESTUP, &FILECSDB, &FILECSAS, &FILECUST, &FILETMUR, &FILEUSER};
    rt::Table& cus = dict::table(FILECUST);
    const std::int64_t written = cus.file_date();
    if (written == 0) {
        BLD_CUSTM();
        return;
    }
    const std::time_t seconds = static_cast<std::time_t>(written);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const rt::Date tpsdate = rt::date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    const rt::Time tpstime = rt::time_of(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
    if (rt::today() - tpsdate >= 1) {
        BLD_CUSTM();
        return;
    }
    cus.clear();
    cus.set();
    cus.next();
    if (!ok() || cus.field("CNAME").blank()) {
        BLD_CUSTM();
        return;
    }
    switch (confirm(tpsdate, tpstime)) {
    case 1: BLD_CUSTM(); break;
    case 2:
        rt::beep();
        BLDSCUST();
        break;
    default: break;
    }
}

void BLDSCUST() {
    services::TableUses uses{&FILESTUP, &FILECSDB, &FILECUST};
    services::Processing window(kIcon, {}, "Processing Customer Master Database");
    window.upper("Updating Customer Master Database");
    rt::Table& cus = dict::table(FILECUST);
    std::vector<std::string> positions;
    cus.clear();
    cus.set(key(CUS_NM_KEY));
    for (cus.next(); ok(); cus.next()) positions.push_back(cus.position(key(CUS_NM_KEY)));
    bool refused = false;
    for (const std::string& p : positions) {
        cus.get_position(p);
        if (!ok()) continue;
        const std::string marker = cus.field("SWITCH01").text();
        if (marker == kAdd) write_new(cus, refused);
        else if (marker == kChange) write_change(cus);
    }
    if (refused) services::refuse_customer_number();
}
