#pragma once
// The one-page printouts of the call and ticket forms, each started on a
// thread of its own and printing the record buffer it started with.
void PRTHCALL();
void PRTMCALL();  // PRTHCALL's page with mm/dd/yyyy dates
void PRTSUPRT();
void PRTSCHED();

namespace service {
// The help desk's own pages of an archived call (CALNHOLD) and ticket
// (SUPTHOLD): three beeps and no page when the row is gone.
void PRTACALL();
void PRTASUPT();
}  // namespace service
