// The hardware and software asset summaries: each member builds (or keeps)
// its summary first and prints the rows whose quantity is not 0, from the
// rows it took at its start. "By Make" draws its rule from 417 and the
// software "By Publisher" heads its make column so: a family each.
#include <vector>

#include "common/dictionary/work_tables.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"
#include "inventory_reports/builders.h"

namespace decision::reports {

namespace {

constexpr auto Right = rt::report::Align::Right;

// A row of quantity 0 is read and counted, not printed.
bool hardware_in_stock() { return THI->ASGNQTY != 0; }
bool software_in_stock() { return TSI->ASGNQTY != 0; }

// The base arrives by value and goes back with three settings added, so a caller can wrap a
// member() call directly. The test takes no row argument: it reads the quantity from the THI or
// TSI record itself. So build and test are passed as a pair for one table, BLDHWAST with
// hardware_in_stock and BLDSWAST with software_in_stock.
ui::ListReport summary(ui::ListReport base, void (*build)(), bool (*in_stock)()) {
    base.build = build;
    base.accept = in_stock;
    base.rows_at_start = true;
    return base;
}

// rule_x moves both ends of the rule, so its length stays 9104: from 438 it runs to 9542, from 417
// to 9521. What is not set on the copy of kPage keeps the value it has there.
ui::ListFamily hardware(int rule_x, std::vector<ui::ListOrder> orders) {
    ui::ListPage p = kPage;
    p.header_height = 1240;
    p.date_caption_x = 438;
    p.date_x = 958;
    p.page_caption_x = 8813;
    p.page_x = 9229;
    // Company and title share one box, which starts at 2646 and ends at 2646 + 4688 = 7334.
    p.company_x = p.title_x = 2646;
    p.company_width = p.title_width = 4688;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.rule_x1 = rule_x;
    p.rule_x2 = rule_x + 9104;
    p.detail_height = 302;
    return {summary(member(p, {{"Asset", 438, THI.ITMNAME, "@s40", {}, 448, 2917},
                               {"Make", 3635, THI.MAKE, "@s30", {}, 3646, 2188},
                               {"Type", 6031, THI.ATNAME, "@s15", {}, 6042},
                               {"Price", 7760, THI.ITMPRICE, "@n$11.2", Right, 7500},
                               {"Quantity", 8750, THI.ASGNQTY, "@n_6", {}, 8760}}),
                    BLDHWAST, hardware_in_stock),
            std::move(orders)};
}

// make changes the heading alone; the column prints TSI.MAKE under either text. The header height,
// the headings' place and rule_y, which hardware() sets, stay here as kPage has them.
ui::ListFamily software(const char* make, std::vector<ui::ListOrder> orders) {
    ui::ListPage p = kPage;
    p.date_caption_x = 490;
    p.date_x = 938;
    p.page_caption_x = 8750;
    p.page_x = 9167;
    p.company_x = p.title_x = 2698;
    p.company_width = p.title_width = 4583;
    p.rule_x1 = 500;
    p.rule_x2 = 500 + 8990;
    p.detail_height = 500;
    return {summary(member(p, {{"Title", 490, TSI.ITMNAME, "@s40", {}, 500, 2917},
                               {make, 3698, TSI.MAKE, "@s40", {}, 3708, 2188},
                               {"Type", 6135, TSI.ATNAME, "@s15", {}, 6146},
                               {"Price", 7948, TSI.ITMPRICE, "@n$11.2", Right, 7688},
                               {"Quantity", 8896, TSI.ASGNQTY, "@n_6", {}, 8938}}),
                    BLDSWAST, software_in_stock),
            std::move(orders)};
}

}  // namespace

// Members share a family when they differ in name, key and titles alone, which is why the numbers
// run 1, 3 and then 2 in either half. An order that needs another rule position or heading needs a
// call of its own.
std::vector<ui::ListFamily> summary_families() {
    return {hardware(438, {{"PRTHWAST1", THI_NM_KEY, "Hardware Assets Summary - By Model",
                            "Hardware Assets Summary - By Model"},
                           {"PRTHWAST3", THI_AT_KEY, "Hardware Assets Summary - By Asset Type",
                            "Hardware Assets Summary - By Asset Type"}}),
            hardware(417, {{"PRTHWAST2", THI_MK_KEY, "Hardware Assets Summary - By Make",
                            "Hardware Assets Summary - By Make"}}),
            software("Make", {{"PRTSWAST1", TSI_NM_KEY, "Software Assets Summary - By Title",
                               "Software Assets Summary - By Title"},
                              {"PRTSWAST3", TSI_AT_KEY, "Software Assets Summary - By Asset Type",
                               "Software Assets Summary - By Asset Type"}}),
            software("Publisher", {{"PRTSWAST2", TSI_MK_KEY, "Software Assets Summary - By Publisher",
                                    "Software Assets Summary - By Publisher"}})};
}

}  // namespace decision::reports
