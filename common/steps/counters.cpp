#include "common/steps/counters.h"

#include <cstring>
#include <string>

#include "common/dictionary/layer.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace steps {

namespace {

// Whether a record of the key's table carries `number` in the key's first
// field; a read that fails otherwise counts as held, so no number is given twice.
bool held_by(const rt::Key& key, std::int32_t number) {
    rt::Table& t = rt::table(*key.table);
    t.clear();
    t.field(key.decl().components[0].field).set(std::int64_t{number});
    t.get(key);
    return rt::table_error() != rt::code::not_found;
}

}  // namespace

std::optional<std::int32_t> next_number(const rt::FieldRef& counter, const CounterRule& rule) {
    rt::Table& t = rt::table(*counter.table);
    rt::Transaction tx({&t});
    if (!tx) return std::nullopt;
    t.clear();
    t.set();
    t.next();
    if (rt::table_error() != 0) return std::nullopt;
    const rt::Field f = rt::field(counter);
    std::int64_t next = f.integer();
    auto step = [&] { next = rule.wrap_after && next >= rule.wrap_after ? 1 : next + 1; };
    step();
    if (!rule.held.empty()) {
        // The look-ups use the holding tables' buffers, which belong to the caller.
        std::vector<std::string> saved;
        for (const rt::Key& k : rule.held) {
            rt::Table& h = rt::table(*k.table);
            saved.emplace_back(h.record(), static_cast<std::size_t>(h.decl().buffer_length()));
        }
        const std::int64_t first = next;
        bool free = false;
        bool unreadable = false;
        for (std::int64_t tries = 0; !free && !unreadable; ++tries) {
            free = true;
            for (const rt::Key& k : rule.held)
                if (held_by(k, static_cast<std::int32_t>(next))) {
                    free = false;
                    unreadable = rt::table_error() != 0;  // give nothing rather than a number in doubt
                    if (unreadable) break;
                }
            if (free || unreadable) break;
            step();
            if (next == first || tries > 10'000'000) break;  // every number held
        }
        for (std::size_t i = 0; i < rule.held.size(); ++i)
            std::memcpy(rt::table(*rule.held[i].table).record(), saved[i].data(), saved[i].size());
        if (!free) return std::nullopt;
    }
    f.set(next);
    t.put();
    if (rt::table_error() != 0 || !tx.commit()) return std::nullopt;
    return static_cast<std::int32_t>(next);
}

}  // namespace steps
