#pragma once
// The configuration program's own procedures by name.
#include <span>

#include "common/services/registry.h"

namespace config {

std::span<const services::Procedure> procedures();

}  // namespace config
