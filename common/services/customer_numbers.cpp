#include "common/services/customer_numbers.h"

#include <cstring>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace services {

namespace {

// Inside the transaction: the highest number read and the row in the buffer
// added under the next one.
Numbered add_next(rt::Table& cdb, const std::vector<char>& row) {
    cdb.clear();
    cdb.set(CDB_ID_KEY);
    cdb.previous();
    std::int64_t highest = 0;
    if (rt::table_error() == rt::code::none) highest = CDB->CNUM;
    const bool read = rt::table_error() == rt::code::none || rt::table_error() == rt::code::end_of_records;
    std::memcpy(cdb.record(), row.data(), row.size());
    if (!read) return Numbered::failed;
    if (highest >= kHighestCustomerNumber) return Numbered::refused;
    CDB->CNUM = static_cast<std::int32_t>(highest + 1);
    cdb.add();
    return rt::table_error() == rt::code::none ? Numbered::added : Numbered::failed;
}

}  // namespace

Numbered add_numbered_customer() {
    rt::Table& cdb = rt::table(FILECSDB);
    const std::vector<char> row(cdb.record(), cdb.record() + cdb.record_length());
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The highest number is read under the write lock: no other station
        // can take it before our add commits.
        rt::Transaction tx({&cdb});
        if (!tx) {
            if (rt::table_error() == rt::code::locked) continue;
            return Numbered::failed;
        }
        const Numbered n = add_next(cdb, row);
        if (tx.joined()) {
            // The caller's transaction: the caller decides what a failure
            // undoes; one that can no longer commit keeps no number.
            if (!tx.commit()) return Numbered::failed;
            return n;
        }
        if (n == Numbered::added) {
            if (tx.commit()) return n;
            continue;
        }
        // Another station took the number first: read again.
        if (n != Numbered::failed || rt::table_error() != rt::code::duplicate) return n;
    }
    return Numbered::failed;
}

void refuse_customer_number() {
    rt::message("The customer cannot be added: customer numbers go no higher than 32767.", "Customer Number Error",
                rt::Icon::Exclamation);
}

}  // namespace services
