// What a power loss can leave, made on copies of the files and reopened:
// torn pages of the database (page 1 and others), truncated and torn tails
// of the WAL, truncated rollback journals, a crash between the writes of
// the database and the removal of its journal; plain and encrypted. Every
// reopened database holds whole transactions, as many as were made
// durable, and passes the integrity check. And the setting that makes
// every commit of the shared database durable.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "runtime/table/crypto_vfs.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {
namespace fs = std::filesystem;

constexpr int kRows = 25;  // records of each transaction
constexpr int kPage = 4096;

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
std::uint32_t be32(const std::string& b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return (u(0) << 24) | (u(1) << 16) | (u(2) << 8) | u(3);
}

// The encrypting VFS under another name whose removal of a rollback
// journal first copies the database and the journal as they are then: the
// files a crash before the removal leaves.
struct Snapshot {
    fs::path into;
    bool armed = false;
};
Snapshot& snapshot() {
    static Snapshot s;
    return s;
}
const char* snapshot_vfs() {
    static sqlite3_vfs* v = [] {
        static sqlite3_vfs copy = *sqlite3_vfs_find(rt::crypt::vfs_name());
        static auto forward = copy.xDelete;
        copy.zName = "vlmcrypt-snapshot";
        copy.xDelete = [](sqlite3_vfs* vfs, const char* name, int sync) {
            const std::string journal = name;
            auto& s = snapshot();
            if (s.armed && journal.size() > 8 && journal.substr(journal.size() - 8) == "-journal") {
                s.armed = false;
                const fs::path db = journal.substr(0, journal.size() - 8);
                fs::create_directories(s.into);
                write_file(s.into / "crash.db", bytes_of(db));
                write_file(s.into / "crash.db-journal", bytes_of(journal));
            }
            return forward(vfs, name, sync);
        };
        sqlite3_vfs_register(&copy, 0);
        return &copy;
    }();
    return v->zName;
}

