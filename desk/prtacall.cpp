// PRTACALL, PRTASUPT: one archived call or ticket on one page, straight to
// the current printer, in this program's look: the help desk's page without
// its "Resolution" group.
#include "desk/desk_pages.h"
#include "desk/history.h"

void PRTACALL() { assets::print_desk_page(assets::DeskPage::ArchivedCall, assets::kWithoutResolution); }
void PRTASUPT() { assets::print_desk_page(assets::DeskPage::ArchivedTicket, assets::kWithoutResolution); }
