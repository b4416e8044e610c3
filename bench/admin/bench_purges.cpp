// The purges run as the menu runs them, on generated data:
//  - BLDPGARCH over 1,000,000 archived calls of which half are old, in rows
//    deleted per wall and per processor second, and the growth of its
//    processor cost per row from 100,000 rows, against the same deletes
//    straight on SQLite;
//  - BLDPGCUST purging 100 inactive customers over asset, call, ticket and
//    request tables of 1,000 and 100,000 rows, in milliseconds per purged
//    customer (it should not grow with the tables);
//  - BLDPGPRQ removing 500 and 2,000 of 20,000 purchases with 200,000 lines,
//    in milliseconds per purchase removed (time linear in the purchases
//    removed);
//  - BLDPGMSG over n hardware and n software upload messages of which half
//    are old, while a probe (a process of its own that begins a write
//    about every millisecond and rolls it back) waits for the lock: at
//    100,000 and 1,000,000, alternated with BLDPGARCH over as many archived
//    calls, its processor cost per deleted message against the archive
//    purge's per row, the messages examined per wall second and the longest
//    the probe waited to begin its write, and the same deletes straight on
//    SQLite (BM_MessagesAgainstArchive);
//  - BLDPGMSG at 100,000 beside a station that really writes (a discovery
//    client adding a message every 50 ms) and without it, against plain
//    SQLite's same deletes beside the same station and without it, and the
//    station's waits to add (BM_MessagesBesideStation).
// The 1,000,000-row runs are made once, in three rounds, and read by the
// three benchmarks that report them (see large_rounds).
//
// A purge changes its data, so each run works on a fresh copy of a dataset
// kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench); the copy is not timed.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/support/dataset.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "purges/purges.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/page_cache.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"

namespace fs = std::filesystem;
namespace cf = purges::confirmation;

