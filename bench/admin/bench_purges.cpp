// The purges run as the menu runs them, on generated data:
//  - BLDPGARCH over archived calls of which half are old, in rows deleted
//    per wall and per processor second;
//  - BLDPGCUST purging 100 inactive customers over asset, call, ticket and
//    request tables of each size, in milliseconds per purged customer (it
//    should not grow with the tables);
//  - BLDPGPRQ removing some of 20,000 purchases with 200,000 lines, in
//    milliseconds per purchase removed (time linear in the purchases removed).
//
// A purge changes its data, so each run works on a fresh copy of a dataset
// kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench); the copy is not timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "admin/purges.h"
#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"

namespace fs = std::filesystem;
namespace cf = admin::confirmation;

namespace {

// Day numbers relative to the benchmarks' today, computed when used: the
// date routines' own constants are not set up before main().
rt::Date today() { return rt::date(3, 4, 2026); }
constexpr int kDays = 30;  // COUNTIDS and CUSTDAYS

// n records of `decl`, filled one by one, in transactions of 50,000.
void bulk(const rt::TableDecl& decl, std::int64_t n, const std::function<void(std::int64_t)>& fill) {
    rt::Table& t = rt::table(decl);
    t.create();
    t.open();
    rt::begin_transaction({&t}, 10);
    for (std::int64_t i = 1; i <= n; ++i) {
        t.clear();
        fill(i);
        t.add();
        if (i % 50000 == 0) {
            rt::commit();
            rt::begin_transaction({&t}, 10);
        }
    }
    rt::commit();
    t.close();
}

// The data set builder makes and fills the table its preparation answers:
// the profile's one row is that fill, so the tables made before keep theirs.
fs::path with_profile(const std::string& name, const std::function<void()>& tables) {
    return benchsupport::dataset(
        name, 1,
        [tables]() -> rt::Table& {
            tables();
            return rt::table(FILESTUP);
        },
        [](rt::Table& t, std::int64_t) {
            t.clear();
            STP->CMPNAME = "Bench";
            STP->COUNTIDS = kDays;
            STP->CUSTDAYS = kDays;
        });
}

fs::path archive(std::int64_t n) {
    return with_profile("purge-archive-" + std::to_string(n), [n] {
        bulk(FILECLRV, n, [](std::int64_t i) {
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->CUSTNAME = "Customer " + std::to_string(i % 5000);
            CLV->PRIORITY = static_cast<std::uint8_t>(i % 5);
            CLV->PROBABST = "The printer on the second floor prints blank pages";
            // Odd numbers old, even ones recent.
            CLV->SDATE = today() - (i % 2 ? kDays + 1 + static_cast<std::int32_t>(i % 700) : i % kDays);
        });
    });
}

// 100 inactive customers among `rows` active ones; each inactive one has one
// call, ticket, request and workstation, the active ones the rest.
fs::path customers(std::int64_t rows) {
    return with_profile("purge-customers-" + std::to_string(rows), [rows] {
        auto name = [](std::int64_t i) { return "Customer " + std::to_string(i); };
        bulk(FILECSDB, rows, [&](std::int64_t i) {
            CDB->CNUM = static_cast<std::int32_t>(i);
            CDB->CNAME = name(i);
            CDB->USRDATE = i <= 100 ? today() - 400 : today();
        });
        bulk(FILECSRV, rows, [&](std::int64_t i) {
            CSR->CALLNUM = static_cast<std::int32_t>(i);
            CSR->CUSTNAME = name(i);
            CSR->OPNDATE = today() - 500;
        });
        bulk(FILECSPT, rows, [&](std::int64_t i) {
            CSP->SUPNUM = static_cast<std::int32_t>(i);
            CSP->CUSTNAME = name(i);
            CSP->OPNDATE = today() - 500;
        });
        bulk(FILERQST, rows, [&](std::int64_t i) {
            RQT->REQNUM = static_cast<std::int32_t>(i);
            RQT->CUSTNAME = name(i);
            RQT->OPNDATE = today() - 500;
        });
        // Workstations name active customers only: an inactive one who
        // still held one would be kept.
        bulk(FILEWKST, rows, [&](std::int64_t i) {
            WKS->ASSETID = static_cast<std::int32_t>(i);
            WKS->WKSNAME = "PC-" + std::to_string(i);
            WKS->CUSTNAME = name(i + 100);
        });
    });
}

// 20,000 purchases, ten lines each; the first `old` closed long ago.
fs::path purchases(std::int64_t old) {
    return with_profile("purge-purchases-" + std::to_string(old), [old] {
        bulk(FILEPRSM, 20000, [&](std::int64_t i) {
            PSM->PRNUM = static_cast<std::int32_t>(i);
            PSM->STATUS = "C";
            PSM->CDATE = i <= old ? today() - 400 : today();
        });
        bulk(FILEPRDT, 200000, [](std::int64_t i) {
            PDT->PRNUM = static_cast<std::int32_t>((i - 1) / 10 + 1);
            PDT->ITMNAME = "Item " + std::to_string(i);
        });
    });
}

// What a run must leave: a figure over rows the purge did not remove would
// mean nothing.
struct Left {
    const rt::TableDecl& table;
    std::int64_t rows;
};

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Runs the purge on a fresh copy of `data`; answers the seconds it took,
// and adds the processor seconds to `cpu`.
double purge(benchmark::State& state, const fs::path& data, void (*procedure)(), const char* confirmation, Left left,
             double& cpu) {
    state.PauseTiming();
    benchsupport::work_copy(data, "purge-work");
    dict::clear_program_data();
    USER_GROUP.USERID = "BENCH";
    rt::testing::Driver d;
    d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(9));
    d.start(procedure);
    auto w = d.window(confirmation);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = cpu_seconds();
    w.press(cf::OK);  // the whole purge runs within this step
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    cpu += cpu_seconds() - cpu_start;
    state.PauseTiming();
    if (d.pending()) state.SkipWithError("the purge left rows behind");
    rt::Table& t = rt::table(left.table);
    t.open();
    if (t.records() != left.rows) state.SkipWithError("the purge did not remove the rows it should");
    t.close();
    state.ResumeTiming();
    return took.count();
}

