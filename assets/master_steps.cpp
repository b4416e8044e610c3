/*
 * Parts cascade steps into workstation and shared ones, keeping their order, and runs a list until
 * the first failure, which it records in the saved-error globals and reports.
 */
#include "assets/master_steps.h"

#include <span>

#include "common/services/processing.h"
#include "common/services/warnings.h"

namespace masters {

SplitSteps split(std::vector<cascade::Step> steps) {
    SplitSteps s;
    for (cascade::Step& step : steps) (cascade::on_workstation(step) ? s.local : s.shared).push_back(std::move(step));
    return s;
}

void tell_failed(const cascade::Step& step, const cascade::Failure& failure) {
    SAVEERRORCODE = failure.code;
    SAVEERROR = failure.error;
    const bool erasing = step.action == cascade::Action::erase || (step.when && step.otherwise == cascade::Action::erase);
    STANDARDWARNING(warn::ProcessWriteError, erasing ? "Delete" : "Put", step.match.table->label());
}

bool run_local(const std::vector<cascade::Step>& steps, services::Processing* progress) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        cascade::Failure failed;
        // Runs a span of one step at a time, so a failure belongs to steps[i] and the warning can
        // name its table.
        if (cascade::run(std::span(steps).subspan(i, 1), progress, &failed)) continue;
        tell_failed(steps[i], failed);
        return false;
    }
    return true;
}

}  // namespace masters
