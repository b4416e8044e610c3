// BLDTMDPT, BLDTMCUS and BLDRQSUM: the archive of decided requests counted
// by department, by customer and in one summary line; each rebuilds its
// workstation work table whole and starts its report (PRTDPANL, PRTCSANL,
// PRTRSMAL), which takes the rows at its start.
//
// A run counts in memory and then replaces the work table in one
// transaction: a run that cannot write leaves the last complete build and
// starts no report. The grand totals belong to the run, so two analyses on
// two threads never share them.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "assets/requests/request_analyses.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/ui/report_list.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"

namespace {

// The grand totals of one run (TOTAL_GRP), every count at full width;
// DISP[3] to DISP[5] the disposition classes, DISP[6] to DISP[9] and
// DISP[0] the priorities 1 to 5.
struct Totals {
    std::int64_t CLO_ISSUE = 0, TOTAL_DAYS = 0;
    std::array<std::int64_t, 10> DISP{};
};

// The disposition class of the archived request in the buffer: 3 support,
// 4 declined, 5 purchase, 0 none. Exact, letter case included.
int disposition() {
    if (CLQ->STATUS == "Support" || CLQ->STATUS == "Aprv/Spt") return 3;
    if (CLQ->STATUS == "Declined") return 4;
    if (CLQ->STATUS == "Purchase") return 5;
    return 0;
}

// A department's or customer's counts.
struct Row {
    std::int32_t number = 0, dnum = 0;
    std::string name, dname;
    std::int64_t CLO_ISSUE = 0;
    std::array<std::int64_t, 3> DISP{};  // support, declined, purchase
};

// CLO_ISSUE / (grand total × 0.01) in hundredths, half away from zero.
std::int64_t percent_units(std::int64_t count, std::int64_t total) {
    return total == 0 ? 0 : (count * 20000 + total) / (2 * total);
}

// Reads every archived request (the fields given) in `order`, calling `each`.
template <class F>
bool read_archive(rt::Key order, std::vector<rt::FieldRef> fields, F each) {
    rt::Table& t = rt::table(FILECLRQ);
    t.clear();
    rt::View v(t, order, fields);
    v.open();
    v.set();
    for (v.next(); rt::table_error() == 0; v.next()) each();
    return rt::table_error() == rt::code::end_of_records || rt::table_error() == 0;
}

// The work table replaced whole by `fill` in one transaction; false, after
// the message, when any step failed (the table then keeps its last build).
template <class F>
bool replace(const rt::TableDecl& table, F fill) {
    rt::Table& t = rt::table(table);
    std::string failure;
    {
        rt::Transaction tx({&t});
        bool ok = static_cast<bool>(tx);
        if (ok) {
            t.empty();
            ok = rt::table_error() == 0;
        }
        if (ok) ok = fill(t);
        if (ok) ok = tx.commit();
        if (!ok) failure = rt::table_error_text();
    }
    if (failure.empty()) return true;
    rt::message("The work table " + std::string(table.label()) + " could not be written: " + failure,
                "Request Analysis Error", rt::Icon::Exclamation);
    return false;
}

// One department or customer analysis: the rows of the master, the archive
// counted against them, the rows with requests written with their shares.
struct Grouping {
    const char* icon;
    const char* title;
    const rt::TableDecl& table;
    void (*report)();
};

void analyse(const Grouping& g, bool by_customer) {
    services::Processing window(g.icon, g.title);
    services::TableUses uses{&FILESTUP, &FILECLRQ, &FILEDEPT, &g.table};
    if (by_customer) uses.take(FILECSDB);
    window.lower("Clear Sort File");
    window.lower("Building Sort File");
    std::map<std::int32_t, std::string> departments;
    {
        rt::Table& d = rt::table(FILEDEPT);
        d.clear();
        d.set(DEP_DP_KEY);
        for (d.next(); rt::table_error() == 0; d.next()) departments[DEP->DNUM] = DEP->DNAME.str();
    }
    std::vector<Row> rows;
    std::map<std::string, std::size_t> index;  // by number, or by the name folded
    if (by_customer) {
        rt::Table& c = rt::table(FILECSDB);
        c.clear();
        c.set(CDB_NM_KEY);
        for (c.next(); rt::table_error() == 0; c.next()) {
            Row r{.number = CDB->CNUM, .dnum = CDB->DNUM, .name = CDB->CNAME.str(), .dname = {}};
            const auto d = departments.find(r.dnum);
            if (d != departments.end()) r.dname = d->second;  // none: blank, not the previous row's
            index.emplace(rt::fold(r.name), rows.size());
            rows.push_back(std::move(r));
        }
    } else {
        for (const auto& [number, name] : departments) {
            index.emplace(std::to_string(number), rows.size());
            rows.push_back(Row{.number = number, .dnum = 0, .name = name, .dname = {}});
        }
    }
    window.lower("Calculate Totals");
    Totals grp;
    const bool read = by_customer ? read_archive(CLQ_CS_KEY, {CLQ.CUSTNAME, CLQ.STATUS},
                                                 [&] {
                                                     const auto at = index.find(rt::fold(CLQ->CUSTNAME.str()));
                                                     if (at == index.end()) return;
                                                     Row& r = rows[at->second];
                                                     ++r.CLO_ISSUE;
                                                     ++grp.CLO_ISSUE;
                                                     if (const int c = disposition()) ++r.DISP[c - 3], ++grp.DISP[c];
                                                 })
                                  : read_archive(CLQ_DP_KEY, {CLQ.DEPTID, CLQ.STATUS}, [&] {
                                        const auto at = index.find(std::to_string(CLQ->DEPTID));
                                        if (at == index.end()) return;
                                        Row& r = rows[at->second];
                                        ++r.CLO_ISSUE;
                                        ++grp.CLO_ISSUE;
                                        if (const int c = disposition()) ++r.DISP[c - 3], ++grp.DISP[c];
                                    });
    if (!read) {
        rt::message("The archive FILECLRQ could not be read: " + rt::table_error_text(), "Request Analysis Error",
                    rt::Icon::Exclamation);
        return;
    }
    window.lower("Calculate Percentages");
    const bool written = replace(g.table, [&](rt::Table& t) {
        for (const Row& r : rows) {
            if (r.CLO_ISSUE == 0) continue;  // no archived requests: not in the analysis
            t.clear();
            if (by_customer) {
                TCS->CNUM = r.number;
                TCS->CNAME = r.name;
                TCS->DNUM = r.dnum;
                TCS->DNAME = r.dname;
                TCS->CLO_ISSUE = static_cast<std::int32_t>(r.CLO_ISSUE);
                TCS->CLO_PRCNT.set_units(percent_units(r.CLO_ISSUE, grp.CLO_ISSUE));
                TCS->DISP3 = static_cast<std::int32_t>(r.DISP[0]);
                TCS->DISP4 = static_cast<std::int32_t>(r.DISP[1]);
                TCS->DISP5 = static_cast<std::int32_t>(r.DISP[2]);
            } else {
                TDP->DNUM = r.number;
                TDP->DNAME = r.name;
                TDP->CLO_ISSUE = static_cast<std::int32_t>(r.CLO_ISSUE);
                TDP->CLO_PRCNT.set_units(percent_units(r.CLO_ISSUE, grp.CLO_ISSUE));
                TDP->DISP3 = static_cast<std::int32_t>(r.DISP[0]);
                TDP->DISP4 = static_cast<std::int32_t>(r.DISP[1]);
                TDP->DISP5 = static_cast<std::int32_t>(r.DISP[2]);
            }
            t.add();
            if (rt::table_error() != 0) return false;
        }
        return true;
    });
    if (written) rt::start(g.report);
}

// ---------------------------------------------------------------- the reports

using ui::ReportColumn;
constexpr auto Right = rt::report::Align::Right;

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

void run_analysis(const rt::TableDecl& table, std::optional<rt::Key> key, const char* title,
                  const std::vector<ReportColumn>& columns, std::vector<rt::FieldRef> fields,
                  std::function<rt::report::Report(const ui::PageBindings&)> layout) {
    ui::ReportDecl d;
    d.table = &table;
    d.key = key;
    d.fields = fields.empty() ? ui::column_fields(columns) : std::move(fields);
    d.progress_text = title;
    d.company = ui::Company::SignOn;
    d.rows_at_start = true;  // a later run's rebuild leaves these pages as they are
    if (layout) d.layout = std::move(layout);
    else
        d.layout = [&columns, title](const ui::PageBindings& b) {
            return ui::list_report(analysis_page(), title, columns, b);
        };
    ui::ReportProcedure(std::move(d)).run();
}

}  // namespace

