// The encrypting VFS gathers the log's writes into few calls. What must not
// change for it: another connection and another process see each commit as
// soon as it returns (synchronous NORMAL and FULL, plain and encrypted); a
// transaction that spilled to the log, or was rolled back, reads back
// right, and its frames never land over those of the next writer; the log
// holds the bytes SQLite's own file layer writes; a killed writer's files
// hold every commit that returned.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "runtime/table/crypto_vfs.h"
#include "tests/support/tempdir.h"

extern char** environ;

namespace {
namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

sqlite3* open_db(const fs::path& p, const std::string& password) {
    sqlite3* h = nullptr;
    EXPECT_EQ(rt::crypt::open(p.string(), password, &h), SQLITE_OK) << (h ? sqlite3_errmsg(h) : "");
    sqlite3_busy_timeout(h, 10000);
    return h;
}

void run(sqlite3* h, const std::string& sql) {
    char* e = nullptr;
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &e), SQLITE_OK) << sql << ": " << (e ? e : "");
    sqlite3_free(e);
}

// Rows, total length of the notes, the last name, the last note's end: a
// lost, stale or torn page shows in one of them.
std::string summary(sqlite3* h) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(h,
                           "SELECT count(*) || '/' || total(length(notes)) || '/' || ifnull(max(name), '') || '/' || "
                           "ifnull((SELECT substr(notes, -12) FROM t ORDER BY id DESC LIMIT 1), '') FROM t",
                           -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    else
        out = std::string("error: ") + sqlite3_errmsg(h);
    sqlite3_finalize(s);
    return out;
}

std::string integrity(sqlite3* h) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    return out;
}

// Rows `from`..`to`: names as users type them, notes of a few hundred
// bytes to some thousands (overflow pages), so a transaction spans many
// pages and, from a few hundred rows, more than one gathering.
void insert(sqlite3* h, int from, int to) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO t(id, name, notes) VALUES(?, ?, ?)", -1, &s, nullptr), SQLITE_OK);
    for (int i = from; i <= to; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Poste Élise-Noël %06d", i);
        std::string notes(static_cast<std::size_t>(200 + (i * 37) % 3000), static_cast<char>('a' + i % 26));
        notes += " fin n°" + std::to_string(i);
        sqlite3_bind_int(s, 1, i);
        sqlite3_bind_text(s, 2, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, notes.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(s), SQLITE_DONE) << sqlite3_errmsg(h);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
}

void commit_rows(sqlite3* h, int from, int to) {
    run(h, "BEGIN IMMEDIATE");
    insert(h, from, to);
    run(h, "COMMIT");
}

sqlite3* make_db(const fs::path& p, const std::string& password, const char* synchronous) {
    sqlite3* h = open_db(p, password);
    run(h, "PRAGMA journal_mode=WAL");
    run(h, std::string("PRAGMA synchronous=") + synchronous);
    run(h, "CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, name TEXT, notes TEXT)");
    return h;
}

// The summary another process reads (this program again, running
// LogPeer.Summary).
std::string summary_in_other_process(const fs::path& db, const std::string& password) {
    const fs::path out = db.parent_path() / "peer-summary";
    fs::remove(out);
    setenv("VLMAN_LOG_PEER", db.c_str(), 1);
    setenv("VLMAN_LOG_PEER_PASSWORD", password.c_str(), 1);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=LogPeer.Summary";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t pid = 0;
    int status = -1;
    const bool ran = posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) == 0 &&
                     waitpid(pid, &status, 0) == pid;
    unsetenv("VLMAN_LOG_PEER");
    unsetenv("VLMAN_LOG_PEER_PASSWORD");
    EXPECT_TRUE(ran && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return bytes_of(out);
}

TEST(LogPeer, Summary) {
    const char* db = std::getenv("VLMAN_LOG_PEER");
    if (!db) GTEST_SKIP() << "run by the other tests as their other process";
    sqlite3* h = open_db(db, std::getenv("VLMAN_LOG_PEER_PASSWORD"));
    std::ofstream(fs::path(db).parent_path() / "peer-summary") << summary(h);
    sqlite3_close(h);
}

struct Case {
    bool encrypted;
    const char* synchronous;
};

class LogBuffer : public ::testing::TestWithParam<Case> {
protected:
    std::string password() const { return GetParam().encrypted ? "Clé du journal n°9" : ""; }
    testsupport::TempDir dir_;
};

TEST_P(LogBuffer, EachCommitIsSeenAtOnceByAnotherConnectionAndProcess) {
    const fs::path db = dir_ / "journal partagé.db";
    sqlite3* writer = make_db(db, password(), GetParam().synchronous);
    sqlite3* reader = open_db(db, password());
    // One row, a few, one gathering and more, a great many (the log
    // checkpointed on the way), and one again after those.
    int last = 0;
    for (int rows : {1, 3, 60, 700, 2500, 1}) {
        commit_rows(writer, last + 1, last + rows);
        last += rows;
        const std::string written = summary(writer);
        ASSERT_EQ(written.substr(0, written.find('/')), std::to_string(last));
        EXPECT_EQ(summary(reader), written) << "after " << rows << " rows";
        if (rows >= 700 || rows == 1) {
            EXPECT_EQ(summary_in_other_process(db, password()), written);
        }
    }
    EXPECT_EQ(integrity(reader), "ok");
    sqlite3_close(reader);
    sqlite3_close(writer);
}

