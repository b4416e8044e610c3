// The databases stored encrypted under the owner password: nothing of a
// record readable in the files, a wrong or missing password refused without
// touching the file, damaged pages detected, plain databases refused and
// converted only on request, one key derivation for both files.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "runtime/table/crypto_vfs.h"
#include "runtime/table/page_gcm.h"
#include "runtime/table/table.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {
namespace fs = std::filesystem;
using rt::crypt::FileState;

int err() { return rt::table_error(); }

std::string bytes_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void configure(const std::string& password, bool rollback = false) {
    rt::TableSettings s;
    s.owner_password = password;
    s.rollback_journal = rollback;
    rt::configure_tables(s);
}

// The tests give the password through the settings alone.
class Encrypted : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* v = getenv("VLMAN_OWNER_PASSWORD")) saved_ = v, had_ = true;
        unsetenv("VLMAN_OWNER_PASSWORD");
    }
    void TearDown() override {
        rt::release_databases();
        rt::configure_tables({});
        if (had_) setenv("VLMAN_OWNER_PASSWORD", saved_.c_str(), 1);
    }
    // Workstations named "Secret PC N" with a memo.
    void store(int n) {
        rt::Table wks{fixture::wks_decl()};
        wks.create();
        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        rt::begin_transaction({&wks});
        for (int i = 1; i <= n; ++i) {
            fixture::fill(wks, i, fixture::numbered("Secret PC ", i).c_str(), 0,
                          fixture::numbered("SN-", i).c_str());
            wks.field("NOTES").set("Memo that nobody may read");
            wks.add();
        }
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        rt::commit();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        wks.close();
    }
    fs::path db() const { return ws.path() / "vlman.db"; }
    testsupport::TempWorkspace ws;
    std::string saved_;
    bool had_ = false;
};

bool holds_texts(const std::string& bytes) {
    for (const char* t : {"Secret PC", "SN-1", "Memo that nobody", "FILEWKST", "SQLite format 3"})
        if (bytes.find(t) != std::string::npos) return true;
    return false;
}

// Database, WAL and rollback journal, while they hold the records. Without
// a password the same search finds the texts, which shows it looks.
TEST_F(Encrypted, NoFileHoldsARecordsTexts) {
    for (bool rollback : {false, true}) {
        for (std::string password : {"", "pw#1"}) {
            SCOPED_TRACE((rollback ? "rollback " : "wal ") + password);
            fs::remove_all(ws.path() / "local");
            fs::remove(db());
            configure(password, rollback);
            store(300);
            bool plain = password.empty();
            if (!rollback) {  // the records are still in the WAL
                ASSERT_GT(fs::file_size(fs::path(db()) += "-wal"), 0u);
                EXPECT_EQ(holds_texts(bytes_of(fs::path(db()) += "-wal")), plain);
            } else {
                // A second station's open transaction: the journal holds the pages as they were.
                sqlite3* other = nullptr;
                ASSERT_EQ(fixture::open_raw(db(), &other, password), SQLITE_OK);
                ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE FILEWKST SET WKSNAME='x' || _rid, SERIALID='',"
                                              " NOTES=''",
                                       nullptr, nullptr, nullptr),
                          SQLITE_OK)
                    << sqlite3_errmsg(other);
                ASSERT_GT(fs::file_size(fs::path(db()) += "-journal"), 0u);
                EXPECT_EQ(holds_texts(bytes_of(fs::path(db()) += "-journal")), plain);
                sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
                sqlite3_close(other);
            }
            rt::release_databases();
            EXPECT_EQ(holds_texts(bytes_of(db())), plain);
            EXPECT_EQ(rt::crypt::file_state(db()), plain ? FileState::plain : FileState::encrypted);
        }
    }
}

