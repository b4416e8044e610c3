/*
 * Keeps one registry, keyed by table address, of structure versions and renamed fields, and hands
 * a table's entry to the indexed driver's conversion. Register a table first, then its former
 * field names, since those attach to whichever table was registered last.
 */
#include "runtime/table/upgrade.h"

#include <map>
#include <string>
#include <vector>

#include "runtime/table/impl.h"

namespace rt {
namespace {

struct Registration {
    std::string prefix;
    std::string label;
    int version = 0;
    std::vector<std::pair<std::string, std::string>> former;  // current, former
};

struct Registry {
    std::map<const Table*, Registration> tables;
    std::vector<std::string> drivers;
    const Table* last = nullptr;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Cuts through the first colon and drops trailing blanks: "DEV:TYPE " gives "TYPE"; a name without
// a colon loses only the blanks.
std::string bare(std::string_view name) {
    auto colon = name.find(':');
    std::string s(colon == std::string_view::npos ? name : name.substr(colon + 1));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void upg_AddDriver(std::string_view short_name, Table&) { registry().drivers.emplace_back(short_name); }

void upg_UsingFile(std::string_view prefix, std::string_view label, Table& table, int version) {
    auto& r = registry();
    // Registering a table again replaces its entry, so former names added earlier are lost.
    r.tables[&table] = Registration{bare(prefix), bare(label), version, {}};
    r.last = &table;
}

void upg_AlternateFieldName(std::string_view current, std::string_view former) {
    auto& r = registry();
    if (!r.last) return;
    r.tables[r.last].former.emplace_back(bare(current), bare(former));
}

void upg_UpgradeFile(Table& table) {
    auto& r = registry();
    // Stands for a table that was never registered, which converts without former names.
    int version = table.decl().version();
    std::vector<std::pair<std::string, std::string>> former;
    if (auto it = r.tables.find(&table); it != r.tables.end()) {
        version = it->second.version;
        former = it->second.former;
    }
    // Other drivers have nothing converted here and report success.
    if (table.decl().spec().driver != Driver::indexed) {
        detail::set_ok(std::string(table.label()));
        return;
    }
    detail::indexed::convert(table.impl(), version, former);
}

}  // namespace rt
