// PRTOPNTK1 to PRTOPNTK8 over the open tickets and PRTCLOTK1 to PRTCLOTK8
// over the archived ones. PRTOPNTK8 and PRTCLOTK6 print the assignee where
// the others print the category, PRTCLOTK5 prints no category in a larger
// font, and PRTCLOTK1 has a title box of its own.
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "decision/reports/desk_lists.h"

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;
constexpr auto Center = rr::Align::Center;

// Arial 8, the date and page lines of the open tickets' header in 10 point;
// the title centred across the band unless a member boxes it.
ui::ListPage ticket_page() {
    // Starts from a default ListPage, so whatever neither this function nor the page built on it
    // sets keeps the default of that type.
    ui::ListPage p;
    p.face = "Arial";
    p.points = 8;
    p.area_x = p.header_x = 500;
    p.header_width = 9990;
    p.captions_bold = true;
    p.date_picture = "@d2";
    p.page_width = 313;
    p.page_picture = "@n3";
    // The title box is as wide as the header band, 9990 from 0, and that is what centres the title
    // across it. Change title_width together with header_width, or the title drifts off centre.
    p.title_x = 0;
    p.title_width = 9990;
    p.title_points = 12;
    p.rule_x2 = 10000;
    p.detail_x = 10;
    return p;
}

ui::ListPage open_page() {
    // The header height, the headings' place, rule_y and detail_y are left at their defaults here,
    // while archived_page() sets them. A change to those defaults therefore moves the open lists
    // and leaves the archived ones where they are.
    ui::ListPage p = ticket_page();
    p.top_points = 10;
    p.date_caption_x = 198;
    p.date_x = 615;
    p.company_x = 2698;
    p.company_width = 4583;
    p.page_caption_x = 8948;
    p.page_x = 9469;
    p.detail_height = 333;
    return p;
}

ui::ListPage archived_page() {
    ui::ListPage p = ticket_page();
    // The header of 1323 has the headings at 833 and the rule at 1042, so both lie inside it and
    // the rule comes below the headings. Keep that order when one of the three numbers changes.
    p.header_height = 1323;
    p.date_caption_x = 313;
    p.date_x = 729;
    p.company_x = 2802;
    p.company_width = 4375;
    p.page_caption_x = 8938;
    p.page_x = 9354;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.detail_height = 208;
    p.detail_y = 104;
    return p;
}

// What the families do not share comes in as arguments: the page, the columns and the memo field.
// The memo must be of the same table as the columns, CSP for open and CLP for archived tickets.
// The initializers name members in the order the type declares them, which C++ requires, so a new
// one has to go in at its place.
ui::ListReport tickets(ui::ListPage page, std::vector<ReportColumn> columns, rt::FieldRef memo) {
    return {.columns = std::move(columns),
            .page = page,
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .memo = memo,
            .untitled = true,
            .boxes_as_given = true};
}

