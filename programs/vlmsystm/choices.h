#pragma once
// What vlmsystm chooses of the shared rooms' options.
#include "purges/purges.h"

namespace vlmsystm {

struct Choices {
    // A message the purge cannot delete is left for the next purge, untold.
    static constexpr purges::Choices kPurges{.tell_left = false};
};

}  // namespace vlmsystm
