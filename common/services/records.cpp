#include "common/services/records.h"

#include "common/dictionary/decl.h"
#include "common/dictionary/layer.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace services::records {
namespace {
bool ok() { return rt::table_error() == rt::code::none; }
}  // namespace

void clear(const dict::TableDecl& t) { dict::table(t).clear(); }

bool read_first(const dict::TableDecl& t) {
    rt::Table& x = dict::table(t);
    x.clear();
    x.set();
    x.next();
    return ok();
}

bool get(const dict::KeyRef& key) {
    dict::table(*key.table).get(dict::layer_key(key));
    return ok();
}

bool put(const dict::TableDecl& t) {
    dict::table(t).put();
    return ok();
}

bool add(const dict::TableDecl& t) {
    dict::table(t).add();
    return ok();
}

bool open(const dict::TableDecl& t, int mode) {
    dict::table(t).open(mode);
    return ok() || rt::table_error() == rt::code::already_open;
}

bool create(const dict::TableDecl& t) {
    dict::table(t).create();
    return ok();
}

void close(const dict::TableDecl& t) { dict::table(t).close(); }

std::string text(const dict::TableDecl& t, const char* field) { return dict::table(t).field(field).text(); }

std::string file_name(const dict::TableDecl& t) { return dict::table(t).file_name(); }

}  // namespace services::records
