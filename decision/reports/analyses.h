#pragma once
// The reports of the analyses: the call and ticket analyses per key and in
// one summary line, and the request analyses. Their builders (the help
// desk's and the asset program's) start them by name once they have filled
// the workstation's work tables.
#include "common/ui/report_list.h"

namespace decision {

const ui::ListReports& analysis_reports();

}  // namespace decision
