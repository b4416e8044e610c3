#pragma once
// Controls the code refers to by name. A form names them in an enum whose
// values are their numbers, and adds each of them under its name, so that a
// control added or dropped before it stops the declaration at once rather
// than moving every hook onto its neighbour.
#include <string>
#include <type_traits>

#include "runtime/core/invariant.h"
#include "runtime/core/window_def.h"

namespace rt {

// The control added last is the one the name states: for a helper that adds
// a control together with its prompt.
template <class Name>
requires std::is_enum_v<Name>
void added(const WindowDef& d, Name name) {
    const int n = static_cast<int>(d.controls.size());
    if (n != static_cast<int>(name))
        broken("window definition", "\"" + d.title + "\" adds as control " + std::to_string(n) +
                                        " the control named as number " + std::to_string(static_cast<int>(name)));
}

template <class Name>
requires std::is_enum_v<Name>
int add(WindowDef& d, Name name, ControlDef c) {
    const int n = d.add(std::move(c));
    added(d, name);
    return n;
}

}  // namespace rt
