#pragma once
// The vendor master: its list and its form.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDVENDR;
void UPDVENDR();
void FORMVNDR();
