// PRTOPNCL, PRTCLOCL, PRTOPNTK, PRTCLOTK and PRTWKSHT: the open and archived
// calls and tickets, one line each, on one landscape page that differs only
// in where the page number and the rule end; PRTACUST: the active customers
// on a portrait page. Each run has its own thread, and so its own buffers.
#include "service/list_reports.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/ui/report_list.h"
#include "runtime/table/table.h"

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;

// Where a call or ticket list's page differs from the others.
struct Margins {
    int header_width = 9990;
    int page_caption_x = 8542, page_x = 8854, page_width = 208;
    int rule_x2 = 9063;
    int detail_width = 9990;
    const char* date_picture = "@d1";
};

struct DeskList {
    rt::Key key;  // and through it the table
    const char* progress_text;
    const char* title;
    std::vector<ReportColumn> columns;
    Margins margins;
};

ui::ListPage desk_page(const Margins& m) {
    ui::ListPage p;
    p.header_width = m.header_width;
    p.date_picture = m.date_picture;
    p.page_caption_x = m.page_caption_x;
    p.page_x = m.page_x;
    p.page_width = m.page_width;
    p.page_picture = "@n3";
    p.company_x = p.title_x = 2292;
    p.rule_x2 = m.rule_x2;
    return p;
}

ui::ReportDecl declaration(const DeskList& l) {
    ui::ReportDecl d;
    d.table = l.key.table;
    d.key = l.key;
    d.fields = ui::column_fields(l.columns);
    d.progress_text = l.progress_text;
    d.title = l.title;
    d.company = ui::Company::SignOn;
    d.layout = [&l](const ui::PageBindings& b) {
        rr::Report r = ui::list_report(desk_page(l.margins), l.title, l.columns, b);
        r.details.at(0).width = l.margins.detail_width;
        return r;
    };
    return d;
}

// The open tickets' columns up to the customer; the list and the worksheet
// differ in the last one.
std::vector<ReportColumn> open_ticket_columns(ReportColumn last) {
    return {{"Priority", 208, CSP.PRIORITY, "@n3", Right},
            {"Ticket #", 729, CSP.SUPNUM, "@n_6", Right, 625, 521},
            {"Opn Date", 1354, CSP.OPNDATE, "@d1"},
            {"Opn Time", 2083, CSP.OPNTIME, "@t3"},
            {"Incident", 2813, CSP.SUPABST, "@s35", {}, -1, 2188},
            {"Customer", 5313, CSP.CUSTNAME, "@s30", {}, -1, 1875},
            last};
}

const Margins kOpenTicketMargins{9990, 8854, 9167, 208, 9375};

const DeskList& open_calls() {
    static const DeskList l{CSR_PR_KEY,
                            "Open Help Desk Calls Report",
                            "Open Help Desk Calls",
                            {{"Priority", 208, CSR.PRIORITY, "@n3", Right, 208, 313},
                             {"Call #", 1042, CSR.CALLNUM, "@n_6", Right, 833, 521},
                             {"Date", 1771, CSR.OPNDATE, "@d1", {}, 1563},
                             {"Time", 2604, CSR.OPNTIME, "@t3", {}, 2396},
                             {"Incident", 3125, CSR.PROBABST, "@s30", {}, -1, 1875},
                             {"Customer", 5208, CSR.CUSTNAME, "@s30", {}, -1, 1875},
                             {"Department", 7188, CSR.DEPTNAME, "@s30", {}, -1, 1875}},
                            {9990, 8438, 8750, 313, 9063}};
    return l;
}

const DeskList& archived_calls() {
    static const DeskList l{CLV_PR_KEY,
                            "Archived Help Desk Calls Report",
                            "Archived Help Desk Calls",
                            {{"Priority", 208, CLV.PRIORITY, "@n3", Right},
                             {"Call #", 833, CLV.CALLNUM, "@n_6", Right, 625, 521},
                             {"Opn Date", 1354, CLV.OPNDATE, "@d1"},
                             {"Close Date", 2083, CLV.SDATE, "@d1"},
                             {"Days Opn", 2917, CLV.CDURAT, "@n3", Right, 2917, 313},
                             {"Incident", 3646, CLV.PROBABST, "@s30", {}, -1, 1875},
                             {"Customer", 5625, CLV.CUSTNAME, "@s30", {}, -1, 1875},
                             {"Department", 7604, CLV.DEPTNAME, "@s25", {}, -1, 1563}},
                            {9677, 8542, 8854, 208, 9063, 9667, "@D1"}};
    return l;
}

const DeskList& open_tickets() {
    static const DeskList l{CSP_PR_KEY, "Open Systems Support Tickets", "Open Systems Support Tickets",
                            open_ticket_columns({"Department", 7500, CSP.DEPTNAME, "@s30", {}, -1, 1875}),
                            kOpenTicketMargins};
    return l;
}

