#pragma once
// The client software of one workstation, the one named in CLIENTHLD: the
// profile print's software list, as a table of one list report.
#include "common/ui/report_list.h"

namespace asset_forms {

const ui::ListReports& client_software_lists();

}  // namespace asset_forms
