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

namespace requests {

std::optional<std::int32_t> next_request_number() {
    return steps::next_number(STP.COUNTRQT, {kLastRequestNumber, {RQT_RQ_KEY, CLQ_RQ_KEY}});
}

int archive_request(bool stored) {
    rt::Table& open = rt::table(FILERQST);
    rt::Table& closed = rt::table(FILECLRQ);
    const std::string request(open.record(), static_cast<std::size_t>(FILERQST.buffer_length()));
    const std::int32_t number = RQT->REQNUM;
    closed.clear();
    dict::copy_whole(FILECLRQ, FILERQST);
    cascade::close_archived(cascade::kRequests);
    closed.add();
    int e = rt::table_error();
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
    std::memcpy(open.record(), request.data(), request.size());
    return e;
}

void report_write_failure(const rt::TableDecl& table, int error, int key) {
    if (error == rt::code::duplicate && key >= 0 && key < static_cast<int>(table.keys().size())) {
        STANDARDWARNING(warn::DuplicateKey, table.qualified(table.keys()[static_cast<std::size_t>(key)]));
        return;
    }
    STANDARDWARNING(warn::InsertError);
}

}  // namespace requests
