#pragma once
// The IP address database: the list UPDIPADR over FILEIPAD.
#include <cstdint>

// Started on its own thread from the frame's "&IP Address Database".
void UPDIPADR();
