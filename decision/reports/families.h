#pragma once
// The list reports of this program: families of one layout and a table of
// members (report_list.h), one file per group of families.
#include <vector>

#include "common/ui/report_list.h"

namespace decision::reports {

// Every member, started by name from the frame's menu and toolbar.
const ui::ListReports& table();

// The groups, each in a file of its own.
std::vector<ui::ListFamily> hardware_families();  // servers, hubs, workstations
std::vector<ui::ListFamily> profile_families();   // the configuration database's

}  // namespace decision::reports