const DeskList& archived_tickets() {
    static const DeskList l{CLP_PR_KEY,
                            "Archived Systems Support Tickets",
                            "Archived Systems Support Tickets",
                            {{"Priority", 208, CLP.PRIORITY, "@n3", Right},
                             {"Ticket #", 729, CLP.SUPNUM, "@n_6", Right, 729, 417},
                             {"Opn Date", 1354, CLP.OPNDATE, "@d1"},
                             {"Close Date", 2083, CLP.SDATE, "@d1"},
                             {"Days Opn", 2917, CLP.CDURAT, "@n3", Right, 3021, 313},
                             {"Incident", 3646, CLP.SUPABST, "@s30", {}, -1, 1875},
                             {"Customer", 5729, CLP.CUSTNAME, "@s25", {}, -1, 1563},
                             {"Department", 7500, CLP.DEPTNAME, "@s25", {}, -1, 1563}},
                            {}};
    return l;
}

const DeskList& worksheet() {
    static const DeskList l{CSP_PR_KEY, "My Systems Support Tickets", "Systems Support Assignments",
                            open_ticket_columns({"Assigned", 7500, CSP.ASNAME, "@s35", {}, -1, 2188}),
                            kOpenTicketMargins};
    return l;
}

// No key leads with the assignee: every ticket is read, and the progress
// counts them all, listed or not.
class Worksheet final : public ui::ReportProcedure {
public:
    Worksheet() : ReportProcedure(decl()) {}

protected:
    void before_open() override { FIND_USER(); }
    bool accept() override { return CSP->ASSID == USER_HLD; }

private:
    static ui::ReportDecl decl() {
        ui::ReportDecl d = declaration(worksheet());
        d.fields.push_back(CSP.ASSID);
        return d;
    }
    // Taken once, before the first row: a sign-on meanwhile does not change the run.
    void FIND_USER() { USER_HLD = UGP.USRNUM; }
    std::int16_t USER_HLD = 0;
};

constexpr const char* kPhone = "@P(###)###-####P";

const std::vector<ReportColumn>& customer_columns() {
    static const std::vector<ReportColumn> c = {{"Name", 208, CUS.CNAME, "@s40", {}, -1, 2604},
                                                {"Phone", 5417, CUS.CPHONE, kPhone, Right, 5313}};
    return c;
}
constexpr int kDepartmentX = 2813;

ui::ListPage customer_page() {
    ui::ListPage p;
    p.landscape = false;
    p.area_width = p.header_width = 7000;
    p.area_height = 8500;
    p.page_caption_x = 5729;
    p.page_x = 6042;
    p.page_width = 208;
    p.page_picture = "@n3";
    p.company_x = p.title_x = 1146;
    p.company_width = p.title_width = 4271;
    p.rule_x1 = 104;
    p.rule_x2 = 6250;
    return p;
}

class ActiveCustomers final : public ui::ReportProcedure {
public:
    explicit ActiveCustomers(std::shared_ptr<std::string> department)
        : ReportProcedure(decl(department)), DEPT_HLD(std::move(department)) {}

protected:
    void before_open() override {
        *DEPT_HLD = "";
        uses_.take(FILEDEPT);
    }
    void after_read() override { FIND_DEPT(); }

private:
    static ui::ReportDecl decl(const std::shared_ptr<std::string>& department) {
        ui::ReportDecl d;
        d.table = &FILECUST;
        d.key = CUS_NM_KEY;
        d.fields = ui::column_fields(customer_columns());
        d.fields.push_back(CUS.DNUM);
        d.progress_text = "Active Customer Report";
        d.title = "Active Customer Report";
        d.layout = [department](const ui::PageBindings& b) {
            const ui::ListPage p = customer_page();
            rr::Report r = ui::list_report(p, "Active Customer Report", customer_columns(), b);
            r.header.string("Department", kDepartmentX, p.headings_y);
            r.details.at(0).field([department] { return *department; }, "@s40", kDepartmentX, p.detail_y).at(2500);
            return r;
        };
        return d;
    }
    // A customer whose department is not found prints none, rather than the
    // department of the customer before it.
    void FIND_DEPT() {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNUM = CUS->DNUM;
        dep.get(DEP_DP_KEY);
        *DEPT_HLD = rt::table_error() == 0 ? DEP->DNAME.str() : std::string();
    }
    std::shared_ptr<std::string> DEPT_HLD;
    services::TableUses uses_;
};

}  // namespace

void PRTOPNCL() { ui::ReportProcedure(declaration(open_calls())).run(); }
void PRTCLOCL() { ui::ReportProcedure(declaration(archived_calls())).run(); }
void PRTOPNTK() { ui::ReportProcedure(declaration(open_tickets())).run(); }
void PRTCLOTK() { ui::ReportProcedure(declaration(archived_tickets())).run(); }
void PRTWKSHT() { Worksheet().run(); }
void PRTACUST() { ActiveCustomers(std::make_shared<std::string>()).run(); }
