#pragma once
// The file-upgrade library: each table's stored structure version and field
// list are kept in its database; a table stored under an older structure is
// converted generically, field by field, by name or registered former name.
#include <string_view>

namespace rt {

class Table;

// Names a table driver by its short name, with a dummy table bound to it.
void upg_AddDriver(std::string_view short_name, Table& dummy);
// Registers a table under its prefix, label and structure version.
void upg_UsingFile(std::string_view prefix, std::string_view label, Table& table, int version);
// The field `current` of the table registered last was stored as `former`
// ("DEV:TYPE", "DEV:LOCATION").
void upg_AlternateFieldName(std::string_view current, std::string_view former);
// Converts the stored table when its structure is older than the
// registration, in one exclusive transaction. A missing table stays
// missing; a stored version newer than the registration is never touched.
// Sets the table error code like any operation.
void upg_UpgradeFile(Table& table);

}  // namespace rt
