#pragma once
// Document counters of the company profile (STP:COUNTAST for asset ids,
// STP:COUNTRQT, STP:COUNTORD ... for requests and orders): the next number
// is read, incremented and written in one short transaction of its own, so
// two stations never take the same number and a number once taken is never
// given again.
#include <cstdint>
#include <optional>
#include <vector>

#include "common/dictionary/decl.h"

namespace steps {

// The next number of the counter `counter` (STP.COUNTAST), written back
// before it is answered; none when the counter could not be read or its
// write did not commit (the table layer's error says why). Inside a
// transaction the caller holds it joins that one, and the number holds only
// when the caller's commit does.
std::optional<std::int32_t> next_number(const rt::FieldRef& counter);

// A document number that is kept in tables of its own (calls, tickets):
// after `wrap_after` the counter starts again at 1, and a number still held
// by a record of one of `held` (a number field and a unique key it leads)
// is passed over, in the same transaction.
struct Held {
    rt::FieldRef number;
    rt::Key key;
};
struct CounterRules {
    std::int32_t wrap_after = 0;  // 0: no wrap
    std::vector<Held> held;
};
std::optional<std::int32_t> next_number(const rt::FieldRef& counter, const CounterRules& rules);

}  // namespace steps
