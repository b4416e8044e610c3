// The decision-support list reports headless on the virtual clock: a member
// started by name over a generated table, run to its viewer's page list, the
// viewer left at once. Counters: records per second, timer events, pages,
// and the process's peak resident memory (it stays flat as the table grows
// when the run keeps no more than the pages it made).
//
// A summary member keeps the generated summary (No to its builder's
// question). A heavy member is a row of kRuns: its name, its table's generator and the
// sizes it runs at. Databases are kept in $VLMAN_BENCH_DIR (default
// /tmp/vlman-bench) and reused between runs.
//
// BM_PassAgainstRaw reads a member's view to its end as the report does,
// through the progress window's timer events but printing nothing, against
// the raw SQLite query that returns the same rows in the same order, in the
// same process: `pass_ms`, `raw_ms` and their `ratio`.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/dictionary/registries.h"
#include "common/services/viewer.h"
#include "common/ui/report.h"
#include "common/ui/report_list.h"
#include "decision/reports/families.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kProgress = "Generating Report";
constexpr const char* kConfirm = "Process Confirmation";
constexpr int kKeep = 5;  // its No

// Workstations in names out of insertion order, a few makes and models.
fs::path workstations(std::int64_t n) {
    return benchsupport::dataset(
        "decision-wkst-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILEWKST);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(WKS.WKSNAME).set("WS" + std::to_string(k));
            t.field(WKS.MAKE).set("Make " + std::to_string(i % 7));
            t.field(WKS.MODEL).set("Desk Tower " + std::to_string(i % 97));
            t.field(WKS.ASSETID).set(i);
            t.field(WKS.SERIALID).set("SN" + std::to_string(i));
            t.field(WKS.IPADDRESS).set(static_cast<double>(10000000000LL + k));
            t.field(WKS.CUSTNAME).set("Customer " + std::to_string(i % 211));
            t.field(WKS.DEPTNAME).set("Department " + std::to_string(i % 23));
        });
}

// Customers over 1,000 departments, each looked up per record; one in a
// hundred names a department that is not there.
fs::path customers(std::int64_t n) {
    return benchsupport::dataset(
        "decision-csdb-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            rt::Table& d = rt::table(FILEDEPT);
            d.create();
            d.open();
            for (int i = 1; i <= 1000; ++i) {
                d.clear();
                d.field(DEP.DNUM).set(i);
                d.field(DEP.DNAME).set("Department " + std::to_string(i));
                d.add();
            }
            d.close();
            return rt::table(FILECSDB);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            const std::int64_t dept = i % 100 == 0 ? 5000 : i % 1000 + 1;
            t.field(CDB.CNUM).set(i);
            t.field(CDB.CNAME).set("Customer " + std::to_string(k));
            t.field(CDB.DNUM).set(dept);
            t.field(CDB.DNAME).set("Department " + std::to_string(dept));
            t.field(CDB.CPHONE).set(static_cast<std::int64_t>(2175550000 + i % 10000));
        });
}

// Devices in a few makes and models, for the model order.
fs::path devices(std::int64_t n) {
    return benchsupport::dataset(
        "decision-devc-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILEDEVC);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(DEV.DEVNAME).set("DEV" + std::to_string(k));
            t.field(DEV.MAKE).set("Make " + std::to_string(i % 13));
            t.field(DEV.MODEL).set("Model " + std::to_string(i % 89));
            t.field(DEV.ASSETID).set(i);
            t.field(DEV.SERIALID).set("SN" + std::to_string(i));
            t.field(DEV.IPADDRESS).set(static_cast<double>(10000000000LL + k));
            t.field(DEV.CUSTNAME).set("Customer " + std::to_string(i % 211));
            t.field(DEV.DEPTNAME).set("Department " + std::to_string(i % 23));
        });
}

// Installations of 500 titles over workstations out of name order, for the
// order by title and workstation.
fs::path installations(std::int64_t n) {
    return benchsupport::dataset(
        "decision-swwk-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILESWWK);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(SWK.SWWKNAME).set("Title " + std::to_string(i % 500));
            t.field(SWK.MAKE).set("Publisher " + std::to_string(i % 31));
            t.field(SWK.VERSION).set(std::to_string(i % 9) + ".0");
            t.field(SWK.ASSETID).set(i);
            t.field(SWK.SERIALID).set("LIC" + std::to_string(i));
            t.field(SWK.WKSNAME).set("WS" + std::to_string(k));
            t.field(SWK.WKSID).set("WS" + std::to_string(k));
            t.field(SWK.DEPTNAME).set("Department " + std::to_string(i % 23));
        });
}

