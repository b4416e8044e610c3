// The department and customer cascades on a generated shared database with
// 10,000 and then 200,000 rows in each table that copies a department:
//
//   department change   the steps of a rename in one transaction, as the
//                       department form's save runs them
//   department purge    the purge's steps, archives included, each its own
//                       short transactions, as the form's delete runs them
//   customer change / customer purge   the same for a customer, matched on
//                       its name
//
// for a small department (100 rows in each table, its customer the same)
// and a large one (100,000 rows in all; its customer about two thirds of
// them). Counters: `rows` changed, deleted or archived, and `rows_per_s`.
// A change renames back and forth, so every iteration does the same work;
// each purge runs on a fresh copy of the dataset (the copy is not timed).
// The small department's changes and purges take tens of milliseconds,
// so their growth comes from the two sizes alternated in pairs, in
// processor time (BM_SmallChangeGrowth, BM_SmallPurgeGrowth).
//
// Datasets are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "masters/customers.h"
#include "masters/upddepts.h"
#include "masters/master_steps.h"
#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/services/cascade.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kSmall = 100;        // rows of the small department in each table
constexpr std::int64_t kLargeAll = 100000;  // rows of the large one in all

// A table that copies a department (and maybe a customer), by its fields.
struct Copying {
    const rt::TableDecl* table;
    std::vector<rt::FieldRef> ids;  // each set to the row's number
    std::optional<rt::FieldRef> dnum;  // none: the department is named only
    rt::FieldRef dname;
    std::optional<rt::FieldRef> cnum;
    std::optional<rt::FieldRef> cname = {};
    bool unique_customer = false;      // one row per customer: named after the row
    std::optional<rt::FieldRef> opened = {};  // opened nine days ago
};

const std::vector<Copying>& copying() {
    static const std::vector<Copying> t = {
        {&FILECSRV, {CSR.CALLNUM}, CSR.DEPTID, CSR.DEPTNAME, CSR.CUSTID, CSR.CUSTNAME, false, CSR.OPNDATE},
        {&FILECSPT, {CSP.SUPNUM}, CSP.DEPTID, CSP.DEPTNAME, CSP.CUSTID, CSP.CUSTNAME, false, CSP.OPNDATE},
        {&FILERQST, {RQT.REQNUM}, RQT.DEPTID, RQT.DEPTNAME, RQT.CUSTID, RQT.CUSTNAME, false, RQT.OPNDATE},
        {&FILEPRSM, {PSM.PRNUM}, PSM.DNUM, PSM.DNAME, {}, PSM.CNAME},
        {&FILEWKST, {WKS.ASSETID, WKS.WKSNAME}, WKS.DEPTID, WKS.DEPTNAME, WKS.CUSTID, WKS.CUSTNAME},
        {&FILEPRTR, {PRT.ASSETID, PRT.PRTNAME}, PRT.DEPTID, PRT.DEPTNAME, PRT.CUSTID, PRT.CUSTNAME},
        {&FILEMODM, {MOD.ASSETID, MOD.MODNAME}, MOD.DEPTID, MOD.DEPTNAME, MOD.CUSTID, MOD.CUSTNAME},
        {&FILEMNTR, {MTR.ASSETID, MTR.MTRNAME}, MTR.DEPTID, MTR.DEPTNAME, MTR.CUSTID, MTR.CUSTNAME},
        {&FILEDEVC, {DEV.ASSETID, DEV.DEVNAME}, DEV.DEPTID, DEV.DEPTNAME, DEV.CUSTID, DEV.CUSTNAME},
        {&FILESWWK, {SWK.ASSETID, SWK.WKSID}, SWK.DEPTID, SWK.DEPTNAME, {}, {}},
        {&FILESYSM, {SYS.SYSID, SYS.SYSNAME}, {}, SYS.PRIMDEPT, {}, {}},
        {&FILEHBAS, {HBA.ASSETID, HBA.HUBID}, HBA.DNUM, HBA.DNAME, HBA.CNUM, HBA.CNAME},
        {&FILECSPF, {CPF.SYSID}, CPF.DNUM, CPF.DNAME, CPF.CNUM, CPF.CNAME},
        {&FILECSAS, {CAS.CNUM}, CAS.DNUM, CAS.DNAME, {}, CAS.CNAME, true},
        {&FILEDPAS, {}, DAS.DNUM, DAS.DNAME, {}, {}},
        {&FILECSDB, {CDB.CNUM}, CDB.DNUM, CDB.DNAME, {}, CDB.CNAME, true},
        {&FILEIPAD, {IPA.IPADDRESS, IPA.ASSETID}, IPA.DNUM, IPA.DNAME, IPA.CNUM, IPA.CNAME},
        {&FILEINAS, {INA.INASSET, INA.ASSETID}, INA.DNUM, INA.DNAME, INA.CNUM, INA.CNAME},
    };
    return t;
}

