/*
 * Deletes the hardware and software lines of one request inside a single transaction. clear_lines
 * does the work for one table and SYSRRCLN commits when both succeeded.
 */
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

bool clear_lines(rt::Table& t, const rt::FieldRef& number, std::int64_t request) {
    // Positions are gathered first and the records erased after the view is closed, so the deletes
    // cannot disturb the reading.
    std::vector<std::string> rows;
    rt::View v(t, {}, t.order(), rt::where::eq(rt::field(number), request));
    v.open();
    if (!ok()) return false;
    v.set();
    for (v.next(); ok(); v.next()) rows.push_back(v.position());
    // The loop stops at any error; just the end of the records means that every line was seen.
    const bool read = rt::table_error() == rt::code::end_of_records;
    v.close();
    if (!read) return false;
    for (const std::string& p : rows) {
        if (!t.get_position(p)) {
            if (rt::table_error() == rt::code::not_found) continue;  // gone meanwhile
            return false;
        }
        t.erase();
        if (!ok()) return false;
    }
    return true;
}

}  // namespace

bool SYSRRCLN(std::int64_t request) {
    services::TableUses uses{&FILERRHW, &FILERRSW};
    rt::Table& hard = rt::table(FILERRHW);
    rt::Table& soft = rt::table(FILERRSW);
    rt::Transaction tx({&hard, &soft});
    if (!tx) return false;
    // The first failure skips the rest, commit included.
    return clear_lines(hard, RHW.REQNUM, request) && clear_lines(soft, RSW.REQNUM, request) && tx.commit();
}