// An earlier hardware summary on the workstation, a third of its models out
// of stock; the run is told to keep it.
fs::path hardware_summary(std::int64_t n) {
    return benchsupport::dataset(
        "decision-tmhw-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILETMHW);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            t.field(THI.ITMNAME).set("Model " + std::to_string(i * 7919 % 1000003));
            t.field(THI.MAKE).set("Make " + std::to_string(i % 13));
            t.field(THI.ATNAME).set("Workstation");
            t.field(THI.ITMPRICE).set(100.0 + static_cast<double>(i % 900));
            t.field(THI.ASGNQTY).set(i % 3 == 0 ? std::int64_t{0} : i % 17 + 1);
        });
}

// Hub assignments, a tenth of them workstations; each block of 2,500 takes
// the next port of every hub, the hubs in an order of their own.
fs::path hub_assignments(std::int64_t n) {
    return benchsupport::dataset(
        "decision-hbas2-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILEHBAS);
        },
        [](rt::Table& t, std::int64_t i) {
            static const char* const kOthers[] = {"Printer", "Modem", "Device"};
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(HBA.DEVNAME).set("DEV" + std::to_string(k));
            t.field(HBA.DEVTYPE).set(i % 10 == 0 ? "Workstation" : kOthers[i % 3]);
            t.field(HBA.ASSETID).set(i);
            t.field(HBA.MODEL).set("Model " + std::to_string(i % 89));
            t.field(HBA.SYSID).set(i % 40 + 1);
            t.field(HBA.SYSNAME).set("System " + std::to_string(i % 40 + 1));
            const std::int64_t hub = i % 2500 * 7 % 2500 + 1;
            t.field(HBA.HUBID).set(hub);
            t.field(HBA.HUBNAME).set("Hub " + std::to_string(hub));
            t.field(HBA.HUBPORT).set(i / 2500 % 255 + 1);
            t.field(HBA.CNAME).set("Customer " + std::to_string(i % 211));
            t.field(HBA.DNAME).set("Department " + std::to_string(i % 23));
        });
}

// Server profiles over 300 systems, numbered out of insertion order.
fs::path server_profiles(std::int64_t n) {
    return benchsupport::dataset(
        "decision-psvr-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILEPSVR);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(PSV.SVRNAME).set("SRV" + std::to_string(k));
            t.field(PSV.MODEL).set("Rack " + std::to_string(i % 31));
            t.field(PSV.ASSETID).set(i);
            t.field(PSV.SERIALID).set("SN" + std::to_string(i));
            t.field(PSV.IPADDRESS).set(static_cast<double>(10000000000LL + k));
            t.field(PSV.SYSID).set(k % 300 + 1);
            t.field(PSV.SYSNAME).set("System " + std::to_string(k % 300 + 1));
            t.field(PSV.LOCATION).set("Room " + std::to_string(i % 57));
        });
}

struct Run {
    std::string_view procedure;
    fs::path (*data)(std::int64_t);
    std::vector<std::int64_t> sizes;
};

const Run kRuns[] = {
    {"PRTWKSTAT1", workstations, {10000, 100000}}, {"PRTWKSTAT2", workstations, {10000, 100000}},
    {"PRTWKSTAT3", workstations, {10000, 100000}}, {"PRTWKSTAT4", workstations, {10000, 100000}},
    {"PRTWKSTAT5", workstations, {10000, 100000}}, {"PRTCUSTM1", customers, {10000, 100000}},
    {"PRTDEVIC5", devices, {10000, 100000}},
    {"PRTWKSSW4", installations, {20000, 200000}}, {"PRTHWAST1", hardware_summary, {5000, 50000}},
    {"PRTWKSPF2", hub_assignments, {50000, 500000}}, {"PRTSVRPF5", server_profiles, {20000, 200000}},
};

// A member's view against the raw query of the same rows in the same order.
struct RawRun {
    std::string_view procedure;
    fs::path (*data)(std::int64_t);
    std::int64_t size;
    const char* sql;
};

