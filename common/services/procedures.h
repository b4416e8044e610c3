#pragma once
// The procedures of common/services that programs start by name.
#include <span>

#include "common/services/registry.h"

namespace services {

std::span<const Procedure> procedures();

}  // namespace services
