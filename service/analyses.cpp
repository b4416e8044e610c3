// The analysis processes of the call and ticket archives and of the calls and
// tickets still open: rows of the analysis kind (common/ui/analysis.h).
#include "service/analyses.h"
#include "service/range_dates.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/steps/analysis_rows.h"
#include "common/ui/analysis.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"

namespace service {
namespace {

// The grand totals of one run, every count at full width: DISP[1] to
// DISP[5] the priorities 1 to 5, DISP[6] to DISP[9] and DISP[0] the
// severities 1 to 5.
struct TOTAL_GRP {
    std::int64_t CLO_ISSUE = 0, TOTAL_DAYS = 0;
    std::array<std::int64_t, 10> DISP{};
};

// ------------------------------------------------------------ summaries

// The whole source in the one row of FILETMSM. Open work carries no days
// and its reports print their own titles, so it sets no title lines.
struct Summary {
    const char* title;
    const rt::TableDecl* source;
    std::optional<rt::FieldRef> days;
    rt::FieldRef priority, severity;
    const char* report;  // by name
    const char* icon = "VLMCSERV.ICO";
};

// The rows closed within a range the person chose.
struct Closed {
    rt::FieldRef date;
    DateRange range;
};

void summarise(const Summary& s, const std::optional<Closed>& closed = std::nullopt) {
    TOTAL_GRP grp;
    std::vector<rt::FieldRef> fields{s.priority, s.severity};
    if (s.days) fields.push_back(*s.days);
    if (closed) fields.push_back(closed->date);
    auto count = [&](ui::Analysis& run) {
        run.step("Calculate Totals");  // BLD_TOTAL
        return run.read(*s.source, rt::Key{s.source, -1}, fields, [&] {
            if (closed && !closed->range.holds(rt::field(closed->date).integer())) return;
            if (s.days) grp.TOTAL_DAYS += rt::field(*s.days).integer();
            ++grp.CLO_ISSUE;
            const std::int64_t priority = rt::field(s.priority).integer();
            const std::int64_t severity = rt::field(s.severity).integer();
            if (priority >= 1 && priority <= 5) ++grp.DISP[static_cast<std::size_t>(priority)];
            if (severity >= 1 && severity <= 5) ++grp.DISP[static_cast<std::size_t>((severity + 5) % 10)];
        });
    };
    auto write = [&](rt::Table& t) {  // BLD_SUMM
        t.clear();
        TSM->CLO_ISSUE = static_cast<std::int32_t>(grp.CLO_ISSUE);
        TSM->TOTAL_DAYS = static_cast<std::int32_t>(grp.TOTAL_DAYS);
        // From the full sums, never a mean of rounded values; 0.00 for an empty archive.
        TSM->AVGDAYS.set_units(grp.CLO_ISSUE == 0 ? 0
                               : grp.TOTAL_DAYS >= 0
                                   ? (grp.TOTAL_DAYS * 200 + grp.CLO_ISSUE) / (2 * grp.CLO_ISSUE)
                                   : -((-grp.TOTAL_DAYS * 200 + grp.CLO_ISSUE) / (2 * grp.CLO_ISSUE)));
        const rt::FieldRef counts[] = {TSM.DISP0, TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4,
                                       TSM.DISP5, TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9};
        for (std::size_t i = 0; i < grp.DISP.size(); ++i) rt::field(counts[i]).set(grp.DISP[i]);
        t.add();
        return rt::table_error() == 0;
    };
    // The report takes its titles at its start.
    auto titles = [&] {
        if (closed) {
            RPT_TITLE1 = s.title;
            RPT_TITLE2 = range_title(closed->range);
        } else if (s.days) {
            RPT_TITLE1 = s.title;
        }
    };
    ui::analyse(ui::AnalysisDecl{.icon = s.icon,
                                 .title = s.title,
                                 .tables = {&FILESTUP, s.source, &FILETMSM},
                                 .work = &FILETMSM,
                                 .write_step = "Calculate Summary",
                                 .count = count,
                                 .write = write,
                                 .report = s.report,
                                 .before_report = titles});
}

// The summary of the rows closed within the range the person enters. The
// last summary goes first, so a cancelled range leaves none to print.
void summarise_range(const Summary& s, rt::FieldRef date, const RangeWindow& options) {
    services::TableUses uses{&FILESTUP, s.source, &FILETMSM};
    ui::replace_work_table(FILETMSM, [](rt::Table&) { return true; });
    const std::optional<DateRange> range = ask_range(options);
    if (range) summarise(s, Closed{date, *range});
}

// The builders, each a declaration the tables below name; `report` is the
// name its program gives the report it starts.
void tickets_by_department(const char* report) {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Archive Support Analysis by Department", &FILECLPT, CLP.DEPTID, false,
                                &steps::kDepartmentRows, report});
}
void tickets_by_customer(const char* report) {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Archive Support Analysis by Customer", &FILECLPT, CLP.CUSTNAME, true,
                                &steps::kCustomerRows, report});
}
void BLDARASN() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Archive Support Analysis by Assignment", &FILECLPT, CLP.ASSID, false,
                                &steps::kUserRows, "PRTARASN"});
}
void BLDARCAT() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Archive Support Analysis by Category", &FILECLPT, CLP.SUPCAT, true,
                                &steps::kCategoryRows, "PRTARCAT"});
}
void BLDHPDPT() {
    ui::analyse(ui::AnalysisRow{"VLMDEPT.ICO", "Help Desk Analysis by Department", &FILECLRV, CLV.DEPTID, false,
                                &steps::kDepartmentRows, "PRTHDPAN"});
}
void BLDHPCUS() {
    ui::analyse(ui::AnalysisRow{"VLMDEPT.ICO", "Archive Help Desk Analysis by Customer", &FILECLRV, CLV.CUSTNAME, true,
                                &steps::kCustomerRows, "PRTHCSAN"});
}
void BLDHPUSR() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Help Desk Analysis by Representative", &FILECLRV, CLV.ASSID, false,
                                &steps::kUserRows, "PRTHURAN"});
}
void BLDHPCAT() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Help Desk Analysis by Category", &FILECLRV, CLV.PROBID, false,
                                &steps::kCategoryRows, "PRTHCTAN"});
}

