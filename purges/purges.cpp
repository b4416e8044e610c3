/*
 * Each purge or reactivation is one constant Member holding its texts, the tables it needs, where
 * its number of days comes from and the steps to take. run treats them all alike: it takes the
 * tables, works out the cut-off date and asks for confirmation, then hands the steps to
 * cascade::run or calls the member's own function, and last tells what was left behind. The
 * customer purge is the one with its own function and counts what it kept in customers_kept; the
 * others rely on cascade::left_behind.
 */
#include "purges/purges.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/cascade.h"
#include "common/services/checkopen.h"
#include "common/services/choices.h"
#include "common/services/customer_cache.h"
#include "common/services/processing.h"
#include "common/services/records.h"
#include "common/services/warnings.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/threads.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

namespace {

namespace def = rt::def;
namespace cf = purges::confirmation;
using cascade::Action;
using cascade::Step;

enum class Days { Archive, Customers, Ninety, Messages };

struct Member {
    const char* title;
    const char* icon;
    const char* first_line;
    const char* heading;
    Days days;
    // run takes these before days_of reads the setting, so the table holding it has to be listed:
    // FILESTUP for Archive and Customers, FILEDISC for Messages.
    std::vector<const rt::TableDecl*> tables;
    // Called after the confirmation; null where own is set, which run tests first.
    std::function<std::vector<Step>(rt::Date today, rt::Date cutoff)> steps;
    // A run of its own instead of steps (the customer purge).
    std::function<void(rt::Date cutoff, services::Processing&)> own = {};
};

// The customers kept because their purge stopped, by the step it stopped at.
std::vector<cascade::LeftBehind>& customers_kept() {
    // Outlives the run so that tell_left_behind can read it afterwards; purge_customers therefore
    // empties it before it starts.
    static std::vector<cascade::LeftBehind> kept;
    return kept;
}

// Every customer last changed on the cut-off or before (no date: the
// oldest), holding no asset and with a name, through the purge the cache
// build runs; one whose purge stops is kept and the run goes on.
void purge_customers(rt::Date cutoff, services::Processing& window) {
    customers_kept().clear();
    services::TableUses uses{&FILECSAS};
    for (const rt::TableDecl* t : customer_purge::asset_tables()) uses.take(*t);
    // Every table of the cascade stays open for the whole run, not opened
    // again for each customer's steps.
    for (const cascade::Step& s : services::customer_purge_steps({}, services::CustomerPurge::inactive)) {
        uses.take(*s.match.table);
        if (s.archive) uses.take(*s.archive->closed);
    }
    uses.take(FILERRHW);
    uses.take(FILERRSW);
    window.upper("Customer Master Database");
    window.lower("Customer Purge In Progress");
    rt::Table& cdb = rt::table(FILECSDB);
    // The names are gathered and the view closed before the first customer is purged, so the
    // deletes do not change the table under a view still reading it.
    std::vector<std::string> names;
    {
        const rt::FieldRef name[] = {CDB.CNAME};
        rt::View v(cdb, cdb.order(), name, rt::where::le(rt::field(CDB.USRDATE), std::int64_t{cutoff}));
        v.open();
        v.set();
        for (v.next(); rt::table_error() == rt::code::none; v.next()) names.push_back(CDB->CNAME.str());
        v.close();
    }
    const char* during = "Cascade Database Purge In Progress";
    for (const std::string& name : names) {
        // Between customers, with nothing open, the front end paints the
        // progress window and takes the user's input.
        rt::yield_busy();
        // The assets are asked about at the customer's turn, not when the names were gathered. A
        // customer skipped here is not counted as kept.
        if (name.empty() || customer_purge::holds_assets(name)) continue;
        cascade::Failure failed;
        if (customer_purge::purge(name, window, failed, during, during)) continue;
        auto& kept = customers_kept();
        // One entry for each step, its rows counting customers: three customers stopped at the
        // same step give one entry with 3, not three entries.
        auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& k) { return k.step == failed.step; });
        if (it == kept.end()) kept.push_back({failed.step, 1});
        else ++it->rows;
    }
}

