// The analyses of the call and ticket archives and of the calls and tickets
// still open: rows of the analysis kind (common/ui/analysis.h), each naming
// the report it starts.
#include "analyses/range_dates.h"
#include "analyses/tables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analyses/rows.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/ui/analysis.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"

namespace analyses {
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

struct SummaryRow {
    Summary summary;
};
void whole(const void* row) { summarise(static_cast<const SummaryRow*>(row)->summary); }

// A summary of the rows closed within a range: the closing date and the window.
struct RangeRow {
    Summary summary;
    rt::FieldRef date;
    RangeWindow window;
};
void within(const void* row) {
    const auto& r = *static_cast<const RangeRow*>(row);
    summarise_range(r.summary, r.date, r.window);
}

// clang-format off
const ui::AnalysisRow kTicketsByDepartment{"VLMCSERV.ICO", "Archive Support Analysis by Department", &FILECLPT,
                                           CLP.DEPTID, false, &kDepartmentRows, "PRTDPANL"};
const ui::AnalysisRow kTicketsByCustomer{"VLMCSERV.ICO", "Archive Support Analysis by Customer", &FILECLPT,
                                         CLP.CUSTNAME, true, &kCustomerRows, "PRTCSANL"};
// The same under the second names, beside the request analyses.
const ui::AnalysisRow kTicketsByDepartment2{"VLMCSERV.ICO", "Archive Support Analysis by Department", &FILECLPT,
                                            CLP.DEPTID, false, &kDepartmentRows, "PRTDPANL2"};
const ui::AnalysisRow kTicketsByCustomer2{"VLMCSERV.ICO", "Archive Support Analysis by Customer", &FILECLPT,
                                          CLP.CUSTNAME, true, &kCustomerRows, "PRTCSANL2"};
const ui::AnalysisRow kPerKey[] = {
    {"VLMCSERV.ICO", "Archive Support Analysis by Assignment", &FILECLPT, CLP.ASSID, false, &kUserRows, "PRTARASN"},
    {"VLMCSERV.ICO", "Archive Support Analysis by Category", &FILECLPT, CLP.SUPCAT, true, &kCategoryRows, "PRTARCAT"},
    {"VLMDEPT.ICO", "Help Desk Analysis by Department", &FILECLRV, CLV.DEPTID, false, &kDepartmentRows, "PRTHDPAN"},
    {"VLMDEPT.ICO", "Archive Help Desk Analysis by Customer", &FILECLRV, CLV.CUSTNAME, true, &kCustomerRows, "PRTHCSAN"},
    {"VLMCSERV.ICO", "Help Desk Analysis by Representative", &FILECLRV, CLV.ASSID, false, &kUserRows, "PRTHURAN"},
    {"VLMCSERV.ICO", "Help Desk Analysis by Category", &FILECLRV, CLV.PROBID, false, &kCategoryRows, "PRTHCTAN"},
    {"VLMCSERV.ICO", "Open Support Analysis by Assignment", &FILECSPT, CSP.ASSID, false, &kUserRows, "PRTOPASN"},
    {"VLMCSERV.ICO", "Open Support Analysis by Category", &FILECSPT, CSP.SUPID, false, &kCategoryRows, "PRTOPCAT"},
    {"VLMCSERV.ICO", "Open Help Desk Analysis by CS Rep", &FILECSRV, CSR.ASSID, false, &kUserRows, "PRTOHASN"},
    {"VLMCSERV.ICO", "Open Help Desk Analysis by Category", &FILECSRV, CSR.PROBID, false, &kCategoryRows, "PRTOHCAT"},
};
const SummaryRow kSummaries[] = {
    {{"Archive Support Summary Analysis", &FILECLPT, CLP.CDURAT, CLP.PRIORITY, CLP.SEVERITY, "PRTASANL"}},
    {{"Help Desk Summary Analysis", &FILECLRV, CLV.CDURAT, CLV.PRIORITY, CLV.SEVERITY, "PRTHSMAL"}},
    {{"Open Summary Support Analysis", &FILECSPT, std::nullopt, CSP.PRIORITY, CSP.SEVERITY, "PRTOSANL"}},
    {{"Open Help Desk Summary Analysis", &FILECSRV, std::nullopt, CSR.PRIORITY, CSR.SEVERITY, "PRTOHSUM"}},
};
const RangeRow kRanges[] = {
    {{"Support Analysis by Range of Dates", &FILECLPT, CLP.CDURAT, CLP.PRIORITY, CLP.SEVERITY, "PRTASANL",
      "VLMSUPRT.ICO"},
     CLP.SDATE, {"Archive Tickets Summary by Range of Dates", "VLMSUPRT.ICO"}},
    {{"Help Desk Analysis by Range of Dates", &FILECLRV, CLV.CDURAT, CLV.PRIORITY, CLV.SEVERITY, "PRTHSMAL",
      "VLMDESK1.ICO"},
     CLV.SDATE, {"Archive Help Desk Summary by Range of Dates", "VLMDESK1.ICO"}},
};

const services::Procedure kBuilders[] = {
    {"BLDARASN", nullptr, per_key, &kPerKey[0]}, {"BLDARCAT", nullptr, per_key, &kPerKey[1]},
    {"BLDHPDPT", nullptr, per_key, &kPerKey[2]}, {"BLDHPCUS", nullptr, per_key, &kPerKey[3]},
    {"BLDHPUSR", nullptr, per_key, &kPerKey[4]}, {"BLDHPCAT", nullptr, per_key, &kPerKey[5]},
    {"BLDOPASN", nullptr, per_key, &kPerKey[6]}, {"BLDOPCAT", nullptr, per_key, &kPerKey[7]},
    {"BLDOHASN", nullptr, per_key, &kPerKey[8]}, {"BLDOHCAT", nullptr, per_key, &kPerKey[9]},
    {"BLDASSUM", nullptr, whole, &kSummaries[0]}, {"BLDHPSUM", nullptr, whole, &kSummaries[1]},
    {"BLDOSSUM", nullptr, whole, &kSummaries[2]}, {"BLDOHSUM", nullptr, whole, &kSummaries[3]},
    {"BLDRGTK3", nullptr, within, &kRanges[0]},  {"BLDRGCL3", nullptr, within, &kRanges[1]},
};
const services::Procedure kTickets[] = {
    {"BLDTMDPT", nullptr, per_key, &kTicketsByDepartment},
    {"BLDTMCUS", nullptr, per_key, &kTicketsByCustomer},
};
const services::Procedure kTickets2[] = {
    {"BLDTMDPT2", nullptr, per_key, &kTicketsByDepartment2},
    {"BLDTMCUS2", nullptr, per_key, &kTicketsByCustomer2},
};
// clang-format on

}  // namespace

void per_key(const void* row) { ui::analyse(*static_cast<const ui::AnalysisRow*>(row)); }

std::span<const services::Procedure> desk_builders(bool second_names) {
    static const std::vector<services::Procedure> plain = services::joined({kBuilders, kTickets});
    static const std::vector<services::Procedure> second = services::joined({kBuilders, kTickets2});
    return second_names ? second : plain;
}

}  // namespace analyses
