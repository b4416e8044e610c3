#pragma once
// A shared room's entries for one program's choices. Each entry that varies
// carries the choices as its row, so the entries of one choices value are
// made once and kept: the choices are constants, one per program.
#include <map>
#include <span>
#include <vector>

#include "common/services/registry.h"

namespace services {

template <class Choices>
std::span<const Procedure> entries_for(const Choices& choices, std::vector<Procedure> (*make)(const Choices&)) {
    static std::map<const Choices*, std::vector<Procedure>> made;
    auto [at, fresh] = made.try_emplace(&choices);
    if (fresh) at->second = make(choices);
    return at->second;
}

// The choices an entry carries, as its room's type.
template <class Choices>
const Choices& chosen(const void* row) {
    return *static_cast<const Choices*>(row);
}

}  // namespace services
