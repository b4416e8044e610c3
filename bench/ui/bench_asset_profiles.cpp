// The customer assets profile (FORMCSAS) headless over five asset tables of
// 200,000 rows each (workstations, monitors, printers, modems, devices),
// 2,000 customers holding 100 of each: the window opened (its five counts
// made and stored on the profile's row) and closed, against the five raw
// COUNT(*) queries of the same rows on a connection kept open with the
// layer's page cache; each warmed once, then 21 rounds alternating which
// goes first (medians: each side takes a tenth of a millisecond, so five
// rounds let one slow run move the ratio by a fifth). Counters:
// `profile_ms`, `counts_ms` and `vs_counts`.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "asset_forms/asset_profiles.h"
#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/steps/asset_tables.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kRows = 200'000, kCustomers = 2000;
constexpr int kCustomer = 7;
const rt::TableDecl* const kTables[] = {&FILEWKST, &FILEMNTR, &FILEPRTR, &FILEMODM, &FILEDEVC};

void asset(rt::Table& t, const rt::TableDecl& d, std::int64_t i) {
    const steps::AssetFields& f = steps::asset_fields(d);
    t.clear();
    t.field(f.ASSETID).set(i);
    t.field(f.SERIALID).set("SN" + std::to_string(i));
    t.field(f.MODEL).set("Model " + std::to_string(i % 97));
    t.field(*f.CUSTID).set(1 + i % kCustomers);
}

fs::path dataset() {
    return benchsupport::dataset(
        "asset-profiles-" + std::to_string(kRows), kRows,
        []() -> rt::Table& {
            benchsupport::company_profile();
            rt::Table& cas = rt::table(FILECSAS);
            cas.create();
            cas.open();
            cas.clear();
            CAS->CNUM = kCustomer;
            CAS->CNAME = "Customer 7";
            cas.add();
            cas.close();
            std::int64_t first = kRows;
            for (const rt::TableDecl* d : kTables) {
                if (d == &FILEWKST) continue;  // filled by the builder
                benchsupport::fill_table(*d, kRows,
                                         [d, first](rt::Table& t, std::int64_t i) { asset(t, *d, first + i); });
                first += kRows;
            }
            return rt::table(FILEWKST);
        },
        [](rt::Table& t, std::int64_t i) { asset(t, FILEWKST, i); });
}

void BM_CustomerAssetsProfile(benchmark::State& state) {
    const fs::path dir = dataset();
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
    sqlite3* db = benchsupport::raw_connection(dir / "vlman.db", true, benchsupport::layer_cache_size(FILEWKST));
    std::int64_t counted = 0;
    auto counts = [&] {
        const auto t0 = Clock::now();
        counted = 0;
        for (const rt::TableDecl* d : kTables) {
            const std::string sql = "SELECT COUNT(*) FROM " + std::string(d->label()) + " WHERE \"CUSTID\" = ?1";
            sqlite3_stmt* s = nullptr;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK) {
                sqlite3_bind_int(s, 1, kCustomer);
                if (sqlite3_step(s) == SQLITE_ROW) counted += sqlite3_column_int64(s, 0);
            }
            sqlite3_finalize(s);
        }
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    auto profile = [] {
        rt::testing::Driver d;
        d.record_opened_windows(false);  // the tests' look back, not the program's work
        const auto t0 = Clock::now();
        d.start([] {
            CUSTNUM = kCustomer;
            CUSTNAME = "Customer 7";
            FORMCSAS();
        });
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!d.has_window("Customer Assets Profiles")) return -1.0;
        d.window("Customer Assets Profiles").press(18);  // Cancel
        return s;
    };
    benchsupport::Paired p;
    bool ran = true;
    for (auto _ : state) {
        ran = benchsupport::alternate(21, profile, counts, p);
        if (!ran) break;
        state.SetIterationTime(p.program_s);
    }
    sqlite3_close(db);
    if (!ran) return state.SkipWithError("no profile window");
    state.counters["profile_ms"] = p.program_s * 1000;
    state.counters["counts_ms"] = p.baseline_s * 1000;
    state.counters["vs_counts"] = p.baseline_s > 0 ? p.program_s / p.baseline_s : 0;
    state.counters["assets"] = static_cast<double>(counted);
}

}  // namespace

BENCHMARK(BM_CustomerAssetsProfile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
