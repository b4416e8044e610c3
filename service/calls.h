#pragma once
// The help-desk calls: the list UPDHDESK of the open calls and the call
// form FORMDESK that opens, works, transfers and closes one.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDHDESK;

void UPDHDESK();
// Called with GLOBALREQUEST 1 or 2 (3 is refused); answers 2 after every way out.
void FORMDESK();
