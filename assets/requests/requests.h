#pragma once
// The resource requests: their list and their form, and the lists and forms
// of a request's hardware and software lines (the request's number in
// REQNHOLD).
#include <cstdint>

extern std::int32_t MDICONTROL_UPDRESRQ;
extern std::int32_t MDICONTROL_UPDREQHW;
extern std::int32_t MDICONTROL_UPDREQSW;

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
extern std::int32_t MDICONTROL_UPDPRRQT;
void UPDPRRQT();

// An open purchase request worked and closed (the list's buffer, change
// only), and its notes edited in that buffer.
void FORMPRQT();
void BLDPNOTE();

// A purchase request printed straight to the printer, as stored: the one
// numbered PRQTHOLD, or `number` (bound by a starter on a new thread). The
// archived variant prints the closing figures in place of the signatures.
void PRTPRQST();
void PRTAPRQT();
void print_purchase_request(std::int32_t number);
void print_archived_purchase_request(std::int32_t number);

// The purchase requests no longer open: every one, the vendor's in VNR's
// buffer, the customer's of the request in RQT's buffer; and the view of
// one of them with its notes and items.
extern std::int32_t MDICONTROL_ARCHPRRQ;
extern std::int32_t MDICONTROL_ARCHPRRQ1;
extern std::int32_t MDICONTROL_ARCHPRRQ3;
void ARCHPRRQ();
void ARCHPRRQ1();
void ARCHPRRQ3();
void DISPPRQT();
void DISPNOTE();
void DISPPRDT();
