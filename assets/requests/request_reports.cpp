// PRTOPNRQ, PRTCLORQ, PRTOPPRQ and PRTARPRQ: the open and archived resource
// requests and purchase requests as landscape lists, previewed. Each run has
// its own thread, and so its own read position and buffers.
#include "assets/requests/request_reports.h"

#include <vector>

#include "common/dictionary/requests.h"
#include "runtime/table/view.h"

namespace {

constexpr auto Right = rt::report::Align::Right;

// The four lists share this page, so a change here moves them all. Their last columns end at 9950,
// 9910, 9950 and 9830 (start plus width, as 8350 + 1600), each short of the rule's end at 9990.
ui::ListPage page() {
    ui::ListPage p;
    p.page_picture = "@n_3";
    p.rule_x2 = 9990;
    return p;
}

// The purchase lists leave out the requests of one status letter.
std::function<rt::Predicate()> skipping(const char* status) {
    // The lambda keeps the pointer, not a copy of the letters, so the text passed in must outlive
    // the table; both callers pass literals, which do. The predicate is made anew whenever the
    // filter is called, not once when the table is built.
    return [status] { return rt::where::ne(rt::field(PSM.STATUS), status); };
}

// Every text column holds what its picture prints.
std::vector<ui::ListReport> rows() {
    // A column that gives a width starts at its second value and takes up its last: Status at 2700
    // with 790 ends at 3490, short of Request at 3550. Right-aligned columns repeat the start as
    // their sixth value, so moving one means changing both numbers. Resource requests have
    // separate tables for open and archived rows, but both purchase lists read one table by the
    // same key and are split by the filter alone: a status other than A or O would print in both.
    // STATUS has no column there, so also_reads names it for the filter.
    return {
        {.procedure = "PRTOPNRQ",
         .key = RQT_PR_KEY,
         .progress_text = "Open Resources Requests",
         .title = "Open Resources Requests",
         .columns = {{"Priority", 208, RQT.PRIORITY, "@n3", Right, 208, 450},
                     {"Request #", 760, RQT.REQNUM, "@n_6", Right, 760, 560},
                     {"Opn Date", 1400, RQT.OPNDATE, "@d1"},
                     {"Opn Time", 2040, RQT.OPNTIME, "@t3"},
                     {"Status", 2700, RQT.STATUS, "@s10", {}, -1, 790},
                     {"Request", 3550, RQT.REQABST, "@s35", {}, -1, 2740},
                     {"Customer", 6340, RQT.CUSTNAME, "@s25", {}, -1, 1960},
                     {"Department", 8350, RQT.DEPTNAME, "@s20", {}, -1, 1600}},
         .page = page(),
         .company = ui::Company::SignOn},
        {.procedure = "PRTCLORQ",
         .key = CLQ_PR_KEY,
         .progress_text = "Archived Resources Requests",
         .title = "Archived Resources Requests",
         .columns = {{"Priority", 208, CLQ.PRIORITY, "@n3", Right, 208, 450},
                     {"Req #", 740, CLQ.REQNUM, "@n_6", Right, 740, 480},
                     {"Opn Date", 1300, CLQ.OPNDATE, "@d1"},
                     {"Close Date", 1940, CLQ.SDATE, "@d1"},
                     {"Days", 2620, CLQ.CDURAT, "@n_3", Right, 2620, 330},
                     {"Dispositon", 3020, CLQ.STATUS, "@s10", {}, -1, 790},
                     {"Request", 3870, CLQ.REQABST, "@s35", {}, -1, 2740},
                     {"Customer", 6660, CLQ.CUSTNAME, "@s20", {}, -1, 1600},
                     {"Department", 8310, CLQ.DEPTNAME, "@s20", {}, -1, 1600}},
         .page = page(),
         .company = ui::Company::SignOn},
        {.procedure = "PRTOPPRQ",
         .key = PSM_VN_KEY,
         .progress_text = "Print Open Purchase Requests",
         .title = "Open Purchase Requests",
         .columns = {{"Prch Req", 208, PSM.PRNUM, "@n_7", Right, 208, 650},
                     {"Res Req", 950, PSM.RRNUM, "@n_7", Right, 950, 650},
                     {"Opn Date", 1750, PSM.ODATE, "@d1"},
                     {"Vendor", 2550, PSM.VNAME, "@s30", {}, -1, 2350},
                     {"Customer", 4910, PSM.CNAME, "@s25", {}, -1, 1960},
                     {"Department", 6880, PSM.DNAME, "@s25", {}, -1, 1960},
                     {"Total", 8850, PSM.GTOTAL, "@n$11.2b", Right, 8850, 1100}},
         .page = page(),
         .company = ui::Company::SignOn,
         .filter = skipping("A"),
         .also_reads = {PSM.STATUS}},
        {.procedure = "PRTARPRQ",
         .key = PSM_VN_KEY,
         .progress_text = "Print Archived Purchase Requests",
         .title = "Archived Purchase Requests",
         .columns = {{"Prch Req", 208, PSM.PRNUM, "@n_7", Right, 208, 650},
                     {"Res Req", 900, PSM.RRNUM, "@n_7", Right, 900, 650},
                     {"Opn Date", 1600, PSM.ODATE, "@d1"},
                     {"Cls Date", 2350, PSM.CDATE, "@d1"},
                     {"Days", 3100, PSM.OPNDAYS, "@n_3", Right, 3100, 400},
                     {"Vendor", 3600, PSM.VNAME, "@s25", {}, -1, 1960},
                     {"Customer", 5570, PSM.CNAME, "@s20", {}, -1, 1570},
                     {"Department", 7150, PSM.DNAME, "@s20", {}, -1, 1570},
                     {"Total", 8730, PSM.GTOTAL, "@n$11.2b", Right, 8730, 1100}},
         .page = page(),
         .company = ui::Company::SignOn,
         .filter = skipping("O"),
         .also_reads = {PSM.STATUS}},
    };
}

}  // namespace

namespace assets {

const ui::ListReports& request_lists() {
    // The table is built on the first call, and C++ lets a single thread do that while others
    // wait. Later calls answer the same object, so the reference stays good until the program
    // ends.
    static const ui::ListReports table(rows());
    return table;
}

}  // namespace assets
