#pragma once
// The hardware and software inventory: the item lists and forms, started
// from the frame's menus, and the inventory reports.
#include <cstdint>

void UPDHRWARE();
void UPDSFWARE();
void FORMHRDW();
void FORMSOFW();
void PRTHARDW();
void PRTSOFTW();

extern std::int32_t MDICONTROL_UPDHRWARE;
extern std::int32_t MDICONTROL_UPDSFWARE;
