#pragma once
// The open and archived resource requests and purchase requests as lists,
// started from the Reports menu.
#include "common/ui/report_list.h"

namespace assets {

const ui::ListReports& request_lists();

}  // namespace assets
