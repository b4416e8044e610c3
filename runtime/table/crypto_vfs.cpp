// The encrypting VFS. Page layout on disk (page size P):
//   every page:  [0, P-40) ciphertext, [P-40, P-16) nonce, [P-16, P) tag
//   page 1 of the database file: bytes [0, 16) hold the salt in place of
//   SQLite's magic text and [16, 24) (page size, reserve, ...) stay readable,
//   so the page size and the salt are known before anything is decrypted;
//   both are authenticated with the page.
// The associated data binds a page to its file kind and offset, so pages
// cannot be moved around. SQLite sees the reserved bytes as zeros, always,
// which keeps its own checksums of journal and WAL records stable.
#include "runtime/table/crypto_vfs.h"

#include <fcntl.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "runtime/core/secrets.h"
#include "runtime/table/places.h"

namespace rt::crypt {
namespace {

constexpr int salt_bytes = crypto_pwhash_SALTBYTES;
constexpr int key_bytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr int nonce_bytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int tag_bytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(salt_bytes == 16 && nonce_bytes + tag_bytes == reserve_bytes);
constexpr int plain_header = 24;
constexpr char magic[16] = "SQLite format 3";
// Fixed here, not taken from libsodium's moving defaults: existing files
// must keep deriving the same key.
constexpr unsigned long long ops_limit = 2;
constexpr std::size_t mem_limit = 64u << 20;
constexpr int wal_header = 32, frame_header = 24;
constexpr int overwrite_damaged_op = 0x564c4d01;

enum Kind : unsigned char { passthrough = 0, main_db = 1, journal = 2, wal = 3 };

std::uint32_t be16(const unsigned char* p) { return (std::uint32_t(p[0]) << 8) | p[1]; }
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
bool valid_page_size(std::int64_t n) { return n >= 512 && n <= 65536 && (n & (n - 1)) == 0; }
bool all_zero(const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}

// The readable bytes of an encrypted first page: page size, versions, the
// reserve and SQLite's fixed payload fractions.
bool plausible_header(const unsigned char* h) {
    std::uint32_t p = be16(h + 16);
    if (p == 1) p = 65536;
    return valid_page_size(p) && h[20] >= reserve_bytes && h[21] == 64 && h[22] == 32 && h[23] == 32;
}

struct Registry {
    std::mutex m;
    std::map<std::string, std::string> passwords;  // by full path
    std::map<std::string, std::array<unsigned char, key_bytes>> keys;  // by salt and password digest
};
Registry& registry() {
    static Registry* r = new Registry;  // lives as long as any connection may
    return *r;
}

// The key material of one database, shared with its journal and WAL.
struct Keys {
    std::string password;
    bool plain = false;
    bool have_key = false;
    unsigned char salt[salt_bytes]{};
    unsigned char key[key_bytes]{};
    std::uint32_t page_size = 0;
    bool overwrite_damaged = false;  // see overwrite_damaged_pages
    sqlite3_file* database = nullptr;  // the database file, while open
    ~Keys() {
        sodium_memzero(key, sizeof key);
        sodium_memzero(password.data(), password.size());
    }
};

bool derive(Keys& k, const unsigned char* salt) {
    if (k.have_key && std::memcmp(k.salt, salt, salt_bytes) == 0) return true;
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(k.password.data()),
                       k.password.size(), nullptr, 0);
    std::string id(reinterpret_cast<const char*>(salt), salt_bytes);
    id.append(reinterpret_cast<const char*>(digest), sizeof digest);
    auto& r = registry();
    {
        std::lock_guard lock(r.m);
        if (auto it = r.keys.find(id); it != r.keys.end()) {
            std::memcpy(k.key, it->second.data(), key_bytes);
            std::memcpy(k.salt, salt, salt_bytes);
            return k.have_key = true;
        }
    }
    std::array<unsigned char, key_bytes> key{};
    if (crypto_pwhash(key.data(), key.size(), k.password.data(), k.password.size(), salt, ops_limit, mem_limit,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    {
        std::lock_guard lock(r.m);
        r.keys[id] = key;
    }
    std::memcpy(k.key, key.data(), key_bytes);
    std::memcpy(k.salt, salt, salt_bytes);
    sodium_memzero(key.data(), key.size());
    return k.have_key = true;
}

// The salt of the database file, when another process wrote it after this
// connection opened the file empty.
bool key_from_database(Keys& k) {
    if (k.have_key) return true;
    if (!k.database) return false;
    unsigned char h[plain_header];
    if (k.database->pMethods->xRead(k.database, h, plain_header, 0) != SQLITE_OK || !plausible_header(h) ||
        std::memcmp(h, magic, salt_bytes) == 0)
        return false;
    return derive(k, h);
}

// A new database takes a fresh salt when its first page is written.
bool ensure_key(Keys& k) {
    if (key_from_database(k)) return true;
    unsigned char salt[salt_bytes];
    randombytes_buf(salt, sizeof salt);
    return derive(k, salt);
}

// Nonces: a random prefix per process and a counter, so no two pages
// sealed under one key share one.
void next_nonce(unsigned char* n) {
    static std::mutex m;
    static pid_t owner = 0;
    static unsigned char prefix[16];
    static std::uint64_t counter = 0;
    std::uint64_t c;
    {
        std::lock_guard lock(m);
        if (owner != ::getpid()) {  // a forked child must not repeat its parent's nonces
            owner = ::getpid();
            randombytes_buf(prefix, sizeof prefix);
            counter = 0;
        }
        c = counter++;
    }
    std::memcpy(n, prefix, sizeof prefix);
    for (int i = 0; i < 8; ++i) n[16 + i] = static_cast<unsigned char>(c >> (8 * i));
}

std::size_t make_ad(Kind kind, sqlite3_int64 off, const unsigned char* header, unsigned char* ad) {
    ad[0] = kind;
    for (int i = 0; i < 8; ++i) ad[1 + i] = static_cast<unsigned char>(static_cast<std::uint64_t>(off) >> (8 * i));
    if (!header) return 9;
    std::memcpy(ad + 9, header, plain_header);
    return 9 + plain_header;
}

bool seal(Keys& k, Kind kind, sqlite3_int64 off, const unsigned char* in, unsigned char* out, int size) {
    if (!ensure_key(k)) return false;
    unsigned char ad[9 + plain_header];
    std::size_t adlen;
    int start = 0;
    if (kind == main_db && off == 0) {
        std::memcpy(out, k.salt, salt_bytes);
        std::memcpy(out + salt_bytes, in + salt_bytes, plain_header - salt_bytes);
        adlen = make_ad(kind, off, out, ad);
        start = plain_header;
    } else {
        adlen = make_ad(kind, off, nullptr, ad);
    }
    unsigned char* nonce = out + size - reserve_bytes;
    unsigned char* tag = nonce + nonce_bytes;
    next_nonce(nonce);
    crypto_aead_xchacha20poly1305_ietf_encrypt_detached(out + start, tag, nullptr, in + start,
                                                        static_cast<unsigned long long>(size - reserve_bytes - start),
                                                        ad, adlen, nullptr, nonce, k.key);
    return true;
}

bool unseal(Keys& k, Kind kind, sqlite3_int64 off, const unsigned char* in, unsigned char* out, int size) {
    unsigned char ad[9 + plain_header];
    std::size_t adlen;
    int start = 0;
    if (kind == main_db && off == 0) {
        // Another process may have made the file since this one looked.
        if (!derive(k, in)) return false;
        adlen = make_ad(kind, off, in, ad);
        start = plain_header;
    } else {
        if (!key_from_database(k)) return false;
        adlen = make_ad(kind, off, nullptr, ad);
    }
    const unsigned char* nonce = in + size - reserve_bytes;
    const unsigned char* tag = nonce + nonce_bytes;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt_detached(out + start, nullptr, in + start,
                                                            static_cast<unsigned long long>(size - reserve_bytes - start),
                                                            tag, ad, adlen, nonce, k.key) != 0)
        return false;
    if (start) {
        std::memcpy(out, magic, salt_bytes);
        std::memcpy(out + salt_bytes, in + salt_bytes, plain_header - salt_bytes);
    }
    std::memset(out + size - reserve_bytes, 0, reserve_bytes);
    return true;
}

unsigned char* scratch(int which, int size) {
    // Never freed: connections held in static tables close (and checkpoint)
    // during exit, after thread-local storage would have been destroyed.
    thread_local auto* buf = new std::vector<unsigned char>[2];
    auto& b = buf[which];
    if (b.size() < static_cast<std::size_t>(size)) b.resize(static_cast<std::size_t>(size));
    return b.data();
}

struct alignas(8) File {
    sqlite3_file base;
    Kind kind;
    std::uint32_t wal_page;
    std::shared_ptr<Keys>* keys;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    Keys& k() { return **keys; }
};

File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return file(f)->real(); }

sqlite3_vfs* under() { return sqlite3_vfs_find(nullptr); }

// Reads one whole page and decrypts it. `retry`: page 1 read without a
// lock may meet another process writing it; `lenient`: a page that fails
// is given as zeros (WAL recovery: SQLite's checksum then ends the log
// there, as it does for a torn frame).
int read_page(File* f, Kind kind, void* out, int size, sqlite3_int64 off, bool retry, bool lenient) {
    sqlite3_file* r = f->real();
    unsigned char* buf = scratch(0, size);
    for (int attempt = 0;; ++attempt) {
        int rc = r->pMethods->xRead(r, buf, size, off);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            if (all_zero(buf, static_cast<std::size_t>(size))) {
                std::memset(out, 0, static_cast<std::size_t>(size));
                return rc;
            }
        } else if (rc != SQLITE_OK) {
            return rc;
        } else if (unseal(f->k(), kind, off, buf, static_cast<unsigned char*>(out), size)) {
            return SQLITE_OK;
        }
        if (!retry || attempt >= 100) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (lenient || f->k().overwrite_damaged) {
        std::memset(out, 0, static_cast<std::size_t>(size));
        return SQLITE_OK;
    }
    return SQLITE_CORRUPT;
}

int read_main(File* f, unsigned char* out, int n, sqlite3_int64 off) {
    sqlite3_file* r = f->real();
    Keys& k = f->k();
    if (off == 0 && valid_page_size(n)) k.page_size = static_cast<std::uint32_t>(n);
    if (k.page_size == 0 || (off == 0 && n < static_cast<int>(k.page_size))) {
        // A header read, or the first read of a file another process made:
        // the page size may be new.
        unsigned char h[plain_header];
        int rc = r->pMethods->xRead(r, h, plain_header, 0);
        if (rc == SQLITE_OK && std::memcmp(h, magic, salt_bytes) != 0) {
            std::uint32_t p = be16(h + 16);
            if (p == 1) p = 65536;
            if (valid_page_size(p)) k.page_size = p;
        }
    }
    const std::int64_t size = k.page_size;
    if (size == 0) return r->pMethods->xRead(r, out, n, off);  // nothing written yet
    if (n == size && off % size == 0) return read_page(f, main_db, out, n, off, off == 0, false);
    bool shortread = false;
    unsigned char* page = scratch(1, static_cast<int>(size));
    for (sqlite3_int64 p = off - off % size; p < off + n; p += size) {
        int rc = read_page(f, main_db, page, static_cast<int>(size), p, p == 0, false);
        if (rc == SQLITE_IOERR_SHORT_READ) shortread = true;
        else if (rc != SQLITE_OK) return rc;
        sqlite3_int64 from = std::max(p, off), to = std::min(p + size, off + n);
        std::memcpy(out + (from - off), page + (from - p), static_cast<std::size_t>(to - from));
    }
    return shortread ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

std::uint32_t journal_page(File* f, int n) {
    std::uint32_t p = f->k().page_size;
    return p ? p : (valid_page_size(n) ? static_cast<std::uint32_t>(n) : 0);
}

// Records of the rollback journal: a 4-byte page number, the page, a 4-byte
// checksum, after headers of a sector's size; so a page image starts 4
// bytes past a multiple of 8, and a header never does.
bool journal_image(File* f, int n, sqlite3_int64 off) { return off % 8 == 4 && n > 0 && std::uint32_t(n) == journal_page(f, n); }

std::uint32_t wal_page_size(File* f) {
    if (!f->wal_page) {
        unsigned char h[wal_header];
        sqlite3_file* r = f->real();
        if (r->pMethods->xRead(r, h, wal_header, 0) == SQLITE_OK) {
            std::uint32_t p = be32(h + 8);
            if (p == 1) p = 65536;
            if (valid_page_size(p)) f->wal_page = p;
        }
    }
    return f->wal_page ? f->wal_page : f->k().page_size;
}

void learn_wal_page(File* f, const void* header) {
    std::uint32_t p = be32(static_cast<const unsigned char*>(header) + 8);
    if (p == 1) p = 65536;
    if (valid_page_size(p)) f->wal_page = p;
}

int read_wal(File* f, unsigned char* out, int n, sqlite3_int64 off) {
    sqlite3_file* r = f->real();
    int rc = r->pMethods->xRead(r, out, n, off);
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    if (off == 0 && n >= wal_header && rc == SQLITE_OK) learn_wal_page(f, out);
    if (off + n <= wal_header) return rc;
    const std::int64_t size = wal_page_size(f);
    if (!size) return rc;
    const std::int64_t frame = size + frame_header;
    bool shortread = rc == SQLITE_IOERR_SHORT_READ;
    std::int64_t first = (std::max<std::int64_t>(off, wal_header) - wal_header) / frame;
    for (std::int64_t i = first;; ++i) {
        std::int64_t fs = wal_header + i * frame, ps = fs + frame_header, pe = ps + size;
        if (ps >= off + n) break;
        if (pe <= off) continue;
        bool whole_frame = fs >= off && pe <= off + n;
        if (ps >= off && pe <= off + n) {
            unsigned char* dst = out + (ps - off);
            if (shortread && all_zero(dst, static_cast<std::size_t>(size))) continue;
            unsigned char* buf = scratch(0, static_cast<int>(size));
            std::memcpy(buf, dst, static_cast<std::size_t>(size));
            if (!unseal(f->k(), wal, ps, buf, dst, static_cast<int>(size))) {
                if (!whole_frame && !f->k().overwrite_damaged) return SQLITE_CORRUPT;
                std::memset(dst, 0, static_cast<std::size_t>(size));
            }
        } else {
            unsigned char* page = scratch(1, static_cast<int>(size));
            int prc = read_page(f, wal, page, static_cast<int>(size), ps, false, false);
            if (prc != SQLITE_OK && prc != SQLITE_IOERR_SHORT_READ) return prc;
            std::int64_t from = std::max<std::int64_t>(ps, off), to = std::min<std::int64_t>(pe, off + n);
            std::memcpy(out + (from - off), page + (from - ps), static_cast<std::size_t>(to - from));
        }
    }
    return shortread ? SQLITE_IOERR_SHORT_READ : SQLITE_OK;
}

int x_read(sqlite3_file* pf, void* out, int n, sqlite3_int64 off) {
    File* f = file(pf);
    sqlite3_file* r = f->real();
    if (f->kind == passthrough || f->k().plain) return r->pMethods->xRead(r, out, n, off);
    auto* o = static_cast<unsigned char*>(out);
    switch (f->kind) {
    case main_db: return read_main(f, o, n, off);
    case journal:
        if (journal_image(f, n, off)) return read_page(f, journal, o, n, off, false, false);
        return r->pMethods->xRead(r, out, n, off);
    default: return read_wal(f, o, n, off);
    }
}

int sealed_write(File* f, Kind kind, const void* in, int n, sqlite3_int64 off) {
    unsigned char* buf = scratch(0, n);
    if (!seal(f->k(), kind, off, static_cast<const unsigned char*>(in), buf, n)) return SQLITE_IOERR_WRITE;
    sqlite3_file* r = f->real();
    return r->pMethods->xWrite(r, buf, n, off);
}

int x_write(sqlite3_file* pf, const void* in, int n, sqlite3_int64 off) {
    File* f = file(pf);
    sqlite3_file* r = f->real();
    if (f->kind == passthrough || f->k().plain) return r->pMethods->xWrite(r, in, n, off);
    switch (f->kind) {
    case main_db:
        // SQLite writes whole pages to the database file.
        if (!valid_page_size(n) || off % n != 0) return SQLITE_IOERR_WRITE;
        if (off == 0) {
            // Without the reserved bytes the page would have no room for nonce and tag.
            if (static_cast<const unsigned char*>(in)[20] < reserve_bytes) return SQLITE_IOERR_WRITE;
            f->k().page_size = static_cast<std::uint32_t>(n);
        }
        return sealed_write(f, main_db, in, n, off);
    case journal:
        if (journal_image(f, n, off)) return sealed_write(f, journal, in, n, off);
        return r->pMethods->xWrite(r, in, n, off);
    default: {
        if (off == 0 && n >= wal_header) learn_wal_page(f, in);
        if (off + n <= wal_header) return r->pMethods->xWrite(r, in, n, off);
        const std::int64_t size = wal_page_size(f);
        if (!size || off < wal_header) return SQLITE_IOERR_WRITE;
        std::int64_t within = (off - wal_header) % (size + frame_header);
        if (within == frame_header && n == size) return sealed_write(f, wal, in, n, off);
        if (within + n <= frame_header) return r->pMethods->xWrite(r, in, n, off);
        return SQLITE_IOERR_WRITE;  // a page split across writes: not written by SQLite
    }
    }
}

int x_close(sqlite3_file* pf) {
    File* f = file(pf);
    sqlite3_file* r = f->real();
    if (f->kind == main_db && f->keys) f->k().database = nullptr;
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    delete f->keys;
    f->keys = nullptr;
    return rc;
}

#define FORWARD(name, sig, args) \
    int x_##name sig { sqlite3_file* r = real(pf); return r->pMethods->x##name args; }
FORWARD(Truncate, (sqlite3_file * pf, sqlite3_int64 size), (r, size))
FORWARD(Sync, (sqlite3_file * pf, int flags), (r, flags))
FORWARD(FileSize, (sqlite3_file * pf, sqlite3_int64 * size), (r, size))
FORWARD(Lock, (sqlite3_file * pf, int level), (r, level))
FORWARD(Unlock, (sqlite3_file * pf, int level), (r, level))
FORWARD(CheckReservedLock, (sqlite3_file * pf, int* out), (r, out))
FORWARD(SectorSize, (sqlite3_file * pf), (r))
FORWARD(DeviceCharacteristics, (sqlite3_file * pf), (r))
FORWARD(ShmMap, (sqlite3_file * pf, int region, int size, int extend, void volatile** out),
        (r, region, size, extend, out))
FORWARD(ShmLock, (sqlite3_file * pf, int offset, int n, int flags), (r, offset, n, flags))
FORWARD(ShmUnmap, (sqlite3_file * pf, int del), (r, del))
#undef FORWARD
int x_FileControl(sqlite3_file* pf, int op, void* arg) {
    File* f = file(pf);
    if (op == overwrite_damaged_op) {
        if (!f->keys) return SQLITE_NOTFOUND;
        f->k().overwrite_damaged = *static_cast<int*>(arg) != 0;
        return SQLITE_OK;
    }
    sqlite3_file* r = f->real();
    return r->pMethods->xFileControl(r, op, arg);
}

void x_ShmBarrier(sqlite3_file* pf) {
    sqlite3_file* r = real(pf);
    r->pMethods->xShmBarrier(r);
}

// Version 2: no memory mapping, so every page passes through x_read.
const sqlite3_io_methods io_methods = {
    2,         &x_close,     &x_read,       &x_write,      &x_Truncate,          &x_Sync,
    &x_FileSize, &x_Lock,    &x_Unlock,     &x_CheckReservedLock, &x_FileControl, &x_SectorSize,
    &x_DeviceCharacteristics, &x_ShmMap, &x_ShmLock, &x_ShmBarrier, &x_ShmUnmap, nullptr, nullptr};

bool lookup_password(const char* name, std::string& out) {
    if (!name) return false;
    auto& r = registry();
    std::lock_guard lock(r.m);
    auto it = r.passwords.find(name);
    if (it == r.passwords.end()) return false;
    out = it->second;
    return true;
}

// A database file with content must open with the key: its first page is
// checked here, before SQLite reads anything (a WAL recovery under a wrong
// key would discard the log).
int check_main(File* f) {
    sqlite3_file* r = f->real();
    unsigned char h[plain_header];
    int rc = r->pMethods->xRead(r, h, plain_header, 0);
    if (rc == SQLITE_IOERR_SHORT_READ) return all_zero(h, sizeof h) ? SQLITE_OK : SQLITE_NOTADB;
    if (rc != SQLITE_OK) return rc;
    if (std::memcmp(h, magic, salt_bytes) == 0) return SQLITE_NOTADB;  // a plain database
    if (!plausible_header(h)) return SQLITE_NOTADB;
    std::uint32_t p = be16(h + 16);
    if (p == 1) p = 65536;
    Keys& k = f->k();
    if (!derive(k, h)) return SQLITE_NOMEM;
    k.page_size = p;
    unsigned char* page = scratch(1, static_cast<int>(p));
    rc = read_page(f, main_db, page, static_cast<int>(p), 0, true, false);
    return rc == SQLITE_OK ? SQLITE_OK : SQLITE_NOTADB;
}

int x_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* pf, int flags, int* out_flags) {
    auto* u = static_cast<sqlite3_vfs*>(vfs->pAppData);
    File* f = new (pf) File{};
    f->base.pMethods = nullptr;
    int rc = u->xOpen(u, name, f->real(), flags, out_flags);
    if (rc != SQLITE_OK) {
        f->real()->pMethods = nullptr;
        return rc;
    }
    f->kind = passthrough;
    if (flags & SQLITE_OPEN_MAIN_DB) {
        std::string password;
        if (!lookup_password(name, password)) {
            f->real()->pMethods->xClose(f->real());
            return SQLITE_CANTOPEN;
        }
        f->kind = main_db;
        f->keys = new std::shared_ptr<Keys>(std::make_shared<Keys>());
        f->k().password = std::move(password);
        f->k().plain = f->k().password.empty();
        f->k().database = f->real();
        if (!f->k().plain) rc = check_main(f);
    } else if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) {
        sqlite3_file* db = sqlite3_database_file_object(name);
        if (!db || db->pMethods != &io_methods || !file(db)->keys) {
            rc = SQLITE_CANTOPEN;
        } else {
            f->kind = (flags & SQLITE_OPEN_WAL) ? wal : journal;
            f->keys = new std::shared_ptr<Keys>(*file(db)->keys);
        }
    }
    if (rc != SQLITE_OK) {
        f->real()->pMethods->xClose(f->real());
        delete f->keys;
        f->keys = nullptr;
        return rc;
    }
    f->base.pMethods = &io_methods;
    return SQLITE_OK;
}

