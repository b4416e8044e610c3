// The browse engine headless over a generated FILEIPAD of 1,000 and
// 1,000,000 entries (UPDIPADR in IP address order), and over the help desk's
// archive of 1,000,000 calls (ARCHHPDK, page down), each step set against
// the raw SQLite query that does the same reading in the same run:
//
//   page down     one page forward from the last row shown, restarting at
//                 the top before the walk could run off the end (both sides)
//   to end        the last page, then the first page
//   drag          the page at the middle value, then the first page
//   typed locate  the page at the first address part 7, then 2
//
// The raw side reads what the list shows (its columns, the key, row id and
// version) with the same keyset seeks, on a connection with the layer's page
// cache. Each row runs `rounds` rounds (VLMAN_BENCH_ROUNDS, default 9); a
// round times a batch of raw steps and the same batch of engine steps, which
// goes first alternating from round to round.
// The counters are medians over the rounds: `engine_us` and `raw_us` per
// step and `ratio`, the median of the rounds' engine/raw ratios, on the wall
// clock; `cpu_ratio` the same on the thread's processor time, which holds
// steadier while other processes load the machine. Every engine step also
// carries the headless front end's own cost of a step (BM_DriverStep).
//
// Under callgrind, where wall time means little, the steps run in the
// functions raw_steps() and engine_steps(); their inclusive instruction
// counts give the same ratio.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
//
// Measured (release, medians of 9, three runs on an 8-core machine loaded by
// other builds and tests), processor-time ratios at 1,000 / 1,000,000 rows:
//   page down 1.33-1.39 / 1.33-1.39   to end 1.34-1.42 / 1.36-1.43
//   drag 1.35-1.39 / 1.35-1.44         typed locate 1.35-1.39 / 1.39-1.49
// (drag 1.46-1.52 and typed locate 1.43-1.60 while every row of a page made
// its position and every opening built a new view).
// Opening the list at 1,000,000 rows: 0.9 ms (56-93 ms while the opening
// scanned an index of our own for a non-empty key).
// The archive's page down, newest call first: 1.42-1.47 (1.77-1.94 while
// every row's mark hashed the fields of every key of the archive).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "desk/archives.h"
#include "masters/ipaddress.h"
#include "runtime/core/layout.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

using benchsupport::rounds;
using benchsupport::median;

namespace {

constexpr const char* kTitle = "Update IP Address Database";

// The most rows UPDIPADR's list can show (124 dialog units high, with
// headings); its scroll bar across takes some.
int page_rows() { return rt::layout::list_rows(rt::WindowDef{}.font, 124, true); }

// The k-th address of n in address order: first parts 1 to 254.
double address(std::int64_t k, std::int64_t n) {
    const std::int64_t a = 1 + (k * 254) / (n + 1);
    return static_cast<double>(a * 1000000000LL + k);
}

// Entries are registered in no particular address order, as at a site: the
// i-th entry takes the address of rank (i * 7919) mod n + 1.
fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "ipad-mixed-" + std::to_string(n), n, []() -> rt::Table& { return rt::table(FILEIPAD); },
        [n](rt::Table& t, std::int64_t i) {
            t.clear();
            t.field(IPA.IPADDRESS).set(address(i * 7919 % n + 1, n));
            t.field(IPA.DEVNAME).set("DEV" + std::to_string(i * 7919 % 1000003));
            t.field(IPA.DEVTYPE).set(i % 3 ? "Workstation" : "Printer");
            t.field(IPA.ASSETID).set(i);
            t.field(IPA.MODEL).set("Model " + std::to_string(i % 97));
            t.field(IPA.CNAME).set("Customer " + std::to_string(i % 211));
            t.field(IPA.DNAME).set("Department " + std::to_string(i % 23));
        });
}

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

