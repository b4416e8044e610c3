// vlmasset's start as a person starts it, from the exec of the program to
// the moment the sign-on's OK can be pressed (the window shown under the
// offscreen platform, OK enabled, every thread waiting: the data checked),
// plain and encrypted, alternating: program loading, the Qt start-up and
// the owner key's derivation all count. The program is the probe beside
// this bench, vlmasset's entry point with a report of that moment.
// Counters: the medians' wall and processor milliseconds, the encrypted /
// plain ratio and the derivations an encrypted start ran.
//
// Measured (release, 8 starts each, two runs, loaded 8-core machine), the
// earlier in-process fork after the libraries were loaded: plain 61-75 ms
// to the window; encrypted ready 624-661 ms.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/dataset.h"
#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"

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

// One start: fork, exec of the probe in the data directory, until it says
// OK can be pressed. Seconds from before the fork and the probe's processor
// seconds and derivations; false when it never got there.
bool one_start(const fs::path& dir, bool encrypted, double figures[3]) {
    int out[2];
    if (pipe(out) != 0) return false;
    timespec t0{};
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        enter(dir, encrypted);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const std::string fd = std::to_string(out[1]);
        execl(STARTUP_PROBE, STARTUP_PROBE, fd.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    double got[3] = {0, 0, 0};
    pollfd p{out[0], POLLIN, 0};
    bool done = poll(&p, 1, 60000) == 1 && read(out[0], got, sizeof got) == static_cast<ssize_t>(sizeof got);
    close(out[0]);
    if (!done) kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    figures[0] = got[0] - (static_cast<double>(t0.tv_sec) + static_cast<double>(t0.tv_nsec) / 1e9);
    figures[1] = got[1];
    figures[2] = got[2];
    return done;
}

// Plain and encrypted starts alternate, so both meet the same machine.
void exec_to_ok(benchmark::State& state) {
    const fs::path plain = prepared(false), encrypted = prepared(true);
    std::vector<double> ms[2], cpu_ms[2];
    double derivations = 0;
    for (auto _ : state) {
        for (int e : {0, 1}) {
            double f[3];
            if (!one_start(e ? encrypted : plain, e != 0, f)) return state.SkipWithError("OK never pressable");
            ms[e].push_back(f[0] * 1000);
            cpu_ms[e].push_back(f[1] * 1000);
            if (e) derivations = f[2];
        }
        state.SetIterationTime(ms[0].back() / 1000);
    }
    using benchsupport::median;
    state.counters["plain_ms"] = median(ms[0]);
    state.counters["plain_cpu_ms"] = median(cpu_ms[0]);
    state.counters["encrypted_ms"] = median(ms[1]);
    state.counters["encrypted_cpu_ms"] = median(cpu_ms[1]);
    state.counters["encrypted_ratio"] = median(ms[0]) > 0 ? median(ms[1]) / median(ms[0]) : 0;
    state.counters["derivations"] = derivations;
}

}  // namespace

BENCHMARK(exec_to_ok)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
