#pragma once
// The configuration program's list reports: the system profiles, and the
// server and hub profiles each with its system, started from the frame's
// Reports menu on a thread of their own.
#include "common/ui/report_list.h"

namespace config {

const ui::ListReports& system_lists();

}  // namespace config
