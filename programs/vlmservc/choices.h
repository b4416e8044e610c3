#pragma once
// What vlmservc chooses of the shared rooms' options.
#include "analyses/procedures.h"

namespace vlmservc {

struct Choices {
    static constexpr analyses::Choices kAnalyses{.desk = true};
};

}  // namespace vlmservc
