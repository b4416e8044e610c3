#pragma once
// A second connection to a database of the layer, outside the layer, as a
// test's other station: through the encrypting VFS (with the owner password
// setting unless one is given), with the collation the indexes use.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "runtime/table/crypto_vfs.h"
#include "runtime/values/codepage.h"

namespace fixture {

inline int open_raw(const std::filesystem::path& db, sqlite3** h, const std::string& password) {
    int rc = rt::crypt::open(db.string(), password, h);
    sqlite3_create_collation(*h, "VLMNOCASE", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
        return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                  std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
    });
    return rc;
}

inline int open_raw(const std::filesystem::path& db, sqlite3** h) {
    return open_raw(db, h, rt::owner_password_setting());
}

// Each row of `query`, read beside the program through a connection of its
// own (the tables the program holds open are left alone): columns joined by
// '/', rows by ' '. An error fails the test.
inline std::string rows(const std::filesystem::path& db, const std::string& query) {
    sqlite3* h = nullptr;
    EXPECT_EQ(open_raw(db, &h), SQLITE_OK);
    std::string out;
    char* error = nullptr;
    sqlite3_exec(
        h, query.c_str(),
        [](void* p, int n, char** v, char**) {
            auto& s = *static_cast<std::string*>(p);
            if (!s.empty()) s += ' ';
            for (int i = 0; i < n; ++i) s += (i ? "/" : "") + std::string(v[i] ? v[i] : "");
            return 0;
        },
        &out, &error);
    EXPECT_EQ(error, nullptr) << query << ": " << error;
    sqlite3_free(error);
    sqlite3_close(h);
    return out;
}

}  // namespace fixture