// Ages are whole days; a date of 0 counts as the oldest. "More than N days
// ago" is a date before the cut-off, "N days or more" one on it or before.
std::function<rt::Predicate()> before(rt::FieldRef f, rt::Date cutoff) {
    // The field and the cut-off are captured by value because the step calls this after the
    // function has returned. With today as day 1000 and 30 days, the cut-off is 970: a row of day
    // 969 is taken, one of day 970 stays.
    return [f, cutoff] { return rt::where::lt(rt::field(f), std::int64_t{cutoff}); };
}
// With the same cut-off of 970, a row of day 970 is taken and one of day 971 stays.
std::function<rt::Predicate()> on_or_before(rt::FieldRef f, rt::Date cutoff) {
    return [f, cutoff] { return rt::where::le(rt::field(f), std::int64_t{cutoff}); };
}
std::function<rt::Predicate()> blank(rt::FieldRef f) {
    return [f] { return rt::where::eq(rt::field(f), std::string_view()); };
}

Step erase(const char* text, rt::FieldRef match, std::function<rt::Predicate()> where) {
    Step s{text, match, {}, Action::erase};
    s.where = std::move(where);
    s.row_by_row = true;
    return s;
}

// The same field chooses the rows and receives today's date, so a changed row drops out of its own
// range: with 90 days, a row set on day 1000 is chosen again from day 1090 on, when the cut-off
// reaches 1000. If the setting is 0 days, the cut-off is today and the row stays in range.
Step today_into(const char* text, rt::FieldRef field, rt::Date today, std::function<rt::Predicate()> where) {
    Step s{text, field, {}, Action::set, {{field, cascade::Value::num(today)}}};
    s.where = std::move(where);
    s.row_by_row = true;
    return s;
}

// A purchase goes with all its lines, in the purchase's own transaction.
bool delete_lines() {
    // Runs as the with_row hook of kPurchases and relies on PSM's buffer holding the purchase
    // being deleted. It answers true when all the lines are gone, which includes a purchase that
    // has none.
    services::TableUses uses{&FILEPRDT};
    rt::Table& lines = rt::table(FILEPRDT);
    rt::Transaction tx({&lines});
    if (!tx) return false;
    // Positions are gathered before the first delete, so that the view is not reading rows while
    // they disappear.
    std::vector<std::string> found;
    rt::View v(lines, {}, PDT_PR_KEY, rt::where::eq(rt::field(PDT.PRNUM), std::int64_t{PSM->PRNUM}));
    v.open();
    v.set();
    for (v.next(); rt::table_error() == rt::code::none; v.next()) found.push_back(v.position());
    // Reading has to stop at the end of the records; with any other code the list may be
    // incomplete, and deleting by it would leave lines without their purchase.
    if (rt::table_error() != rt::code::end_of_records) return false;
    v.close();
    for (const std::string& p : found) {
        // erase works on the row last fetched, so each line is fetched by its position first. A
        // failure on any line returns before the commit.
        if (!lines.get_position(p)) return false;
        lines.erase();
        if (rt::table_error() != rt::code::none) return false;
    }
    return tx.commit();
}

// The first three steps go by date and spare the cut-off day itself; the last three delete
// customers, departments and vendors with a blank name, whatever the cut-off.
const Member kArchive{"Archive Purge Confirmation",
                      "VLMADMIN.ICO",
                      "Customer Svcs/Resources Archived Before",
                      "Archive Purge In Progress",
                      Days::Archive,
                      {&FILESTUP, &FILECLRV, &FILECLPT, &FILECLRQ, &FILECSDB, &FILEDEPT, &FILEVNDR},
                      [](rt::Date, rt::Date cutoff) {
                          return std::vector<Step>{
                              erase("Purge Help Desk Archive", CLV.SDATE, before(CLV.SDATE, cutoff)),
                              erase("Purge Support Archive", CLP.SDATE, before(CLP.SDATE, cutoff)),
                              erase("Purge Request Archive", CLQ.SDATE, before(CLQ.SDATE, cutoff)),
                              erase("Customer Database Maintenance", CDB.CNAME, blank(CDB.CNAME)),
                              erase("Department Database Maintenance", DEP.DNAME, blank(DEP.DNAME)),
                              erase("Vendor Database Maintenance", VNR.VNAME, blank(VNR.VNAME)),
                          };
                      }};

const Member kPurchases{"Purchasing Purge Confirmation",
                        "VLMADMIN.ICO",
                        "Purging Purchases Archived Before",
                        "Archive Purge In Progress",
                        Days::Archive,
                        {&FILESTUP, &FILEPRSM, &FILEPRDT},
                        [](rt::Date, rt::Date cutoff) {
                            // Both conditions must hold: a request with status "O" stays however
                            // old it is, and one with another status goes when its CDATE lies
                            // before the cut-off, a date of 0 included.
                            Step s = erase("Purge Purchase Request Archive", PSM.CDATE, [cutoff] {
                                return rt::where::all_of({rt::where::ne(rt::field(PSM.STATUS), std::string_view("O")),
                                                          rt::where::lt(rt::field(PSM.CDATE), std::int64_t{cutoff})});
                            });
                            s.with_row = delete_lines;
                            s.batch = 500;  // each purchase brings its lines into the transaction
                            return std::vector<Step>{s};
                        }};

