// UPDDEPTS: the departments in name order, viewed through FORMDEPT. This
// program adds and deletes none from the list's own buttons, which stay in
// the window hidden; its keys and pop-up still press them. A program whose
// form edits departments shows them.
#include "masters/upddepts.h"
#include "common/ui/browse.h"

namespace {

using rt::Align;

constexpr const char* kPhone = "@P(###)###-####P";

ui::BrowseDecl declaration(bool editable, void (*form)()) {
    ui::BrowseDecl b;
    b.table = &FILEDEPT;
    b.columns = {
        {DEP.DNAME, {"Department", "@s40", 138, Align::Left, 2}},
        {DEP.DCONTACT, {"Contact", "@s25", editable ? 61 : 88, Align::Left, 2}},
        {DEP.DADDR1, {"Address", "@s20", 80, Align::Left, 2}},
        {DEP.DCITY, {"City", "@s20", 72, Align::Left, 2}},
        {DEP.DSTATE, {"State", "@s2", 24, Align::Left, 2}},
        {DEP.DZIP, {"Zip Code", "@P#####-####P", 48, Align::Left, 2}},
        {DEP.DPHONE, {"Phone", kPhone, 56, Align::Left, 2}},
        {DEP.DFAX, {"Fax", kPhone, 56, Align::Left, 2}},
    };
    b.also_queued = {DEP.DNUM};
    b.sorts = {{.key = DEP_NM_KEY, .locator = DEP.DNAME}};
    ui::register_window(b, {.title = "Update Department Master Database",
                            .icon = "VLMDEPT.ICO",
                            .help_keyword = "System Administration",
                            .change_text = editable ? "&Change" : "&View",
                            .tabs = {"Name"},
                            .help_button = true});
    rt::ControlDef& list = b.window.controls.at(0);
    list.status_text = "Browsing Department Master";
    list.tip = "Browsing Department Master";
    b.window.controls.at(static_cast<std::size_t>(b.controls.insert - 1)).hidden = !editable;
    b.window.controls.at(static_cast<std::size_t>(b.controls.del - 1)).hidden = !editable;
    b.open_counter = "UPDDEPTS";
    b.form = form;
    return b;
}

}  // namespace

void departments::run_list(bool editable, void (*form)()) { ui::Browse(declaration(editable, form)).run(); }

void UPDDEPTS() { departments::run_list(false, FORMDEPT); }
