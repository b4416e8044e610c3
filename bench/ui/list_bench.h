#pragma once
// What the filtered-list benches share: a list as a bench sees it, the raw
// SQLite queries of its rows in each of its orders, and the comparison of a
// batch of raw steps with a batch of the same steps on the open list.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/catalog.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/testing/driver.h"

namespace listbench {

// One list: its data, how its caller opens it, and the raw query of its
// rows in each of its orders.
struct ListCase {
    const char* title;
    std::function<std::filesystem::path()> data;
    std::function<void()> open;
    const char* table;
    std::string columns;              // the shown ones, then the keys'
    std::string filter;               // with the owner as ?2
    std::vector<std::string> orders;  // per order, the key's columns with their collation
    const char* owner = nullptr;
};

class Raw {
public:
    Raw(const std::filesystem::path& dir, const ListCase& c, std::int64_t cache_size)
        : db_(benchsupport::raw_connection(dir / "vlman.db", true, cache_size)), owner_(c.owner) {
        const std::string select =
            "SELECT \"_rid\", \"_ver\", " + c.columns + " FROM " + c.table + " WHERE " + c.filter;
        for (const std::string& key : c.orders) {
            std::string desc = key;
            for (std::size_t at = 0; (at = desc.find(",", at)) != std::string::npos; at += 7) desc.insert(at, " DESC");
            first_.push_back(prepare(select + " ORDER BY " + key + ", \"_rid\" LIMIT ?1"));
            last_.push_back(prepare(select + " ORDER BY " + desc + " DESC, \"_rid\" DESC LIMIT ?1"));
        }
    }
    ~Raw() {
        for (auto* v : {&first_, &last_})
            for (sqlite3_stmt* s : *v) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool ok() const {
        auto none = [](sqlite3_stmt* s) { return !s; };
        return std::none_of(first_.begin(), first_.end(), none) && std::none_of(last_.begin(), last_.end(), none);
    }
    const char* error() const { return sqlite3_errmsg(db_); }

    int first_page(int rows, std::size_t order = 0) { return run(first_[order], rows); }
    int last_page(int rows, std::size_t order = 0) { return run(last_[order], rows); }

private:
    sqlite3_stmt* prepare(const std::string& sql) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
        if (s && owner_) sqlite3_bind_text(s, 2, owner_, -1, SQLITE_STATIC);
        return s;
    }
    int run(sqlite3_stmt* s, int rows) {
        sqlite3_bind_int(s, 1, rows);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
            // Each column in its stored type, as the layer reads it.
            for (int c = 2; c < sqlite3_column_count(s); ++c) {
                if (sqlite3_column_type(s, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                else benchmark::DoNotOptimize(sqlite3_column_double(s, c));
            }
            ++n;
        }
        sqlite3_reset(s);
        return n;
    }
    sqlite3* db_ = nullptr;
    const char* owner_;
    std::vector<sqlite3_stmt*> first_, last_;
};

inline void enter(const std::filesystem::path& dir) {
    rt::release_databases();
    std::filesystem::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

using Step = std::function<void(rt::testing::Driver&, rt::testing::WindowHandle&)>;
using RawStep = std::function<void(Raw&, int)>;

// `count` steps a batch, rounds of a raw batch and an engine batch on the
// open list, which goes first alternating. Counters: the medians `engine_us`, `raw_us` and `ratio`, the
// list's `rows`, `scan` 1 when a plan of the list's reads scanned a table,
// and the process's peak `maxrss_kb`.
inline void compare(benchmark::State& state, const ListCase& c, int count, const RawStep& raw, const Step& engine) {
    using Clock = std::chrono::steady_clock;
    const std::filesystem::path dir = c.data();
    enter(dir);
    rt::testing::Driver d;
    // The test driver's copy of every window opened is the tests' look
    // back, neither the program's work nor the raw side's.
    d.record_opened_windows(false);
    d.start(c.open);
    auto w = d.window(c.title);
    const int rows = w.window()->control(1).items;
    rt::Table& table = rt::table(*dict::find_table(c.table));
    Raw r(dir, c, rt::detail::testing::cache_size(table));
    if (!r.ok()) {
        state.SkipWithError(r.error());
        w.close();
        return;
    }
    std::vector<double> engine_us, raw_us, ratio;
    bool scan = false;
    for (auto _ : state) {
        for (int round = 0; round < benchsupport::rounds(); ++round) {
            auto raw_batch = [&] {
                const auto t0 = Clock::now();
                for (int k = 0; k < count; ++k) raw(r, rows);
                return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / count;
            };
            auto engine_batch = [&] {
                const auto t0 = Clock::now();
                for (int k = 0; k < count; ++k) engine(d, w);
                return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / count;
            };
            const auto [a, b] = benchsupport::in_turn(round, raw_batch, engine_batch);
            raw_us.push_back(a);
            engine_us.push_back(b);
            ratio.push_back(b / a);
            for (const std::string& line : rt::detail::testing::last_read_plan(table))
                scan = scan || line.find("SCAN") != std::string::npos;
        }
    }
    state.counters["engine_us"] = benchsupport::median(engine_us);
    state.counters["raw_us"] = benchsupport::median(raw_us);
    state.counters["ratio"] = benchsupport::median(ratio);
    state.counters["rows"] = w.rows(1);
    state.counters["scan"] = scan;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["maxrss_kb"] = static_cast<double>(u.ru_maxrss);
    w.close();
}

}  // namespace listbench
