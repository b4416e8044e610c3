// The encrypting VFS. Page layout on disk (page size P):
//   every page:  [0, P-40) ciphertext, [P-40, P-16) nonce, [P-16, P) tag
//   page 1 of the database file, and its copies in the rollback journal and
//   the WAL: bytes [0, 16) hold the salt in place of SQLite's magic text and
//   [16, 24) (page size, reserve, ...) stay readable, so the page size and
//   the salt are known before anything is decrypted, even from a copy when
//   the file's own page 1 was torn; both are authenticated with the page.
// Keys: one Argon2id derivation of the owner password per site salt (the
// salt's first 8 bytes, which every file a process makes shares with the
// shared database) gives a secret; each file's key comes from that secret
// and the file's whole salt by a keyed BLAKE2b, which costs microseconds.
// Pages are sealed with AES-256-GCM (a 24-byte IV), whose nonce begins with
// gcm_mark; a page without the mark, or one that fails under GCM, is opened
// with XChaCha20-Poly1305, which sealed every page of the earlier files.
// GCM runs on the processor's AES instructions at under half the cost per
// page, and it has a key of its own, derived from the file's key.
// The associated data binds a page to its file kind and offset, so pages
// cannot be moved around. SQLite sees the reserved bytes as zeros, always,
// which keeps its own checksums of journal and WAL records stable.
#include "runtime/table/crypto_vfs.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sodium.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "runtime/core/secrets.h"
#include "runtime/table/page_cache.h"
#include "runtime/table/page_gcm.h"
#include "runtime/table/places.h"

