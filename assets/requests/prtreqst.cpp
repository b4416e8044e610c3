// PRTREQST, PRTREQHW, PRTREQSW and PRTARQST: a resource request printed as a
// signed form, straight to the current printer. The request is the one
// numbered REQNHOLD; each print reads its own records. An open request is
// followed by its hardware and software lines, each list a job of its own.
#include <cstdint>
#include <string>

#include "assets/requests/request_archive.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

namespace {

namespace rp = rt::report;

// The grand totals of the hardware and the software lines.
double TOTAL1_HLD = 0, TOTAL2_HLD = 0;

// Shared by the request page and the line pages: both set this face at 10 points as their base
// font and enlarge the headings one by one.
constexpr const char* kFace = "Times New Roman";
constexpr int kWidth = 7000;  // the detail area's

void beeps(int n) {
    for (int i = 0; i < n; ++i) rt::beep();
}

// The field is read when the returned function is called, not here. The pages are built before
// their records are fetched, so a value captured at this point would print as blank or stale.
std::function<std::string()> text_of(rt::FieldRef f) {
    return [f] { return rt::field(f).text(); };
}
// The same deferred reading for numbers. Dates, times and phone numbers go through it too, and the
// picture given with the field turns the plain number into its printed form.
std::function<double()> number_of(rt::FieldRef f) {
    return [f] { return rt::field(f).real(); };
}

// "P1$RESOURCE_REQ": the page of one request, open (RQT) or archived (CLQ);
// both tables have one layout, so one declaration serves through the
// prefix's handles.
struct RequestPage {
    // The header binds these members in the constructor, yet the callers assign them afterwards,
    // so the bindings follow the variables themselves. Don't copy a built page: the copy's report
    // would still be bound to the members of the first one.
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;
    std::string REPORT_TITLE1;
    rp::Report r;

