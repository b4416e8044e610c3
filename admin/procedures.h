#pragma once
// The procedures of admin/ that programs start by name.
#include <span>

#include "common/services/registry.h"

namespace admin {

std::span<const services::Procedure> procedures();

}  // namespace admin
