#include "admin/listings.h"

#include <memory>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/checkopen.h"
#include "common/ui/report_list.h"
#include "runtime/table/table.h"

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;
constexpr const char* kPhone = "@P(###)###-####P";

// The page the department, customer and vendor listings share.
ui::ListPage master_page(int width, int rule_y) {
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
    p.rule_x2 = 104 + 6146;
    p.rule_y = rule_y;
    return p;
}

struct Listing {
    rt::Key key;
    const char* progress_text;
    const char* title;
    std::vector<ReportColumn> columns;
    ui::ListPage page;
};

ui::ReportDecl declaration(const Listing& l) {
    ui::ReportDecl d;
    d.table = l.key.table;
    d.key = l.key;
    d.fields = ui::column_fields(l.columns);
    d.progress_text = l.progress_text;
    d.title = l.title;
    d.layout = [&l](const ui::PageBindings& b) { return ui::list_report(l.page, l.title, l.columns, b); };
    return d;
}

const Listing& departments() {
    static const Listing l{DEP_NM_KEY,
                           "Department Master Listing",
                           "Department Master List",
                           {{"Department", 208, DEP.DNAME, "@s40", {}, -1, 2604},
                            {"Contact", 3333, DEP.DCONTACT, "@s25"},
                            {"Phone", 5417, DEP.DPHONE, kPhone, Right, 5313}},
                           master_page(8000, 1146)};
    return l;
}

const Listing& vendors() {
    static const Listing l{VNR_NM_KEY,
                           "Vendor Master Listing",
                           "Vendor Master List",
                           {{"Vendor", 208, VNR.VNAME, "@s40", {}, -1, 2604},
                            {"Contact", 3229, VNR.VCONTACT, "@s25"},
                            {"Phone", 5417, VNR.VPHONE, kPhone, Right, 5313}},
                           master_page(8000, 1144)};
    return l;
}

// The customer listing's department column is found by number, not read.
const Listing& customers() {
    static const Listing l{CDB_NM_KEY,
                           "Customer Master Listing",
                           "Customer Master List",
                           {{"Name", 208, CDB.CNAME, "@s40"}, {"Phone", 5417, CDB.CPHONE, kPhone, Right, 5313}},
                           master_page(7000, 1146)};
    return l;
}

class CustomerListing final : public ui::ReportProcedure {
public:
    explicit CustomerListing(std::shared_ptr<std::string> department)
        : ReportProcedure(decl(department)), department_(std::move(department)) {}

protected:
    void before_open() override {
        *department_ = "";
        uses_.take(FILEDEPT);
    }
    // FIND_DEPT: a customer whose department is not found prints none.
    void after_read() override {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNUM = CDB->DNUM;
        dep.get(DEP_DP_KEY);
        *department_ = rt::table_error() == 0 ? DEP->DNAME.str() : std::string();
    }

private:
    static ui::ReportDecl decl(const std::shared_ptr<std::string>& department) {
        ui::ReportDecl d = declaration(customers());
        d.fields.push_back(CDB.DNUM);
        d.layout = [department](const ui::PageBindings& b) {
            const Listing& l = customers();
            rr::Report r = ui::list_report(l.page, l.title, l.columns, b);
            r.header.string("Department", 2604, l.page.headings_y);
            r.details.at(0).field([department] { return *department; }, "@s40", 2604, 219).at(2500);
            return r;
        };
        return d;
    }
    std::shared_ptr<std::string> department_;
    services::TableUses uses_;
};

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
    detail.field([name] { return name.text(); }, "@s25", 208, 208);
    detail.field([id] { return id.text(); }, "@s8", 5313, 208);
    r.details.push_back(std::move(detail));
    return r;
}

}  // namespace

void PRTUSERS() {
    ui::ReportDecl d;
    d.table = &FILEUSER;
    d.key = USR_UR_KEY;
    d.fields = {USR.UNAME, USR.USERID};
    d.progress_text = "Users Master Listing";
    d.title = "System Users Master List";
    d.layout = users_page;
    ui::ReportProcedure(d).run();
}

void PRTDEPTS() { ui::ReportProcedure(declaration(departments())).run(); }

void PRTCUSTM() { CustomerListing(std::make_shared<std::string>()).run(); }

void PRTVENDR() { ui::ReportProcedure(declaration(vendors())).run(); }
