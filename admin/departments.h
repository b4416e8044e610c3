#pragma once
// The department master of this program: departments entered, edited and
// deleted, their cascades also carrying a department into its customers'
// addresses and into this workstation's customer cache.
#include <vector>

#include "common/dictionary/customers.h"
#include "common/services/cascade.h"

namespace admin {

// Started on its own thread from "&Departments Database" and the toolbar.
void UPDDEPTS();
// Called by the list with GLOBALREQUEST 1, 2 or 3.
void FORMDEPT();

// The two cascades of this program, as tables of steps.
std::vector<cascade::Step> CASCADE_CHANGE(const FILEDEPT_Record& now, const FILEDEPT_Record& before);
std::vector<cascade::Step> CASCADE_DELETE(const FILEDEPT_Record& gone);

}  // namespace admin
