// The report procedure engine headless: PRTWKSTAT over generated FILEWKST
// tables, from the menu's start to the preview.
//
// BM_PrtWkstatToPreview runs on the virtual clock, where a timer event is one
// step of the driver and no time passes waiting for it: the engine's own
// work (records per second, timer events taken).
//
// BM_PrtWkstatGrowth sets three sizes' runs on the virtual clock side by
// side, in turn, for the growth of the time per record with the fixed
// start-up left out.
//
// BM_PrtWkstatRealClock runs the 100,000-record list on the real clock, the
// progress window's timer firing every hundredth of a second as on the
// desktop, and sets beside it the engine's own work on the same table
// measured in the same run, warmed alike and alternating, medians of three:
// `engine_s`, `real_s` and the ratio `vs_engine`.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The workstation list, the row of the asset lists the frame starts.
void workstation_list() {
    for (const ui::ListReport& r : inventory_reports::asset_lists().rows())
        if (r.procedure == "PRTWKSTAT") ui::run(r);
}


constexpr const char* kPreview = "Report Preview";
constexpr const char* kProgress = "Generating Report";

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "wkst-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILEWKST);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;  // names out of insertion order
            t.field(WKS.WKSID).set(i);
            t.field(WKS.WKSNAME).set("WS" + std::to_string(k));
            t.field(WKS.MODEL).set("Desk Tower " + std::to_string(i % 97));
            t.field(WKS.ASSETID).set(i);
            t.field(WKS.SERIALID).set("SN" + std::to_string(i));
            t.field(WKS.IPADDRESS).set(static_cast<double>(10000000000LL + i));
            t.field(WKS.CUSTNAME).set("Customer " + std::to_string(i % 211));
            t.field(WKS.DEPTNAME).set("Department " + std::to_string(i % 23));
        });
}

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

// Runs until the preview shows (true) or the progress window is gone;
// counts the timer events given.
bool to_preview_virtual(rt::testing::Driver& d, std::int64_t& events) {
    events = 0;
    while (!d.has_window(kPreview) && d.has_window(kProgress)) {
        d.advance(std::chrono::milliseconds(10));
        ++events;
    }
    return d.has_window(kPreview);
}

// The same on the runtime's real clock: sleeps until the next timer is due,
// fires it and runs, as the desktop's event loop does.
bool to_preview_real(rt::testing::Driver& d, std::int64_t& events) {
    rt::Runtime& r = d.runtime();
    events = 0;
    while (!d.has_window(kPreview) && d.has_window(kProgress)) {
        if (auto due = r.next_due(); due && *due > r.now())
            std::this_thread::sleep_for(std::chrono::milliseconds(*due - r.now()));
        r.fire_due();
        d.run();
        ++events;
    }
    return d.has_window(kPreview);
}

void leave_preview(rt::testing::Driver& d) { d.window(kPreview).press(reportpreview::EXITBUTTON); }

void BM_PrtWkstatToPreview(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    enter(dataset(n));
    std::int64_t events = 0, pages = 0;
    for (auto _ : state) {
        rt::testing::Driver d;
        d.start(workstation_list);
        if (!to_preview_virtual(d, events)) {
            state.SkipWithError("no preview");
            return;
        }
        pages = d.window(kPreview).window()->count();
        leave_preview(d);
    }
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["timer_events"] = static_cast<double>(events);
    benchmark::DoNotOptimize(pages);
}

// The list at three sizes on the virtual clock, the sizes in a turning
// order, seven rounds, each run from a fresh entry to its dataset (no size
// reads through a connection the one before it warmed): the growth of the
// processor time per record is the median of the rounds' slopes from the
// middle size to the largest over the smallest to the middle, so that the
// window's fixed start-up is left out; the wall one beside it.
void BM_PrtWkstatGrowth(benchmark::State& state) {
    constexpr int kRounds = 7;
    const std::int64_t least = state.range(0), few = state.range(1), many = state.range(2);
    for (const std::int64_t n : {least, few, many}) dataset(n);
    auto once = [](std::int64_t n) {
        enter(dataset(n));
        rt::testing::Driver d;
        benchsupport::Run r;
        std::int64_t events = 0;
        const auto w0 = Clock::now();
        const double c0 = benchsupport::process_cpu_s();
        d.start(workstation_list);
        if (!to_preview_virtual(d, events)) return r;
        r.cpu_s = benchsupport::process_cpu_s() - c0;
        r.wall_s = std::chrono::duration<double>(Clock::now() - w0).count();
        leave_preview(d);
        return r;
    };
    benchsupport::Slopes g;
    for (auto _ : state)
        if (!benchsupport::slopes(kRounds, once, least, few, many, g)) return state.SkipWithError("no preview");
    using benchsupport::Run;
    state.counters["cpu_per_record_growth"] = g.cpu_growth;
    state.counters["wall_per_record_growth"] = g.wall_growth;
    state.counters["records_per_cpu_s"] = static_cast<double>(many) / benchsupport::median_of(g.many, &Run::cpu_s);
    state.counters["rounds"] = kRounds;
}

void BM_PrtWkstatRealClock(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    enter(dataset(n));
    std::int64_t events = 0;
    // Seconds from the start to the preview on either clock; negative when
    // no preview came.
    auto to_preview = [&](bool real) {
        rt::testing::Driver d;
        if (real) d.runtime().set_clock({});  // the runtime's own monotonic clock
        const auto t0 = Clock::now();
        d.start(workstation_list);
        const bool ok = real ? to_preview_real(d, events) : to_preview_virtual(d, events);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) return -1.0;
        leave_preview(d);
        return s;
    };
    // The baseline is the same run with no time spent waiting for the
    // timer.
    benchsupport::Paired p;
    for (auto _ : state) {
        if (!benchsupport::alternate(
                3, [&] { return to_preview(true); }, [&] { return to_preview(false); }, p))
            return state.SkipWithError("no preview");
    }
    state.counters["timer_events"] = static_cast<double>(events);
    state.counters["engine_s"] = p.baseline_s;
    state.counters["real_s"] = p.program_s;
    state.counters["vs_engine"] = p.baseline_s > 0 ? p.program_s / p.baseline_s : 0;
}

}  // namespace

BENCHMARK(BM_PrtWkstatToPreview)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrtWkstatGrowth)->Args({5000, 25000, 100000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrtWkstatRealClock)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
