#pragma once
// The support tickets: the lists UPDSSPRT (due tickets), UPDSASSN (the
// signed-on user's due tickets) and UPDSSCHD (tickets planned for a later
// day), the ticket form FORMSUPT and the schedule form FORMSCHD.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDSSPRT, MDICONTROL_UPDSASSN, MDICONTROL_UPDSSCHD;

void UPDSSPRT();
void UPDSASSN();
void UPDSSCHD();
// Called with GLOBALREQUEST 1 or 2 (3 is refused); answers 2 after every way out.
void FORMSUPT();
// Called with GLOBALREQUEST 1, 2 or 3; a delete answers 1 when it removed the
// ticket, every other way out 2.
void FORMSCHD();
