#pragma once
// The open and archived help-desk calls and support tickets as list
// reports, one line per record of the table in the order of one key, each
// sort order a member of its family; started from the frame's Customer
// Service menu and shown in the maximised viewer.
#include "common/ui/report_list.h"

namespace decision {

const ui::ListReports& call_lists();
const ui::ListReports& ticket_lists();

}  // namespace decision
