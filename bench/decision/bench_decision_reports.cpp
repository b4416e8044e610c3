// The decision-support list reports headless on the virtual clock: a member
// started by name over a generated table, run to its viewer's page list, the
// viewer left at once. Each run is a process of its own (this program with
// --member NAME N), so that its peak resident memory is its own; a member
// runs at its two sizes and a tenth of the smaller in five rounds, the
// sizes in turn, and the figures are the medians (see BM_MemberToViewer).
//
// A summary member keeps the generated summary (No to its builder's
// question). A heavy member is a row of kRuns: its name, its table's
// generator and the sizes it runs at. Databases are kept in
// $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and reused between runs.
//
// BM_PassAgainstRaw reads a member's view to its end as the report does,
// through the progress window's timer events but printing nothing, against
// the raw SQLite query that returns the same rows in the same order, with
// the same page cache and collation, alternated: medians of processor time
// and their `ratio`. BM_ReportAgainstRaw does the same for a whole report,
// pages made, against its records read whole in its key's order.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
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
// Rounds of a member's sizes: the small size's tenth of a second of
// processor time moves by a third on a loaded machine, and five keep one
// bad round from deciding the median.
constexpr int kRounds = 5;
// The page cache of the connection a report's pass reads through (KiB):
// the larger once it finds rows by their ids from its key's index, else
// the smaller (it reads one index or the table in order). The raw side
// reads with the same.
constexpr std::int64_t kPassCache = -4096, kOrderedPassCache = -512;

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

// Purchase headers of 40 vendors, half of them archived ('A'), which the
// open list reads and skips.
fs::path purchases(std::int64_t n) {
    return benchsupport::dataset(
        "decision-prsm-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILEPRSM);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(PSM.PRNUM).set(i);
            t.field(PSM.RRNUM).set(k);
            t.field(PSM.ODATE).set(80000 + k % 3000);
            t.field(PSM.OTIME).set(i % 8640000);
            t.field(PSM.VNAME).set("Vendor " + std::to_string(k % 40));
            t.field(PSM.CNAME).set("Customer " + std::to_string(i % 211));
            t.field(PSM.DNAME).set("Department " + std::to_string(i % 23));
            t.field(PSM.GTOTAL).set(100.0 + static_cast<double>(i % 9000));
            t.field(PSM.STATUS).set(i % 2 ? "O" : "A");
        });
}

// Archived requests numbered out of insertion order, for the descending
// number order.
fs::path archived_requests(std::int64_t n) {
    return benchsupport::dataset(
        "decision-clrq-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILECLRQ);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(CLQ.REQNUM).set(k);
            t.field(CLQ.PRIORITY).set(1 + i % 5);
            t.field(CLQ.OPNDATE).set(80000 + i % 3000);
            t.field(CLQ.SDATE).set(80010 + i % 3000);
            t.field(CLQ.CDURAT).set(i % 30);
            t.field(CLQ.STATUS).set("Completed");
            t.field(CLQ.REQABST).set("A second monitor for the front desk");
            t.field(CLQ.CUSTNAME).set("Customer " + std::to_string(i % 211));
            t.field(CLQ.DEPTNAME).set("Department " + std::to_string(i % 23));
        });
}

// Archived calls closed out of insertion order, for the descending
// close date, time and number.
fs::path archived_calls(std::int64_t n) {
    return benchsupport::dataset(
        "decision-clrv-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILECLRV);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(CLV.CALLNUM).set(i);
            t.field(CLV.OPNDATE).set(80000 + k % 3000);
            t.field(CLV.SDATE).set(80010 + k % 3000);
            t.field(CLV.CLSTIME).set(k % 8640000);
            t.field(CLV.CDURAT).set(i % 30);
            t.field(CLV.PRIORITY).set(1 + i % 5);
            t.field(CLV.SEVERITY).set(1 + i % 3);
            t.field(CLV.PROBCAT).set("Printing");
            t.field(CLV.PROBABST).set("The printer on the second floor prints blank pages");
            t.field(CLV.CUSTNAME).set("Customer " + std::to_string(i % 5000));
            t.field(CLV.DEPTNAME).set("Department " + std::to_string(i % 40));
            t.field(CLV.ASNAME).set("Technician " + std::to_string(i % 20));
        });
}

