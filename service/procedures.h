#pragma once
// The procedures of service/ that programs start by name.
#include <span>

#include "common/services/registry.h"

namespace service {

std::span<const services::Procedure> procedures();

}  // namespace service
