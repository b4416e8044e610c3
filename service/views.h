#pragma once
// What the help desk shows of a caller's systems: the customer system
// profiles of a call or ticket (UPDCSPRF2). A workstation's software and
// peripheral lists are the asset-forms room's, in this program's build.
#include <cstdint>

// Called on the form's thread after its customer look-up set CUSTNAME and
// CUSTNUM: the profiles whose customer name is CUSTNAME.
void UPDCSPRF2();
