/*
 * Prints a form through caller-supplied bands and reports the outcome once, as a box and a bool.
 */
#include "common/ui/blank_form.h"

#include "common/services/preview.h"
#include "runtime/report/print.h"

namespace ui {

bool print_blank(const rt::report::Report& report, const std::function<void(rt::report::ReportRun&)>& bands) {
    rt::report::ReportRun run(report);
    if (!run.open()) {
        tell_not_printed(report.title, run.error());
        return false;
    }
    bands(run);
    run.close();
    // Tested only after close, which sends the job, so a printer's refusal counts as failure.
    if (run.error().empty()) {
        tell_printed(report.title);
        return true;
    }
    tell_not_printed(report.title, run.error());
    return false;
}

}  // namespace ui