    // `p` supplies the handles that most fields are read through, while `archived` picks the
    // layout. The two must agree: RQT goes with false and CLQ with true, since the branches for
    // open requests read RQT directly.
    template <class P>
    RequestPage(const P& p, bool archived) {
        r.title = "P1$RESOURCE_REQ";
        r.font = {kFace, 10, false, false};
        r.area_x = 750;
        r.area_y = 1800;
        r.area_width = kWidth;
        r.area_height = 8700;
        rp::Band& h = r.header;
        h.x = 750;
        h.y = 500;
        h.width = kWidth;
        h.height = 1250;
        h.field(rp::bind_number(REPORT_DATE), "@d1", 0, 0);
        // The archived page takes the company name from COMPNAME and the open one from the profile
        // record. That is why PRTARQST neither lists FILESTUP nor calls read_profile.
        if (archived) h.field(rp::bind_text(COMPNAME.data(), 60), "@s40", 0, 0).at(kWidth).center().points(14).bold();
        else h.field(text_of(STP.CMPNAME), "@s40", 0, 0).at(kWidth).center().points(14).bold();
        h.field(rp::bind_number(REPORT_TIME), "@t3", 0, 0).at(kWidth).right();
        if (archived) h.string("Archived Resources Request", 0, 330).at(kWidth).center().points(14).bold().italic();
        else h.field(rp::bind_text(REPORT_TITLE1), "@s40", 0, 330).at(kWidth).center().points(14).bold().italic();
        h.string("Request #:", 0, 750);
        h.field(number_of(p.REQNUM), "@n_6b", 850, 750);
        h.string("Open Date:", 2400, 750);
        h.field(number_of(p.OPNDATE), "@d1", 3250, 750);
        h.string("Open Time:", 4800, 750);
        h.field(number_of(p.OPNTIME), "@t3", 5650, 750).at(1000);
        h.line(0, 1050, kWidth, 1050);

        rp::Band& d = r.details.emplace_back();
        d.width = kWidth;
        constexpr int kValue = 1150;
        d.string("Customer:", 0, 0);
        d.field(text_of(p.CUSTNAME), "@s40", kValue, 0).at(3100);
        d.string("Customer Phone:", 4350, 0);
        d.field(number_of(p.CPHONE), "@p(###)###-####p", 5650, 0);
        d.string("Department:", 0, 220);
        d.field(text_of(p.DEPTNAME), "@s40", kValue, 220).at(3100);
        d.string("Department Phone:", 4350, 220);
        d.field(number_of(p.DPHONE), "@p(###)###-####p", 5650, 220);
        d.line(0, 500, kWidth, 500);
        d.string("Request:", 0, 600);
        d.field(text_of(p.REQABST), "@s60", kValue, 600).at(4700);
        d.string("Priority:", 6000, 600);
        d.field(number_of(p.PRIORITY), "@n1", 6700, 600);
        d.string("Justification:", 0, 850);
        // The frame starts 50 left of the value column and ends at the right edge: 1100 + 5900 =
        // 7000. The memo inside it runs from 1150 to 6950, which leaves the same margin of 50 on
        // both sides.
        d.box(kValue - 50, 830, kWidth - kValue + 50, 960);
        d.memo(text_of(p.REQDESC), kValue, 860, kWidth - kValue - 50, 900);
        d.string(archived ? "Esimated Cost:" : "Estimated Cost:", 0, 1900);
        d.field(number_of(p.ESTCOST), "@n$11.2b", kValue, 1900);
        d.string("Actual Cost:", 2450, 1900);
        d.field(number_of(p.ACTCOST), "@n$11.2b", 3350, 1900);
        d.string("Cost Variance", 4700, 1900);
        d.field(number_of(p.DIFCOST), "@n$12.2-b", 5750, 1900);

        // An archived request needs one more row for its closing data, hence the extra 200. The
        // box runs from 2200 to 3330 when archived and to 3130 when open.
        const int box = 2200, box_height = archived ? 1130 : 930;
        d.box(0, box, kWidth, box_height);
        d.string("Evaluation", 100, box + 40).bold();
        const int rows[] = {box + 300, box + 500, box + 700};
        d.string("Opened By:", 100, rows[0]);
        d.field(text_of(p.ASNAME), "@s40", kValue, rows[0]).at(3300);
        d.string("Evaluated By:", 100, rows[1]);
        d.field(text_of(p.ORNAME), "@s40", kValue, rows[1]).at(3300);
        d.string("Comments", 100, rows[2]);
        d.field(text_of(p.SOLUTYPE), "@s40", kValue, rows[2]).at(3300);
        // First free position below the box: 3480 for an archived request, 3280 for an open one.
        // What follows is placed from here, so a change in the box height moves it along.
        int y = box + box_height + 150;
        if (archived) {
            const int close = box + 900;
            d.string("Close Date:", 100, close);
            d.field(number_of(p.SDATE), "@d1", kValue, close);
            d.string("Disposition:", 2450, close);
            d.field(text_of(p.STATUS), "@s10", 3350, close);
            d.string("Days Open:", 4700, close);
            d.field(number_of(p.CDURAT), "@n_3", 5600, close);
            d.line(0, y, kWidth, y);
            d.height = y + 100;
            // The archived page ends here, without check boxes or signature lines. The height has
            // to be set before returning, as the assignment at the end is not reached.
            return;
        }
        // These three read the RQT buffer rather than `p`, which is right only because the
        // archived layout has already returned.
        d.check([] { return RQT->SUPPORT == "S" ? 1.0 : 0.0; }, "Systems Support", 4700, rows[0]);
        d.check([] { return RQT->APPNUM != 0 ? 1.0 : 0.0; }, "Approved", 4700, rows[1]);
        d.check([] { return RQT->STATNUM != 0 ? 1.0 : 0.0; }, "Request Declined", 4700, rows[2]);
        d.line(0, y, kWidth, y);
        // Each signature row moves `y` down by 450 from the rule at 3280, giving 3730, 4180 and
        // 4630. The band then ends at 4930, well inside the area height of 8700.
        for (const char* who : {"Department Rep:", "Info Svcs Rep:", "Executive Mgt:"}) {
            y += 450;
            d.string(who, 0, y);
            d.line(1400, y + 180, 4500, y + 180);
            d.string("Date:", 4750, y);
            d.line(5250, y + 180, kWidth, y + 180);
        }
        d.height = y + 300;
    }
};

// The first company-profile record (the header's company name) into a
// cleared buffer.
void read_profile() {
    // The outcome is not tested here. Callers run this before fetching the request, because
    // rt::table_error() takes no table and would otherwise report on this read instead of theirs.
    rt::Table& stp = rt::table(FILESTUP);
    stp.clear();
    stp.set();
    stp.next();
}

// The lines of one kind ("P1$RESOURCE_REQ" of PRTREQHW or PRTREQSW).
struct LineKind {
    const rt::TableDecl& table;
    // Two orders of the same table: `by_request` finds out whether the request has any lines,
    // `by_vendor` sets the order in which they print.
    rt::Key by_request, by_vendor;
    rt::FieldRef REQNUM, ITMNAME, MAKE, VNAME, ITMQTY, ITMPRICE, ITMTOTAL;
    const char* title;
    // A reference, so that the sum built up in print_lines is the very variable the grand total
    // field is bound to.
    double& total;
};

// Detail band 0 is one line of the request and band 1 the grand total; print_lines picks them by
// these positions, so the order in which they are added matters.
struct LinePages {
    std::int32_t REPORT_DATE = 0;
    rp::Report r;

