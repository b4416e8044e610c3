// Two processes on one database, in both journal modes; a killed writer; a
// damaged index.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "runtime/core/thread_context.h"
#include "runtime/table/table.h"
#include "runtime/table/upgrade.h"
#include "runtime/values/codepage.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/runtime/table/upgrade_fixture.h"
#include "tests/support/tempdir.h"

// POSIX leaves this declaration to the program. Handing it to posix_spawn is how a child gets the
// owner password that a test has set.
extern char** environ;

namespace {

int err() { return rt::table_error(); }

// Starts the peer process; answers its pid.
pid_t spawn(const std::filesystem::path& dir, bool rollback, std::vector<std::string> args) {
    std::vector<std::string> all{TABLE_PEER, dir.string(), rollback ? "rollback" : "wal"};
    all.insert(all.end(), args.begin(), args.end());
    // Holds pointers into the strings of `all`, so it is filled only once `all` is complete;
    // growing `all` afterwards could leave them dangling.
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, TABLE_PEER, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Also reaps the child. A child ended by a signal has no exit code and gives -1, so it cannot pass
// for a success.
int wait_exit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Gives up after 1000 rounds of 10 ms, about ten seconds.
bool wait_for_file(const std::filesystem::path& p) {
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Gives "ok" for a sound database; otherwise the problems found, run together, or a text starting
// with "error: " when the check itself cannot run.
std::string integrity(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    fixture::open_raw(db, &h);
    // Any program that reads the indexes needs the layer's collation.
    sqlite3_create_collation(h, "VLMNOCASE", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
        return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                  std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
    });
    std::string result;
    char* msg = nullptr;
    if (sqlite3_exec(
            h, "PRAGMA integrity_check",
            [](void* out, int, char** v, char**) {
                *static_cast<std::string*>(out) += v[0] ? v[0] : "";
                return 0;
            },
            &result, &msg) != SQLITE_OK)
        result = std::string("error: ") + (msg ? msg : "");
    sqlite3_free(msg);
    sqlite3_close(h);
    return result;
}

// The parameter: rollback journal (else WAL), and encrypted under an owner
// password setting that the peer inherits.
struct Mode {
    bool rollback;
    bool encrypted;
    // GoogleTest finds this by name and uses it to show the parameter in failure messages.
    friend void PrintTo(const Mode& m, std::ostream* os) {
        *os << (m.rollback ? "rollback" : "wal") << (m.encrypted ? ", encrypted" : "");
    }
};

class TwoProcesses : public ::testing::TestWithParam<Mode> {
protected:
    bool rollback() const { return GetParam().rollback; }
    void SetUp() override {
        // Set before the first create(), so the database starts out encrypted.
        if (GetParam().encrypted) setenv("VLMAN_OWNER_PASSWORD", "k3Y!", 1);
        rt::TableSettings s;
        s.rollback_journal = rollback();
        s.busy_timeout_seconds = 10;
        rt::configure_tables(s);
        wks.create();
        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
    }
    void TearDown() override {
        wks.close();
        // The connections go before the settings and the password they were opened with are reset.
        rt::release_databases();
        rt::configure_tables({});
        if (GetParam().encrypted) unsetenv("VLMAN_OWNER_PASSWORD");
    }
    // Declared before `wks`, so it is destroyed after it and the workspace outlives the table.
    testsupport::TempWorkspace ws;
    rt::Table wks{fixture::wks_decl()};
};

TEST_P(TwoProcesses, APutAfterTheOtherProcessChangedTheRecordFailsWith89) {
    fixture::fill(wks, 1, "PC1");
    wks.add();
    wks.clear();
    wks.field("ASSETID").set(1);
    wks.watch();
    wks.get(wks.key("AS_KEY"));
    // Taken before the peer's change, so the record can be fetched again after the failed put.
    std::string pos = wks.position();
    // Waiting for the exit makes sure the peer is done with its change before the put below.
    ASSERT_EQ(wait_exit(spawn(ws.path(), rollback(), {"bump", "1", "PEER"})), 0);
    wks.field("SERIALID").set("MINE");
    wks.put();
    EXPECT_EQ(err(), rt::code::changed);
    ASSERT_TRUE(wks.get_position(pos));
    // The refused put wrote nothing: the peer's value stands, not "MINE".
    EXPECT_EQ(wks.field("SERIALID").text(), "PEER");
}

TEST_P(TwoProcesses, DocumentNumbersTakenInTransactionsAreNeverRepeated) {
    rt::Table stp{fixture::stp_decl()};
    stp.create();
    stp.open();
    stp.field("CMPNUM").set(1);
    stp.add();
    ASSERT_EQ(err(), 0);
    // Both peers are started before either is waited for, so that their transactions can overlap.
    auto a = spawn(ws.path(), rollback(), {"counter", "60", (ws.path() / "a.txt").string()});
    auto b = spawn(ws.path(), rollback(), {"counter", "60", (ws.path() / "b.txt").string()});
    EXPECT_EQ(wait_exit(a), 0);
    EXPECT_EQ(wait_exit(b), 0);
    std::set<int> seen;
    for (const char* f : {"a.txt", "b.txt"}) {
        std::ifstream in(ws.path() / f);
        for (int n; in >> n;) EXPECT_TRUE(seen.insert(n).second) << "number " << n << " taken twice";
    }
    // Two peers take 60 each. 120 different numbers with 120 as the largest also mean that,
    // counting from 1, none was skipped.
    EXPECT_EQ(seen.size(), 120u);
    EXPECT_EQ(*seen.rbegin(), 120);
    stp.close();
}

TEST_P(TwoProcesses, AWriterWaitingForTheOtherProcessLetsTheOtherFibersRun) {
    int yields = 0;
    int handle = rt::add_switch_check([&](int) { ++yields; });
    pid_t peer = spawn(ws.path(), rollback(), {"hold", "500"});
    // Without this the add below could run before the peer has its lock and would not wait at all.
    ASSERT_TRUE(wait_for_file(ws.path() / "held"));
    fixture::fill(wks, 2, "WAITER");
    auto t0 = std::chrono::steady_clock::now();
    wks.add();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    // Part of the hold may be over before `t0` is taken, so only 100 ms are asked for.
    EXPECT_GT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(100));
    EXPECT_GT(yields, 10);  // the wait went through the scheduler
    // The check refers to the local `yields` and must not outlive this test.
    rt::remove_switch_check(handle);
    EXPECT_EQ(wait_exit(peer), 0);
    // Counted after the peer's exit: the waiter's record and one that came from the peer.
    EXPECT_EQ(wks.records(), 2);
}

TEST_P(TwoProcesses, AProcessKilledDuringWritesLeavesASoundDatabase) {
    wks.close();
    // This process keeps no connection open, so the killed peer's unfinished work is left for the
    // next opener to recover.
    rt::release_databases();
    pid_t peer = spawn(ws.path(), rollback(), {"write"});
    ASSERT_TRUE(wait_for_file(ws.path() / "written"));
    // Lets the peer go on writing past its signal file, so the kill is likely to land in the
    // middle of its work.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(peer, SIGKILL);
    // Returns only when the peer is really gone, and its file locks with it.
    wait_exit(peer);
    if (GetParam().encrypted) {
        EXPECT_EQ(rt::crypt::file_state(ws.path() / "vlman.db"), rt::crypt::FileState::encrypted);
    }
    EXPECT_EQ(integrity(ws.path() / "vlman.db"), "ok");
    wks.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    std::int64_t n = wks.records();
    EXPECT_GE(n, 200);
    // A count such as 347 would show part of a 20-record transaction.
    EXPECT_EQ(n % 20, 0);  // whole transactions only
}

TEST_P(TwoProcesses, TwoProcessesUpgradingAtOnceConvertOnce) {
    rt::Table before{fixture::old_devices()};
    fixture::store_old(before);
    rt::release_databases();
    auto a = spawn(ws.path(), rollback(), {"upgrade"});
    auto b = spawn(ws.path(), rollback(), {"upgrade"});
    // Both must succeed: the one that comes second has to accept the finished conversion, not fail
    // on it.
    EXPECT_EQ(wait_exit(a), 0);
    EXPECT_EQ(wait_exit(b), 0);
    rt::Table dev{fixture::new_devices()};
    dev.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    // Three records, so the conversion neither lost any nor added them twice.
    EXPECT_EQ(dev.records(), 3);
    ASSERT_TRUE(dev.get_position("-|3"));
    EXPECT_EQ(dev.field("TYPE").text(), "Printer room 3");
    dev.close();
}

INSTANTIATE_TEST_SUITE_P(Journal, TwoProcesses,
                         ::testing::Values(Mode{false, false}, Mode{true, false}, Mode{false, true}, Mode{true, true}),
                         [](const auto& p) {
                             // GoogleTest allows no spaces or commas here, so PrintTo's text
                             // cannot serve; Mode{true, true} becomes "RollbackEncrypted".
                             return std::string(p.param.rollback ? "Rollback" : "Wal") +
                                    (p.param.encrypted ? "Encrypted" : "");
                         });

// A conversion to an encrypted database killed at any moment leaves either
// the plain database or the encrypted one, with every record; one cut short
// is done again by the command.
TEST(Conversion, AKilledConversionLeavesTheOldOrTheNewDatabase) {
    testsupport::TempWorkspace ws;
    const auto db = ws.path() / "vlman.db";
    const char* ambient = getenv("VLMAN_OWNER_PASSWORD");
    // A copy, since changing the environment may invalidate the pointer from getenv; `ambient` is
    // later used only to tell whether the variable was set.
    const std::string saved = ambient ? ambient : "";
    // The kill may come before the tool has done anything, in the middle, or after it has
    // finished; the checks below must hold in each case.
    for (int delay_ms : {0, 60, 120, 180, 200, 215, 230, 260}) {
        SCOPED_TRACE(delay_ms);
        unsetenv("VLMAN_OWNER_PASSWORD");  // the database starts plain
        rt::configure_tables({});
        {
            rt::Table wks{fixture::wks_decl()};
            wks.create();
            wks.open();
            // One transaction for all 3000 adds spares a commit for each record.
            rt::begin_transaction({&wks});
            for (int i = 1; i <= 3000; ++i) {
                fixture::fill(wks, i, fixture::numbered("PC", i).c_str());
                wks.add();
            }
            rt::commit();
            wks.close();
        }
        rt::release_databases();
        ASSERT_EQ(rt::crypt::file_state(db), rt::crypt::FileState::plain);
        // Needed twice: the tool inherits it, and the tables opened further down read the
        // encrypted file with it.
        setenv("VLMAN_OWNER_PASSWORD", "k3Y!", 1);
        std::string tool = VLMDBOPEN, flag = "--encrypt", path = db.string();
        char* argv[] = {tool.data(), flag.data(), path.data(), nullptr};
        pid_t peer = 0;
        ASSERT_EQ(posix_spawn(&peer, VLMDBOPEN, nullptr, nullptr, argv, environ), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        // If the tool has already finished, its pid stays reserved until wait_exit reaps it, so
        // the signal cannot hit another process.
        kill(peer, SIGKILL);
        wait_exit(peer);
        if (rt::crypt::file_state(db) == rt::crypt::FileState::plain) {
            std::string again = std::string(VLMDBOPEN) + " --encrypt '" + path + "' >/dev/null 2>&1";
            ASSERT_EQ(std::system(again.c_str()), 0);
        }
        EXPECT_EQ(rt::crypt::file_state(db), rt::crypt::FileState::encrypted);
        {
            rt::Table wks{fixture::wks_decl()};
            wks.open();
            ASSERT_EQ(err(), 0) << rt::table_error_text();
            EXPECT_EQ(wks.records(), 3000);
            wks.close();
        }
        rt::release_databases();
        EXPECT_EQ(integrity(db), "ok");
        // The empty suffix is the database itself. The next round must start from a new plain one,
        // without a leftover journal or WAL beside it.
        for (const char* ext : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(db.string() + ext);
    }
    if (ambient) setenv("VLMAN_OWNER_PASSWORD", saved.c_str(), 1);
    else unsetenv("VLMAN_OWNER_PASSWORD");
}

TEST(DamagedIndex, IsReportedAs46AndRebuiltByBuildKeys) {
    testsupport::TempWorkspace ws;
    {
        rt::Table wks{fixture::wks_decl()};
        wks.create();
        wks.open();
        for (int i = 1; i <= 3000; ++i) {
            fixture::fill(wks, i, fixture::numbered("Workstation ", i).c_str());
            wks.add();
        }
        wks.close();
    }
    // With the connections gone, the next open has to read the damaged page from the file, not
    // from a cache.
    rt::release_databases();
    auto db = ws.path() / "vlman.db";
    sqlite3* h = nullptr;
    fixture::open_raw(db, &h);
    int root = 0, page = 0;
    sqlite3_exec(
        h, "SELECT rootpage FROM sqlite_schema WHERE name='FILEWKST:NM_KEY'",
        [](void* out, int, char** v, char**) { return *static_cast<int*>(out) = std::atoi(v[0]), 0; }, &root, nullptr);
    sqlite3_exec(
        h, "PRAGMA page_size", [](void* out, int, char** v, char**) { return *static_cast<int*>(out) = std::atoi(v[0]), 0; },
        &page, nullptr);
    sqlite3_close(h);
    // 0 would mean that the index was not found, and page 1 holds the schema; overwriting that
    // would damage more than one index.
    ASSERT_GT(root, 1);
    {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1: root 5 with 4096-byte pages starts at byte 16384. Opening
        // for both reading and writing keeps the rest of the file.
        f.seekp(static_cast<std::streamoff>(root - 1) * page);
        // 0x5a is not a valid b-tree page type, so SQLite recognises the page as corrupt.
        std::string junk(static_cast<std::size_t>(page), '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    rt::Table wks{fixture::wks_decl()};
    wks.open();
    EXPECT_EQ(err(), rt::code::bad_key) << rt::table_error_text();
    EXPECT_FALSE(wks.is_open());
    wks.open();  // remembered, not checked again
    EXPECT_EQ(err(), rt::code::bad_key);
    // Called while the table is closed, as the damage keeps it from being opened.
    wks.build_keys();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    wks.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    wks.clear();
    // Stored with a capital W: finding it shows that the rebuilt index is usable and still ignores
    // case.
    wks.field("WKSNAME").set("workstation 2999");
    wks.get(wks.key("NM_KEY"));
    EXPECT_EQ(wks.field("ASSETID").integer(), 2999);
    wks.close();
    rt::release_databases();
    EXPECT_EQ(integrity(db), "ok");
}

}  // namespace