void BM_PurgeArchive(benchmark::State& state) {
    const fs::path data = archive(state.range(0));
    double seconds = 0, cpu = 0;
    for (auto _ : state)
        seconds += purge(state, data, BLDPGARCH, "Archive Purge Confirmation", {FILECLRV, state.range(0) / 2}, cpu);
    const double rows = static_cast<double>(state.range(0) / 2) * static_cast<double>(state.iterations());
    state.counters["rows_deleted_per_s"] = rows / seconds;
    state.counters["rows_deleted_per_cpu_s"] = rows / cpu;
}

void BM_PurgeCustomers(benchmark::State& state) {
    const fs::path data = customers(state.range(0));
    double seconds = 0, cpu = 0;
    for (auto _ : state)
        seconds += purge(state, data, BLDPGCUST, "Customer Purge Confirmation", {FILECSDB, state.range(0) - 100}, cpu);
    state.counters["ms_per_customer"] = seconds * 1000 / 100 / static_cast<double>(state.iterations());
}

void BM_PurgePurchases(benchmark::State& state) {
    const fs::path data = purchases(state.range(0));
    double seconds = 0, cpu = 0;
    for (auto _ : state)
        seconds +=
            purge(state, data, BLDPGPRQ, "Purchasing Purge Confirmation", {FILEPRSM, 20000 - state.range(0)}, cpu);
    state.counters["ms_per_purchase"] =
        seconds * 1000 / static_cast<double>(state.range(0)) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_PurgeArchive)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgeCustomers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgePurchases)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