    explicit LinePages(const LineKind& k) {
        r.title = "P1$RESOURCE_REQ";
        r.font = {kFace, 10, false, false};
        r.area_x = 750;
        r.area_y = 1900;
        r.area_width = kWidth;
        r.area_height = 8600;
        rp::Band& h = r.header;
        h.x = 750;
        h.y = 500;
        h.width = kWidth;
        h.height = 1350;
        h.field(rp::bind_number(REPORT_DATE), "@d1", 0, 0);
        h.field(text_of(STP.CMPNAME), "@s40", 0, 0).at(kWidth).center().points(14).bold();
        h.string("Pg", 6300, 0);
        h.page_number("@n_3", 6550, 0).at(450).right();
        h.string(k.title, 0, 330).at(kWidth).center().points(14).bold().italic();
        h.line(0, 750, kWidth, 750);
        h.string("Request #:", 0, 900);
        // The header repeats the request's number, customer and phone from the RQT buffer, so
        // print_lines has to load that record before the report is opened.
        h.field(number_of(RQT.REQNUM), "@n_6b", 850, 900);
        h.field(text_of(RQT.CUSTNAME), "@s40", 0, 900).at(kWidth).center();
        h.string("Phone:", 5100, 900);
        h.field(number_of(RQT.CPHONE), "@P(###)###-####P", 5650, 900);

        rp::Band& d = r.details.emplace_back();
        d.width = kWidth;
        d.line(0, 50, kWidth, 50);
        d.string("Item:", 0, 150);
        d.field(text_of(k.ITMNAME), "@s40", 600, 150).at(3300);
        d.string("Make:", 4100, 150);
        d.field(text_of(k.MAKE), "@s30", 4650, 150).at(2350);
        d.string("Vendor:", 0, 370);
        d.field(text_of(k.VNAME), "@s30", 600, 370).at(2600);
        d.string("Qty:", 3300, 370);
        d.field(number_of(k.ITMQTY), "@n_4B", 3650, 370);
        d.string("Price:", 4100, 370);
        d.field(number_of(k.ITMPRICE), "@n$10.2b", 4650, 370);
        d.string("Total:", 5600, 370);
        d.field(number_of(k.ITMTOTAL), "@n$11.2b", 6000, 370).at(1000).right();
        d.height = 600;

        rp::Band& g = r.details.emplace_back();
        g.width = kWidth;
        g.line(0, 50, kWidth, 50);
        g.string("Grand Total", 4600, 150).bold();
        // Starts further left than the line totals but ends at the same edge, 5800 + 1200 = 6000 +
        // 1000 = 7000, so the right-aligned amounts stand in one column.
        g.field(rp::bind_number(k.total), "@n$12.2b", 5800, 150).at(1200).right().bold();
        g.height = 400;
    }
};

void print_lines(const LineKind& k) {
    // Lists the line table alone. The request and profile tables are read below as well; PRTREQST
    // lists those two and keeps them in use around its calls.
    services::TableUses use{&k.table};
    rt::Table& t = rt::table(k.table);
    // The total outlives the call, so without this a second print would start from the sum of the
    // first.
    k.total = 0;
    LinePages pages(k);
    pages.REPORT_DATE = rt::today();
    const std::int32_t number = REQNHOLD;
    rt::Table& rqt = rt::table(FILERQST);
    rqt.clear();
    t.clear();
    read_profile();
    RQT->REQNUM = number;
    rqt.get(RQT_RQ_KEY);
    rt::field(k.REQNUM).set(std::int64_t{number});
    // A probe for one line of this request. If there is none, a single beep ends the job before a
    // report is opened, so no page with an empty list and a zero total comes out.
    t.get(k.by_request);
    if (rt::table_error() != 0) {
        rt::beep();
        return;
    }
    t.clear();
    // Holds each line field that the detail band prints or the total adds up. A field newly
    // printed in LinePages belongs in this list too.
    const rt::FieldRef read[] = {k.REQNUM, k.ITMNAME, k.MAKE, k.VNAME, k.ITMQTY, k.ITMPRICE, k.ITMTOTAL};
    // The lines are limited to this request by the filter and come in `by_vendor` order. The
    // number is passed as a value, so clearing the line buffer above does not affect it.
    rt::View lines(t, k.by_vendor, read, rt::where::eq(rt::field(k.REQNUM), std::int64_t{number}));
    lines.open();
    lines.set();
    rp::ReportRun run(pages.r);
    if (!run.open()) return;
    // Any table error ends the loop, the end of the view being the usual one. A line is added to
    // the total after it is printed, while its record is still in the buffer.
    for (lines.next(); rt::table_error() == 0; lines.next()) {
        run.print(0);
        k.total += rt::field(k.ITMTOTAL).real();
    }
    // The total is complete only after the loop: lines of 200.00 and 50.00 print 250.00 here.
    run.print(1);
    run.close();
}

}  // namespace

