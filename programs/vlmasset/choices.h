#pragma once
// What vlmasset chooses of the shared rooms' options.
#include "analyses/procedures.h"

namespace vlmasset {

struct Choices {
    static constexpr analyses::Choices kAnalyses{.requests = true};
};

}  // namespace vlmasset