const rt::TableDecl* const kOthers[] = {&FILEDEPT, &FILECLRV, &FILECLPT, &FILECLRQ, &FILERRHW, &FILERRSW, &FILECUST};

std::string department_name(std::int64_t d) { return d == 1 ? "Small" : d == 2 ? "Large" : "Dept " + std::to_string(d); }
std::string customer_name(std::int64_t d) { return department_name(d) + " Customer"; }

// The department of row i of n in a table: the small one's rows first, then
// the large one's share, the rest spread over 997 others.
std::int64_t department_of(std::int64_t i) {
    const std::int64_t large = kLargeAll / static_cast<std::int64_t>(copying().size());
    if (i <= kSmall) return 1;
    if (i <= kSmall + large) return 2;
    return 3 + i % 997;
}

void fill(rt::Table& t, const Copying& c, std::int64_t i) {
    t.clear();
    std::int64_t d = department_of(i);
    if (c.table == &FILEDPAS) d = i <= 2 ? i : 1000 + i;  // one row a department
    for (rt::FieldRef id : c.ids) t.field(id).set(i);
    if (c.dnum) t.field(*c.dnum).set(d);
    t.field(c.dname).set(department_name(d));
    if (c.cnum) t.field(*c.cnum).set(d);
    if (c.cname) t.field(*c.cname).set(c.unique_customer ? "Customer " + std::to_string(i) : customer_name(d));
    if (c.opened) t.field(*c.opened).set(rt::today() - 9);
}

fs::path dataset(std::int64_t n) {
    return benchsupport::dataset(
        "cascades-" + std::to_string(n), n,
        [n]() -> rt::Table& {
            for (const rt::TableDecl* d : kOthers) {
                rt::table(*d).create();
                rt::table(*d).open();
            }
            rt::Table& dep = rt::table(FILEDEPT);
            for (std::int64_t d = 1; d <= 1000; ++d) {
                dep.clear();
                DEP->DNUM = static_cast<std::int32_t>(d);
                DEP->DNAME = department_name(d);
                dep.add();
            }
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
            for (const rt::TableDecl* d : kOthers) rt::table(*d).close();
            return rt::table(*copying().back().table);
        },
        [](rt::Table& t, std::int64_t i) { fill(t, copying().back(), i); });
}

// The dataset (or a fresh copy of it) as the working directory, its tables open.
class Opened {
public:
    explicit Opened(const fs::path& dir) {
        fs::current_path(dir);
        setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
        for (const Copying& c : copying()) rt::table(*c.table).open();
        for (const rt::TableDecl* d : kOthers) rt::table(*d).open();
    }
    ~Opened() {
        for (const Copying& c : copying()) rt::table(*c.table).close();
        for (const rt::TableDecl* d : kOthers) rt::table(*d).close();
        rt::release_databases();
    }
};

// Written out before the purge starts, as every bench's copy: the purge's
// first sync would otherwise write the copy too.
fs::path fresh_copy(const fs::path& dir) { return benchsupport::work_copy(dir, "cascades-work"); }

std::int64_t rows_of(std::int64_t d) { return d == 1 ? kSmall * static_cast<std::int64_t>(copying().size()) : kLargeAll; }

