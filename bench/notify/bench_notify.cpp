// notify's check over a shared database of n open calls and n open tickets
// (2,000 and 200,000), of which a few dozen wait for the user:
//
//   counts    the check as the program runs it (tables opened, both counts
//             made, no pop-up: the log-on record's module name is blank),
//             headless and in process, against the same two counts made
//             directly with SQLite's C API on the same file (opened, counted
//             through the same indexes, compared exactly, closed); counter
//             `ratio` is the median of the rounds' check/direct ratios, and
//             `open_ratio` the same for both done again with the tables and
//             the connection open (the counts alone)
//   process   the real notify executable under the offscreen platform, from
//             its start to its exit: plain (start 0), with the workstation
//             and shared databases encrypted started alone (1: one key
//             derivation per run), and encrypted started as a program starts
//             it (2: the keys handed down through inherited pipes); `run_ms`
//             is wall time, `cpu_ms` the process's processor time
//
// Each row runs VLMAN_BENCH_ROUNDS rounds (default 9). Databases are kept in
// $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and reused between runs.
//
// Measured (release, medians of 9, three runs on a loaded 8-core machine,
// load average about 25):
//   counts   with the start, 2,000: 31-40 ms against 9-12 ms (2.7-4.7x:
//            registration, two databases and four tables opened); 200,000:
//            55-81 ms against 33-41 ms (1.5-3.0x); the counts alone, tables
//            open: 2,000 0.53-0.55 ms against 0.25-0.27 ms (2.0-2.4x),
//            200,000 1.1-1.2 ms against 0.72-0.76 ms (1.4-1.8x)
//   process  plain 200-270 ms at 2,000 and 229-291 ms at 200,000;
//            encrypted 566-741 ms and 574-824 ms (the owner password's key
//            derivation). Before the opening stopped scanning indexes of
//            our own for a non-empty key, the counts at 200,000 took 189 ms
//            and the plain run 360 ms.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "notify/notify.h"
#include "runtime/core/secrets.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kUser = "Tech 7";
constexpr const char* kPassword = "bench-owner";

