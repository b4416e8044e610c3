#pragma once
// The open and archived resource requests and purchase requests as list
// reports, each sort order a member of its family; started from the frame's
// Resources menu and shown in the maximised viewer.
#include "common/ui/report_list.h"

namespace decision {

const ui::ListReports& request_lists();

}  // namespace decision