// The open layout up to the status; then the category and the issue, or
// the issue and, last, the technician.
std::vector<ReportColumn> open_columns(bool technician) {
    // These five columns are the same in both layouts and end with the status at 2510, so the
    // first appended column has to start to the right of it.
    std::vector<ReportColumn> c = {{"Priority", 104, CSP.PRIORITY, "@n3", Right, 198},
                                   {"Ticket #", 625, CSP.SUPNUM, "@n_6", Center, 542, 521},
                                   {"Open Date", 1146, CSP.OPNDATE, "@d2", {}, 1135},
                                   {"Open Time", 1771, CSP.OPNTIME, "@t3", {}, 1844},
                                   {"Status", 2510, CSP.STATUS, "@s10", {}, 2500}};
    // Without the category the issue takes its place, at 3240 instead of 4698. Customer and
    // department move left by about the same 1458, to 5219 and 6885, which frees the right end,
    // from 8552, for the technician.
    if (technician) {
        c.insert(c.end(), {{"Issue", 3240, CSP.SUPABST, "@s30", {}, 3229, 1875},
                           {"Customer", 5219, CSP.CUSTNAME, "@s25", {}, 5208, 1563},
                           {"Department", 6885, CSP.DEPTNAME, "@s25", {}, 6875, 1563},
                           {"Technician Assignment", 8552, CSP.ASNAME, "@s22", {}, 8542}});
    } else {
        // The columns are appended in reading order, left to right. Moving one means shifting the
        // places of all that follow it, since they are absolute and not worked out from the
        // widths.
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
    // The close date and the days open stand where the open layout has the open time and the
    // status. These five end at 2333, so either branch can begin its first column at 3021.
    std::vector<ReportColumn> c = {{"Priority", 104, CLP.PRIORITY, "@n3", Center, 208},
                                   {"Ticket #", 563, CLP.SUPNUM, "@n_6", Center, 573, 417},
                                   {"Open Date", 1052, CLP.OPNDATE, "@d2", Center, 1042},
                                   {"Close Date", 1677, CLP.SDATE, "@d2", Center, 1677},
                                   {"Days Open", 2333, CLP.CDURAT, "@n3", Center, 2479, 313}};
    // The same exchange as in open_columns(): the issue starts at 3021 instead of 4698, and
    // customer and department move left by 1667, to 5010 and 6677, which leaves 8344 onwards for
    // the assignee.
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
    // Changes a copy, so the other archived lists keep their 8 point rows. The larger type needs
    // more room, so the row grows from 208 to 323 with it.
    ui::ListPage p = archived_page();
    p.points = 10;
    p.detail_height = 323;
    p.detail_y = 208;
    // Eight columns instead of nine: the room of the category goes to wider text, 2188 instead of
    // 1875 for the issue and 1875 instead of 1563 for customer and department. As nearly all
    // places differ, the table is written out and not taken from archived_columns().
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

// Takes and returns the page by value, so it can wrap archived_page() inside an initializer
// without touching the page of another family. For PRTCLOTK1 the box runs from 2958 to 2958 + 4063
// = 7021.
ui::ListPage boxed_title(ui::ListPage p, int x, int width) {
    p.title_x = x;
    p.title_width = width;
    return p;
}

// A family is one base report with the orders that print it unchanged, so a member whose page or
// columns differ gets an entry of its own even if it differs in one point: PRTCLOTK1 has the
// columns of PRTCLOTK2 but another title box. An order gives the member's name, its key and two
// titles whose wording differs, so edit both when one changes.
std::vector<ui::ListFamily> families() {
    return {
        {.base = tickets(open_page(), open_columns(false), CSP.SUPDESC),
         .orders = {{"PRTOPNTK1", CSP_PR_KEY, "Open Support Tickets - By Priority",
                     "Open Systems Support Tickets - By Priority"},
                    {"PRTOPNTK2", CSP_CL_KEY, "Open Support Tickets - By Ticket #",
                     "Open Systems Support Tickets - By Ticket Number"},
                    {"PRTOPNTK3", CSP_DATE_KEY, "Open Support Tickets - By Open Date",
                     "Open Systems Support Tickets - By Open Date"},
                    {"PRTOPNTK4", CSP_STAT_KEY, "Open Support Tickets - By Status",
                     "Open Systems Support Tickets - By Status"},
                    {"PRTOPNTK5", CSP_CAT_KEY, "Open Support Tickets - By Category",
                     "Open Systems Support Tickets - By Category"},
                    {"PRTOPNTK6", CSP_CS_KEY, "Open Support Tickets - By Customer",
                     "Open Systems Support Tickets - By Customer"},
                    {"PRTOPNTK7", CSP_DP_KEY, "Open Support Tickets - By Department",
                     "Open Systems Support Tickets - By Department"}}},
        {.base = tickets(open_page(), open_columns(true), CSP.SUPDESC),
         .orders = {{"PRTOPNTK8", CSP_AS_KEY, "Open Support Tickets - By Assignment",
                     "Open Systems Support Tickets - By Assignment"}}},
        {.base = tickets(boxed_title(archived_page(), 2958, 4063), archived_columns(false), CLP.SUPDESC),
         .orders = {{"PRTCLOTK1", CLP_PR_KEY, "Archived Support Tickets - By Priority",
                     "Archived Systems Support Tickets List - By Priority"}}},
        {.base = tickets(archived_page(), archived_columns(false), CLP.SUPDESC),
         .orders = {{"PRTCLOTK2", CLP_CL_KEY, "Archived Support Tickets - By Ticket #",
                     "Archived Systems Support Tickets List - By Ticket Number"},
                    {"PRTCLOTK3", CLP_DATE_KEY, "Archived Support Tickets - By Open Date",
                     "Archived Systems Support Tickets List - By Open Date"},
                    {"PRTCLOTK4", CLP_CLOSE_KEY, "Archived Support Tickets - By Close Date",
                     "Archived Systems Support Tickets List - By Close Date"},
                    {"PRTCLOTK7", CLP_CS_KEY, "Archived Support Tickets - By Customer",
                     "Archived Systems Support Tickets List - By Customer"},
                    {"PRTCLOTK8", CLP_DP_KEY, "Archived Support Tickets - By Department",
                     "Archived Systems Support Tickets List - By Department"}}},
        {.base = archived_without_category(),
         .orders = {{"PRTCLOTK5", CLP_CAT_KEY, "Archived Support Tickets - By Category",
                     "Archived Systems Support Tickets List - By Category"}}},
        {.base = tickets(archived_page(), archived_columns(true), CLP.SUPDESC),
         .orders = {{"PRTCLOTK6", CLP_AS_KEY, "Archived Support Tickets - By Assignment",
                     "Archived Systems Support Tickets List - By Assignment"}}},
    };
}

}  // namespace

namespace decision {

// The table is built on the first call, not while the program loads, and later calls return the
// same object. It lives until the program ends, so callers may keep the reference.
const ui::ListReports& ticket_lists() {
    static const ui::ListReports table({}, families());
    return table;
}

}  // namespace decision
