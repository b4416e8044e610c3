#pragma once
// The dictionary's tables are declared as rt::TableDecl (runtime/table/decl.h),
// written once per table as field and key lists (see declare.h) from which
// the record struct, the declaration and the key and field handles all come.
// Here: what the dictionary adds on top of a declaration.
#include <cstdint>
#include <utility>
#include <vector>

#include "runtime/table/decl.h"
#include "runtime/table/table.h"

namespace dict {

// The record buffer of a declared table, cleared the way every procedure expects:
// strings and reserved text blanks, numbers and decimals 0.
void clear_record(const rt::TableDecl& t, void* record);

// Copies every field of `from` whose name `to` also has, converting by the
// runtime's assignment rules: strings clipped or padded, numbers converted
// to the target's type (DECIMAL kept to its places). Reserved bytes and
// memos are not copied. For tables whose layouts differ (the customer cache
// and master). Answers the number of fields copied.
int copy_by_name(const rt::TableDecl& to, void* dst, const rt::TableDecl& from, const void* src);

// The same copy with the fields matched once, for a copy of many records.
class CopyByName {
public:
    CopyByName(const rt::TableDecl& to, const rt::TableDecl& from);
    int operator()(void* dst, const void* src) const;

private:
    std::vector<std::pair<const rt::TableDecl::Field*, const rt::TableDecl::Field*>> pairs_;  // to, from
};

}  // namespace dict

