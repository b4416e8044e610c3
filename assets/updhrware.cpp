// UPDHRWARE and UPDSFWARE: the hardware and software inventory, registers
// with three tabs (model or title, asset type, vendor) over one table
// layout; their forms insert, change and delete the items.
#include "assets/inventory.h"

#include "common/dictionary/inventory.h"
#include "common/ui/browse.h"

namespace {

using rt::Align;

struct Kind {
    const rt::TableDecl* table;
    rt::Key nm_key, at_key, vn_key;
    const char* title;
    const char* icon;
    const char* help;
    const char* first;  // the first tab's and column's caption
    const char* counter;
    void (*form)();
};

ui::BrowseDecl declaration(const Kind& k) {
    // The software table has the hardware table's fields.
    auto f = [&k](const rt::FieldRef& hw) { return rt::FieldRef{k.table, hw.index}; };
    ui::BrowseDecl b;
    b.table = k.table;
    b.columns = {
        {f(IHW.ITMNAME), {k.first, "@s40", 100, Align::Left, 2}},
        {f(IHW.MAKE), {"Manufacturer", "@s40", 80, Align::Left, 2}},
        {f(IHW.ATNAME), {"Asset Type", "@s20", 50, Align::Left, 2}},
        {f(IHW.ITMQTY), {"Quantity", "@n_6", 32, Align::Right, 2, Align::Center}},
        {f(IHW.ITMPRICE), {"Price", "@n$11.2", 52, Align::Right, 2, Align::Center}},
        {f(IHW.ITMTOTAL), {"Total", "@n$12.2", 58, Align::Right, 2, Align::Center}},
        {f(IHW.VNAME), {"Vendor", "@s40", 146, Align::Left, 2}},
    };
    b.also_queued = {f(IHW.ATNUM), f(IHW.ITMNUM)};
    b.sorts = {
        {.key = k.nm_key, .locator = f(IHW.ITMNAME)},                           // model or title
        {.key = k.at_key, .locator = f(IHW.ATNUM), .blank = {f(IHW.ITMNAME)}},  // "Type"
        {.key = k.vn_key, .locator = f(IHW.VNAME), .blank = {f(IHW.ITMNAME)}},  // "Vendor"
        {.key = k.nm_key, .locator = f(IHW.ITMNAME)},                           // no tab of the list
    };
    ui::register_window(b, {.title = k.title,
                            .icon = k.icon,
                            .help_keyword = k.help,
                            .tabs = {k.first, "Type", "Vendor"},
                            .help_button = true});
    b.open_counter = k.counter;
    b.form = k.form;
    return b;
}

}  // namespace

void UPDHRWARE() {
    static const Kind k{&FILEIVHW,      IHW_NM_KEY,  IHW_AT_KEY, IHW_VN_KEY,  "Update Hardware Inventory",
                        "VLMHARDW.ICO", "UPDHRWARE", "Model",    "UPDHRWARE", FORMHRDW};
    ui::Browse(declaration(k)).run();
}

void UPDSFWARE() {
    static const Kind k{&FILEIVSW,      ISW_NM_KEY,  ISW_AT_KEY, ISW_VN_KEY,  "Update Software Inventory",
                        "VLMWKSSW.ICO", "UPDSFWARE", "Title",    "UPDSFWARE", FORMSOFW};
    ui::Browse(declaration(k)).run();
}
