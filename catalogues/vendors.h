#pragma once
// The vendor master: its list and its form.
#include <cstdint>

void UPDVENDR();
void FORMVNDR();
