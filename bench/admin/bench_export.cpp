// The comma-separated exports from table to file, driven as the menu runs
// them: EXPTCLRV from archived calls and EXPTCUST from customers, each at two
// sizes, in rows per wall second (and per processor second beside it); time
// should grow linearly with the rows.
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
#include <ctime>
#include <filesystem>
#include <string>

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

void run(benchmark::State& state, const fs::path& dir, int radio) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        rt::testing::Driver d;
        d.start(BLDEXPORT);
        auto w = d.window("Export System Databases");
        w.press(radio);
        const auto w0 = std::chrono::steady_clock::now();
        const std::clock_t c0 = std::clock();
        w.press(ew::OK);  // the whole export runs within this step
        cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    }
    // The wait is the wall time; processor time only beside it.
    const double rows = static_cast<double>(state.range(0)) * static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = rows / wall;
    state.counters["rows_per_cpu_s"] = rows / cpu;
}

void BM_ExportArchivedCalls(benchmark::State& state) { run(state, calls(state.range(0)), ew::HELPDESK); }
void BM_ExportCustomers(benchmark::State& state) { run(state, customers(state.range(0)), ew::CUSTOMERS); }

BENCHMARK(BM_ExportArchivedCalls)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ExportCustomers)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