TEST_P(LogBuffer, SpilledAndRolledBackTransactionsReadBackRight) {
    const fs::path db = dir_ / "débordé.db";
    sqlite3* writer = make_db(db, password(), GetParam().synchronous);
    sqlite3* other = open_db(db, password());
    run(writer, "PRAGMA cache_size=8");  // the transactions spill to the log
    commit_rows(writer, 1, 50);
    const std::string before = summary(writer);

    // Spilled pages read back, and written again within the transaction
    // (SQLite then rewrites frames in place and their checksums at commit).
    run(writer, "BEGIN IMMEDIATE");
    insert(writer, 51, 900);
    EXPECT_EQ(summary(writer).substr(0, 4), "900/");
    run(writer, "UPDATE t SET notes = notes || ' revu' WHERE id % 3 = 0");
    insert(writer, 901, 950);
    const std::string spilled = summary(writer);
    run(writer, "COMMIT");
    EXPECT_EQ(summary(other), spilled);
    EXPECT_NE(spilled, before);

    // Rolled back after spilling: the next writer takes the same place in
    // the log, and nothing of the rolled-back one may land over its frames.
    // (From an empty log, so the rollback reads nothing back from it.)
    run(writer, "PRAGMA wal_checkpoint(TRUNCATE)");
    run(writer, "BEGIN IMMEDIATE");
    insert(writer, 951, 1000);  // within one gathering
    run(writer, "ROLLBACK");
    commit_rows(other, 2001, 2040);
    const std::string after = summary(other);
    EXPECT_NE(after, spilled);
    EXPECT_EQ(summary(writer), after);
    EXPECT_EQ(integrity(writer), "ok");
    sqlite3_close(writer);
    EXPECT_EQ(summary(other), after);
    EXPECT_EQ(summary_in_other_process(db, password()), after);
    sqlite3_close(other);

    sqlite3* again = open_db(db, password());
    EXPECT_EQ(summary(again), after);
    EXPECT_EQ(integrity(again), "ok");
    sqlite3_close(again);
}

TEST_P(LogBuffer, AKilledWritersFilesHoldEveryCommit) {
    const fs::path db = dir_ / "tué.db";
    sqlite3* writer = make_db(db, password(), GetParam().synchronous);
    run(writer, "PRAGMA wal_autocheckpoint=0");
    commit_rows(writer, 1, 10);
    commit_rows(writer, 11, 900);
    commit_rows(writer, 901, 901);
    // A transaction under way when the process dies: never seen.
    run(writer, "BEGIN IMMEDIATE");
    insert(writer, 902, 1500);
    const std::string committed = [&] {
        sqlite3* r = open_db(db, password());
        std::string s = summary(r);
        sqlite3_close(r);
        return s;
    }();
    EXPECT_EQ(committed.substr(0, 4), "901/");
    // The files as the system holds them when the process is killed now:
    // no index, the log as written.
    const fs::path image = dir_ / "image";
    fs::create_directory(image);
    fs::copy_file(db, image / db.filename());
    fs::copy_file(fs::path(db.string() + "-wal"), image / (db.filename().string() + "-wal"));
    run(writer, "ROLLBACK");
    sqlite3_close(writer);

    sqlite3* h = open_db(image / db.filename(), password());
    EXPECT_EQ(summary(h), committed);
    EXPECT_EQ(integrity(h), "ok");
    sqlite3_close(h);
}

INSTANTIATE_TEST_SUITE_P(Cases, LogBuffer,
                         ::testing::Values(Case{false, "NORMAL"}, Case{false, "FULL"}, Case{true, "NORMAL"},
                                           Case{true, "FULL"}),
                         [](const auto& p) {
                             return std::string(p.param.encrypted ? "Encrypted" : "Plain") + p.param.synchronous;
                         });

// The same transactions written through the encrypting VFS (a plain
// database) and through SQLite's own layer leave the same log, byte for
// byte: the gathering changes only how the bytes are handed on.
TEST(LogBytes, TheLogHoldsWhatSQLitesOwnLayerWrites) {
    testsupport::TempDir dir;
    auto workload = [&](sqlite3* h) {
        run(h, "PRAGMA wal_autocheckpoint=0");
        run(h, "PRAGMA cache_size=8");
        commit_rows(h, 1, 3);
        commit_rows(h, 4, 800);
        run(h, "BEGIN IMMEDIATE");
        insert(h, 801, 1200);
        run(h, "UPDATE t SET notes = 'Réécrit ' || id WHERE id % 5 = 0");
        run(h, "ROLLBACK");
        commit_rows(h, 801, 820);
        run(h, "BEGIN IMMEDIATE");
        insert(h, 821, 1300);
        run(h, "UPDATE t SET name = upper(name) WHERE id % 7 = 0");
        run(h, "COMMIT");
    };
    const fs::path ours = dir / "par la couche.db", own = dir / "par sqlite.db";
    // The log's salts come from SQLite's generator: the same seed for both.
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 105, nullptr);
    sqlite3* a = make_db(ours, "", "NORMAL");
    workload(a);
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 105, nullptr);
    sqlite3* b = nullptr;
    ASSERT_EQ(sqlite3_open_v2(own.c_str(), &b, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    run(b, "PRAGMA temp_store=MEMORY");
    run(b, "PRAGMA journal_mode=WAL");
    run(b, "PRAGMA synchronous=NORMAL");
    run(b, "CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, name TEXT, notes TEXT)");
    workload(b);
    sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 0, nullptr);
    const std::string log_a = bytes_of(ours.string() + "-wal"), log_b = bytes_of(own.string() + "-wal");
    EXPECT_GT(log_a.size(), 1000000u);
    EXPECT_TRUE(log_a == log_b) << log_a.size() << " bytes against " << log_b.size();
    EXPECT_EQ(summary(a), summary(b));
    sqlite3_close(a);
    sqlite3_close(b);
}

}  // namespace
