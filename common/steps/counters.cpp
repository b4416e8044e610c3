#include "common/steps/counters.h"

#include "common/dictionary/layer.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace steps {

std::optional<std::int32_t> next_number(const rt::FieldRef& counter) { return next_number(counter, {}); }

namespace {

// True when a record of one of the tables holds the number; a read that
// fails otherwise counts as held, so no number is given twice.
bool held(const CounterRules& rules, std::int32_t number) {
    for (const Held& h : rules.held) {
        rt::Table& x = rt::table(*h.number.table);
        x.clear();
        rt::field(h.number).set(std::int64_t{number});
        x.get(h.key);
        if (rt::table_error() != rt::code::not_found) return true;
    }
    return false;
}

}  // namespace

std::optional<std::int32_t> next_number(const rt::FieldRef& counter, const CounterRules& rules) {
    rt::Table& t = rt::table(*counter.table);
    rt::Transaction tx({&t});
    if (!tx) return std::nullopt;
    t.clear();
    t.set();
    t.next();
    if (rt::table_error() != 0) return std::nullopt;
    const rt::Field f = rt::field(counter);
    auto step = [&](std::int64_t n) {
        return static_cast<std::int32_t>(rules.wrap_after && n >= rules.wrap_after ? 1 : n + 1);
    };
    std::int32_t next = step(f.integer());
    // Every number held: none is given (the layer's error says nothing, so
    // the caller's warning names no cause).
    for (std::int64_t tries = 0; held(rules, next); ++tries) {
        if (rt::table_error() != rt::code::none && rt::table_error() != rt::code::not_found) return std::nullopt;
        if (rules.wrap_after && tries >= rules.wrap_after) return std::nullopt;
        next = step(next);
    }
    f.set(std::int64_t{next});
    t.put();
    if (rt::table_error() != 0 || !tx.commit()) return std::nullopt;
    return next;
}

}  // namespace steps