void BLDOPASN() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Open Support Analysis by Assignment", &FILECSPT, CSP.ASSID, false,
                                &steps::kUserRows, "PRTOPASN"});
}
void BLDOPCAT() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Open Support Analysis by Category", &FILECSPT, CSP.SUPID, false,
                                &steps::kCategoryRows, "PRTOPCAT"});
}
void BLDOHASN() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Open Help Desk Analysis by CS Rep", &FILECSRV, CSR.ASSID, false,
                                &steps::kUserRows, "PRTOHASN"});
}
void BLDOHCAT() {
    ui::analyse(ui::AnalysisRow{"VLMCSERV.ICO", "Open Help Desk Analysis by Category", &FILECSRV, CSR.PROBID, false,
                                &steps::kCategoryRows, "PRTOHCAT"});
}

void BLDASSUM() {
    summarise({"Archive Support Summary Analysis", &FILECLPT, CLP.CDURAT, CLP.PRIORITY, CLP.SEVERITY, "PRTASANL"});
}
void BLDHPSUM() {
    summarise({"Help Desk Summary Analysis", &FILECLRV, CLV.CDURAT, CLV.PRIORITY, CLV.SEVERITY, "PRTHSMAL"});
}
void BLDOSSUM() {
    summarise({"Open Summary Support Analysis", &FILECSPT, std::nullopt, CSP.PRIORITY, CSP.SEVERITY, "PRTOSANL"});
}
void BLDOHSUM() {
    summarise({"Open Help Desk Summary Analysis", &FILECSRV, std::nullopt, CSR.PRIORITY, CSR.SEVERITY, "PRTOHSUM"});
}
void BLDRGTK3() {
    summarise_range({"Support Analysis by Range of Dates", &FILECLPT, CLP.CDURAT, CLP.PRIORITY, CLP.SEVERITY,
                     "PRTASANL", "VLMSUPRT.ICO"},
                    CLP.SDATE, {"Archive Tickets Summary by Range of Dates", "VLMSUPRT.ICO"});
}
void BLDRGCL3() {
    summarise_range({"Help Desk Analysis by Range of Dates", &FILECLRV, CLV.CDURAT, CLV.PRIORITY, CLV.SEVERITY,
                     "PRTHSMAL", "VLMDESK1.ICO"},
                    CLV.SDATE, {"Archive Help Desk Summary by Range of Dates", "VLMDESK1.ICO"});
}

// What both programs run under the same names.
constexpr services::Procedure kShared[] = {
    {"BLDHPDPT", BLDHPDPT}, {"BLDHPCUS", BLDHPCUS}, {"BLDHPUSR", BLDHPUSR}, {"BLDHPCAT", BLDHPCAT},
    {"BLDARASN", BLDARASN}, {"BLDARCAT", BLDARCAT}, {"BLDHPSUM", BLDHPSUM}, {"BLDASSUM", BLDASSUM},
    {"BLDOHASN", BLDOHASN}, {"BLDOHCAT", BLDOHCAT}, {"BLDOHSUM", BLDOHSUM}, {"BLDOPASN", BLDOPASN},
    {"BLDOPCAT", BLDOPCAT}, {"BLDOSSUM", BLDOSSUM}, {"BLDRGCL3", BLDRGCL3}, {"BLDRGTK3", BLDRGTK3},
    {"PRTRGCL1", PRTRGCL1}, {"PRTRGCL2", PRTRGCL2}, {"PRTRGCL4", PRTRGCL4}, {"PRTRGTK1", PRTRGTK1},
    {"PRTRGTK2", PRTRGTK2}, {"PRTRGTK4", PRTRGTK4},
};
constexpr services::Procedure kHelpDesk[] = {
    {"BLDTMDPT", [] { tickets_by_department("PRTDPANL"); }},
    {"BLDTMCUS", [] { tickets_by_customer("PRTCSANL"); }},
};
// Its own request analyses hold the names BLDTMDPT, PRTDPANL and the rest.
constexpr services::Procedure kDecisionSupport[] = {
    {"BLDTMDPT2", [] { tickets_by_department("PRTDPANL2"); }},
    {"BLDTMCUS2", [] { tickets_by_customer("PRTCSANL2"); }},
};

}  // namespace

std::span<const services::Procedure> analyses(services::Build build) {
    static const std::vector<services::Procedure> help_desk = services::joined({kShared, kHelpDesk});
    static const std::vector<services::Procedure> decision = services::joined({kShared, kDecisionSupport});
    return build == services::Build::DecisionSupport ? decision : help_desk;
}

}  // namespace service
