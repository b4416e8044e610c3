#pragma once
// The resource requests: their list and their form.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDRESRQ;

void UPDRESRQ();
void FORMREQT();
