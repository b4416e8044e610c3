#pragma once
// Stored tables in states CHECKOPEN must cope with, made with the table
// layer directly (kept out of the tests, which use the window model).
#include <filesystem>
#include <string>

namespace fixture {

// FILEDEVC stored under its former structure (version 4, DEV:TYPE kept as
// DEV:LOCATION) with one device whose location is `type`.
void store_former_devices(const std::string& type);
// FILEDEVC with `count` devices, then one of its index pages overwritten.
void store_devices_with_damaged_index(const std::filesystem::path& database, int count);
// The shared database in rollback-journal mode, where a writer keeps readers
// out, and a short busy time-out; `false` gives back the defaults.
void rollback_journal(bool on, double busy_timeout_seconds = 0.2);
// Every table closed and the database files let go.
void let_go();

}  // namespace fixture
