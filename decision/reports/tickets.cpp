// PRTOPNTK1 to PRTOPNTK8 over the open tickets and PRTCLOTK1 to PRTCLOTK8
// over the archived ones. PRTOPNTK8 and PRTCLOTK6 print the assignee where
// the others print the category, PRTCLOTK5 prints no category in a larger
// font, and PRTCLOTK1 has a title box of its own.
#include <utility>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "decision/reports/families.h"
#include "decision/reports/members.h"
#include "decision/reports/page.h"

namespace decision::reports {

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;
constexpr auto Center = rr::Align::Center;

// Arial 8, the date and page lines of the open tickets' header in 10 point;
// the title centred across the band unless a member boxes it. Places and
// boxes stand as given.
ui::ListPage ticket_page() {
    ui::ListPage p = kPage;
    p.points = 8;
    p.page_picture = "@n3";
    p.title_x = 0;
    p.title_width = 9990;
    p.rule_x2 = 10000;
    p.detail_x = 10;
    return p;
}

ui::ListPage open_page() {
    ui::ListPage p = placed(ticket_page(), {198, 615, 8948, 9469, 2698, 4583});
    p.top_points = 10;
    p.detail_height = 333;
    return p;
}

ui::ListPage archived_page() {
    ui::ListPage p = placed(ticket_page(), {313, 729, 8938, 9354, 2802, 4375});
    p.header_height = 1323;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.detail_height = 208;
    p.detail_y = 104;
    return p;
}

ui::ListReport tickets(const ui::ListPage& page, std::vector<ReportColumn> columns, rt::FieldRef memo) {
    return signed_on(member(page, std::move(columns)), memo);
}

// The open layout up to the status; then the category and the issue, or
// the issue and, last, the technician.
std::vector<ReportColumn> open_columns(bool technician) {
    std::vector<ReportColumn> c = {{"Priority", 104, CSP.PRIORITY, "@n3", Right, 198},
                                   {"Ticket #", 625, CSP.SUPNUM, "@n_6", Center, 542, 521},
                                   {"Open Date", 1146, CSP.OPNDATE, "@d2", {}, 1135},
                                   {"Open Time", 1771, CSP.OPNTIME, "@t3", {}, 1844},
                                   {"Status", 2510, CSP.STATUS, "@s10", {}, 2500}};
    if (technician) {
        c.insert(c.end(), {{"Issue", 3240, CSP.SUPABST, "@s30", {}, 3229, 1875},
                           {"Customer", 5219, CSP.CUSTNAME, "@s25", {}, 5208, 1563},
                           {"Department", 6885, CSP.DEPTNAME, "@s25", {}, 6875, 1563},
                           {"Technician Assignment", 8552, CSP.ASNAME, "@s22", {}, 8542}});
    } else {
        c.insert(c.end(), {{"Support Category", 3250, CSP.SUPCAT, "@s22", {}, 3240},
                           {"Issue", 4698, CSP.SUPABST, "@s30", {}, 4688, 1875},
                           {"Customer", 6677, CSP.CUSTNAME, "@s25", {}, 6667, 1563},
                           {"Department", 8344, CSP.DEPTNAME, "@s25", {}, 8333, 1563}});
    }
    return c;
}

// The archived layout up to the days open; then the category and the issue,
// or the issue and, last, the assignee.
std::vector<ReportColumn> archived_columns(bool assignment) {
    std::vector<ReportColumn> c = {{"Priority", 104, CLP.PRIORITY, "@n3", Center, 208},
                                   {"Ticket #", 563, CLP.SUPNUM, "@n_6", Center, 573, 417},
                                   {"Open Date", 1052, CLP.OPNDATE, "@d2", Center, 1042},
                                   {"Close Date", 1677, CLP.SDATE, "@d2", Center, 1677},
                                   {"Days Open", 2333, CLP.CDURAT, "@n3", Center, 2479, 313}};
    if (assignment) {
        c.insert(c.end(), {{"Issue", 3021, CLP.SUPABST, "@s30", {}, 3010, 1875},
                           {"Customer", 5010, CLP.CUSTNAME, "@s25", {}, 5000, 1563},
                           {"Department", 6677, CLP.DEPTNAME, "@s25", {}, 6667, 1563},
                           {"Assignment", 8344, CLP.ASNAME, "@s25", {}, 8333}});
    } else {
        c.insert(c.end(), {{"Support Category", 3021, CLP.SUPCAT, "@s25", {}, 3010},
                           {"Issue", 4698, CLP.SUPABST, "@s30", {}, 4688, 1875},
                           {"Customer", 6677, CLP.CUSTNAME, "@s25", {}, 6667, 1563},
                           {"Department", 8344, CLP.DEPTNAME, "@s25", {}, 8333, 1563}});
    }
    return c;
}

// Ordered by category without printing it, in 10 point.
ui::ListReport archived_without_category() {
    ui::ListPage p = archived_page();
    p.points = 10;
    p.detail_height = 323;
    p.detail_y = 208;
    return tickets(p,
                   {{"Priority", 104, CLP.PRIORITY, "@n3", Right, 198},
                    {"Ticket #", 625, CLP.SUPNUM, "@n_6", Right, 667, 417},
                    {"Open Date", 1250, CLP.OPNDATE, "@d2", {}, 1229},
                    {"Close Date", 2083, CLP.SDATE, "@d2", {}, 2073},
                    {"Days Open", 2917, CLP.CDURAT, "@n3", Right, 3115, 313},
                    {"Issue", 3750, CLP.SUPABST, "@s30", {}, 3750, 2188},
                    {"Customer", 6156, CLP.CUSTNAME, "@s25", {}, 6042, 1875},
                    {"Department", 8031, CLP.DEPTNAME, "@s25", {}, 8021, 1875}},
                   CLP.SUPDESC);
}

}  // namespace

