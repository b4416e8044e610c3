#include "common/services/customer_numbers.h"

#include <cstring>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace services {

Numbered add_numbered_customer() {
    rt::Table& cdb = dict::table(FILECSDB);
    const std::vector<char> row(cdb.record(), cdb.record() + cdb.record_length());
    const bool own = !rt::in_transaction();
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (own) {
            rt::begin_transaction({&cdb}, 2.0);
            if (rt::table_error() == rt::code::locked) continue;
            if (rt::table_error() != rt::code::none) return Numbered::failed;
        }
        // The highest number, read under the write lock: no other station
        // can take it before our add commits.
        cdb.clear();
        cdb.set(dict::layer_key(CDB_ID_KEY));
        cdb.previous();
        std::int64_t highest = 0;
        if (rt::table_error() == rt::code::none) highest = cdb.field("CNUM").integer();
        const bool read = rt::table_error() == rt::code::none || rt::table_error() == rt::code::end_of_records;
        std::memcpy(cdb.record(), row.data(), row.size());
        if (!read) {
            if (own) rt::rollback();
            return Numbered::failed;
        }
        if (highest >= kHighestCustomerNumber) {
            if (own) rt::rollback();
            return Numbered::refused;
        }
        cdb.field("CNUM").set(highest + 1);
        cdb.add();
        if (rt::table_error() == rt::code::none) {
            if (!own) return Numbered::added;
            rt::commit();
            if (rt::table_error() == rt::code::none) return Numbered::added;
            continue;
        }
        const int error = rt::table_error();
        if (own) rt::rollback();
        if (error != rt::code::duplicate || !own) return Numbered::failed;
        cdb.field("CNUM").set(std::int64_t{0});
    }
    return Numbered::failed;
}

void refuse_customer_number() {
    rt::message("The customer cannot be added: customer numbers go no higher than 32767.", "Customer Number Error",
                rt::Icon::Exclamation);
}

}  // namespace services
