#pragma once
// The workstation register UPDWKSTAT over FILEWKST and its update form
// FORMWKST.
#include <cstdint>

// Started on its own thread from the frame's "&Workstations" and its button.
void UPDWKSTAT();

// Called on the register's thread with GLOBALREQUEST 1, 2 or 3.
void FORMWKST();
