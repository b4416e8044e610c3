// UPDSYSTM: every system profile by name, changed through FORMSYSTM. While
// it is open it holds OPN_FLAG1, so the hub lists wait for it; it opens only
// when no other window holds the flag.
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "config/system_profiles.h"

namespace {

using rt::Align;

ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILESYSM;
    b.columns = {{SYS.SYSNAME, {"Name", "@s40", 138, Align::Left, 2}},
                 {SYS.PRIMDEPT, {"Primary Dept", "@s40", 87, Align::Left, 2}}};
    b.sorts = {{.key = SYS_NM_KEY, .locator = SYS.SYSNAME, .stops = ui::Stops::Alpha}};
    ui::toolbar_window(b, {.title = "System Profiles List",
                           .icon = "VLMNETW1.ICO",
                           .message = "Browsing System Profiles",
                           .width = 247,
                           .height = 131});
    b.open_counter = "UPDSYSTM";
    b.open_flag = &OPN_FLAG1;
    b.refuse_open = {.when = [] { return OPN_FLAG1 != 0; }, .text = "Please Complete Systems Update"};
    b.form = FORMSYSTM;
    return b;
}

}  // namespace

void UPDSYSTM() { ui::Browse(declaration()).run(); }
