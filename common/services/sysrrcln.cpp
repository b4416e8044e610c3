#include "common/services/sysrrcln.h"

#include <string>
#include <vector>

#include "common/dictionary/layer.h"
#include "common/dictionary/requests.h"
#include "common/services/checkopen.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

bool ok() { return rt::table_error() == rt::code::none; }

bool clear_lines(rt::Table& t, std::int64_t request) {
    std::vector<std::string> rows;
    rt::View v(t, {}, t.order(), rt::where::eq(t.field("REQNUM"), request));
    v.open();
    if (!ok()) return false;
    v.set();
    for (v.next(); ok(); v.next()) rows.push_back(v.position());
    const bool read = rt::table_error() == rt::code::end_of_records;
    v.close();
    if (!read) return false;
    for (const std::string& p : rows) {
        t.get_position(p);
        if (rt::table_error() == rt::code::not_found) continue;
        if (ok()) t.erase();
        if (!ok()) return false;
    }
    return true;
}

}  // namespace

bool SYSRRCLN(std::int64_t request) {
    services::TableUses uses{&FILERRHW, &FILERRSW};
    rt::Table& hard = dict::table(FILERRHW);
    rt::Table& soft = dict::table(FILERRSW);
    const bool own = !rt::in_transaction();
    if (own) {
        rt::begin_transaction({&hard, &soft}, 2.0);
        if (!ok()) return false;
    }
    const bool done = clear_lines(hard, request) && clear_lines(soft, request);
    if (own) {
        if (done) rt::commit();
        else rt::rollback();
        return done && ok();
    }
    return done;
}