// Open tickets over 40 assignees, out of insertion order.
fs::path open_tickets(std::int64_t n) {
    return benchsupport::dataset(
        "decision-cspt-" + std::to_string(n), n,
        []() -> rt::Table& {
            benchsupport::company_profile();
            return rt::table(FILECSPT);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const std::int64_t k = i * 7919 % 1000003;
            t.field(CSP.SUPNUM).set(i);
            t.field(CSP.OPNDATE).set(80000 + i % 3000);
            t.field(CSP.PRIORITY).set(1 + i % 5);
            t.field(CSP.SEVERITY).set(1 + i % 3);
            t.field(CSP.SUPCAT).set("Network");
            t.field(CSP.SUPABST).set("The second floor's switch drops its uplink");
            t.field(CSP.CUSTNAME).set("Customer " + std::to_string(i % 5000));
            t.field(CSP.DEPTNAME).set("Department " + std::to_string(i % 40));
            t.field(CSP.ASNAME).set("Technician " + std::to_string(k % 40));
            t.field(CSP.STATUS).set("Open");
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
    {"PRTOPPRQ1", purchases, {10000, 100000}}, {"PRTCLORQ2", archived_requests, {10000, 100000}},
    {"PRTCLOCL4", archived_calls, {50000, 500000}}, {"PRTOPNTK8", open_tickets, {10000, 100000}},
};

// A member's view against the raw query of the same rows in the same order.
struct RawRun {
    std::string_view procedure;
    fs::path (*data)(std::int64_t);
    std::int64_t size;
    std::string sql;
    std::int64_t cache;  // the pass's
};

const RawRun kRawRuns[] = {
    {"PRTWKSPF2", hub_assignments, 500000,
     "SELECT DEVNAME, MODEL, SYSNAME, HUBNAME, HUBPORT, CNAME, DNAME FROM FILEHBAS"
     " WHERE DEVTYPE = 'Workstation' ORDER BY HUBID, HUBPORT, \"_rid\"",
     kPassCache},
    {"PRTSVRPF5", server_profiles, 200000,
     "SELECT SVRNAME, MODEL, ASSETID, SERIALID, IPADDRESS, SYSNAME, LOCATION FROM FILEPSVR"
     " WHERE SYSID <> 0 ORDER BY SYSID, \"_rid\"",
     kOrderedPassCache},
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

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// What one run of a member to its viewer measured.
struct Measured {
    double cpu_s = 0;
    double peak_mb = 0;
    double events = 0;
    double pages = 0;
};

// The member run once in this process, to its viewer, which is left at
// once; false when no viewer came.
bool run_member(const ui::ListReport& row, Measured& m) {
    const double start = cpu_seconds();
    rt::testing::Driver d;
    d.start([&row] { ui::run(row); });
    // A summary member asks whether to rebuild the summary: No keeps it.
    if (d.has_window(kConfirm)) d.window(kConfirm).press(kKeep);
    // The viewer is captioned with the report's title.
    const std::string viewer = row.title;
    while (!d.has_window(viewer) && d.has_window(kProgress)) {
        d.advance(std::chrono::milliseconds(10));
        ++m.events;
    }
    if (!d.has_window(viewer)) return false;
    const std::string counter = d.window(viewer).status(5);  // "Page 1 of N"
    m.pages = std::atoi(counter.c_str() + counter.rfind(' ') + 1);
    d.window(viewer).press(tinreportviewer::EXITBUTTON);
    m.cpu_s = cpu_seconds() - start;
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    m.peak_mb = static_cast<double>(u.ru_maxrss) / 1024.0;
    return true;
}

// The member run in a process of its own (this program with --member), so
// that its peak memory is its own and not that of the runs before it.
bool run_apart(const Run& run, std::int64_t n, Measured& m) {
    const std::string cmd =
        "/proc/" + std::to_string(getpid()) + "/exe --member " + std::string(run.procedure) + " " + std::to_string(n);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return false;
    const bool read = std::fscanf(p, "%lf %lf %lf %lf", &m.cpu_s, &m.peak_mb, &m.events, &m.pages) == 4;
    return pclose(p) == 0 && read;
}

// A member at its two sizes and at a tenth of the smaller, each run in a
// process of its own, kRounds rounds, the sizes in a turning order.
// Counters of the larger size: records per processor second, timer events
// and pages of the last run, the peak memory; the median over the rounds of
// the slope of the processor time per record from the smaller size to the
// larger over the slope from the tenth to the smaller (the window's fixed
// start-up left out), and of the peak memory, larger over smaller.
void BM_MemberToViewer(benchmark::State& state, const Run* run) {
    const std::int64_t few = run->sizes[0], many = run->sizes[1], least = few / 10;
    if (!member(run->procedure)) {
        state.SkipWithError("no such member");
        return;
    }
    for (const std::int64_t n : {least, few, many}) run->data(n);
    std::vector<double> rate, memory_growth, peak, few_peak;
    Measured large;
    benchsupport::Slopes g;
    auto once = [&](std::int64_t n) {
        benchsupport::Run r;
        Measured m;
        if (!run_apart(*run, n, m)) return r;
        if (n == many) {
            large = m;
            rate.push_back(static_cast<double>(many) / m.cpu_s);
            peak.push_back(m.peak_mb);
        } else if (n == few) {
            few_peak.push_back(m.peak_mb);
        }
        r.cpu_s = r.wall_s = m.cpu_s;
        return r;
    };
    for (auto _ : state) {
        if (!benchsupport::slopes(kRounds, once, least, few, many, g)) {
            state.SkipWithError("the member did not reach its viewer");
            return;
        }
    }
    for (std::size_t i = 0; i < peak.size() && i < few_peak.size(); ++i)
        memory_growth.push_back(peak[i] / few_peak[i]);
    state.counters["records_per_cpu_s"] = benchsupport::median(rate);
    state.counters["time_per_record_growth"] = g.cpu_growth;
    state.counters["peak_rss_growth"] = benchsupport::median(memory_growth);
    state.counters["peak_rss_mb"] = benchsupport::median(peak);
    state.counters["timer_events"] = large.events;
    state.counters["pages"] = large.pages;
}

// The raw query's rows, each column read in its stored type, through a
// connection with the page cache the pass reads through; answers the
// processor seconds, negative on an error.
double raw_rows(const fs::path& dir, const std::string& sql, std::int64_t cache, std::int64_t& rows,
                std::string& error) {
    const double start = cpu_seconds();
    sqlite3* db = benchsupport::raw_connection(dir / "vlman.db", true, cache);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    rows = 0;
    if (!s) error = sqlite3_errmsg(db);
    while (s && sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT) benchmark::DoNotOptimize(sqlite3_column_text(s, c));
            else benchmark::DoNotOptimize(sqlite3_column_double(s, c));
        }
        ++rows;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return error.empty() ? cpu_seconds() - start : -1;
}

// The pass's view read to its end as the report reads it, printing
// nothing, against the raw query of the same rows in the same order along
// the best index SQLite finds, alternated: medians of the processor times
// and their ratio.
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
    std::int64_t rows = 0;
    std::string error;
    auto program = [&pass] {
        const double start = cpu_seconds();
        rt::testing::Driver d;
        d.start([&pass] { ui::ReportProcedure(pass).run(); });
        while (d.has_window(kProgress)) d.advance(std::chrono::milliseconds(10));
        return cpu_seconds() - start;
    };
    auto raw = [&] { return raw_rows(dir, run->sql, run->cache, rows, error); };
    benchsupport::Paired paired;
    for (auto _ : state) {
        if (!benchsupport::alternate(5, program, raw, paired)) {
            state.SkipWithError(error.empty() ? "a run failed" : error.c_str());
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["pass_cpu_ms"] = paired.program_s * 1000;
    state.counters["raw_cpu_ms"] = paired.baseline_s * 1000;
    state.counters["ratio"] = paired.program_s / paired.baseline_s;
}

// A whole list report to its viewer, pages made, against the same records
// read in its key's order straight from SQLite, each row fetched whole:
// medians of alternated processor times and their ratio.
void BM_ReportAgainstRaw(benchmark::State& state, const Run* run) {
    const ui::ListReport* row = member(run->procedure);
    const std::int64_t n = run->sizes[1];
    if (!row) {
        state.SkipWithError("no such member");
        return;
    }
    const fs::path dir = run->data(n);
    enter(dir);
    const rt::Key key = row->key;
    std::string order;
    for (const auto& c : key.decl().components) {
        order += (order.empty() ? "" : ", ") + std::string(key.table->fields()[static_cast<std::size_t>(c.field)].name);
        if (key.decl().nocase) order += " COLLATE VLMNOCASE";
    }
    const std::string sql = "SELECT * FROM " + std::string(key.table->label()) + " ORDER BY " + order + ", \"_rid\"";
    std::int64_t rows = 0;
    std::string error;
    Measured m;
    auto program = [&] { return run_member(*row, m) ? m.cpu_s : -1.0; };
    auto raw = [&] { return raw_rows(dir, sql, kPassCache, rows, error); };
    benchsupport::Paired paired;
    for (auto _ : state) {
        if (!benchsupport::alternate(3, program, raw, paired)) {
            state.SkipWithError(error.empty() ? "a run failed" : error.c_str());
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["report_cpu_ms"] = paired.program_s * 1000;
    state.counters["raw_cpu_ms"] = paired.baseline_s * 1000;
    state.counters["ratio"] = paired.program_s / paired.baseline_s;
}

const bool kRegistered = [] {
    for (const Run& r : kRuns)
        benchmark::RegisterBenchmark(("BM_MemberToViewer/" + std::string(r.procedure)).c_str(), BM_MemberToViewer, &r)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    for (const RawRun& r : kRawRuns)
        benchmark::RegisterBenchmark(("BM_PassAgainstRaw/" + std::string(r.procedure)).c_str(), BM_PassAgainstRaw, &r)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ReportAgainstRaw/PRTWKSTAT1", BM_ReportAgainstRaw, &kRuns[0])
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    // One member's run in a process of its own: its figures on one line.
    if (argc == 4 && std::string_view(argv[1]) == "--member") {
        const std::int64_t n = std::atoll(argv[3]);
        for (const Run& r : kRuns) {
            const ui::ListReport* row = member(r.procedure);
            if (r.procedure != argv[2] || !row) continue;
            enter(r.data(n));
            Measured m;
            if (!run_member(*row, m)) return 1;
            std::printf("%f %f %f %f\n", m.cpu_s, m.peak_mb, m.events, m.pages);
            return 0;
        }
        return 2;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