// The raw queries: the list's columns, its key, row id and version, in IP
// address order, with the keyset seeks a person would write.
class Raw {
public:
    Raw(const fs::path& dir, std::int64_t cache_size)
        : db_(benchsupport::raw_connection(dir / "vlman.db", true, cache_size)) {
        const std::string select =
            "SELECT \"_rid\", \"_ver\", \"IPADDRESS\", \"DEVNAME\", \"DEVTYPE\", \"ASSETID\", \"MODEL\", \"CNAME\", "
            "\"DNAME\" FROM FILEIPAD WHERE (\"IPADDRESS\" <> 0)";
        first_ = prepare(select + " ORDER BY \"IPADDRESS\", \"_rid\" LIMIT ?1");
        last_ = prepare(select + " ORDER BY \"IPADDRESS\" DESC, \"_rid\" DESC LIMIT ?1");
        after_ =
            prepare(select + " AND (\"IPADDRESS\", \"_rid\") > (?2, ?3) ORDER BY \"IPADDRESS\", \"_rid\" LIMIT ?1");
        from_ = prepare(select + " AND \"IPADDRESS\" >= ?2 ORDER BY \"IPADDRESS\", \"_rid\" LIMIT ?1");
    }
    ~Raw() {
        for (sqlite3_stmt* s : {first_, last_, after_, from_}) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;

    bool ok() const { return first_ && last_ && after_ && from_; }
    const char* error() const { return sqlite3_errmsg(db_); }

    void first_page(int rows) { run(first_, rows); }
    void last_page(int rows) { run(last_, rows); }
    void next_page(int rows) {
        sqlite3_bind_double(after_, 2, ip_);
        sqlite3_bind_int64(after_, 3, rid_);
        run(after_, rows);
    }
    void page_from(double value, int rows) {
        sqlite3_bind_double(from_, 2, value);
        run(from_, rows);
    }

private:
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
        return s;
    }
    // Each row's values copied out as the list keeps them.
    void run(sqlite3_stmt* s, int rows) {
        sqlite3_bind_int(s, 1, rows);
        while (sqlite3_step(s) == SQLITE_ROW) {
            rid_ = sqlite3_column_int64(s, 0);
            row_.ver = sqlite3_column_int64(s, 1);
            ip_ = sqlite3_column_double(s, 2);
            row_.asset = sqlite3_column_int64(s, 5);
            for (int c : {3, 4, 6, 7, 8}) {
                const void* p = sqlite3_column_text(s, c);
                const int len = std::min(sqlite3_column_bytes(s, c), 40);
                std::memset(row_.text, ' ', sizeof row_.text);
                if (p) std::memcpy(row_.text, p, static_cast<std::size_t>(len));
                benchmark::DoNotOptimize(row_);
            }
        }
        sqlite3_reset(s);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt *first_ = nullptr, *last_ = nullptr, *after_ = nullptr, *from_ = nullptr;
    double ip_ = 0;
    std::int64_t rid_ = 0;
    struct {
        std::int64_t ver, asset;
        char text[40];
    } row_{};
};

// The steps timed under callgrind by name.
[[gnu::noinline]] void raw_steps(const std::function<void(int)>& step, int count) {
    for (int k = 0; k < count; ++k) step(k);
}
[[gnu::noinline]] void engine_steps(const std::function<void(int)>& step, int count) {
    for (int k = 0; k < count; ++k) step(k);
}

// The thread's own processor time: on a loaded machine the wall clock also
// counts the time other processes held the processor.
double cpu_now_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

struct StepTime {
    double wall_us, cpu_us;
};

StepTime per_step(void (*steps)(const std::function<void(int)>&, int), const std::function<void(int)>& step,
                  int count) {
    const double c0 = cpu_now_us();
    const auto t0 = Clock::now();
    steps(step, count);
    const double wall = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    return {wall / count, (cpu_now_us() - c0) / count};
}

// Rounds of `count` raw steps and as many engine steps, which side goes
// first alternating from round to round, so neither always finds the
// other's pages fresh in the caches; their medians as the state's counters.
void step_rounds(benchmark::State& state, int count, const std::function<void(int)>& raw,
                 const std::function<void(int)>& engine) {
    std::vector<double> engine_us, raw_us, ratio, cpu_ratio;
    for (int round = 0; round < rounds(); ++round) {
        StepTime a{}, b{};
        for (bool raw_side : {round % 2 == 0, round % 2 == 1}) {
            if (raw_side) a = per_step(raw_steps, raw, count);
            else b = per_step(engine_steps, engine, count);
        }
        raw_us.push_back(a.wall_us);
        engine_us.push_back(b.wall_us);
        ratio.push_back(b.wall_us / a.wall_us);
        cpu_ratio.push_back(b.cpu_us / a.cpu_us);
    }
    state.counters["engine_us"] = median(engine_us);
    state.counters["raw_us"] = median(raw_us);
    state.counters["ratio"] = median(ratio);
    state.counters["cpu_ratio"] = median(cpu_ratio);
}

// One row of the table: rounds of raw steps and engine steps on the open list.
void compare(benchmark::State& state, int count, const std::function<void(Raw&, int, int)>& raw,
             const std::function<void(rt::testing::WindowHandle&, int)>& engine) {
    const std::int64_t n = state.range(0);
    const fs::path dir = dataset(n);
    enter(dir);
    rt::testing::Driver d;
    d.start(UPDIPADR);
    auto w = d.window(kTitle);
    const rt::Control& list = w.window()->control(1);
    const int rows = list.items;
    if (rows != rt::layout::list_rows(list.def, list.pos, w.window()->def().font) || rows > page_rows())
        state.SkipWithError("the list shows another number of rows");
    Raw r(dir, rt::detail::testing::cache_size(rt::table(FILEIPAD)));
    if (!r.ok()) {
        state.SkipWithError(r.error());
        w.close();
        return;
    }
    for (auto _ : state)
        step_rounds(
            state, count, [&](int k) { raw(r, k, rows); }, [&](int k) { engine(w, k); });
    state.counters["rows"] = rows;
    w.close();
}

// Pages walked before both sides go back to the top: a hundred, or fewer
// when the table would end sooner.
int walk(std::int64_t n) { return static_cast<int>(std::min<std::int64_t>(100, n / page_rows() - 2)); }

void BM_PageDown(benchmark::State& state) {
    const int pages = walk(state.range(0));
    compare(
        state, 2000,
        [pages](Raw& r, int k, int rows) {
            if (k % pages == 0) r.first_page(rows);
            else r.next_page(rows);
        },
        [pages](rt::testing::WindowHandle& w, int k) {
            w.scroll(1, k % pages == 0 ? rt::Event::ScrollTop : rt::Event::PageDown);
        });
}

void BM_ToEnd(benchmark::State& state) {
    compare(
        state, 500,
        [](Raw& r, int, int rows) {
            r.last_page(rows);
            r.first_page(rows);
        },
        [](rt::testing::WindowHandle& w, int) {
            w.scroll(1, rt::Event::ScrollBottom);
            w.scroll(1, rt::Event::ScrollTop);
        });
}

void BM_Drag(benchmark::State& state) {
    const double middle = address(state.range(0) / 2, state.range(0));
    compare(
        state, 500,
        [middle](Raw& r, int, int rows) {
            r.page_from(middle, rows);
            r.first_page(rows);
        },
        [](rt::testing::WindowHandle& w, int) {
            w.drag(1, 50);
            w.drag(1, 0);
        });
}

void BM_TypedLocate(benchmark::State& state) {
    compare(
        state, 500,
        [](Raw& r, int, int rows) {
            r.page_from(7e9, rows);
            r.page_from(2e9, rows);
        },
        [](rt::testing::WindowHandle& w, int) {
            w.key(1, '7', '7');
            w.key(1, '2', '2');
        });
}

// The help desk's archive of 1,000,000 calls (ARCHHPDK, newest call
// first), a page down at a time from the top, against the raw keyset query
// of the columns it shows, paired as above.
fs::path archived_calls(std::int64_t n) {
    return benchsupport::dataset(
        "clrv-browse-" + std::to_string(n), n, []() -> rt::Table& { return rt::table(FILECLRV); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->OPNDATE = 80000 + static_cast<std::int32_t>(i % 3000);
            CLV->SDATE = 80010 + static_cast<std::int32_t>(i % 3000);
            CLV->CDURAT = static_cast<std::int16_t>(i % 30);
            CLV->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
            CLV->PROBCAT = "Printing";
            CLV->PROBABST = "The printer on the second floor prints blank pages";
            CLV->CUSTNAME = "Customer " + std::to_string(i % 5000);
            CLV->DEPTNAME = "Department " + std::to_string(i % 40);
            CLV->ASNAME = "Technician " + std::to_string(i % 20);
        });
}

class ArchiveRaw {
public:
    ArchiveRaw(const fs::path& dir, std::int64_t cache_size)
        : db_(benchsupport::raw_connection(dir / "vlman.db", true, cache_size)) {
        const std::string select =
            "SELECT \"_rid\", \"_ver\", \"CALLNUM\", \"PRIORITY\", \"OPNDATE\", \"SDATE\", \"CDURAT\", "
            "\"CPHONE\", \"PROBCAT\", \"PROBABST\", \"CUSTNAME\", \"DEPTNAME\", \"ASNAME\" FROM FILECLRV "
            "WHERE (\"CALLNUM\" <> 0)";
        sqlite3_prepare_v2(db_, (select + " ORDER BY \"CALLNUM\" DESC, \"_rid\" DESC LIMIT ?1").c_str(), -1, &first_,
                           nullptr);
        sqlite3_prepare_v2(db_,
                           (select + " AND (\"CALLNUM\", \"_rid\") < (?2, ?3) ORDER BY \"CALLNUM\" DESC, "
                                     "\"_rid\" DESC LIMIT ?1")
                               .c_str(),
                           -1, &after_, nullptr);
    }
    ~ArchiveRaw() {
        sqlite3_finalize(first_);
        sqlite3_finalize(after_);
        sqlite3_close(db_);
    }
    ArchiveRaw(const ArchiveRaw&) = delete;
    ArchiveRaw& operator=(const ArchiveRaw&) = delete;
    bool ok() const { return first_ && after_; }
    const char* error() const { return sqlite3_errmsg(db_); }
    void first_page(int rows) { run(first_, rows); }
    void next_page(int rows) {
        sqlite3_bind_int64(after_, 2, number_);
        sqlite3_bind_int64(after_, 3, rid_);
        run(after_, rows);
    }

private:
    void run(sqlite3_stmt* s, int rows) {
        sqlite3_bind_int(s, 1, rows);
        while (sqlite3_step(s) == SQLITE_ROW) {
            rid_ = sqlite3_column_int64(s, 0);
            number_ = sqlite3_column_int64(s, 2);
            for (int c : {1, 3, 4, 5, 6, 7}) numbers_[c] = sqlite3_column_int64(s, c);
            for (int c : {8, 9, 10, 11, 12}) {
                const void* p = sqlite3_column_text(s, c);
                const int len = std::min(sqlite3_column_bytes(s, c), 60);
                std::memset(text_, ' ', sizeof text_);
                if (p) std::memcpy(text_, p, static_cast<std::size_t>(len));
                benchmark::DoNotOptimize(text_);
            }
            benchmark::DoNotOptimize(numbers_);
        }
        sqlite3_reset(s);
    }
    sqlite3* db_ = nullptr;
    sqlite3_stmt *first_ = nullptr, *after_ = nullptr;
    std::int64_t rid_ = 0, number_ = 0, numbers_[8] = {};
    char text_[60] = {};
};

void BM_ArchivePageDown(benchmark::State& state) {
    constexpr int kSheet = 1, kList = 8, kSteps = 1000;
    const std::int64_t n = state.range(0);
    const fs::path dir = archived_calls(n);
    enter(dir);
    ui::reset_open_counts();
    rt::testing::Driver d;
    d.start(ARCHHPDK);
    auto w = d.window("Help Desk Archive");
    // The list opens by priority: its "By Call Number" tab reads newest call
    // first, as the raw query does.
    w.choose(kSheet, 2);
    const int rows = w.window()->control(kList).items;
    ArchiveRaw r(dir, rt::detail::testing::cache_size(rt::table(FILECLRV)));
    if (!r.ok()) {
        state.SkipWithError(r.error());
        w.close();
        return;
    }
    const int pages = static_cast<int>(std::min<std::int64_t>(100, n / rows - 2));
    for (auto _ : state)
        step_rounds(
            state, kSteps,
            [&](int k) {
                if (k % pages == 0) r.first_page(rows);
                else r.next_page(rows);
            },
            [&](int k) { w.scroll(kList, k % pages == 0 ? rt::Event::ScrollTop : rt::Event::PageDown); });
    state.counters["rows"] = rows;
    w.close();
}

void max_rss(benchmark::State& state) {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["maxrss_kb"] = static_cast<double>(u.ru_maxrss);
}

// Opening the list: its first page and the thumb's stops.
void BM_Open(benchmark::State& state) {
    enter(dataset(state.range(0)));
    for (auto _ : state) {
        rt::testing::Driver d;
        d.start(UPDIPADR);
        auto w = d.window(kTitle);
        benchmark::DoNotOptimize(w.rows(1));
        w.close();
    }
    max_rss(state);
}

// A step that reads nothing (the list takes the focus): what the headless
// front end costs per step, part of every engine step above.
void BM_DriverStep(benchmark::State& state) {
    enter(dataset(state.range(0)));
    rt::testing::Driver d;
    d.start(UPDIPADR);
    auto w = d.window(kTitle);
    for (auto _ : state) w.focus_on(1);
    w.close();
}

}  // namespace

#define ROW ->Arg(1000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_PageDown) ROW;
BENCHMARK(BM_ToEnd) ROW;
BENCHMARK(BM_Drag) ROW;
BENCHMARK(BM_TypedLocate) ROW;
BENCHMARK(BM_ArchivePageDown)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DriverStep)->Arg(1000000)->Unit(benchmark::kMicrosecond);
