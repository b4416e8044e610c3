#include "common/steps/counters.h"

#include "common/dictionary/layer.h"
#include "runtime/table/table.h"

namespace steps {

std::optional<std::int32_t> next_number(const rt::FieldRef& counter) {
    rt::Table& t = rt::table(*counter.table);
    rt::Transaction tx({&t});
    if (!tx) return std::nullopt;
    t.clear();
    t.set();
    t.next();
    if (rt::table_error() != 0) return std::nullopt;
    const rt::Field f = rt::field(counter);
    const auto next = static_cast<std::int32_t>(f.integer() + 1);
    f.set(std::int64_t{next});
    t.put();
    if (rt::table_error() != 0 || !tx.commit()) return std::nullopt;
    return next;
}

}  // namespace steps
