// BLDTMDPT, BLDTMCUS and BLDRQSUM: the archive of decided requests counted
// by department, by customer and in one summary line, rows of the analysis
// kind (common/ui/analysis.h); each starts its report by name (PRTDPANL,
// PRTCSANL, PRTRSMAL: each program's own), which takes the rows at its start.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "assets/requests/request_analyses.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/steps/analysis_rows.h"
#include "common/ui/analysis.h"
#include "common/ui/report_list.h"
#include "runtime/table/table.h"

namespace {

// Counts the archived requests by disposition into work tables and prints those tables. Each BLD
// procedure hands ui::analyse a declaration naming the work table, the rows or callbacks that fill
// it, and the report to start. The matching PRT procedure reads the filled table through
// run_analysis, so the two meet only in the work table's fields: a count stored in DISP3 by one is
// what the other prints under Support. disposition() sets that order for all three analyses, and
// request_analyses() hands out the builders by name.
constexpr const char* kErrorTitle = "Request Analysis Error";

// The disposition class of the archived request in the buffer: 0 support,
// 1 declined, 2 purchase, -1 none. Exact, letter case included.
int disposition() {
    // Two status texts fall into the support class. The class numbers are used as positions, not
    // just as labels: BLDRQSUM adds 3 to reach DISP[3] to DISP[5], and the row analyses list DISP3
    // to DISP5 in the same order, so renumbering here moves counts into other columns.
    if (CLQ->STATUS == "Support" || CLQ->STATUS == "Aprv/Spt") return 0;
    if (CLQ->STATUS == "Declined") return 1;
    if (CLQ->STATUS == "Purchase") return 2;
    return -1;
}

// ---------------------------------------------------------------- the reports

using ui::ReportColumn;
constexpr auto Right = rt::report::Align::Right;

// The page shared by the three reports, 7000 wide in area, header, titles and rule alike; a change
// of width has to reach each of these and the column positions below. It is returned by value, so
// a report can adjust its own copy.
ui::ListPage analysis_page() {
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

// Runs one report over a work table. A caller either gives columns and leaves fields and layout
// empty, which yields the plain list, or gives its own fields and layout, as PRTRSMAL does.
void run_analysis(const rt::TableDecl& table, std::optional<rt::Key> key, const char* title,
                  const std::vector<ReportColumn>& columns, std::vector<rt::FieldRef> fields,
                  std::function<rt::report::Report(const ui::PageBindings&)> layout) {
    ui::ReportDecl d;
    d.table = &table;
    d.key = key;
    // An empty field list means the fields are taken from the columns, so a caller without columns
    // must name its fields itself.
    d.fields = fields.empty() ? ui::column_fields(columns) : std::move(fields);
    d.progress_text = title;
    d.company = ui::Company::SignOn;
    d.rows_at_start = true;  // a later run's rebuild leaves these pages as they are
    if (layout) d.layout = std::move(layout);
    else
        d.layout = [&columns, title](const ui::PageBindings& b) {
            // The layout holds the columns by reference, not as a copy, so the vector must live as
            // long as the layout does; the callers pass function statics for this.
            return ui::list_report(analysis_page(), title, columns, b);
        };
    ui::ReportProcedure(std::move(d)).run();
}

}  // namespace

void BLDTMDPT() {
    // The initialisers go by position. CLQ.STATUS is the field that disposition() reads, and the
    // three DISP fields follow its classes 0, 1 and 2.
    ui::analyse(ui::AnalysisRow{"VLMDEPT.ICO",
                                "Requests Analysis by Department",
                                &FILECLRQ,
                                CLQ.DEPTID,
                                false,
                                &steps::kDepartmentRows,
                                "PRTDPANL",
                                disposition,
                                {CLQ.STATUS},
                                {TDP.DISP3, TDP.DISP4, TDP.DISP5},
                                kErrorTitle});
}
void BLDTMCUS() {
    ui::analyse(ui::AnalysisRow{"VLMCUSTM.ICO",
                                "Requests Analysis by Customer",
                                &FILECLRQ,
                                CLQ.CUSTNAME,
                                true,
                                &steps::kCustomerRows,
                                "PRTCSANL",
                                disposition,
                                {CLQ.STATUS},
                                {TCS.DISP3, TCS.DISP4, TCS.DISP5},
                                kErrorTitle});
}

void BLDRQSUM() {
    // The grand totals of the run (TOTAL_GRP), every count at full width:
    // DISP[3] to DISP[5] the disposition classes, DISP[6] to DISP[9] and
    // DISP[0] the priorities 1 to 5.
    std::int64_t CLO_ISSUE = 0, TOTAL_DAYS = 0;
    std::array<std::int64_t, 10> DISP{};
    // Adds to the totals without resetting them, so they hold for a single pass. This callback and
    // the next refer to locals of BLDRQSUM and are valid only until it returns.
    auto count = [&](ui::Analysis& run) {
        run.step("Calculate Totals");
        return run.read(FILECLRQ, {CLQ.CDURAT, CLQ.STATUS, CLQ.PRIORITY}, [&] {
            TOTAL_DAYS += CLQ->CDURAT;
            ++CLO_ISSUE;
            // A status outside the three classes still counts in CLO_ISSUE, so the classes can add
            // up to less than the total. Declined is class 1 and lands in DISP[4].
            if (const int c = disposition(); c >= 0) ++DISP[static_cast<std::size_t>(c + 3)];
            // Priority 1 gives (1 + 5) % 10 = 6, priority 4 gives 9, and priority 5 wraps to 0.
            // The range test keeps other values out of the classes' slots: 8 would give 3, the
            // support count.
            if (CLQ->PRIORITY >= 1 && CLQ->PRIORITY <= 5) ++DISP[(CLQ->PRIORITY + 5) % 10];
        });
    };
    // Stores the totals as the one row of the summary table, and answers whether the add
    // succeeded. The clear comes first because it would wipe values already set.
    auto write = [&](rt::Table& t) {
        t.clear();
        TSM->CLO_ISSUE = static_cast<std::int32_t>(CLO_ISSUE);
        TSM->TOTAL_DAYS = static_cast<std::int32_t>(TOTAL_DAYS);
        TSM->AVGDAYS.set_units(ui::share_units(TOTAL_DAYS, CLO_ISSUE * 100));  // 0 for an empty archive
        const rt::FieldRef counts[] = {TSM.DISP0, TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4,
                                       TSM.DISP5, TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9};
        // Position i in counts must name the field of DISP[i]; the two arrays are paired by index
        // alone.
        for (std::size_t i = 0; i < DISP.size(); ++i) rt::field(counts[i]).set(DISP[i]);
        t.add();
        return rt::table_error() == 0;
    };
    ui::analyse(ui::AnalysisDecl{.icon = "VLMRESRC.ICO",
                                 .title = "Resources Request Summary Analysis",
                                 .tables = {&FILESTUP, &FILECLRQ, &FILETMSM},
                                 .work = &FILETMSM,
                                 .write_step = "Calculate Summary",
                                 .count = count,
                                 .write = write,
                                 .report = "PRTRSMAL",
                                 .error_title = kErrorTitle});
}

namespace assets {

std::span<const services::Procedure> request_analyses() {
    // Static, because the returned span only points at the array and would dangle with a local
    // one.
    static constexpr services::Procedure builders[] = {
        {"BLDTMDPT", BLDTMDPT}, {"BLDTMCUS", BLDTMCUS}, {"BLDRQSUM", BLDRQSUM}};
    return builders;
}

}  // namespace assets

// Purchase is printed before Declined, so DISP5 stands ahead of DISP4 here; the customer report
// does the same.
void PRTDPANL() {
    static const std::vector<ReportColumn> columns = {{"Department", 0, TDP.DNAME, "@s30", {}, -1, 2600},
                                                      {"Support", 2800, TDP.DISP3, "@n_6b", Right, 2700, 650},
                                                      {"Purchase", 3600, TDP.DISP5, "@n_6b", Right, 3500, 650},
                                                      {"Declined", 4400, TDP.DISP4, "@n_6b", Right, 4300, 650},
                                                      {"Total", 5300, TDP.CLO_ISSUE, "@n_6b", Right, 5050, 650},
                                                      {"Percent", 6100, TDP.CLO_PRCNT, "@n6.2", Right, 5900, 750}};
    run_analysis(FILETMDP, TDP_NM_KEY, "Request Analysis by Department", columns, {}, {});
}

void PRTCSANL() {
    static const std::vector<ReportColumn> columns = {{"Customer", 0, TCS.CNAME, "@s25", {}, -1, 1700},
                                                      {"Department", 1750, TCS.DNAME, "@s25", {}, -1, 1700},
                                                      {"Support", 3500, TCS.DISP3, "@n_6b", Right, 3450, 650},
                                                      {"Purchase", 4200, TCS.DISP5, "@n_6b", Right, 4150, 650},
                                                      {"Declined", 4900, TCS.DISP4, "@n_6b", Right, 4850, 650},
                                                      {"Total", 5650, TCS.CLO_ISSUE, "@n_6b", Right, 5500, 650},
                                                      {"Percent", 6250, TCS.CLO_PRCNT, "@n6.2", Right, 6200, 750}};
    run_analysis(FILETMCS, TCS_NM_KEY, "Request Analysis by Customer", columns, {}, {});
}

void PRTRSMAL() {
    static const std::vector<ReportColumn> none;
    // With no columns to derive them from, the fields the layout below prints are listed here; a
    // value added to the layout belongs in this list too.
    const std::vector<rt::FieldRef> fields = {TSM.CLO_ISSUE, TSM.DISP3, TSM.DISP4, TSM.DISP5, TSM.AVGDAYS,
                                              TSM.DISP6,     TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
    run_analysis(
        FILETMSM, std::nullopt, "Resources Request Summary Analysis", none, fields, [](const ui::PageBindings& b) {
            ui::ListPage p = analysis_page();
            p.headings_y = 0;
            rt::report::Report r = ui::list_report(p, "Resources Request Summary Analysis", none, b);
            // The drawing goes into the first detail band of the report that list_report built, by
            // reference, so r must stay in place until it is returned.
            rt::report::Band& d = r.details.front();
            d.height = 700;
            // Places a label and its value 1050 further right: Support at 1750 has its count at
            // 2800, clear of the next label at 3500. The field is captured by copy, since the
            // reader lambda outlives this call.
            auto pair = [&d](const char* label, rt::FieldRef f, const char* picture, int x, int y) {
                d.string(label, x, y);
                d.field([f] { return rt::field(f).real(); }, picture, x + 1050, y).at(600).right();
            };
            pair("Total Requests:", TSM.CLO_ISSUE, "@n_6", 0, 100);
            pair("Support", TSM.DISP3, "@n_6b", 1750, 100);
            pair("Declined:", TSM.DISP4, "@n_6b", 3500, 100);
            pair("Purchase:", TSM.DISP5, "@n_6b", 5250, 100);
            pair("Avg Days Open:", TSM.AVGDAYS, "@n6.2", 0, 400);
            // Priority order, matching the slots BLDRQSUM fills: priority 5 is in DISP0, hence
            // last.
            const rt::FieldRef priorities[] = {TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
            for (int i = 0; i < 5; ++i) {
                const std::string label = "Priority " + std::to_string(i + 1) + ":";
                // Labels step by 1050 from 1750, right of the average on the same line; the fifth
                // is at 5950 with its value at 6600, inside the 7000 width.
                d.string(label, 1750 + i * 1050, 400);
                const rt::FieldRef f = priorities[i];
                d.field([f] { return rt::field(f).real(); }, "@n_6b", 1750 + i * 1050 + 650, 400).at(350).right();
            }
            return r;
        });
}