// A writer of numbered transactions, each of kRows records that grow the
// file, straight through the VFS.
class Writer {
public:
    Writer(const fs::path& db, const std::string& password, bool wal) {
        rt::crypt::set_password(db.string(), password);
        EXPECT_EQ(sqlite3_open_v2(db.c_str(), &h_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, snapshot_vfs()),
                  SQLITE_OK);
        if (!password.empty()) {
            int reserve = rt::crypt::reserve_bytes;
            sqlite3_file_control(h_, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
        }
        exec(std::string("PRAGMA page_size=") + std::to_string(kPage) + "; PRAGMA journal_mode=" +
             (wal ? "WAL" : "DELETE") +
             "; PRAGMA synchronous=FULL; PRAGMA wal_autocheckpoint=0;"
             " CREATE TABLE t(id INTEGER PRIMARY KEY, tx INTEGER NOT NULL, pad TEXT NOT NULL);"
             " CREATE INDEX t_tx ON t(tx, pad)");
        if (wal) exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    ~Writer() { sqlite3_close(h_); }
    void transaction(int tx) {
        std::string sql = "BEGIN IMMEDIATE;";
        for (int i = 0; i < kRows; ++i)
            sql += " INSERT INTO t(tx, pad) VALUES (" + std::to_string(tx) + ", printf('%.*c', 120 + " +
                   std::to_string((tx * 37 + i * 11) % 200) + ", 'x'));";
        // Some records of an earlier transaction change too.
        if (tx > 1) sql += " UPDATE t SET pad = pad || 'y' WHERE tx = " + std::to_string(tx / 2) + " AND id % 3 = 0;";
        exec(sql + " COMMIT");
    }
    void exec(const std::string& sql) {
        char* msg = nullptr;
        EXPECT_EQ(sqlite3_exec(h_, sql.c_str(), nullptr, nullptr, &msg), SQLITE_OK) << (msg ? msg : "") << " " << sql;
        sqlite3_free(msg);
    }

private:
    sqlite3* h_ = nullptr;
};

// The transactions a reopened database holds: 1..n, each whole; -1 when
// they are not whole or in order, or the file is not sound.
int transactions_held(const fs::path& db, const std::string& password, std::string& why) {
    sqlite3* h = nullptr;
    int held = -1;
    if (fixture::open_raw(db, &h, password) != SQLITE_OK) {
        why = std::string("open: ") + sqlite3_errmsg(h);
        sqlite3_close(h);
        return -1;
    }
    std::string check;
    char* msg = nullptr;
    // Nothing here needs to outlive a power loss: no waits for the disk.
    sqlite3_exec(h, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    int rc = sqlite3_exec(
        h, "PRAGMA integrity_check",
        [](void* out, int, char** v, char**) { return *static_cast<std::string*>(out) += v[0] ? v[0] : "", 0; },
        &check, &msg);
    if (rc != SQLITE_OK || check != "ok") {
        why = "integrity: " + check + (msg ? msg : "");
    } else {
        std::map<int, int> counts;
        rc = sqlite3_exec(
            h, "SELECT tx, count(*) FROM t GROUP BY tx",
            [](void* out, int, char** v, char**) {
                (*static_cast<std::map<int, int>*>(out))[std::atoi(v[0])] = std::atoi(v[1]);
                return 0;
            },
            &counts, &msg);
        held = rc == SQLITE_OK ? static_cast<int>(counts.size()) : -1;
        for (auto [tx, n] : counts)
            if (n != kRows || tx < 1 || tx > held) held = -1, why = "transaction " + std::to_string(tx) + " has " +
                                                                 std::to_string(n) + " records";
        if (rc != SQLITE_OK) why = std::string("read: ") + (msg ? msg : "");
    }
    sqlite3_free(msg);
    sqlite3_close(h);
    return held;
}

// Half of a page overwritten: the first half or the second.
std::string torn(std::string db, std::uint32_t page, bool first_half, std::mt19937& rng) {
    const std::size_t at = static_cast<std::size_t>(page - 1) * kPage + (first_half ? 0 : kPage / 2);
    for (std::size_t i = 0; i < kPage / 2 && at + i < db.size(); ++i) db[at + i] = static_cast<char>(rng());
    return db;
}

class Crash : public ::testing::TestWithParam<bool> {
protected:
    std::string password() const { return GetParam() ? "crash-pw" : ""; }
    // The copy `name` of the files given, reopened.
    int reopen(const std::string& db, const std::map<std::string, std::string>& beside, std::string& why) {
        const fs::path dir = ws.path() / "case";
        fs::remove_all(dir);
        fs::create_directories(dir);
        write_file(dir / "crash.db", db);
        for (auto& [ext, bytes] : beside) write_file(dir / ("crash.db" + ext), bytes);
        // What the layer and the start-up checks take the file for, before it is opened.
        const auto state = rt::crypt::file_state((dir / "crash.db").string());
        if (state != (GetParam() ? rt::crypt::FileState::encrypted : rt::crypt::FileState::plain)) {
            why = "taken for another kind of file";
            return -2;
        }
        return transactions_held(dir / "crash.db", password(), why);
    }
    testsupport::TempWorkspace ws;
    std::mt19937 rng{7};
};

// Rollback journal: a crash while the journal is being written leaves the
// database untouched and the journal cut anywhere; one while the database
// is being written leaves a complete journal and the database's pages each
// old, new or torn (page 1 among them). Each reopens to the transactions
// committed before.
TEST_P(Crash, RollbackJournalTornPagesAndCutJournals) {
    const fs::path db = ws.path() / "crash.db";
    Writer w(db, password(), false);
    for (int tx = 1; tx <= 4; ++tx) w.transaction(tx);
    const std::string before = bytes_of(db);
    snapshot() = Snapshot{ws.path() / "snapshot", true};
    w.transaction(5);
    ASSERT_FALSE(snapshot().armed);
    const std::string after = bytes_of(ws.path() / "snapshot" / "crash.db");
    const std::string journal = bytes_of(ws.path() / "snapshot" / "crash.db-journal");
    std::string why;
    ASSERT_EQ(reopen(after, {}, why), 5) << why;
    EXPECT_EQ(reopen(after, {{"-journal", journal}}, why), 4) << why;

    // The pages the journal holds (it keeps their page number in the clear).
    const std::uint32_t sector = be32(journal, 20);
    ASSERT_EQ(be32(journal, 24), static_cast<std::uint32_t>(kPage));
    std::vector<std::uint32_t> journaled;
    for (std::size_t at = sector; at + kPage + 8 <= journal.size(); at += kPage + 8)
        journaled.push_back(be32(journal, at));
    ASSERT_GE(journaled.size(), 4u);
    ASSERT_NE(std::find(journaled.begin(), journaled.end(), 1u), journaled.end());
    const std::uint32_t pages_after = static_cast<std::uint32_t>(after.size() / kPage);

    for (std::size_t cut = 0; cut <= journal.size(); cut += cut < 600 ? 97 : 1531) {
        SCOPED_TRACE("journal cut at " + std::to_string(cut));
        EXPECT_EQ(reopen(before, {{"-journal", journal.substr(0, cut)}}, why), 4) << why;
    }
    for (std::uint32_t page : {1u, journaled[1], journaled[journaled.size() / 2], journaled.back(), pages_after}) {
        for (bool first_half : {true, false}) {
            SCOPED_TRACE("page " + std::to_string(page) + (first_half ? " first half" : " second half") + " torn");
            EXPECT_EQ(reopen(torn(after, page, first_half, rng), {{"-journal", journal}}, why), 4) << why;
        }
    }
    // The database's writes cut short: each page old or new, one torn.
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("mixed round " + std::to_string(round));
        std::string mixed = after;
        for (std::uint32_t page : journaled) {
            const std::size_t at = static_cast<std::size_t>(page - 1) * kPage;
            if (rng() % 2 && at + kPage <= before.size()) mixed.replace(at, kPage, before, at, kPage);
        }
        mixed = torn(mixed, journaled[rng() % journaled.size()], rng() % 2 == 0, rng);
        EXPECT_EQ(reopen(mixed, {{"-journal", journal}}, why), 4) << why;
    }
}

// WAL: the log cut or torn anywhere keeps the transactions whose commit
// frame lies wholly before the damage; after a checkpoint with the log
// intact, a torn page of the database (page 1 among them) is read from the
// log.
TEST_P(Crash, WalCutAndTornLogsAndTornPagesAfterACheckpoint) {
    const fs::path db = ws.path() / "crash.db";
    const fs::path log = ws.path() / "crash.db-wal";
    Writer w(db, password(), true);
    std::vector<std::size_t> ends{32};  // where the log ends after each transaction
    for (int tx = 1; tx <= 8; ++tx) {
        w.transaction(tx);
        ends.push_back(fs::file_size(log));
    }
    const std::string base = bytes_of(db), wal = bytes_of(log);
    ASSERT_EQ(wal.size(), ends.back());
    auto expected = [&](std::size_t intact) {
        int n = 0;
        while (n + 1 < static_cast<int>(ends.size()) && ends[static_cast<std::size_t>(n) + 1] <= intact) ++n;
        return n;
    };
    std::string why;
    for (std::size_t cut = 0; cut <= wal.size(); cut += cut < 600 ? 89 : 2011) {
        SCOPED_TRACE("log cut at " + std::to_string(cut));
        EXPECT_EQ(reopen(base, {{"-wal", wal.substr(0, cut)}}, why), expected(cut)) << why;
    }
    const std::size_t frame = 24 + kPage;
    for (std::size_t at = 32 + frame / 3; at < wal.size(); at += wal.size() / 9) {
        SCOPED_TRACE("log torn at " + std::to_string(at));
        std::string damaged = wal;
        for (std::size_t i = 0; i < 64 && at + i < damaged.size(); ++i) damaged[at + i] = static_cast<char>(rng());
        const std::size_t frame_start = 32 + (at - 32) / frame * frame;
        EXPECT_EQ(reopen(base, {{"-wal", damaged}}, why), expected(frame_start)) << why;
    }

    w.exec("PRAGMA wal_checkpoint(PASSIVE)");
    const std::string checkpointed = bytes_of(db), intact = bytes_of(log);
    ASSERT_EQ(intact, wal);
    std::set<std::uint32_t> logged;
    for (std::size_t at = 32; at + frame <= wal.size(); at += frame) logged.insert(be32(wal, at));
    ASSERT_TRUE(logged.count(1));
    const std::vector<std::uint32_t> pages(logged.begin(), logged.end());
    for (std::uint32_t page : {pages[0], pages[1], pages[pages.size() / 2], pages.back()}) {
        for (bool first_half : {true, false}) {
            SCOPED_TRACE("page " + std::to_string(page) + (first_half ? " first half" : " second half") + " torn");
            EXPECT_EQ(reopen(torn(checkpointed, page, first_half, rng), {{"-wal", intact}}, why), 8) << why;
        }
    }
}

// A commit that returned survives a power loss on the shared database
// (numbers handed out are never handed out again): in WAL mode too, the log
// is synced at every commit. The workstation's own database syncs at
// checkpoints, as before.
TEST(PowerLoss, TheSharedDatabaseSyncsEveryCommit) {
    for (bool rollback : {false, true}) {
        SCOPED_TRACE(rollback ? "rollback" : "wal");
        testsupport::TempWorkspace ws;
        rt::TableSettings s;
        s.rollback_journal = rollback;
        rt::configure_tables(s);
        rt::Table shared{fixture::wks_decl()}, local{fixture::local_decl()};
        for (rt::Table* t : {&shared, &local}) {
            t->create();
            t->open();
            ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        }
        EXPECT_EQ(rt::detail::testing::pragma(shared, "journal_mode"), rollback ? "delete" : "wal");
        EXPECT_EQ(rt::detail::testing::pragma(shared, "synchronous"), "2");  // FULL
        EXPECT_EQ(rt::detail::testing::pragma(local, "journal_mode"), "wal");
        EXPECT_EQ(rt::detail::testing::pragma(local, "synchronous"), "1");  // NORMAL
        shared.close();
        local.close();
        rt::release_databases();
        rt::configure_tables({});
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Crash, ::testing::Values(false, true),
                         [](const auto& p) { return std::string(p.param ? "Encrypted" : "Plain"); });

}  // namespace
