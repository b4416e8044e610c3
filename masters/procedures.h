#pragma once
// The procedures of the masters room by name, as `build` runs them: the
// administration program keeps departments with a list of its own.
#include <span>

#include "common/services/registry.h"

namespace masters {

std::span<const services::Procedure> procedures(services::Build build);

}  // namespace masters
