// The table layer against direct SQLite on generated tables of 1,000 to
// 1,000,000 records with five keys: a page of 20 records from a random key
// value forwards and backwards, locating by key value, adding records, and
// writers and readers in several processes on both journal modes.
//
// The generated databases are kept in $VLMAN_BENCH_DIR (default
// /tmp/vlman-bench) and reused between runs. The layer's figures are taken
// on plain and on encrypted databases (second argument 1).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/dataset.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/table/view.h"

namespace fs = std::filesystem;

namespace {

const rt::TableDecl& bench_decl() {
    static const rt::TableDecl d{
        {.label = "FILEBNCH", .prefix = "BNC", .version = 1},
        {rt::LONG("ID"), rt::STRING("NAME", 30), rt::SHORT("DEPT"), rt::LONG("DATE"), rt::STRING("SERIAL", 15),
         rt::REAL("COST"), rt::STRING("NOTES", 60)},
        {rt::make_key("ID_KEY", {"ID"}, rt::unique), rt::make_key("NM_KEY", {"NAME"}),
         rt::make_key("DP_KEY", {"DEPT", "-DATE"}), rt::make_key("SR_KEY", {"SERIAL"}, rt::unique | rt::case_sensitive),
         rt::make_key("DT_KEY", {"-DATE", "ID"})}};
    return d;
}

// The bench table's fields, in declaration order.
enum BenchField : int { ID, NAME, DEPT, DATE, SERIAL, COST, NOTES };
rt::FieldRef bf(BenchField f) { return rt::FieldRef{&bench_decl(), f}; }

std::string name_of(std::int64_t i) {
    // Spread over the alphabet so that a random value lands anywhere.
    std::uint64_t h = static_cast<std::uint64_t>(i) * 2654435761u % 1000000007u;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%c%c Name %09llu", 'A' + static_cast<int>(h % 26), 'a' + static_cast<int>(h / 26 % 26),
                  static_cast<unsigned long long>(h));
    return buf;
}

void fill(rt::Table& t, std::int64_t i) {
    t.clear();
    t.field(bf(ID)).set(i);
    t.field(bf(NAME)).set(name_of(i));
    t.field(bf(DEPT)).set(i % 97);
    t.field(bf(DATE)).set(70000 + i % 3650);
    t.field(bf(SERIAL)).set("SN" + std::to_string(i * 7919));
    t.field(bf(COST)).set(static_cast<double>(i % 1000) + 0.5);
    t.field(bf(NOTES)).set("Generated record " + std::to_string(i));
}

using benchsupport::bench_root;
using benchsupport::median;

// The owner password of the encrypted datasets: a value of the bench's own.
const char* bench_password = "bench-owner";

void configure(bool rollback, bool encrypted) {
    rt::TableSettings s;
    s.rollback_journal = rollback;
    if (encrypted) s.owner_password = bench_password;
    rt::configure_tables(s);
}

// A directory whose shared database holds `n` records; generated once.
fs::path dataset(std::int64_t n, bool rollback = false, bool encrypted = false) {
    // "enc3": pages sealed under GCM (an older set would be read through the
    // earlier cipher and time that).
    const std::string name = (encrypted ? "enc3-" : "") + std::string(rollback ? "rollback-" : "wal-") + std::to_string(n);
    return benchsupport::dataset(
        name, n,
        [&]() -> rt::Table& {
            configure(rollback, encrypted);
            static rt::Table t{bench_decl()};
            return t;
        },
        [](rt::Table& t, std::int64_t i) { fill(t, i); });
}

// The layer on one dataset, opened in this process.
struct Opened {
    fs::path dir;
    std::unique_ptr<rt::Table> table;
    explicit Opened(std::int64_t n, bool rollback = false, bool encrypted = false)
        : dir(dataset(n, rollback, encrypted)) {
        rt::release_databases();
        configure(rollback, encrypted);
        fs::current_path(dir);
        setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
        table = std::make_unique<rt::Table>(bench_decl());
        table->open();
    }
    ~Opened() {
        table->close();
        table.reset();
        rt::release_databases();
        rt::configure_tables({});
    }
};

