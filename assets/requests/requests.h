#pragma once
// The resource requests: their list and their form, and the lists and forms
// of a request's hardware and software lines (the request's number in
// REQNHOLD).
#include <cstdint>

#include "purchases/purchases.h"

void UPDRESRQ();
void FORMREQT();
void UPDREQHW();
void UPDREQSW();
void FORMRQHW();
void FORMRQSW();

// Purchase requests from the request numbered REQNHOLD (GFLAG1 1 when any
// was made, the request then archived), and one purchase request item,
// changed, posted into inventory or deleted.
void BLDPRQST();
void FORMPRDT();

// The purchase requests not archived.
void UPDPRRQT();

// An open purchase request worked and closed (the list's buffer, change
// only); its notes, its print and its archive are purchases/.
void FORMPRQT();
