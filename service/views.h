#pragma once
// What the help desk shows of a caller's systems: the customer system
// profiles of a call or ticket (UPDCSPRF2), and a workstation's software
// and peripheral lists, this program's builds of the assets program's lists
// of the same names.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDCSPRF2;

// Called on the form's thread after its customer look-up set CUSTNAME and
// CUSTNUM: the profiles whose customer name is CUSTNAME.
void UPDCSPRF2();

namespace service {

// Called on the workstation view's thread after it set CLIENTID and
// CLIENTHLD; each keeps the workstation it opened for.
void ILNDWKSW1();
void ILNDMNTR1();
void ILNDMODM1();
void ILNDPRTR1();
void ILNDDEVC1();
// Called by the software list with GLOBALREQUEST 1, 2 or 3: shows or
// deletes one installation, never writes it.
void FORMIWKSW();

}  // namespace service
