#pragma once
// The hardware and software asset registers: one list window per asset
// table, each started on its own thread from the frame's menus and toolbar
// and from the company profile windows.
#include <cstdint>

void UPDSERVR();
void UPDNHUBS();  // refuses to open while a list assigning hub ports is open (OPN_FLAG1)
void UPDPRINTR();
void UPDMODEM();
void UPDDEVIC();
void UPDMONTR();
void UPDWKSSW();
void UPDNETSW();
