#include "runtime/table/places.h"

#include <sys/stat.h>
#include <sys/vfs.h>

#include <cstdlib>
#include <system_error>

namespace rt::places {
namespace fs = std::filesystem;

namespace {
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

fs::path ensure_private(fs::path dir) {
    std::error_code ec;
    if (!fs::exists(dir, ec)) {
        fs::create_directories(dir, ec);
        ::chmod(dir.c_str(), 0700);
    }
    return dir;
}
}  // namespace

fs::path workstation_dir() {
    if (const char* d = env("VLMAN_LOCAL_DIR")) return ensure_private(d);
    if (const char* d = env("XDG_DATA_HOME")) return ensure_private(fs::path(d) / "vlman");
    const char* home = env("HOME");
    return ensure_private(fs::path(home ? home : ".") / ".local" / "share" / "vlman");
}

fs::path export_dir() {
    if (const char* d = env("VLMAN_EXPORT_DIR")) return ensure_private(d);
    return ensure_private(workstation_dir() / "export");
}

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
