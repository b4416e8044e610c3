/*
 * Builds a table with a single list report: the software rows whose workstation name equals
 * CLIENTHLD, by SWK_NM_KEY. The table entry hands over its columns and a page builder, which makes
 * the list page from the same columns and adds the workstation's name to its header.
 */
#include "asset_forms/prtclntsw.h"

#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/program_data.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

std::vector<ui::ReportColumn> columns() {
    return {{"Title", 208, SWK.SWWKNAME, "@s30", {}, -1, 1875},
            {"Make", 2292, SWK.MAKE, "@s15", {}, -1, 1250},
            {"Version", 3750, SWK.VERSION, "@s10", {}, -1, 729},
            {"License", 4688, SWK.SERIALID, "@s15", {}, -1, 1146},
            {"DOS Path", 6042, SWK.PATH, "@s60", {}, -1, 3854}};
}

constexpr const char* kTitle = "Client Software Assets Report";

ui::ListPage page() {
    ui::ListPage p;
    p.page_caption_x = 8542;
    p.page_x = 8854;
    p.page_picture = "@n_3";
    p.title_y = 469;
    return p;
}

// The list page with the workstation's name under the title, from the row
// that opens the page.
rt::report::Report with_workstation(const ui::PageBindings& b) {
    const ui::ListPage p = page();
    rt::report::Report r = ui::list_report(p, kTitle, columns(), b);
    const rt::Field name = rt::field(SWK.WKSNAME);
    // The lambda keeps its own copy of the field handle because it runs after this function has
    // returned. At 719 the name sits 250 below the title's 469.
    r.header.field([name] { return name.text(); }, "@s40", p.title_x, 719).at(p.title_width).center();
    return r;
}

}  // namespace

namespace asset_forms {

const ui::ListReports& client_software_lists() {
    // Built once, on the first call. The filter reads CLIENTHLD each time it is called, so another
    // workstation needs no new table.
    static const ui::ListReports table({{
        .procedure = "PRTCLNTSW",
        .key = SWK_NM_KEY,
        .progress_text = kTitle,
        .title = kTitle,
        .columns = columns(),
        // Letter case counts; the 20-character name against the 40-character hold.
        .filter = [] { return rt::where::eq(rt::field(SWK.WKSNAME), CLIENTHLD.str()); },
        .count_admitted = true,
        .also_reads = {SWK.WKSNAME},
        .own_page = with_workstation,
    }});
    return table;
}

}  // namespace asset_forms
