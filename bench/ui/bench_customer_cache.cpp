// The customer cache build of the day's first sign-on (BLDACUST) on a
// customer master of 1,000, 10,000 and 100,000 rows, nine in ten active;
// yesterday's cache holds the active ones, one in a hundred marked changed,
// so the build writes those back first. The purge switch is off: the purge
// of inactive customers is measured in bench_purges.
//
// Counters: `cpu_us_per_customer` (processor time, the figure to compare
// on a loaded machine) and `wall_us_per_customer`. Each run works on a
// fresh copy of the dataset (the copy is not timed). Datasets are kept in
// $VLMAN_BENCH_DIR (default /tmp/vlman-bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/customer_cache.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"

namespace fs = std::filesystem;

namespace {

// The day of the build; the cache was written before it, so it is rebuilt.
rt::Date today() { return rt::date(3, 4, 2030); }
constexpr int kDays = 30;

std::string name(std::int64_t i) { return "Customer " + std::to_string(i); }
bool active(std::int64_t i) { return i % 10 != 0; }

void fill_master(std::int64_t i) {
    CDB->CNUM = static_cast<std::int32_t>(i);
    CDB->CNAME = name(i);
    CDB->CADDR1 = std::to_string(i) + " Main Street";
    CDB->CCITY = "Springfield";
    CDB->CPHONE.set_units(5550000 + i % 10000);
    CDB->EMAIL = "customer" + std::to_string(i) + "@example.com";
    CDB->DNUM = static_cast<std::int32_t>(i % 50 + 1);
    CDB->DNAME = "Department " + std::to_string(i % 50 + 1);
    CDB->CMPNUM = 1;
    CDB->CMPNAME = "Bench";
    CDB->USRDATE = active(i) ? today() - static_cast<std::int32_t>(i % kDays) : today() - 400;
}

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "customer-cache-" + std::to_string(n), n,
        [n]() -> rt::Table& {
            rt::Table& stp = rt::table(FILESTUP);
            stp.create();
            stp.open();
            stp.clear();
            STP->CMPNAME = "Bench";
            STP->CUSTDAYS = kDays;
            stp.add();
            stp.close();
            // Yesterday's cache: the active customers, every hundredth marked.
            rt::Table& cus = rt::table(FILECUST);
            cus.create();
            cus.open();
            rt::begin_transaction({&cus}, 10);
            for (std::int64_t i = 1; i <= n; ++i) {
                if (!active(i)) continue;
                cus.clear();
                CUS->CNUM = static_cast<std::int32_t>(i);
                CUS->CNAME = name(i);
                CUS->CPHONE.set_units(5551234);
                CUS->USRDATE = today() - 1;
                CUS->CMPNUM = 1;
                CUS->CMPNAME = "Bench";
                CUS->DNUM = static_cast<std::int32_t>(i % 50 + 1);
                CUS->DNAME = "Department " + std::to_string(i % 50 + 1);
                if (i % 100 == 1) CUS->SWITCH01 = "Change Record";
                cus.add();
            }
            rt::commit();
            cus.close();
            return rt::table(FILECSDB);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            fill_master(i);
        });
}

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

void BM_CustomerCacheBuild(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const fs::path data = dataset(n);
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        benchsupport::work_copy(data, "customer-cache-work");
        dict::clear_program_data();
        USER_GROUP.USERID = "BENCH";
        rt::testing::Driver d;
        d.set_now(std::chrono::sys_days{std::chrono::year{2030} / 3 / 4} + std::chrono::hours(9));
        std::int64_t cached = 0;
        double c0 = 0, c1 = 0;
        std::chrono::steady_clock::time_point w0, w1;
        state.ResumeTiming();
        d.start([&] {
            c0 = cpu_seconds();
            w0 = std::chrono::steady_clock::now();
            BLDACUST();
            c1 = cpu_seconds();
            w1 = std::chrono::steady_clock::now();
            rt::Table& cus = rt::table(FILECUST);
            cus.open();
            cached = cus.records();
            cus.close();
        });
        state.PauseTiming();
        if (cached != n - n / 10) state.SkipWithError("the cache does not hold the active customers");
        cpu += c1 - c0;
        wall += std::chrono::duration<double>(w1 - w0).count();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations()) * static_cast<double>(n);
    state.counters["cpu_us_per_customer"] = cpu * 1e6 / runs;
    state.counters["wall_us_per_customer"] = wall * 1e6 / runs;
}

BENCHMARK(BM_CustomerCacheBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
