#pragma once
// The procedures of the desk room by name: the archived calls and tickets.
// Each program prints an archived call or ticket in its own look, so
// PRTACALL and PRTASUPT are in each program's own table.
#include <span>

#include "common/services/registry.h"

namespace desk {

// As `build` runs them: the decision-support program's customer archive and
// ticket view are its own.
std::span<const services::Procedure> procedures(services::Build build = services::Build::Assets);

}  // namespace desk
