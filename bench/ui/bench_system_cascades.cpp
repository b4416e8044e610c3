// A system profile's rename and purge on a generated shared database with
// 1,000 and then 100,000 rows in each of the ten tables that copy a system,
// 50 of them of the system renamed or deleted:
//
//   system change   the ten rename passes in one write transaction, as the
//                   profile form's save runs them, and back
//   system purge    the ten purge passes in one write transaction, as the
//                   form's delete runs them, on a fresh copy each time
//
// The two sizes alternate in both.
//
// The time of each is the write transaction's; the goal is a ratio of at
// most 1.5 between the two sizes and under 50 ms each.
//
// Datasets are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/cascade.h"
#include "config/system_profiles.h"
#include "runtime/table/table.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kOwn = 50;  // rows of the system in each table

// A table that copies a system: the fields that keep its rows apart, and
// the system's id and name.
struct Copying {
    const rt::TableDecl* table;
    std::vector<rt::FieldRef> numbers;  // each set to the row's number
    rt::FieldRef name;                  // set to a text of the row's number; {}: none
    rt::FieldRef sysid, sysname;
};

const std::vector<Copying>& copying() {
    static const std::vector<Copying> t = {
        {&FILEHBAS, {HBA.ASSETID, HBA.HUBID}, {}, HBA.SYSID, HBA.SYSNAME},
        {&FILEPHUB, {PHB.ASSETID}, PHB.HUBNAME, PHB.SYSID, PHB.SYSNAME},
        {&FILEPSVR, {PSV.ASSETID}, {}, PSV.SYSID, PSV.SYSNAME},
        {&FILECSPF, {}, CPF.CNAME, CPF.SYSID, CPF.SYSNAME},
        {&FILECSRV, {CSR.CALLNUM}, {}, CSR.SYSID, CSR.SYSNAME},
        {&FILECSPT, {CSP.SUPNUM}, {}, CSP.SYSID, CSP.SYSNAME},
        {&FILEWKST, {WKS.ASSETID}, WKS.WKSNAME, WKS.SYSID, WKS.SYSNAME},
        {&FILEPRTR, {PRT.ASSETID}, PRT.PRTNAME, PRT.SYSID, PRT.SYSNAME},
        {&FILEMODM, {MOD.ASSETID}, MOD.MODNAME, MOD.SYSID, MOD.SYSNAME},
        {&FILEDEVC, {DEV.ASSETID}, DEV.DEVNAME, DEV.SYSID, DEV.SYSNAME},
    };
    return t;
}

std::string system_name(std::int64_t s) { return "System " + std::to_string(s); }
std::int64_t system_of(std::int64_t i) { return i <= kOwn ? 1 : 2 + i % 999; }

void fill(rt::Table& t, const Copying& c, std::int64_t i) {
    t.clear();
    for (rt::FieldRef f : c.numbers) t.field(f).set(i);
    if (c.name.table) t.field(c.name).set("Row " + std::to_string(i));
    t.field(c.sysid).set(system_of(i));
    t.field(c.sysname).set(system_name(system_of(i)));
}

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "system-cascades-" + std::to_string(n), n,
        [n]() -> rt::Table& {
            rt::Table& sys = rt::table(FILESYSM);
            sys.create();
            sys.open();
            for (std::int64_t s = 1; s <= 1000; ++s) {
                sys.clear();
                SYS->SYSID = static_cast<std::int16_t>(s);
                SYS->SYSNAME = system_name(s);
                sys.add();
            }
            sys.close();
            // All but the last table here; the dataset fills the last.
            for (std::size_t k = 0; k + 1 < copying().size(); ++k) {
                const Copying& c = copying()[k];
                rt::Table& t = rt::table(*c.table);
                t.create();
                t.open();
                rt::begin_transaction({&t}, 10);
                for (std::int64_t i = 1; i <= n; ++i) {
                    fill(t, c, i);
                    t.add();
                    if (i % 50000 == 0) {
                        rt::commit();
                        rt::begin_transaction({&t}, 10);
                    }
                }
                rt::commit();
                t.close();
            }
            return rt::table(*copying().back().table);
        },
        [](rt::Table& t, std::int64_t i) { fill(t, copying().back(), i); });
}

class Opened {
public:
    explicit Opened(const fs::path& dir) {
        fs::current_path(dir);
        setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
        rt::table(FILESYSM).open();
        for (const Copying& c : copying()) rt::table(*c.table).open();
    }
    ~Opened() {
        rt::table(FILESYSM).close();
        for (const Copying& c : copying()) rt::table(*c.table).close();
        rt::release_databases();
    }
};

double timed(const std::vector<cascade::Step>& steps) {
    const auto t0 = Clock::now();
    rt::Transaction tx({&rt::table(FILESYSM)}, 60);
    if (!cascade::run(steps) || !tx.commit()) std::abort();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// One rename and its way back on the dataset of `n` rows a table, after an
// untimed pair that reads the tables in, as a form's later saves find them:
// the mean write transaction on both clocks.
benchsupport::Run rename_once(std::int64_t n) {
    Opened open(dataset(n));
    const std::string a = system_name(1), b = system_name(1) + " Renamed";
    timed(systems::CASCADE_CHANGE(1, b, a));
    timed(systems::CASCADE_CHANGE(1, a, b));
    benchsupport::Run r;
    const double c0 = benchsupport::process_cpu_s();
    r.wall_s = (timed(systems::CASCADE_CHANGE(1, b, a)) + timed(systems::CASCADE_CHANGE(1, a, b))) / 2;
    r.cpu_s = (benchsupport::process_cpu_s() - c0) / 2;
    return r;
}

// One purge on a fresh copy of the dataset of `n` rows a table: the write
// transaction on both clocks.
benchsupport::Run purge_once(std::int64_t n) {
    const fs::path dir = dataset(n);
    Opened open(benchsupport::work_copy(dir, "system-cascades-work"));
    benchsupport::Run r;
    const double c0 = benchsupport::process_cpu_s();
    r.wall_s = timed(systems::CASCADE_DELETE(1));
    r.cpu_s = benchsupport::process_cpu_s() - c0;
    return r;
}

// The two sizes alternate, nine pairs (a rename's or purge's processor
// time is tens of milliseconds): `ms` and `small_ms` are the sizes' median
// write transactions on the wall clock (the wait, with its sync), `cpu_ms`
// the large size's in processor time; `growth` is the median of the pairs'
// ratios in processor time, the work being the process's own and the
// sync's wait on a shared disk varying by more than the growth measured,
// and `wall_growth` the same on the wall.
void growth(benchmark::State& state, const std::function<benchsupport::Run(std::int64_t)>& once) {
    constexpr int kPairs = 9;
    benchsupport::Growth g;
    for (auto _ : state)
        if (!benchsupport::growth(kPairs, once, state.range(0), state.range(1), g))
            return state.SkipWithError("a run failed");
    state.counters["ms"] = g.ms;
    state.counters["small_ms"] = g.small_ms;
    state.counters["cpu_ms"] = g.cpu_ms;
    state.counters["growth"] = g.cpu_growth;
    state.counters["wall_growth"] = g.wall_growth;
    state.counters["pairs"] = kPairs;
    state.counters["rows"] = static_cast<double>(kOwn * 10);
}

void BM_SystemChange(benchmark::State& state) { growth(state, rename_once); }
void BM_SystemPurge(benchmark::State& state) { growth(state, purge_once); }

}  // namespace

BENCHMARK(BM_SystemChange)->Args({1000, 100000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SystemPurge)->Args({1000, 100000})->Iterations(1)->Unit(benchmark::kMillisecond);
