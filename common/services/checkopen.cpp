/*
 * Opens tables on demand, recovering from the open errors it can handle, and checks the database
 * files themselves. Callers take and release uses; a count per table decides when CHECKOPEN runs
 * and when the table closes. CHECKOPEN tries the open, picks a remedy from the error code and
 * stops the program when nothing has worked. Its upgrade attempts go through the upgrade layer,
 * which register_tables tells about the drivers, tables and former field names.
 */
#include "common/services/checkopen.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "common/dictionary/catalog.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/warnings.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/errors.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/table/upgrade.h"

std::uint8_t UPG_INITED = 0;

namespace {

// A table that was already open counts as success, so CHECKOPEN can be called again on it without
// harm.
bool opened() {
    const int e = rt::table_error();
    return e == rt::code::none || e == rt::code::already_open;
}

// The upgrade's own result is not looked at; only the open that follows decides whether it helped.
bool upgrade_and_open(rt::Table& t, std::uint8_t mode) {
    rt::upg_UpgradeFile(t);
    t.open(mode);
    return opened();
}

// Steps 5 and 6: a new, empty table.
void create_table(rt::Table& t, std::uint8_t mode) {
    t.create();
    if (rt::table_error() != rt::code::none) STANDARDWARNING(4, t.file_name());
    t.open(mode);
    if (!opened()) STANDARDWARNING(5, t.file_name());
}

}  // namespace

// Returning normally means the table is open or was just created. An absent `create` leaves a
// missing table to the final handling below, and only the value 1 creates one.
void CHECKOPEN(const rt::TableDecl& decl, std::optional<std::uint8_t> create, std::uint8_t mode) {
    rt::Table& t = rt::table(decl);
    t.open(mode);
    if (rt::table_error() == rt::code::locked) {
        // The retry replaces the error code, so the switch below judges the second open and not
        // the lock.
        t.send("Recover=10");
        t.open(mode);
    }
    switch (rt::table_error()) {
    case rt::code::none:
    case rt::code::already_open: return;
    case rt::code::missing:
        if (upgrade_and_open(t, mode)) return;
        if (create) {
            if (*create == 1) return create_table(t, mode);
            STANDARDWARNING(4, t.file_name());
        }
        break;
    case rt::code::layout:
        if (upgrade_and_open(t, mode)) return;
        STANDARDWARNING(1, t.file_name());
        break;
    case rt::code::bad_key:
        STANDARDWARNING(2, t.file_name());  // No ends the process
        t.build_keys();
        if (rt::table_error() != rt::code::none) STANDARDWARNING(3, t.file_name());
        t.open(mode);
        break;
    default: break;
    }
    // What is left: the final handling.
    if (opened()) return;
    // These errors get a last upgrade attempt. The code may come from a retry above, not from the
    // first open.
    const int e = rt::table_error();
    if ((e == rt::code::invalid_file || e == rt::code::driver || e == rt::code::bad_record) && upgrade_and_open(t, mode))
        return;
    STANDARDWARNING(30, t.file_name());
    services::stop("Disk Error");
}

namespace services {

namespace {

// A directory can be written to when a file can be made in it (rights
// alone do not tell: a read-only file system, or the superuser).
bool writable(const std::filesystem::path& dir) {
    const auto probe = dir / (".vlman-write-test-" + std::to_string(::getpid()));
    // O_EXCL makes the open fail if the name exists, so the probe never truncates or removes a
    // file that was already there.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

std::string check_data_files() {
    struct Place {
        std::filesystem::path file;
        const char* dir_problem;
    };
    const Place places[] = {
        {rt::places::shared_database(), " is read-only: start the program in a directory you can write to."},
        {rt::places::workstation_database(),
         " (the workstation directory) cannot be written to: set VLMAN_LOCAL_DIR to a directory you can write to."},
    };
    // The password problem is asked for only when the setting is empty, so a password that could
    // not be obtained is reported before a file is called encrypted without one.
    const bool password_set = !rt::owner_password_setting().empty();
    if (!password_set)
        if (std::string why = rt::owner_password_problem(); !why.empty()) return why;
    // The first problem found is returned, the shared database before the workstation's; an empty
    // string means none. The directory is probed before the file's state is read.
    for (const Place& p : places) {
        const auto dir = p.file.parent_path();
        if (!writable(dir)) return "The directory " + dir.string() + p.dir_problem;
        switch (rt::crypt::file_state(p.file.string())) {
        case rt::crypt::FileState::plain:
            if (password_set)
                return "The database " + p.file.string() +
                       " is not encrypted although the owner password is set, so it is not opened: if it is this "
                       "site's own, encrypt it with vlmdbopen --encrypt " + p.file.string() + " (see README).";
            break;
        case rt::crypt::FileState::other:
            return "The file " + p.file.string() +
                   " is not a database of this system: start the program in a directory that holds none, or move "
                   "the file away.";
        case rt::crypt::FileState::encrypted:
            if (!password_set)
                return "The database " + p.file.string() +
                       " is encrypted: set the owner password (VLMAN_OWNER_PASSWORD, or the file owner-password in "
                       "the workstation directory; see README).";
            break;
        default: break;
        }
    }
    return {};
}

void take_use(const rt::TableDecl& table) {
    std::int32_t& used = dict::USED(table);
    // Only the first use opens the table. Two takes bring the count to 2; the first release leaves
    // it open at 1, the second closes it at 0.
    if (used == 0) CHECKOPEN(table);
    ++used;
}

void release_use(const rt::TableDecl& table) {
    std::int32_t& used = dict::USED(table);
    // A release without a matching take is ignored, so the count cannot go negative and make a
    // later take skip the open.
    if (used <= 0) return;
    if (--used == 0) rt::table(table).close();
}

TableUses::TableUses(std::initializer_list<const rt::TableDecl*> tables) {
    for (const auto* t : tables) take(*t);
}

// The use is recorded only after it was taken. A table taken twice is listed twice, and release()
// gives back both.
void TableUses::take(const rt::TableDecl& table) {
    take_use(table);
    tables_.push_back(&table);
}

void TableUses::release() {
    for (const auto* t : tables_) release_use(*t);
    // Emptying the list keeps a second release() from giving back uses that others hold.
    tables_.clear();
}

void register_tables(std::span<const rt::TableDecl* const> tables) {
    // Only the first call registers; a later one is ignored even with other tables.
    if (UPG_INITED) return;
    UPG_INITED = 1;
    rt::upg_AddDriver("FLT", rt::table(dict::GFLATFILE));
    rt::upg_AddDriver("IDX", rt::table(dict::GINDEXFILE));
    for (const rt::TableDecl* t : tables) {
        rt::upg_UsingFile(t->prefix(), t->label(), rt::table(*t), t->version());
        for (const auto& f : dict::former_names()) {
            // Names are paired with the table's prefix: prefix ABC, field NEW and former OLD
            // register ABC:NEW with ABC:OLD.
            if (f.table != t) continue;
            std::string current(t->prefix()), former(t->prefix());
            current += ':';
            current += f.field;
            former += ':';
            former += f.former;
            rt::upg_AlternateFieldName(current, former);
        }
    }
}

}  // namespace services
