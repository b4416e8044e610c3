#pragma once
// The configuration program's databases: the system configuration (every
// hub assignment: UPDCONFG and its form FORMCONFG) and the customer systems
// profiles (UPDCSSYS1 over all, UPDCSSYS2 over the system FORMSYSTM shows).
#include <cstdint>

void UPDCONFG();
// Called by UPDCONFG with GLOBALREQUEST 1, 2 or 3: serves only 2.
void FORMCONFG();
void UPDCSSYS1();
// Called by FORMSYSTM on its thread with its system in FILESYSM's buffer.
void UPDCSSYS2();
