#pragma once
// The workstation's customer cache FILECUST: the active part of the customer
// master, built at sign-on (BLDACUST, which also purges inactive customers
// when the company profile asks) and merged back into the master at every
// rebuild and at exit (BLDSCUST).
#include <string>
#include <vector>

#include "common/services/cascade.h"

void BLDACUST();
void BLDSCUST();

namespace services {

// The purge of one customer from the shared tables, matched on its name
// over all 40 characters: its open calls, tickets and requests archived, its
// assets, IP and internal-number entries left without a customer, its hub
// assignments and profiles deleted. The master row and the cache row are
// the caller's.
std::vector<cascade::Step> customer_purge_steps(const std::string& name);

}  // namespace services
