// The workstation reports: BLDDPWKST and BLDCSWKST run a pass of the
// workstation list, printed straight, for each department or customer in
// name order.
#include "assets/workstation_reports.h"

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/services/warnings.h"
#include "common/ui/report_list.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

// One pass: the workstations whose number field equals the driver's current
// record, read through the view (served by the field's filter index), the
// percentage counted against them; printed straight.
ui::ListReport pass(std::string_view procedure, const char* progress_text, const char* title, rt::FieldRef field,
                    std::int64_t (*current)()) {
    return {.procedure = procedure,
            .key = WKS_NM_KEY,
            .progress_text = progress_text,
            .title = title,
            .columns = inventory_reports::workstation_columns(),
            .page = inventory_reports::list_page(),
            .output = ui::Output::Printer,
            .filter = [field, current] { return rt::where::eq(rt::field(field), current()); },
            .count_admitted = true};
}

// The driver: each master row in name order, named on the lower line, and
// its pass, waited for. The pass reads the master's buffer on this thread.
// The passes' table stays open between them: each pass opening it again
// checked its stored structure and every index a thousand times over.
void drive(const rt::TableDecl& masters, rt::Key by_name, const char* heading,
           const std::function<std::string()>& name, const ui::ListReport& report) {
    services::TableUses uses{&masters, &FILESTUP, report.key.table};
    rt::Table& t = rt::table(masters);
    t.clear();
    rt::View rows(t, std::vector<std::string>{}, by_name);
    // Read through the passes' own connection: while this view holds it,
    // its page cache, as large as the database's own, outlasts each pass,
    // and pages the passes share are read once, not once a pass. It goes
    // when the driver ends.
    rows.read_apart(rt::View::Apart::driving);
    rows.open();
    services::Processing window("VLMWKST.ICO", heading);
    for (;;) {
        // One row at a time: rows read ahead would be stale after the pass
        // and read again.
        rows.expect(1);
        rows.next();
        if (const int e = rt::table_error(); e != 0) {
            if (e != rt::code::end_of_records) STANDARDWARNING(warn::RecordRetrievalError, t.label());
            break;
        }
        window.lower(name());
        ui::run(report);
    }
}

}  // namespace

const ui::ListReport PRTDPWKST = pass("PRTDPWKST", "Print Workstations by Department",
                                     "Workstation  Assets Report By Department", WKS.DEPTID,
                                     [] { return std::int64_t{DEP->DNUM}; });
const ui::ListReport PRTCSWKST = pass("PRTCSWKST", "Print Workstations by Customer",
                                     "Workstation  Assets Report by Customer", WKS.CUSTID,
                                     [] { return std::int64_t{CDB->CNUM}; });

void BLDDPWKST() {
    drive(FILEDEPT, DEP_NM_KEY, "Workstations by Department Report", [] { return DEP->DNAME.str(); }, PRTDPWKST);
}
void BLDCSWKST() {
    drive(FILECSDB, CDB_NM_KEY, "Workstations by Customer Report", [] { return CDB->CNAME.str(); }, PRTCSWKST);
}
