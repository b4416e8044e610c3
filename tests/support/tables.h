#pragma once
// Tables of the layer as tests seed them before or beside the program.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "common/dictionary/program_data.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace testsupport {

// The table, open; created first when the database has none.
inline rt::Table& opened(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.open();
    if (rt::table_error() == rt::code::missing) {
        t.create();
        t.open();
    }
    return t;
}

// One row that `fill` writes into the cleared buffer; false when the add
// failed (the layer's error stays set). The table is closed again unless
// the program under test holds it open.
inline bool add_row(const rt::TableDecl& d, const std::function<void()>& fill) {
    rt::Table& t = opened(d);
    t.clear();
    fill();
    t.add();
    const bool added = rt::table_error() == rt::code::none;
    if (dict::USED(d) == 0) t.close();
    return added;
}

// The handle `like` aimed at `table`, a table declared with the same field
// list (the request lines, the inventories): a helper that seeds either
// names its fields by one table's handles. Another list is a test's fault.
inline rt::FieldRef in(const rt::TableDecl& table, rt::FieldRef like) {
    const auto& fields = table.fields();
    const auto& theirs = like.table->fields();
    if (fields.size() != theirs.size() || like.decl().name != fields[static_cast<std::size_t>(like.index)].name) {
        std::fprintf(stderr, "%.*s has not the field list of %.*s\n", static_cast<int>(table.label().size()),
                     table.label().data(), static_cast<int>(like.table->label().size()), like.table->label().data());
        std::abort();
    }
    return rt::FieldRef{&table, like.index};
}

// How many rows the table holds, read one by one.
inline std::size_t row_count(const rt::TableDecl& d) {
    rt::Table& t = opened(d);
    std::size_t n = 0;
    t.clear();
    t.set();
    for (t.next(); rt::table_error() == rt::code::none; t.next()) ++n;
    return n;
}

}  // namespace testsupport