namespace {

// Day numbers relative to the benchmarks' today, computed when used: the
// date routines' own constants are not set up before main().
rt::Date today() { return rt::date(3, 4, 2026); }
constexpr int kDays = 30;  // COUNTIDS and CUSTDAYS

// n records of `decl`, filled one by one, in transactions of 50,000.
void bulk(const rt::TableDecl& decl, std::int64_t n, const std::function<void(std::int64_t)>& fill) {
    rt::Table& t = rt::table(decl);
    t.create();
    t.open();
    rt::begin_transaction({&t}, 10);
    for (std::int64_t i = 1; i <= n; ++i) {
        t.clear();
        fill(i);
        t.add();
        if (i % 50000 == 0) {
            rt::commit();
            rt::begin_transaction({&t}, 10);
        }
    }
    rt::commit();
    t.close();
}

// The data set builder makes and fills the table its preparation answers:
// the profile's one row is that fill, so the tables made before keep theirs.
fs::path with_profile(const std::string& name, const std::function<void()>& tables) {
    return benchsupport::dataset(
        name, 1,
        [tables]() -> rt::Table& {
            tables();
            return rt::table(FILESTUP);
        },
        [](rt::Table& t, std::int64_t) {
            t.clear();
            STP->CMPNAME = "Bench";
            STP->COUNTIDS = kDays;
            STP->CUSTDAYS = kDays;
        });
}

fs::path archive(std::int64_t n) {
    return with_profile("purge-archive-" + std::to_string(n), [n] {
        bulk(FILECLRV, n, [](std::int64_t i) {
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->CUSTNAME = "Customer " + std::to_string(i % 5000);
            CLV->PRIORITY = static_cast<std::uint8_t>(i % 5);
            CLV->PROBABST = "The printer on the second floor prints blank pages";
            // Odd numbers old, even ones recent.
            CLV->SDATE = today() - (i % 2 ? kDays + 1 + static_cast<std::int32_t>(i % 700) : i % kDays);
        });
    });
}

// 100 inactive customers among `rows` active ones; each inactive one has one
// call, ticket, request and workstation, the active ones the rest.
fs::path customers(std::int64_t rows) {
    return with_profile("purge-customers-" + std::to_string(rows), [rows] {
        auto name = [](std::int64_t i) { return "Customer " + std::to_string(i); };
        bulk(FILECSDB, rows, [&](std::int64_t i) {
            CDB->CNUM = static_cast<std::int32_t>(i);
            CDB->CNAME = name(i);
            CDB->USRDATE = i <= 100 ? today() - 400 : today();
        });
        bulk(FILECSRV, rows, [&](std::int64_t i) {
            CSR->CALLNUM = static_cast<std::int32_t>(i);
            CSR->CUSTNAME = name(i);
            CSR->OPNDATE = today() - 500;
        });
        bulk(FILECSPT, rows, [&](std::int64_t i) {
            CSP->SUPNUM = static_cast<std::int32_t>(i);
            CSP->CUSTNAME = name(i);
            CSP->OPNDATE = today() - 500;
        });
        bulk(FILERQST, rows, [&](std::int64_t i) {
            RQT->REQNUM = static_cast<std::int32_t>(i);
            RQT->CUSTNAME = name(i);
            RQT->OPNDATE = today() - 500;
        });
        // Workstations name active customers only: an inactive one who
        // still held one would be kept.
        bulk(FILEWKST, rows, [&](std::int64_t i) {
            WKS->ASSETID = static_cast<std::int32_t>(i);
            WKS->WKSNAME = "PC-" + std::to_string(i);
            WKS->CUSTNAME = name(i + 100);
        });
    });
}

// 20,000 purchases, ten lines each; the first `old` closed long ago.
fs::path purchases(std::int64_t old) {
    return with_profile("purge-purchases-" + std::to_string(old), [old] {
        bulk(FILEPRSM, 20000, [&](std::int64_t i) {
            PSM->PRNUM = static_cast<std::int32_t>(i);
            PSM->STATUS = "C";
            PSM->CDATE = i <= old ? today() - 400 : today();
        });
        bulk(FILEPRDT, 200000, [](std::int64_t i) {
            PDT->PRNUM = static_cast<std::int32_t>((i - 1) / 10 + 1);
            PDT->ITMNAME = "Item " + std::to_string(i);
        });
    });
}

// A million hardware and a million software messages, odd ones older than
// the retention, even ones newer, interleaved as uploads come.
fs::path messages(std::int64_t n) {
    return benchsupport::dataset(
        "purge-messages-" + std::to_string(n), 1,
        [n]() -> rt::Table& {
            auto date = [](std::int64_t i) {
                return today() - (i % 2 ? kDays + 1 + static_cast<std::int32_t>(i % 700) : i % kDays);
            };
            bulk(FILEERHW, n, [&](std::int64_t i) {
                EHW->CUSTNAME = "Customer " + std::to_string(i % 5000);
                EHW->DEPTNAME = "Department " + std::to_string(i % 40);
                EHW->MAKE = "Maker " + std::to_string(i % 60);
                EHW->MODEL = "Model " + std::to_string(i % 900);
                EHW->SERIALID = "SN" + std::to_string(i);
                EHW->TYPE = "Network adapter";
                EHW->WKSID = "CLIENT-" + std::to_string(i % 20000);
                EHW->OTHER = "Not in the asset database";
                EHW->USRDATE = date(i);
            });
            bulk(FILEERSW, n, [&](std::int64_t i) {
                ESW->SWWKNAME = "Title " + std::to_string(i % 3000);
                ESW->MAKE = "Publisher " + std::to_string(i % 200);
                ESW->SERIALID = "SN" + std::to_string(i);
                ESW->WKSID = "CLIENT-" + std::to_string(i % 20000);
                ESW->WKSNAME = "PC-" + std::to_string(i % 20000);
                ESW->TYPE = "Application";
                ESW->OTHER = "Not in the software database";
                ESW->USRDATE = date(i);
            });
            return rt::table(FILEDISC);
        },
        [](rt::Table& t, std::int64_t) {
            t.clear();
            DIS->PURGE = kDays;
        });
}

// The other station, a process of its own on the shared database until its
// standard input closes. As a probe it begins a write transaction (and
// rolls it back) about every millisecond: the longest the purge holds the
// lock. As a client it adds a hardware message through the table layer
// every 50 ms, as a discovery client does: what a station that really
// writes meets, and what its commits cost the purge (SQLite drops a
// connection's page cache after another's commit). It prints how many it
// began or added and how many failed, then each wait in milliseconds, one
// a line.
enum class Other { none, probe, client };

void print_waits(long done, long failed, const std::vector<double>& waits) {
    std::printf("%ld %ld\n", done, failed);
    for (const double w : waits) std::printf("%f\n", w);
}

int probe(const char* db) {
    sqlite3* h = nullptr;
    if (rt::crypt::open(db, rt::owner_password_setting(), &h) != SQLITE_OK) return 1;
    // Tries again every tenth of a millisecond, so the wait measured is the
    // lock held, not the default handler's growing sleeps.
    sqlite3_busy_handler(
        h,
        [](void*, int tries) {
            usleep(100);
            return tries < 600000 ? 1 : 0;
        },
        nullptr);
    std::puts("ready");
    std::fflush(stdout);
    std::vector<double> waits;
    long begun = 0, failed = 0;
    pollfd in{0, POLLIN, 0};
    while (poll(&in, 1, 1) == 0) {
        const auto t0 = std::chrono::steady_clock::now();
        const int rc = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (rc != SQLITE_OK) {
            ++failed;
            continue;
        }
        ++begun;
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    print_waits(begun, failed, waits);
    sqlite3_close(h);
    return 0;
}

int client() {
    using namespace std::chrono_literals;
    dict::clear_program_data();
    rt::Table& t = rt::table(FILEERHW);
    t.open();
    if (rt::table_error() != rt::code::none) return 1;
    std::puts("ready");
    std::fflush(stdout);
    std::vector<double> waits;
    long added = 0, failed = 0;
    pollfd in{0, POLLIN, 0};
    for (auto next = std::chrono::steady_clock::now() + 50ms;; next += 50ms) {
        // Never two adds at once to catch up: the next is due 50 ms after
        // the last began, or at once when that has passed.
        const auto now = std::chrono::steady_clock::now();
        next = std::max(next, now);
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - now).count();
        if (poll(&in, 1, static_cast<int>(left)) != 0) break;
        t.clear();
        EHW->CUSTNAME = "Customer " + std::to_string(added % 5000);
        EHW->DEPTNAME = "Department " + std::to_string(added % 40);
        EHW->MAKE = "Maker 7";
        EHW->MODEL = "Model 12";
        EHW->SERIALID = "NEW-" + std::to_string(getpid()) + "-" + std::to_string(added + failed);
        EHW->TYPE = "Network adapter";
        EHW->WKSID = "CLIENT-" + std::to_string(added % 20000);
        EHW->OTHER = "Not in the asset database";
        EHW->USRDATE = today();
        const auto t0 = std::chrono::steady_clock::now();
        t.add();
        waits.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        ++(rt::table_error() == rt::code::none ? added : failed);
    }
    t.close();
    print_waits(added, failed, waits);
    return 0;
}

// What the other station did: how many writes it began or added, how many
// failed, and each one's wait in milliseconds.
struct Seen {
    std::int64_t done = 0, failed = 0;
    std::vector<double> waits;
    void add(const Seen& more) {
        done += more.done;
        failed += more.failed;
        waits.insert(waits.end(), more.waits.begin(), more.waits.end());
    }
};

// The other station started beside this process on its shared database, in
// the working directory.
struct Station {
    pid_t pid = -1;
    int to = -1;
    std::FILE* from = nullptr;

