#pragma once
// The archived help-desk calls and support tickets: every one (ARCHHPDK,
// ARCHSSPT, from the frame), those of the open call's or ticket's customer
// (ARCHHPDK2, ARCHSSPT2), of the user in FILEUSER's buffer (ARCHHPDK4,
// ARCHSSPT4) or of the category in FILECTSS's (ARCHHPDK5, ARCHSSPT5). The
// filtered lists are called on the thread of the form showing that record
// and keep the value it held when they opened. They only view.
#include <cstdint>

void ARCHHPDK();
void ARCHSSPT();
void ARCHHPDK2();
void ARCHSSPT2();
void ARCHHPDK4();
void ARCHSSPT4();
void ARCHHPDK5();
void ARCHSSPT5();
