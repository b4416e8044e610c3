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

// How a counter goes on past its last number and what it steps over.
struct CounterRule {
    // 0: the counter only grows; else the number after `wrap_after` is 1.
    std::int32_t wrap_after = 0;
    // Keys led by a document number (RQT_RQ_KEY, CLQ_RQ_KEY): a number one
    // of them still holds is skipped, so a wrapped counter never hands out
    // a number a stored document keeps. Their tables must be open; their
    // record buffers are left as they were.
    std::vector<rt::Key> held{};
};

// The next number of the counter `counter` (STP.COUNTAST), written back
// before it is answered; none when the counter could not be read or its
// write did not commit (the table layer's error says why), or when every
// number is held. Inside a transaction the caller holds it joins that one,
// and the number holds only when the caller's commit does.
std::optional<std::int32_t> next_number(const rt::FieldRef& counter, const CounterRule& rule = {});

}  // namespace steps