void set_name_key(rt::Table& t, std::mt19937_64& rng, std::int64_t n) {
    t.clear();
    t.field(bf(NAME)).set(name_of(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(n)) + 1));
}

void BM_LayerPageForward(benchmark::State& state) {
    Opened o(state.range(0), false, state.range(1) != 0);
    rt::Table& t = *o.table;
    std::mt19937_64 rng(1);
    auto key = t.key("NM_KEY");
    for (auto _ : state) {
        set_name_key(t, rng, state.range(0));
        t.set_value(key);
        // Up to the end of the key, as the direct query's LIMIT reads.
        for (int i = 0; i < 20 && rt::table_error() == 0; ++i) t.next();
        benchmark::DoNotOptimize(t.record());
    }
    if (rt::table_error() && rt::table_error() != rt::code::end_of_records)
        state.SkipWithError(rt::table_error_text().c_str());
    std::string plan;
    for (auto& l : rt::detail::testing::last_read_plan(t)) plan += l + "; ";
    state.SetLabel(plan);
}

void BM_LayerPageBackward(benchmark::State& state) {
    Opened o(state.range(0), false, state.range(1) != 0);
    rt::Table& t = *o.table;
    std::mt19937_64 rng(2);
    auto key = t.key("NM_KEY");
    for (auto _ : state) {
        set_name_key(t, rng, state.range(0));
        t.set_value(key);
        for (int i = 0; i < 20 && rt::table_error() == 0; ++i) t.previous();
        benchmark::DoNotOptimize(t.record());
    }
    std::string plan;
    for (auto& l : rt::detail::testing::last_read_plan(t)) plan += l + "; ";
    state.SetLabel(plan);
}

// A browse page refill: resume from the position of the edge row.
void BM_LayerPageResume(benchmark::State& state) {
    Opened o(state.range(0), false, state.range(1) != 0);
    rt::Table& t = *o.table;
    std::mt19937_64 rng(3);
    auto key = t.key("NM_KEY");
    std::vector<std::string> positions;
    for (int i = 0; i < 256; ++i) {
        set_name_key(t, rng, state.range(0));
        t.set_value(key);
        t.next();
        positions.push_back(t.position());
    }
    std::size_t k = 0;
    for (auto _ : state) {
        t.reset(positions[k++ % positions.size()]);
        for (int i = 0; i < 21; ++i) t.next();
        benchmark::DoNotOptimize(t.record());
    }
}

void BM_LayerLocate(benchmark::State& state) {
    Opened o(state.range(0), false, state.range(1) != 0);
    rt::Table& t = *o.table;
    std::mt19937_64 rng(4);
    auto key = t.key("ID_KEY");
    for (auto _ : state) {
        t.clear();
        t.field(bf(ID)).set(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(state.range(0))) + 1);
        t.get(key);
        benchmark::DoNotOptimize(t.record());
    }
    if (rt::table_error()) state.SkipWithError(rt::table_error_text().c_str());
}

// The layer's page cache setting for a dataset, for the direct queries to match.
std::int64_t layer_cache_size(std::int64_t n) {
    Opened o(n);
    return rt::detail::testing::cache_size(*o.table);
}

struct Direct {
    sqlite3* db = nullptr;
    explicit Direct(std::int64_t n) {
        const std::int64_t cache = layer_cache_size(n);
        fs::path dir = dataset(n);
        db = benchsupport::raw_connection(dir / "vlman.db", false, cache);
    }
    ~Direct() { sqlite3_close(db); }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        return s;
    }
    std::string plan(const char* sql) {
        std::string out;
        sqlite3_stmt* s = prepare((std::string("EXPLAIN QUERY PLAN ") + sql).c_str());
        while (s && sqlite3_step(s) == SQLITE_ROW) out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 3))) + "; ";
        sqlite3_finalize(s);
        return out;
    }
};

