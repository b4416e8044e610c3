// The customer cache build of the day's first sign-on (BLDACUST) on a
// customer master of 1,000, 10,000 and 100,000 rows, nine in ten active;
// yesterday's cache holds the active ones, one in a hundred marked changed,
// so the build writes those back first. The purge switch is off: the purge
// of inactive customers is measured in bench_purges.
//
// Counters: `cpu_us_per_customer` (processor time, the figure to compare
// on a loaded machine) and `wall_us_per_customer`, each of the build and
// the closing of its databases. Each run works on a fresh copy of the
// dataset (the copy is not timed). `slope_ratio` runs every build in a
// process of its own. Datasets are kept in $VLMAN_BENCH_DIR (default
// /tmp/vlman-bench).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// The tables' declarations, in short: a dataset made under others would be
// converted inside the timed build (a key added since is built there), so
// its name carries them and a changed dictionary makes a new one.
std::string declared() {
    std::string d;
    for (const rt::TableDecl* t : {&FILECSDB, &FILECUST, &FILESTUP}) d += t->field_signature() + t->key_signature();
    return std::to_string(std::hash<std::string>{}(d) % 1000000);
}

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "customer-cache-" + std::to_string(n) + "-" + declared(), n,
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

// One build over a fresh copy of `data`; answers its processor and wall
// seconds and the customers cached.
struct Build {
    double cpu = 0, wall = 0;
    std::int64_t cached = 0;
};
Build build(const fs::path& data) {
    benchsupport::work_copy(data, "customer-cache-work");
    dict::clear_program_data();
    USER_GROUP.USERID = "BENCH";
    rt::testing::Driver d;
    d.set_now(std::chrono::sys_days{std::chrono::year{2030} / 3 / 4} + std::chrono::hours(9));
    Build b;
    d.start([&] {
        const double c0 = cpu_seconds();
        const auto w0 = std::chrono::steady_clock::now();
        BLDACUST();
        // The close copies the build's pages from the log into the files.
        // A large build's commit does that itself; a small one leaves it to
        // the close, which is its work all the same.
        rt::release_databases();
        b.cpu = cpu_seconds() - c0;
        b.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
        rt::Table& cus = rt::table(FILECUST);
        cus.open();
        b.cached = cus.records();
        cus.close();
    });
    return b;
}

// One build of the dataset of n customers in a process of its own (this
// program with --build n), as a sign-on's build runs: none finds the memory
// a larger one before it grew. The cached count is negative on a failure.
Build build_apart(std::int64_t n) {
    Build b;
    b.cached = -1;
    const std::string cmd = "/proc/" + std::to_string(getpid()) + "/exe --build " + std::to_string(n);
    // The child's build removes the work copy this process may stand in.
    fs::current_path(benchsupport::bench_root());
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return b;
    long long cached = -1;
    const bool read = std::fscanf(p, "%lf %lf %lld", &b.cpu, &b.wall, &cached) == 3;
    if (pclose(p) == 0 && read) b.cached = cached;
    return b;
}

// Linearity as a slope: the processor time added per customer from 10,000
// to 100,000 over that from 1,000 to 10,000, so that the fixed start-up
// cancels out. Three rounds, the sizes in a turning order, each build in a
// process of its own; `slope_ratio` the median of the rounds'.
void BM_CustomerCacheSlope(benchmark::State& state) {
    const std::int64_t sizes[] = {1000, 10000, 100000};
    for (const std::int64_t n : sizes) dataset(n);
    std::vector<double> ratios;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            double cpu[3] = {};
            for (int k = 0; k < 3; ++k) {
                const int i = (round + k) % 3;
                const Build b = build_apart(sizes[i]);
                if (b.cached != sizes[i] - sizes[i] / 10) {
                    state.SkipWithError("the cache does not hold the active customers");
                    return;
                }
                cpu[i] = b.cpu;
            }
            ratios.push_back(((cpu[2] - cpu[1]) / 90000) / ((cpu[1] - cpu[0]) / 9000));
        }
    }
    state.counters["slope_ratio"] = benchsupport::median(ratios);
}

// The median of five builds, so that one build the machine slowed does not
// move the figure.
void BM_CustomerCacheBuild(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const fs::path data = dataset(n);
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        state.PauseTiming();
        const Build b = build(data);
        if (b.cached != n - n / 10) state.SkipWithError("the cache does not hold the active customers");
        cpu.push_back(b.cpu * 1e6 / static_cast<double>(n));
        wall.push_back(b.wall * 1e6 / static_cast<double>(n));
        state.ResumeTiming();
    }
    state.counters["cpu_us_per_customer"] = benchsupport::median(cpu);
    state.counters["wall_us_per_customer"] = benchsupport::median(wall);
}

BENCHMARK(BM_CustomerCacheBuild)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CustomerCacheSlope)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // One build in a process of its own: its figures on one line.
    if (argc == 3 && std::string_view(argv[1]) == "--build") {
        const Build b = build(dataset(std::atoll(argv[2])));
        std::printf("%f %f %lld\n", b.cpu, b.wall, static_cast<long long>(b.cached));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
