#pragma once
// Where the tables and exports live. The shared database sits in the current
// working directory; the workstation database and the exports in per-user
// directories that every program resolves the same way.
#include <filesystem>
#include <string>

namespace rt::places {

// $VLMAN_LOCAL_DIR, else $XDG_DATA_HOME/vlman, else ~/.local/share/vlman;
// created with owner-only rights when missing, and narrowed to them again
// whenever it is found wider.
std::filesystem::path workstation_dir();
// $VLMAN_EXPORT_DIR, else `export` in the workstation directory; created
// with owner-only rights when missing (the default one kept so as above).
std::filesystem::path export_dir();

// Why a private directory may not be used: it is missing, not a directory,
// another user's, or open to others; empty when it may. Programs check the
// workstation directory this way when they start and stop on a problem.
std::string private_dir_problem(const std::filesystem::path& dir);
std::string workstation_dir_problem();

// The two database files.
std::filesystem::path shared_database();
std::filesystem::path workstation_database();

// True when the directory lies on a network filesystem (NFS, SMB, ...),
// where SQLite's WAL mode must not be used.
bool on_network_filesystem(const std::filesystem::path& dir);

}  // namespace rt::places
