#pragma once
// What vlmadmin chooses of the shared rooms' options.
#include "purges/purges.h"

namespace vlmadmin {

struct Choices {
    static constexpr purges::Choices kPurges{.archives = true};
};

}  // namespace vlmadmin
