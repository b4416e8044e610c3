#pragma once
// The support tickets: the lists UPDSSPRT (due tickets), UPDSASSN (the
// signed-on user's due tickets) and UPDSSCHD (tickets planned for a later
// day), the ticket form FORMSUPT and the schedule form FORMSCHD.
#include <cstdint>

void UPDSSPRT();
void UPDSASSN();
void UPDSSCHD();
// The due tickets of the user in FILEUSER's buffer (UPDSSPRT2) or of the
// category in FILECTSS's (UPDSSPRT3), as it stood when the list opened;
// called on the thread of the form showing that record.
void UPDSSPRT2();
void UPDSSPRT3();
// Called with GLOBALREQUEST 1 or 2 (3 is refused); answers 2 after every way out.
void FORMSUPT();
// Called with GLOBALREQUEST 1, 2 or 3; a delete answers 1 when it removed the
// ticket, every other way out 2.
void FORMSCHD();
