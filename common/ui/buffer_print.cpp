/*
 * Prints one record's page: takes uses of the tables, shows the progress window, sets the date and
 * time, lets the caller read the record, then runs the report. A failed read or open ends it
 * without a page.
 */
#include "common/ui/buffer_print.h"

#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/report/report.h"
#include "runtime/values/datetime.h"

namespace ui {

void print_buffer(const BufferPrint& p) {
    services::TableUses uses;
    for (const rt::TableDecl* t : p.tables) uses.take(*t);
    services::Processing window(p.icon, p.message, {}, 180);
    if (p.report_date) *p.report_date = rt::today();
    if (p.report_time) *p.report_time = rt::clock();
    if (p.read && !p.read()) {
        for (int i = 0; i < 3; ++i) rt::beep(150, 16);
        return;
    }
    rt::report::ReportRun run(*p.report);
    if (!run.open()) return;
    run.print(0);
    run.close();
}

}  // namespace ui
