// UPDMYCAL: the open calls assigned to the signed-on user, worked through
// FORMMYCL. The call list's declaration with the user's filter; new calls
// are added in the call list only.
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "common/ui/browse.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "service/calls.h"

namespace {

// The session record's user, read once as the list opens: the list keeps
// this user for its whole life.
std::int64_t session_user() {
    services::TableUses uses{&FILETMUR};
    rt::table(FILETMUR).clear();
    services::records::read_first(FILETMUR);
    return static_cast<std::int16_t>(TUR->USRNUM);
}

ui::BrowseDecl declaration() {
    ui::BrowseDecl b = service::call_list();
    rt::WindowDef& d = b.window;
    d.title = "My Help Desk Call";
    d.help_keyword = "UPDMYCAL";
    rt::ControlDef& add = d.controls.at(static_cast<std::size_t>(b.controls.insert - 1));
    add.hidden = add.disabled = true;                   // the Insert key still presses it; the form refuses
    b.columns.front().column.align = rt::Align::Right;  // "Prty"
    b.filter = [] { return rt::where::eq(rt::field(CSR.ASSID), session_user()); };
    b.open_counter = "UPDMYCAL";
    b.form = FORMMYCL;
    return b;
}

}  // namespace

void UPDMYCAL() { ui::Browse(declaration()).run(); }
