// The hardware asset summary and the company hardware profile headless, over
// generated asset tables: 1,000,000 assets in the seven hardware tables
// (700,000 workstations, 50,000 of each other kind) bearing 5,000 model
// names.
//
// BM_BuildHardwareSummary: BLDHWAST from its start to the summary written,
// the refresh question answered; `rows_per_s` the assets read per second,
// `vs_group_by` the time against one raw SQL GROUP BY over the same rows
// on a connection of its own, kept open with the layer's page cache, each
// warmed once and then alternating in the same run (medians).
//
// BM_HardwareProfile: FORMHWAP opened (its seven counts, the work table
// re-created and its row added) and closed; `vs_counts` the time against
// seven raw COUNT(*) queries, paired the same way.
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
#include <vector>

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
            std::int64_t first = kWorkstations;
            for (const rt::TableDecl* d : kOtherTables) {
                benchsupport::fill_table(*d, kOthers,
                                         [d, first](rt::Table& t, std::int64_t i) { asset(t, *d, first + i); });
                first += kOthers;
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

// Raw SQL on a connection opened once, as the program keeps its own, with
// the layer's page cache.
struct Raw {
    sqlite3* db = nullptr;
    explicit Raw(const fs::path& dir) {
        db = benchsupport::raw_connection(dir / "vlman.db", true, benchsupport::layer_cache_size(FILEWKST));
    }
    ~Raw() { sqlite3_close(db); }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    // Seconds the statements take to step through all their rows.
    double seconds(const std::vector<std::string>& sqls, std::int64_t& rows) {
        const auto t0 = Clock::now();
        rows = 0;
        for (const std::string& sql : sqls) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK)
                while (sqlite3_step(st) == SQLITE_ROW) rows += sqlite3_column_int64(st, 1);
            sqlite3_finalize(st);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    }
};

const char* const kAll[] = {"FILESRVR", "FILEHUBS", "FILEWKST", "FILEMNTR", "FILEMODM", "FILEPRTR", "FILEDEVC"};

void BM_BuildHardwareSummary(benchmark::State& state) {
    const fs::path dir = dataset();
    enter(dir);
    Raw raw(dir);
    std::string all;
    for (const char* t : kAll)
        all += std::string(all.empty() ? "" : " UNION ALL ") + "SELECT MODEL, MAKE, COST, VNAME FROM " + t;
    const std::vector<std::string> group_by{"SELECT MIN(MODEL), COUNT(*), MIN(MAKE), MIN(COST), MIN(VNAME) FROM (" +
                                            all + ") GROUP BY MODEL COLLATE VLMNOCASE"};
    std::string error;
    auto build = [&] {
        rt::testing::Driver d;
        const auto t0 = Clock::now();
        d.start(BLDHWAST);
        if (d.has_window("Process Confirmation")) d.window("Process Confirmation").press(4);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (d.pending()) {
            error = d.pending()->text;
            return -1.0;
        }
        return s;
    };
    std::int64_t grouped = 0;
    benchsupport::Paired p;
    for (auto _ : state) {
        if (!benchsupport::alternate(
                3, build, [&] { return raw.seconds(group_by, grouped); }, p))
            return state.SkipWithError(error.c_str());
        state.SetIterationTime(p.program_s);
    }
    const double built = p.program_s, raw_s = p.baseline_s;
    const double assets = static_cast<double>(kWorkstations + 6 * kOthers);
    state.counters["rows_per_s"] = built > 0 ? assets / built : 0;
    state.counters["group_by_s"] = raw_s;
    state.counters["vs_group_by"] = raw_s > 0 ? built / raw_s : 0;
    state.counters["grouped_rows"] = static_cast<double>(grouped);
}

void BM_HardwareProfile(benchmark::State& state) {
    const fs::path dir = dataset();
    enter(dir);
    Raw raw(dir);
    std::vector<std::string> counts;
    for (const char* t : kAll) counts.push_back(std::string("SELECT 0, COUNT(*) FROM ") + t);
    auto open = [] {
        rt::testing::Driver d;
        const auto t0 = Clock::now();
        d.start(FORMHWAP);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        d.window("Company Hardware Assets Profile").press(19);
        return s;
    };
    std::int64_t rows = 0;
    benchsupport::Paired p;
    for (auto _ : state) {
        if (!benchsupport::alternate(
                5, open, [&] { return raw.seconds(counts, rows); }, p))
            return state.SkipWithError("no profile");
        state.SetIterationTime(p.program_s);
    }
    const double opened = p.program_s, raw_s = p.baseline_s;
    state.counters["counts_s"] = raw_s;
    state.counters["vs_counts"] = raw_s > 0 ? opened / raw_s : 0;
}

}  // namespace

BENCHMARK(BM_BuildHardwareSummary)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_HardwareProfile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