namespace rt::crypt {
namespace {

constexpr int salt_bytes = 16;
constexpr int site_bytes = 8;  // the part of the salt a site's files share
constexpr int key_bytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr int nonce_bytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr int tag_bytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
static_assert(crypto_pwhash_SALTBYTES == 16 && nonce_bytes + tag_bytes == reserve_bytes);
static_assert(key_bytes == 32 && crypto_generichash_blake2b_SALTBYTES == salt_bytes);
constexpr int plain_header = 24;
constexpr char magic[16] = "SQLite format 3";
// Fixed here, not taken from libsodium's moving defaults: existing files
// must keep deriving the same key.
constexpr unsigned long long ops_limit = 2;
constexpr std::size_t mem_limit = 64u << 20;
constexpr unsigned char site_pad[8] = {'v', 'l', 'm', '-', 's', 'i', 't', 'e'};
constexpr unsigned char file_personal[16] = {'v', 'l', 'm', 'a', 'n', ' ', 'f', 'i', 'l', 'e', ' ', 'k', 'e', 'y', '1', 0};
constexpr unsigned char gcm_personal[16] = {'v', 'l', 'm', 'a', 'n', ' ', 'p', 'a', 'g', 'e', ' ', 'g', 'c', 'm', '1', 0};
constexpr unsigned char gcm_mark = 0xA7;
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
std::uint32_t header_page_size(const unsigned char* h) {
    std::uint32_t p = be16(h + 16);
    return p == 1 ? 65536 : p;
}

using Key = std::array<unsigned char, key_bytes>;
using Site = std::array<unsigned char, site_bytes>;

// A derived secret, or the derivation still running on a thread of its own.
struct Secret {
    std::shared_future<std::optional<Key>> value;
    pid_t pid = 0;  // a forked child has no thread to finish it
};

struct Registry {
    std::mutex m;
    std::map<std::string, std::string> passwords;  // by full path
    std::map<std::string, Secret> secrets;         // by site salt and password digest
    std::map<std::string, Site> sites;             // by password digest: the site salt new files take
    std::atomic<int> derivations{0};
    std::mutex hold_m;
    std::condition_variable hold_cv;
    bool held = false;  // tests: derivations wait before they run
};
// The keys a program hands down to one it starts: for each secret derived
// here, its site salt, the digest of its password and the secret, in hex.
// The started one uses a secret only for the same password and site.
constexpr std::size_t handed_entry = site_bytes + 32 + key_bytes;
constexpr const char* handed_name = "VLMAN_OWNER_KEYS";

std::string handed_keys();
std::string secret_id(const Site& site, const std::string& digest);

void take_handed_keys(Registry& r) {
    std::string text = rt::secret_setting(handed_name);
    if (text.size() < 2) return;  // none handed down: nothing to decode
    std::vector<unsigned char> bytes(text.size() / 2);
    std::size_t length = 0;
    const bool hex =
        sodium_hex2bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr) == 0;
    sodium_memzero(text.data(), text.size());
    for (std::size_t at = 0; hex && at + handed_entry <= length; at += handed_entry) {
        const unsigned char* e = bytes.data() + at;
        Site site;
        std::memcpy(site.data(), e, site_bytes);
        const std::string digest(reinterpret_cast<const char*>(e + site_bytes), 32);
        Key key;
        std::memcpy(key.data(), e + site_bytes + 32, key_bytes);
        std::promise<std::optional<Key>> ready;
        ready.set_value(key);
        sodium_memzero(key.data(), key.size());
        r.sites.try_emplace(digest, site);
        r.secrets.try_emplace(secret_id(site, digest), Secret{ready.get_future().share(), 0});
    }
    sodium_memzero(bytes.data(), bytes.size());
}

Registry& registry() {
    // Lives as long as any connection may.
    static Registry* r = [] {
        auto* made = new Registry;
        take_handed_keys(*made);
        rt::hand_down_also(handed_name, handed_keys);
        return made;
    }();
    return *r;
}

std::string handed_keys() {
    auto& r = registry();
    std::lock_guard lock(r.m);
    std::string out;
    for (auto& [id, s] : r.secrets) {
        if (id.size() != site_bytes + 32 || s.value.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            continue;
        const std::optional<Key>& key = s.value.get();
        if (!key) continue;
        unsigned char entry[handed_entry];
        std::memcpy(entry, id.data(), id.size());
        std::memcpy(entry + id.size(), key->data(), key_bytes);
        char text[handed_entry * 2 + 1];
        sodium_bin2hex(text, sizeof text, entry, sizeof entry);
        out.append(text, handed_entry * 2);
        sodium_memzero(entry, sizeof entry);
        sodium_memzero(text, sizeof text);
    }
    return out;
}

std::string digest_of(const std::string& password) {
    unsigned char d[32];
    crypto_generichash(d, sizeof d, reinterpret_cast<const unsigned char*>(password.data()), password.size(), nullptr, 0);
    std::string out(reinterpret_cast<const char*>(d), sizeof d);
    sodium_memzero(d, sizeof d);
    return out;
}

std::optional<Key> argon(const std::string& password, const Site& site) {
    unsigned char salt[crypto_pwhash_SALTBYTES];
    std::memcpy(salt, site.data(), site_bytes);
    std::memcpy(salt + site_bytes, site_pad, sizeof site_pad);
    auto& r = registry();
    {
        std::unique_lock lock(r.hold_m);
        r.hold_cv.wait(lock, [&r] { return !r.held; });
    }
    ++r.derivations;
    Key key{};
    if (crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt, ops_limit, mem_limit,
                      crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return key;
}

std::string secret_id(const Site& site, const std::string& digest) {
    return std::string(reinterpret_cast<const char*>(site.data()), site.size()) + digest;
}

// The secret of a password and a site salt: derived once per process, or
// awaited when a derivation started early is still running.
std::optional<Key> secret(const std::string& password, const Site& site) {
    const std::string id = secret_id(site, digest_of(password));
    auto& r = registry();
    std::promise<std::optional<Key>> mine;
    {
        std::unique_lock lock(r.m);
        auto it = r.secrets.find(id);
        if (it != r.secrets.end() &&
            (it->second.pid == ::getpid() ||
             it->second.value.wait_for(std::chrono::seconds(0)) == std::future_status::ready)) {
            auto value = it->second.value;
            lock.unlock();
            return value.get();
        }
        r.secrets[id] = Secret{mine.get_future().share(), ::getpid()};
    }
    auto key = argon(password, site);
    mine.set_value(key);
    return key;
}

// A file's key: from the secret of its site and its whole salt.
std::optional<Key> file_key(const std::string& password, const unsigned char* salt) {
    Site site;
    std::memcpy(site.data(), salt, site_bytes);
    auto s = secret(password, site);
    if (!s) return std::nullopt;
    Key key{};
    crypto_generichash_blake2b_salt_personal(key.data(), key.size(), nullptr, 0, s->data(), s->size(), salt,
                                             file_personal);
    sodium_memzero(s->data(), s->size());
    return key;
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
    // Page 1 as the journal or the WAL holds it, when the file's own failed
    // at open: SQLite's first look at the header reads it until recovery
    // has written page 1 back.
    std::vector<unsigned char> first_page_copy;
    ~Keys() {
        sodium_memzero(key, sizeof key);
        sodium_memzero(password.data(), password.size());
    }
};

void adopt(Keys& k, const unsigned char* salt, const Key& key) {
    std::memcpy(k.salt, salt, salt_bytes);
    std::memcpy(k.key, key.data(), key_bytes);
    k.have_key = true;
}

bool derive(Keys& k, const unsigned char* salt) {
    if (k.have_key && std::memcmp(k.salt, salt, salt_bytes) == 0) return true;
    auto key = file_key(k.password, salt);
    if (!key) return false;
    adopt(k, salt, *key);
    sodium_memzero(key->data(), key->size());
    return true;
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

// The site salt a new file of this password takes: the one of the shared
// database when a derivation for it started, else a fresh one.
Site site_for_new_file(const std::string& password) {
    const std::string digest = digest_of(password);
    auto& r = registry();
    std::lock_guard lock(r.m);
    auto it = r.sites.find(digest);
    if (it != r.sites.end()) return it->second;
    Site site;
    randombytes_buf(site.data(), site.size());
    r.sites[digest] = site;
    return site;
}

// A new database takes a fresh salt when its first page is written.
bool ensure_key(Keys& k) {
    if (key_from_database(k)) return true;
    unsigned char salt[salt_bytes];
    const Site site = site_for_new_file(k.password);
    std::memcpy(salt, site.data(), site_bytes);
    randombytes_buf(salt + site_bytes, salt_bytes - site_bytes);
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

// Page 1 wherever it is: SQLite's magic text leads it, and no other page
// can begin so (a b-tree page begins with its kind, an overflow or freelist
// page with a page number).
bool first_page_layout(Kind kind, sqlite3_int64 off, const unsigned char* plain) {
    return kind == main_db ? off == 0 : std::memcmp(plain, magic, salt_bytes) == 0;
}

// One thread's GCM contexts for the last keys it used: setting a key
// costs more than a page. The processor's vector instructions seal and
// open pages where it has them (`gcm::available()`), the library elsewhere;
// both give the same bytes.
struct Gcm {
    EVP_CIPHER_CTX* enc = nullptr;
    EVP_CIPHER_CTX* dec = nullptr;
    gcm::Key fast{};
    unsigned char source[key_bytes]{};
    bool set = false;
    bool vector = false;  // set for the vector instructions
};

// Whether two keys are the same, in time that does not depend on where
// they differ; inline, as it runs for every page.
bool same_key(const unsigned char* a, const unsigned char* b) {
    std::uint64_t x[key_bytes / 8], y[key_bytes / 8], d = 0;
    std::memcpy(x, a, key_bytes);
    std::memcpy(y, b, key_bytes);
    for (int i = 0; i < key_bytes / 8; ++i) d |= x[i] ^ y[i];
    return d == 0;
}

Gcm* gcm_for(const unsigned char* key) {
    // Never freed, as the scratch buffers below.
    thread_local auto* cache = new Gcm[2];
    thread_local int next = 0;
    const bool vector = gcm::available();
    for (int i = 0; i < 2; ++i)
        if (cache[i].set && cache[i].vector == vector && same_key(cache[i].source, key)) return &cache[i];
    Gcm& g = cache[next];
    next ^= 1;
    g.set = false;
    if (!vector && !g.enc) {
        EVP_CIPHER_CTX* enc = EVP_CIPHER_CTX_new();
        EVP_CIPHER_CTX* dec = EVP_CIPHER_CTX_new();
        if (!enc || !dec || EVP_EncryptInit_ex(enc, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_ctrl(enc, EVP_CTRL_GCM_SET_IVLEN, nonce_bytes, nullptr) != 1 ||
            EVP_DecryptInit_ex(dec, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
            EVP_CIPHER_CTX_ctrl(dec, EVP_CTRL_GCM_SET_IVLEN, nonce_bytes, nullptr) != 1) {
            EVP_CIPHER_CTX_free(enc);
            EVP_CIPHER_CTX_free(dec);
            return nullptr;
        }
        g.enc = enc;
        g.dec = dec;
    }
    unsigned char own[key_bytes];
    crypto_generichash_blake2b_salt_personal(own, sizeof own, nullptr, 0, key, key_bytes, nullptr, gcm_personal);
    bool ok = true;
    g.vector = vector;
    if (vector)
        gcm::set_key(g.fast, own);
    else
        ok = EVP_EncryptInit_ex(g.enc, nullptr, nullptr, own, nullptr) == 1 &&
             EVP_DecryptInit_ex(g.dec, nullptr, nullptr, own, nullptr) == 1;
    sodium_memzero(own, sizeof own);
    if (!ok) return nullptr;
    std::memcpy(g.source, key, key_bytes);
    g.set = true;
    return &g;
}

bool gcm_seal(const unsigned char* key, const unsigned char* ad, std::size_t adlen, const unsigned char* in, int n,
              unsigned char* out, const unsigned char* nonce, unsigned char* tag) {
    Gcm* g = gcm_for(key);
    if (g && g->vector) {
        gcm::seal(g->fast, nonce, nonce_bytes, ad, adlen, in, static_cast<std::size_t>(n), out, tag);
        return true;
    }
    int len = 0;
    return g && EVP_EncryptInit_ex(g->enc, nullptr, nullptr, nullptr, nonce) == 1 &&
           EVP_EncryptUpdate(g->enc, nullptr, &len, ad, static_cast<int>(adlen)) == 1 &&
           EVP_EncryptUpdate(g->enc, out, &len, in, n) == 1 && EVP_EncryptFinal_ex(g->enc, out + len, &len) == 1 &&
           EVP_CIPHER_CTX_ctrl(g->enc, EVP_CTRL_GCM_GET_TAG, tag_bytes, tag) == 1;
}

bool gcm_open(const unsigned char* key, const unsigned char* ad, std::size_t adlen, const unsigned char* in, int n,
              unsigned char* out, const unsigned char* nonce, const unsigned char* tag) {
    Gcm* g = gcm_for(key);
    if (g && g->vector)
        return gcm::open(g->fast, nonce, nonce_bytes, ad, adlen, in, static_cast<std::size_t>(n), out, tag);
    int len = 0;
    return g && EVP_DecryptInit_ex(g->dec, nullptr, nullptr, nullptr, nonce) == 1 &&
           EVP_DecryptUpdate(g->dec, nullptr, &len, ad, static_cast<int>(adlen)) == 1 &&
           EVP_DecryptUpdate(g->dec, out, &len, in, n) == 1 &&
           EVP_CIPHER_CTX_ctrl(g->dec, EVP_CTRL_GCM_SET_TAG, tag_bytes, const_cast<unsigned char*>(tag)) == 1 &&
           EVP_DecryptFinal_ex(g->dec, out + len, &len) == 1;
}

bool seal(Keys& k, Kind kind, sqlite3_int64 off, const unsigned char* in, unsigned char* out, int size) {
    if (!ensure_key(k)) return false;
    unsigned char ad[9 + plain_header];
    std::size_t adlen;
    int start = 0;
    if (first_page_layout(kind, off, in)) {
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
    nonce[0] = gcm_mark;
    return gcm_seal(k.key, ad, adlen, in + start, size - reserve_bytes - start, out + start, nonce, tag);
}

// Which ciphers a page may be opened with.
enum class Ciphers { any, earlier };

// `in` may be `out`: the page is opened where it lies. GCM writes before it
// checks, so a marked page it refuses there is spoiled for the earlier
// cipher, and the caller reads it again for that one.
bool open_sealed(const unsigned char* key, Kind kind, sqlite3_int64 off, bool first_page, const unsigned char* in,
                 unsigned char* out, int size, Ciphers ciphers = Ciphers::any) {
    unsigned char ad[9 + plain_header];
    const int start = first_page ? plain_header : 0;
    const std::size_t adlen = make_ad(kind, off, first_page ? in : nullptr, ad);
    const unsigned char* nonce = in + size - reserve_bytes;
    const unsigned char* tag = nonce + nonce_bytes;
    const int n = size - reserve_bytes - start;
    const bool gcm = ciphers == Ciphers::any && nonce[0] == gcm_mark;
    if (!(gcm && gcm_open(key, ad, adlen, in + start, n, out + start, nonce, tag)) &&
        ((gcm && in == out) ||
         crypto_aead_xchacha20poly1305_ietf_decrypt_detached(out + start, nullptr, in + start,
                                                             static_cast<unsigned long long>(n), tag, ad, adlen,
                                                             nonce, key) != 0)) {
        // Nothing unproven stays behind.
        std::memset(out + start, 0, static_cast<std::size_t>(n));
        return false;
    }
    if (start) {
        std::memcpy(out, magic, salt_bytes);
        if (in != out) std::memcpy(out + salt_bytes, in + salt_bytes, plain_header - salt_bytes);
    }
    std::memset(out + size - reserve_bytes, 0, reserve_bytes);
    return true;
}

bool unseal(Keys& k, Kind kind, sqlite3_int64 off, const unsigned char* in, unsigned char* out, int size,
            Ciphers ciphers = Ciphers::any) {
    if (kind == main_db && off == 0) {
        if (k.have_key && std::memcmp(k.salt, in, salt_bytes) == 0)
            return open_sealed(k.key, kind, off, true, in, out, size, ciphers);
        // Another process may have made the file since this one looked: its
        // salt is taken once the page proves it. A key in hand is never
        // given up for the salt of a damaged page.
        if (k.have_key || !plausible_header(in)) return false;
        unsigned char salt[salt_bytes];
        std::memcpy(salt, in, salt_bytes);  // the page may be opened in place
        auto key = file_key(k.password, salt);
        if (!key || !open_sealed(key->data(), kind, off, true, in, out, size, ciphers)) return false;
        adopt(k, salt, *key);
        sodium_memzero(key->data(), key->size());
        return true;
    }
    if (!key_from_database(k)) return false;
    const bool first = std::memcmp(in, k.salt, salt_bytes) == 0 && plausible_header(in);
    return open_sealed(k.key, kind, off, first, in, out, size, ciphers);
}

unsigned char* scratch(int which, int size) {
    // Never freed: connections held in static tables close (and checkpoint)
    // during exit, after thread-local storage would have been destroyed.
    thread_local auto* buf = new std::vector<unsigned char>[2];
    auto& b = buf[which];
    if (b.size() < static_cast<std::size_t>(size)) b.resize(static_cast<std::size_t>(size));
    return b.data();
}

// A log's writes are gathered, frame header and page after page, and
// handed on in one call: SQLite writes each frame as two calls, and calls
// to the file system dominate a commit. What reaches the file is the same.
// SQLite's unix layer takes at most 128 KiB less a byte in one write.
constexpr int log_buffer_bytes = (128 << 10) - 1;

struct alignas(8) File {
    sqlite3_file base;
    Kind kind;
    std::uint32_t wal_page;
    std::shared_ptr<Keys>* keys;
    // A log's gathered writes: pending_len bytes for offset pending_off.
    unsigned char* pending;
    sqlite3_int64 pending_off;
    int pending_len;
    int lost;           // a failed hand-on no caller could be told of
    bool commit_frame;  // the last frame header written marks a commit
    sqlite3_int64 written_end;  // of this log's writes since its header
    // The database file's log while both are open, and the log's database
    // file: the database's shared-memory calls publish the log's frames.
    File* partner;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    Keys& k() { return **keys; }
};

File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
sqlite3_file* real(sqlite3_file* f) { return file(f)->real(); }

// The first use of SQLite in the process comes through here or the_vfs():
// its page caches are chosen before it initialises.
sqlite3_vfs* under() {
    (void)db::install_page_caches();
    return sqlite3_vfs_find(nullptr);
}

// Hands the log's gathered writes on. A failure kept from where no caller
// could hear of it is answered here.
int flush(File* f) {
    if (f->lost) {
        const int rc = f->lost;
        f->lost = 0;
        f->pending_len = 0;
        return rc;
    }
    if (!f->pending_len) return SQLITE_OK;
    sqlite3_file* r = f->real();
    const int n = f->pending_len;
    f->pending_len = 0;
    return r->pMethods->xWrite(r, f->pending, n, f->pending_off);
}

// Before anything that shows the log's bytes to others or reorders them
// with another's writes: the log of a database file, or a log itself.
int settle(File* f) {
    if (f->kind == wal) return flush(f);
    if (f->kind == main_db && f->partner) return flush(f->partner);
    return SQLITE_OK;
}
void settle_quietly(File* f) {
    File* log = f->kind == wal ? f : f->kind == main_db ? f->partner : nullptr;
    if (!log) return;
    if (const int rc = flush(log)) log->lost = rc;
}

// Reads one whole page and decrypts it. `retry`: page 1 read without a
// lock may meet another process writing it; `lenient`: a page that fails
// is given as zeros (WAL recovery: SQLite's checksum then ends the log
// there, as it does for a torn frame).
int read_page(File* f, Kind kind, void* out, int size, sqlite3_int64 off, bool retry, bool lenient) {
    sqlite3_file* r = f->real();
    auto* page = static_cast<unsigned char*>(out);
    for (int attempt = 0;; ++attempt) {
        // Read and opened in the caller's buffer: no second copy of the page
        // passes through the processor's caches.
        int rc = r->pMethods->xRead(r, page, size, off);
        if (rc == SQLITE_IOERR_SHORT_READ) {
            // A page cut short (the end of a journal a crash left) reads as
            // SQLite reads one: the end, zeros.
            std::memset(out, 0, static_cast<std::size_t>(size));
            return rc;
        } else if (rc != SQLITE_OK) {
            return rc;
        }
        const bool marked = page[size - reserve_bytes] == gcm_mark;
        if (unseal(f->k(), kind, off, page, page, size)) return SQLITE_OK;
        if (marked) {
            // Refused by GCM: the earlier cipher may have sealed it, with a
            // nonce that happens to begin with the mark.
            unsigned char* copy = scratch(0, size);
            rc = r->pMethods->xRead(r, copy, size, off);
            if (rc == SQLITE_OK && unseal(f->k(), kind, off, copy, page, size, Ciphers::earlier)) return SQLITE_OK;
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
    if (k.page_size == 0 || (off == 0 && n < static_cast<int>(k.page_size) && k.first_page_copy.empty())) {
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
    if (n == size && off % size == 0) {
        const int rc = read_page(f, main_db, out, n, off, off == 0, false);
        if (rc == SQLITE_OK && off == 0) k.first_page_copy.clear();  // recovered, or never torn
        return rc;
    }
    bool shortread = false;
    unsigned char* page = scratch(1, static_cast<int>(size));
    for (sqlite3_int64 p = off - off % size; p < off + n; p += size) {
        const bool copy = p == 0 && k.first_page_copy.size() == static_cast<std::size_t>(size);
        int rc = read_page(f, main_db, page, static_cast<int>(size), p, p == 0 && !copy, false);
        if (rc == SQLITE_CORRUPT && copy) {
            std::memcpy(page, k.first_page_copy.data(), static_cast<std::size_t>(size));
            rc = SQLITE_OK;
        }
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
        if (flush(f) != SQLITE_OK) return f->k().page_size;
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
    if (f->kind == wal) {
        if (const int rc = flush(f)) return rc;
    }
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

// A write to the log, plain or sealed: gathered while the writes follow
// one another, handed on with the page of a commit frame. So a commit's
// frames are in the file before SQLite syncs or publishes them, and a
// failure is told to the commit.
int log_write(File* f, const void* data, int n, sqlite3_int64 off) {
    if (f->lost || (f->pending_len && off != f->pending_off + f->pending_len)) {
        if (const int rc = flush(f)) return rc;
    }
    const auto* in = static_cast<const unsigned char*>(data);
    sqlite3_file* r = f->real();
    const bool sealed = !f->k().plain;
    if (off == 0 && n >= wal_header) learn_wal_page(f, in);
    std::int64_t size = 0, within = -1;  // the page size; where the write starts in its frame
    if (off + n > wal_header) {
        size = wal_page_size(f);
        if (size && off >= wal_header) within = (off - wal_header) % (size + frame_header);
        // A page split across writes is not written by SQLite.
        if (sealed && (within < 0 || (!(within == frame_header && n == size) && within + n > frame_header)))
            return SQLITE_IOERR_WRITE;
    }
    const bool page = sealed && within == frame_header && n == size;
    if (within == 0 && n >= 8) f->commit_frame = be32(in + 4) != 0;
    const bool ends_commit = f->commit_frame && within >= 0 && within + n == size + frame_header;
    if (off == 0) f->written_end = 0;  // the log starts again
    const bool rewrite = off < f->written_end;
    f->written_end = std::max<sqlite3_int64>(f->written_end, off + n);
    // A commit frame's header written again (its checksum, with no page
    // to follow), a write past the buffer, or a frame of an unknown size:
    // straight to the file.
    if ((within == 0 && f->commit_frame && rewrite) || n > log_buffer_bytes || (off + n > wal_header && !size)) {
        if (const int rc = flush(f)) return rc;
        return page ? sealed_write(f, wal, in, n, off) : r->pMethods->xWrite(r, in, n, off);
    }
    if (f->pending_len + n > log_buffer_bytes) {
        if (const int rc = flush(f)) return rc;
    }
    if (!f->pending) {
        f->pending = static_cast<unsigned char*>(std::malloc(log_buffer_bytes));
        if (!f->pending) return SQLITE_IOERR_NOMEM;
    }
    if (!f->pending_len) f->pending_off = off;
    unsigned char* at = f->pending + f->pending_len;
    if (page) {
        if (!seal(f->k(), wal, off, in, at, n)) return SQLITE_IOERR_WRITE;
    } else {
        std::memcpy(at, in, static_cast<std::size_t>(n));
    }
    f->pending_len += n;
    return ends_commit ? flush(f) : SQLITE_OK;
}

int x_write(sqlite3_file* pf, const void* in, int n, sqlite3_int64 off) {
    File* f = file(pf);
    sqlite3_file* r = f->real();
    if (f->kind == wal) return log_write(f, in, n, off);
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
    default: return SQLITE_IOERR_WRITE;  // the log's go through log_write
    }
}

int x_close(sqlite3_file* pf) {
    File* f = file(pf);
    sqlite3_file* r = f->real();
    const int flushed = f->kind == wal && r->pMethods ? flush(f) : SQLITE_OK;
    if (f->partner) f->partner->partner = nullptr;
    f->partner = nullptr;
    std::free(f->pending);
    f->pending = nullptr;
    if (f->kind == main_db && f->keys) f->k().database = nullptr;
    int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    delete f->keys;
    f->keys = nullptr;
    return rc != SQLITE_OK ? rc : flushed;
}

// Each of these settles the log first (see settle): size, sync and
// truncation of the log see every byte written; locks on the database
// file (the log's write lock among the shared-memory ones) are not let
// go with a write of the holder still to come, which would land over
// frames a next writer put there.
#define SETTLED(name, sig, args)                         \
    int x_##name sig {                                   \
        if (const int rc = settle(file(pf))) return rc;  \
        sqlite3_file* r = real(pf);                      \
        return r->pMethods->x##name args;                \
    }
SETTLED(Truncate, (sqlite3_file * pf, sqlite3_int64 size), (r, size))
SETTLED(Sync, (sqlite3_file * pf, int flags), (r, flags))
SETTLED(FileSize, (sqlite3_file * pf, sqlite3_int64 * size), (r, size))
#undef SETTLED
#define QUIETLY_SETTLED(name, sig, args) \
    int x_##name sig {                   \
        settle_quietly(file(pf));        \
        sqlite3_file* r = real(pf);      \
        return r->pMethods->x##name args; \
    }
QUIETLY_SETTLED(Lock, (sqlite3_file * pf, int level), (r, level))
QUIETLY_SETTLED(Unlock, (sqlite3_file * pf, int level), (r, level))
QUIETLY_SETTLED(ShmLock, (sqlite3_file * pf, int offset, int n, int flags), (r, offset, n, flags))
QUIETLY_SETTLED(ShmUnmap, (sqlite3_file * pf, int del), (r, del))
#undef QUIETLY_SETTLED
#define FORWARD(name, sig, args) \
    int x_##name sig { sqlite3_file* r = real(pf); return r->pMethods->x##name args; }
FORWARD(CheckReservedLock, (sqlite3_file * pf, int* out), (r, out))
FORWARD(SectorSize, (sqlite3_file * pf), (r))
FORWARD(DeviceCharacteristics, (sqlite3_file * pf), (r))
FORWARD(ShmMap, (sqlite3_file * pf, int region, int size, int extend, void volatile** out),
        (r, region, size, extend, out))
#undef FORWARD
int x_FileControl(sqlite3_file* pf, int op, void* arg) {
    File* f = file(pf);
    if (op == overwrite_damaged_op) {
        if (!f->keys) return SQLITE_NOTFOUND;
        f->k().overwrite_damaged = *static_cast<int*>(arg) != 0;
        return SQLITE_OK;
    }
    if (f->kind == wal) {
        if (const int rc = flush(f)) return rc;
    }
    sqlite3_file* r = f->real();
    return r->pMethods->xFileControl(r, op, arg);
}

// SQLite publishes a commit by writing the log index header between two
// barriers on the database file: its log's frames are in the file by then.
void x_ShmBarrier(sqlite3_file* pf) {
    settle_quietly(file(pf));
    sqlite3_file* r = real(pf);
    r->pMethods->xShmBarrier(r);
}

// Version 2, never mapped: every page passes through x_read.
const sqlite3_io_methods io_methods = {
    2,         &x_close,     &x_read,       &x_write,      &x_Truncate,          &x_Sync,
    &x_FileSize, &x_Lock,    &x_Unlock,     &x_CheckReservedLock, &x_FileControl, &x_SectorSize,
    &x_DeviceCharacteristics, &x_ShmMap, &x_ShmLock, &x_ShmBarrier, &x_ShmUnmap, nullptr, nullptr};

// A plain database file may be read through a memory map where the
// connection asks for one (a whole table copied out): SQLite then takes the
// pages straight from the system's file cache. Sealed pages must pass
// through x_read: those files, their logs and journals keep version 2.
int x_fetch(sqlite3_file* pf, sqlite3_int64 off, int n, void** out) {
    sqlite3_file* r = real(pf);
    *out = nullptr;
    return r->pMethods->iVersion >= 3 ? r->pMethods->xFetch(r, off, n, out) : SQLITE_OK;
}
int x_unfetch(sqlite3_file* pf, sqlite3_int64 off, void* p) {
    sqlite3_file* r = real(pf);
    return r->pMethods->iVersion >= 3 ? r->pMethods->xUnfetch(r, off, p) : SQLITE_OK;
}

const sqlite3_io_methods mapped_methods = {
    3,         &x_close,     &x_read,       &x_write,      &x_Truncate,          &x_Sync,
    &x_FileSize, &x_Lock,    &x_Unlock,     &x_CheckReservedLock, &x_FileControl, &x_SectorSize,
    &x_DeviceCharacteristics, &x_ShmMap, &x_ShmLock, &x_ShmBarrier, &x_ShmUnmap, &x_fetch, &x_unfetch};

bool lookup_password(const char* name, std::string& out) {
    if (!name) return false;
    auto& r = registry();
    std::lock_guard lock(r.m);
    auto it = r.passwords.find(name);
    if (it == r.passwords.end()) return false;
    out = it->second;
    return true;
}

bool read_at(int fd, unsigned char* out, std::size_t n, off_t off) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, out, n, off);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        n -= static_cast<std::size_t>(got);
        off += got;
    }
    return true;
}

// Calls `image(offset, page size)` for each copy of page 1 in a rollback
// journal (records of a page number, the page and a checksum after each
// header of a sector's size) until it answers true.
template <class F>
bool journal_copies(int fd, off_t end, F image) {
    static const unsigned char journal_magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    for (off_t h = 0; h + 28 <= end;) {
        unsigned char hdr[28];
        if (!read_at(fd, hdr, sizeof hdr, h) || std::memcmp(hdr, journal_magic, sizeof journal_magic) != 0) break;
        const std::uint32_t records = be32(hdr + 8), sector = be32(hdr + 20), page = be32(hdr + 24);
        if (!valid_page_size(page) || !valid_page_size(sector)) break;
        const bool counted = records != 0 && records != 0xffffffffu;
        off_t at = h + sector;
        for (std::uint32_t i = 0; (!counted || i < records) && at + page + 8 <= end; ++i, at += page + 8) {
            unsigned char number[4];
            if (!read_at(fd, number, sizeof number, at)) return false;
            if (be32(number) == 1 && image(at + 4, page)) return true;
        }
        if (!counted) break;
        h = (at + sector - 1) / sector * sector;
    }
    return false;
}

// The same for the frames of a WAL.
template <class F>
bool wal_copies(int fd, off_t end, F image) {
    unsigned char hdr[wal_header];
    if (!read_at(fd, hdr, sizeof hdr, 0)) return false;
    std::uint32_t page = be32(hdr + 8);
    if (page == 1) page = 65536;
    if (!valid_page_size(page)) return false;
    for (off_t at = wal_header; at + frame_header + page <= end; at += frame_header + page) {
        unsigned char number[4];
        if (!read_at(fd, number, sizeof number, at)) return false;
        if (be32(number) == 1 && image(at + frame_header, page)) return true;
    }
    return false;
}

// What the copies of page 1 in the journal or the WAL beside a database
// say it is, when its own first bytes say nothing: a page 1 torn by a power
// loss is written back from them when the database is opened.
FileState state_from_copies(const std::string& db) {
    FileState state = FileState::other;
    for (const char* ext : {"-journal", "-wal"}) {
        const int fd = ::open((db + ext).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const off_t end = ::fstat(fd, &st) == 0 ? st.st_size : 0;
        auto image = [&](off_t at, std::uint32_t) {
            unsigned char h[plain_header];
            if (!read_at(fd, h, sizeof h, at)) return false;
            if (std::memcmp(h, magic, salt_bytes) == 0) state = FileState::plain;
            else if (plausible_header(h)) state = FileState::encrypted;
            return state != FileState::other;
        };
        const bool found = ext[1] == 'j' ? journal_copies(fd, end, image) : wal_copies(fd, end, image);
        ::close(fd);
        if (found) break;
    }
    return state;
}

// When the database's own page 1 fails, a copy of it in the rollback
// journal or the WAL beside it that opens under the password proves the
// key: then SQLite's recovery may run, which writes page 1 back (a page
// half written when the power went). Without such a copy the file stays
// refused.
bool key_from_copy(Keys& k, const std::string& db) {
    for (Kind kind : {journal, wal}) {
        const std::string path = db + (kind == journal ? "-journal" : "-wal");
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        const off_t end = ::fstat(fd, &st) == 0 ? st.st_size : 0;
        auto image = [&](off_t at, std::uint32_t size) {
            std::vector<unsigned char> in(size), out(size);
            if (!read_at(fd, in.data(), size, at) || !plausible_header(in.data()) || header_page_size(in.data()) != size ||
                std::memcmp(in.data(), magic, salt_bytes) == 0)
                return false;
            auto key = file_key(k.password, in.data());
            if (!key || !open_sealed(key->data(), kind, at, true, in.data(), out.data(), static_cast<int>(size)))
                return false;
            adopt(k, in.data(), *key);
            sodium_memzero(key->data(), key->size());
            k.page_size = size;
            k.first_page_copy = std::move(out);
            return true;
        };
        const bool found = kind == journal ? journal_copies(fd, end, image) : wal_copies(fd, end, image);
        ::close(fd);
        if (found) return true;
    }
    return false;
}

// A database file with content must open with the key: its first page is
// checked here, before SQLite reads anything (a WAL recovery under a wrong
// key would discard the log).
int check_main(File* f, const char* name) {
    sqlite3_file* r = f->real();
    unsigned char h[plain_header];
    int rc = r->pMethods->xRead(r, h, plain_header, 0);
    if (rc == SQLITE_IOERR_SHORT_READ && all_zero(h, sizeof h)) return SQLITE_OK;
    if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
    if (rc == SQLITE_OK && std::memcmp(h, magic, salt_bytes) == 0) return SQLITE_NOTADB;  // a plain database
    Keys& k = f->k();
    const bool plausible = rc == SQLITE_OK && plausible_header(h);
    unsigned char* page = plausible ? scratch(1, static_cast<int>(header_page_size(h))) : nullptr;
    if (plausible) {
        k.page_size = header_page_size(h);
        if (read_page(f, main_db, page, static_cast<int>(k.page_size), 0, false, false) == SQLITE_OK) return SQLITE_OK;
    }
    if (name && key_from_copy(k, name)) return SQLITE_OK;
    // Another process may be writing page 1 this moment.
    if (plausible && read_page(f, main_db, page, static_cast<int>(k.page_size), 0, true, false) == SQLITE_OK)
        return SQLITE_OK;
    return SQLITE_NOTADB;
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
        if (!f->k().plain) rc = check_main(f, name);
    } else if (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) {
        sqlite3_file* db = sqlite3_database_file_object(name);
        if (!db || (db->pMethods != &io_methods && db->pMethods != &mapped_methods) || !file(db)->keys) {
            rc = SQLITE_CANTOPEN;
        } else {
            f->kind = (flags & SQLITE_OPEN_WAL) ? wal : journal;
            f->keys = new std::shared_ptr<Keys>(*file(db)->keys);
            if (f->kind == wal) {
                File* d = file(db);
                if (d->partner) d->partner->partner = nullptr;
                d->partner = f;
                f->partner = d;
            }
        }
    }
    if (rc != SQLITE_OK) {
        f->real()->pMethods->xClose(f->real());
        delete f->keys;
        f->keys = nullptr;
        return rc;
    }
    f->base.pMethods = f->kind == main_db && f->k().plain ? &mapped_methods : &io_methods;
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
        (void)db::install_page_caches();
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

namespace {
// The first bytes of a file, read through SQLite's own VFS: closing a
// descriptor of our own would drop the locks this process's connections
// hold on the file. Answers false when the file is absent.
bool read_head(const std::string& path, unsigned char (&h)[plain_header], int& rc) {
    if (::access(path.c_str(), F_OK) != 0) return false;
    sqlite3_vfs* u = under();
    std::vector<char> mem(static_cast<std::size_t>(u->szOsFile));
    auto* f = reinterpret_cast<sqlite3_file*>(mem.data());
    int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB;
    std::string full = full_path(path);
    full.append(2, '\0');  // SQLite's file names end in an empty parameter list
    if (u->xOpen(u, full.c_str(), f, flags, &flags) != SQLITE_OK) return false;
    std::memset(h, 0, plain_header);
    rc = f->pMethods->xRead(f, h, plain_header, 0);
    f->pMethods->xClose(f);
    return true;
}
}  // namespace

FileState file_state(const std::string& path) {
    unsigned char h[plain_header];
    int rc = SQLITE_OK;
    if (!read_head(path, h, rc)) return FileState::absent;
    if (rc != SQLITE_OK && all_zero(h, sizeof h)) return FileState::absent;
    if (rc == SQLITE_OK && std::memcmp(h, magic, salt_bytes) == 0) return FileState::plain;
    if (rc == SQLITE_OK && plausible_header(h)) return FileState::encrypted;
    return state_from_copies(full_path(path));
}

void prepare(const std::string& path, const std::string& password) {
    if (password.empty()) return;
    the_vfs();
    Site site{};
    bool from_file = false;
    unsigned char h[plain_header];
    int rc = SQLITE_OK;
    if (read_head(path, h, rc) && rc == SQLITE_OK && plausible_header(h) && std::memcmp(h, magic, salt_bytes) != 0) {
        std::memcpy(site.data(), h, site_bytes);
        from_file = true;
    }
    const std::string digest = digest_of(password);
    auto& r = registry();
    std::lock_guard lock(r.m);
    if (from_file) r.sites.try_emplace(digest, site);
    auto known = r.sites.find(digest);
    if (known == r.sites.end()) {
        randombytes_buf(site.data(), site.size());
        known = r.sites.emplace(digest, site).first;
    }
    if (!from_file) site = known->second;
    const std::string id = secret_id(site, digest);
    if (r.secrets.count(id)) return;
    r.secrets[id] = Secret{std::async(std::launch::async, [password, site] { return argon(password, site); }).share(),
                           ::getpid()};
}

int derivations() { return registry().derivations.load(); }

namespace {
// The derivations this process started early and that have not ended.
std::vector<std::shared_future<std::optional<Key>>> running_derivations() {
    auto& r = registry();
    std::vector<std::shared_future<std::optional<Key>>> out;
    std::lock_guard lock(r.m);
    for (auto& [id, s] : r.secrets)
        if (s.pid == ::getpid() && s.value.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            out.push_back(s.value);
    return out;
}
}  // namespace

bool deriving() { return !running_derivations().empty(); }

void await_derivations(std::chrono::microseconds at_most) {
    const auto until = std::chrono::steady_clock::now() + at_most;
    for (auto& f : running_derivations()) f.wait_until(until);
}

namespace testing {
void forget_secrets() {
    auto& r = registry();
    std::lock_guard lock(r.m);
    r.secrets.clear();
}

void hold_derivations(bool held) {
    auto& r = registry();
    {
        std::lock_guard lock(r.hold_m);
        r.held = held;
    }
    r.hold_cv.notify_all();
}
}  // namespace testing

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
    // The copy takes the original's group and mode (a database a group of
    // users shares stays theirs), and its owner where this user may give it.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 ||
        (::chown(copy.c_str(), st.st_uid, st.st_gid) != 0 && ::chown(copy.c_str(), static_cast<uid_t>(-1), st.st_gid) != 0) ||
        ::chmod(copy.c_str(), st.st_mode & 07777) != 0) {
        message = std::string("cannot give the encrypted copy the database's group and mode: ") + std::strerror(errno);
        return fail(SQLITE_PERM);
    }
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

std::string owner_password_problem() {
    auto file = places::workstation_dir() / "owner-password";
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) return {};
    if (!S_ISREG(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077))
        return "The owner password file " + file.string() +
               " is ignored because others have rights to it or it is not its user's own file: allow only its "
               "owner to read and write it (chmod 600), or remove it.";
    return {};
}

}  // namespace rt
