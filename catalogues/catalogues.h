#pragma once
// The manufacturer catalogues and each manufacturer's models or titles.
// The manufacturer lists are started from the frame's menus; the model and
// title lists are called from a saved manufacturer's form with its number,
// which they keep for as long as they are open.
#include <cstdint>

void UPDHARDW1();
void UPDSOFTW1();
void FORMCTHW();
void FORMCTSW();
void UPDTYPHW(std::int32_t manufacturer);
void UPDTYPSW(std::int32_t manufacturer);
void FORMTYHW(std::int32_t manufacturer);
void FORMTYSW(std::int32_t manufacturer);
