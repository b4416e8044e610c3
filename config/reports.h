#pragma once
// The configuration program's list reports: the configuration database,
// the customer systems profiles and the four device profile reports.
#include "common/ui/report_list.h"

namespace config {

const ui::ListReports& reports();

}  // namespace config
