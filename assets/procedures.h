#pragma once
// The procedures of assets/ that programs start by name.
#include <span>

#include "common/services/registry.h"

namespace assets {

std::span<const services::Procedure> procedures();

}  // namespace assets
