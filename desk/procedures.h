#pragma once
// The procedures of the desk room by name: the archived calls and tickets.
// Each program prints an archived call or ticket in its own look, so
// PRTACALL and PRTASUPT are in each program's own table.
#include <span>

#include "common/services/registry.h"

namespace desk {

std::span<const services::Procedure> procedures();

}  // namespace desk
