#pragma once
// The master listings of the administration program: users, departments,
// customers (with each one's department) and vendors, one line a record in
// name order. No password or access flag is printed.
#include "common/ui/report_list.h"

namespace admin {

const ui::ListReports& listings();

}  // namespace admin
