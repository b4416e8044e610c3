#pragma once
// The procedures of the purchases room by name: the purchase requests'
// notes, prints, archive lists and views.
#include <span>

#include "common/services/registry.h"

namespace purchases {

std::span<const services::Procedure> procedures();

}  // namespace purchases
