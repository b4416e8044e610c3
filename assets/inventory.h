#pragma once
// The hardware and software inventory: the item lists and forms, started
// from the frame's menus (their reports are inventory_reports/).
#include <cstdint>

void UPDHRWARE();
void UPDSFWARE();
void FORMHRDW();
void FORMSOFW();
