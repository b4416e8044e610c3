#include "service/solutions_cache.h"

#include <cstring>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/users.h"
#include "common/services/cache_refresh.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace mark = service::solution_mark;
using Row = FILESSDB_Record;

const char* const kIcon = "HELP_1.ICO";
const char* const kMaster = "Processing Solutions Master Database";

bool ok() { return rt::table_error() == rt::code::none; }

// The master row of the cache row's text and category into the master's buffer.
bool get_master(const Row& r) {
    rt::Table& sdb = rt::table(FILESSDB);
    sdb.clear();
    SDB->TYNAME = r.TYNAME;
    SDB->CATNUM = r.CATNUM;
    sdb.get(SDB_TY_KEY);
    return ok();
}

// The master is written first; the cache row's mark is cleared only when
// that went through, so a failed write is tried again at the next write-back.
void write_back(rt::Table& tss, const std::string& position) {
    if (!tss.get_position(position)) return;
    const Row cached = *TSS;
    if (cached.TYNUM != mark::Used && cached.TYNUM != mark::Changed) return;
    rt::Table& sdb = rt::table(FILESSDB);
    if (get_master(cached)) {
        SDB->EDATE = cached.EDATE;
        SDB->ETIME = cached.ETIME;
        SDB->USERID = cached.USERID;
        SDB->TYNUM = mark::Unchanged;
        sdb.put();
    } else {
        if (cached.TYNUM != mark::Used || rt::table_error() != rt::code::not_found) return;
        *SDB = cached;
        SDB->TYNUM = mark::Unchanged;
        sdb.add();
    }
    if (!ok()) return;
    TSS->TYNUM = mark::Unchanged;
    tss.put();
}

void BLD_SOLU() {
    services::Processing window(kIcon, "Building Active Solutions Database", kMaster);
    BLDSSOLU();
    rt::Table& sdb = rt::table(FILESSDB);
    rt::Table& tss = rt::table(FILETYSS);
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
    if (!ok()) stp.clear();
    const bool purging = !STP->SWITCH3.blank();

    // Ages at full width: a solution never used (date 0) is the oldest.
    const rt::Date today = rt::today();
    std::vector<Row> keep, old;
    sdb.clear();
    sdb.set(SDB_TY_KEY);
    for (sdb.next(); ok(); sdb.next()) {
        const std::int64_t age = static_cast<std::int64_t>(today) - SDB->EDATE;
        (age <= service::kSolutionDays ? keep : old).push_back(*SDB);
    }
    if (rt::table_error() != rt::code::end_of_records) return;  // the old cache stays

    if (purging && !old.empty()) {
        rt::Transaction tx({&sdb});
        if (tx) {
            bool done = true;
            for (const Row& r : old) {
                if (!get_master(r)) continue;
                sdb.erase();
                if (!ok()) {
                    done = false;
                    break;
                }
            }
            // A purge that does not commit leaves the old solutions for the next build.
            if (done) static_cast<void>(tx.commit());
        }
    }
    // The new cache replaces the old in one transaction of the workstation
    // database: a build cut off leaves the old one whole.
    rt::Transaction tx({&tss});
    if (!tx) return;
    tss.empty();
    for (const Row& r : keep) {
        if (!ok()) return;
        *TSS = r;
        TSS->TYNUM = mark::Unchanged;
        tss.add();
    }
    // A commit that fails keeps the old cache whole.
    if (ok()) static_cast<void>(tx.commit());
}

}  // namespace

void BLDASOLU() {
    services::TableUses uses{&FILESTUP, &FILESSDB, &FILETYSS, &FILETMUR, &FILEUSER};
    rt::Table& tss = rt::table(FILETYSS);
    services::refresh_cache(tss, {.icon = "VLMSOLUT.ICO",
                                  .found = "Active Solutions Database Found",
                                  .date_picture = "@d2",
                                  .empty =
                                      [&] {
                                          tss.clear();
                                          tss.set();
                                          tss.next();
                                          return !ok() || TSS->TYNAME.blank();
                                      },
                                  .rebuild = BLD_SOLU,
                                  .write_back = BLDSSOLU});
}

void BLDSSOLU() {
    services::TableUses uses{&FILESSDB, &FILETYSS};
    services::Processing window(kIcon, "Updating Solutions Master Database", kMaster);
    rt::Table& tss = rt::table(FILETYSS);
    std::vector<std::string> positions;
    tss.clear();
    tss.set(TSS_TY_KEY);
    for (tss.next(); ok(); tss.next())
        if (TSS->TYNUM == mark::Used || TSS->TYNUM == mark::Changed) positions.push_back(tss.position(TSS_TY_KEY));
    for (const std::string& p : positions) write_back(tss, p);
}