// The shared steps alone: the cache is this workstation's and small.
std::vector<cascade::Step> shared(std::vector<cascade::Step> steps) { return masters::split(std::move(steps)).shared; }

// Each iteration's time, and the averages over the iterations.
struct Report {
    benchmark::State& state;
    std::int64_t rows;
    double rates = 0;
    void operator()(double seconds) {
        state.SetIterationTime(seconds);
        rates += static_cast<double>(rows) / seconds;
    }
    ~Report() {
        state.counters["rows"] = static_cast<double>(rows);
        if (state.iterations() > 0) state.counters["rows_per_s"] = rates / static_cast<double>(state.iterations());
    }
};

double timed(const std::vector<cascade::Step>& steps, bool in_one_transaction) {
    const auto t0 = Clock::now();
    if (in_one_transaction) {
        rt::Transaction tx({&rt::table(FILEDEPT)}, 60);
        if (!cascade::run(steps) || !tx.commit()) std::abort();
    } else if (!cascade::run(steps)) {
        std::abort();
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_DepartmentChange(benchmark::State& state) {
    const std::int64_t d = state.range(1);
    Opened open(dataset(state.range(0)));
    FILEDEPT_Record a{}, b{};
    a.DNUM = b.DNUM = static_cast<std::int32_t>(d);
    a.DNAME = department_name(d);
    b.DNAME = department_name(d) + " Renamed";
    bool forth = true;
    Report report{state, rows_of(d)};
    for (auto _ : state) {
        report(forth ? timed(shared(departments::CASCADE_CHANGE(b, a)), true)
                     : timed(shared(departments::CASCADE_CHANGE(a, b)), true));
        forth = !forth;
    }
}

void BM_DepartmentPurge(benchmark::State& state) {
    const std::int64_t d = state.range(1);
    const fs::path dir = dataset(state.range(0));
    FILEDEPT_Record gone{};
    gone.DNUM = static_cast<std::int32_t>(d);
    gone.DNAME = department_name(d);
    Report report{state, rows_of(d)};
    for (auto _ : state) {
        Opened open(fresh_copy(dir));
        report(timed(shared(departments::CASCADE_DELETE(gone)), false));
    }
}

// Rows naming the customer: its department's rows of the tables that name
// customers, the one-row-a-customer tables aside.
std::int64_t customer_rows(std::int64_t d) {
    std::int64_t tables = 0;
    for (const Copying& c : copying()) tables += c.cname && !c.unique_customer;
    return rows_of(d) / static_cast<std::int64_t>(copying().size()) * tables;
}

void BM_CustomerChange(benchmark::State& state) {
    const std::int64_t d = state.range(1);
    Opened open(dataset(state.range(0)));
    FILECSDB_Record a{}, b{};
    a.DNUM = b.DNUM = static_cast<std::int32_t>(d);
    a.DNAME = b.DNAME = department_name(d);
    a.CNAME = customer_name(d);
    b.CNAME = customer_name(d) + " Renamed";
    bool forth = true;
    Report report{state, customer_rows(d)};
    for (auto _ : state) {
        report(forth ? timed(shared(customers::CASCADE_CHANGE(a.CNAME.str(), b)), true)
                     : timed(shared(customers::CASCADE_CHANGE(b.CNAME.str(), a)), true));
        forth = !forth;
    }
}

void BM_CustomerPurge(benchmark::State& state) {
    const std::int64_t d = state.range(1);
    const fs::path dir = dataset(state.range(0));
    Report report{state, customer_rows(d)};
    for (auto _ : state) {
        Opened open(fresh_copy(dir));
        report(timed(shared(customers::CASCADE_DELETE(customer_name(d))), false));
    }
}

// A small department's rename and back, or its customer's, on the dataset
// of `n` rows a table, after an untimed pair that reads the tables in: the
// mean on both clocks.
benchsupport::Run change_once(bool customer, std::int64_t n) {
    Opened open(dataset(n));
    FILEDEPT_Record da{}, db{};
    da.DNUM = db.DNUM = 1;
    da.DNAME = department_name(1);
    db.DNAME = department_name(1) + " Renamed";
    FILECSDB_Record ca{}, cb{};
    ca.DNUM = cb.DNUM = 1;
    ca.DNAME = cb.DNAME = department_name(1);
    ca.CNAME = customer_name(1);
    cb.CNAME = customer_name(1) + " Renamed";
    auto there = [&] {
        return customer ? timed(shared(customers::CASCADE_CHANGE(ca.CNAME.str(), cb)), true)
                        : timed(shared(departments::CASCADE_CHANGE(db, da)), true);
    };
    auto back = [&] {
        return customer ? timed(shared(customers::CASCADE_CHANGE(cb.CNAME.str(), ca)), true)
                        : timed(shared(departments::CASCADE_CHANGE(da, db)), true);
    };
    there();
    back();
    benchsupport::Run r;
    const double c0 = benchsupport::process_cpu_s();
    r.wall_s = (there() + back()) / 2;
    r.cpu_s = (benchsupport::process_cpu_s() - c0) / 2;
    return r;
}

// A small department's purge, or its customer's, on a fresh copy of the
// dataset of `n` rows a table, on both clocks.
benchsupport::Run purge_once(bool customer, std::int64_t n) {
    const fs::path dir = dataset(n);
    Opened open(fresh_copy(dir));
    FILEDEPT_Record gone{};
    gone.DNUM = 1;
    gone.DNAME = department_name(1);
    benchsupport::Run r;
    const double c0 = benchsupport::process_cpu_s();
    r.wall_s = customer ? timed(shared(customers::CASCADE_DELETE(customer_name(1))), false)
                        : timed(shared(departments::CASCADE_DELETE(gone)), false);
    r.cpu_s = benchsupport::process_cpu_s() - c0;
    return r;
}

// Arguments: 0 the department, 1 its customer; the two sizes. `once` runs
// the step at a size; the sizes alternate in `pairs` pairs.
void small_growth(benchmark::State& state, int pairs, benchsupport::Run (*once)(bool, std::int64_t)) {
    const bool customer = state.range(0) == 1;
    benchsupport::Growth g;
    for (auto _ : state)
        if (!benchsupport::growth(
                pairs, [&](std::int64_t n) { return once(customer, n); }, state.range(1), state.range(2), g))
            return state.SkipWithError("a run failed");
    state.counters["ms"] = g.ms;
    state.counters["small_ms"] = g.small_ms;
    state.counters["growth"] = g.cpu_growth;
    state.counters["wall_growth"] = g.wall_growth;
    state.counters["pairs"] = pairs;
}
void BM_SmallChangeGrowth(benchmark::State& state) { small_growth(state, 9, change_once); }
// Each purge copies the dataset first: fewer pairs.
void BM_SmallPurgeGrowth(benchmark::State& state) { small_growth(state, 7, purge_once); }

// Rows per table, then the department: the large one (2); the small one's
// changes and purges are in pairs.
void change_sizes(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {10000, 200000}) b->Args({n, 2});
    b->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);
}
// Each purge runs on a fresh copy of the dataset: fewer of them.
void purge_sizes(benchmark::internal::Benchmark* b) {
    change_sizes(b);
    b->Iterations(2);
}

}  // namespace

BENCHMARK(BM_DepartmentChange)->Apply(change_sizes);
BENCHMARK(BM_DepartmentPurge)->Apply(purge_sizes);
BENCHMARK(BM_CustomerChange)->Apply(change_sizes);
BENCHMARK(BM_CustomerPurge)->Apply(purge_sizes);
BENCHMARK(BM_SmallChangeGrowth)->Args({0, 10000, 200000})->Args({1, 10000, 200000})->Iterations(1)->Unit(
    benchmark::kMillisecond);
BENCHMARK(BM_SmallPurgeGrowth)->Args({0, 10000, 200000})->Args({1, 10000, 200000})->Iterations(1)->Unit(
    benchmark::kMillisecond);