    bool start(Other kind) {
        const std::string db = rt::places::shared_database().string();
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return false;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            if (kind == Other::probe)
                execl("/proc/self/exe", "bench_purges", "--probe", db.c_str(), static_cast<char*>(nullptr));
            else
                execl("/proc/self/exe", "bench_purges", "--client", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to = in[1];
        from = fdopen(out[0], "r");
        char line[16] = {};
        return from && std::fgets(line, sizeof line, from) && std::string_view(line) == "ready\n";
    }
    // Stops it; false when it could not be read or did not write at all.
    bool stop(Seen& seen) {
        if (!from) return false;
        close(to);
        long done = 0, failed = 0;
        bool ok = std::fscanf(from, "%ld %ld", &done, &failed) == 2;
        double w = 0;
        while (ok && std::fscanf(from, "%lf", &w) == 1) seen.waits.push_back(w);
        seen.done += done;
        seen.failed += failed;
        std::fclose(from);
        from = nullptr;
        int status = 0;
        waitpid(pid, &status, 0);
        return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0 && done > 0;
    }
};

// Why a run beside the station is no measure, or null.
const char* station_failed(const Seen& seen) {
    if (seen.failed) return "an add or write of the other station failed";
    if (seen.done == 0) return "the other station did not write";
    return nullptr;
}

// What a run must leave: a figure over rows the purge did not remove would
// mean nothing.
struct Left {
    const rt::TableDecl& table;
    std::int64_t rows;
};

double cpu_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// What the memory behind the page caches cost a run: the page faults the
// kernel met and the regions the caches mapped and unmapped.
struct Upkeep {
    double faults = 0, regions = 0;
    static Upkeep now() {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return {static_cast<double>(u.ru_minflt + u.ru_majflt), static_cast<double>(rt::db::page_region_changes())};
    }
    void add(const Upkeep& end, const Upkeep& start) {
        faults += end.faults - start.faults;
        regions += end.regions - start.regions;
    }
};

// Runs the purge on a fresh copy of `data`; answers the seconds it took.
// With `seen`, the `other` station runs meanwhile and what it saw is added
// there (a client's messages count among the rows left). With `cpu`, the
// processor seconds are added there, with `upkeep` the memory's upkeep.
double purge(benchmark::State& state, const fs::path& data, void (*procedure)(), const char* confirmation,
             std::initializer_list<Left> left, Other other = Other::none, Seen* seen = nullptr,
             double* cpu = nullptr, Upkeep* upkeep = nullptr) {
    state.PauseTiming();
    benchsupport::work_copy(data, "purge-work");
    dict::clear_program_data();
    USER_GROUP.USERID = "BENCH";
    rt::testing::Driver d;
    d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(9));
    d.start(procedure);
    auto w = d.window(confirmation);
    Station station;
    if (other != Other::none && !station.start(other)) {
        state.SkipWithError("the other station did not start");
        return 0;
    }
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const Upkeep upkeep_start = Upkeep::now();
    const double cpu_start = cpu_seconds();
    w.press(cf::OK);  // the whole purge runs within this step
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (cpu) *cpu += cpu_seconds() - cpu_start;
    if (upkeep) upkeep->add(Upkeep::now(), upkeep_start);
    state.PauseTiming();
    std::int64_t added = 0;
    if (other != Other::none) {
        Seen now;
        if (!station.stop(now) || station_failed(now))
            state.SkipWithError(station_failed(now) ? station_failed(now) : "the other station could not write");
        if (other == Other::client) added = now.done;
        if (seen) seen->add(now);
    }
    if (d.pending()) state.SkipWithError("the purge left rows behind");
    for (const Left& l : left) {
        rt::Table& t = rt::table(l.table);
        t.open();
        if (t.records() != l.rows + (&l.table == &FILEERHW ? added : 0))
            state.SkipWithError("the purge did not remove the rows it should");
        t.close();
    }
    // A run that failed ends the benchmark: the timer stays stopped.
    if (!state.error_occurred()) state.ResumeTiming();
    return took.count();
}

// The same purge straight on SQLite, for the floor of the growth: a fresh
// copy of `data`, a raw connection with the program's cache size and its
// full sync of the shared database, the same chunks of 1,000 rows in row-id
// order, in transactions of at most 50,000 rows or a second. Answers the
// processor seconds, negative when it failed.
double raw_purge(const fs::path& data, std::int64_t cache_size) {
    const fs::path work = benchsupport::work_copy(data, "purge-work");
    sqlite3* db = benchsupport::raw_connection(work / "vlman.db", false, cache_size);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    const std::int64_t cutoff = today() - kDays;
    sqlite3_stmt *top = nullptr, *find = nullptr, *del = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(\"_rid\") FROM FILECLRV", -1, &top, nullptr);
    sqlite3_prepare_v2(db,
                       "SELECT \"_rid\" FROM FILECLRV NOT INDEXED WHERE \"_rid\" > ?1 AND SDATE < ?2 "
                       "ORDER BY \"_rid\" LIMIT 1 OFFSET 999",
                       -1, &find, nullptr);
    sqlite3_prepare_v2(db, "DELETE FROM FILECLRV NOT INDEXED WHERE \"_rid\" > ?1 AND SDATE < ?2 AND \"_rid\" <= ?3", -1,
                       &del, nullptr);
    const double start = cpu_seconds();
    bool ok = top && find && del && sqlite3_step(top) == SQLITE_ROW;
    const std::int64_t upto = ok ? sqlite3_column_int64(top, 0) : 0;
    sqlite3_reset(top);  // a statement left open would hold the log from being copied back
    std::int64_t after = 0, deleted = 0;
    for (bool more = ok; more && ok;) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (std::int64_t done = 0; ok && more && done < 50000 && std::chrono::steady_clock::now() < until;) {
            sqlite3_bind_int64(find, 1, after);
            sqlite3_bind_int64(find, 2, cutoff);
            const std::int64_t last = sqlite3_step(find) == SQLITE_ROW ? sqlite3_column_int64(find, 0) : upto;
            sqlite3_reset(find);
            sqlite3_bind_int64(del, 1, after);
            sqlite3_bind_int64(del, 2, cutoff);
            sqlite3_bind_int64(del, 3, last);
            ok = sqlite3_step(del) == SQLITE_DONE;
            sqlite3_reset(del);
            done += sqlite3_changes(db);
            deleted += sqlite3_changes(db);
            after = last;
            more = last < upto;
        }
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const double took = cpu_seconds() - start;
    for (sqlite3_stmt* st : {top, find, del}) sqlite3_finalize(st);
    sqlite3_close(db);
    return ok && deleted > 0 ? took : -1;
}

// The message purge's deletes straight on SQLite, for its floor, on the
// database `file`: a raw connection through the layer's file system (with
// SQLite's default one the same deletes took a quarter more processor
// here) and with the page cache `cache`, and each table's old
// messages deleted as the program's sweep deletes them
// (the same statement through the date index, chunks sized by time,
// transactions ended at 40 ms or 3,000 changed pages, committed unsynced,
// the log copied back every 30,000 pages, the file read through its memory
// map). Negative seconds when it failed
// or deleted other than the `old` messages.
benchsupport::Run raw_message_deletes(const fs::path& file, std::int64_t old, std::int64_t cache) {
    using Clock = std::chrono::steady_clock;
    using namespace std::chrono_literals;
    benchsupport::Run run;
    sqlite3* db = nullptr;
    bool ok = rt::crypt::open(file.string(), "", &db) == SQLITE_OK &&
              sqlite3_create_collation(db, "VLMNOCASE", SQLITE_UTF8, nullptr, &benchsupport::nocase) == SQLITE_OK &&
              sqlite3_exec(db,
                           ("PRAGMA cache_size=" + std::to_string(cache) +
                            "; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=30000"
                            "; PRAGMA mmap_size=1099511627776")
                               .c_str(),
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    // Waits for another station's commit as the layer does: tries again
    // every quarter of a millisecond, for up to a minute.
    if (ok)
        sqlite3_busy_handler(
            db,
            [](void*, int tries) {
                usleep(250);
                return tries < 240000 ? 1 : 0;
            },
            nullptr);
    const std::int64_t cutoff = today() - kDays;
    std::int64_t deleted = 0;
    auto pages_written = [db] {
        int now = 0, high = 0;
        sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_WRITE, &now, &high, 0);
        return static_cast<std::int64_t>(now);
    };
    const auto wall_start = Clock::now();
    const double cpu_start = cpu_seconds();
    for (const char* table : {"FILEERHW", "FILEERSW"}) {
        const std::string t = table;
        sqlite3_stmt *top = nullptr, *del = nullptr;
        ok = ok && sqlite3_prepare_v2(db, ("SELECT max(\"_rid\") FROM " + t).c_str(), -1, &top, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db,
                                ("DELETE FROM " + t + " WHERE \"_rid\" IN (SELECT \"_rid\" FROM " + t +
                                 " WHERE +\"_rid\" <= ?1 AND USRDATE <= ?2 LIMIT ?3)")
                                    .c_str(),
                                -1, &del, nullptr) == SQLITE_OK &&
             sqlite3_step(top) == SQLITE_ROW;
        const std::int64_t upto = ok ? sqlite3_column_int64(top, 0) : 0;
        sqlite3_reset(top);  // a statement left open would hold the log from being copied back
        double pages_per_row = 8;  // until a commit tells: a page of the table and of each index
        std::int64_t chunk = 16;
        for (bool more = ok; more && ok;) {
            const auto until = Clock::now() + 40ms;
            const std::int64_t rows = std::max<std::int64_t>(1, static_cast<std::int64_t>(3000 / pages_per_row));
            const std::int64_t pages = pages_written();
            std::int64_t done = 0;
            ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
            while (ok && done < rows) {
                const auto start = Clock::now();
                sqlite3_bind_int64(del, 1, upto);
                sqlite3_bind_int64(del, 2, cutoff);
                sqlite3_bind_int64(del, 3, std::min(chunk, rows - done));
                ok = sqlite3_step(del) == SQLITE_DONE;
                sqlite3_reset(del);
                const std::int64_t gone = sqlite3_changes(db);
                if (gone == 0) {
                    more = false;
                    break;
                }
                done += gone;
                deleted += gone;
                const auto took = Clock::now() - start;
                if (took > 10ms) chunk = std::max<std::int64_t>(1, chunk / 2);
                else if (took < 2500us && gone == chunk) chunk = std::min<std::int64_t>(chunk * 2, 1000);
                if (Clock::now() >= until) break;
            }
            ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (done > 0)
                pages_per_row =
                    std::max(0.01, static_cast<double>(pages_written() - pages) / static_cast<double>(done));
            if (more) std::this_thread::sleep_for(1ms);
        }
        for (sqlite3_stmt* st : {top, del}) sqlite3_finalize(st);
    }
    ok = ok && sqlite3_exec(db, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    run.cpu_s = cpu_seconds() - cpu_start;
    run.wall_s = std::chrono::duration<double>(Clock::now() - wall_start).count();
    sqlite3_close(db);
    if (!ok || deleted != old) run.cpu_s = run.wall_s = -1;
    return run;
}

// The same on a fresh copy of `data`, in this process, with the cache the
// layer gives the table.
benchsupport::Run raw_message_purge(const fs::path& data, std::int64_t old) {
    const fs::path work = benchsupport::work_copy(data, "purge-work");
    const std::int64_t cache = benchsupport::layer_cache_size(FILEERHW);
    rt::release_databases();
    return raw_message_deletes(work / "vlman.db", old, cache);
}

// The same deletes in a process of their own that initialises SQLite before
// the layer could choose its page caches: plain SQLite with its own cache
// (of the layer's size), on the working copy as it stands. With `other`,
// that station runs beside them and what it saw is added to `seen`.
benchsupport::Run plain_message_deletes(std::int64_t old, Other other, Seen& seen) {
    benchsupport::Run run;
    const std::int64_t cache = benchsupport::layer_cache_size(FILEERHW);
    rt::release_databases();
    Station station;
    if (other != Other::none && !station.start(other)) return run;
    const std::string cmd = "/proc/" + std::to_string(getpid()) + "/exe --plain-deletes '" +
                            rt::places::shared_database().string() + "' " + std::to_string(old) + " " +
                            std::to_string(cache);
    FILE* p = popen(cmd.c_str(), "r");
    const bool read = p && std::fscanf(p, "%lf %lf", &run.cpu_s, &run.wall_s) == 2;
    const bool ended = p && pclose(p) == 0;
    if (other != Other::none) {
        Seen now;
        if (!station.stop(now) || station_failed(now)) run.wall_s = -1;
        seen.add(now);
    }
    if (!read || !ended) run.wall_s = -1;
    return run;
}

// A growth of a purge's time per unit from `few` to `many` with its fixed
// start-up left out: each round runs `least`, `few` and `many` (in a
// turning order, `kGrowthRounds` rounds, so that all meet the machine
// alike; a single run of a fifth of a second moved a ratio by a third), in
// wall time, a purge's syncs being part of its work. `run` purges the size
// asked and adds its processor seconds. Where `least` is 0 the run at it is
// the start-up alone and `growth` the median of the rounds' (many - it) /
// (few - it) per unit (`few_units` and `many_units` of work); else the
// slope from `few` to `many` over the one from `least` to `few`. Counters
// in ms `per_unit` of each size.
constexpr int kGrowthRounds = 5;
void purge_growth(benchmark::State& state, const std::function<double(std::int64_t units, double* cpu)>& run,
                  std::int64_t least, std::int64_t few, std::int64_t many, double few_units, double many_units,
                  const char* per_unit) {
    auto once = [&](std::int64_t units) {
        benchsupport::Run r;
        r.wall_s = run(units, &r.cpu_s);
        if (state.error_occurred()) r.wall_s = -1;
        return r;
    };
    benchsupport::Slopes g;
    for (auto _ : state)
        if (!benchsupport::slopes(kGrowthRounds, once, least, few, many, g)) return;
    using benchsupport::Run;
    state.counters[std::string(per_unit) + "_few"] = benchsupport::median_of(g.few, &Run::wall_s) * 1000 / few_units;
    state.counters[std::string(per_unit) + "_many"] =
        benchsupport::median_of(g.many, &Run::wall_s) * 1000 / many_units;
    state.counters["startup_ms"] = least == 0 ? benchsupport::median_of(g.least, &Run::wall_s) * 1000 : 0;
    state.counters["growth"] = least == 0 ? g.wall_less_start * few_units / many_units : g.wall_growth;
    state.counters["rounds"] = kGrowthRounds;
}

// 100 customers purged among 1,000 and among 100,000 rows a table, the
// purge's start-up timed on empty tables.
void BM_PurgeCustomersGrowth(benchmark::State& state) {
    const fs::path none = customers(0), few = customers(1000), many = customers(100000);
    purge_growth(
        state,
        [&](std::int64_t rows, double* cpu) {
            const std::int64_t left = rows == 0 ? 0 : rows - 100;
            return purge(state, rows == 0 ? none : rows == 1000 ? few : many, BLDPGCUST,
                         "Customer Purge Confirmation", {{FILECSDB, left}}, Other::none, nullptr, cpu);
        },
        0, 1000, 100000, 100, 100, "ms_per_customer");
}

// 100, 500 and 2,000 of the 20,000 purchases removed.
void BM_PurgePurchasesGrowth(benchmark::State& state) {
    const fs::path least = purchases(100), few = purchases(500), many = purchases(2000);
    purge_growth(
        state,
        [&](std::int64_t removed, double* cpu) {
            return purge(state, removed == 100 ? least : removed == 500 ? few : many, BLDPGPRQ,
                         "Purchasing Purge Confirmation", {{FILEPRSM, 20000 - removed}}, Other::none, nullptr, cpu);
        },
        100, 500, 2000, 500, 2000, "ms_per_purchase");
}

// One pair of the message purge, the probe beginning writes meanwhile, and
// the archive purge's sweep, n rows each, which goes first alternating with
// `pair`; `beside`, when given, runs next to the archive purge on the side
// away from the message purge. Answers false when a run failed (the state
// says why).
struct Pair {
    double message_cpu = 0, message_wall = 0, archive_cpu = 0, archive_wall = 0;
    Seen seen;  // the probe beside the message purge
    benchsupport::Run raw;           // the message purge's deletes straight on SQLite
    std::int64_t archive_cache = 0;  // the page cache the layer gave the archive
};
bool message_pair(benchmark::State& state, std::int64_t n, int pair, Pair& out,
                  const std::function<void()>& beside = {}) {
    const fs::path messages_data = messages(n), archive_data = archive(n);
    auto message_run = [&] {
        out.message_wall = purge(state, messages_data, BLDPGMSG, "Asset Discovery Upload Message Purge Confirmation",
                                 {{FILEERHW, n / 2}, {FILEERSW, n / 2}}, Other::probe, &out.seen, &out.message_cpu);
    };
    auto archive_run = [&] {
        out.archive_wall = purge(state, archive_data, BLDPGARCH, "Archive Purge Confirmation", {{FILECLRV, n / 2}},
                                 Other::none, nullptr, &out.archive_cpu);
        out.archive_cache = benchsupport::layer_cache_size(FILECLRV);
    };
    auto raw_run = [&] {
        out.raw = raw_message_purge(messages_data, n);
        if (out.raw.cpu_s < 0) state.SkipWithError("the message purge straight on SQLite failed");
    };
    // The raw deletes run next to the program's, on either side.
    std::vector<std::function<void()>> runs{message_run, raw_run, archive_run};
    if (beside) runs.push_back(beside);
    if (pair % 2) std::reverse(runs.begin(), runs.end());
    for (auto& run : runs) {
        run();
        if (state.error_occurred()) return false;
    }
    return true;
}

// The figures of BM_MessagesAgainstArchive from its pairs: the medians of
// the processor microseconds per deleted message and per deleted archive
// row and of the pairs' ratios (`cpu_ratio`), the messages examined per
// wall second, and the other station's longest wait, the longest of all
// runs and the median of each run's longest; of the same deletes straight
// on SQLite (run alone), the processor microseconds per message, the
// medians of the program's / theirs and of theirs / the archive purge's
// per row (`raw_cpu_ratio`: the floor of `cpu_ratio` for this way of
// deleting), and the messages examined per wall second.
struct MessageFigures {
    std::vector<double> per_message, per_row, ratios, examined, waits;
    std::vector<double> raw_per_message, over_raw, raw_ratios, raw_examined;
    void add(const Pair& p, std::int64_t n) {
        // Half of each kind's n go.
        per_message.push_back(p.message_cpu * 1e6 / static_cast<double>(n));
        per_row.push_back(p.archive_cpu * 1e6 / static_cast<double>(n / 2));
        ratios.push_back(per_message.back() / per_row.back());
        examined.push_back(static_cast<double>(2 * n) / p.message_wall);
        waits.push_back(p.seen.waits.empty() ? 0 : *std::max_element(p.seen.waits.begin(), p.seen.waits.end()));
        raw_per_message.push_back(p.raw.cpu_s * 1e6 / static_cast<double>(n));
        over_raw.push_back(per_message.back() / raw_per_message.back());
        raw_ratios.push_back(raw_per_message.back() / per_row.back());
        raw_examined.push_back(static_cast<double>(2 * n) / p.raw.wall_s);
    }
    void report(benchmark::State& state) const {
        state.counters["message_cpu_us"] = benchsupport::median(per_message);
        state.counters["archive_cpu_us_per_row"] = benchsupport::median(per_row);
        state.counters["cpu_ratio"] = benchsupport::median(ratios);
        state.counters["examined_per_s"] = benchsupport::median(examined);
        state.counters["longest_write_wait_ms"] = *std::max_element(waits.begin(), waits.end());
        state.counters["median_longest_wait_ms"] = benchsupport::median(waits);
        state.counters["raw_message_cpu_us"] = benchsupport::median(raw_per_message);
        state.counters["message_vs_raw"] = benchsupport::median(over_raw);
        state.counters["raw_cpu_ratio"] = benchsupport::median(raw_ratios);
        state.counters["raw_examined_per_s"] = benchsupport::median(raw_examined);
    }
};

// The runs at 1,000,000 rows, the longest by far, made once for the three
// benchmarks that read them: three rounds, each the message purge paired
// with the archive purge at 1,000,000 (which goes first alternating), and
// beside the latter, on the side away from the message purge, three runs
// each at 100,000 and 10,000 and the same deletes straight on SQLite at
// the three sizes (three each below 1,000,000), the program's and SQLite's runs mirrored from round to round
// so that neither side always meets the machine first. So one archive purge
// at 1,000,000 serves the message purge's ratio, the growth and the archive
// purge's own rate (the median of the three), where each had run its own.
struct LargeRounds {
    bool made = false;
    std::string error;
    MessageFigures messages;
    std::vector<double> rows_per_cpu_s, rows_per_s;  // the archive purge at 1,000,000
    std::vector<double> ratios, raw_ratios, excess;  // the growth from 100,000
};

const LargeRounds& large_rounds(benchmark::State& state) {
    static LargeRounds r;
    if (r.made) return r;
    r.made = true;
    constexpr std::int64_t least = 10000, small = 100000, large = 1000000;
    constexpr int kSmallRuns = 3;
    const fs::path least_data = archive(least), small_data = archive(small), large_data = archive(large);
    // The page caches the layer gave the archive purge at each size, which
    // SQLite's deletes take too: told in the first round, where the
    // program's runs go first.
    std::int64_t least_cache = 0, small_cache = 0, large_cache = 0;
    for (int round = 0; round < 3 && r.error.empty(); ++round) {
        Pair p;
        // The 100,000-row side takes about a second and a single run of it
        // moved the growth by a fifth: each side's is the median of three.
        // The 10,000-row runs beside them leave the purge's fixed start-up
        // out of the growth: a slope over three sizes.
        std::vector<double> small_cpus, raw_smalls, least_cpus, raw_leasts;
        double raw_large = -1;
        const auto program = [&] {
            for (int k = 0; k < kSmallRuns && !state.error_occurred(); ++k) {
                for (const std::int64_t n : {small, least}) {
                    double cpu = 0;
                    purge(state, n == small ? small_data : least_data, BLDPGARCH, "Archive Purge Confirmation",
                          {{FILECLRV, n / 2}}, Other::none, nullptr, &cpu);
                    (n == small ? small_cpus : least_cpus).push_back(cpu);
                    (n == small ? small_cache : least_cache) = benchsupport::layer_cache_size(FILECLRV);
                }
            }
        };
        const auto raw_small_runs = [&] {
            for (int k = 0; k < kSmallRuns; ++k) {
                raw_smalls.push_back(raw_purge(small_data, small_cache));
                raw_leasts.push_back(raw_purge(least_data, least_cache));
            }
        };
        const auto raw_large_run = [&] { raw_large = raw_purge(large_data, large_cache); };
        const auto beside = [&] {
            if (round % 2 == 0) {  // after the archive purge at 1,000,000
                large_cache = p.archive_cache;
                program();
                raw_small_runs();
                raw_large_run();
            } else {  // before it, in the mirror order
                raw_large_run();
                raw_small_runs();
                program();
            }
        };
        if (!message_pair(state, large, round, p, beside)) {
            r.error = "a purge failed";
            break;
        }
        r.messages.add(p, large);
        const double rows = static_cast<double>(large / 2);
        r.rows_per_cpu_s.push_back(rows / p.archive_cpu);
        r.rows_per_s.push_back(rows / p.archive_wall);
        // The slope from 100,000 to 1,000,000 over the one from 10,000 to 100,000.
        const auto slopes = [&](double at_least, double at_small, double at_large) {
            return ((at_large - at_small) / (large - small)) / ((at_small - at_least) / (small - least));
        };
        r.ratios.push_back(
            slopes(benchsupport::median(least_cpus), benchsupport::median(small_cpus), p.archive_cpu));
        const auto raw_median = [](const std::vector<double>& v) {
            return v.empty() || *std::min_element(v.begin(), v.end()) <= 0 ? -1 : benchsupport::median(v);
        };
        const double raw_small = raw_median(raw_smalls), raw_least = raw_median(raw_leasts);
        if (raw_small <= 0 || raw_least <= 0 || raw_large <= 0) {
            r.error = "the purge straight on SQLite failed";
            break;
        }
        r.raw_ratios.push_back(slopes(raw_least, raw_small, raw_large));
        r.excess.push_back(r.ratios.back() / r.raw_ratios.back());
    }
    return r;
}

// The large rounds, or null once the state has been told why they failed.
const LargeRounds* large(benchmark::State& state) {
    const LargeRounds& r = large_rounds(state);
    if (r.error.empty()) return &r;
    if (!state.error_occurred()) state.SkipWithError(r.error.c_str());
    return nullptr;
}

// Each reports its figures of the large rounds; the first to run makes them.
void BM_PurgeArchive(benchmark::State& state) {
    for (auto _ : state) {
        const LargeRounds* r = large(state);
        if (!r) return;
        state.counters["rows_deleted_per_s"] = benchsupport::median(r->rows_per_s);
        state.counters["rows_deleted_per_cpu_s"] = benchsupport::median(r->rows_per_cpu_s);
    }
}

// The growth of the processor cost per row from 100,000 to 1,000,000, the
// slope from 100,000 to 1,000,000 over the one from 10,000 to 100,000 so
// that the purge's fixed start-up is left out
// (`cpu_per_row_growth`, the median of the rounds' ratios, so that a spell
// of a slower machine slows both sides of a round alike), the same for the
// deletes straight on SQLite (`raw_cpu_per_row_growth`: the growth the
// database's own index maintenance brings, which no layer above it
// removes), and the median of their quotients (`growth_vs_raw`).
void BM_PurgeArchiveGrowth(benchmark::State& state) {
    for (auto _ : state) {
        const LargeRounds* r = large(state);
        if (!r) return;
        state.counters["cpu_per_row_growth"] = benchsupport::median(r->ratios);
        state.counters["raw_cpu_per_row_growth"] = benchsupport::median(r->raw_ratios);
        state.counters["growth_vs_raw"] = benchsupport::median(r->excess);
    }
}

// Three pairs at n; at 1,000,000 those of the large rounds.
void BM_MessagesAgainstArchive(benchmark::State& state) {
    const std::int64_t n = state.range(0);
    for (auto _ : state) {
        if (n == 1000000) {
            const LargeRounds* r = large(state);
            if (!r) return;
            r->messages.report(state);
            continue;
        }
        MessageFigures f;
        for (int pair = 0; pair < 3; ++pair) {
            Pair p;
            if (!message_pair(state, n, pair, p)) return;
            f.add(p, n);
        }
        f.report(state);
    }
}

// The q-quantile of `v` (the smallest value at least that share of them
// do not exceed); 0 for none.
double quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto at = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
    return v[std::min(v.size(), std::max<std::size_t>(at, 1)) - 1];
}

void report_waits(benchmark::State& state, const std::string& prefix, const Seen& seen) {
    state.counters[prefix + "_median_ms"] = quantile(seen.waits, 0.5);
    state.counters[prefix + "_p90_ms"] = quantile(seen.waits, 0.9);
    state.counters[prefix + "_p99_ms"] = quantile(seen.waits, 0.99);
    state.counters[prefix + "_longest_ms"] = quantile(seen.waits, 1);
    state.counters[prefix + "_adds"] = static_cast<double>(seen.done);
}

double load_average() {
    double one = -1;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1) one = -1;
        std::fclose(f);
    }
    return one;
}

