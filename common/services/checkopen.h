#pragma once
// Opening tables: CHECKOPEN and the use-counter convention around it, and
// the one-time registration of a program's tables with the file-upgrade
// library.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt {
class TableDecl;
}
namespace dict {
using TableDecl = rt::TableDecl;
}

// Opens the table in shared mode, repairing what it can on the way (a table
// left locked, an older stored structure, a missing table, damaged keys after
// asking). Returns only with the table open; every other outcome ends the
// process after its warning. `create`: 1 creates a missing table; another
// value refuses it (warning 4); none lets it fall through to "Disk Error".
void CHECKOPEN(const rt::TableDecl& table, std::optional<std::uint8_t> create = 1, std::uint8_t mode = 0x42);

namespace services {

// Before a program opens its tables: the data directory can be written to,
// and each database file of the program's places is a database of this
// system that the owner password setting can open. Answers what is wrong,
// where, and what to do; empty when nothing is.
std::string check_data_files();

// One use of a table: opened through CHECKOPEN by the first user.
void take_use(const rt::TableDecl& table);
// Gives one use back; the last one closes the table.
void release_use(const rt::TableDecl& table);

// The uses of a procedure, taken in order and given back in the same order,
// once: by release() on the way out, or when it goes out of scope.
class TableUses {
public:
    TableUses() = default;
    explicit TableUses(std::initializer_list<const rt::TableDecl*> tables);
    ~TableUses() { release(); }
    TableUses(const TableUses&) = delete;
    TableUses& operator=(const TableUses&) = delete;
    void take(const rt::TableDecl& table);
    void release();
    bool taken() const { return !tables_.empty(); }

private:
    std::vector<const rt::TableDecl*> tables_;
};

// Registers the drivers and the tables, in the order given, with the
// file-upgrade library, once per process (UPG_INITED); each former field
// name of the dictionary right after its table.
void register_tables(std::span<const rt::TableDecl* const> tables);

}  // namespace services

extern std::uint8_t UPG_INITED;
