#pragma once
// The help desk's list reports, each started from the frame's Reports menu
// on a thread of its own and previewed before it prints: every open or
// archived call and ticket (by priority, then severity, then number), the
// signed-on user's open and scheduled tickets, and the workstation's active
// customers with their department and phone.
#include "common/ui/report_list.h"

namespace service {

const ui::ListReports& list_reports();

}  // namespace service
