// PRTOPNCL1 to PRTOPNCL7 over the open calls and PRTCLOCL1 to PRTCLOCL7 over
// the archived ones: two layouts, each member its key and texts, and the few
// that place a column or the title box of their own.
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

// Arial 8 under a header whose date and page lines are 10 point. Places
// and boxes stand as given: a box may be narrower than its picture at its
// widest.
ui::ListPage open_page() {
    ui::ListPage p = placed(kPage, {219, 625, 9063, 9490, 2698, 4583});
    p.points = 8;
    p.top_points = 10;
    p.page_align = rr::Align::Left;
    p.page_picture = "@n3";
    p.title_x = 0;
    p.title_width = 9980;  // centred on x 4990
    p.rule_x2 = 10000;
    p.detail_height = 323;
    return p;
}

// The call number's column is the one that moves between members.
ui::ListReport open_calls(ReportColumn number) {
    return signed_on(member(open_page(), {{"Priority", 104, CSR.PRIORITY, "@n3", Right, 104, 313},
                                          number,
                                          {"Open Date", 1042, CSR.OPNDATE, "@d2", {}, 1031},
                                          {"Open Time", 1771, CSR.OPNTIME, "@t3", {}, 1844},
                                          {"Status", 2510, CSR.STATUS, "@s10", {}, 2500},
                                          {"Support Category", 3240, CSR.PROBCAT, "@s22", {}, 3229},
                                          {"Issue", 4688, CSR.PROBABST, "@s30", {}, 4688, 1875},
                                          {"Customer", 6677, CSR.CUSTNAME, "@s25", {}, 6667, 1563},
                                          {"Department", 8344, CSR.DEPTNAME, "@s25", {}, 8333, 1563}}),
                     CSR.PROBDESC);
}

ReportColumn call_number(int x, rr::Align align) { return {"Call #", 625, CSR.CALLNUM, "@n_6", align, x, 417}; }

// The archive's header is all in the report's 8 point; members change the
// title's box and the detail line's height.
ui::ListPage archived_page(int detail_height) {
    ui::ListPage p = placed(open_page(), {344, 760, 8906, 9323, 2802, 4375});
    p.header_width = 9969;
    p.top_points = 0;
    p.page_align = Right;
    p.title_x = 3125;
    p.title_width = 3750;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.detail_height = detail_height;
    p.detail_y = 104;
    return p;
}

ui::ListReport archived_calls(ui::ListPage page) {
    return signed_on(member(page, {{"Priority", 104, CLV.PRIORITY, "@n3", Center, 208},
                                   {"Call #", 615, CLV.CALLNUM, "@n_6", Center, 500, 521},
                                   {"Open Date", 1010, CLV.OPNDATE, "@d2", Center, 1000},
                                   {"Close Date", 1688, CLV.SDATE, "@d2", Center, 1688},
                                   {"Days Open", 2396, CLV.CDURAT, "@n3", Center, 2542, 313},
                                   {"Support Category", 3125, CLV.PROBCAT, "@s24", {}, 3115},
                                   {"Issue", 4698, CLV.PROBABST, "@s30", {}, 4688, 1875},
                                   {"Customer", 6677, CLV.CUSTNAME, "@s25", {}, 6667, 1563},
                                   {"Department", 8344, CLV.DEPTNAME, "@s25", {}, 8333, 1563}}),
                     CLV.PROBDESC);
}

}  // namespace

std::vector<ui::ListFamily> call_families() {
    return {
        {open_calls(call_number(500, Center)),
         {{"PRTOPNCL1", CSR_PR_KEY, "Open Help Desk Calls - By Priority", "Open Help Desk Calls - By Priority"},
          {"PRTOPNCL4", CSR_STAT_KEY, "Open Help Desk Calls - By Status", "Open Help Desk Calls - By Status"},
          {"PRTOPNCL5", CSR_CAT_KEY, "Open Help Desk Calls - By Category",
           "Open Help Desk Calls - By Support Category"},
          {"PRTOPNCL6", CSR_CS_KEY, "Open Help Desk Calls - By Customer", "Open Help Desk Calls - By Customer"},
          {"PRTOPNCL7", CSR_DP_KEY, "Open Help Desk Calls - By Department", "Open Help Desk Calls - By Department"}}},
        // The call number placed, or aligned, its own way.
        {open_calls(call_number(521, Center)),
         {{"PRTOPNCL2", CSR_CL_KEY, "Open Help Desk Calls - By Call #", "Open Help Desk Calls - By Call Number"}}},
        {open_calls(call_number(500, Right)),
         {{"PRTOPNCL3", CSR_DATE_KEY, "Open Help Desk Calls - By Open Date", "Open Help Desk Calls - By Open Date"}}},
        {archived_calls(archived_page(219)),
         {{"PRTCLOCL2", CLV_CL_KEY, "Archived Help Desk Calls - By Call #",
           "Archived Help Desk Calls List - By Call Number"},
          {"PRTCLOCL3", CLV_DATE_KEY, "Archived Help Desk Calls - By Open Date",
           "Archived Help Desk Calls List - By Open Date", 3021, 3750},
          {"PRTCLOCL4", CLV_CLOSE_KEY, "Archived Help Desk Calls - By Close Date",
           "Archived Help Desk Calls List - By Close Date"},
          {"PRTCLOCL5", CLV_CAT_KEY, "Archived Help Desk Calls - By Category",
           "Archived Help Desk Calls List - By Category", 3125, 3646},
          {"PRTCLOCL6", CLV_CS_KEY, "Archived Help Desk Calls - By Customer",
           "Archived Help Desk Calls List - By Customer"},
          {"PRTCLOCL7", CLV_DP_KEY, "Archived Help Desk Calls - By Department",
           "Archived Help Desk Calls List - By Department"}}},
        // A detail line lower by 11.
        {archived_calls(archived_page(208)),
         {{"PRTCLOCL1", CLV_PR_KEY, "Archived Help Desk Calls - By Priority",
           "Archived Help Desk Calls List - By Priority", 3125, 3646}}},
    };
}

}  // namespace decision::reports