// One page of the keyset query from the name `v`: each column read as its
// type, as the layer reads it.
void read_page(sqlite3_stmt* s, const std::string& v) {
    char buf[200];
    sqlite3_bind_text(s, 1, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < 9; ++c) {
            if (c == 3 || c == 6 || c == 8) {
                const void* p = sqlite3_column_text(s, c);
                int len = sqlite3_column_bytes(s, c);
                if (p && len > 0) std::memcpy(buf, p, static_cast<std::size_t>(std::min(len, 200)));
            } else if (c == 7) {
                const double r = sqlite3_column_double(s, c);
                std::memcpy(buf, &r, sizeof r);
            } else {
                const std::int64_t i = sqlite3_column_int64(s, c);
                std::memcpy(buf, &i, sizeof i);
            }
        }
        benchmark::DoNotOptimize(buf);
    }
    sqlite3_reset(s);
}

// The same page straight from SQLite: one keyset query, every column read.
void direct_page(benchmark::State& state, const char* sql, std::uint64_t seed) {
    Direct d(state.range(0));
    sqlite3_stmt* s = d.prepare(sql);
    std::mt19937_64 rng(seed);
    for (auto _ : state)
        read_page(s, name_of(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(state.range(0))) + 1));
    sqlite3_finalize(s);
    state.SetLabel(d.plan(sql));
}

const char* cols = "\"_rid\", \"_ver\", \"ID\", \"NAME\", \"DEPT\", \"DATE\", \"SERIAL\", \"COST\", \"NOTES\"";

void BM_DirectPageForward(benchmark::State& state) {
    static const std::string sql = std::string("SELECT ") + cols +
        " FROM FILEBNCH WHERE (\"NAME\" <> '') AND \"NAME\" >= ?1 COLLATE VLMNOCASE"
        " ORDER BY \"NAME\" COLLATE VLMNOCASE, \"_rid\" LIMIT 20";
    direct_page(state, sql.c_str(), 1);
}

void BM_DirectPageBackward(benchmark::State& state) {
    static const std::string sql = std::string("SELECT ") + cols +
        " FROM FILEBNCH WHERE (\"NAME\" <> '') AND \"NAME\" <= ?1 COLLATE VLMNOCASE"
        " ORDER BY \"NAME\" COLLATE VLMNOCASE DESC, \"_rid\" DESC LIMIT 20";
    direct_page(state, sql.c_str(), 2);
}

double thread_cpu_us() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// The layer's page of 20, read as a list reads its page, against the direct
// query's, paired: both open on the same database with the same page cache, both warmed by the same
// pages, then rounds of 100 pages each way, alternating which goes first,
// over the same random names. Counters: each side's processor and wall
// microseconds a page, and their ratios (layer / direct).
void BM_PagePaired(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    Direct d(n);
    Opened o(n);
    rt::Table& t = *o.table;
    static const std::string sql = std::string("SELECT ") + cols +
                                   " FROM FILEBNCH WHERE (\"NAME\" <> '') AND \"NAME\" >= ?1 COLLATE VLMNOCASE"
                                   " ORDER BY \"NAME\" COLLATE VLMNOCASE, \"_rid\" LIMIT 20";
    sqlite3_stmt* s = d.prepare(sql.c_str());
    // As a list fills its page: a view of every field, told the rows it needs.
    rt::View view(t, {}, t.key("NM_KEY"));
    view.open();
    auto layer_page = [&](const std::string& v) {
        t.clear();
        t.field(bf(NAME)).set(v);
        view.set_value();
        view.expect(20);
        for (int i = 0; i < 20 && rt::table_error() == 0; ++i) view.next();
        benchmark::DoNotOptimize(t.record());
    };
    auto direct_page = [&](const std::string& v) { read_page(s, v); };
    std::mt19937_64 rng(1);
    auto names = [&](int count) {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(name_of(static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(n)) + 1));
        return out;
    };
    for (const std::string& v : names(2000)) {
        layer_page(v);
        direct_page(v);
    }
    double cpu[2] = {0, 0}, wall[2] = {0, 0};
    long pages = 0;
    bool layer_first = true;
    for (auto _ : state) {
        const std::vector<std::string> round = names(100);
        for (int side : {layer_first ? 0 : 1, layer_first ? 1 : 0}) {
            const double c0 = thread_cpu_us();
            const auto w0 = std::chrono::steady_clock::now();
            for (const std::string& v : round) side == 0 ? layer_page(v) : direct_page(v);
            wall[side] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - w0).count();
            cpu[side] += thread_cpu_us() - c0;
        }
        pages += static_cast<long>(round.size());
        layer_first = !layer_first;
    }
    sqlite3_finalize(s);
    if (rt::table_error() && rt::table_error() != rt::code::end_of_records)
        state.SkipWithError(rt::table_error_text().c_str());
    const double p = static_cast<double>(pages);
    state.counters["layer_cpu_us"] = cpu[0] / p;
    state.counters["direct_cpu_us"] = cpu[1] / p;
    state.counters["layer_wall_us"] = wall[0] / p;
    state.counters["direct_wall_us"] = wall[1] / p;
    state.counters["cpu_ratio"] = cpu[0] / cpu[1];
    state.counters["ratio"] = wall[0] / wall[1];
}

