#pragma once
// The profile reports of the system configuration database, started from
// the frame's Systems menu.
#include "common/ui/report_list.h"

namespace decision {

const ui::ListReports& profile_reports();

}  // namespace decision
