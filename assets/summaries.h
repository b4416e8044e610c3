#pragma once
// The company asset profiles (counts of the asset tables) and the hardware
// and software asset summaries as lists (their builders and reports are
// inventory_reports/).
#include <cstdint>

void FORMHWAP();
void FORMSWAP();
void UPDHWAST();
void UPDSWAST();
void FORMHWAS();
void FORMSWAS();
