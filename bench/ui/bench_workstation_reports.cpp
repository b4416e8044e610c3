// The workstations-by-department driver BLDDPWKST headless on the virtual
// clock over generated workstations in 1,000 departments, the printer
// replaced by one that takes the page list and prints nothing; beside it, in
// the same run, the one report of all the workstations (PRTWKSTAT to its
// preview), alternating: `total_ms` per run and `vs_one_report`, the ratio
// of the two. Run over 25,000, 50,000 and 100,000 workstations to see it
// grow linearly; and the driver alone at 25,000 and 100,000, alternating,
// for its growth.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/workstation_reports.h"
#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kDepartments = 1000;

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "wkst-dept-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            rt::Table& dep = rt::table(FILEDEPT);
            dep.create();
            dep.open();
            for (int d = 1; d <= kDepartments; ++d) {
                dep.clear();
                DEP->DNUM = d;
                DEP->DNAME = "Department " + std::to_string(100000 + d * 7919 % 100003);
                dep.add();
            }
            dep.close();
            return rt::table(FILEWKST);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            WKS->WKSID = "ID" + std::to_string(i);
            WKS->WKSNAME = "WS" + std::to_string(k);
            WKS->MODEL = "Desk Tower " + std::to_string(i % 97);
            WKS->ASSETID = static_cast<std::int32_t>(i);
            WKS->SERIALID = "SN" + std::to_string(i);
            WKS->IPADDRESS = static_cast<double>(10000000000LL + i);
            WKS->DEPTID = static_cast<std::int16_t>(i % kDepartments + 1);
            WKS->CUSTNAME = "Customer " + std::to_string(i % 211);
            WKS->DEPTNAME = "Department " + std::to_string(i % kDepartments + 1);
        });
}

// Takes each job's page list and prints nothing.
class PageListOutput : public rt::report::Printer {
public:
    PageListOutput() { rt::report::set_current_printer(this); }
    ~PageListOutput() override { rt::report::set_current_printer(nullptr); }
    bool print(const rt::report::PrintJob& job) override {
        ++jobs;
        pages += static_cast<std::int64_t>(job.pages.size());
        return true;
    }
    std::string device_name() const override { return "Page list"; }
    std::int64_t jobs = 0, pages = 0;
};

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

// Each run enters the dataset afresh, so the driver and the one report both
// start from released databases.
benchsupport::Run one_report(const fs::path& dir) {
    enter(dir);
    rt::testing::Driver d;
    benchsupport::Run run;
    const auto t0 = Clock::now();
    const double c0 = benchsupport::process_cpu_s();
    d.start([] {
        for (const ui::ListReport& r : inventory_reports::asset_lists().rows())
            if (r.procedure == "PRTWKSTAT") ui::run(r);
    });
    while (!d.has_window("Report Preview") && d.has_window("Generating Report")) d.advance(std::chrono::milliseconds(10));
    if (!d.has_window("Report Preview")) return run;
    run.cpu_s = benchsupport::process_cpu_s() - c0;
    run.wall_s = std::chrono::duration<double>(Clock::now() - t0).count();
    d.window("Report Preview").press(reportpreview::EXITBUTTON);
    return run;
}

benchsupport::Run by_department(const fs::path& dir) {
    enter(dir);
    rt::testing::Driver d;
    benchsupport::Run r;
    const auto t0 = Clock::now();
    const double c0 = benchsupport::process_cpu_s();
    d.start(BLDDPWKST);
    while (!d.titles().empty()) d.advance(std::chrono::milliseconds(10));
    r.cpu_s = benchsupport::process_cpu_s() - c0;
    r.wall_s = std::chrono::duration<double>(Clock::now() - t0).count();
    return r;
}

// The driver and the one report alternate, seven pairs: `vs_one_report` is
// the median of the pairs' ratios of processor time (the work is all in
// this process), `wall_vs_one_report` the same on the wall clock, and
// `total_ms` and `one_report_ms` the sides' median wall times.
void BM_ByDepartment(benchmark::State& state) {
    constexpr int kPairs = 7;
    const std::int64_t n = state.range(0);
    const fs::path dir = dataset(n);
    PageListOutput out;
    std::vector<benchsupport::Run> program, baseline;
    for (auto _ : state)
        if (!benchsupport::pairs(
                kPairs, [&] { return by_department(dir); }, [&] { return one_report(dir); }, program, baseline))
            return state.SkipWithError("no preview");
    using benchsupport::Run;
    const double total = benchsupport::median_of(program, &Run::wall_s) * 1000;
    state.counters["total_ms"] = total;
    state.counters["one_report_ms"] = benchsupport::median_of(baseline, &Run::wall_s) * 1000;
    state.counters["vs_one_report"] = benchsupport::median_ratio(program, baseline, &Run::cpu_s);
    state.counters["wall_vs_one_report"] = benchsupport::median_ratio(program, baseline, &Run::wall_s);
    state.counters["pairs"] = kPairs;
    state.counters["jobs"] = static_cast<double>(out.jobs) / kPairs;
    state.counters["us_per_workstation"] = total * 1000 / static_cast<double>(n);
}

// The driver's linearity with its fixed start-up left out: its runs at
// 5,000, 25,000 and 100,000 workstations in a turning order, seven rounds,
// so that all meet the machine alike (single runs of two sizes a benchmark
// apart moved the ratio by a quarter): `growth` is four times the median of
// the rounds' slopes of wall time from 25,000 to 100,000 over 5,000 to
// 25,000 (what the whole time's ratio of a linear work with no start-up
// is: at most four), `cpu_growth` the same in processor time.
void BM_ByDepartmentGrowth(benchmark::State& state) {
    constexpr int kRounds = 7;
    for (const std::int64_t n : {5000, 25000, 100000}) dataset(n);
    PageListOutput out;
    benchsupport::Slopes g;
    for (auto _ : state)
        (void)benchsupport::slopes(
            kRounds, [&](std::int64_t n) { return by_department(dataset(n)); }, 5000, 25000, 100000, g);
    if (out.jobs != 3 * kRounds * kDepartments) return state.SkipWithError("a driver run printed too few reports");
    state.counters["growth"] = 4 * g.wall_growth;
    state.counters["cpu_growth"] = 4 * g.cpu_growth;
    state.counters["rounds"] = kRounds;
}

}  // namespace

BENCHMARK(BM_ByDepartmentGrowth)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ByDepartment)->Arg(25000)->Arg(50000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
