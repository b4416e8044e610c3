#pragma once
// The workstation's solutions cache FILETYSS: the solutions of the master
// FILESSDB used within the last 90 days, built at sign-on (BLDASOLU, which
// also purges older solutions when the company profile asks) and written
// back into the master at every rebuild and at exit (BLDSSOLU).
#include <cstdint>

void BLDASOLU();
void BLDSSOLU();

namespace service {
// The state of a cache row (TSS:TYNUM).
namespace solution_mark {
inline constexpr std::int16_t Unchanged = 0, Used = 1, Changed = 2;
}
inline constexpr int kSolutionDays = 90;
}  // namespace service
