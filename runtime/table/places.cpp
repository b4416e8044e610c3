#include "runtime/table/places.h"

#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace rt::places {
namespace fs = std::filesystem;

namespace {
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

fs::path create_private(fs::path dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    return dir;
}

// Checked on every use, not only when created: one of ours that others may
// use (made by hand, or widened since) is narrowed to its owner again.
fs::path ensure_private(fs::path dir) {
    create_private(dir);
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(dir.c_str(), st.st_mode & 0700);
    return dir;
}

fs::path workstation_path() {
    if (const char* d = env("VLMAN_LOCAL_DIR")) return d;
    if (const char* d = env("XDG_DATA_HOME")) return fs::path(d) / "vlman";
    const char* home = env("HOME");
    return fs::path(home ? home : ".") / ".local" / "share" / "vlman";
}
}  // namespace

fs::path workstation_dir() { return ensure_private(workstation_path()); }

fs::path export_dir() {
    // A directory the site names is its own to share; the default one is private.
    if (const char* d = env("VLMAN_EXPORT_DIR")) return create_private(d);
    return ensure_private(workstation_dir() / "export");
}

std::string private_dir_problem(const fs::path& dir) {
    struct stat st {};
    if (::stat(dir.c_str(), &st) != 0) return dir.string() + " cannot be used: " + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return dir.string() + " is not a directory";
    if (st.st_uid != ::geteuid()) return dir.string() + " belongs to another user";
    if (st.st_mode & 077) return dir.string() + " may be used by other users";
    return {};
}

std::string workstation_dir_problem() { return private_dir_problem(workstation_dir()); }

fs::path shared_database() {
    std::error_code ec;
    return fs::current_path(ec) / "vlman.db";
}

fs::path workstation_database() { return workstation_dir() / "vlman-local.db"; }

bool on_network_filesystem(const fs::path& dir) {
    struct statfs st {};
    if (::statfs(dir.c_str(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564C0000UL:  // NCP
    case 0x65735546UL:  // FUSE (sshfs and the like)
    case 0x47504653UL:  // GPFS
    case 0x0BD00BD0UL:  // Lustre
    case 0x73757245UL:  // Coda
    case 0x6B414653UL:  // AFS
        return true;
    default:
        return false;
    }
}

}  // namespace rt::places
