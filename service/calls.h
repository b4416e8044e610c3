#pragma once
// The help-desk calls: the list UPDHDESK of the open calls and the call
// form FORMDESK that opens, works, transfers and closes one; UPDMYCAL and
// FORMMYCL, the same on the signed-on user's own calls, change only.
#include <cstdint>

namespace ui {
struct BrowseDecl;
}

void UPDHDESK();
// The open calls of the user in FILEUSER's buffer (UPDHDESK2) or of the
// category in FILECTSS's (UPDHDESK3), as it stood when the list opened;
// called on the thread of the form showing that record.
void UPDHDESK2();
void UPDHDESK3();
// Called with GLOBALREQUEST 1 or 2 (3 is refused); answers 2 after every way out.
void FORMDESK();
void UPDMYCAL();
// Called with GLOBALREQUEST 2 (1 and 3 are refused before it opens); answers 2.
void FORMMYCL();

namespace service {
// UPDHDESK's list as it declares it, for the lists that show fewer calls.
ui::BrowseDecl call_list();
}  // namespace service
