// vlmasset's start to its sign-on window, on a data directory prepared by
// the first-run set-up, encrypted and plain (the baseline): each start in a
// fresh process, as a person starts the program, so no derived key is
// reused. The headless front end stands in for the desktop's. The time is
// until the sign-on window is open; `ready_ms` until every thread waits
// (the data checked, the sign-on ready for OK); `derivations` is the number
// of Argon2id derivations of the owner password the start ran.
//
// Measured (release, 8 starts each, two runs, loaded 8-core machine): plain
// 61-75 ms; encrypted 647-648 ms before the windows opened while the key
// derives, 54-59 ms since (ready 624-661 ms: the derivation of 2 passes
// over 64 MiB, then the checks, which need the key).
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/dataset.h"
#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;

namespace {

const char* bench_password = "bench-owner";

void enter(const fs::path& dir, bool encrypted) {
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    if (encrypted) setenv("VLMAN_OWNER_PASSWORD", bench_password, 1);
    else unsetenv("VLMAN_OWNER_PASSWORD");
    unsetenv(services::handover::kEnvironment);
}

// The data directory, prepared once in a process of its own.
fs::path prepared(bool encrypted) {
    const fs::path dir = benchsupport::bench_root() / (encrypted ? "startup-enc" : "startup-plain");
    if (fs::exists(dir / "vlman.db")) return dir;
    fs::create_directories(dir / "local");
    const pid_t pid = fork();
    if (pid == 0) {
        enter(dir, encrypted);
        std::string error;
        _exit(vlmasset::setup::prepare("Bench Company", "Secret1", error) == vlmasset::setup::Outcome::Prepared ? 0 : 1);
    }
    waitpid(pid, nullptr, 0);
    return dir;
}

void start_to_sign_on(benchmark::State& state) {
    const bool encrypted = state.range(0) != 0;
    const fs::path dir = prepared(encrypted);
    double derivations = 0, ready_ms = 0;
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) state.SkipWithError("pipe");
        const pid_t pid = fork();
        if (pid == 0) {
            enter(dir, encrypted);
            const auto t0 = std::chrono::steady_clock::now();
            vlmasset_init();
            rt::prepare_databases();  // as the program's entry point does
            rt::testing::Driver d;
            // Round by round, as the desktop front end pumps, until the
            // window is there; then on until every thread waits (checks
            // done, the sign-on reading its first input).
            d.runtime().start_program(_main);
            while (!d.has_window(services::logon::kTitle) && d.runtime().run_once()) {
            }
            const auto shown_at = std::chrono::steady_clock::now();
            const bool shown = d.has_window(services::logon::kTitle);
            d.run();
            const auto ready_at = std::chrono::steady_clock::now();
            double figures[3] = {std::chrono::duration<double>(shown_at - t0).count(),
                                 std::chrono::duration<double>(ready_at - t0).count(),
                                 static_cast<double>(rt::crypt::derivations())};
            if (!shown || !d.has_window(services::logon::kTitle)) figures[0] = -1;
            (void)!write(out[1], figures, sizeof figures);
            _exit(0);
        }
        close(out[1]);
        double figures[3] = {-1, 0, 0};
        (void)!read(out[0], figures, sizeof figures);
        close(out[0]);
        waitpid(pid, nullptr, 0);
        if (figures[0] < 0) {
            state.SkipWithError("no sign-on window");
            break;
        }
        state.SetIterationTime(figures[0]);
        ready_ms += figures[1] * 1000;
        derivations = figures[2];
    }
    state.counters["ready_ms"] = benchmark::Counter(ready_ms, benchmark::Counter::kAvgIterations);
    state.counters["derivations"] = derivations;
}

}  // namespace

BENCHMARK(start_to_sign_on)->ArgName("encrypted")->Arg(0)->Arg(1)->UseManualTime()->Iterations(8)->Unit(
    benchmark::kMillisecond);
