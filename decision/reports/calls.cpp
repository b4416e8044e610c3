// PRTOPNCL1 to PRTOPNCL7 over the open calls and PRTCLOCL1 to PRTCLOCL7 over
// the archived ones: two layouts, each member its key and texts, and the few
// that place a column or the title box of their own.
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "decision/reports/desk_lists.h"

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;
constexpr auto Center = rr::Align::Center;

// Arial 8 under a header whose date and page lines are 10 point. Places
// and boxes stand as given: a box may be narrower than its picture at its
// widest.
ui::ListPage open_page() {
    // Both call layouts start from this page, because archived_page copies it and then overrides
    // fields. A change here therefore reaches the archived members too, wherever archived_page
    // doesn't set the field again: the face, the points, the bold captions, the date picture and
    // the rule's right end at 10000 all carry over.
    ui::ListPage p;
    p.face = "Arial";
    p.points = 8;
    p.area_x = p.header_x = 500;
    p.header_width = 9990;
    p.top_points = 10;
    p.captions_bold = true;
    p.date_caption_x = 219;
    p.date_x = 625;
    p.date_picture = "@d2";
    p.company_x = 2698;
    p.company_width = 4583;
    p.page_caption_x = 9063;
    p.page_x = 9490;
    p.page_width = 313;
    p.page_align = rr::Align::Left;
    p.page_picture = "@n3";
    p.title_x = 0;
    p.title_width = 9980;  // centred on x 4990
    p.title_points = 12;
    p.rule_x2 = 10000;
    p.detail_height = 323;
    return p;
}

// The call number's column is the one that moves between members.
ui::ListReport open_calls(ReportColumn number) {
    // The brace lists are positional: caption, caption x, field, picture, alignment, box x and,
    // where given, box width. Caption and box are placed apart, so moving a column means changing
    // both numbers. The boxes leave a gap before the next column: Issue runs from 4688 to 4688 +
    // 1875 = 6563, and Customer starts at 6667.
    return {.columns = {{"Priority", 104, CSR.PRIORITY, "@n3", Right, 104, 313},
                        number,
                        {"Open Date", 1042, CSR.OPNDATE, "@d2", {}, 1031},
                        {"Open Time", 1771, CSR.OPNTIME, "@t3", {}, 1844},
                        {"Status", 2510, CSR.STATUS, "@s10", {}, 2500},
                        {"Support Category", 3240, CSR.PROBCAT, "@s22", {}, 3229},
                        {"Issue", 4688, CSR.PROBABST, "@s30", {}, 4688, 1875},
                        {"Customer", 6677, CSR.CUSTNAME, "@s25", {}, 6667, 1563},
                        {"Department", 8344, CSR.DEPTNAME, "@s25", {}, 8333, 1563}},
            .page = open_page(),
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .memo = CSR.PROBDESC,
            .untitled = true,
            .boxes_as_given = true};
}

// Only the box's place and alignment vary; the caption stays at 625. With a width of 417, the box
// ends at 917 when x is 500 and at 938 when x is 521, both short of the Open Date box at 1031. A
// larger x has to keep within that room.
ReportColumn call_number(int x, rr::Align align) { return {"Call #", 625, CSR.CALLNUM, "@n_6", align, x, 417}; }

// The archive's header is all in the report's 8 point; the title's box is
// the one thing a member may change.
ui::ListPage archived_page(int title_x, int title_width, int detail_height) {
    ui::ListPage p = open_page();
    p.header_width = 9969;
    // Zero takes back the 10 points set by open_page, which is how the date and page lines drop to
    // the report's own size.
    p.top_points = 0;
    p.date_caption_x = 344;
    p.date_x = 760;
    p.company_x = 2802;
    p.company_width = 4375;
    p.page_caption_x = 8906;
    p.page_x = 9323;
    p.page_align = Right;
    // The title box decides where the title is centred: 3125 with width 3750 centres on 5000, 3125
    // with 3646 on 4948, and 3021 with 3750 on 4896. x and width must be changed together to keep
    // a centre.
    p.title_x = title_x;
    p.title_width = title_width;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.detail_height = detail_height;
    p.detail_y = 104;
    return p;
}

