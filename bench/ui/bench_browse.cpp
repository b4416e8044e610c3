// The browse engine headless over a generated FILEIPAD of 10,000 and
// 1,000,000 entries: opening UPDIPADR, paging down, going to the end,
// dragging the thumb to the middle and locating a typed digit; beside them
// the raw SQLite query for one page of the same rows. Databases are kept in
// $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and reused between runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/dataset.h"
#include "assets/ipaddress.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "runtime/core/layout.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/table/table.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "Update IP Address Database";

// The rows UPDIPADR's list shows (124 dialog units high, with headings).
int page_rows() { return rt::layout::list_rows(rt::WindowDef{}.font, 124, true); }

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "ipad-" + std::to_string(n), n,
        []() -> rt::Table& { return rt::table(FILEIPAD); },
        [n](rt::Table& t, std::int64_t i) {
            t.clear();
            // Addresses spread over the first parts 1 to 254.
            std::int64_t a = 1 + (i * 254) / (n + 1);
            t.field("IPADDRESS").set(static_cast<double>(a * 1000000000LL + i));
            t.field("DEVNAME").set("DEV" + std::to_string(i * 7919 % 1000003));
            t.field("DEVTYPE").set(i % 3 ? "Workstation" : "Printer");
            t.field("ASSETID").set(i);
            t.field("MODEL").set("Model " + std::to_string(i % 97));
        });
}

void enter(std::int64_t n) {
    fs::path dir = dataset(n);
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

void max_rss(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["maxrss_kb"] = static_cast<double>(u.ru_maxrss);
}

void BM_Open(benchmark::State& state) {
    enter(state.range(0));
    for (auto _ : state) {
        rt::testing::Driver d;
        d.start(UPDIPADR);
        auto w = d.window(kTitle);
        benchmark::DoNotOptimize(w.rows(1));
        w.close();
    }
    max_rss(state);
}

// One step on an open list, timed alone.
template <class Step>
void on_list(benchmark::State& state, Step step) {
    enter(state.range(0));
    rt::testing::Driver d;
    d.start(UPDIPADR);
    auto w = d.window(kTitle);
    for (auto _ : state) step(w);
    max_rss(state);
    state.counters["rows"] = w.rows(1);
    w.close();
}

// A step that reads nothing (the list takes the focus): what the headless
// front end costs per step, to be taken off the steps below.
void BM_DriverStep(benchmark::State& state) {
    on_list(state, [](rt::testing::WindowHandle& w) { w.focus_on(1); });
}

void BM_PageDown(benchmark::State& state) {
    int k = 0;
    on_list(state, [&](rt::testing::WindowHandle& w) {
        if (++k % 100 == 0) w.scroll(1, rt::Event::ScrollTop);  // a hundred pages, then again
        w.scroll(1, rt::Event::PageDown);
    });
}

void BM_ToEndAndTop(benchmark::State& state) {
    on_list(state, [](rt::testing::WindowHandle& w) {
        w.scroll(1, rt::Event::ScrollBottom);
        w.scroll(1, rt::Event::ScrollTop);
    });
}

void BM_DragToMiddle(benchmark::State& state) {
    on_list(state, [](rt::testing::WindowHandle& w) {
        w.drag(1, 50);
        w.drag(1, 0);
    });
}

void BM_LocateTypedDigit(benchmark::State& state) {
    on_list(state, [](rt::testing::WindowHandle& w) {
        w.key(1, '7', '7');
        w.key(1, '2', '2');
    });
}

// The raw query for one page of the same rows, from a key value forwards.
void BM_RawPageQuery(benchmark::State& state) {
    fs::path dir = dataset(state.range(0));
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "vlman.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    const std::string sql = "SELECT * FROM FILEIPAD WHERE IPADDRESS >= ? AND IPADDRESS <> 0 ORDER BY IPADDRESS LIMIT " +
                            std::to_string(page_rows());
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_close(db);
        return;
    }
    std::int64_t k = 0;
    for (auto _ : state) {
        sqlite3_bind_double(s, 1, static_cast<double>((++k * 37 % 254 + 1) * 1000000000LL));
        int rows = 0;
        while (sqlite3_step(s) == SQLITE_ROW) ++rows;
        benchmark::DoNotOptimize(rows);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    state.counters["rows"] = page_rows();
}

}  // namespace

BENCHMARK(BM_RawPageQuery)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Open)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverStep)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageDown)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToEndAndTop)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragToMiddle)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LocateTypedDigit)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