TEST_F(Encrypted, AWrongOrMissingPasswordFailsWith90AndLeavesTheFileAsItWas) {
    configure("right");
    store(50);
    rt::release_databases();
    // A second station crashed with committed records in the WAL, which a
    // recovery under the wrong key would throw away.
    sqlite3* other = nullptr;
    ASSERT_EQ(fixture::open_raw(db(), &other, "right"), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA wal_autocheckpoint=0; INSERT INTO FILEWKST(ASSETID, WKSNAME) VALUES (900, 'In the WAL')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::path copy = ws.path() / "copy";
    fs::create_directory(copy);
    for (const char* ext : {"", "-wal"}) fs::copy_file(db().string() + ext, copy / (std::string("vlman.db") + ext));
    sqlite3_close(other);
    fs::current_path(copy);
    const std::string before = bytes_of(copy / "vlman.db"), wal_before = bytes_of(copy / "vlman.db-wal");
    ASSERT_GT(wal_before.size(), 0u);

    for (std::string password : {"wrong", "Right", ""}) {
        SCOPED_TRACE(password);
        configure(password);
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        EXPECT_EQ(err(), rt::code::driver);
        EXPECT_NE(rt::table_error_text().find(password.empty() ? "no owner password" : "owner password does not open"),
                  std::string::npos)
            << rt::table_error_text();
        EXPECT_NE(rt::table_driver_error(), 0);
        EXPECT_FALSE(wks.is_open());
        rt::release_databases();
        EXPECT_EQ(bytes_of(copy / "vlman.db"), before);
        EXPECT_EQ(bytes_of(copy / "vlman.db-wal"), wal_before);
    }
    configure("right");
    rt::Table wks{fixture::wks_decl()};
    wks.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(wks.records(), 51);
    wks.close();
    fs::current_path(ws.path());
}

std::string integrity(const fs::path& db, const std::string& password) {
    sqlite3* h = nullptr;
    std::string result;
    if (fixture::open_raw(db, &h, password) != SQLITE_OK) {
        result = std::string("error: ") + sqlite3_errmsg(h);
    } else {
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
    }
    sqlite3_close(h);
    return result;
}

int page_of_table(const fs::path& db, const std::string& password) {
    sqlite3* h = nullptr;
    rt::crypt::open(db.string(), password, &h);
    int root = 0;
    sqlite3_exec(
        h, "SELECT rootpage FROM sqlite_schema WHERE name='FILEWKST'",
        [](void* out, int, char** v, char**) { return *static_cast<int*>(out) = std::atoi(v[0]), 0; }, &root, nullptr);
    sqlite3_close(h);
    return root;
}

// One byte changed anywhere in a page (its data, nonce, tag, the readable
// header or the salt of the first page) is found, never read as data.
// Sealed pages never come through a memory map: a whole-table read that
// asks for one reads the records from the file as any read does.
TEST_F(Encrypted, AMappedReadOfAnEncryptedFileReadsItsRecords) {
    configure("pw");
    store(300);
    rt::release_databases();  // every page in the file, none in the log
    rt::Table wks{fixture::wks_decl()};
    wks.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    wks.read_mapped(true);
    wks.set(wks.key("AS_KEY"));
    int read = 0;
    for (wks.next(); err() == 0; wks.next())
        EXPECT_EQ(wks.field("WKSNAME").text(), fixture::numbered("Secret PC ", ++read));
    EXPECT_EQ(err(), rt::code::end_of_records) << rt::table_error_text();
    EXPECT_EQ(read, 300);
    wks.read_mapped(false);
    wks.close();
}

// Stations with and without the processor's vector AES share one file:
// pages sealed by either path open by the other.
TEST_F(Encrypted, PagesSealedByTheVectorInstructionsOpenThroughTheLibraryAndBack) {
    if (!rt::crypt::gcm::available()) GTEST_SKIP() << "this processor has no vector AES";
    struct Library {
        explicit Library(bool on) { rt::crypt::gcm::use_library(on); }
        ~Library() { rt::crypt::gcm::use_library(false); }
    };
    configure("pw");
    store(300);
    rt::release_databases();
    {
        Library library(true);
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        int read = 0;
        wks.set(wks.key("AS_KEY"));
        for (wks.next(); err() == 0; wks.next())
            EXPECT_EQ(wks.field("WKSNAME").text(), fixture::numbered("Secret PC ", ++read));
        EXPECT_EQ(read, 300);
        rt::begin_transaction({&wks});
        for (int i = 301; i <= 400; ++i) {
            fixture::fill(wks, i, fixture::numbered("Secret PC ", i).c_str());
            wks.add();
        }
        rt::commit();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        wks.close();
        rt::release_databases();
        EXPECT_EQ(integrity(db(), "pw"), "ok");
    }
    EXPECT_EQ(integrity(db(), "pw"), "ok");
    rt::Table wks{fixture::wks_decl()};
    wks.open();
    EXPECT_EQ(wks.records(), 400);
    wks.field("WKSNAME").set("Secret PC 350");
    wks.get(wks.key("NM_KEY"));
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(wks.field("ASSETID").integer(), 350);
    wks.close();
}

TEST_F(Encrypted, AFlippedByteInAPageIsDetectedAsCorruption) {
    configure("pw");
    store(2000);
    rt::release_databases();
    const int root = page_of_table(db(), "pw");
    ASSERT_GT(root, 1);
    const std::string pristine = bytes_of(db());
    const std::int64_t page = 4096, at = (root - 1) * page;
    struct Case {
        const char* what;
        std::int64_t offset;
        bool opens;
    } cases[] = {
        {"data", at + 100, true},
        {"nonce", at + page - 30, true},
        {"the nonce's cipher mark", at + page - 40, true},
        {"tag", at + page - 1, true},
        {"salt", 3, false},
        {"readable header", 21, false},
        {"first page's data", 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            std::fstream f(db(), std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
            std::string bytes = pristine;
            bytes[static_cast<std::size_t>(c.offset)] ^= 0x04;
            f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        EXPECT_NE(integrity(db(), "pw"), "ok");
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        if (!c.opens) {
            EXPECT_EQ(err(), rt::code::driver) << rt::table_error_text();
            continue;
        }
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        wks.set(wks.key("AS_KEY"));
        int read = 0;
        for (wks.next(); err() == 0; wks.next()) {
            ++read;
            EXPECT_EQ(wks.field("WKSNAME").text(), fixture::numbered("Secret PC ", wks.field("ASSETID").integer()));
        }
        EXPECT_EQ(err(), rt::code::bad_key) << rt::table_error_text();
        EXPECT_LT(read, 2000);
        wks.close();
        rt::release_databases();
    }
}

// Runs vlmdbopen with the owner password given; answers the exit code and
// what it printed.
int vlmdbopen(const std::string& password, const std::string& args, std::string& out) {
    std::string cmd = "VLMAN_OWNER_PASSWORD='" + password + "' " VLMDBOPEN " " + args + " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    out.clear();
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A plain file where the encrypted database belongs may be anyone's who can
// write the folder: with the password set it is refused, named, and left as
// it was; only the command converts it. In both journal modes, the mode
// kept, and the file's mode and group kept; a copy left by a conversion
// that was cut short is no obstacle.
// A database written before the pages changed cipher opens under its
// password, takes new records beside the old pages and stays whole; also
// one whose old nonces happen to begin with the byte that marks a page of
// the later cipher, as one file in 256 of that time does.
TEST_F(Encrypted, ADatabaseOfTheEarlierCipherReadsAndTakesNewRecords) {
    for (const char* name : {"earlier-cipher.db", "earlier-cipher-marked.db"}) {
        SCOPED_TRACE(name);
        rt::release_databases();
        fs::remove(db());
        fs::copy_file(fs::path(TABLE_TEST_DATA) / name, db());
        configure("earlier cipher");
        {
            rt::Table wks{fixture::wks_decl()};
            wks.open();
            ASSERT_EQ(err(), 0) << rt::table_error_text();
            EXPECT_EQ(wks.records(), 40);
            int read = 0;
            wks.set(wks.key("AS_KEY"));
            for (wks.next(); err() == 0; wks.next()) {
                ++read;
                EXPECT_EQ(wks.field("WKSNAME").text(), fixture::numbered("Secret PC ", wks.field("ASSETID").integer()));
            }
            EXPECT_EQ(read, 40);
            rt::begin_transaction({&wks});
            for (int i = 41; i <= 400; ++i) {
                fixture::fill(wks, i, fixture::numbered("Secret PC ", i).c_str());
                wks.add();
            }
            wks.field("WKSNAME").set("Secret PC 7");
            wks.get(wks.key("NM_KEY"));
            ASSERT_EQ(err(), 0) << rt::table_error_text();
            wks.field("SERIALID").set("CHANGED");
            wks.put();
            ASSERT_EQ(err(), 0) << rt::table_error_text();
            rt::commit();
            ASSERT_EQ(err(), 0) << rt::table_error_text();
        }
        rt::release_databases();
        EXPECT_EQ(integrity(db(), "earlier cipher"), "ok");
        EXPECT_FALSE(holds_texts(bytes_of(db())));
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        EXPECT_EQ(wks.records(), 400);
        wks.field("WKSNAME").set("Secret PC 7");
        wks.get(wks.key("NM_KEY"));
        EXPECT_EQ(wks.field("SERIALID").text(), "CHANGED");
        EXPECT_EQ(wks.field("NOTES").text(), "Memo that nobody may read");
        wks.close();
    }
}

TEST_F(Encrypted, APlainDatabaseIsRefusedAndEncryptedOnlyByTheCommand) {
    for (bool rollback : {false, true}) {
        SCOPED_TRACE(rollback ? "rollback" : "wal");
        fs::remove(db());
        configure("", rollback);
        store(500);
        rt::release_databases();
        ASSERT_EQ(rt::crypt::file_state(db()), FileState::plain);
        ASSERT_EQ(::chmod(db().c_str(), 0660), 0);
        ASSERT_EQ(::chown(db().c_str(), ::getuid(), 4242), 0) << "the tests run as root";
        const std::string before = bytes_of(db());

        configure("pw", rollback);
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        EXPECT_EQ(err(), rt::code::driver);
        EXPECT_NE(rt::table_error_text().find(db().string() + " is not encrypted"), std::string::npos)
            << rt::table_error_text();
        EXPECT_NE(rt::table_error_text().find("vlmdbopen --encrypt"), std::string::npos);
        EXPECT_FALSE(wks.is_open());
        rt::release_databases();
        EXPECT_EQ(bytes_of(db()), before);

        std::string out;
        EXPECT_EQ(vlmdbopen("pw", "'" + db().string() + "' 'SELECT 1'", out), 1);
        EXPECT_NE(out.find("not encrypted"), std::string::npos) << out;
        EXPECT_EQ(bytes_of(db()), before);

        std::ofstream(db().string() + "-vlmconv") << "half a copy";
        ASSERT_EQ(vlmdbopen("pw", "--encrypt '" + db().string() + "'", out), 0) << out;
        EXPECT_EQ(vlmdbopen("pw", "--encrypt '" + db().string() + "'", out), 1);
        EXPECT_NE(out.find("encrypted already"), std::string::npos) << out;
        struct stat st {};
        ASSERT_EQ(::stat(db().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0660u);
        EXPECT_EQ(st.st_gid, 4242u);
        EXPECT_FALSE(fs::exists(db().string() + "-vlmconv"));

        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        EXPECT_EQ(wks.records(), 500);
        wks.clear();
        wks.field("WKSNAME").set("secret pc 321");
        wks.get(wks.key("NM_KEY"));
        EXPECT_EQ(wks.field("ASSETID").integer(), 321);
        EXPECT_EQ(wks.field("NOTES").text(), "Memo that nobody may read");
        fixture::fill(wks, 501, "After");
        wks.add();
        EXPECT_EQ(err(), 0) << rt::table_error_text();
        wks.close();
        EXPECT_EQ(fs::exists(db().string() + "-wal"), !rollback);
        rt::release_databases();
        EXPECT_EQ(rt::crypt::file_state(db()), FileState::encrypted);
        EXPECT_FALSE(holds_texts(bytes_of(db())));
        EXPECT_EQ(integrity(db(), "pw"), "ok");
    }
}

// Every refusal of the command names the file and what is wrong with it,
// whether it shows at the open or only at the first statement.
TEST_F(Encrypted, VlmdbopenNamesTheFileAndTheReasonOfEveryRefusal) {
    const fs::path list = ws.path() / "Einkaufsliste.db", plain = ws.path() / "Kopie vlman.db",
                   cut = ws.path() / "Kopie halb.db", link = ws.path() / "Verknüpfung.db";
    std::ofstream(list) << "shopping list\nmilk\n";
    configure("", true);
    store(500);
    rt::release_databases();
    fs::copy_file(db(), plain);
    fs::copy_file(db(), cut);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    fs::remove(db());
    configure("pw");
    store(3);
    rt::release_databases();
    fs::create_symlink(db(), link);
    const std::string sql = " 'SELECT count(*) FROM FILEWKST'";
    struct Case {
        const char* password;
        std::string args, said;
    };
    for (const Case& c : {
             Case{"", "'" + list.string() + "'" + sql, list.string() + ": not a database"},
             Case{"pw", "'" + list.string() + "'" + sql, list.string() + ": not a database"},
             Case{"", "'" + cut.string() + "'" + sql, cut.string() + ": the database is damaged (malformed, or cut short)"},
             Case{"wrong", "'" + db().string() + "'" + sql,
                  db().string() + ": the owner password does not open the database, or the file is damaged"},
             Case{"", "'" + db().string() + "'" + sql,
                  db().string() + ": the database is encrypted and no owner password is set: set VLMAN_OWNER_PASSWORD, "
                                  "or copy the owner-password file of a workstation that opens it to " +
                      (ws.path() / "local" / "owner-password").string()},
             Case{"pw", "--encrypt '" + link.string() + "'",
                  link.string() + ": is a symbolic link; name the database file itself"},
         }) {
        SCOPED_TRACE(c.args);
        std::string out;
        EXPECT_EQ(vlmdbopen(c.password, c.args, out), 1);
        EXPECT_EQ(out, "vlmdbopen: " + c.said + "\n");
    }
    std::string out;
    EXPECT_EQ(vlmdbopen("", "'" + plain.string() + "'" + sql, out), 0) << out;
    EXPECT_EQ(out, "500\n");
    EXPECT_EQ(rt::crypt::file_state(db()), FileState::encrypted);
    EXPECT_TRUE(fs::is_symlink(link));
}

// The encrypted file keeps its row ids its own against the command too: a
// deleted record's id is not given to another, and no record moves, by
// whichever name the update gives the id; other fields still change.
TEST_F(Encrypted, VlmdbopenCannotGiveADeletedRecordsRowIdToAnother) {
    configure("pw");
    store(3);
    rt::release_databases();
    const std::string file = "'" + db().string() + "' ";
    std::string out;
    EXPECT_EQ(vlmdbopen("pw",
                        file + "\"DELETE FROM FILEWKST WHERE _rid = 3; INSERT INTO FILEWKST (_rid, ASSETID, "
                               "WKSNAME) VALUES (3, 50, 'PC-Z')\"",
                        out),
              1);
    EXPECT_NE(out.find("a row id already given may not be given again"), std::string::npos) << out;
    for (const char* move : {"_rid = 9", "\\\"_rid\\\" = 9", "rowid = rowid + 100000", "oid = 9", "_rowid_ = 9"}) {
        EXPECT_EQ(vlmdbopen("pw", file + "\"UPDATE FILEWKST SET " + move + " WHERE _rid = 1\"", out), 1) << move;
        EXPECT_EQ(out, "vlmdbopen: " + db().string() + ": FILEWKST: a record keeps its row id; _rid may not be updated\n")
            << move;
    }
    ASSERT_EQ(vlmdbopen("pw", file + "\"UPDATE FILEWKST SET SERIALID = 'SN 1b', _ver = _ver + 1 WHERE _rid = 1\"", out),
              0)
        << out;
    ASSERT_EQ(vlmdbopen("pw", file + "\"INSERT INTO FILEWKST (ASSETID, WKSNAME) VALUES (51, 'PC-Y')\"", out), 0) << out;
    ASSERT_EQ(vlmdbopen("pw", file + "'SELECT _rid, ASSETID, SERIALID FROM FILEWKST ORDER BY _rid'", out), 0) << out;
    EXPECT_EQ(out, "1\t1\tSN 1b\n2\t2\tSN-2\n4\t51\t\n");
}

// Another program holding the plain database in WAL mode: the conversion
// is refused and leaves the file as it was, and goes through once it is free.
TEST_F(Encrypted, AConversionWaitsWhileAnotherProgramHoldsTheDatabase) {
    configure("");
    store(10);
    rt::release_databases();
    sqlite3* other = nullptr;
    ASSERT_EQ(fixture::open_raw(db(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "SELECT count(*) FROM FILEWKST", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string out;
    EXPECT_EQ(vlmdbopen("pw", "--encrypt '" + db().string() + "'", out), 1);
    EXPECT_NE(out.find("could not be encrypted"), std::string::npos) << out;
    EXPECT_EQ(rt::crypt::file_state(db()), FileState::plain);
    sqlite3_close(other);
    ASSERT_EQ(vlmdbopen("pw", "--encrypt '" + db().string() + "'", out), 0) << out;
    configure("pw");
    rt::Table wks{fixture::wks_decl()};
    wks.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(wks.records(), 10);
    wks.close();
}

// An owner-password file others may read is ignored, and that stops the
// open with the reason: no plain database is made in its place.
TEST_F(Encrypted, AnIgnoredPasswordFileStopsTheOpenWithItsReason) {
    auto file = ws.path() / "local" / "owner-password";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "fromfile\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    rt::Table wks{fixture::wks_decl()};
    wks.create();
    EXPECT_EQ(err(), rt::code::driver);
    EXPECT_NE(rt::table_error_text().find(file.string() + " is ignored because others have rights to it"),
              std::string::npos)
        << rt::table_error_text();
    EXPECT_FALSE(fs::exists(db()));
    std::string out;
    EXPECT_EQ(vlmdbopen("", "'" + db().string() + "' 'SELECT 1'", out), 1);
    EXPECT_NE(out.find("is ignored"), std::string::npos) << out;
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    wks.create();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    rt::release_databases();
    EXPECT_EQ(rt::crypt::file_state(db()), FileState::encrypted);
}

// A station that opened the file while it was still empty, in both journal
// modes, reads and writes under the salt the other one gave it.
TEST_F(Encrypted, AStationThatOpenedTheFileEmptyWorksUnderTheOthersSalt) {
    for (bool rollback : {false, true}) {
        SCOPED_TRACE(rollback ? "rollback" : "wal");
        fs::remove(db());
        sqlite3* early = nullptr;
        ASSERT_EQ(fixture::open_raw(db(), &early, "pw"), SQLITE_OK);
        configure("pw", rollback);
        store(200);
        ASSERT_EQ(sqlite3_exec(early, "INSERT INTO FILEWKST(ASSETID, WKSNAME) VALUES (900, 'Early')", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(early);
        sqlite3_close(early);
        rt::release_databases();
        EXPECT_EQ(integrity(db(), "pw"), "ok");
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        EXPECT_EQ(wks.records(), 201);
        wks.close();
        rt::release_databases();
    }
}

// The command of outside writers: its records are the layer's, and a wrong
// password is refused without a change to the file.
TEST_F(Encrypted, AnOutsideWriterWritesThroughTheCommand) {
    configure("pw");
    store(5);
    rt::release_databases();
    auto run = [&](const std::string& password, const std::string& sql, std::string& out) {
        return vlmdbopen(password, "'" + db().string() + "' \"" + sql + "\"", out);
    };
    std::string out;
    EXPECT_EQ(run("pw", "INSERT INTO FILEWKST(ASSETID, WKSNAME) VALUES (42, 'From outside')", out), 0) << out;
    const std::string before = bytes_of(db());
    EXPECT_EQ(run("nope", "DELETE FROM FILEWKST", out), 1);
    EXPECT_NE(out.find("owner password does not open"), std::string::npos) << out;
    EXPECT_EQ(bytes_of(db()), before);
    EXPECT_EQ(run("pw", "SELECT WKSNAME FROM FILEWKST WHERE ASSETID = 42", out), 0);
    EXPECT_EQ(out, "From outside\n");

    rt::Table wks{fixture::wks_decl()};
    wks.open();
    wks.clear();
    wks.field("WKSNAME").set("FROM OUTSIDE");
    wks.get(wks.key("NM_KEY"));
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(wks.field("ASSETID").integer(), 42);
    EXPECT_EQ(wks.records(), 6);
    wks.close();
}

// Runs table_peer with the owner password given; answers its exit code.
int peer(const std::string& password, const std::string& args) {
    std::string cmd = "VLMAN_OWNER_PASSWORD='" + password + "' " TABLE_PEER " " + args + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The shared database and the workstation's own take their keys from one
// Argon2id derivation, whether a process makes them or finds them, and
// whether it starts the derivation early or at its first open.
TEST_F(Encrypted, AStartDerivesTheKeyOnce) {
    const int before = rt::crypt::derivations();
    // A password no other test uses: this process keeps the secrets it derived.
    configure("derived once");
    store(20);
    rt::Table local{fixture::local_decl()};
    local.create();
    local.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    local.close();
    rt::release_databases();
    EXPECT_EQ(rt::crypt::derivations() - before, 1);
    ASSERT_EQ(rt::crypt::file_state((ws.path() / "local" / "vlman-local.db").string()), FileState::encrypted);
    const std::string dir = "'" + ws.path().string() + "' wal start";
    EXPECT_EQ(peer("derived once", dir), 1);
    EXPECT_EQ(peer("derived once", dir + " early"), 1);
    // Another station: its own workstation database made at its first start.
    fs::rename(ws.path() / "local", ws.path() / "station-1");
    EXPECT_EQ(peer("derived once", dir + " early"), 1);
    EXPECT_TRUE(fs::exists(ws.path() / "local" / "vlman-local.db"));
    EXPECT_EQ(peer("wrong", dir), 100 + rt::code::driver);
}

// The setting: the environment first, else a file of the workstation
// directory that only its owner may read.
TEST_F(Encrypted, ThePasswordSettingComesFromTheEnvironmentOrAPrivateFile) {
    EXPECT_EQ(rt::owner_password_setting(), "");
    auto file = ws.path() / "local" / "owner-password";
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "fromfile\n";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(rt::owner_password_setting(), "");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(rt::owner_password_setting(), "fromfile");
    setenv("VLMAN_OWNER_PASSWORD", "fromenv", 1);
    EXPECT_EQ(rt::owner_password_setting(), "fromenv");
    unsetenv("VLMAN_OWNER_PASSWORD");
}

}  // namespace