void PRTREQST() {
    // Declared first and therefore destroyed last, so the tables stay in use until the page, the
    // window and both line lists are done.
    services::TableUses use{&FILERQST, &FILESTUP};
    RequestPage page(RQT, false);
    page.REPORT_TITLE1 = "Resources Request";
    services::Processing window("VLMPRINT.ICO", "Print Resources Request");
    page.REPORT_DATE = rt::today();
    page.REPORT_TIME = rt::clock();
    rt::Table& rqt = rt::table(FILERQST);
    rqt.clear();
    read_profile();
    RQT->REQNUM = REQNHOLD;
    rqt.get(RQT_RQ_KEY);
    // A request that can't be fetched gives three beeps and ends the whole print, its hardware and
    // software lists included.
    if (rt::table_error() != 0) {
        beeps(3);
        return;
    }
    {
        // The inner block ends this run before the lists open runs of their own. If the form can't
        // be opened, the lists are still attempted.
        rp::ReportRun run(page.r);
        if (run.open()) {
            run.print(0);
            run.close();
        }
    }
    PRTREQHW();
    PRTREQSW();
}

void PRTREQHW() {
    // The values follow the order of LineKind's members. The temporary lives until print_lines
    // returns, so the references in it stay valid throughout.
    print_lines({FILERRHW, RHW_RQ_KEY, RHW_VR_KEY, RHW.REQNUM, RHW.ITMNAME, RHW.MAKE, RHW.VNAME, RHW.ITMQTY,
                 RHW.ITMPRICE, RHW.ITMTOTAL, "Resources Request Hardware", TOTAL1_HLD});
}

void PRTREQSW() {
    print_lines({FILERRSW, RSW_RQ_KEY, RSW_VR_KEY, RSW.REQNUM, RSW.ITMNAME, RSW.MAKE, RSW.VNAME, RSW.ITMQTY,
                 RSW.ITMPRICE, RSW.ITMTOTAL, "Resources Request Software", TOTAL2_HLD});
}

// Started on a thread of its own: it holds the archive open itself, as the
// view that started it may have closed before this thread first ran.
void PRTARQST() {
    // Taken before any other work, so the rest of the function depends on this copy and not on
    // REQNHOLD.
    const std::int32_t number = REQNHOLD;
    services::TableUses use{&FILECLRQ};
    RequestPage page(CLQ, true);
    services::Processing window("VLMPRINT.ICO", "Print Resources Request");
    page.REPORT_DATE = rt::today();
    page.REPORT_TIME = rt::clock();
    rt::Table& clq = rt::table(FILECLRQ);
    clq.clear();
    CLQ->REQNUM = number;
    clq.get(CLQ_RQ_KEY);
    // As with an open request, three beeps and no page. After a good read a single page
    // description is printed and no line lists follow.
    if (rt::table_error() != 0) {
        beeps(3);
        return;
    }
    rp::ReportRun run(page.r);
    if (run.open()) {
        run.print(0);
        run.close();
    }
}
