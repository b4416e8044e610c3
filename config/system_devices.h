#pragma once
// A system's devices of one kind, called by FORMSYSTM for the system it
// shows (SYSNHOLD): UPDSYWKS, UPDSYPRT, UPDSYMDM and UPDSYDEV.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDSYWKS;
extern std::int32_t MDICONTROL_UPDSYPRT;
extern std::int32_t MDICONTROL_UPDSYMDM;
extern std::int32_t MDICONTROL_UPDSYDEV;

void UPDSYWKS();
void UPDSYPRT();
void UPDSYMDM();
void UPDSYDEV();