const Member kSolutionsPurge{
    "Solutions Purge Confirmation",
    "HELP_1.ICO",
    "Purging Solutions Not Used Since",
    "Support Solutions Database",
    Days::Ninety,
    {&FILESTUP, &FILESSDB},
    [](rt::Date, rt::Date cutoff) {
        return std::vector<Step>{erase("Solutions Purge In Progress", SDB.EDATE, on_or_before(SDB.EDATE, cutoff))};
    }};

// Chooses the very rows kSolutionsPurge would delete that day and dates them today, so when run
// first it keeps them from that purge.
const Member kSolutionsReactivation{"Solutions Activation Confirmation",
                                    "HELP_1.ICO",
                                    "Reactivating Solutions Not Used Since",
                                    "Support Solutions Database",
                                    Days::Ninety,
                                    {&FILESTUP, &FILESSDB},
                                    [](rt::Date today, rt::Date cutoff) {
                                        return std::vector<Step>{today_into("Reactive Solutions In Progress", SDB.EDATE,
                                                                            today, on_or_before(SDB.EDATE, cutoff))};
                                    }};

const Member kCustomersReactivation{
    "Customers Activation Confirmation",
    "HELP_1.ICO",
    "Reactivating Customers Not Used Since",
    "Customer Master Database",
    Days::Customers,
    {&FILESTUP, &FILECSDB},
    [](rt::Date today, rt::Date cutoff) {
        Step s = today_into("Reactive Customers In Progress", CDB.USRDATE, today, on_or_before(CDB.USRDATE, cutoff));
        // Each customer left is told as it is met; the step goes on.
        s.on_left = [](int code) {
            rt::message("Error writing to  " + rt::table(FILECSDB).file_name() + " " + std::to_string(code));
        };
        return std::vector<Step>{s};
    }};

// steps is null because own does the work. purge_customers takes the cascade's further tables
// itself, so they are not opened for a user who cancels.
const Member kCustomers{"Customer Purge Confirmation",
                        "HELP_1.ICO",
                        "Purging Customers Not Used Since",
                        "Customer Master Database",
                        Days::Customers,
                        {&FILESTUP, &FILECSDB, &FILECSAS},
                        nullptr,
                        purge_customers};

// A pass that cannot read its table says so and deletes nothing there; the
// other pass still runs.
Step message_pass(const char* text, rt::FieldRef date, rt::Date cutoff) {
    Step s = erase(text, date, on_or_before(date, cutoff));
    // The discovery client uploads meanwhile: it never waits long to write.
    s.hold_seconds = 0.04;
    s.on_unread = [table = date.table](const cascade::Failure& f) {
        SAVEERRORCODE = SAVEFILEERRORCODE = f.code;
        SAVEERROR = SAVEFILEERROR = f.error;
        STANDARDWARNING(warn::RecordRetrievalError, table->label());
    };
    return s;
}

// Both steps share one cut-off. With PURGE at 0 it is today, so messages dated today go as well.
const Member kMessages{"Asset Discovery Upload Message Purge Confirmation",
                       "VLMWKDSC.ICO",
                       "Purging Messages Upload Prior To",
                       "Asset Discovery Upload Messages",
                       Days::Messages,
                       {&FILEDISC, &FILEERHW, &FILEERSW},
                       [](rt::Date, rt::Date cutoff) {
                           return std::vector<Step>{
                               message_pass("Hardware Message Purge In Progress", EHW.USRDATE, cutoff),
                               message_pass("Software Message Purge In Progress", ESW.USRDATE, cutoff),
                           };
                       }};

// The setting is read through the first record of its table, whose buffer it replaces; the caller
// must have that table in use.
int days_of(Days d) {
    switch (d) {
    case Days::Archive: services::records::read_first(FILESTUP); return STP->COUNTIDS;
    case Days::Customers: services::records::read_first(FILESTUP); return STP->CUSTDAYS;
    case Days::Ninety: return 90;
    case Days::Messages: services::records::read_first(FILEDISC); return DIS->PURGE;
    }
    return 0;
}

