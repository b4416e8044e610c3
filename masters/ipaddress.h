#pragma once
// The IP address database: the list UPDIPADR over FILEIPAD.
#include <cstdint>

// Open-window counter of the list (program-wide).
extern std::int32_t MDICONTROL_UPDIPADR;

// Started on its own thread from the frame's "&IP Address Database".
void UPDIPADR();
