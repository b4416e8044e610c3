#pragma once
// The dictionary's tables in the table layer: the one table object per
// table and process (rt::table) whose per-thread record buffer the
// procedures fill through the typed buffers.
#include "common/dictionary/decl.h"

namespace dict {

// The running thread's record buffer of the table.
void* current_record(const rt::TableDecl& table);

// Copies the running thread's buffer of `from` into that of `to`, the
// record byte for byte and each memo with it: an archived call is the open
// call copied whole. The two must have the same fields and memos; aborts
// otherwise (a programming error).
void copy_whole(const rt::TableDecl& to, const rt::TableDecl& from);

} // namespace dict
