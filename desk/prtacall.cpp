// PRTACALL, PRTASUPT: one archived call or ticket on one page, straight to
// the current printer, in this program's look: the help desk's page without
// its "Resolution" group.
#include "desk/desk_pages.h"
#include "desk/history.h"

void PRTACALL() { desk::print_desk_page(desk::DeskPage::ArchivedCall, desk::kWithoutResolution); }
void PRTASUPT() { desk::print_desk_page(desk::DeskPage::ArchivedTicket, desk::kWithoutResolution); }
