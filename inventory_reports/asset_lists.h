#pragma once
// The asset list reports: one line per record of an asset table, in the
// order of its name key (the IP address report in address order, the
// internal asset numbers in number order), started from the frame's Reports
// menu on a thread of their own.
#include <vector>

#include "common/ui/report_list.h"

namespace inventory_reports {

const ui::ListReports& asset_lists();

// The workstation list's page and columns, which its passes by department
// and by customer print too.
ui::ListPage list_page();
std::vector<ui::ReportColumn> workstation_columns();

}  // namespace inventory_reports
