#pragma once
// A device table stored under an older structure, and its current one.
#include "runtime/table/table.h"
#include "tests/runtime/table/fixture.h"

namespace fixture {

inline const rt::TableDecl& old_devices() {
    static const rt::TableDecl d{{.label = "FILEDEVC", .prefix = "DEV", .version = 4},
                                 {rt::LONG("ASSETID"), rt::SHORT("COUNT"), rt::STRING("NAME", 10),
                                  rt::STRING("LOCATION", 20), rt::STRING("GONE", 5), rt::DECIMAL("SIZE", 4, 2)},
                                 {rt::make_key("AS_KEY", {"ASSETID"}, rt::unique)}};
    return d;
}

inline const rt::TableDecl& new_devices() {
    static const rt::TableDecl d{{.label = "FILEDEVC", .prefix = "DEV", .version = 5},
                                 {rt::LONG("ASSETID"), rt::LONG("COUNT"), rt::STRING("NAME", 4),
                                  rt::STRING("TYPE", 20), rt::LONG("ADDED"), rt::REAL("SIZE")},
                                 {rt::make_key("AS_KEY", {"ASSETID"}, rt::unique), rt::make_key("TY_KEY", {"TYPE"})}};
    return d;
}

// Creates the old table with three devices.
void store_old(rt::Table& t);

}  // namespace fixture
