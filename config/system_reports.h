#pragma once
// The configuration program's system, server and hub profile reports, each
// profile line with its system, started from the frame's Reports menu on a
// thread of their own.
#include "common/ui/report_list.h"

namespace config {

const ui::ListReports& system_lists();

}  // namespace config