#define U(v) static_cast<sqlite3_vfs*>((v)->pAppData)
int v_delete(sqlite3_vfs* v, const char* n, int sync) { return U(v)->xDelete(U(v), n, sync); }
int v_access(sqlite3_vfs* v, const char* n, int flags, int* out) { return U(v)->xAccess(U(v), n, flags, out); }
int v_full(sqlite3_vfs* v, const char* n, int size, char* out) { return U(v)->xFullPathname(U(v), n, size, out); }
void* v_dlopen(sqlite3_vfs* v, const char* n) { return U(v)->xDlOpen(U(v), n); }
void v_dlerror(sqlite3_vfs* v, int n, char* out) { U(v)->xDlError(U(v), n, out); }
void (*v_dlsym(sqlite3_vfs* v, void* h, const char* s))(void) { return U(v)->xDlSym(U(v), h, s); }
void v_dlclose(sqlite3_vfs* v, void* h) { U(v)->xDlClose(U(v), h); }
int v_random(sqlite3_vfs* v, int n, char* out) { return U(v)->xRandomness(U(v), n, out); }
int v_sleep(sqlite3_vfs* v, int us) { return U(v)->xSleep(U(v), us); }
int v_time(sqlite3_vfs* v, double* out) { return U(v)->xCurrentTime(U(v), out); }
int v_lasterror(sqlite3_vfs* v, int n, char* out) { return U(v)->xGetLastError(U(v), n, out); }
int v_time64(sqlite3_vfs* v, sqlite3_int64* out) { return U(v)->xCurrentTimeInt64(U(v), out); }
#undef U

