/*
 * Turns the short table of descriptions below into one map of field handles per asset table. The
 * maps are built together on the first call that needs them and kept for the rest of the run; the
 * start-up check is simply an early first call. Later look-ups search the finished list.
 */
#include "common/steps/asset_tables.h"

#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/services/warnings.h"

namespace steps {
namespace {

// An entry without a last value lacks nothing, so every optional field is required of it too.
const AssetTable kAssetTables[] = {
    {&FILESRVR, "Server", "SVRNAME", AssetTable::customer | AssetTable::client},
    {&FILEHUBS, "Hub", "HUBNAME", AssetTable::customer | AssetTable::client},
    {&FILEWKST, "Workstation", "WKSNAME"},
    {&FILEMNTR, "Monitor", "MTRNAME", AssetTable::ip},
    {&FILEPRTR, "Printer", "PRTNAME"},
    {&FILEMODM, "Modem", "MODNAME"},
    {&FILEDEVC, "Device", "DEVNAME"},
};

const std::vector<AssetFields>& maps() {
    static const std::vector<AssetFields> all = [] {
        std::vector<AssetFields> built;
        for (const AssetTable& s : kAssetTables) {
            std::string problem;
            std::optional<AssetFields> m = build_asset_fields(s, problem);
            // `stop` must not return: the next line reads the map, which is empty here.
            if (!m) services::stop("Asset table " + problem);
            built.push_back(*m);
        }
        return built;
    }();
    return all;
}

}  // namespace

// Only the first missing field is named in `problem`; the look-ups after it still run, and the map
// is dropped at the end.
std::optional<AssetFields> build_asset_fields(const AssetTable& entry, std::string& problem) {
    const rt::TableDecl& t = *entry.table;
    bool missing = false;
    auto find = [&](const char* name) {
        const rt::TableDecl::Field* f = t.field(name);
        if (!f && !missing) {
            problem = std::string(t.label()) + " has no field " + name;
            missing = true;
        }
        // Index 0 is only a filler for a missing field, since `missing` keeps such a map from
        // being answered.
        return rt::FieldRef{&t, f ? t.index_of(*f) : 0};
    };
    AssetFields m;
    m.table = &t;
    m.kind = entry.kind;
    m.ASSETID = find("ASSETID");
    m.NAME = find(entry.name);
    m.MAKE = find("MAKE");
    m.MODEL = find("MODEL");
    m.SERIALID = find("SERIALID");
    m.INASSET = find("INASSET");
    m.SYSNAME = find("SYSNAME");
    m.DEPTID = find("DEPTID");
    m.DEPTNAME = find("DEPTNAME");
    m.VNAME = find("VNAME");
    m.COST = find("COST");
    m.ISDATE = find("ISDATE");
    m.USRID = find("USRID");
    if (!(entry.lacks & AssetTable::ip)) m.IPADDRESS = find("IPADDRESS");
    if (!(entry.lacks & AssetTable::customer)) {
        m.CUSTID = find("CUSTID");
        m.CUSTNAME = find("CUSTNAME");
    }
    if (!(entry.lacks & AssetTable::client)) m.WKSID = find("WKSID");
    if (missing) return std::nullopt;
    return m;
}

const AssetFields& asset_fields(const rt::TableDecl& table) {
    // Tables are matched by address, so the caller must pass the declared table itself, not a
    // copy.
    for (const AssetFields& m : maps())
        if (m.table == &table) return m;
    services::stop(std::string(table.label()) + " is no asset table");
}

void check_asset_tables() { maps(); }

}  // namespace steps
