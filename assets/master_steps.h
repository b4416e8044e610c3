#pragma once
// What the department and customer forms share around their cascades: the
// steps split by database, and the workstation's own steps run after the
// shared ones with their failure told.
#include <string>
#include <vector>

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

}  // namespace masters
