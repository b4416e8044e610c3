#pragma once
// Encryption at rest of the database files: an SQLite VFS over the default
// one that encrypts and authenticates every page of a database, of its
// rollback journal and of its WAL (XChaCha20-Poly1305, nonce and tag in the
// page's reserved bytes), keyed from the owner password (Argon2id, once per
// site) and a salt kept in the first bytes of the file.
#include <chrono>
#include <functional>
#include <string>

struct sqlite3;

namespace rt::crypt {

// Bytes every page keeps for the nonce and the tag.
constexpr int reserve_bytes = 40;

// The VFS's name; registers it on first use.
const char* vfs_name();

// What a database file holds, from its first bytes; `other` is neither
// (damaged, or no database).
enum class FileState { absent, plain, encrypted, other };
FileState file_state(const std::string& path);

// Starts deriving, on a thread of its own, the secret of `password` for the
// site of the database at `path` (from the salt at the start of the file;
// a fresh one when the file is not there yet, which the files this process
// makes then share), so that the first open finds it done. Does nothing
// when that derivation has started already.
void prepare(const std::string& path, const std::string& password);

// How many Argon2id derivations of a password this process has run.
int derivations();

// A derivation started by prepare() is still running; await_derivations
// waits for it at most that long.
bool deriving();
void await_derivations(std::chrono::microseconds at_most);

// Opening through the VFS: the password of a database file (and of its
// journal and WAL) is registered before the file is opened. An empty
// password opens the file as a plain database.
void set_password(const std::string& path, const std::string& password);
void forget_password(const std::string& path);

// Called on every connection the layer opens (collations, functions).
using Setup = void (*)(sqlite3*);

// Rewrites a plain database as an encrypted one in place: the encrypted
// copy is written beside it, synced and renamed over it, so a crash leaves
// either the old file or the new one. `was_wal` tells whether the plain one
// used WAL (the copy starts with the rollback journal). `busy` answers
// whether to go on waiting for a lock. Answers an SQLite result code;
// `message` says why on failure.
int convert(const std::string& path, const std::string& password, Setup setup,
            const std::function<bool(int attempt)>& busy, bool& was_wal, std::string& message);

// While on, a page that fails authentication reads as zeros instead of
// failing: for a VACUUM that rewrites a file whose damaged pages are no
// longer reachable (SQLite reads every page it overwrites).
void overwrite_damaged_pages(sqlite3* db, bool on);

// Opens a database through the VFS (encrypted when `password` is not
// empty; a new file is made with the reserved bytes). For programs outside
// the suite that write the discovery tables. Answers an SQLite result code;
// *db is set even on failure, for sqlite3_errmsg, and is closed by the caller.
int open(const std::string& path, const std::string& password, sqlite3** db);

}  // namespace rt::crypt

namespace rt::crypt::testing {
// While held, a derivation that starts waits before it runs (it is counted
// once it runs), so a test sees what goes on meanwhile.
void hold_derivations(bool held);
// The next start derives again, as a new process would (open files keep
// their keys).
void forget_secrets();
}  // namespace rt::crypt::testing

namespace rt {
// The table owner password setting: $VLMAN_OWNER_PASSWORD (or, in a program
// started by one of the suite, what that one handed down: runtime/core/
// secrets.h), else the first line of the file `owner-password` in the
// workstation directory when only its owner may read it; empty when neither
// is set.
std::string owner_password_setting();
// Why the file `owner-password` of the workstation directory is there but
// cannot be used (its rights); empty when it can, or is absent. Without a
// setting, the layer refuses to open a database while there is a reason.
std::string owner_password_problem();
}  // namespace rt
