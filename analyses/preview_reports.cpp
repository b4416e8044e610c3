// The reports of the analyses on portrait pages previewed before they are
// printed: each prints its workstation work table as its process left it.
// They take the rows at their start, so a later run's rebuild leaves pages
// already made as they are.
#include <optional>
#include <string>
#include <vector>

#include "analyses/tables.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/ui/report.h"
#include "common/ui/report_list.h"

namespace analyses {
namespace {

using ui::ReportColumn;
constexpr auto Right = rt::report::Align::Right;

// Geometry shared by the per-key and request reports. Header, company, title and rule all span
// 7000, the width of the printed area, so a column's start plus its width must stay within 7000.
ui::ListPage portrait() {
    ui::ListPage p;
    p.landscape = false;
    p.area_x = 750, p.area_width = 7000, p.area_height = 8900;
    p.header_x = 750, p.header_width = 7000;
    p.date_caption_x = 0, p.date_x = 450;
    p.page_caption_x = 6000, p.page_x = 6450, p.page_picture = "@n_3";
    p.company_x = p.title_x = 0, p.company_width = p.title_width = 7000;
    p.rule_x2 = 7000;
    return p;
}

// A per-key report: a name (and for customers their department), the count
// and the share, one line per row.
struct PerKey {
    std::string_view procedure;
    // Sets the order of the lines and also names the table they come from, so name, department,
    // count and percent must be fields of that same table.
    rt::Key order;
    const char* progress;
    const char* title;
    const char* name_heading;
    rt::FieldRef name;
    std::optional<rt::FieldRef> department;  // customers: both names cut to 25
    const char* count_heading;
    rt::FieldRef count, percent;
};

ui::ListReport per_key(const PerKey& r) {
    std::vector<ReportColumn> columns;
    if (r.department) {
        // Two names of 2500 with a gap of 100 between them end at 5100, just before the count
        // column at 5200; a name alone ends at 4000, before 4300.
        columns.push_back({r.name_heading, 0, r.name, "@s25", {}, -1, 2500});
        columns.push_back({"Department", 2600, *r.department, "@s25", {}, -1, 2500});
    } else {
        columns.push_back({r.name_heading, 0, r.name, "@s40", {}, -1, 4000});
    }
    // Both number columns hang on this one value. With a department it is 5200, so the count fills
    // 5200 to 5850 and the percentage 6100 to 6850, inside the 7000 of the page; without one they
    // end at 4950 and 5950.
    const int count_x = r.department ? 5200 : 4300;
    columns.push_back({r.count_heading, count_x + 100, r.count, "@n_6b", Right, count_x, 650});
    columns.push_back({"Percent", count_x + 1000, r.percent, "@n6.2", Right, count_x + 900, 750});
    return {.procedure = r.procedure,
            .key = r.order,
            .progress_text = r.progress,
            .title = r.title,
            .columns = std::move(columns),
            .page = portrait(),
            .company = ui::Company::SignOn,
            .rows_at_start = true};
}

// A summary: the one row of FILETMSM. The archive's print the title lines
// their process set and the days open; the open work's print a fixed title
// under the per-key reports' header and no days.
struct Summary {
    const char* progress;
    const char* total_caption;
    const char* total_face;
    // Doubles as the switch between the two layouts: summary treats a row with a fixed title as
    // open work and a null one as archive.
    const char* fixed_title = nullptr;
};

// Runs one summary report. The registry hands over the pointer stored beside the function in
// kDeskSummaries, and the cast is unchecked, so an entry that names this function must point at a
// Summary.
void summary(const void* row) {
    // Named copies, not a structured binding: the layout's lambda captures them.
    const Summary& summary_row = *static_cast<const Summary*>(row);
    const char* const progress = summary_row.progress;
    const char* const total_caption = summary_row.total_caption;
    const char* const total_face = summary_row.total_face;
    const char* const fixed_title = summary_row.fixed_title;
    const bool open_work = fixed_title != nullptr;
    // Taken now and blanked at the end, unless another process has set new ones meanwhile.
    const std::string title1 = open_work ? fixed_title : RPT_TITLE1.str();
    const std::string title2 = open_work ? "" : RPT_TITLE2.str();
    // Holds each field the layout below prints, so a field added there belongs here too. Open work
    // lists TSM.AVGDAYS as well but does not print it.
    const std::vector<rt::FieldRef> fields = {TSM.CLO_ISSUE, TSM.AVGDAYS, TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4,
                                              TSM.DISP5,     TSM.DISP6,   TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
    ui::ReportDecl d;
    d.table = &FILETMSM;
    d.fields = fields;
    d.progress_text = progress;
    d.title = progress;
    d.company = ui::Company::SignOn;
    d.rows_at_start = true;
    // Captures by value, so the layout keeps its own copies of the titles and is unaffected when
    // the shared ones are blanked or set again.
    d.layout = [=](const ui::PageBindings& b) {
        ui::ListPage p;
        p.page_picture = "@n_3";
        p.headings_y = 0;
        if (open_work) {
            p.rule_y = 900;
        } else {
            p.face = "Arial";
            p.date_picture = "@d2";
            p.company_y = p.top_y;
            p.title_points = 12;
            p.rule_y = 1000;
        }
        rt::report::Report r = ui::list_report(p, title1, {}, b);
        r.title = progress;
        if (!open_work) r.header.string(title2, p.title_x, p.title_y + 230).at(p.title_width).center().points(12);
        // Needs list_report to give at least one detail band even without columns.
        rt::report::Band& band = r.details.front();
        band.height = 700;
        auto pair = [&band](const std::string& label, rt::FieldRef f, const char* picture, int x, int y, int gap,
                            const char* face = nullptr) {
            band.string(label, x, y);
            // Takes f by value because the value is fetched when the band is printed, after pair
            // has returned.
            rt::report::Element& e =
                band.field([f] { return rt::field(f).real(); }, picture, x + gap, y).at(500).right();
            if (face) e.face(face);
        };
        pair(total_caption, TSM.CLO_ISSUE, "@n_6", 0, 100, 1050, total_face);
        if (!open_work) pair("Avg Days Open:", TSM.AVGDAYS, "@n6.2", 0, 400, 1050, total_face);
        const rt::FieldRef priorities[] = {TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4, TSM.DISP5};
        // TSM.DISP0 comes last as the tenth slot: DISP1 to DISP5 hold the priorities and DISP6 to
        // DISP0 the severities. The request summary reads the same table with other meanings.
        const rt::FieldRef severities[] = {TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
        for (int i = 0; i < 5; ++i) {
            // Each pair takes 1200 of a 1450 step. Priority 1 stands at 1900 with its value from
            // 2600 to 3100, and Priority 5 at 7700 with its value from 8400 to 8900; the
            // severities stand 300 below.
            const int x = 1900 + i * 1450;
            pair("Priority " + std::to_string(i + 1) + ":", priorities[i], "@n-6", x, 100, 700);
            pair("Severity " + std::to_string(i + 1) + ":", severities[i], "@n-6", x, 400, 700);
        }
        return r;
    };
    ui::ReportProcedure(std::move(d)).run();
    // Both titles must still be the ones taken at the start. If either has changed during the run,
    // both stay as they are.
    if (!open_work && RPT_TITLE1.str() == title1 && RPT_TITLE2.str() == title2) {
        RPT_TITLE1 = "";
        RPT_TITLE2 = "";
    }
}

// clang-format off
const std::vector<PerKey> kDeskPerKey = {
    {"PRTDPANL", TDP_PR_KEY, "Archive Support Analysis by Department", "Archive Support Analysis by Department",
     "Department", TDP.DNAME, std::nullopt, "Tickets", TDP.CLO_ISSUE, TDP.CLO_PRCNT},
    {"PRTCSANL", TCS_PR_KEY, "Archive Support Analysis by Customer", "Archive Support Analysis by Customer",
     "Customer", TCS.CNAME, TCS.DNAME, "Tickets", TCS.CLO_ISSUE, TCS.CLO_PRCNT},
    {"PRTARASN", TUS_UR_KEY, "Archive Support Analysis by Assignment", "Archive Support Analysis by Assignment",
     "Assignee", TUS.UNAME, std::nullopt, "Tickets", TUS.CLO_ISSUE, TUS.CLO_PRCNT},
    {"PRTARCAT", TCT_PR_KEY, "Archive Support Analysis by Category", "Archive Systems Support Analysis by Category",
     "Category", TCT.CATNAME, std::nullopt, "Tickets", TCT.CLO_ISSUE, TCT.CLO_PRCNT},
    {"PRTHDPAN", TDP_PR_KEY, "Archive Help Desk Analysis by Department", "Archive Help Desk Analysis by Department",
     "Department", TDP.DNAME, std::nullopt, "Calls", TDP.CLO_ISSUE, TDP.CLO_PRCNT},
    {"PRTHCSAN", TCS_PR_KEY, "Archive Help Desk Analysis by Customer", "Archive Help Desk Analysis by Customer",
     "Customer", TCS.CNAME, TCS.DNAME, "Calls", TCS.CLO_ISSUE, TCS.CLO_PRCNT},
    {"PRTHURAN", TUS_PR_KEY, "Archive Help Desk Analysis by Rep.", "Archive Help Desk Analysis by Representative",
     "Representative", TUS.UNAME, std::nullopt, "Calls", TUS.CLO_ISSUE, TUS.CLO_PRCNT},
    {"PRTHCTAN", TCT_PR_KEY, "Archive Help Desk Analysis by Category", "Archive Help Desk Analysis by Category",
     "Category", TCT.CATNAME, std::nullopt, "Calls", TCT.CLO_ISSUE, TCT.CLO_PRCNT},
    {"PRTOPASN", TUS_UR_KEY, "Open Support Analysis by Assignment", "Open Support Analysis by Assignment",
     "Assignee", TUS.UNAME, std::nullopt, "Tickets", TUS.CLO_ISSUE, TUS.CLO_PRCNT},
    {"PRTOPCAT", TCT_NM_KEY, "Open Support Analysis by Category", "Open Systems Support Analysis by Category",
     "Category", TCT.CATNAME, std::nullopt, "Tickets", TCT.CLO_ISSUE, TCT.CLO_PRCNT},
    {"PRTOHASN", TUS_UR_KEY, "Open Help Desk Analysis by Rep.", "Open Help Desk Analysis by Representative",
     "Representative", TUS.UNAME, std::nullopt, "Calls", TUS.CLO_ISSUE, TUS.CLO_PRCNT},
    {"PRTOHCAT", TCT_NM_KEY, "Open Help Desk Analysis by Category", "Open Help Desk Analysis by Category",
     "Category", TCT.CATNAME, std::nullopt, "Calls", TCT.CLO_ISSUE, TCT.CLO_PRCNT},
};
// No fixed title, so the page takes its lines from RPT_TITLE1 and RPT_TITLE2, which must be set
// before the report runs.
const Summary kArchiveTickets{"Archive Support Summary Analysis", "Total Tickets:", "Times New Roman"};
const Summary kArchiveCalls{"Archive Help Desk Summary Analysis", "Total Calls:", "Arial"};
const Summary kOpenTickets{"Open Support Summary Analysis", "Total Tickets:", nullptr, "Open Support Summary Analysis"};
const Summary kOpenCalls{"Open Help Desk Summary Analysis", "Total Calls:", nullptr, "Open Help Desk Summary Analysis"};
// Keeps the addresses of the four rows above, which therefore have to live as long as the registry
// uses them.
const services::Procedure kDeskSummaries[] = {
    {"PRTASANL", nullptr, summary, &kArchiveTickets}, {"PRTHSMAL", nullptr, summary, &kArchiveCalls},
    {"PRTOSANL", nullptr, summary, &kOpenTickets},    {"PRTOHSUM", nullptr, summary, &kOpenCalls},
};
// clang-format on

std::vector<ui::ListReport> desk_rows() {
    std::vector<ui::ListReport> out;
    for (const PerKey& r : kDeskPerKey) out.push_back(per_key(r));
    return out;
}

// The request archive's summary: the total and the outcomes, then the
// average and the priorities.
rt::report::Report request_summary_page(const ui::PageBindings& b) {
    // Passed as own_page by the summary's entry in request_rows, which gives no page of its own;
    // the portrait geometry is therefore set here.
    ui::ListPage p = portrait();
    p.headings_y = 0;
    p.rule_y = 1095;  // its pen ends where the first line, 100 into the body, begins
    rt::report::Report r = ui::list_report(p, "Resources Request Summary Analysis", {}, b);
    rt::report::Band& d = r.details.front();
    d.height = 700;
    // A pair is 1650 wide: the value starts 1050 after the label and takes 600. At steps of 1750
    // the fourth begins at 5250 and ends at 6900, within the page's 7000.
    auto pair = [&d](const char* label, rt::FieldRef f, const char* picture, int x, int y) {
        d.string(label, x, y);
        d.field([f] { return rt::field(f).real(); }, picture, x + 1050, y).at(600).right();
    };
    pair("Total Requests:", TSM.CLO_ISSUE, "@n_6", 0, 100);
    pair("Support", TSM.DISP3, "@n_6b", 1750, 100);
    pair("Declined:", TSM.DISP4, "@n_6b", 3500, 100);
    pair("Purchase:", TSM.DISP5, "@n_6b", 5250, 100);
    pair("Avg Days Open:", TSM.AVGDAYS, "@n6.2", 0, 400);
    // Here the priorities are in DISP6 to DISP0, where the desk summaries have severities, and
    // DISP3 to DISP5 hold the outcomes.
    const rt::FieldRef priorities[] = {TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
    for (int i = 0; i < 5; ++i) {
        const std::string label = "Priority " + std::to_string(i + 1) + ":";
        // Tighter than pair: the label steps by 1050 and the value, 650 on, is 350 wide. Priority
        // 1 runs from 1750 to 2750 and Priority 5 from 5950 to 6950.
        d.string(label, 1750 + i * 1050, 400);
        const rt::FieldRef f = priorities[i];
        d.field([f] { return rt::field(f).real(); }, "@n_6b", 1750 + i * 1050 + 650, 400).at(350).right();
    }
    return r;
}

// The request analyses: the count by outcome beside the total and the share.
std::vector<ui::ListReport> request_rows() {
    std::vector<ui::ListReport> out;
    // The fields are not in column order: Support is DISP3, Purchase DISP5 and Declined DISP4, so
    // check the pairing when moving a column.
    out.push_back({.procedure = "PRTDPANL",
                   .key = TDP_NM_KEY,
                   .progress_text = "Request Analysis by Department",
                   .title = "Request Analysis by Department",
                   .columns = {{"Department", 0, TDP.DNAME, "@s30", {}, -1, 2600},
                               {"Support", 2800, TDP.DISP3, "@n_6b", Right, 2700, 650},
                               {"Purchase", 3600, TDP.DISP5, "@n_6b", Right, 3500, 650},
                               {"Declined", 4400, TDP.DISP4, "@n_6b", Right, 4300, 650},
                               {"Total", 5300, TDP.CLO_ISSUE, "@n_6b", Right, 5050, 650},
                               {"Percent", 6100, TDP.CLO_PRCNT, "@n6.2", Right, 5900, 750}},
                   .page = portrait(),
                   .company = ui::Company::SignOn,
                   .untitled = true,
                   .rows_at_start = true});
    // Two names leave less room than the department report has, so each is 1700 wide and the
    // numbers stand closer. The last column, from 6200 for 750, ends at 6950.
    out.push_back({.procedure = "PRTCSANL",
                   .key = TCS_NM_KEY,
                   .progress_text = "Request Analysis by Customer",
                   .title = "Request Analysis by Customer",
                   .columns = {{"Customer", 0, TCS.CNAME, "@s25", {}, -1, 1700},
                               {"Department", 1750, TCS.DNAME, "@s25", {}, -1, 1700},
                               {"Support", 3500, TCS.DISP3, "@n_6b", Right, 3450, 650},
                               {"Purchase", 4200, TCS.DISP5, "@n_6b", Right, 4150, 650},
                               {"Declined", 4900, TCS.DISP4, "@n_6b", Right, 4850, 650},
                               {"Total", 5650, TCS.CLO_ISSUE, "@n_6b", Right, 5500, 650},
                               {"Percent", 6250, TCS.CLO_PRCNT, "@n6.2", Right, 6200, 750}},
                   .page = portrait(),
                   .company = ui::Company::SignOn,
                   .untitled = true,
                   .rows_at_start = true});
    // Columns without heading or picture, there just to name the fields that request_summary_page
    // reads. A field added to that page has to be added here as well.
    std::vector<ReportColumn> reads;
    for (const rt::FieldRef& f : {TSM.CLO_ISSUE, TSM.DISP3, TSM.DISP4, TSM.DISP5, TSM.AVGDAYS, TSM.DISP6, TSM.DISP7,
                                  TSM.DISP8, TSM.DISP9, TSM.DISP0})
        reads.push_back({"", 0, f, ""});
    out.push_back({.procedure = "PRTRSMAL",
                   .key = {&FILETMSM, -1},
                   .progress_text = "Resources Request Summary Analysis",
                   .title = "Resources Request Summary Analysis",
                   .columns = std::move(reads),
                   .company = ui::Company::SignOn,
                   .untitled = true,
                   .rows_at_start = true,
                   .own_page = request_summary_page});
    return out;
}

}  // namespace

Reports preview_reports() {
    // Built on the first call and kept, so later calls get the same lists. per_key_table has to
    // come before desk, which joins its entries with the summaries.
    static const ui::ListReports per_key_table(desk_rows());
    static const std::vector<services::Procedure> desk = services::joined({per_key_table.procedures(), kDeskSummaries});
    // Kept apart from desk, since both lists have an entry named PRTDPANL and one named PRTCSANL.
    static const ui::ListReports requests(request_rows());
    return {desk, requests.procedures(), range_reports(Look::Preview)};
}

}  // namespace analyses
