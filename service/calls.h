#pragma once
// The help-desk calls: the list UPDHDESK of the open calls and the call
// form FORMDESK that opens, works, transfers and closes one; UPDMYCAL and
// FORMMYCL, the same on the signed-on user's own calls, change only.
#include <cstdint>

namespace ui {
struct BrowseDecl;
}

extern std::int32_t MDICONTROL_UPDHDESK;
extern std::int32_t MDICONTROL_UPDMYCAL;

void UPDHDESK();
// Called with GLOBALREQUEST 1 or 2 (3 is refused); answers 2 after every way out.
void FORMDESK();
void UPDMYCAL();
// Called with GLOBALREQUEST 2 (1 and 3 are refused before it opens); answers 2.
void FORMMYCL();

namespace service {
// UPDHDESK's list as it declares it, for the lists that show fewer calls.
ui::BrowseDecl call_list();
}  // namespace service
