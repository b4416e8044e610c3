// PRTHARDW and PRTSOFTW: the hardware inventory by item name and the
// software inventory by asset type, then title; one line per item.
#include <vector>

#include "assets/inventory.h"
#include "common/dictionary/inventory.h"
#include "common/ui/report_list.h"

namespace {

constexpr auto Right = rt::report::Align::Right;

struct Inventory {
    rt::Key key;  // and through it the table
    const char* title;
    const char* first;  // the first column's heading
};

void run(const Inventory& inv) {
    const rt::TableDecl* t = inv.key.table;
    // The software table has the hardware table's fields.
    auto f = [t](const rt::FieldRef& hw) { return rt::FieldRef{t, hw.index}; };
    const std::vector<ui::ReportColumn> columns = {
        {inv.first, 208, f(IHW.ITMNAME), "@s40", {}, -1, 3000},
        {"Quantity", 3400, f(IHW.ITMQTY), "@n_6", Right, 3350, 600},
        {"Price", 4350, f(IHW.ITMPRICE), "@n$11.2", Right, 4100, 900},
        {"Total", 5400, f(IHW.ITMTOTAL), "@n$12.2", Right, 5150, 1000},
        {"Vendor", 6400, f(IHW.VNAME), "@s40", {}, -1, 3000},
    };
    ui::ListPage page;
    page.page_caption_x = 8542;
    page.page_x = 8854;
    page.page_picture = "@n_3";
    ui::ReportDecl d;
    d.table = t;
    d.key = inv.key;
    d.fields = ui::column_fields(columns);
    d.progress_text = inv.title;
    d.title = inv.title;
    d.layout = [page, columns, title = std::string(inv.title)](const ui::PageBindings& b) {
        return ui::list_report(page, title, columns, b);
    };
    ui::ReportProcedure(std::move(d)).run();
}

}  // namespace

void PRTHARDW() { run({IHW_NM_KEY, "Hardware Inventory Report", "Item"}); }
void PRTSOFTW() { run({ISW_AT_KEY, "Software Inventory Report", "Title"}); }
