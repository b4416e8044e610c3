#pragma once
// The analyses of the resource request archive: reports started from the
// Reports menu.
#include <span>

#include "common/services/registry.h"

// The archive counted by department, by customer and in one summary line:
// each process rebuilds its work table and starts its report by name, so
// each program that runs them prints through its own PRTDPANL, PRTCSANL and
// PRTRSMAL.
void BLDTMDPT();
void BLDTMCUS();
void BLDRQSUM();
// The asset program's reports of them.
void PRTDPANL();
void PRTCSANL();
void PRTRSMAL();

namespace assets {

// The three builders, for the programs that run them.
std::span<const services::Procedure> request_analyses();

}  // namespace assets
