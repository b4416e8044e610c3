/*
 * Builds benchmark data directories under one root and times runs against each other. A data
 * directory is filled in a forked child and marked ready; a run that changes data works on a copy
 * of it. The table helpers find their files through the process's working directory and
 * VLMAN_LOCAL_DIR, so switching either redirects what is opened next. The timing helpers take
 * callables, alternate their order and reduce the results to medians, with negative seconds as the
 * failure signal that ends a comparison early.
 */
#include "bench/support/dataset.h"

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "common/dictionary/users.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/values/codepage.h"

namespace fs = std::filesystem;

namespace benchsupport {

fs::path bench_root() {
    // A variable set to an empty string counts as unset.
    const char* d = std::getenv("VLMAN_BENCH_DIR");
    return d && *d ? fs::path(d) : fs::path("/tmp/vlman-bench");
}

fs::path dataset(const std::string& name, std::int64_t n, const std::function<rt::Table&()>& prepare,
                 const std::function<void(rt::Table&, std::int64_t)>& fill) {
    const fs::path dir = bench_root() / name;
    // Only the marker decides on reuse, and it doesn't record `n`: a caller that varies the size
    // must put it in `name`. Without the marker the directory is wiped and refilled, so a child
    // killed midway leaves no half-filled table behind.
    if (fs::exists(dir / "ready")) return dir;
    fs::remove_all(dir);
    fs::create_directories(dir / "local");
    const pid_t pid = fork();
    if (pid == 0) {
        // Both changes stay in the child; the caller's working directory and environment are
        // untouched.
        fs::current_path(dir);
        setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
        rt::Table& t = prepare();
        t.create();
        t.open();
        rt::begin_transaction({&t}, 10);
        for (std::int64_t i = 1; i <= n; ++i) {
            fill(t, i);
            t.add();
            // With n = 120,000 this commits after records 50,000 and 100,000, and the commit after
            // the loop takes the last 20,000.
            if (i % 50000 == 0) {
                rt::commit();
                rt::begin_transaction({&t}, 10);
            }
        }
        rt::commit();
        t.close();
        rt::release_databases();
        if (std::FILE* f = std::fopen((dir / "ready").c_str(), "w")) std::fclose(f);
        // `_exit` skips the exit handlers and stdio buffers inherited from the parent, which would
        // otherwise run or be flushed twice.
        _exit(rt::table_error());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return dir;
}

void company_profile() {
    rt::Table& stp = rt::table(FILESTUP);
    stp.create();
    stp.open();
    stp.clear();
    STP->CMPNAME = "Bench Services";
    stp.add();
    stp.close();
}

fs::path work_copy(const fs::path& data, const std::string& name) {
    rt::release_databases();
    const fs::path work = bench_root() / name;
    // An earlier call may have left the process inside the old copy, so it steps out before that
    // directory is removed.
    fs::current_path(bench_root());
    fs::remove_all(work);
    fs::copy(data, work, fs::copy_options::recursive);
    ::sync();
    fs::current_path(work);
    setenv("VLMAN_LOCAL_DIR", (work / "local").c_str(), 1);
    return work;
}

int rounds() {
    const char* r = std::getenv("VLMAN_BENCH_ROUNDS");
    // `atoi` answers 0 for text without a leading number, so "abc", "0" and "-3" give 9, while
    // "12x" gives 12.
    return r && std::atoi(r) > 0 ? std::atoi(r) : 9;
}

// Needs at least one value. The vector is taken by value because it is sorted here; {4, 1, 3, 2}
// gives 2.5.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int nocase(void*, int la, const void* a, int lb, const void* b) {
    // SQLite passes lengths, not terminated strings, so the views are built from `la` and `lb`.
    return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                              std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

sqlite3* raw_connection(const fs::path& db, bool read_only, std::int64_t cache_size) {
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, (read_only ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX,
                    nullptr);
    // A collation belongs to one connection, so it must be registered here before a statement
    // naming VLMNOCASE can be prepared.
    sqlite3_create_collation(h, "VLMNOCASE", SQLITE_UTF8, nullptr, &nocase);
    if (cache_size)
        sqlite3_exec(h, ("PRAGMA cache_size=" + std::to_string(cache_size)).c_str(), nullptr, nullptr, nullptr);
    return h;
}

std::int64_t layer_cache_size(const rt::TableDecl& decl) {
    rt::Table& t = rt::table(decl);
    t.open();
    const std::int64_t cache = rt::detail::testing::cache_size(t);
    t.close();
    return cache;
}

void fill_table(const rt::TableDecl& decl, std::int64_t n, const std::function<void(rt::Table&, std::int64_t)>& fill) {
    rt::Table& t = rt::table(decl);
    t.create();
    t.open();
    for (std::int64_t i = 1; i <= n;) {
        rt::Transaction tx({&t});
        // `end` is fixed when the batch starts while `i` runs on across batches: n = 120,000 gives
        // 1-50,000, 50,001-100,000 and 100,001-120,000.
        for (const std::int64_t end = std::min(n, i + 49999); i <= end; ++i) {
            fill(t, i);
            t.add();
        }
        if (!tx.commit()) std::abort();
    }
    t.close();
}

bool alternate(int count, const std::function<double()>& program, const std::function<double()>& baseline,
               Paired& out) {
    // The untimed runs also catch a side that can't run at all; `out` is written only after the
    // last round succeeds.
    if (baseline() < 0 || program() < 0) return false;
    std::vector<double> a, b;
    for (int round = 0; round < count; ++round) {
        for (bool program_side : {round % 2 == 0, round % 2 == 1}) {
            const double s = program_side ? program() : baseline();
            if (s < 0) return false;
            (program_side ? a : b).push_back(s);
        }
    }
    out.program_s = median(a);
    out.baseline_s = median(b);
    return true;
}

std::pair<double, double> in_turn(int round, const std::function<double()>& a, const std::function<double()>& b) {
    if (round % 2 == 0) {
        const double first = a();
        return {first, b()};
    }
    // `b` must run before the return expression calls `a`, yet its result still goes second.
    const double first = b();
    return {a(), first};
}

double process_cpu_s() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

bool pairs(int count, const std::function<Run()>& a, const std::function<Run()>& b, std::vector<Run>& as,
           std::vector<Run>& bs) {
    as.clear();
    bs.clear();
    for (int pair = 0; pair < count; ++pair) {
        for (bool a_side : {pair % 2 == 0, pair % 2 == 1}) {
            const Run r = a_side ? a() : b();
            // Earlier runs stay in the lists, so after a failure one may be longer than the other.
            if (r.wall_s < 0) return false;
            (a_side ? as : bs).push_back(r);
        }
    }
    return true;
}

double median_ratio(const std::vector<Run>& as, const std::vector<Run>& bs, double Run::*of, double scale) {
    std::vector<double> r;
    // Pairs whose `b` figure isn't positive are dropped, and 0 is answered if none remain. For
    // 1,000 rows in 2 s and 3,000 in 6 s, a scale of 1/3 gives 6 / 2 / 3 = 1.
    for (std::size_t i = 0; i < as.size() && i < bs.size(); ++i)
        if (bs[i].*of > 0) r.push_back(as[i].*of / (bs[i].*of) * scale);
    return r.empty() ? 0 : median(r);
}

double median_of(const std::vector<Run>& runs, double Run::*of) {
    std::vector<double> v;
    for (const Run& r : runs) v.push_back(r.*of);
    return v.empty() ? 0 : median(v);
}

bool growth(int count, const std::function<Run(std::int64_t)>& once, std::int64_t few, std::int64_t many,
            Growth& out) {
    std::vector<Run> big, little;
    // The large size is passed as `a`, so the ratios are large over small. They aren't scaled by
    // rows: linear work from 100 to 1,000 rows gives about 10.
    if (!pairs(
            count, [&] { return once(many); }, [&] { return once(few); }, big, little))
        return false;
    out.ms = median_of(big, &Run::wall_s) * 1000;
    out.small_ms = median_of(little, &Run::wall_s) * 1000;
    out.cpu_ms = median_of(big, &Run::cpu_s) * 1000;
    out.cpu_growth = median_ratio(big, little, &Run::cpu_s);
    out.wall_growth = median_ratio(big, little, &Run::wall_s);
    return true;
}

bool slopes(int count, const std::function<Run(std::int64_t)>& once, std::int64_t least, std::int64_t few,
            std::int64_t many, Slopes& out) {
    const std::int64_t sizes[] = {least, few, many};
    std::vector<Run>* runs[] = {&out.least, &out.few, &out.many};
    for (std::vector<Run>* r : runs) r->clear();
    std::vector<double> cpu, wall, cpu_less, wall_less;
    // The sizes must rise strictly, since both differences are divisors.
    const double low = static_cast<double>(few - least), high = static_cast<double>(many - few);
    for (int round = 0; round < count; ++round) {
        Run got[3];
        for (int k = 0; k < 3; ++k) {
            // Round 1 runs few, many, least. Results are stored by size, not by turn, so the
            // formulas below hold in any order.
            const int i = (round + k) % 3;
            got[i] = once(sizes[i]);
            if (got[i].wall_s < 0) return false;
            runs[i]->push_back(got[i]);
        }
        // With a start-up of 5 and 1 per unit, sizes 10, 20 and 40 take 15, 25 and 45: both slopes
        // are 1, and so is the ratio.
        auto ratio = [&](double Run::*of) {
            const double below = (got[1].*of - got[0].*of) / low, above = (got[2].*of - got[1].*of) / high;
            // Noise can make the lower slope zero or negative; that round then counts as 0 in the
            // median instead of being dropped.
            return below > 0 ? above / below : 0;
        };
        // With the same costs and `least` = 0, the times 5, 25 and 45 give 40 / 20 = 2, the ratio
        // of the units.
        auto less_start = [&](double Run::*of) {
            const double below = got[1].*of - got[0].*of;
            return below > 0 ? (got[2].*of - got[0].*of) / below : 0;
        };
        cpu.push_back(ratio(&Run::cpu_s));
        wall.push_back(ratio(&Run::wall_s));
        cpu_less.push_back(less_start(&Run::cpu_s));
        wall_less.push_back(less_start(&Run::wall_s));
    }
    // These medians need `count` to be at least 1.
    out.cpu_growth = median(cpu);
    out.wall_growth = median(wall);
    out.cpu_less_start = median(cpu_less);
    out.wall_less_start = median(wall_less);
    return true;
}

}  // namespace benchsupport
