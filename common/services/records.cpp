/*
 * Runs single operations on the table found for a declaration or key. The functions that answer a
 * bool translate the table layer's error code, which they read straight after the operation.
 */
#include "common/services/records.h"

#include "common/dictionary/decl.h"
#include "common/dictionary/layer.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace services::records {
namespace {
// Judges only the latest table operation, so no other may come between it and this call.
bool ok() { return rt::table_error() == rt::code::none; }
}  // namespace

void clear(const rt::TableDecl& t) { rt::table(t).clear(); }

bool read_first(const rt::TableDecl& t) {
    rt::Table& x = rt::table(t);
    x.clear();
    x.set();
    // The answer comes from this step, so an empty table gives false with the buffer already
    // cleared.
    x.next();
    return ok();
}

bool get(const rt::Key& key) {
    rt::table(*key.table).get(key);
    return ok();
}

bool put(const rt::TableDecl& t) {
    rt::table(t).put();
    return ok();
}

bool add(const rt::TableDecl& t) {
    rt::table(t).add();
    return ok();
}

bool open(const rt::TableDecl& t, int mode) {
    rt::table(t).open(mode);
    return ok() || rt::table_error() == rt::code::already_open;
}

bool create(const rt::TableDecl& t) {
    rt::table(t).create();
    return ok();
}

void close(const rt::TableDecl& t) { rt::table(t).close(); }

std::string text(const rt::TableDecl& t, const char* field) { return rt::table(t).field(field).text(); }

std::string file_name(const rt::TableDecl& t) { return rt::table(t).file_name(); }

}  // namespace services::records
