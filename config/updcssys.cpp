// UPDCSSYS1 and UPDCSSYS2: the customer systems profiles, every one or those
// of one system, by customer, department or system; FORMCSPF inserts,
// changes and deletes them.
#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "config/databases.h"
#include "masters/profiles.h"
#include "runtime/table/view.h"

namespace {

using rt::Align;
constexpr int kInsert = 2, kDelete = 4;

ui::BrowseDecl declaration(const char* counter) {
    ui::BrowseDecl b;
    b.table = &FILECSPF;
    b.columns = {
        {CPF.CNAME, {"Customer", "@s40", 59, Align::Left, 2}},
        {CPF.DNAME, {"Department", "@s40", 58, Align::Left, 2}},
        {CPF.SYSNAME, {"System", "@s40", 65, Align::Left, 2}},
        {CPF.COUNTWKS, {"Workstations", "@n_6", 45, Align::Center}},
        {CPF.COUNTPRT, {"Printers", "@n_6", 31, Align::Center}},
        {CPF.COUNTMOD, {"Modems", "@n_6", 34, Align::Center}},
        {CPF.COUNTDEV, {"Devices", "@n_6", 24, Align::Center}},
    };
    const ui::SortOrder by_customer{.key = CPF_NM_KEY, .locator = CPF.CNAME};
    // A tab outside the three takes the customer order: the engine gives
    // such a choice the last order.
    b.sorts = {by_customer,
               {.key = CPF_DP_KEY, .locator = CPF.DNAME, .blank = {CPF.CNAME, CPF.SYSNAME}},
               {.key = CPF_SN_KEY, .locator = CPF.SYSNAME},
               by_customer};
    ui::register_window(b, {.title = "Customer Systems Profiles",
                            .icon = "VLMSYSTM.ICO",
                            .help_keyword = "Systems Management",
                            .tabs = {"Customer", "Department", "System"},
                            .help_button = true,
                            .list_status = "Browse Customer Systems Profiles"});
    // Defined hidden and disabled; their keys and the pop-up still press them.
    for (int c : {kInsert, kDelete}) {
        rt::ControlDef& d = b.window.controls.at(static_cast<std::size_t>(c - 1));
        d.hidden = d.disabled = true;
    }
    b.open_counter = counter;
    b.form = FORMCSPF;
    return b;
}

}  // namespace

void UPDCSSYS1() { ui::Browse(declaration("UPDCSSYS1")).run(); }

void UPDCSSYS2() {
    ui::BrowseDecl b = declaration("UPDCSSYS2");
    // The system of the calling form, taken once: FORMCSPF reads every
    // system through that buffer.
    b.filter = [] { return rt::where::eq(rt::field(CPF.SYSID), std::int64_t{SYS->SYSID}); };
    ui::Browse(std::move(b)).run();
}