sqlite3_vfs* the_vfs() {
    static sqlite3_vfs* v = [] {
        if (sodium_init() < 0) std::abort();
        sqlite3_initialize();
        sqlite3_vfs* u = under();
        auto* vfs = new sqlite3_vfs{};
        vfs->iVersion = 2;
        vfs->szOsFile = static_cast<int>(sizeof(File)) + u->szOsFile;
        vfs->mxPathname = u->mxPathname;
        vfs->zName = "vlmcrypt";
        vfs->pAppData = u;
        vfs->xOpen = &x_open;
        vfs->xDelete = &v_delete;
        vfs->xAccess = &v_access;
        vfs->xFullPathname = &v_full;
        vfs->xDlOpen = &v_dlopen;
        vfs->xDlError = &v_dlerror;
        vfs->xDlSym = &v_dlsym;
        vfs->xDlClose = &v_dlclose;
        vfs->xRandomness = &v_random;
        vfs->xSleep = &v_sleep;
        vfs->xCurrentTime = &v_time;
        vfs->xGetLastError = &v_lasterror;
        vfs->xCurrentTimeInt64 = &v_time64;
        sqlite3_vfs_register(vfs, 0);
        return vfs;
    }();
    return v;
}

std::string full_path(const std::string& path) {
    sqlite3_vfs* u = under();
    std::vector<char> buf(static_cast<std::size_t>(u->mxPathname) + 1);
    if (u->xFullPathname(u, path.c_str(), static_cast<int>(buf.size()), buf.data()) != SQLITE_OK) return path;
    return buf.data();
}

