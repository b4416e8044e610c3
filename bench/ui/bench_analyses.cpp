// Analyses headless, each against one raw SQL GROUP BY over the same rows
// on a connection of its own with the layer's cache size and collation,
// both from a fresh connection each round over the same warm file,
// alternating (medians):
//
// BM_BuildAnalysisByRepresentative: BLDHPUSR over 1,000,000 archived calls
// (FILECLRV) assigned to 200 users, from its start to its work table
// written and its report started.
//
// BM_BuildRequestAnalysisByCustomer: BLDTMCUS over 200,000 archived
// requests (FILECLRQ) of 4,999 customers.
//
// Counters: `rows_per_s` the rows counted per second, `vs_group_by` the
// time against the GROUP BY; the count gives the front end a turn every
// ui::kAnalysisSlice rows, `turns` says how many.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/procedures.h"
#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/registry.h"
#include "common/ui/analysis.h"
#include "programs/vlmasset/choices.h"
#include "programs/vlmservc/choices.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kCalls = 1'000'000, kUsers = 200;

fs::path dataset() {
    return benchsupport::dataset(
        "archived-calls-" + std::to_string(kCalls), kCalls,
        []() -> rt::Table& {
            benchsupport::company_profile();
            rt::Table& u = rt::table(FILEUSER);
            u.create();
            u.open();
            for (std::int64_t i = 1; i <= kUsers; ++i) {
                u.clear();
                USR->USRNUM = static_cast<std::int16_t>(i);
                USR->UNAME = "User " + std::to_string(i);
                u.add();
            }
            u.close();
            return rt::table(FILECLRV);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->ASSID = static_cast<std::int16_t>(i * 7919 % (kUsers + 10));  // a few of no user
            CLV->CUSTNAME = "Customer " + std::to_string(i % 997);
            CLV->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
        });
}

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

// The builder `name` of `registry` against the raw GROUP BY `sql` on a
// connection of its own, each round both from a fresh connection over the
// same warm file (the builder's tables are opened again each round), paired
// by benchsupport::alternate; the work table's rows and the groups.
void paired(benchmark::State& state, const fs::path& dir, const services::Registry& registry, const char* name,
            const rt::TableDecl& work, const rt::TableDecl& source, const char* sql, std::int64_t counted) {
    enter(dir);
    // The raw side's page cache as large as the layer gives the builder's
    // connection: SQLite's default would hold a small part of the table.
    const std::int64_t cache = benchsupport::layer_cache_size(source);
    services::install(registry);
    const std::function<void()> build = registry.find(name, "");
    std::int64_t groups = 0, rows = 0;
    std::string error;
    auto raw = [&] {
        sqlite3* db = benchsupport::raw_connection(dir / "vlman.db", true, cache);
        const auto t0 = Clock::now();
        sqlite3_stmt* s = nullptr;
        groups = 0;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK)
            while (sqlite3_step(s) == SQLITE_ROW) ++groups;
        sqlite3_finalize(s);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        sqlite3_close(db);
        return seconds;
    };
    auto program = [&] {
        // The last round's report ended with its driver, its table uses with it.
        enter(dir);
        rt::testing::Driver d;
        const auto t0 = Clock::now();
        d.start(build);
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (d.pending()) {
            error = d.pending()->text;
            return -1.0;
        }
        rt::Table& t = rt::table(work);
        t.open();
        rows = t.records();
        t.close();
        return seconds;
    };
    benchsupport::Paired p;
    for (auto _ : state) {
        if (!benchsupport::alternate(3, program, raw, p)) return state.SkipWithError(error.c_str());
        state.SetIterationTime(p.program_s);
    }
    const double built = p.program_s, grouped = p.baseline_s;
    state.counters["rows_per_s"] = static_cast<double>(counted) / built;
    state.counters["group_by_s"] = grouped;
    state.counters["vs_group_by"] = grouped > 0 ? built / grouped : 0;
    state.counters["work_rows"] = static_cast<double>(rows);
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["turns"] = static_cast<double>(counted / ui::kAnalysisSlice);
}

void BM_BuildAnalysisByRepresentative(benchmark::State& state) {
    // The builder starts its report by name.
    static const services::Registry registry({analyses::procedures(vlmservc::Choices::kAnalyses)}, {});
    paired(state, dataset(), registry, "BLDHPUSR", FILETMUS, FILECLRV, "SELECT ASSID, COUNT(*) FROM FILECLRV GROUP BY ASSID",
           kCalls);
}

constexpr std::int64_t kRequests = 200'000;

fs::path requests() {
    return benchsupport::dataset(
        "archived-requests-" + std::to_string(kRequests), kRequests,
        []() -> rt::Table& {
            benchsupport::company_profile();
            // The analysis has a row for each customer of the master.
            rt::Table& dep = rt::table(FILEDEPT);
            dep.create();
            dep.open();
            for (int i = 1; i <= 40; ++i) {
                dep.clear();
                DEP->DNUM = static_cast<std::int16_t>(i);
                DEP->DNAME = "Department " + std::to_string(i);
                dep.add();
            }
            dep.close();
            rt::Table& cdb = rt::table(FILECSDB);
            cdb.create();
            cdb.open();
            rt::Transaction tx({&cdb});
            for (int i = 0; i < 4999; ++i) {
                cdb.clear();
                CDB->CNUM = static_cast<std::int32_t>(i + 1);
                CDB->CNAME = "Customer " + std::to_string(i);
                CDB->DNUM = static_cast<std::int16_t>(1 + i % 40);
                cdb.add();
            }
            if (!tx.commit()) std::abort();  // a benchmark on data not written measures nothing
            cdb.close();
            return rt::table(FILECLRQ);
        },
        [](rt::Table& t, std::int64_t i) {
            static const char* const status[] = {"Completed", "Cancelled", "Denied"};
            t.clear();
            CLQ->REQNUM = static_cast<std::int32_t>(i);
            CLQ->CUSTNAME = "Customer " + std::to_string(i * 7919 % 4999);
            CLQ->DEPTID = static_cast<std::int16_t>(1 + i % 40);
            CLQ->STATUS = status[i % 3];
            CLQ->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
            CLQ->CDURAT = static_cast<std::int16_t>(i % 30);
        });
}

void BM_BuildRequestAnalysisByCustomer(benchmark::State& state) {
    static const services::Registry registry({analyses::procedures(vlmasset::Choices::kAnalyses)}, {});
    paired(state, requests(), registry, "BLDTMCUS", FILETMCS, FILECLRQ,
           "SELECT CUSTNAME, COUNT(*), SUM(STATUS = 'Completed'), SUM(STATUS = 'Cancelled') FROM FILECLRQ "
           "GROUP BY CUSTNAME COLLATE VLMNOCASE",
           kRequests);
}

}  // namespace

BENCHMARK(BM_BuildAnalysisByRepresentative)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_BuildRequestAnalysisByCustomer)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
