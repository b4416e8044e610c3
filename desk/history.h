#pragma once
// A customer's archived help-desk calls and support tickets: the lists the
// customer database form's two history buttons call, the read-only view of
// one archived record, and its one-page print.
#include <cstdint>

// Called on the customer form's thread: the archive of the customer whose
// name the form's record holds as the list opens.
void ARCHHPDK3();
void ARCHSSPT3();
// Called by their lists with GLOBALREQUEST 2; they only view.
void DISPDESK();
void DISPSUPT();
// Started on a thread of their own by the views' Print: the record numbered
// CALNHOLD or SUPTHOLD, one page straight to the current printer.
void PRTACALL();
void PRTASUPT();

namespace desk {

enum class Archive : std::uint8_t { Calls, Tickets };

// The customer's archive and the view of one archived record, on the review
// windows' layout where `review`; the procedures above are on the plain one.
void run_customer_archive(Archive kind, bool review);
void run_archive_view(Archive kind, bool review);

}  // namespace desk
