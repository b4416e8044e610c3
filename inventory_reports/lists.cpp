/*
 * Describes four list reports as data: two inventories and two asset summaries, held in one table
 * that lists() hands out. Two helpers each serve a hardware and a software report, and the key
 * passed in decides which table is read. The summaries also carry a build routine and a row
 * filter, which the inventories go without.
 */
#include "inventory_reports/lists.h"

#include <vector>

#include "common/dictionary/inventory.h"
#include "common/dictionary/work_tables.h"
#include "inventory_reports/builders.h"
#include "runtime/table/view.h"

namespace {

constexpr auto Right = rt::report::Align::Right;

ui::ListPage page() {
    ui::ListPage p;
    p.page_caption_x = 8542;
    p.page_x = 8854;
    p.page_picture = "@n_3";
    return p;
}

// The software table has the hardware table's fields.
ui::ListReport inventory(std::string_view procedure, rt::Key key, const char* title, const char* first) {
    // Columns are named through IHW but read from the key's own table: f keeps the field's index
    // and pairs it with t. With ISW_AT_KEY, f(IHW.ITMQTY) is the field at that index in the
    // software table, so both tables must keep the same field order.
    const rt::TableDecl* t = key.table;
    auto f = [t](const rt::FieldRef& hw) { return rt::FieldRef{t, hw.index}; };
    return {.procedure = procedure,
            .key = key,
            .progress_text = title,
            .title = title,
            .columns = {{first, 208, f(IHW.ITMNAME), "@s40", {}, -1, 3000},
                        {"Quantity", 3400, f(IHW.ITMQTY), "@n_6", Right, 3350, 600},
                        {"Price", 4350, f(IHW.ITMPRICE), "@n$11.2", Right, 4100, 900},
                        {"Total", 5400, f(IHW.ITMTOTAL), "@n$12.2", Right, 5150, 1000},
                        {"Vendor", 6400, f(IHW.VNAME), "@s40", {}, -1, 3000}},
            .page = page()};
}

// The rows whose quantity is not 0, the summary built (or kept) first.
// The software summary has the hardware summary's fields.
ui::ListReport summary(std::string_view procedure, rt::Key key, const char* title, const char* make_picture,
                       void (*build)()) {
    // Fields map by index as in inventory(), here from THI. The filter below holds its own copy of
    // the mapped field, because it outlives this call.
    const rt::TableDecl* t = key.table;
    auto f = [t](const rt::FieldRef& hw) { return rt::FieldRef{t, hw.index}; };
    return {.procedure = procedure,
            .key = key,
            .progress_text = title,
            .title = title,
            .columns = {{"Asset", 208, f(THI.ITMNAME), "@s40", {}, -1, 3000},
                        {"Make", 3300, f(THI.MAKE), make_picture, {}, -1, 2300},
                        {"Type", 5700, f(THI.ATNAME), "@s15", {}, -1, 1200},
                        {"Price", 7300, f(THI.ITMPRICE), "@n$11.2", Right, 6950, 900},
                        {"Quantity", 8100, f(THI.ASGNQTY), "@n_6", Right, 8050, 600}},
            .page = page(),
            .filter = [q = f(THI.ASGNQTY)] { return rt::where::ne(rt::field(q), std::int64_t{0}); },
            .rows_at_start = true,
            .build = build};
}

}  // namespace

namespace inventory_reports {

const ui::ListReports& lists() {
    // Built once, on the first call; the reference returned stays good until the program ends.
    static const ui::ListReports table({
        inventory("PRTHARDW", IHW_NM_KEY, "Hardware Inventory Report", "Item"),
        inventory("PRTSOFTW", ISW_AT_KEY, "Software Inventory Report", "Title"),
        summary("PRTHWAST", THI_NM_KEY, "Hardware Assets Summary", "@s30", BLDHWAST),
        summary("PRTSWAST", TSI_NM_KEY, "Software Assets Summary", "@s40", BLDSWAST),
    });
    return table;
}

}  // namespace inventory_reports