void BLDTMDPT() { analyse({"VLMDEPT.ICO", "Requests Analysis by Department", FILETMDP, PRTDPANL}, false); }
void BLDTMCUS() { analyse({"VLMCUSTM.ICO", "Requests Analysis by Customer", FILETMCS, PRTCSANL}, true); }

void BLDRQSUM() {
    services::Processing window("VLMRESRC.ICO", "Resources Request Summary Analysis");
    services::TableUses uses{&FILESTUP, &FILECLRQ, &FILETMSM};
    window.lower("Calculate Totals");
    Totals grp;
    const bool read = read_archive(CLQ_RQ_KEY, {CLQ.CDURAT, CLQ.STATUS, CLQ.PRIORITY}, [&] {
        grp.TOTAL_DAYS += CLQ->CDURAT;
        ++grp.CLO_ISSUE;
        if (const int c = disposition()) ++grp.DISP[c];
        if (CLQ->PRIORITY >= 1 && CLQ->PRIORITY <= 5) ++grp.DISP[(CLQ->PRIORITY + 5) % 10];
    });
    if (!read) {
        rt::message("The archive FILECLRQ could not be read: " + rt::table_error_text(), "Request Analysis Error",
                    rt::Icon::Exclamation);
        return;
    }
    window.lower("Calculate Summary");
    const bool written = replace(FILETMSM, [&](rt::Table& t) {
        t.clear();
        TSM->CLO_ISSUE = static_cast<std::int32_t>(grp.CLO_ISSUE);
        TSM->TOTAL_DAYS = static_cast<std::int32_t>(grp.TOTAL_DAYS);
        TSM->AVGDAYS.set_units(percent_units(grp.TOTAL_DAYS, grp.CLO_ISSUE * 100));  // 0 for an empty archive
        TSM->DISP1 = static_cast<std::int32_t>(grp.DISP[1]);
        TSM->DISP2 = static_cast<std::int32_t>(grp.DISP[2]);
        TSM->DISP3 = static_cast<std::int32_t>(grp.DISP[3]);
        TSM->DISP4 = static_cast<std::int32_t>(grp.DISP[4]);
        TSM->DISP5 = static_cast<std::int32_t>(grp.DISP[5]);
        TSM->DISP6 = static_cast<std::int32_t>(grp.DISP[6]);
        TSM->DISP7 = static_cast<std::int32_t>(grp.DISP[7]);
        TSM->DISP8 = static_cast<std::int32_t>(grp.DISP[8]);
        TSM->DISP9 = static_cast<std::int32_t>(grp.DISP[9]);
        TSM->DISP0 = static_cast<std::int32_t>(grp.DISP[0]);
        t.add();
        return rt::table_error() == 0;
    });
    if (written) rt::start(PRTRSMAL);
}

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
    const std::vector<rt::FieldRef> fields = {TSM.CLO_ISSUE, TSM.DISP3, TSM.DISP4, TSM.DISP5, TSM.AVGDAYS,
                                              TSM.DISP6,     TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
    run_analysis(
        FILETMSM, std::nullopt, "Resources Request Summary Analysis", none, fields, [](const ui::PageBindings& b) {
            ui::ListPage p = analysis_page();
            p.headings_y = 0;
            rt::report::Report r = ui::list_report(p, "Resources Request Summary Analysis", none, b);
            rt::report::Band& d = r.details.front();
            d.height = 700;
            auto pair = [&d](const char* label, rt::FieldRef f, const char* picture, int x, int y) {
                d.string(label, x, y);
                d.field([f] { return rt::field(f).real(); }, picture, x + 1050, y).at(600).right();
            };
            pair("Total Requests:", TSM.CLO_ISSUE, "@n_6", 0, 100);
            pair("Support", TSM.DISP3, "@n_6b", 1750, 100);
            pair("Declined:", TSM.DISP4, "@n_6b", 3500, 100);
            pair("Purchase:", TSM.DISP5, "@n_6b", 5250, 100);
            pair("Avg Days Open:", TSM.AVGDAYS, "@n6.2", 0, 400);
            const rt::FieldRef priorities[] = {TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
            for (int i = 0; i < 5; ++i) {
                const std::string label = "Priority " + std::to_string(i + 1) + ":";
                d.string(label, 1750 + i * 1050, 400);
                const rt::FieldRef f = priorities[i];
                d.field([f] { return rt::field(f).real(); }, "@n_6b", 1750 + i * 1050 + 650, 400).at(350).right();
            }
            return r;
        });
}
