#include "common/services/customer_cache.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/cache_refresh.h"
#include "common/services/cascade.h"
#include "common/services/checkopen.h"
#include "common/services/customer_numbers.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"
#include "runtime/values/datetime.h"

namespace {

const char* const kIcon = "VLMCUSTM.ICO";
const char* const kAdd = "Add Record";
const char* const kChange = "Change Record";

bool ok() { return rt::table_error() == rt::code::none; }

rt::Key key(const rt::Key& k) { return k; }

std::string fold(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Finds the master row of the customer named in `name`; false when none.
bool get_master(const std::string& name) {
    rt::Table& cdb = rt::table(FILECSDB);
    cdb.clear();
    CDB->CNAME = name;
    cdb.get(key(CDB_NM_KEY));
    return ok();
}

// ---- Write-back --------------------------------------------------------------

// Master first, then the cache row's mark: a row whose master write failed
// stays marked for the next write-back.
void unmark(rt::Table& cus) {
    CUS->SWITCH01 = "";
    cus.put();
}

// The master row of a cache row marked added; true once written, with the
// cache row's number taken from it.
bool master_new(rt::Table& cus, bool& refused) {
    rt::Table& cdb = rt::table(FILECSDB);
    if (get_master(CUS->CNAME.str())) {
        // Numbered already (by a form's automatic update): keep its number
        // unless the cache row carries one.
        const std::int32_t number = CDB->CNUM;
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        if (CDB->CNUM == 0) CDB->CNUM = number;
        CDB->SWITCH01 = "";
        cdb.put();
        if (!ok()) return false;
    } else {
        cdb.clear();
        dict::copy_by_name(FILECSDB, cdb.record(), FILECUST, cus.record());
        CDB->SWITCH01 = "";
        CDB->CNUM = 0;
        const services::Numbered n = services::add_numbered_customer();
        if (n == services::Numbered::refused) refused = true;
        if (n != services::Numbered::added) return false;
    }
    CUS->CNUM = CDB->CNUM;
    return true;
}

// The master row of a cache row marked changed: its phone and stamp.
bool master_change() {
    rt::Table& cdb = rt::table(FILECSDB);
    if (!get_master(CUS->CNAME.str())) return false;
    CDB->CPHONE.set_units(CUS->CPHONE.units());
    CDB->USRID = CUS->USRID;
    CDB->USRDATE = CUS->USRDATE;
    CDB->USRTIME = CUS->USRTIME;
    CDB->SWITCH01 = "";
    cdb.put();
    return ok();
}

// The master write of the marked cache row in the buffer.
bool write_master(rt::Table& cus, bool& refused) {
    const std::string marker = CUS->SWITCH01.str();
    if (marker == kAdd) return master_new(cus, refused);
    if (marker == kChange) return master_change();
    return false;
}

// ---- The purge of an inactive customer ------------------------------------
}  // namespace

namespace customer_purge {
namespace {

// The asset tables, by the fields that name their holder; the purge
// unlinks the customer from each under its step's text.
struct AssetHolder {
    const char* step;
    rt::FieldRef number;
    rt::FieldRef name;
    rt::Key by_name;  // its index on `name`, which ignores case
};
constexpr AssetHolder kAssetHolders[] = {
    {"Change Workstation Assets Database", WKS.CUSTID, WKS.CUSTNAME, WKS_CUST_IX},
    {"Change Printer Assets Database", PRT.CUSTID, PRT.CUSTNAME, PRT_CUST_IX},
    {"Change Modem Assets Database", MOD.CUSTID, MOD.CUSTNAME, MOD_CUST_IX},
    {"Change Monitors Assets Database", MTR.CUSTID, MTR.CUSTNAME, MTR_CUST_IX},
    {"Change Device Assets Database", DEV.CUSTID, DEV.CUSTNAME, DEV_CUST_IX},
};

}  // namespace

std::vector<const rt::TableDecl*> asset_tables() {
    std::vector<const rt::TableDecl*> out;
    for (const AssetHolder& h : kAssetHolders) out.push_back(h.name.table);
    return out;
}

// The stored counts, and the assets themselves: the forms do not keep the
// counts up to date, and a customer who holds an asset is never purged.
bool holds_assets(const std::string& name) {
    rt::Table& cas = rt::table(FILECSAS);
    cas.clear();
    CAS->CNAME = name;
    cas.get(key(CAS_NM_KEY));
    if (!ok()) cas.clear();
    const FILECSAS_Record& counts = *CAS;
    for (std::int16_t n : {counts.COUNTWKS.get(), counts.COUNTMTR.get(), counts.COUNTPRT.get(), counts.COUNTMOD.get(),
                           counts.COUNTDEV.get()})
        if (n > 0) return true;
    for (const AssetHolder& h : kAssetHolders) {
        rt::Table& x = rt::table(*h.name.table);
        // The index finds the rows that name him in any case; the exact
        // comparison keeps his own. Record order would read the whole table
        // for each customer.
        const rt::Field f = rt::field(h.name);
        rt::View v(x, {}, h.by_name,
                   rt::where::all_of({rt::where::eq(f, std::string_view(name), true),
                                      rt::where::eq(f, std::string_view(name))}));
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

// Every step, then the master row, last and only when all of them went
// through: a purge cut short is done again at the next rebuild.
bool purge(const std::string& name, services::Processing& window, cascade::Failure& failed, const char* during,
           const char* after) {
    CUSTNAME = name;
    window.lower(during);
    const std::vector<cascade::Step> steps = services::customer_purge_steps(name, services::CustomerPurge::inactive);
    const bool done = cascade::run(steps, &window, &failed);
    window.lower(after);
    if (!done) return false;
    rt::Table& cdb = rt::table(FILECSDB);
    rt::Transaction tx({&cdb});
    if (tx) {
        if (!get_master(name)) {
            if (rt::table_error() == rt::code::not_found) return true;  // gone meanwhile
        } else {
            cdb.erase();
            if (ok() && tx.commit()) return true;
        }
    }
    failed = cascade::Failure{"Delete Customer Master Record", rt::table_error(), rt::table_error_text()};
    return false;
}

}  // namespace customer_purge

namespace {
using customer_purge::holds_assets;
using customer_purge::purge;

// Told once a build, after its writes: the first purge cut short. Nothing
// is lost; the next build purges again.
void tell_purge_cut_short(const std::string& name, const cascade::Failure& f) {
    std::string text = "The purge of the inactive customer " + name + " stopped at the step \"" + f.step + "\"";
    if (f.code != 0)
        text +=
            ": " + (f.error.empty() ? rt::table_error_message(f.code) : f.error) + " (" + std::to_string(f.code) + ")";
    text += ". Nothing was lost: the next sign-on completes the purge.";
    rt::message(text, "Processing Error", rt::Icon::Exclamation, rt::button::Ok);
}

// ---- Building ----------------------------------------------------------------

// A large build holds tens of MiB of database pages at a time: the master
// pages the write-back changes, the refill's new pages until its commit,
// the index sorts. Fresh heap memory costs a page fault every 4 KiB, and
// those faults were over a third of the build's processor time. So the
// heap's top is grown once, ahead of the build, in large pages. Afterwards
// the heap trims its top as it would have; a full trim, which walks every
// free block, cost more than 1 % of a large build.
class LargePageHeap {
public:
    LargePageHeap() {
#if defined(__GLIBC__)
        constexpr std::size_t kAhead = 128u << 20, kLarge = 2u << 20, kStep = 64u << 10;
        // Large blocks (the sorts' lists) from the heap too, not mapped and
        // unmapped one by one.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TOP_PAD, static_cast<int>(kAhead));
        void* const brk = sbrk(0);
        const std::size_t top_size = mallinfo2().keepcost;
        char* const top = static_cast<char*>(brk) - top_size;
        // Requests the top meets until it must grow, and then grows by kAhead.
        std::vector<void*> taken;
        for (std::size_t i = 0; i < top_size / kStep + 16 && sbrk(0) == brk; ++i) taken.push_back(std::malloc(kStep));
        for (void* p : taken) std::free(p);
        const auto end = reinterpret_cast<std::uintptr_t>(sbrk(0));
        const auto from = (reinterpret_cast<std::uintptr_t>(top) + kLarge - 1) & ~std::uintptr_t(kLarge - 1);
        if (end > from + kLarge) madvise(reinterpret_cast<void*>(from), end - from, MADV_HUGEPAGE);
#endif
    }
    ~LargePageHeap() {
#if defined(__GLIBC__)
        mallopt(M_TOP_PAD, 128 << 10);
        mallopt(M_MMAP_THRESHOLD, 128 << 10);
#endif
    }
    LargePageHeap(const LargePageHeap&) = delete;
    LargePageHeap& operator=(const LargePageHeap&) = delete;
};

void BLD_CUSTM() {
    const LargePageHeap heap;
    BLDSCUST();
    services::Processing window(kIcon, {}, "Processing Customer Master Database");
    window.upper("Building Active Customer Database");
    rt::Table& cus = rt::table(FILECUST);
    rt::Table& cdb = rt::table(FILECSDB);
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    if (!ok()) stp.clear();
    const std::int64_t days = STP->CUSTDAYS;
    const bool purging = !STP->SWITCH4.blank();

    services::TableUses asset_uses;
    if (purging)
        for (const rt::TableDecl* t : customer_purge::asset_tables()) asset_uses.take(*t);

    // Rows a failed write-back left marked go into the new cache as they
    // are; an active master row of the same name stays out. The rows go
    // into the cache in the name key's order.
    const auto length = static_cast<std::size_t>(cus.record_length());
    std::vector<char> marked;
    struct Entry {
        std::string name;
        std::size_t at;  // in `marked`
    };
    std::vector<Entry> entries;  // in name order, as the key reads them
    std::unordered_set<std::string> kept;
    {
        // Found in record order, each row read where it lies (the name key
        // would fetch every row to skip the unmarked), then put in the key's
        // order, which leaves out blank names.
        std::vector<Entry> found;
        rt::View v(cus, std::vector<std::string>{}, rt::Key{},
                   rt::where::all_of({rt::where::ne(rt::field(CUS.SWITCH01), std::string_view()),
                                      rt::where::ne(rt::field(CUS.CNAME), std::string_view())}));
        v.open();
        v.set();
        for (v.next(); ok(); v.next()) {
            found.push_back({CUS->CNAME.str(), marked.size()});
            marked.insert(marked.end(), cus.record(), cus.record() + length);
        }
        v.close();
        std::sort(found.begin(), found.end(),
                  [](const Entry& a, const Entry& b) { return rt::compare_nocase(a.name, b.name) < 0; });
        for (Entry& e : found)
            if (kept.insert(fold(e.name)).second) entries.push_back(std::move(e));
    }

    // No date of last change counts as inactive.
    const rt::Date today = rt::today();
    auto active = [&](std::int64_t changed) { return changed != 0 && today - changed <= days; };
    std::string cut_short;  // the first customer whose purge stopped
    cascade::Failure failed;
    if (purging) {
        std::vector<std::string> inactive;
        const rt::FieldRef fields[] = {CDB.CNAME, CDB.USRDATE};
        rt::View v(cdb, CDB_NM_KEY, fields, rt::where::lt(cdb.field(CDB.USRDATE), today - days));
        v.open();
        v.set();
        for (v.next(); ok(); v.next())
            // A blank name would match every unlinked row of every table.
            if (!active(CDB->USRDATE) && !CDB->CNAME.blank()) inactive.push_back(CDB->CNAME.str());
        v.close();
        for (const std::string& name : inactive) {
            if (holds_assets(name)) continue;
            cascade::Failure f;
            if (!purge(name, window, f) && cut_short.empty()) {
                cut_short = name;
                failed = f;
            }
        }
    }

    // The active master rows are made into cache rows a stretch at a time,
    // as the refill asks for them: a small buffer, used again and again.
    const dict::CopyByName to_cache(FILECUST, FILECSDB);
    cus.clear();
    const std::vector<char> blank(cus.record(), cus.record() + length);
    constexpr std::size_t kStretch = 256;
    std::vector<char> made(kStretch * length);
    std::vector<std::string> names(kStretch);
    std::size_t made_count = 0, given = 0, next_marked = 0;
    bool masters_done = false, unreadable = false;
    // The master is read once through, on a connection of its own with a
    // small cache: the windows' cache is not filled with all of it.
    rt::View masters(cdb, {}, key(CDB_NM_KEY));
    auto read_masters = [&] {
        made_count = given = 0;
        while (made_count < kStretch) {
            masters.next();
            if (!ok()) {
                unreadable = rt::table_error() != rt::code::end_of_records;
                masters_done = true;
                return;
            }
            if (!active(CDB->USRDATE) || kept.contains(fold(CDB->CNAME.str()))) continue;
            char* out = made.data() + made_count * length;
            std::memcpy(out, blank.data(), length);
            to_cache(out, cdb.record());
            names[made_count++] = CDB->CNAME.str();
        }
    };
    auto next_row = [&]() -> const char* {
        if (given == made_count && !masters_done) read_masters();
        const bool master = given < made_count;
        // Both come in the key's order: merged, never sorted.
        if (next_marked < entries.size() && (!master || rt::compare_nocase(entries[next_marked].name, names[given]) < 0))
            return marked.data() + entries[next_marked++].at;
        if (!master) return nullptr;
        return made.data() + length * given++;
    };

    // The new cache replaces the old in one transaction of the workstation
    // database: a cut-off build, one that cannot read the masters through,
    // or one whose commit fails, leaves the old one whole, and nobody is
    // told (the next sign-on builds again).
    {
        // Before the transaction, which a pass is never taken in.
        masters.read_apart();
        masters.open();
        rt::Transaction tx({&cus});
        if (tx) {
            cdb.send("QUICKSCAN=on");
            // Not committed unless it went through: the refill need not
            // undo itself alone.
            cus.refill(next_row, true);
            cdb.send("QUICKSCAN=off");
            if (ok() && !unreadable) static_cast<void>(tx.commit());
        }
        masters.close();
    }
    if (!cut_short.empty()) tell_purge_cut_short(cut_short, failed);
}

}  // namespace

namespace services {

std::vector<cascade::Step> customer_purge_steps(const std::string& name, CustomerPurge purge) {
    using cascade::Action;
    using cascade::Step;
    using cascade::Value;
    const Value who = Value::txt(name);
    auto archive = [&](const char* text, rt::FieldRef customer, const cascade::Archive& into) {
        return Step{text, customer, who, Action::archive, {}, &into};
    };
    auto unlink = [&](const char* text, rt::FieldRef number, rt::FieldRef customer) {
        return Step{text, customer, who, Action::set, {{number, Value::num(0)}, {customer, Value::txt("")}}};
    };
    auto erase = [&](const char* text, rt::FieldRef customer) {
        return Step{text, customer, who, Action::erase, {}};
    };
    std::vector<Step> steps = {
        archive("Archive Help Desk Calls", CSR.CUSTNAME, cascade::kCalls),
        archive("Archive Systems Support Tickets", CSP.CUSTNAME, cascade::kTickets),
        archive("Archive Resources Requests", RQT.CUSTNAME, cascade::kRequests),
    };
    for (const auto& h : customer_purge::kAssetHolders) steps.push_back(unlink(h.step, h.number, h.name));
    steps.push_back(erase("Delete Hub Assignments", HBA.CNAME));
    steps.push_back(erase(purge == CustomerPurge::inactive ? "Delete System Customer Profiles" : "Delete Customer Profiles",
                          CPF.CNAME));
    steps.push_back(erase("Delete Customer Assets Profiles", CAS.CNAME));
    steps.push_back(unlink("Change IP Address Database", IPA.CNUM, IPA.CNAME));
    steps.push_back(unlink("Change Internal Asset Database", INA.CNUM, INA.CNAME));
    return steps;
}

}  // namespace services

void BLDACUST() {
    services::TableUses uses{&FILESTUP, &FILECSDB, &FILECSAS, &FILECUST, &FILETMUR, &FILEUSER};
    rt::Table& cus = rt::table(FILECUST);
    services::refresh_cache(cus, {.icon = kIcon,
                                  .found = "Active Customer Database Found",
                                  .empty =
                                      [&] {
                                          cus.clear();
                                          cus.set();
                                          cus.next();
                                          return !ok() || CUS->CNAME.blank();
                                      },
                                  .rebuild = BLD_CUSTM,
                                  .write_back = BLDSCUST});
}

void BLDSCUST() {
    services::TableUses uses{&FILESTUP, &FILECSDB, &FILECUST};
    services::Processing window(kIcon, {}, "Processing Customer Master Database");
    window.upper("Updating Customer Master Database");
    rt::Table& cus = rt::table(FILECUST);
    // The marked rows' positions first: the writes below change the marks.
    // Found in record order, each row read once where it lies, then put in
    // the name key's order (which leaves out blank names).
    std::vector<std::string> positions;
    {
        struct Marked {
            std::string name, position;
        };
        std::vector<Marked> found;
        const rt::FieldRef fields[] = {CUS.CNAME};
        rt::View v(cus, rt::Key{}, fields,
                   rt::where::all_of({rt::where::ne(rt::field(CUS.SWITCH01), std::string_view()),
                                      rt::where::ne(rt::field(CUS.CNAME), std::string_view())}));
        v.open();
        v.set();
        for (v.next(); ok(); v.next()) found.push_back({CUS->CNAME.str(), v.position()});
        v.close();
        std::sort(found.begin(), found.end(),
                  [](const Marked& a, const Marked& b) { return rt::compare_nocase(a.name, b.name) < 0; });
        for (Marked& m : found) positions.push_back(std::move(m.position));
    }
    rt::Table& cdb = rt::table(FILECSDB);
    bool refused = false;
    // Rows go in batches: the batch's masters in one transaction of the
    // shared database, then their marks in one of the workstation's. A
    // batch whose masters cannot commit is done again a row at a time; marks
    // that cannot be cleared stay, and the next write-back writes the same
    // masters again.
    constexpr std::size_t kBatch = 500;
    for (std::size_t at = 0; at < positions.size(); at += kBatch) {
        const std::size_t end = std::min(at + kBatch, positions.size());
        struct Written {
            std::size_t row;
            std::int32_t number;
        };
        std::vector<Written> written;
        bool held = false, refused_here = false;
        {
            rt::Transaction tx({&cdb});
            if (tx) {
                for (std::size_t i = at; i < end; ++i)
                    if (cus.get_position(positions[i]) && write_master(cus, refused_here))
                        written.push_back({i, CUS->CNUM});
                held = tx.commit();
            }
        }
        if (!held) {
            for (std::size_t i = at; i < end; ++i)
                if (cus.get_position(positions[i]) && write_master(cus, refused)) unmark(cus);
            continue;
        }
        refused = refused || refused_here;
        rt::Transaction tx({&cus});
        if (!tx) continue;
        for (const Written& w : written) {
            if (!cus.get_position(positions[w.row])) continue;
            CUS->CNUM = w.number;
            unmark(cus);
        }
        static_cast<void>(tx.commit());
    }
    if (refused) services::refuse_customer_number();
}
