// The workstation reports: BLDDPWKST and BLDCSWKST run a pass of the
// workstation list, printed straight, for each department or customer in
// name order; PRTCLNTSW previews the software of the workstation held in
// CLIENTHLD.
#include "assets/workstation_reports.h"

#include "assets/reports.h"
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
            .columns = assets::workstation_columns(),
            .page = assets::list_page(),
            .output = ui::Output::Printer,
            .filter = [field, current] { return rt::where::eq(rt::field(field), current()); },
            .count_admitted = true,
            .boxes_as_given = true};
}

// The driver: each master row in name order, named on the lower line, and
// its pass, waited for. The pass reads the master's buffer on this thread.
void drive(const rt::TableDecl& masters, rt::Key by_name, const char* heading,
           const std::function<std::string()>& name, const ui::ListReport& report) {
    services::TableUses uses{&masters, &FILESTUP};
    rt::Table& t = rt::table(masters);
    t.clear();
    t.set(by_name);
    services::Processing window("VLMWKST.ICO", heading);
    for (;;) {
        t.next();
        if (const int e = rt::table_error(); e != 0) {
            if (e != rt::code::end_of_records) STANDARDWARNING(warn::RecordRetrievalError, t.label());
            break;
        }
        window.lower(name());
        ui::run(report);
    }
}

std::vector<ui::ReportColumn> software_columns() {
    return {{"Title", 208, SWK.SWWKNAME, "@s30", {}, -1, 1875},
            {"Make", 2292, SWK.MAKE, "@s15", {}, -1, 1250},
            {"Version", 3750, SWK.VERSION, "@s10", {}, -1, 729},
            {"License", 4688, SWK.SERIALID, "@s15", {}, -1, 1146},
            {"DOS Path", 6042, SWK.PATH, "@s60", {}, -1, 3854}};
}

ui::ReportDecl client_software() {
    ui::ReportDecl d;
    d.table = &FILESWWK;
    d.key = SWK_NM_KEY;
    d.fields = ui::column_fields(software_columns());
    d.fields.push_back(SWK.WKSNAME);
    // Letter case counts; the 20-character name against the 40-character hold.
    d.filter = [] { return rt::where::eq(rt::field(SWK.WKSNAME), CLIENTHLD.str()); };
    d.count_admitted = true;
    d.progress_text = "Client Software Assets Report";
    d.title = "Client Software Assets Report";
    d.layout = [](const ui::PageBindings& b) {
        ui::ListPage page;
        page.page_caption_x = 8542;
        page.page_x = 8854;
        page.page_picture = "@n_3";
        page.title_y = 469;
        const std::vector<ui::ReportColumn> columns = software_columns();
        rt::report::Report r = ui::list_report(page, "Client Software Assets Report", columns, b);
        // The workstation's name under the title, from the row that opens the page.
        const rt::Field name = rt::field(SWK.WKSNAME);
        r.header.field([name] { return name.text(); }, "@s40", page.title_x, 719).at(page.title_width).center();
        return r;
    };
    return d;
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

void PRTCLNTSW() { ui::ReportProcedure(client_software()).run(); }
