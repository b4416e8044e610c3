#pragma once
// The procedures of the catalogues room by name: the manufacturer
// catalogues and the vendor master.
#include <span>

#include "common/services/registry.h"

namespace catalogues {

std::span<const services::Procedure> procedures();

}  // namespace catalogues
