// The one-page printouts of a call and of a ticket, from the forms' print
// buttons: PRTHCALL (the call form's call; PRTMCALL the same with
// four-digit years), PRTSUPRT (the ticket form's ticket) and PRTSCHED (the
// schedule form's). Each prints the record buffer it started with, saved or
// not. PRTACALL and PRTASUPT print an archived call or ticket on the same
// page, with its closing facts in the header.
#include "service/prints.h"

#include "desk/desk_pages.h"

using desk::DeskPage;

void PRTHCALL() { desk::print_desk_page(DeskPage::Call); }
void PRTMCALL() { desk::print_desk_page(DeskPage::Call, {.dates = "@d2"}); }
void PRTSUPRT() { desk::print_desk_page(DeskPage::Ticket); }
void PRTSCHED() { desk::print_desk_page(DeskPage::ScheduledTicket); }

namespace service {

void PRTACALL() { desk::print_desk_page(DeskPage::ArchivedCall); }
void PRTASUPT() { desk::print_desk_page(DeskPage::ArchivedTicket); }

}  // namespace service
