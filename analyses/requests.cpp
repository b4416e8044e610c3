// The archive of decided requests counted by department, by customer and in
// one summary line, rows of the analysis kind (common/ui/analysis.h); each
// starts its report by name (PRTDPANL, PRTCSANL, PRTRSMAL), which takes the
// rows at its start.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analyses/rows.h"
#include "analyses/tables.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/ui/analysis.h"
#include "runtime/table/table.h"

namespace analyses {
namespace {

constexpr const char* kErrorTitle = "Request Analysis Error";

// The disposition class of the archived request in the buffer: 0 support,
// 1 declined, 2 purchase, -1 none. Exact, letter case included.
int disposition() {
    if (CLQ->STATUS == "Support" || CLQ->STATUS == "Aprv/Spt") return 0;
    if (CLQ->STATUS == "Declined") return 1;
    if (CLQ->STATUS == "Purchase") return 2;
    return -1;
}

const ui::AnalysisRow kByDepartment{"VLMDEPT.ICO", "Requests Analysis by Department",
                                    &FILECLRQ,     CLQ.DEPTID,
                                    false,         &kDepartmentRows,
                                    "PRTDPANL",    disposition,
                                    {CLQ.STATUS},  {TDP.DISP3, TDP.DISP4, TDP.DISP5},
                                    kErrorTitle};
const ui::AnalysisRow kByCustomer{"VLMCUSTM.ICO", "Requests Analysis by Customer",
                                  &FILECLRQ,      CLQ.CUSTNAME,
                                  true,           &kCustomerRows,
                                  "PRTCSANL",     disposition,
                                  {CLQ.STATUS},   {TCS.DISP3, TCS.DISP4, TCS.DISP5},
                                  kErrorTitle};

void BLDRQSUM() {
    // The grand totals of the run (TOTAL_GRP), every count at full width:
    // DISP[3] to DISP[5] the disposition classes, DISP[6] to DISP[9] and
    // DISP[0] the priorities 1 to 5.
    std::int64_t CLO_ISSUE = 0, TOTAL_DAYS = 0;
    std::array<std::int64_t, 10> DISP{};
    auto count = [&](ui::Analysis& run) {
        run.step("Calculate Totals");
        return run.read(FILECLRQ, {CLQ.CDURAT, CLQ.STATUS, CLQ.PRIORITY}, [&] {
            TOTAL_DAYS += CLQ->CDURAT;
            ++CLO_ISSUE;
            if (const int c = disposition(); c >= 0) ++DISP[static_cast<std::size_t>(c + 3)];
            if (CLQ->PRIORITY >= 1 && CLQ->PRIORITY <= 5) ++DISP[(CLQ->PRIORITY + 5) % 10];
        });
    };
    auto write = [&](rt::Table& t) {
        t.clear();
        TSM->CLO_ISSUE = static_cast<std::int32_t>(CLO_ISSUE);
        TSM->TOTAL_DAYS = static_cast<std::int32_t>(TOTAL_DAYS);
        TSM->AVGDAYS.set_units(ui::share_units(TOTAL_DAYS, CLO_ISSUE * 100));  // 0 for an empty archive
        const rt::FieldRef counts[] = {TSM.DISP0, TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4,
                                       TSM.DISP5, TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9};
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

const services::Procedure kBuilders[] = {
    {"BLDTMDPT", nullptr, per_key, &kByDepartment},
    {"BLDTMCUS", nullptr, per_key, &kByCustomer},
    {"BLDRQSUM", BLDRQSUM},
};

}  // namespace

std::span<const services::Procedure> request_builders() { return kBuilders; }

}  // namespace analyses
