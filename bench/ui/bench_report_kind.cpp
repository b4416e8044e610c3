// The report procedure engine headless: PRTWKSTAT over generated FILEWKST
// tables of 25,000, 50,000 and 100,000 workstations, from the menu's start
// to the preview, on the virtual clock (one timer event is one step of the
// driver). Counters: records per second of the run's wall time, the timer
// events it took, and the time the same run needs at least on the real
// clock, where the progress window's timer fires every hundredth of a
// second. Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench)
// and reused between runs.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/dataset.h"
#include "assets/reports.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;

namespace {

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "wkst-" + std::to_string(n), n,
        []() -> rt::Table& {
            rt::Table& stp = dict::table(FILESTUP);
            stp.create();
            stp.open();
            stp.clear();
            stp.field("CMPNAME").set("Bench Services");
            stp.add();
            stp.close();
            return dict::table(FILEWKST);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;  // names out of insertion order
            t.field("WKSID").set(i);
            t.field("WKSNAME").set("WS" + std::to_string(k));
            t.field("MODEL").set("Desk Tower " + std::to_string(i % 97));
            t.field("ASSETID").set(i);
            t.field("SERIALID").set("SN" + std::to_string(i));
            t.field("IPADDRESS").set(static_cast<double>(10000000000LL + i));
            t.field("CUSTNAME").set("Customer " + std::to_string(i % 211));
            t.field("DEPTNAME").set("Department " + std::to_string(i % 23));
        });
}

void BM_PrtWkstatToPreview(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    fs::path dir = dataset(n);
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
    std::int64_t events = 0, pages = 0;
    for (auto _ : state) {
        rt::testing::Driver d;
        d.start(PRTWKSTAT);
        events = 0;
        while (!d.has_window("Report Preview") && d.has_window("Generating Report")) {
            d.advance(std::chrono::milliseconds(10));
            ++events;
        }
        if (!d.has_window("Report Preview")) {
            state.SkipWithError("no preview");
            return;
        }
        pages = d.window("Report Preview").window()->count();
        d.window("Report Preview").press(reportpreview::EXITBUTTON);
    }
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["timer_events"] = static_cast<double>(events);
    // On the real clock the timer alone takes this long: 25 records per hundredth of a second.
    state.counters["real_clock_min_s"] = static_cast<double>(events) * 0.01;
    benchmark::DoNotOptimize(pages);
}

}  // namespace

BENCHMARK(BM_PrtWkstatToPreview)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