// The window binds first and date by reference, so the caller's strings must outlive it; run
// declares both before the window.
rt::WindowDef confirmation(const Member& m, std::string& first, std::string& date) {
    rt::WindowDef d;
    d.title = m.title;
    d.icon = m.icon;
    d.at = rt::Rect{0, 0, 200, 74};
    d.flags = rt::Centered | rt::Modal | rt::SystemMenu;
    d.add(def::image(m.icon).place(8, 8, 20, 20));
    d.add(def::string("@s40", first).place(36, 6, 160, 10));
    d.add(def::string("@s40", date).place(36, 18, 160, 10));
    d.add(def::string("Press OK to Continue or Cancel to Stop").place(36, 30, 160, 10));
    d.add(def::line().place(4, 44, 192, 1));
    auto ok = def::button("&OK").place(96, 52, 45, 14);
    ok.default_button = true;
    // The image, three strings and the line are controls 1 to 5, which makes OK 6 and Cancel 7. A
    // control put in before them needs the enum changed with it, or rt::add reports the mismatch.
    rt::add(d, cf::OK, ok);
    rt::add(d, cf::CANCEL, def::button("&Cancel").place(146, 52, 45, 14));
    return d;
}

// The steps that left rows behind, in one box; nothing when all went.
void tell_left_behind(const Member& m) {
    // Compared by address, which works because run hands on the constant itself and not a copy.
    if (&m == &kCustomersReactivation) return;  // told row by row
    const auto& left = m.own ? customers_kept() : cascade::left_behind();
    if (left.empty()) return;
    const char* what = m.own ? " customer" : " record";
    std::string text = m.own ? "Some customers could not be purged and were kept; their purge stopped at:"
                             : "Some records could not be changed and were left as they were:";
    for (const cascade::LeftBehind& l : left)
        text += "\n" + l.step + ": " + std::to_string(l.rows) + what + (l.rows == 1 ? "" : "s");
    text += "\nRun it again to finish.";
    rt::message(text, "Processing Request", rt::Icon::Exclamation);
}

void run(const Member& m, bool tell_left = true) {
    services::TableUses uses;
    for (const rt::TableDecl* t : m.tables) uses.take(*t);
    // The cut-off is fixed before the window opens, so the run uses the date the user confirmed
    // even if midnight passes meanwhile.
    const rt::Date today = rt::today();
    const rt::Date cutoff = today - days_of(m.days);
    std::string first = m.first_line;
    std::string date = rt::format(*rt::Picture::compile("@d3"), static_cast<double>(cutoff));
    rt::Window w(confirmation(m, first, date));
    w.open();
    bool confirmed = false;
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        if (w.field() == cf::CANCEL) {
            rt::beep(150, 16);
            break;
        }
        if (w.field() == cf::OK) {
            confirmed = true;
            break;
        }
    }
    if (confirmed) {
        services::Processing progress(m.icon, {}, m.heading);
        if (m.own) {
            m.own(cutoff, progress);
        } else {
            const std::vector<Step> steps = m.steps(today, cutoff);
            cascade::run(steps, &progress);
        }
    }
    // Released before the closing box, so the tables are not held while it waits for the user.
    uses.release();
    w.close();
    if (confirmed && tell_left) tell_left_behind(m);
}

}  // namespace

void BLDPGARCH() { run(kArchive); }
void BLDPGPRQ() { run(kPurchases); }
void BLDPGSOLU() { run(kSolutionsPurge); }
void BLDRASOLU() { run(kSolutionsReactivation); }
void BLDRACUST() { run(kCustomersReactivation); }
void BLDPGMSG() { run(kMessages); }
void BLDPGCUST() { run(kCustomers); }

namespace purges {
namespace {

constexpr services::Procedure kArchives[] = {
    {"BLDPGARCH", BLDPGARCH}, {"BLDPGPRQ", BLDPGPRQ},   {"BLDPGSOLU", BLDPGSOLU},
    {"BLDRASOLU", BLDRASOLU}, {"BLDRACUST", BLDRACUST}, {"BLDPGCUST", BLDPGCUST},
};

void messages(const void* c) { run(kMessages, services::chosen<Choices>(c).tell_left); }

std::vector<services::Procedure> make(const Choices& c) {
    std::vector<services::Procedure> entries;
    if (c.archives) entries.assign(std::begin(kArchives), std::end(kArchives));
    // Keeps the address of c rather than a copy, so the Choices must live as long as the entries.
    // The null stands where the others have their plain function, since this entry is called with
    // its context instead.
    entries.push_back({"BLDPGMSG", nullptr, messages, &c});
    return entries;
}

}  // namespace

std::span<const services::Procedure> procedures(const Choices& choices) { return services::entries_for(choices, make); }

}  // namespace purges
