#pragma once
// The systems and hub ports of a workstation, printer, modem or device:
// the list UPDSYST2 and its form FORMSYS2.
#include <cstdint>

// Open-window counter of the list (program-wide); the hub form reads it.
extern std::int32_t MDICONTROL_UPDSYST2;

// Started on its own thread by an asset form's "Assigned Systems" button,
// with ASIDHOLD the asset's id and ASTYHOLD its kind (3 workstation,
// 4 printer, 5 modem, 6 device); the list keeps the asset it was started
// for. While it is open OPN_FLAG1 is 1.
void UPDSYST2();
