/*
 * Supplies the pieces that purchase request windows are put together from: icon buttons, label and
 * field pairs, the block of header fields and the list of items. The header and the pairs add
 * controls to a window in a fixed order, and the caller's control numbers rest on that order. The
 * item list is returned as a declaration, which the caller completes with its own controls and
 * form.
 */
#include "purchases/purchase_window.h"

#include <string>

#include "common/dictionary/requests.h"
#include "common/ui/form.h"

namespace purchases {

namespace def = rt::def;
using rt::Align;

rt::ControlDef icon_button(int x, int y, const char* tip, const char* file) {
    return def::icon_button(file, tip).place(x, y, 22, 16);
}

void add_shown(rt::WindowDef& d, const char* label, rt::FieldRef field, const char* picture, int x, int y, int gap,
               int w) {
    d.add(def::string(label).place(x, y));                                       // n
    d.add(def::string(picture, ui::field_use(field)).place(x + gap, y, w, 10));  // n + 1
}

// Adds 25 controls: the group, five pairs, a line, six pairs and a last line. The caller's next
// control is therefore number 26, and one more pair here would move the later numbers in each
// window that uses this header by two.
void add_purchase_header(rt::WindowDef& d) {
    d.add(def::group("Purchasing Information").place(4, 4, 372, 64));
    add_shown(d, "Prch Rqst:", PSM.PRNUM, "@n_6", 10, 16, 40, 30);
    add_shown(d, "Res Rqst:", PSM.RRNUM, "@n_6", 88, 16, 38, 30);
    add_shown(d, "Opn Date:", PSM.ODATE, "@d1", 166, 16, 40, 44);
    add_shown(d, "Opn Time:", PSM.OTIME, "@t3", 258, 16, 40, 36);
    add_shown(d, "Type:", PSM.PRTYPE, "@s1", 338, 16, 24, 10);
    d.add(def::line().place(10, 29, 360, 1));
    add_shown(d, "Vendor:", PSM.VNAME, "@s25", 10, 34, 40, 110);
    add_shown(d, "Phone:", PSM.VPHONE, "@p(###)###-####p", 166, 34, 30, 60);
    add_shown(d, "Contact:", PSM.VCONTACT, "@s25", 258, 34, 34, 82);
    add_shown(d, "Customer:", PSM.CNAME, "@s25", 10, 48, 40, 110);
    add_shown(d, "Phone:", PSM.CPHONE, "@p(###)###-####p", 166, 48, 30, 60);
    add_shown(d, "Dept:", PSM.DNAME, "@s25", 258, 48, 34, 82);
    d.add(def::line().place(4, 72, 372, 1));
}

ui::BrowseDecl purchase_items(bool archived) {
    ui::BrowseDecl b;
    b.table = &FILEPRDT;
    const ui::BrowseColumn quantity =
        archived ? ui::BrowseColumn{PDT.ITMQTY, {"Qty", "@n_6", 26, Align::Center, 0, Align::Center}}
                 : ui::BrowseColumn{PDT.ITMQTY, {"Qty", "@n_6", 31, Align::Right, 2, Align::Center}};
    // The archive shows when an item was received, an open request its status. Both stand in the
    // same column place.
    const ui::BrowseColumn state =
        archived ? ui::BrowseColumn{PDT.RDATE, {"Received", "@d1b", 38, Align::Right, 2, Align::Left}}
                 : ui::BrowseColumn{PDT.STATUS, {"Status", "@s1", 26, Align::Center, 0, Align::Center}};
    b.columns = {
        {PDT.ITMNAME, {"Item Name", "@s30", 110, Align::Left, 2}},
        quantity,
        {PDT.ITMPRICE, {"Price", "@n$11.2", 47, Align::Right, 2, Align::Center}},
        {PDT.ITMTOTAL, {"Total", "@n$12.2b", 50, Align::Right, 2, Align::Center}},
        {PDT.MAKE, {"Make", "@s20", 80, Align::Left, 2}},
        state,
        {PDT.ITMTYPE, {"Type", "@s1", 22, Align::Center, 0, Align::Center}},
        {PDT.ATNAME, {"Asset Type", "@s20", 80, Align::Left, 2}},
    };
    // The limit is a function, so the request number is taken from the PSM buffer when the list
    // asks for it, not when this declaration is built. The list thus shows the items of the
    // request then in the buffer.
    ui::RangeLimit range{PDT.PRNUM, [] { return std::to_string(PSM->PRNUM.get()); }, {}};
    b.sorts = {{.key = PDT_PR_KEY, .locator = PDT.PRNUM, .stops = ui::Stops::None, .range = range}};
    b.quickscan = true;
    return b;
}

}  // namespace purchases
