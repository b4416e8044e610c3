#pragma once
// A second connection to a database of the layer, outside the layer, as a
// test's other station: through the encrypting VFS with the owner password
// setting, so the tests run alike with and without it.
#include <sqlite3.h>

#include <filesystem>

#include "runtime/table/crypto_vfs.h"

namespace fixture {

inline int open_raw(const std::filesystem::path& db, sqlite3** h) {
    return rt::crypt::open(db.string(), rt::owner_password_setting(), h);
}

}  // namespace fixture
