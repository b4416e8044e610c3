// A program started by a test the way the suite starts its programs, with no
// arguments: opens vlman.db in its working directory with the owner-password
// setting and writes into `peer-result` there whether the setting was in its
// environment, whether the database opened and how many keys it derived.
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/core/secrets.h"
#include "runtime/table/crypto_vfs.h"

int main() {
    const bool in_environment = std::getenv("VLMAN_OWNER_PASSWORD") != nullptr;
    rt::keep_secret_settings();
    sqlite3* db = nullptr;
    int rc = rt::crypt::open("vlman.db", rt::owner_password_setting(), &db);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM t", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    std::FILE* f = std::fopen("peer-result.new", "w");
    if (!f) return 1;
    std::fprintf(f, "environment=%d opened=%d derived=%d\n", in_environment ? 1 : 0, rc == SQLITE_OK ? 1 : 0,
                 rt::crypt::derivations());
    std::fclose(f);
    return std::rename("peer-result.new", "peer-result") == 0 ? 0 : 1;
}
