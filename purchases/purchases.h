#pragma once
// The purchase requests' notes, prints and archive: what the assets program
// and the vendor form of the administration program start.
#include <cstdint>

// An open purchase request's notes edited in the form's buffer; an archived
// one's, read only.
void BLDPNOTE();
void DISPNOTE();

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
void ARCHPRRQ();
void ARCHPRRQ1();
void ARCHPRRQ3();
void DISPPRQT();
void DISPPRDT();
