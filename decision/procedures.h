#pragma once
// The procedures of decision/ that programs start by name.
#include <span>

#include "common/services/registry.h"

namespace decision {

std::span<const services::Procedure> procedures();

}  // namespace decision
