#pragma once
// The dictionary's tables in the table layer: the layer's declaration made
// from each descriptor, and the one table object per table and process
// whose per-thread record buffer the procedures fill.
#include "common/dictionary/decl.h"

namespace rt {
class Table;
class Field;
class TableDecl;
struct Key;
} // namespace rt

namespace dict {

// Built on first use from the descriptor; the layer derives the stored
// schema, indexes and field-by-name access from it.
const rt::TableDecl& layer_decl(const TableDecl& table);

// The process's table object (opened and closed by the procedures).
rt::Table& table(const TableDecl& table);

// The layer's key of a dictionary key handle: layer_key(WKS_IP_KEY).
rt::Key layer_key(const KeyRef& key);

// A field of the running thread's record buffer: field(WKS.CPU).text().
rt::Field field(const FieldRef& f);
// A memo of it, the same way: field(CSR.PROBDESC).text().
rt::Field field(const MemoRef& m);

// The running thread's record buffer of the table.
void* current_record(const TableDecl& table);

// Copies the running thread's buffer of `from` into that of `to`, the
// record byte for byte and each memo with it: an archived call is the open
// call copied whole. The two must have the same fields and memos; aborts
// otherwise (a programming error).
void copy_whole(const TableDecl& to, const TableDecl& from);

} // namespace dict
