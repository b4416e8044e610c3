#pragma once
// The review of the suite's users: the list UPDUINFO and the view FORMUINF,
// from which a user's open and archived calls and tickets are reached.
// Neither writes a user.
#include <cstdint>

// Started on its own thread from the frame.
void UPDUINFO();
// Called with GLOBALREQUEST 1, 2 or 3 on the user in the FILEUSER buffer;
// every request shows the same view; answers 2.
void FORMUINF();
