#pragma once
// A system's devices of one kind, called by FORMSYSTM for the system it
// shows (SYSNHOLD): UPDSYWKS, UPDSYPRT, UPDSYMDM and UPDSYDEV.
#include <cstdint>

void UPDSYWKS();
void UPDSYPRT();
void UPDSYMDM();
void UPDSYDEV();
