#pragma once
// The inventory reports (hardware by item name, software by asset type and
// title) and the asset summaries in name order, each summary built or kept
// first: rows a program registers as they stand or varies by options.
#include "common/ui/report_list.h"

namespace inventory_reports {

const ui::ListReports& lists();

}  // namespace inventory_reports
