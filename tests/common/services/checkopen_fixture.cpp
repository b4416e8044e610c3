/*
 * Puts FILEDEVC and the shared database into awkward states and switches the table settings the
 * tests run under. The two builders create, fill and close the table and then release the
 * databases, so the next open works from the files. The index damage goes past the table layer:
 * SQLite is asked where the index lives and that page is overwritten in the file.
 */
#include "tests/common/services/checkopen_fixture.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "runtime/table/decl.h"
#include "runtime/table/table.h"

namespace fixture {
namespace {

std::string former(std::string_view name) { return name == "TYPE" ? "LOCATION" : std::string(name); }

// Derived from the present declaration, so only the version and one field name differ. Keys hold
// field numbers, which are turned back into names here because make_key takes names, with a
// leading "-" for a descending component.
rt::TableDecl former_devices() {
    const rt::TableDecl& now = FILEDEVC;
    rt::TableSpec spec = now.spec();
    spec.version = 4;
    std::vector<rt::FieldSpec> fields;
    for (const auto& f : now.fields()) fields.push_back({f.type, former(f.name), f.width, f.places});
    std::vector<rt::KeySpec> keys;
    for (const auto& k : now.keys()) {
        std::vector<std::string> parts;
        for (const auto& c : k.components)
        {
            std::string part = c.descending ? "-" : "";
            part += former(now.fields()[static_cast<std::size_t>(c.field)].name);
            parts.push_back(part);
        }
        keys.push_back(rt::make_key(std::string(k.name), parts, (k.unique ? rt::unique : 0u) | (k.nocase ? 0u : rt::case_sensitive) |
                                                  (k.primary ? rt::primary : 0u)));
    }
    return rt::TableDecl(spec, fields, keys);
}

}  // namespace

void store_former_devices(const std::string& type) {
    rt::TableDecl decl = former_devices();
    rt::Table t(decl);
    t.create();
    t.open();
    t.clear();
    t.field("ASSETID").set(7);
    t.field("LOCATION").set(type);
    t.add();
    t.close();
    rt::release_databases();
}

void store_devices_with_damaged_index(const std::filesystem::path& database, int count) {
    rt::Table& t = rt::table(FILEDEVC);
    t.create();
    t.open();
    for (int i = 1; i <= count; ++i) {
        t.clear();
        t.field(DEV.ASSETID).set(i);
        std::string type = "Device type ";
        type += std::to_string(i);
        t.field(DEV.TYPE).set(type);
        t.add();
    }
    t.close();
    // Released before SQLite opens the file itself and the page is overwritten, so the table layer
    // holds no connection across the damage.
    rt::release_databases();
    sqlite3* h = nullptr;
    sqlite3_open(database.c_str(), &h);
    int root = 0, page = 0;
    // The comma expression stores the value and returns 0; any other result would make
    // sqlite3_exec abort.
    sqlite3_exec(
        h, "SELECT rootpage FROM sqlite_schema WHERE name='FILEDEVC:TY_KEY'",
        [](void* out, int, char** v, char**) { return *static_cast<int*>(out) = std::atoi(v[0]), 0; }, &root, nullptr);
    sqlite3_exec(
        h, "PRAGMA page_size", [](void* out, int, char** v, char**) { return *static_cast<int*>(out) = std::atoi(v[0]), 0; },
        &page, nullptr);
    sqlite3_close(h);
    // A root still 0 means the index was not found, and page 1 holds the schema and file header,
    // so neither may be overwritten.
    if (root < 2 || page == 0) std::abort();
    std::fstream f(database, std::ios::in | std::ios::out | std::ios::binary);
    // SQLite numbers pages from 1: root 5 with 4096-byte pages starts at byte 16384.
    f.seekp(static_cast<std::streamoff>(root - 1) * page);
    const std::string junk(static_cast<std::size_t>(page), '\x5a');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
}

void rollback_journal(bool on, double busy_timeout_seconds) {
    rt::TableSettings settings;
    if (on) {
        settings.rollback_journal = true;
        settings.busy_timeout_seconds = busy_timeout_seconds;
    }
    rt::configure_tables(settings);
}

void let_go() {
    for (auto* t : {&FILEDEVC}) rt::table(*t).close();
    rt::release_databases();
}

}  // namespace fixture