int rounds() {
    const char* r = std::getenv("VLMAN_BENCH_ROUNDS");
    return r && std::atoi(r) > 0 ? std::atoi(r) : 9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Two hundred rows of each table are new at every size (new calls and
// tickets are soon taken up); they go to twenty technicians and "Customer
// Support" in turn. The open ones go to a thousand technicians.
bool fresh(std::int64_t i, std::int64_t n) { return i % (n / 200) == 0; }

std::string assignee(std::int64_t i, std::int64_t n) {
    if (!fresh(i, n)) return "Tech " + std::to_string(i % 1000);
    const std::int64_t k = (i / (n / 200)) % 21;
    return k == 20 ? "Customer Support" : "Tech " + std::to_string(k);
}

rt::Table& created(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    return t;
}

fs::path build(std::int64_t n, bool encrypted) {
    const std::int64_t today = rt::today();
    return benchsupport::dataset(
        std::string("notify-") + (encrypted ? "enc-" : "") + std::to_string(n), n,
        [n, today, encrypted]() -> rt::Table& {
            if (encrypted) setenv("VLMAN_OWNER_PASSWORD", kPassword, 1);
            rt::Table& tur = created(FILETMUR);
            tur.clear();
            TUR->USRNUM = 7;
            TUR->USERID = "TECH7";
            TUR->UNAME = kUser;
            tur.add();
            tur.close();
            rt::Table& ilc = created(ILNDLGCL);
            ilc.clear();  // signed off: the counts are made, nothing is shown
            ilc.add();
            ilc.close();
            rt::Table& csp = created(FILECSPT);
            rt::begin_transaction({&csp}, 10);
            for (std::int64_t i = 1; i <= n; ++i) {
                csp.clear();
                CSP->SUPNUM = static_cast<std::int32_t>(i);
                CSP->STATUS = fresh(i, n) ? "New Ticket" : "Opn Ticket";
                CSP->ASNAME = assignee(i, n);
                CSP->OPNDATE = static_cast<std::int32_t>(today - i % 400 + (i % 7 == 0 ? 3 : 0));
                CSP->PRIORITY = static_cast<std::int16_t>(i % 5);
                CSP->SEVERITY = static_cast<std::int16_t>(i % 3);
                csp.add();
            }
            rt::commit();
            csp.close();
            return created(FILECSRV);
        },
        [n](rt::Table& t, std::int64_t i) {
            t.clear();
            CSR->CALLNUM = static_cast<std::int32_t>(i);
            CSR->STATUS = fresh(i, n) ? "New Call" : "Open Call";
            CSR->ASNAME = assignee(i, n);
            CSR->PRIORITY = static_cast<std::int16_t>(i % 5);
            CSR->SEVERITY = static_cast<std::int16_t>(i % 3);
        });
}

// Every data set is made before this process opens any table: a child
// made later would inherit its open databases.
fs::path dataset(std::int64_t n, bool encrypted) {
    static const bool made = [] {
        for (std::int64_t rows : {2000, 200000})
            for (bool enc : {false, true}) build(rows, enc);
        return true;
    }();
    (void)made;
    return benchsupport::bench_root() / (std::string("notify-") + (encrypted ? "enc-" : "") + std::to_string(n));
}

void enter(const fs::path& dir, bool encrypted) {
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    if (encrypted) setenv("VLMAN_OWNER_PASSWORD", kPassword, 1);
    else unsetenv("VLMAN_OWNER_PASSWORD");
}

// The keys' case rule, for these names plain ASCII.
int nocase(void*, int na, const void* a, int nb, const void* b) {
    const int r = sqlite3_strnicmp(static_cast<const char*>(a), static_cast<const char*>(b), std::min(na, nb));
    return r != 0 ? r : na - nb;
}

// The two counts straight from SQLite: each through the index the check
// uses (its key ignores case; the index leaves out rows whose key fields are
// all empty), then compared exactly.
struct Direct {
    std::int64_t found = 0;
    double first_us = 0, again_us = 0;  // with the opening, then on the open connection
};

Direct direct_counts(const fs::path& db, std::int64_t today) {
    Direct out;
    const auto t0 = Clock::now();
    sqlite3* h = nullptr;
    sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_create_collation(h, "VLMNOCASE", SQLITE_UTF8, nullptr, &nocase);
    auto counts = [&] {
        std::int64_t total = 0;
        auto count = [&](const char* sql, auto bind) {
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
            bind(st);
            if (sqlite3_step(st) == SQLITE_ROW) total += sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
        };
        count(
            "SELECT count(*) FROM FILECSRV WHERE (STATUS <> '' OR PRIORITY <> 0 OR SEVERITY <> 0 OR CALLNUM <> 0)"
            " AND STATUS = ?1 COLLATE VLMNOCASE AND (ASNAME = ?2 COLLATE VLMNOCASE OR ASNAME = ?3 COLLATE VLMNOCASE)"
            " AND STATUS = ?1 AND (ASNAME = ?2 OR ASNAME = ?3)",
            [](sqlite3_stmt* st) {
                sqlite3_bind_text(st, 1, "New Call", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 2, "Customer Support", -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 3, kUser, -1, SQLITE_STATIC);
            });
        count(
            "SELECT count(*) FROM FILECSPT WHERE (ASNAME <> '' OR PRIORITY <> 0 OR SEVERITY <> 0 OR SUPNUM <> 0)"
            " AND ASNAME = ?1 COLLATE VLMNOCASE AND STATUS = ?2 COLLATE VLMNOCASE"
            " AND OPNDATE <= ?3 AND ASNAME = ?1 AND STATUS = ?2",
            [today](sqlite3_stmt* st) {
                sqlite3_bind_text(st, 1, kUser, -1, SQLITE_STATIC);
                sqlite3_bind_text(st, 2, "New Ticket", -1, SQLITE_STATIC);
                sqlite3_bind_int64(st, 3, today);
            });
        return total;
    };
    out.found = counts();
    out.first_us = std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
    const auto t1 = Clock::now();
    counts();
    out.again_us = std::chrono::duration<double, std::micro>(Clock::now() - t1).count();
    sqlite3_close(h);
    return out;
}

// The check in a process of its own, as the program runs it, then once more
// with its tables open: both in microseconds, negative when it did not end.
struct Check {
    double first_us = -1, again_us = -1;
};

Check check_in_child(const fs::path& dir) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        enter(dir, false);
        Check c;
        rt::testing::Driver d;
        for (double* took : {&c.first_us, &c.again_us}) {
            const auto t0 = Clock::now();
            notify::init();
            d.start(notify::MAIN);
            *took = d.ended() ? std::chrono::duration<double, std::micro>(Clock::now() - t0).count() : -1;
        }
        (void)!write(out[1], &c, sizeof c);
        _exit(0);
    }
    close(out[1]);
    Check c;
    (void)!read(out[0], &c, sizeof c);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return c;
}

