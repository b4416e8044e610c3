/*
 * Carries out the cascade steps that go with changing or deleting a master record, shared tables
 * first and the workstation's own tables after them. For a change, shared() runs the first half
 * and keeps the second until local() is called, so the caller can commit in between. For a
 * deletion, purge_and_delete runs both halves itself, with the record's own delete between them.
 */
#include "masters/master_steps.h"

#include <cstring>
#include <span>

#include "common/dictionary/program_data.h"
#include "common/services/processing.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/table.h"

namespace masters {

namespace {
constexpr int kProcessWidth = 180;
constexpr const char* kChanging = "Cascade Database Change In Progress";  // MESSAGE2_HLD
constexpr const char* kPurging = "Cascade Database Purge In Progress";
}  // namespace

// Order is kept within each half: shared A, local B, shared C gives A, C and B.
SplitSteps split(std::vector<cascade::Step> steps) {
    SplitSteps s;
    for (cascade::Step& step : steps) (cascade::on_workstation(step) ? s.local : s.shared).push_back(std::move(step));
    return s;
}

// The warning call is not given the failure, so save_error has to come first. A conditional step
// that may erase is also told as a delete.
void tell_failed(const cascade::Step& step, const cascade::Failure& failure, bool deleting) {
    cascade::save_error(failure);
    const bool erasing = step.action == cascade::Action::erase || (step.when && step.otherwise == cascade::Action::erase);
    STANDARDWARNING(warn::ProcessWriteError, deleting || erasing ? "Delete" : "Put", step.match.table->label());
}

// Steps go one at a time, so the failing one is known by its index. If the second of three fails,
// the first stays done and the third is not run.
bool run_local(const std::vector<cascade::Step>& steps, services::Processing* progress) {
    for (std::size_t i = 0; i < steps.size(); ++i) {
        cascade::Failure failed;
        if (cascade::run(std::span(steps).subspan(i, 1), progress, &failed)) continue;
        tell_failed(steps[i], failed);
        return false;
    }
    return true;
}

// On failure nothing is shown here: tell receives copies of the step and its failure, since the
// steps are gone by the time the caller runs it. It stays unset if no step's text matches.
bool ChangeCascade::shared(std::vector<cascade::Step> steps, std::function<void()>& tell) {
    SplitSteps s = split(std::move(steps));
    local_.clear();
    services::Processing progress(icon_, {}, kChanging, kProcessWidth);
    cascade::Failure failed;
    if (cascade::run(s.shared, &progress, &failed)) {
        local_ = std::move(s.local);
        return true;
    }
    for (const cascade::Step& step : s.shared)
        if (step.text == failed.step) tell = [step, failed] { tell_failed(step, failed); };
    return false;
}

// The steps are dropped even when one fails, so they are not tried again.
void ChangeCascade::local() {
    if (local_.empty()) return;
    services::Processing progress(icon_, {}, kChanging, kProcessWidth);
    run_local(local_, &progress);
    local_.clear();
}

std::int32_t purge_and_delete(const rt::TableDecl& table, std::vector<cascade::Step> steps, const char* icon) {
    if (STANDARDWARNING(warn::ConfirmDelete) != rt::button::Ok) return response::Cancelled;
    rt::Table& t = rt::table(table);
    // The steps read other tables only; the record is put back before its
    // delete all the same.
    const std::vector<char> record(t.record(), t.record() + t.record_length());
    // Split once, outside the loop: a retry runs the shared steps again from the first.
    const SplitSteps s = split(std::move(steps));
    for (;;) {
        rt::busy(true);
        bool done = false;
        cascade::Failure failed;
        const cascade::Step* failed_step = nullptr;
        {
            // This block closes the progress window before a warning is shown.
            services::Processing progress(icon, {}, kPurging, kProcessWidth);
            if (cascade::run(s.shared, &progress, &failed)) {
                std::memcpy(t.record(), record.data(), record.size());
                done = ri::RIDELETE(table) == 0;
            } else {
                for (const cascade::Step& step : s.shared)
                    if (step.text == failed.step) failed_step = &step;
            }
            // Runs only once the record is deleted; a failure here is told but the answer stays
            // Completed.
            if (done) run_local(s.local, &progress);
        }
        rt::busy(false);
        // What failed comes first, as an asset's delete tells it.
        if (failed_step) tell_failed(*failed_step, failed, true);
        if (done) return response::Completed;
        if (STANDARDWARNING(warn::DeleteRetry) != rt::button::Yes) return response::Cancelled;
    }
}

}  // namespace masters
