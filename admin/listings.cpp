/*
 * Describes the four printed master listings as data: each row gives its procedure name, the key
 * that sets the print order, the titles and the columns with their positions and pictures. The
 * department, customer and vendor rows use the page that `master_page` returns, while the users
 * row hands over `users_page`, which draws its own report. `listings()` builds the table once and
 * returns that same table on later calls; admin/procedures.cpp takes the procedures to register
 * from it.
 */
#include "admin/listings.h"

#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "runtime/table/table.h"

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;
constexpr const char* kPhone = "@P(###)###-####P";

// The page the department, customer and vendor listings share.
ui::ListPage master_page(int width, int rule_y) {
    // Callers choose only the width, which serves both the detail area and the header, and the
    // height of the rule. The rest is fixed here, so a change moves all three listings.
    ui::ListPage p;
    p.landscape = false;
    p.area_x = 1000;
    p.area_y = 1500;
    p.area_width = width;
    p.area_height = 8500;
    p.header_x = 1000;
    p.header_y = 500;
    p.header_width = width;
    p.header_height = 1417;
    p.page_caption_x = 5729;
    p.page_x = 6042;
    p.page_width = 208;
    p.page_picture = "@n3";
    p.company_x = p.title_x = 1146;
    p.company_y = 313;
    p.title_y = 625;
    p.company_width = p.title_width = 4271;
    p.rule_x1 = 104;
    // Ends at 6250, also the right edge of the page number (6042 + 208), so move the two together.
    p.rule_x2 = 104 + 6146;
    p.rule_y = rule_y;
    return p;
}

// The users listing has a page of its own.
rr::Report users_page(const ui::PageBindings& b) {
    rr::Report r;
    r.title = "System Users Master List";
    r.orientation = rr::Orientation::Portrait;
    r.area_x = 1000;
    r.area_y = 2000;
    r.area_width = 6000;
    r.area_height = 8000;
    r.font = rt::fonts::Font{"Times New Roman", 10, false, false};
    rr::Band& h = r.header;
    h.x = 1000;
    h.y = 1000;
    h.width = 7000;
    h.height = 1417;
    h.field(b.date, "@d1", 208, 104);
    h.string("Page", 5417, 104);
    h.page_number("@n3", 5728, 104).at(208).right();
    h.field(b.company, "@s40", 1458, 208).at(4167).center().points(14).bold();
    h.string("System Users Master List", 2083, 521).points(14).bold().italic();
    h.string("User Name", 208, 938);
    h.string("User ID", 5313, 833);
    h.line(104, 1140, 104 + 6146, 1140).color = 0x800000;  // dark blue
    rr::Band detail{0, 0, 6000, 302, {}, {}};
    const rt::Field name = rt::field(USR.UNAME), id = rt::field(USR.USERID);
    // Each lambda copies its field handle, because the report outlives this function's locals, and
    // reads the text only when called.
    detail.field([name] { return name.text(); }, "@s25", 208, 208);
    detail.field([id] { return id.text(); }, "@s8", 5313, 208);
    r.details.push_back(std::move(detail));
    return r;
}

std::vector<ui::ListReport> rows() {
    // Members a row leaves out keep their defaults; a row sets either `page` or `own_page`. The
    // users columns repeat the positions and pictures of `users_page`, so change both together.
    std::vector<ui::ListReport> all = {
        {.procedure = "PRTUSERS",
         .key = USR_UR_KEY,
         .progress_text = "Users Master Listing",
         .title = "System Users Master List",
         .columns = {{"User Name", 208, USR.UNAME, "@s25"}, {"User ID", 5313, USR.USERID, "@s8"}},
         .own_page = users_page},
        {.procedure = "PRTDEPTS",
         .key = DEP_NM_KEY,
         .progress_text = "Department Master Listing",
         .title = "Department Master List",
         .columns = {{"Department", 208, DEP.DNAME, "@s40", {}, -1, 2604},
                     {"Contact", 3333, DEP.DCONTACT, "@s25"},
                     {"Phone", 5417, DEP.DPHONE, kPhone, Right, 5313}},
         .page = master_page(8000, 1146)},
        // The department column is found by number, not read.
        {.procedure = "PRTCUSTM",
         .key = CDB_NM_KEY,
         .progress_text = "Customer Master Listing",
         .title = "Customer Master List",
         .columns = {{"Name", 208, CDB.CNAME, "@s40"}, {"Phone", 5417, CDB.CPHONE, kPhone, Right, 5313}},
         .page = master_page(7000, 1146),
         .found = ui::FoundColumn{"Department", 2604, CDB.DNUM, DEP_DP_KEY, DEP.DNUM, DEP.DNAME, "@s40", 2500, 219}},
        {.procedure = "PRTVENDR",
         .key = VNR_NM_KEY,
         .progress_text = "Vendor Master Listing",
         .title = "Vendor Master List",
         .columns = {{"Vendor", 208, VNR.VNAME, "@s40", {}, -1, 2604},
                     {"Contact", 3229, VNR.VCONTACT, "@s25"},
                     {"Phone", 5417, VNR.VPHONE, kPhone, Right, 5313}},
         .page = master_page(8000, 1144)},
    };
    return all;
}

}  // namespace

namespace admin {

const ui::ListReports& listings() {
    // Built on the first call, by one thread only as the language guarantees; the reference stays
    // valid until the program ends.
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace admin