void counts(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    const fs::path dir = dataset(n, false);
    const std::int64_t today = rt::today();
    std::vector<double> check_us, direct_us, ratios, again_us, direct_again_us, again_ratios;
    std::int64_t found = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds(); ++r) {
            const Direct direct = direct_counts(dir / "vlman.db", today);
            found = direct.found;
            const Check check = check_in_child(dir);
            if (check.first_us < 0 || check.again_us < 0) {
                state.SkipWithError("the check did not end");
                return;
            }
            direct_us.push_back(direct.first_us);
            check_us.push_back(check.first_us);
            ratios.push_back(check.first_us / direct.first_us);
            direct_again_us.push_back(direct.again_us);
            again_us.push_back(check.again_us);
            again_ratios.push_back(check.again_us / direct.again_us);
        }
    }
    state.counters["check_us"] = median(check_us);
    state.counters["direct_us"] = median(direct_us);
    state.counters["ratio"] = median(ratios);
    state.counters["open_check_us"] = median(again_us);
    state.counters["open_direct_us"] = median(direct_again_us);
    state.counters["open_ratio"] = median(again_ratios);
    state.counters["matches"] = static_cast<double>(found);
}

// How the process bench starts notify.
enum Start { plain, encrypted_alone, encrypted_by_a_program };

void process(benchmark::State& state) {
#ifdef NOTIFY_PROGRAM
    const std::int64_t n = state.range(0);
    const auto how = static_cast<Start>(state.range(1));
    const fs::path dir = dataset(n, how != plain);
    enter(dir, how != plain);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (how == encrypted_by_a_program) {
        // The starting program has the key already, as vlmservc has.
        rt::Table& csr = rt::table(FILECSRV);
        csr.open();
        csr.close();
        rt::release_databases();
    }
    std::vector<double> ms, cpu_ms;
    for (auto _ : state) {
        for (int r = 0; r < rounds(); ++r) {
            char program[] = NOTIFY_PROGRAM;
            char* argv[] = {program, nullptr};
            // Started by a program: its secrets through inherited pipes,
            // none in the environment.
            rt::HandedDown handed;
            std::vector<std::string> vars;
            if (how == encrypted_by_a_program) {
                handed = rt::hand_down();
                for (char** e = environ; *e; ++e)
                    if (!rt::secret_entry(*e)) vars.emplace_back(*e);
                vars.insert(vars.end(), handed.variables.begin(), handed.variables.end());
                for (int fd : handed.fds) fcntl(fd, F_SETFD, 0);
            }
            std::vector<char*> envp;
            for (auto& v : vars) envp.push_back(v.data());
            envp.push_back(nullptr);
            const auto t0 = Clock::now();
            pid_t pid = 0;
            const int failed =
                posix_spawn(&pid, program, nullptr, nullptr, argv, how == encrypted_by_a_program ? envp.data() : environ);
            for (int fd : handed.fds) close(fd);
            if (failed != 0) {
                state.SkipWithError("notify does not start");
                return;
            }
            int status = 0;
            rusage ru{};
            wait4(pid, &status, 0, &ru);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            cpu_ms.push_back(static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
                             static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("notify failed");
        }
    }
    state.counters["run_ms"] = median(ms);
    state.counters["cpu_ms"] = median(cpu_ms);
#else
    state.SkipWithError("built without the Qt front end");
#endif
}

}  // namespace

BENCHMARK(counts)->ArgName("rows")->Arg(2000)->Arg(200000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(process)->ArgNames({"rows", "start"})->ArgsProduct({{2000, 200000}, {plain, encrypted_alone, encrypted_by_a_program}})->Iterations(1)->Unit(
    benchmark::kMillisecond);
