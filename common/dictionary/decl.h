#pragma once
// The dictionary's tables are declared as rt::TableDecl (runtime/table/decl.h),
// written once per table as field and key lists (see declare.h) from which
// the record struct, the declaration and the key and field handles all come.
// Here: what the dictionary adds on top of a declaration.
#include <cstdint>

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

}  // namespace dict

// ---- transitional names ------------------------------------------------------
// The names code used before the dictionary and the table layer shared one
// declaration type. They stay until the code using them is renamed; new
// code uses the rt:: names.
namespace dict {

using TableDecl = rt::TableDecl;         // rt::TableDecl
using FieldDecl = rt::TableDecl::Field;  // rt::TableDecl::Field
using KeyDecl = rt::TableDecl::Key;      // rt::TableDecl::Key
using KeyRef = rt::Key;                  // rt::Key
using FieldRef = rt::FieldRef;           // rt::FieldRef
using MemoRef = rt::FieldRef;            // rt::FieldRef (a memo is a field after the record)

using rt::field;                                                                    // rt::field(ref)
using rt::table;                                                                    // rt::table(decl)
inline rt::Key layer_key(const rt::Key& key) { return key; }                        // the key itself
inline const rt::TableDecl& layer_decl(const rt::TableDecl& decl) { return decl; }  // the declaration itself

}  // namespace dict
