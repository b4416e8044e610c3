#pragma once
// What the department and customer forms share around their cascades: the
// change run inside the form's save transaction with the workstation's own
// steps after it, and the purge with the record deleted last.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"
#include "common/services/cascade.h"

namespace services {
class Processing;
}

namespace masters {

struct SplitSteps {
    std::vector<cascade::Step> shared;  // in the shared database, in order
    std::vector<cascade::Step> local;   // in this workstation's database
};
SplitSteps split(std::vector<cascade::Step> steps);

// Each step in its own transaction on this workstation's database; the first
// that fails stops them and is told (warning 31 naming its table). False
// when one failed.
bool run_local(const std::vector<cascade::Step>& steps, services::Processing* progress);

// Warning 31 for a failed step, naming the step's table.
void tell_failed(const cascade::Step& step, const cascade::Failure& failure);

// CHANGE_FILES of a form: the shared steps inside the form's save
// transaction (joining it), the workstation's after it committed.
class ChangeCascade {
public:
    explicit ChangeCascade(const char* icon) : icon_(icon) {}
    // False when a step failed; `tell` then says which, after the roll-back.
    bool shared(std::vector<cascade::Step> steps, std::function<void()>& tell);
    // After the commit: the workstation's steps kept by shared().
    void local();
    void forget() { local_.clear(); }

private:
    const char* icon_;
    std::vector<cascade::Step> local_;
};

// PURGE_FILES and the delete of a form's record: warning 32, then the shared
// steps (each its own short transactions), the record itself through
// RIDELETE, last and only when every step went through, then the
// workstation's steps. Warning 18 after a failure: Yes runs it all again.
// Answers response::Completed or response::Cancelled.
std::int32_t purge_and_delete(const rt::TableDecl& table, std::vector<cascade::Step> steps, const char* icon);

}  // namespace masters
