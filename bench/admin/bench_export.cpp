// The comma-separated exports from table to file, driven as the menu runs
// them: EXPTCLRV from archived calls and EXPTCUST from customers, each at
// three sizes in turn, in rows per wall second (and per processor second
// beside it); time should grow linearly with the rows, the export's fixed
// start-up left out.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
//
// Measured (release, one run each, loaded 8-core machine), rows per
// processor second with a flush per record, then with the records buffered:
//   EXPTCLRV 100,000   51,500 -> 129,800     1,000,000  53,600 -> 97,500
//   EXPTCUST  10,000   55,800 -> 177,700       100,000  46,100 -> 112,300
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "admin/bldexport.h"
#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;
namespace ew = admin::exportwindow;

namespace {

fs::path calls(std::int64_t n) {
    return benchsupport::dataset(
        "clrv-" + std::to_string(n), n, []() -> rt::Table& { return rt::table(FILECLRV); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->OPNDATE = 80000 + static_cast<std::int32_t>(i % 3000);
            CLV->OPNTIME = 1 + static_cast<std::int32_t>(i % 8640000);
            CLV->CUSTNAME = "Customer " + std::to_string(i % 5000);
            CLV->DEPTNAME = "Department " + std::to_string(i % 40);
            CLV->PROBCAT = "Printing";
            CLV->PRIORITY = static_cast<std::uint8_t>(i % 5);
            CLV->SEVERITY = static_cast<std::uint8_t>(i % 3);
            CLV->PROBABST = "The printer on the second floor prints blank pages";
            CLV->SDATE = 80010 + static_cast<std::int32_t>(i % 3000);
            CLV->STATUS = "Completed";
        });
}

fs::path customers(std::int64_t n) {
    return benchsupport::dataset(
        "csdb-" + std::to_string(n), n, []() -> rt::Table& { return rt::table(FILECSDB); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            CDB->CNUM = static_cast<std::int32_t>(i);
            CDB->CNAME = "Customer " + std::to_string(i * 7919 % 1000003);
            CDB->CADDR1 = "1234 Long Street Name Avenue";
            CDB->CCITY = "Springfield";
            CDB->DNAME = "Department " + std::to_string(i % 40);
            CDB->EMAIL = "customer" + std::to_string(i) + "@example.com";
        });
}

// One export of the table in `dir` as a fresh start of the menu leaves it:
// the OK press, in which the whole export runs, on both clocks.
benchsupport::Run export_once(const fs::path& dir, int radio) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
    rt::testing::Driver d;
    d.start(BLDEXPORT);
    auto w = d.window("Export System Databases");
    w.press(radio);
    benchsupport::Run r;
    const auto w0 = std::chrono::steady_clock::now();
    const double c0 = benchsupport::process_cpu_s();
    w.press(ew::OK);
    r.cpu_s = benchsupport::process_cpu_s() - c0;
    r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    return r;
}

// The three sizes' exports in a turning order, `count` rounds, so that all
// meet the machine (and the write-back of the files before them) alike.
// The rates are the large size's medians: per wall second, the wait, and
// per processor second beside it. The growth of the time per row is the
// median of the rounds' slopes from the middle size to the largest over
// the smallest to the middle, which leaves the export's fixed start-up
// out, in processor time, the work being the process's own; the wall one
// beside it.
void growth(benchmark::State& state, const std::function<fs::path(std::int64_t)>& data, int radio, int count) {
    const std::int64_t least = state.range(0), few = state.range(1), many = state.range(2);
    for (const std::int64_t n : {least, few, many}) data(n);
    benchsupport::Slopes g;
    for (auto _ : state)
        if (!benchsupport::slopes(
                count, [&](std::int64_t n) { return export_once(data(n), radio); }, least, few, many, g))
            return state.SkipWithError("an export failed");
    using benchsupport::Run;
    state.counters["rows_per_s"] = static_cast<double>(many) / benchsupport::median_of(g.many, &Run::wall_s);
    state.counters["rows_per_cpu_s"] = static_cast<double>(many) / benchsupport::median_of(g.many, &Run::cpu_s);
    state.counters["small_rows_per_s"] = static_cast<double>(few) / benchsupport::median_of(g.few, &Run::wall_s);
    state.counters["cpu_per_row_growth"] = g.cpu_growth;
    state.counters["wall_per_row_growth"] = g.wall_growth;
    state.counters["rounds"] = count;
}

void BM_ExportArchivedCalls(benchmark::State& state) { growth(state, calls, ew::HELPDESK, 5); }
void BM_ExportCustomers(benchmark::State& state) { growth(state, customers, ew::CUSTOMERS, 5); }

BENCHMARK(BM_ExportArchivedCalls)->Args({10000, 100000, 1000000})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCustomers)->Args({1000, 10000, 100000})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
