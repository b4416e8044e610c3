// PRTOPNRQ1 to PRTOPNRQ6 and PRTCLORQ1 to PRTCLORQ5 over the open and
// archived resource requests; PRTOPPRQ1 to PRTOPPRQ6 and PRTARPRQ1 to
// PRTARPRQ6 over the purchase request headers, which share one table: each
// list skips the other's state letter as it reads, so the percentage runs
// over the whole table.
#include <vector>

#include "common/dictionary/requests.h"
#include "decision/reports/request_lists.h"

namespace {

namespace rr = rt::report;
using ui::ReportColumn;
// Describes the open and archived resource requests and purchase requests as list reports.
// request_page() gives the common page, each list's builder adjusts it and adds its columns, and
// lists() wraps both with the settings all of them share. The purchase lists also pass through
// purchases(), which attaches a filter on the state letter of the current PSM header. families()
// joins each base to its sort orders, and request_lists() builds the table from them once and
// hands out the same one afterwards.
constexpr auto Right = rr::Align::Right;
constexpr auto Center = rr::Align::Center;

// Arial 10 on a body 6,000 high; the title centred across the band. Places
// and boxes stand as given.
ui::ListPage request_page() {
    // Starts from ListPage's own defaults, not from another page. The x of the page number and the
    // detail height are not set here, so each builder has to give them. A builder that leaves out
    // headings_y and rule_y, as archived_requests() and open_purchases() do, takes the defaults
    // for those too.
    ui::ListPage p;
    p.face = "Arial";
    p.points = 10;
    p.area_x = p.header_x = 500;
    p.area_height = 6000;
    p.header_width = 9990;
    p.captions_bold = true;
    p.date_caption_x = 208;
    p.date_x = 625;
    p.date_picture = "@d2";
    p.page_caption_x = 9063;
    p.page_picture = "@n_3";
    p.company_x = 2802;
    p.company_width = 4375;
    // The title box spans the full 9990 of the header, so its middle is 4995. The company box is
    // narrower and has its own middle: 2802 + 4375 / 2, about 4990.
    p.title_x = 0;
    p.title_width = 9990;
    p.title_points = 12;
    p.rule_x2 = 10000;
    return p;
}

// Procedure, key, progress text and title are left unset, since they differ by sort order and come
// from the orders in families(). The designated initialisers must follow the order in which
// ListReport declares its members, or the code does not compile. The memo is a field of the same
// table as the columns: REQDESC for the requests, COMMENTS for the purchases.
ui::ListReport lists(ui::ListPage page, std::vector<ReportColumn> columns, rt::FieldRef memo) {
    return {.columns = std::move(columns),
            .page = page,
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .memo = memo,
            .untitled = true,
            .boxes_as_given = true};
}

// The widths leave a gap before each next column: Status ends at 3021 + 729 = 3750 with Request at
// 3854, and Request ends at 3854 + 2396 = 6250 with Customer at 6354. Moving one column means
// checking the end of the one before it.
ui::ListReport open_requests() {
    ui::ListPage p = request_page();
    p.header_height = 1448;
    p.page_x = 9479;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.detail_height = 344;
    return lists(p,
                 {{"Priority", 94, RQT.PRIORITY, "@n3", Right, 104},
                  {"Request #", 688, RQT.REQNUM, "@n_6", Right, 740},
                  {"Open Date", 1448, RQT.OPNDATE, "@d2", {}, 1458},
                  {"Open Time", 2219, RQT.OPNTIME, "@t3", Center, 2292},
                  {"Status", 3010, RQT.STATUS, "@s10", {}, 3021, 729},
                  {"Request", 3844, RQT.REQABST, "@s35", {}, 3854, 2396},
                  {"Customer", 6344, RQT.CUSTNAME, "@s25", {}, 6354, 1667},
                  {"Department", 8115, RQT.DEPTNAME, "@s25", {}, 8125, 1771}},
                 RQT.REQDESC);
}

// The date and page line at the top of the band, the date in "@d1".
ui::ListReport archived_requests() {
    // Headings, rule and header height are not set here, unlike in open_requests(), so a change to
    // those places there has no effect on this list. Close Date prints SDATE and Days prints
    // CDURAT straight from the record; no duration is worked out here.
    ui::ListPage p = request_page();
    p.top_y = 0;
    p.date_caption_x = 323;
    p.date_x = 740;
    p.date_picture = "@d1";
    p.page_caption_x = 8938;
    p.page_x = 9354;
    p.detail_height = 333;
    return lists(p,
                 {{"Priority", 104, CLQ.PRIORITY, "@n3", Right, 104},
                  {"Req #", 698, CLQ.REQNUM, "@n_6", Right, 625, 521},
                  {"Open Date", 1250, CLQ.OPNDATE, "@d1", {}, 1354},
                  {"Close Date", 2073, CLQ.SDATE, "@d1", {}, 2083},
                  {"Days", 2906, CLQ.CDURAT, "@n_3", Right, 2906, 313},
                  {"Dispositon", 3323, CLQ.STATUS, "@s10", {}, 3333, 729},
                  {"Request", 4156, CLQ.REQABST, "@s35", {}, 4167, 2188},
                  {"Customer", 6448, CLQ.CUSTNAME, "@s25", {}, 6458, 1667},
                  {"Department", 8219, CLQ.DEPTNAME, "@s25", {}, 8229, 1667}},
                 CLQ.REQDESC);
}

// The purchase lists skip the headers of the other list's state letter; a
// blank or any other letter is listed by both.
std::function<bool()> skipping(char status) {
    // The letter is captured by value, so the function stays valid after skipping() returns.
    // STATUS is read anew at each call, from whichever header PSM then holds. The comparison is
    // with a one-letter string: given 'A', a status of "A" yields false and the header is left
    // out, while "O" or an empty status yields true.
    return [status] { return PSM->STATUS.str() != std::string(1, status); };
}

// The last argument is the letter to leave out, not the one to list: open_purchases() passes 'A'
// and archived_purchases() passes 'O'. Swapping them would exchange the contents of the two lists
// while their titles stayed the same.
ui::ListReport purchases(ui::ListPage page, std::vector<ReportColumn> columns, char skipped) {
    ui::ListReport r = lists(page, std::move(columns), PSM.COMMENTS);
    r.accept = skipping(skipped);
    // No column shows STATUS, yet the filter depends on it, so the report has to name the field
    // separately.
    r.also_reads = {PSM.STATUS};
    return r;
}

// Total is right-aligned from 8958 here, while archived_purchases() places it from 9063 with the
// default alignment. The two column tables are separate, so neither follows a change in the other.
ui::ListReport open_purchases() {
    ui::ListPage p = request_page();
    p.company_x = 2698;
    p.company_width = 4583;
    p.page_x = 9490;
    p.detail_height = 323;
    return purchases(p,
                     {{"Prch Req #", 198, PSM.PRNUM, "@n_7", Right, 208},
                      {"Res Req #", 1031, PSM.RRNUM, "@n_7", Right, 1042, 625},
                      {"Open Date", 1792, PSM.ODATE, "@d2", {}, 1771},
                      {"Vendor", 2698, PSM.VNAME, "@s30", {}, 2708, 2188},
                      {"Customer", 4990, PSM.CNAME, "@s25", {}, 5000, 1875},
                      {"Department", 6969, PSM.DNAME, "@s25", {}, 6979, 1875},
                      {"Total", 9219, PSM.GTOTAL, "@n$11.2b", Right, 8958}},
                     'A');
}

// The purchase request number's x and the detail height are the members' own.
ui::ListReport archived_purchases(int number_x, int detail_height) {
    ui::ListPage p = request_page();
    // Widens the area and header from 9990 to 10000, but title_width keeps the 9990 from
    // request_page(), so the title's middle stays at 4995.
    p.area_width = p.header_width = 10000;
    p.date_caption_x = 510;
    p.date_x = 927;
    p.company_x = 2594;
    p.company_width = 4792;
    p.page_caption_x = 8740;
    p.page_x = 9156;
    p.headings_y = 833;
    p.rule_y = 1042;
    p.detail_height = detail_height;
    return purchases(p,
                     {{"Prch Req", 104, PSM.PRNUM, "@n_7", Right, number_x},
                      {"Res Req", 927, PSM.RRNUM, "@n_7", Right, 854, 625},
                      {"Opn Date", 1729, PSM.ODATE, "@d2", {}, 1667},
                      {"Cls Date", 2594, PSM.CDATE, "@d2", {}, 2500},
                      {"Days", 3333, PSM.OPNDAYS, "@n_3", Right, 3333, 313},
                      {"Vendor", 3844, PSM.VNAME, "@s25", {}, 3854, 1667},
                      {"Customer", 5719, PSM.CNAME, "@s20", {}, 5729, 1458},
                      {"Department", 7281, PSM.DNAME, "@s25", {}, 7292, 1667},
                      {"Total", 9052, PSM.GTOTAL, "@n$11.2b", {}, 9063}},
                     'O');
}

// All orders of a family share its base, so orders that need different places must sit in
// different families. That is why the archived purchases take three: order 1 uses 73 and 323,
// orders 2, 3 and 5 use 83 and 333, and orders 4 and 6 use 83 and 323. Open and archived purchases
// sort by the same PSM keys; the filter in the base decides which headers appear.
std::vector<ui::ListFamily> families() {
    return {
        {.base = open_requests(),
         .orders = {{"PRTOPNRQ1", RQT_PR_KEY, "Open Resources Requests - By Priority",
                     "Open Resources Requests - By Priority"},
                    {"PRTOPNRQ2", RQT_RQ_KEY, "Open Resources Requests - By Request #",
                     "Open Resources Requests - By Request Number"},
                    {"PRTOPNRQ3", RQT_DATE_KEY, "Open Resources Requests - By Date", "Open Resources Requests - By Date"},
                    {"PRTOPNRQ4", RQT_STAT_KEY, "Open Resources Requests - By Status",
                     "Open Resources Requests - By Status"},
                    {"PRTOPNRQ5", RQT_CS_KEY, "Open Resources Requests - By Customer",
                     "Open Resources Requests - By Customer"},
                    {"PRTOPNRQ6", RQT_DP_KEY, "Open Resources Requests - By Department",
                     "Open Resources Requests - By Department"}}},
        {.base = archived_requests(),
         .orders = {{"PRTCLORQ1", CLQ_PR_KEY, "Archived Resources Req - By Priority",
                     "Archived Resources Requests - By Priority"},
                    {"PRTCLORQ2", CLQ_RQ_KEY, "Archived Resources Req - By Res Req #",
                     "Archived Resources Requests - By Resource Request Number"},
                    {"PRTCLORQ3", CLQ_OPEN_KEY, "Archived Resources Req - By Date",
                     "Archived Resources Requests - By Date"},
                    {"PRTCLORQ4", CLQ_CS_KEY, "Archived Resources Req - By Customer",
                     "Archived Resources Requests - By Customer"},
                    {"PRTCLORQ5", CLQ_DP_KEY, "Archived Resources Req - By Department",
                     "Archived Resources Requests - By Department"}}},
        {.base = open_purchases(),
         .orders = {{"PRTOPPRQ1", PSM_VN_KEY, "Open Purchase Requests - By Vendor",
                     "Open Purchase Requests - By Vendor"},
                    {"PRTOPPRQ2", PSM_PR_KEY, "Open Purchase Requests - By Prch Req #",
                     "Open Purchase Requests - By Purchase Request Number"},
                    {"PRTOPPRQ3", PSM_RR_KEY, "Open Purchase Requests - By Res Req #",
                     "Open Purchase Requests - By Resource Request Number"},
                    {"PRTOPPRQ4", PSM_OPEN_KEY, "Open Purchase Requests - By Date", "Open Purchase Requests - By Date"},
                    {"PRTOPPRQ5", PSM_CS_KEY, "Open Purchase Requests - By Customer",
                     "Open Purchase Requests - By Customer"},
                    {"PRTOPPRQ6", PSM_DP_KEY, "Open Purchase Requests - By Department",
                     "Open Purchase Requests - By Department"}}},
        {.base = archived_purchases(73, 323),
         .orders = {{"PRTARPRQ1", PSM_VN_KEY, "Archived Purchase Requests - By Vendor",
                     "Archived Purchase Requests - By Vendor"}}},
        {.base = archived_purchases(83, 333),
         .orders = {{"PRTARPRQ2", PSM_PR_KEY, "Archived Purchase Requests - By Prch Req",
                     "Archived Purchase Requests - By Purchase Request Number"},
                    {"PRTARPRQ3", PSM_RR_KEY, "Archived Purchase Requests - By Res Req",
                     "Archived Purchase Requests - By Resource Request Number"},
                    {"PRTARPRQ5", PSM_CS_KEY, "Archived Purchase Requests - By Customer",
                     "Archived Purchase Requests - By Customer"}}},
        {.base = archived_purchases(83, 323),
         .orders = {{"PRTARPRQ4", PSM_OPEN_KEY, "Archived Purchase Requests - By Date",
                     "Archived Purchase Requests - By Date"},
                    {"PRTARPRQ6", PSM_DP_KEY, "Archived Purchase Requests - By Dept",
                     "Archived Purchase Requests - By Department"}}},
    };
}

}  // namespace

namespace decision {

// The table is built on the first call, and the language guarantees that this happens once even if
// threads arrive together. Later calls return the same object, which lives until the program ends,
// so callers may keep the reference. A change in families() therefore shows only after a restart.
const ui::ListReports& request_lists() {
    static const ui::ListReports table({}, families());
    return table;
}

}  // namespace decision