// The message purge of n messages of each kind beside a station that really
// writes, a discovery client adding a message every 50 ms (Other::client),
// and without it; plain SQLite's same deletes (its own page cache, in a
// process of its own) beside the same station and without it; and the
// station alone for as long, on the same data. Five runs a round, three
// rounds ($VLMAN_BENCH_ROUNDS when set), each round in the mirror order of
// the one before. Counters: the
// processor microseconds per deleted message of each run kind (medians),
// the medians of the rounds' program / plain SQLite beside the station
// (`vs_plain_beside_station`) and of each side's beside / alone
// (`station_multiplier`, `plain_station_multiplier`); the station's waits
// to add (median, 90th and 99th percentile, longest, of all rounds' adds)
// beside the program's purge, beside SQLite's and alone; the page faults
// per deleted message and the regions the caches mapped and unmapped in a
// program's purge beside the station (the upkeep of the page cache's
// memory); the load average at the start and the end. A station that added
// nothing or failed an add fails the benchmark.
void BM_MessagesBesideStation(benchmark::State& state) {
    using namespace std::chrono_literals;
    const std::int64_t n = state.range(0);
    const fs::path data = messages(n);
    const double deleted = static_cast<double>(n);  // half of each kind's n
    const std::initializer_list<Left> left{{FILEERHW, n / 2}, {FILEERSW, n / 2}};
    constexpr const char* kConfirm = "Asset Discovery Upload Message Purge Confirmation";
    std::vector<double> alone, beside, plain_alone, plain_beside, vs_plain, multiplier, plain_multiplier;
    Seen program_seen, plain_seen, alone_seen;
    Upkeep upkeep;  // of the program's purges beside the station
    double station_s = 5;  // the station alone runs as long as the last purge beside it
    state.counters["load_at_start"] = load_average();
    // Three rounds unless $VLMAN_BENCH_ROUNDS says (one, to profile a run).
    const int rounds = std::getenv("VLMAN_BENCH_ROUNDS") ? benchsupport::rounds() : 3;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            double cpu_alone = 0, cpu_beside = 0;
            benchsupport::Run plain, plain_station;
            using Named = std::pair<const char*, std::function<bool()>>;
            std::vector<Named> runs{
                {"the purge alone failed",
                 [&] { return purge(state, data, BLDPGMSG, kConfirm, left, Other::none, nullptr, &cpu_alone) > 0; }},
                {"the purge beside the station failed", [&] {
                    const double took = purge(state, data, BLDPGMSG, kConfirm, left, Other::client, &program_seen,
                                              &cpu_beside, &upkeep);
                    station_s = took > 0 ? took : station_s;
                    return took > 0;
                }},
                {"plain SQLite's deletes failed", [&] {
                    Seen none;
                    benchsupport::work_copy(data, "purge-work");
                    plain = plain_message_deletes(n, Other::none, none);
                    return plain.wall_s > 0;
                }},
                {"plain SQLite's deletes beside the station failed", [&] {
                    benchsupport::work_copy(data, "purge-work");
                    plain_station = plain_message_deletes(n, Other::client, plain_seen);
                    if (plain_station.wall_s < 0 && station_failed(plain_seen))
                        state.SkipWithError(station_failed(plain_seen));
                    return plain_station.wall_s > 0;
                }},
                {"the station alone failed", [&] {
                    benchsupport::work_copy(data, "purge-work");
                    Station station;
                    if (!station.start(Other::client)) return false;
                    std::this_thread::sleep_for(std::chrono::duration<double>(station_s));
                    Seen now;
                    const bool ok = station.stop(now) && !station_failed(now);
                    alone_seen.add(now);
                    if (!ok) state.SkipWithError(station_failed(now) ? station_failed(now) : "the station failed");
                    return ok;
                }}};
            if (round % 2) std::reverse(runs.begin(), runs.end());
            for (auto& [why, run] : runs) {
                if (!run() || state.error_occurred()) {
                    if (!state.error_occurred()) state.SkipWithError(why);
                    return;
                }
            }
            alone.push_back(cpu_alone * 1e6 / deleted);
            beside.push_back(cpu_beside * 1e6 / deleted);
            plain_alone.push_back(plain.cpu_s * 1e6 / deleted);
            plain_beside.push_back(plain_station.cpu_s * 1e6 / deleted);
            vs_plain.push_back(beside.back() / plain_beside.back());
            multiplier.push_back(beside.back() / alone.back());
            plain_multiplier.push_back(plain_beside.back() / plain_alone.back());
        }
    }
    using benchsupport::median;
    state.counters["cpu_us_alone"] = median(alone);
    state.counters["cpu_us_beside_station"] = median(beside);
    state.counters["plain_cpu_us_alone"] = median(plain_alone);
    state.counters["plain_cpu_us_beside_station"] = median(plain_beside);
    state.counters["vs_plain_beside_station"] = median(vs_plain);
    state.counters["station_multiplier"] = median(multiplier);
    state.counters["plain_station_multiplier"] = median(plain_multiplier);
    report_waits(state, "wait_program", program_seen);
    report_waits(state, "wait_plain", plain_seen);
    report_waits(state, "wait_alone", alone_seen);
    state.counters["faults_per_message_beside_station"] = upkeep.faults / deleted / rounds;
    state.counters["region_changes_beside_station"] = upkeep.regions / rounds;
    state.counters["load_at_end"] = load_average();
}

// The station beside the purge first: its figures are the ones most asked
// for, and a limit on the whole run cuts the last.
BENCHMARK(BM_MessagesBesideStation)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgeArchive)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgeArchiveGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgeCustomersGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PurgePurchasesGrowth)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_MessagesAgainstArchive)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--probe") return probe(argv[2]);
    if (argc == 2 && std::string_view(argv[1]) == "--client") return client();
    if (argc == 5 && std::string_view(argv[1]) == "--plain-deletes") {
        // Before anything opens a database: SQLite keeps its own page cache.
        if (sqlite3_initialize() != SQLITE_OK) return 1;
        const benchsupport::Run r = raw_message_deletes(argv[2], std::atoll(argv[3]), std::atoll(argv[4]));
        if (r.cpu_s < 0) return 1;
        std::printf("%f %f\n", r.cpu_s, r.wall_s);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
