// vlmdbopen DATABASE [SQL]
// vlmdbopen --encrypt DATABASE
// Runs SQL on a database of the suite through the same encrypting layer as
// the programs, with the owner password setting ($VLMAN_OWNER_PASSWORD or
// the owner-password file of the workstation directory): for programs
// outside the suite that write the discovery tables. The SQL comes from the
// argument or else from standard input; result rows are printed with their
// columns separated by tabs. The connection has the collation the indexes
// use, so indexed tables can be written.
// --encrypt rewrites a plain database as one encrypted under the setting,
// in place, keeping its journal mode, its file mode and its group: the one
// way a plain database becomes one of the layer's encrypted ones.
// Exit code: 0 done, 1 failed, 2 usage.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>

#include "runtime/core/arguments.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/places.h"
#include "runtime/values/codepage.h"

namespace {

int nocase(void*, int la, const void* a, int lb, const void* b) {
    return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                              std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

void setup(sqlite3* db) { sqlite3_create_collation(db, "VLMNOCASE", SQLITE_UTF8, nullptr, &nocase); }

int print_row(void*, int n, char** values, char**) {
    for (int i = 0; i < n; ++i) {
        if (i) std::fputc('\t', stdout);
        if (values[i]) std::fputs(values[i], stdout);
    }
    std::fputc('\n', stdout);
    return 0;
}

// An owner-password file that cannot be used is a reason to stop, not to
// go on without encryption.
bool password_setting(std::string& password) {
    password = rt::owner_password_setting();
    if (!password.empty()) return true;
    if (const std::string why = rt::owner_password_problem(); !why.empty()) {
        std::fprintf(stderr, "vlmdbopen: %s\n", why.c_str());
        return false;
    }
    return true;
}

// Why the file did not open or answer, for a refusal that names it: an
// error at the open or at the first statement.
std::string reason(int rc, sqlite3* db, const std::string& password) {
    switch (rc & 0xff) {
    case SQLITE_NOTADB:
        return password.empty() ? "not a database"
                                : "the owner password does not open the database, or the file is damaged";
    case SQLITE_CORRUPT: return "the database is damaged (malformed, or cut short)";
    default: return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
}

int encrypt(const std::string& path) {
    // Rewritten in place, a link would be replaced by a file of its own.
    if (std::error_code ec; std::filesystem::is_symlink(path, ec)) {
        std::fprintf(stderr, "vlmdbopen: %s: is a symbolic link; name the database file itself\n", path.c_str());
        return 1;
    }
    std::string password;
    if (!password_setting(password)) return 1;
    if (password.empty()) {
        std::fprintf(stderr, "vlmdbopen: %s: no owner password is set to encrypt it under\n", path.c_str());
        return 1;
    }
    switch (rt::crypt::file_state(path)) {
    case rt::crypt::FileState::absent:
        std::fprintf(stderr, "vlmdbopen: %s: no such database file\n", path.c_str());
        return 1;
    case rt::crypt::FileState::encrypted:
        std::fprintf(stderr, "vlmdbopen: %s: the database is encrypted already\n", path.c_str());
        return 1;
    case rt::crypt::FileState::other:
        std::fprintf(stderr, "vlmdbopen: %s: not a database\n", path.c_str());
        return 1;
    case rt::crypt::FileState::plain: break;
    }
    // Started in the data directory, the file takes the shared database's
    // site salt, so the programs derive one key for both files.
    rt::crypt::prepare(rt::places::shared_database().string(), password);
    bool was_wal = false;
    std::string why;
    if (rt::crypt::convert(path, password, &setup, {}, was_wal, why) != SQLITE_OK) {
        std::fprintf(stderr, "vlmdbopen: %s: the database could not be encrypted: %s\n", path.c_str(), why.c_str());
        return 1;
    }
    if (was_wal) {
        sqlite3* db = nullptr;
        int rc = rt::crypt::open(path, password, &db);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            std::fprintf(stderr, "vlmdbopen: %s: encrypted, but WAL could not be set again: %s\n", path.c_str(),
                         sqlite3_errmsg(db));
        sqlite3_close(db);
        if (rc != SQLITE_OK) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    static constexpr std::string_view kOptions[] = {"--encrypt"};
    const rt::args::Command command{"vlmdbopen", "vlmdbopen DATABASE [SQL]\n       vlmdbopen --encrypt DATABASE",
                                    kOptions, 2};
    int exit_code = 0;
    const auto args = rt::args::parse(argc, argv, command, exit_code);
    if (!args) return exit_code;
    const std::size_t operands = args->operands.size();
    if (!args->options.empty()) {
        if (operands != 1) return rt::args::refuse(command, "--encrypt takes one database");
        return encrypt(std::string(args->operands[0]).c_str());
    }
    if (operands == 0) return rt::args::refuse(command, "no database named");
    const std::string path(args->operands[0]);
    std::string sql;
    if (operands == 2) sql = args->operands[1];
    else sql.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());

    std::string password;
    if (!password_setting(password)) return 1;
    // A misspelt name must not leave an empty database behind.
    if (std::error_code ec; !std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "vlmdbopen: %s: no such database file\n", path.c_str());
        return 1;
    }
    const rt::crypt::FileState state = rt::crypt::file_state(path);
    if (!password.empty() && state == rt::crypt::FileState::other) {
        std::fprintf(stderr, "vlmdbopen: %s: not a database\n", path.c_str());
        return 1;
    }
    if (!password.empty() && state == rt::crypt::FileState::plain) {
        std::fprintf(stderr,
                     "vlmdbopen: %s: the database is not encrypted although an owner password is set; if it is "
                     "this site's own, encrypt it first with: vlmdbopen --encrypt %s\n",
                     path.c_str(), path.c_str());
        return 1;
    }
    if (password.empty() && state == rt::crypt::FileState::encrypted) {
        std::fprintf(stderr,
                     "vlmdbopen: %s: the database is encrypted and no owner password is set: set "
                     "VLMAN_OWNER_PASSWORD, or copy the owner-password file of a workstation that opens it to %s\n",
                     path.c_str(), (rt::places::workstation_dir() / "owner-password").c_str());
        return 1;
    }
    sqlite3* db = nullptr;
    int rc = rt::crypt::open(path, password, &db);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "vlmdbopen: %s: %s\n", path.c_str(), reason(rc, db, password).c_str());
        sqlite3_close(db);
        return 1;
    }
    setup(db);
    sqlite3_busy_timeout(db, 10000);
    char* message = nullptr;
    rc = sqlite3_exec(db, sql.c_str(), &print_row, nullptr, &message);
    // A file that is no database, or a damaged one, shows only at its first statement.
    if (rc != SQLITE_OK) {
        const bool file_fault = (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
        std::fprintf(stderr, "vlmdbopen: %s: %s\n", path.c_str(),
                     file_fault ? reason(rc, db, password).c_str() : message ? message : sqlite3_errstr(rc));
    }
    sqlite3_free(message);
    sqlite3_close(db);
    return rc == SQLITE_OK ? 0 : 1;
}
