/*
 * Numbers a resource request, totals its lines and moves it to the archive. The totals are added
 * up from the line tables at each call. The archive step works through the buffers of both request
 * tables and hands back the first table error, leaving roll-back to the caller, who can then have
 * the failure worded as a warning.
 */
#include "assets/requests/request_steps.h"

#include <cstring>
#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/cascade.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/steps/counters.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace requests {

std::optional<std::int32_t> next_request_number() {
    return steps::next_number(STP.COUNTRQT, {kLastRequestNumber, {RQT_RQ_KEY, CLQ_RQ_KEY}});
}

namespace {

double sum_lines(const rt::Key& key, const rt::FieldRef& number, const rt::FieldRef& total, std::int32_t request) {
    rt::Table& t = rt::table(*key.table);
    const rt::FieldRef fields[] = {number, total};
    // The filter lets the read take the request's lines alone, not a
    // batch that runs on into the next requests'.
    rt::View v(t, key, fields, rt::where::eq(t.field(number), std::int64_t{request}));
    v.open();
    t.clear();
    // Clearing first leaves the other fields empty, so the view is positioned by the request
    // number alone. The line table's buffer is overwritten here and by each read; a request
    // without lines sums to 0.
    rt::field(number).set(std::int64_t{request});
    v.set_value();
    double sum = 0;
    for (v.next(); rt::table_error() == 0 && rt::field(number).integer() == request; v.next())
        sum += rt::field(total).real();
    v.close();
    return sum;
}

}  // namespace

double requested_total(std::int32_t request) {
    return sum_lines(RHW_RQ_KEY, RHW.REQNUM, RHW.ITMTOTAL, request) +
           sum_lines(RSW_RQ_KEY, RSW.REQNUM, RSW.ITMTOTAL, request);
}

int archive_request(bool stored) {
    rt::Table& open = rt::table(FILERQST);
    rt::Table& closed = rt::table(FILECLRQ);
    // The whole record is saved because the clear and the read below overwrite the buffer; the
    // number is kept apart to find the row again.
    const std::string request(open.record(), static_cast<std::size_t>(FILERQST.buffer_length()));
    const std::int32_t number = RQT->REQNUM;
    closed.clear();
    dict::copy_whole(FILECLRQ, FILERQST);
    cascade::close_archived(cascade::kRequests);
    closed.add();
    int e = rt::table_error();
    // The open row is deleted only after the archive row was added, so a failed add leaves it
    // stored.
    if (e == 0 && stored) {
        open.clear();
        RQT->REQNUM = number;
        open.get(RQT_RQ_KEY);
        e = rt::table_error();
        if (e == 0) {
            open.erase();
            e = rt::table_error();
        }
    }
    // Reached after success and failure alike, so the caller's form still shows its request.
    std::memcpy(open.record(), request.data(), request.size());
    return e;
}

void report_write_failure(const rt::TableDecl& table, int error, int key) {
    // The key is a position in the table's key list, so with three keys 0 to 2 can be named; -1 or
    // 3 falls through to the general warning.
    if (error == rt::code::duplicate && key >= 0 && key < static_cast<int>(table.keys().size())) {
        STANDARDWARNING(warn::DuplicateKey, table.qualified(table.keys()[static_cast<std::size_t>(key)]));
        return;
    }
    STANDARDWARNING(warn::InsertError);
}

}  // namespace requests
