#pragma once
// The company asset profiles (counts of the asset tables) and the hardware
// and software asset summaries: one row per model or title with the number
// of assets bearing it, rebuilt on this workstation when asked, then listed
// or printed.
#include <cstdint>

void FORMHWAP();
void FORMSWAP();
void BLDHWAST();
void BLDSWAST();
void UPDHWAST();
void UPDSWAST();
void FORMHWAS();
void FORMSWAS();
void PRTHWAST();
void PRTSWAST();

extern std::int32_t MDICONTROL_UPDHWAST;
extern std::int32_t MDICONTROL_UPDSWAST;
