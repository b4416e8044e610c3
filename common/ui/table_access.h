#pragma once
// The table layer and the window model both use two names in namespace rt:
// the type FieldType and `key` (a function there, the key codes here). Until
// one side is renamed, a file that needs tables and windows together reads
// the table headers through here, where they are seen as rt::TableFieldType
// and rt::table_key_ (same types and layouts). Such a file must not call
// rt::Table::key() or rt::key(...) of the table layer: use dict::layer_key().
#define FieldType TableFieldType
#define key table_key_
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#undef key
#undef FieldType