bool exec(sqlite3* db, const std::string& sql, std::string& message) {
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    if (rc != SQLITE_OK) message = msg ? msg : sqlite3_errstr(rc);
    sqlite3_free(msg);
    return rc == SQLITE_OK;
}

std::string text_of(sqlite3* db, const char* sql) {
    std::string out;
    sqlite3_exec(
        db, sql,
        [](void* o, int, char** v, char**) {
            if (v[0]) *static_cast<std::string*>(o) = v[0];
            return 0;
        },
        &out, nullptr);
    return out;
}

bool sync_path(const std::string& path, bool directory) {
    int fd = ::open(path.c_str(), (directory ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

const char* vfs_name() { return the_vfs()->zName; }

FileState file_state(const std::string& path) {
    if (::access(path.c_str(), F_OK) != 0) return FileState::absent;
    // Read through SQLite's own VFS: closing a descriptor of our own would
    // drop the locks this process's connections hold on the file.
    sqlite3_vfs* u = under();
    std::vector<char> mem(static_cast<std::size_t>(u->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(mem.data());
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    std::string full = full_path(path);
    full.append(2, '\0');  // SQLite's file names end in an empty parameter list
    if (u->xOpen(u, full.c_str(), f, flags, &flags) != SQLITE_OK) return FileState::absent;
    unsigned char h[plain_header]{};
    int rc = f->pMethods->xRead(f, h, plain_header, 0);
    f->pMethods->xClose(f);
    if (rc != SQLITE_OK) return all_zero(h, sizeof h) ? FileState::absent : FileState::other;
    if (std::memcmp(h, magic, salt_bytes) == 0) return FileState::plain;
    return plausible_header(h) ? FileState::encrypted : FileState::other;
}

void set_password(const std::string& path, const std::string& password) {
    the_vfs();
    auto& r = registry();
    std::string full = full_path(path);
    std::lock_guard lock(r.m);
    r.passwords[full] = password;
}

void forget_password(const std::string& path) {
    auto& r = registry();
    std::string full = full_path(path);
    std::lock_guard lock(r.m);
    r.passwords.erase(full);
}

int convert(const std::string& path, const std::string& password, Setup setup,
            const std::function<bool(int attempt)>& busy, bool& was_wal, std::string& message) {
    was_wal = false;
    const std::string copy = path + "-vlmconv";
    std::remove(copy.c_str());
    std::remove((copy + "-journal").c_str());
    set_password(path, "");
    set_password(copy, password);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, vfs_name());
    auto fail = [&](int code) {
        if (message.empty()) message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
        sqlite3_close_v2(db);
        std::remove(copy.c_str());
        forget_password(copy);
        return code ? code : SQLITE_ERROR;
    };
    if (rc != SQLITE_OK) return fail(rc);
    if (setup) setup(db);
    if (busy) {
        sqlite3_busy_handler(
            db, [](void* b, int attempt) { return (*static_cast<const std::function<bool(int)>*>(b))(attempt) ? 1 : 0; },
            const_cast<std::function<bool(int)>*>(&busy));
    } else {
        sqlite3_busy_timeout(db, 2000);
    }
    // The whole conversion under an exclusive lock that no other connection
    // can take; a database another program holds in WAL mode is left for later.
    if (!exec(db, "PRAGMA locking_mode=EXCLUSIVE", message)) return fail(sqlite3_errcode(db));
    was_wal = text_of(db, "PRAGMA journal_mode") == "wal";
    if (was_wal && text_of(db, "PRAGMA journal_mode=DELETE") != "delete") {
        message = "the database is in use by another program";
        return fail(SQLITE_BUSY);
    }
    if (!exec(db, "BEGIN EXCLUSIVE; COMMIT", message)) return fail(sqlite3_errcode(db));
    if (file_state(path) != FileState::plain) {  // converted meanwhile by another process
        sqlite3_close_v2(db);
        forget_password(copy);
        was_wal = false;
        return SQLITE_OK;
    }
    int reserve = reserve_bytes;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    std::string quoted;
    for (char c : copy) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    if (!exec(db, "VACUUM INTO '" + quoted + "'", message)) return fail(sqlite3_errcode(db));
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    if (!sync_path(copy, false) || std::rename(copy.c_str(), path.c_str()) != 0) {
        message = std::string("cannot replace the database: ") + std::strerror(errno);
        return fail(SQLITE_IOERR);
    }
    sync_path(dir, true);
    sqlite3_close_v2(db);
    forget_password(copy);
    return SQLITE_OK;
}

void overwrite_damaged_pages(sqlite3* db, bool on) {
    int v = on ? 1 : 0;
    sqlite3_file_control(db, "main", overwrite_damaged_op, &v);
}

int open(const std::string& path, const std::string& password, sqlite3** db) {
    set_password(path, password);
    int rc = sqlite3_open_v2(path.c_str(), db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs_name());
    if (rc != SQLITE_OK) return rc;
    sqlite3_exec(*db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    if (!password.empty()) {
        // A new file gets room for nonce and tag before its first page is written.
        int reserve = reserve_bytes;
        sqlite3_file_control(*db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    }
    return SQLITE_OK;
}

}  // namespace rt::crypt

namespace rt {

std::string owner_password_setting() {
    if (std::string v = secret_setting("VLMAN_OWNER_PASSWORD"); !v.empty()) return v;
    auto file = places::workstation_dir() / "owner-password";
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077)) {
        // Read at every open: said once.
        static std::set<std::string> told;
        if (told.insert(file.string()).second)
            std::fprintf(stderr, "%s is ignored: only its owner may have rights to it\n", file.c_str());
        return {};
    }
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace rt