const RawRun kRawRuns[] = {
    {"PRTWKSPF2", hub_assignments, 500000,
     "SELECT DEVNAME, MODEL, SYSNAME, HUBNAME, HUBPORT, CNAME, DNAME FROM FILEHBAS"
     " WHERE DEVTYPE = 'Workstation' ORDER BY HUBID, HUBPORT, \"_rid\""},
    {"PRTSVRPF5", server_profiles, 200000,
     "SELECT SVRNAME, MODEL, ASSETID, SERIALID, IPADDRESS, SYSNAME, LOCATION FROM FILEPSVR"
     " ORDER BY SYSID, \"_rid\""},
};

const ui::ListReport* member(std::string_view procedure) {
    for (const ui::ListReport& r : decision::reports::table().rows())
        if (r.procedure == procedure) return &r;
    return nullptr;
}

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

double peak_rss_mb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_MemberToViewer(benchmark::State& state, const Run* run) {
    const std::int64_t n = state.range(0);
    const ui::ListReport* row = member(run->procedure);
    if (!row) {
        state.SkipWithError("no such member");
        return;
    }
    enter(run->data(n));
    std::int64_t events = 0;
    int pages = 0;
    for (auto _ : state) {
        rt::testing::Driver d;
        d.start([row] { ui::run(*row); });
        // A summary member asks whether to rebuild the summary: No keeps it.
        if (d.has_window(kConfirm)) d.window(kConfirm).press(kKeep);
        events = 0;
        // The viewer's caption is the report's own title, else its own.
        const std::string viewer = row->report_title ? row->report_title : "Report Preview";
        while (!d.has_window(viewer) && d.has_window(kProgress)) {
            d.advance(std::chrono::milliseconds(10));
            ++events;
        }
        if (!d.has_window(viewer)) {
            state.SkipWithError("no viewer");
            return;
        }
        const std::string counter = d.window(viewer).status(5);  // "Page 1 of N"
        pages = std::atoi(counter.c_str() + counter.rfind(' ') + 1);
        d.window(viewer).press(tinreportviewer::EXITBUTTON);
    }
    state.counters["records_per_s"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["timer_events"] = static_cast<double>(events);
    state.counters["pages"] = pages;
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

// The raw query's rows, each column read as the page would print it.
std::int64_t raw_rows(const fs::path& dir, const char* sql, std::string* error) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "vlman.db").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &s, nullptr);
    std::int64_t n = 0;
    if (!s) *error = sqlite3_errmsg(db);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
        ++n;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

double ms_since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

void BM_PassAgainstRaw(benchmark::State& state, const RawRun* run) {
    const ui::ListReport* row = member(run->procedure);
    if (!row) {
        state.SkipWithError("no such member");
        return;
    }
    const fs::path dir = run->data(run->size);
    enter(dir);
    // The member's view, key, filter and count, with no page to print.
    ui::ReportDecl pass = ui::declaration(*row);
    pass.layout = nullptr;
    double pass_ms = 0, raw_ms = 0;
    std::int64_t rows = 0;
    for (auto _ : state) {
        auto t = std::chrono::steady_clock::now();
        {
            rt::testing::Driver d;
            d.start([&pass] { ui::ReportProcedure(pass).run(); });
            while (d.has_window(kProgress)) d.advance(std::chrono::milliseconds(10));
        }
        pass_ms = ms_since(t);
        t = std::chrono::steady_clock::now();
        std::string error;
        rows = raw_rows(dir, run->sql, &error);
        raw_ms = ms_since(t);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pass_ms"] = pass_ms;
    state.counters["raw_ms"] = raw_ms;
    state.counters["ratio"] = raw_ms > 0 ? pass_ms / raw_ms : 0;
    state.counters["peak_rss_mb"] = peak_rss_mb();
}

const bool kRegistered = [] {
    for (const Run& r : kRuns)
        for (std::int64_t n : r.sizes)
            benchmark::RegisterBenchmark(("BM_MemberToViewer/" + std::string(r.procedure)).c_str(), BM_MemberToViewer,
                                         &r)
                ->Arg(n)
                ->Iterations(1)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    for (const RawRun& r : kRawRuns)
        benchmark::RegisterBenchmark(("BM_PassAgainstRaw/" + std::string(r.procedure)).c_str(), BM_PassAgainstRaw, &r)
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    return true;
}();

}  // namespace
