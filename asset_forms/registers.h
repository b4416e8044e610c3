#pragma once
// The hardware and software asset registers: one list window per asset
// table, each started on its own thread from the frame's menus and toolbar
// and from the company profile windows.
#include <cstdint>

// Open-window counters of the registers (program-wide).
extern std::int32_t MDICONTROL_UPDSERVR, MDICONTROL_UPDNHUBS, MDICONTROL_UPDPRINTR, MDICONTROL_UPDMODEM,
    MDICONTROL_UPDDEVIC, MDICONTROL_UPDMONTR, MDICONTROL_UPDWKSSW, MDICONTROL_UPDNETSW;

void UPDSERVR();
void UPDNHUBS();  // refuses to open while a list assigning hub ports is open (OPN_FLAG1)
void UPDPRINTR();
void UPDMODEM();
void UPDDEVIC();
void UPDMONTR();
void UPDWKSSW();
void UPDNETSW();
