/*
 * Passes every SQLite file call through to the VFS that was the default, and simulates a power cut
 * on top of it. Writes reach the real files at once, while `state()` holds a second copy of each
 * file as of its last sync, so "not yet durable" is the difference between the two. Write,
 * truncate, sync and delete first ask `operate()`, which numbers them and refuses them once the
 * power is gone. A run goes install, start, work, close the connections, then power_loss or stop;
 * power_loss rebuilds the files from the copies. One mutex guards the state, and it is not
 * recursive.
 */
#include "tests/runtime/table/power_loss_vfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <random>

namespace powerloss {
namespace {

namespace fs = std::filesystem;
constexpr std::size_t kSector = 512;

// A file's bytes, or nothing when it does not exist.
using Content = std::optional<std::string>;

Content read_file(const std::string& path) {
    // An empty file gives an empty string, a file that cannot be opened gives nothing; power_loss
    // relies on the difference to restore one and remove the other.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const Content& c) {
    std::error_code ec;
    if (!c) {
        // The error code overload does not throw, so removing a file that is already gone is fine.
        fs::remove(path, ec);
        return;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(c->data(), static_cast<std::streamsize>(c->size()));
}

struct State {
    std::mutex m;
    bool counting = false;
    std::int64_t crash_at = 0;
    bool crashed = false;
    std::vector<Op> ops;
    std::map<std::string, Content> durable;  // by path: the bytes the last sync made durable
    // The write the power cut, which a tear leaves partly done.
    std::string cut_path, cut_data;
    std::int64_t cut_offset = 0;
};
State& state() {
    static State s;
    return s;
}

// Counts an operation on `path`; false when the power is gone (or goes now).
bool operate(OpKind kind, const std::string& path, std::int64_t offset = 0) {
    State& s = state();
    std::lock_guard lock(s.m);
    // Checked before counting, so after the crash nothing more is appended and `ops.size()` stays
    // equal to `crash_at`.
    if (s.crashed) return false;
    if (!s.counting) return true;
    s.ops.push_back({kind, path, offset});
    // With `crash_at` 3 the third push makes the size 3 and is refused: the operation that fails
    // is listed in `ops` although it never reached the file.
    if (s.crash_at != 0 && static_cast<std::int64_t>(s.ops.size()) == s.crash_at) {
        s.crashed = true;
        return false;
    }
    return true;
}

void track(const std::string& path) {
    State& s = state();
    std::lock_guard lock(s.m);
    // Only the first sighting takes a copy. Reading again on a later open would turn unsynced
    // bytes into durable ones.
    if (!s.durable.count(path)) s.durable[path] = read_file(path);
}

// SQLite allocates one block per file: this struct, then the inner VFS's own file object. `base`
// must stay the first member, since SQLite's pointer is cast straight to File.
struct File {
    sqlite3_file base;
    const char* path;  // SQLite keeps the name while the file is open; null: a temporary file
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
static_assert(alignof(File) <= 8);
File* file(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int x_close(sqlite3_file* pf) {
    sqlite3_file* r = file(pf)->real();
    return r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
}
// Reads are not counted and still work after the crash; they see the real file, unsynced writes
// included.
int x_read(sqlite3_file* pf, void* out, int n, sqlite3_int64 off) {
    sqlite3_file* r = file(pf)->real();
    return r->pMethods->xRead(r, out, n, off);
}
int x_write(sqlite3_file* pf, const void* in, int n, sqlite3_int64 off) {
    File* f = file(pf);
    if (f->path && !operate(OpKind::write, f->path, off)) {
        State& s = state();
        // `operate()` has released the mutex by now, so taking it here does not deadlock.
        std::lock_guard lock(s.m);
        if (s.cut_path.empty() && static_cast<std::int64_t>(s.ops.size()) == s.crash_at) {
            s.cut_path = f->path;
            // Copied, because the buffer belongs to the caller and power_loss needs the bytes
            // later.
            s.cut_data.assign(static_cast<const char*>(in), static_cast<std::size_t>(n));
            s.cut_offset = off;
        }
        return SQLITE_IOERR_WRITE;
    }
    sqlite3_file* r = f->real();
    return r->pMethods->xWrite(r, in, n, off);
}
int x_truncate(sqlite3_file* pf, sqlite3_int64 size) {
    File* f = file(pf);
    if (f->path && !operate(OpKind::truncate, f->path)) return SQLITE_IOERR_TRUNCATE;
    sqlite3_file* r = f->real();
    return r->pMethods->xTruncate(r, size);
}
// What is written is durable once synced; the disk's own sync is not
// needed for that, and skipping it keeps the many runs fast.
int x_sync(sqlite3_file* pf, int) {
    File* f = file(pf);
    if (!f->path) return SQLITE_OK;
    if (!operate(OpKind::sync, f->path)) return SQLITE_IOERR_FSYNC;
    State& s = state();
    std::lock_guard lock(s.m);
    // Takes the whole file as it stands, so all its earlier writes and truncations become durable
    // together; other files keep their older copies.
    s.durable[f->path] = read_file(f->path);
    return SQLITE_OK;
}

// In `args`, `r` is the inner file that the macro body looks up. These calls are neither counted
// nor refused.
#define FORWARD(name, sig, args)            \
    int x_##name sig {                      \
        sqlite3_file* r = file(pf)->real(); \
        return r->pMethods->x##name args;   \
    }
FORWARD(FileSize, (sqlite3_file * pf, sqlite3_int64* size), (r, size))
FORWARD(Lock, (sqlite3_file * pf, int level), (r, level))
FORWARD(Unlock, (sqlite3_file * pf, int level), (r, level))
FORWARD(CheckReservedLock, (sqlite3_file * pf, int* out), (r, out))
FORWARD(FileControl, (sqlite3_file * pf, int op, void* arg), (r, op, arg))
FORWARD(SectorSize, (sqlite3_file * pf), (r))
FORWARD(DeviceCharacteristics, (sqlite3_file * pf), (r))
FORWARD(ShmMap, (sqlite3_file * pf, int region, int size, int extend, void volatile** out),
        (r, region, size, extend, out))
FORWARD(ShmLock, (sqlite3_file * pf, int offset, int n, int flags), (r, offset, n, flags))
FORWARD(ShmUnmap, (sqlite3_file * pf, int del), (r, del))
#undef FORWARD
void x_ShmBarrier(sqlite3_file* pf) {
    sqlite3_file* r = file(pf)->real();
    r->pMethods->xShmBarrier(r);
}

// Version 2: no memory mapping, every byte passes through here.
const sqlite3_io_methods io_methods = {2,
                                       &x_close,
                                       &x_read,
                                       &x_write,
                                       &x_truncate,
                                       &x_sync,
                                       &x_FileSize,
                                       &x_Lock,
                                       &x_Unlock,
                                       &x_CheckReservedLock,
                                       &x_FileControl,
                                       &x_SectorSize,
                                       &x_DeviceCharacteristics,
                                       &x_ShmMap,
                                       &x_ShmLock,
                                       &x_ShmBarrier,
                                       &x_ShmUnmap,
                                       nullptr,
                                       nullptr};

int v_open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* pf, int flags, int* out_flags) {
    auto* u = static_cast<sqlite3_vfs*>(vfs->pAppData);
    // Zeroes `base.pMethods`, which stays null if the open below fails; that tells SQLite there is
    // nothing to close.
    File* f = new (pf) File{};
    f->path = name;
    // Must come before the inner open, which may create the file: a new file is then recorded as
    // absent, and a power loss before its first sync removes it.
    if (name) track(name);
    const int rc = u->xOpen(u, name, f->real(), flags, out_flags);
    if (rc != SQLITE_OK) {
        f->real()->pMethods = nullptr;
        return rc;
    }
    f->base.pMethods = &io_methods;
    return SQLITE_OK;
}

int v_delete(sqlite3_vfs* v, const char* name, int sync) {
    auto* u = static_cast<sqlite3_vfs*>(v->pAppData);
    if (!operate(OpKind::remove, name)) return SQLITE_IOERR_DELETE;
    const int rc = u->xDelete(u, name, sync);
    State& s = state();
    std::lock_guard lock(s.m);
    // The entry stays, with no content, rather than being erased. If the file is created again and
    // never synced, `track()` leaves the entry alone and power_loss removes the file.
    s.durable[name] = std::nullopt;  // a removal is taken as durable at once
    return rc;
}

#define U(v) static_cast<sqlite3_vfs*>((v)->pAppData)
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

// The bytes a torn file is left with: sector by sector the new or the old,
// where there was none before garbage, and its length either one.
std::string torn(const std::string& now, const Content& before, std::mt19937& rng) {
    const std::string old = before.value_or(std::string());
    // One draw picks the length for the whole file. If 512 bytes grew to 1536, the result has
    // either size; at 1536, sectors two and three hold new bytes or garbage, as there are no old
    // ones.
    const std::size_t length = rng() % 2 ? now.size() : old.size();
    std::string out(length, '\0');
    for (std::size_t at = 0; at < length; at += kSector) {
        const std::size_t n = std::min(kSector, length - at);
        const bool keep_new = rng() % 2;
        for (std::size_t i = at; i < at + n; ++i) {
            if (keep_new && i < now.size()) out[i] = now[i];
            else if (i < old.size()) out[i] = old[i];
            else out[i] = static_cast<char>(rng());
        }
    }
    return out;
}

}  // namespace

void install() {
    static sqlite3_vfs* vfs = [] {
        sqlite3_initialize();
        // Looked up before the registration below makes this layer the default; afterwards it
        // would find itself and forward calls in a circle.
        sqlite3_vfs* u = sqlite3_vfs_find(nullptr);
        auto* v = new sqlite3_vfs{};
        v->iVersion = 2;
        // Room for both objects that `real()` expects in one block.
        v->szOsFile = static_cast<int>(sizeof(File)) + u->szOsFile;
        v->mxPathname = u->mxPathname;
        v->zName = "powerloss";
        v->pAppData = u;
        v->xOpen = &v_open;
        v->xDelete = &v_delete;
        v->xAccess = &v_access;
        v->xFullPathname = &v_full;
        v->xDlOpen = &v_dlopen;
        v->xDlError = &v_dlerror;
        v->xDlSym = &v_dlsym;
        v->xDlClose = &v_dlclose;
        v->xRandomness = &v_random;
        v->xSleep = &v_sleep;
        v->xCurrentTime = &v_time;
        v->xGetLastError = &v_lasterror;
        v->xCurrentTimeInt64 = &v_time64;
        sqlite3_vfs_register(v, 1);
        return v;
    }();
    (void)vfs;
}

void start(std::int64_t crash_at) {
    State& s = state();
    std::lock_guard lock(s.m);
    s.counting = true;
    s.crash_at = crash_at;
    s.crashed = false;
    s.ops.clear();
    s.cut_path.clear();
    s.cut_data.clear();
    // Files opened before start() were copied at that time; reading them again makes everything
    // written since then part of the starting point.
    for (auto& [path, content] : s.durable) content = read_file(path);
}

// A live reference, taken without the lock: read it when no connection is working, and before the
// next start() empties it. power_loss() and stop() leave the list alone.
const std::vector<Op>& operations() { return state().ops; }

// Ask before power_loss() or stop(), which both reset the flag.
bool crashed() {
    State& s = state();
    std::lock_guard lock(s.m);
    return s.crashed;
}

void power_loss(Loss loss, unsigned seed) {
    State& s = state();
    std::lock_guard lock(s.m);
    // The map is walked in path order with one generator, so the same seed and the same files give
    // the same damage.
    std::mt19937 rng(seed);
    for (const auto& [path, before] : s.durable) {
        Content after = before;
        if (loss == Loss::tear) {
            const Content now = read_file(path);
            if (now && now != before) after = torn(*now, before, rng);
            if (path == s.cut_path) {
                // The interrupted write reached the disk in part: its first sectors.
                const std::size_t sectors = (s.cut_data.size() + kSector - 1) / kSector;
                // For a cut write of 1200 bytes `sectors` is 3, the draw gives 0 to 3, and `kept`
                // becomes 0, 512, 1024 or, capped by the data, 1200.
                const std::size_t kept = std::min(s.cut_data.size(), (rng() % (sectors + 1)) * kSector);
                std::string bytes = after.value_or(std::string());
                const auto at = static_cast<std::size_t>(s.cut_offset);
                // `replace` throws when its position lies past the end, which happens when the
                // torn file came out shorter than the write's offset.
                if (bytes.size() < at + kept) bytes.resize(at + kept, '\0');
                bytes.replace(at, kept, s.cut_data, 0, kept);
                // A file that was absent and got no sector of the write stays absent instead of
                // appearing empty.
                if (kept || after) after = bytes;
            }
        }
        write_file(path, after);
        std::error_code ec;
        fs::remove(path + "-shm", ec);
    }
    s.durable.clear();
    s.counting = false;
    // Lets operations through again, so the test can reopen the database and have it recover.
    s.crashed = false;
    s.crash_at = 0;
}

// Leaves the files as they are, unsynced writes included.
void stop() {
    State& s = state();
    std::lock_guard lock(s.m);
    s.durable.clear();
    s.counting = false;
    s.crashed = false;
    s.crash_at = 0;
}

}  // namespace powerloss