// Takes the finished page by value, so each family can hand in its own title box and row height
// while the columns stay the same for all archived members. The fields come from CLV here, not
// CSR, and the close date and days open stand where the open layout has the time and status.
ui::ListReport archived_calls(ui::ListPage page) {
    return {.columns = {{"Priority", 104, CLV.PRIORITY, "@n3", Center, 208},
                        {"Call #", 615, CLV.CALLNUM, "@n_6", Center, 500, 521},
                        {"Open Date", 1010, CLV.OPNDATE, "@d2", Center, 1000},
                        {"Close Date", 1688, CLV.SDATE, "@d2", Center, 1688},
                        {"Days Open", 2396, CLV.CDURAT, "@n3", Center, 2542, 313},
                        {"Support Category", 3125, CLV.PROBCAT, "@s24", {}, 3115},
                        {"Issue", 4698, CLV.PROBABST, "@s30", {}, 4688, 1875},
                        {"Customer", 6677, CLV.CUSTNAME, "@s25", {}, 6667, 1563},
                        {"Department", 8344, CLV.DEPTNAME, "@s25", {}, 8333, 1563}},
            .page = page,
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .memo = CLV.PROBDESC,
            .untitled = true,
            .boxes_as_given = true};
}

std::vector<ui::ListFamily> families() {
    // These three orders are named because each needs a page that no other member shares; the
    // remaining four archived orders fit one common page and are listed inside their family.
    const ui::ListOrder cl1{"PRTCLOCL1", CLV_PR_KEY, "Archived Help Desk Calls - By Priority",
                            "Archived Help Desk Calls List - By Priority"};
    const ui::ListOrder cl3{"PRTCLOCL3", CLV_DATE_KEY, "Archived Help Desk Calls - By Open Date",
                            "Archived Help Desk Calls List - By Open Date"};
    const ui::ListOrder cl5{"PRTCLOCL5", CLV_CAT_KEY, "Archived Help Desk Calls - By Category",
                            "Archived Help Desk Calls List - By Category"};
    // A family has one base for all its orders, so a member whose column or title box differs by
    // even a few units needs a family of its own. PRTOPNCL2 is apart for its call number at 521
    // instead of 500, PRTOPNCL3 for right alignment. PRTCLOCL1 and PRTCLOCL5 share a title box but
    // differ in row height, 208 against 219.
    return {
        {.base = open_calls(call_number(500, Center)),
         .orders = {{"PRTOPNCL1", CSR_PR_KEY, "Open Help Desk Calls - By Priority",
                     "Open Help Desk Calls - By Priority"},
                    {"PRTOPNCL4", CSR_STAT_KEY, "Open Help Desk Calls - By Status", "Open Help Desk Calls - By Status"},
                    {"PRTOPNCL5", CSR_CAT_KEY, "Open Help Desk Calls - By Category",
                     "Open Help Desk Calls - By Support Category"},
                    {"PRTOPNCL6", CSR_CS_KEY, "Open Help Desk Calls - By Customer",
                     "Open Help Desk Calls - By Customer"},
                    {"PRTOPNCL7", CSR_DP_KEY, "Open Help Desk Calls - By Department",
                     "Open Help Desk Calls - By Department"}}},
        {.base = open_calls(call_number(521, Center)),
         .orders = {{"PRTOPNCL2", CSR_CL_KEY, "Open Help Desk Calls - By Call #",
                     "Open Help Desk Calls - By Call Number"}}},
        {.base = open_calls(call_number(500, Right)),
         .orders = {{"PRTOPNCL3", CSR_DATE_KEY, "Open Help Desk Calls - By Open Date",
                     "Open Help Desk Calls - By Open Date"}}},
        {.base = archived_calls(archived_page(3125, 3750, 219)),
         .orders = {{"PRTCLOCL2", CLV_CL_KEY, "Archived Help Desk Calls - By Call #",
                     "Archived Help Desk Calls List - By Call Number"},
                    {"PRTCLOCL4", CLV_CLOSE_KEY, "Archived Help Desk Calls - By Close Date",
                     "Archived Help Desk Calls List - By Close Date"},
                    {"PRTCLOCL6", CLV_CS_KEY, "Archived Help Desk Calls - By Customer",
                     "Archived Help Desk Calls List - By Customer"},
                    {"PRTCLOCL7", CLV_DP_KEY, "Archived Help Desk Calls - By Department",
                     "Archived Help Desk Calls List - By Department"}}},
        {.base = archived_calls(archived_page(3125, 3646, 208)), .orders = {cl1}},
        {.base = archived_calls(archived_page(3021, 3750, 219)), .orders = {cl3}},
        {.base = archived_calls(archived_page(3125, 3646, 219)), .orders = {cl5}},
    };
}

}  // namespace

namespace decision {

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid between calls and later calls cost nothing.
const ui::ListReports& call_lists() {
    static const ui::ListReports table({}, families());
    return table;
}

}  // namespace decision