std::vector<ui::ListFamily> ticket_families() {
    return {
        {tickets(open_page(), open_columns(false), CSP.SUPDESC),
         {{"PRTOPNTK1", CSP_PR_KEY, "Open Support Tickets - By Priority", "Open Systems Support Tickets - By Priority"},
          {"PRTOPNTK2", CSP_CL_KEY, "Open Support Tickets - By Ticket #",
           "Open Systems Support Tickets - By Ticket Number"},
          {"PRTOPNTK3", CSP_DATE_KEY, "Open Support Tickets - By Open Date",
           "Open Systems Support Tickets - By Open Date"},
          {"PRTOPNTK4", CSP_STAT_KEY, "Open Support Tickets - By Status", "Open Systems Support Tickets - By Status"},
          {"PRTOPNTK5", CSP_CAT_KEY, "Open Support Tickets - By Category",
           "Open Systems Support Tickets - By Category"},
          {"PRTOPNTK6", CSP_CS_KEY, "Open Support Tickets - By Customer", "Open Systems Support Tickets - By Customer"},
          {"PRTOPNTK7", CSP_DP_KEY, "Open Support Tickets - By Department",
           "Open Systems Support Tickets - By Department"}}},
        {tickets(open_page(), open_columns(true), CSP.SUPDESC),
         {{"PRTOPNTK8", CSP_AS_KEY, "Open Support Tickets - By Assignment",
           "Open Systems Support Tickets - By Assignment"}}},
        {tickets(archived_page(), archived_columns(false), CLP.SUPDESC),
         {{"PRTCLOTK1", CLP_PR_KEY, "Archived Support Tickets - By Priority",
           "Archived Systems Support Tickets List - By Priority", 2958, 4063},
          {"PRTCLOTK2", CLP_CL_KEY, "Archived Support Tickets - By Ticket #",
           "Archived Systems Support Tickets List - By Ticket Number"},
          {"PRTCLOTK3", CLP_DATE_KEY, "Archived Support Tickets - By Open Date",
           "Archived Systems Support Tickets List - By Open Date"},
          {"PRTCLOTK4", CLP_CLOSE_KEY, "Archived Support Tickets - By Close Date",
           "Archived Systems Support Tickets List - By Close Date"},
          {"PRTCLOTK7", CLP_CS_KEY, "Archived Support Tickets - By Customer",
           "Archived Systems Support Tickets List - By Customer"},
          {"PRTCLOTK8", CLP_DP_KEY, "Archived Support Tickets - By Department",
           "Archived Systems Support Tickets List - By Department"}}},
        {archived_without_category(),
         {{"PRTCLOTK5", CLP_CAT_KEY, "Archived Support Tickets - By Category",
           "Archived Systems Support Tickets List - By Category"}}},
        {tickets(archived_page(), archived_columns(true), CLP.SUPDESC),
         {{"PRTCLOTK6", CLP_AS_KEY, "Archived Support Tickets - By Assignment",
           "Archived Systems Support Tickets List - By Assignment"}}},
    };
}

}  // namespace decision::reports
