#pragma once
// The asset tables (servers, hubs, workstations, monitors, printers, modems,
// devices) share one shape, so the asset steps serve them all through a map
// of each table's fields by handle. The maps are built from the fields'
// names and checked when the program starts: a field missing from its table
// stops the start, naming both.
#include <optional>
#include <string>

#include "common/dictionary/decl.h"

namespace steps {

struct AssetFields {
    const rt::TableDecl* table = nullptr;
    const char* kind = "";  // what the registries call it (DEVTYPE): "Workstation"
    rt::FieldRef ASSETID{}, NAME{}, MAKE{}, MODEL{}, SERIALID{}, INASSET{}, SYSNAME{}, DEPTID{}, DEPTNAME{};
    rt::FieldRef VNAME{}, COST{}, ISDATE{}, USRID{};
    // Fields some asset tables lack; a table without one is no asset table
    // of the steps that need it.
    std::optional<rt::FieldRef> IPADDRESS;        // monitors have none
    std::optional<rt::FieldRef> CUSTID, CUSTNAME;  // servers and hubs have none
    std::optional<rt::FieldRef> WKSID;             // the workstation's text id; servers and hubs have none
};

// The map of an asset table; stops the program for any other table.
const AssetFields& asset_fields(const rt::TableDecl& table);

// Builds and checks every asset table's map. Each program calls it at start.
void check_asset_tables();

// One asset table as the check reads it: its fields by their usual names,
// the asset's name in `name`, less the fields it lacks.
struct AssetTable {
    enum Lacks : unsigned { none = 0, ip = 1, customer = 2, client = 4 };
    const rt::TableDecl* table;
    const char* kind;
    const char* name;  // "WKSNAME"
    unsigned lacks = none;
};
// The map of one asset table; on a missing field, what the check stops with
// ("FILEMNTR has no field IPADDRESS") and no map.
std::optional<AssetFields> build_asset_fields(const AssetTable& entry, std::string& problem);

}  // namespace steps
