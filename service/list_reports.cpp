// PRTOPNCL, PRTCLOCL, PRTOPNTK, PRTCLOTK and PRTWKSHT: the open and archived
// calls and tickets, one line each, on one landscape page that differs only
// in where the page number and the rule end; PRTACUST: the active customers
// on a portrait page. Each run has its own thread, and so its own buffers.
#include "service/list_reports.h"

#include <cstdint>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "runtime/table/view.h"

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
    p.detail_width = m.detail_width;
    return p;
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

constexpr const char* kPhone = "@P(###)###-####P";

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

std::vector<ui::ListReport> rows() {
    std::vector<ui::ListReport> all = {
        {.procedure = "PRTOPNCL",
         .key = CSR_PR_KEY,
         .progress_text = "Open Help Desk Calls Report",
         .title = "Open Help Desk Calls",
         .columns = {{"Priority", 208, CSR.PRIORITY, "@n3", Right, 208, 313},
                     {"Call #", 1042, CSR.CALLNUM, "@n_6", Right, 833, 521},
                     {"Date", 1771, CSR.OPNDATE, "@d1", {}, 1563},
                     {"Time", 2604, CSR.OPNTIME, "@t3", {}, 2396},
                     {"Incident", 3125, CSR.PROBABST, "@s30", {}, -1, 1875},
                     {"Customer", 5208, CSR.CUSTNAME, "@s30", {}, -1, 1875},
                     {"Department", 7188, CSR.DEPTNAME, "@s30", {}, -1, 1875}},
         .page = desk_page({9990, 8438, 8750, 313, 9063})},
        {.procedure = "PRTCLOCL",
         .key = CLV_PR_KEY,
         .progress_text = "Archived Help Desk Calls Report",
         .title = "Archived Help Desk Calls",
         .columns = {{"Priority", 208, CLV.PRIORITY, "@n3", Right},
                     {"Call #", 833, CLV.CALLNUM, "@n_6", Right, 625, 521},
                     {"Opn Date", 1354, CLV.OPNDATE, "@d1"},
                     {"Close Date", 2083, CLV.SDATE, "@d1"},
                     {"Days Opn", 2917, CLV.CDURAT, "@n3", Right, 2917, 313},
                     {"Incident", 3646, CLV.PROBABST, "@s30", {}, -1, 1875},
                     {"Customer", 5625, CLV.CUSTNAME, "@s30", {}, -1, 1875},
                     {"Department", 7604, CLV.DEPTNAME, "@s25", {}, -1, 1563}},
         .page = desk_page({9677, 8542, 8854, 208, 9063, 9667, "@D1"})},
        {.procedure = "PRTOPNTK",
         .key = CSP_PR_KEY,
         .progress_text = "Open Systems Support Tickets",
         .title = "Open Systems Support Tickets",
         .columns = open_ticket_columns({"Department", 7500, CSP.DEPTNAME, "@s30", {}, -1, 1875}),
         .page = desk_page(kOpenTicketMargins)},
        {.procedure = "PRTCLOTK",
         .key = CLP_PR_KEY,
         .progress_text = "Archived Systems Support Tickets",
         .title = "Archived Systems Support Tickets",
         .columns = {{"Priority", 208, CLP.PRIORITY, "@n3", Right},
                     {"Ticket #", 729, CLP.SUPNUM, "@n_6", Right, 729, 417},
                     {"Opn Date", 1354, CLP.OPNDATE, "@d1"},
                     {"Close Date", 2083, CLP.SDATE, "@d1"},
                     {"Days Opn", 2917, CLP.CDURAT, "@n3", Right, 3021, 313},
                     {"Incident", 3646, CLP.SUPABST, "@s30", {}, -1, 1875},
                     {"Customer", 5729, CLP.CUSTNAME, "@s25", {}, -1, 1563},
                     {"Department", 7500, CLP.DEPTNAME, "@s25", {}, -1, 1563}},
         .page = desk_page({})},
        // The signed-on user's tickets: no key leads with the assignee, so the
        // view filters every ticket on the user taken when it opens (a sign-on
        // meanwhile does not change the run), and the percentage counts the
        // user's.
        {.procedure = "PRTWKSHT",
         .key = CSP_PR_KEY,
         .progress_text = "My Systems Support Tickets",
         .title = "Systems Support Assignments",
         .columns = open_ticket_columns({"Assigned", 7500, CSP.ASNAME, "@s35", {}, -1, 2188}),
         .page = desk_page(kOpenTicketMargins),
         .filter = [] { return rt::where::eq(rt::field(CSP.ASSID), std::int64_t{UGP.USRNUM}); },
         .count_admitted = true},
        // The workstation's active customers, each with its department.
        {.procedure = "PRTACUST",
         .key = CUS_NM_KEY,
         .progress_text = "Active Customer Report",
         .title = "Active Customer Report",
         .columns = {{"Name", 208, CUS.CNAME, "@s40", {}, -1, 2604},
                     {"Phone", 5417, CUS.CPHONE, kPhone, Right, 5313}},
         .page = customer_page(),
         .company = ui::Company::Profile,
         .found = ui::FoundColumn{"Department", 2813, CUS.DNUM, DEP_DP_KEY, DEP.DNUM, DEP.DNAME, "@s40", 2500}},
    };
    // The calls and tickets print the company name kept from the sign-on.
    for (ui::ListReport& r : all)
        if (r.procedure != "PRTACUST") r.company = ui::Company::SignOn;
    return all;
}

}  // namespace

namespace service {

const ui::ListReports& list_reports() {
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace service
