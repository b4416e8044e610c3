#pragma once
// Every table of the dictionary, for the code that walks them all: the
// start-up registrations, table creation, and the layout tests.
#include <span>
#include <string_view>

#include "common/dictionary/decl.h"

namespace dict {

// The 71 tables in the order of their domains.
std::span<const rt::TableDecl* const> all_tables();
const rt::TableDecl* find_table(std::string_view label);

// The two one-byte marker tables that tell the file-upgrade library which
// drivers exist: GFLATFILE on the flat-file driver, GINDEXFILE on the indexed one.
extern const rt::TableDecl GFLATFILE;
extern const rt::TableDecl GINDEXFILE;

// A field stored under an older name, converted on open: DEV:TYPE was DEV:LOCATION.
struct FormerName {
    const rt::TableDecl* table;
    const char* field;   // current name, without the prefix
    const char* former;  // stored name, without the prefix
};
std::span<const FormerName> former_names();

// Fields the dictionary holds as LONG where the shared layout has a SHORT,
// because the values they take (asset ids, internal numbers, request numbers)
// outgrow 16 bits. Fields after them lie 2 bytes further on per widening.
struct Widening {
    const rt::TableDecl* table;
    const rt::TableDecl::Field* field;
};
std::span<const Widening> widenings();

} // namespace dict
