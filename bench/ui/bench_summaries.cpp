// The hardware asset summary and the company hardware profile headless, over
// generated asset tables: 1,000,000 assets in the seven hardware tables
// (700,000 workstations, 50,000 of each other kind) bearing 5,000 model
// names.
//
// BM_BuildHardwareSummary: BLDHWAST from its start to the summary written,
// the refresh question answered; `rows_per_s` the assets read per second,
// `vs_group_by` the time against one raw SQL GROUP BY over the same rows
// on a connection of its own, measured in the same run.
//
// BM_HardwareProfile: FORMHWAP opened (its seven counts, the work table
// re-created and its row added) and closed; `vs_counts` the time against
// seven raw COUNT(*) queries in the same run.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/summaries.h"
#include "bench/support/dataset.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/steps/asset_tables.h"
#include "inventory_reports/builders.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kOthers = 50000, kWorkstations = 700000, kModels = 5000;
const rt::TableDecl* const kOtherTables[] = {&FILESRVR, &FILEHUBS, &FILEMNTR, &FILEMODM, &FILEPRTR, &FILEDEVC};

void asset(rt::Table& t, const rt::TableDecl& d, std::int64_t i) {
    const steps::AssetFields& f = steps::asset_fields(d);
    t.clear();
    t.field(f.ASSETID).set(i);
    t.field(f.SERIALID).set("SN" + std::to_string(i));
    t.field(f.MODEL).set("Model " + std::to_string(i * 7919 % kModels));
    t.field(f.MAKE).set("Make " + std::to_string(i % 61));
    t.field(f.COST).set(100.0 + static_cast<double>(i % 900));
    t.field(f.VNAME).set("Vendor " + std::to_string(i % 37));
}

fs::path dataset() {
    return benchsupport::dataset(
        "hardware-assets", kWorkstations,
        []() -> rt::Table& {
            benchsupport::company_profile();
            std::int64_t id = kWorkstations;
            for (const rt::TableDecl* d : kOtherTables) {
                rt::Table& t = rt::table(*d);
                t.create();
                t.open();
                for (std::int64_t i = 0; i < kOthers; i += 50000) {
                    rt::Transaction tx({&t});
                    for (std::int64_t j = i; j < std::min(kOthers, i + 50000); ++j) {
                        asset(t, *d, ++id);
                        t.add();
                    }
                    if (!tx.commit()) std::abort();  // a benchmark on data not written measures nothing
                }
                t.close();
            }
            return rt::table(FILEWKST);
        },
        [](rt::Table& t, std::int64_t i) { asset(t, FILEWKST, i); });
}

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

int nocase(void*, int la, const void* a, int lb, const void* b) {
    return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                              std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// Seconds one raw statement takes to step through all its rows.
double raw_seconds(const fs::path& dir, const std::string& sql, std::int64_t& rows) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "vlman.db").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_create_collation(db, "VLMNOCASE", SQLITE_UTF8, nullptr, &nocase);
    const auto t0 = Clock::now();
    sqlite3_stmt* s = nullptr;
    rows = 0;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) rows += sqlite3_column_int64(s, 1);
    sqlite3_finalize(s);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_close(db);
    return seconds;
}

void BM_BuildHardwareSummary(benchmark::State& state) {
    const fs::path dir = dataset();
    enter(dir);
    std::string all;
    for (const char* t : {"FILESRVR", "FILEHUBS", "FILEWKST", "FILEMNTR", "FILEMODM", "FILEPRTR", "FILEDEVC"})
        all += std::string(all.empty() ? "" : " UNION ALL ") + "SELECT MODEL, MAKE, COST, VNAME FROM " + t;
    std::int64_t grouped = 0;
    const double group_by = raw_seconds(dir,
                                        "SELECT MIN(MODEL), COUNT(*), MIN(MAKE), MIN(COST), MIN(VNAME) FROM (" + all +
                                            ") GROUP BY MODEL COLLATE VLMNOCASE",
                                        grouped);
    double built = 0;
    for (auto _ : state) {
        rt::testing::Driver d;
        const auto t0 = Clock::now();
        d.start(BLDHWAST);
        if (d.has_window("Process Confirmation")) d.window("Process Confirmation").press(4);
        built = std::chrono::duration<double>(Clock::now() - t0).count();
        if (d.pending()) {
            state.SkipWithError(d.pending()->text.c_str());
            return;
        }
    }
    const double assets = static_cast<double>(kWorkstations + 6 * kOthers);
    state.counters["rows_per_s"] = benchmark::Counter(assets, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["group_by_s"] = group_by;
    state.counters["vs_group_by"] = group_by > 0 ? built / group_by : 0;
    state.counters["grouped_rows"] = static_cast<double>(grouped);
}

void BM_HardwareProfile(benchmark::State& state) {
    const fs::path dir = dataset();
    enter(dir);
    double counts = 0;
    {
        const auto t0 = Clock::now();
        std::int64_t n = 0, rows = 0;
        for (const char* t : {"FILESRVR", "FILEHUBS", "FILEWKST", "FILEMNTR", "FILEMODM", "FILEPRTR", "FILEDEVC"}) {
            raw_seconds(dir, std::string("SELECT 0, COUNT(*) FROM ") + t, n);
            rows += n;
        }
        counts = std::chrono::duration<double>(Clock::now() - t0).count();
        benchmark::DoNotOptimize(rows);
    }
    double opened = 0;
    for (auto _ : state) {
        rt::testing::Driver d;
        const auto t0 = Clock::now();
        d.start(FORMHWAP);
        opened = std::chrono::duration<double>(Clock::now() - t0).count();
        d.window("Company Hardware Assets Profile").press(19);
    }
    state.counters["counts_s"] = counts;
    state.counters["vs_counts"] = counts > 0 ? opened / counts : 0;
}

}  // namespace

BENCHMARK(BM_BuildHardwareSummary)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HardwareProfile)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
