#pragma once
// The archived resource requests: their lists and views, and the prints of
// an open or archived request (the request's number in REQNHOLD).
#include <cstdint>

// Every archived request; the archived requests of the customer of the
// request in the FILERQST buffer.
void ARCHRSRQ();
void ARCHRSRQ2();
// One archived request: the selected row of a list; the request numbered
// REQNHOLD.
void DISPREQT();
void DISPREQT2();

// The open request numbered REQNHOLD with its hardware and software lines;
// the archived one.
void PRTREQST();
void PRTREQHW();
void PRTREQSW();
void PRTARQST();