// What happens when the comparison's collation is not the index's: a scan.
void BM_DirectPageWrongCollation(benchmark::State& state) {
    static const std::string sql = std::string("SELECT ") + cols +
        " FROM FILEBNCH WHERE (\"NAME\" <> '') AND (\"NAME\", \"_rid\") >= (?1, 0)"
        " ORDER BY \"NAME\" COLLATE VLMNOCASE, \"_rid\" LIMIT 20";
    direct_page(state, sql.c_str(), 1);
}

void BM_DirectLocate(benchmark::State& state) {
    Direct d(state.range(0));
    std::string sql = std::string("SELECT ") + cols + " FROM FILEBNCH WHERE (\"ID\" <> 0) AND \"ID\" = ?1 LIMIT 1";
    sqlite3_stmt* s = d.prepare(sql.c_str());
    std::mt19937_64 rng(4);
    for (auto _ : state) {
        sqlite3_bind_int64(s, 1, static_cast<sqlite3_int64>(rng() % static_cast<std::uint64_t>(state.range(0))) + 1);
        while (sqlite3_step(s) == SQLITE_ROW) benchmark::DoNotOptimize(sqlite3_column_int64(s, 0));
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

// Adding: each record its own transaction, or 1,000 in one.
void BM_LayerAddEach(benchmark::State& state) {
    fs::path dir = bench_root() / ("add-" + std::to_string(getpid()));
    fs::create_directories(dir / "local");
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    configure(false, state.range(0) != 0);
    {
        rt::Table t{bench_decl()};
        t.create();
        t.open();
        std::int64_t i = 0;
        for (auto _ : state) {
            fill(t, ++i);
            t.add();
        }
        if (rt::table_error()) state.SkipWithError(rt::table_error_text().c_str());
        t.close();
    }
    rt::release_databases();
    fs::remove_all(dir);
}

void BM_LayerAddBatch1000(benchmark::State& state) {
    fs::path dir = bench_root() / ("addb-" + std::to_string(getpid()));
    fs::create_directories(dir / "local");
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    configure(false, state.range(0) != 0);
    {
        rt::Table t{bench_decl()};
        t.create();
        t.open();
        std::int64_t i = 0;
        for (auto _ : state) {
            rt::begin_transaction({&t}, 2);
            for (int k = 0; k < 1000; ++k) {
                fill(t, ++i);
                t.add();
            }
            rt::commit();
        }
        if (rt::table_error()) state.SkipWithError(rt::table_error_text().c_str());
        state.SetItemsProcessed(state.iterations() * 1000);
        t.close();
    }
    rt::release_databases();
    fs::remove_all(dir);
}

long rss_anon_kib() {
    long out = 0;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    char line[256];
    while (f && std::fgets(line, sizeof line, f)) {
        long kib = 0;
        if (std::sscanf(line, "RssAnon: %ld", &kib) == 1) out = kib;
    }
    if (f) std::fclose(f);
    return out;
}

// 10,000 pages of 20 read by random name in a child of its own, so that
// nothing read before counts: the memory before and after in KiB and the
// reads' processor ms.
bool read_pages_in_child(std::int64_t n, bool encrypted, double result[3]) {
    int out[2];
    if (pipe(out) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        double mine[3] = {0, 0, 0};
        {
            Opened o(n, false, encrypted);
            rt::Table& t = *o.table;
            std::mt19937_64 rng(5);
            auto key = t.key("NM_KEY");
            mine[0] = static_cast<double>(rss_anon_kib());
            const std::clock_t c0 = std::clock();
            for (int p = 0; p < 10000; ++p) {
                set_name_key(t, rng, n);
                t.set_value(key);
                for (int i = 0; i < 20; ++i) t.next();
            }
            mine[2] = static_cast<double>(std::clock() - c0) * 1000 / CLOCKS_PER_SEC;
            mine[1] = static_cast<double>(rss_anon_kib());
        }
        (void)!write(out[1], mine, sizeof mine);
        _exit(0);
    }
    close(out[1]);
    const bool got = read(out[0], result, 3 * sizeof(double)) == 3 * sizeof(double);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return got;
}

// The growth of the process's own memory from the table's opening to 10,000
// pages read, and the encrypted / plain processor time of those reads:
// plain and encrypted children alternate nine times, so both meet the same
// machine, and the ratio is the median of the pairs' (a pair's ratio varies
// by a fifth on a loaded machine). Counters `growth_mb`
// and `pages_cpu_ms` (plain medians), `enc_growth_mb`, `enc_pages_cpu_ms`
// and `enc_ratio` (of `pairs`); the database pages the kernel caches for the file are
// not the process's.
void BM_LayerMemory(benchmark::State& state) {
    constexpr int kPairs = 9;
    const std::int64_t n = state.range(0);
    dataset(n, false, false);
    dataset(n, false, true);
    for (auto _ : state) {
        std::vector<double> growth[2], ms[2], ratios;
        for (int round = 0; round < kPairs; ++round) {
            double r[2][3];
            // Which goes first alternates from round to round.
            for (int e : {round % 2, 1 - round % 2}) {
                if (!read_pages_in_child(n, e != 0, r[e])) return state.SkipWithError("a reading child failed");
                growth[e].push_back((r[e][1] - r[e][0]) / 1024);
                ms[e].push_back(r[e][2]);
            }
            if (r[0][2] > 0) ratios.push_back(r[1][2] / r[0][2]);
        }
        state.counters["growth_mb"] = median(growth[0]);
        state.counters["pages_cpu_ms"] = median(ms[0]);
        state.counters["enc_growth_mb"] = median(growth[1]);
        state.counters["enc_pages_cpu_ms"] = median(ms[1]);
        state.counters["enc_ratio"] = ratios.empty() ? 0 : median(ratios);
        state.counters["pairs"] = kPairs;
    }
}

// 8 processes adding records one transaction each while 4 page through in
// key order, for two seconds; counts and time-outs (code 32) per process kind.
void contention(benchmark::State& state, bool rollback) {
    // A fresh copy of the generated table for each run, so the ids added
    // are new every time.
    fs::path source = dataset(100000, rollback);
    fs::path dir = bench_root() / ("contention-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "local");
    fs::copy_file(source / "vlman.db", dir / "vlman.db");
    if (fs::exists(source / "vlman.db-wal")) fs::copy_file(source / "vlman.db-wal", dir / "vlman.db-wal");
    rt::release_databases();
    for (auto _ : state) {
        const int writers = 8, readers = 4;
        std::vector<pid_t> pids;
        std::vector<fs::path> outs;
        for (int w = 0; w < writers + readers; ++w) {
            fs::path out = dir / ("out-" + std::to_string(w));
            outs.push_back(out);
            pid_t pid = fork();
            if (pid == 0) {
                fs::current_path(dir);
                setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
                rt::TableSettings s;
                s.rollback_journal = rollback;
                rt::configure_tables(s);
                rt::Table t{bench_decl()};
                t.open();
                long done = 0, timeouts = 0, other = 0;
                std::string first_error;
                auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
                std::mt19937_64 rng(static_cast<std::uint64_t>(w));
                std::int64_t id = 10000000 + static_cast<std::int64_t>(w) * 1000000;
                while (std::chrono::steady_clock::now() < end) {
                    if (w < writers) {
                        fill(t, ++id);
                        t.add();
                    } else {
                        set_name_key(t, rng, 100000);
                        t.set_value(t.key("NM_KEY"));
                        for (int i = 0; i < 20 && rt::table_error() == 0; ++i) t.next();
                    }
                    int e = rt::table_error();
                    if (e == 0 || e == rt::code::end_of_records) ++done;
                    else if (e == rt::code::locked) ++timeouts;
                    else if (++other == 1) first_error = rt::table_error_text();
                }
                std::FILE* f = std::fopen(out.c_str(), "w");
                if (f) {
                    std::fprintf(f, "%ld %ld %ld\n%s\n", done, timeouts, other, first_error.c_str());
                    std::fclose(f);
                }
                _exit(0);
            }
            pids.push_back(pid);
        }
        for (pid_t p : pids) waitpid(p, nullptr, 0);
        double wdone = 0, wto = 0, rdone = 0, rto = 0, bad = 0;
        std::string label;
        for (int w = 0; w < writers + readers; ++w) {
            long a = 0, b = 0, c = 0;
            if (std::FILE* f = std::fopen(outs[static_cast<std::size_t>(w)].c_str(), "r")) {
                if (std::fscanf(f, "%ld %ld %ld", &a, &b, &c) != 3) a = b = c = 0;
                std::fclose(f);
            }
            (w < writers ? wdone : rdone) += static_cast<double>(a);
            (w < writers ? wto : rto) += static_cast<double>(b);
            bad += static_cast<double>(c);
            if (c && label.empty()) {
                char line[512] = {};
                if (std::FILE* f = std::fopen(outs[static_cast<std::size_t>(w)].c_str(), "r")) {
                    if (std::fgets(line, sizeof line, f) && std::fgets(line, sizeof line, f)) label = line;
                    std::fclose(f);
                }
            }
        }
        state.SetLabel(label);
        state.counters["writes_per_s"] = wdone / 2;
        state.counters["write_timeouts"] = wto;
        state.counters["write_timeout_rate"] = wdone + wto > 0 ? wto / (wdone + wto) : 0;
        state.counters["pages_per_s"] = rdone / 2;
        state.counters["read_timeouts"] = rto;
        state.counters["other_errors"] = bad;
    }
    fs::remove_all(dir);
}

void BM_ContentionWal(benchmark::State& state) { contention(state, false); }
void BM_ContentionRollback(benchmark::State& state) { contention(state, true); }

}  // namespace

#define SIZES ->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)
#define SIZES_ENC ->ArgsProduct({{1000, 100000, 1000000}, {0, 1}})->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PagePaired)->Arg(1000)->Arg(100000)->Arg(1000000)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerPageForward) SIZES_ENC;
BENCHMARK(BM_DirectPageForward) SIZES;
BENCHMARK(BM_LayerPageBackward) SIZES_ENC;
BENCHMARK(BM_DirectPageBackward) SIZES;
BENCHMARK(BM_LayerPageResume) SIZES_ENC;
BENCHMARK(BM_LayerLocate) SIZES_ENC;
BENCHMARK(BM_DirectLocate) SIZES;
BENCHMARK(BM_DirectPageWrongCollation)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LayerMemory)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_LayerAddEach)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerAddBatch1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContentionWal)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ContentionRollback)->Iterations(1)->Unit(benchmark::kSecond);
