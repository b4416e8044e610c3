#pragma once
// The workstation's customer cache FILECUST: the active part of the customer
// master, built at sign-on (BLDACUST, which also purges inactive customers
// when the company profile asks) and merged back into the master at every
// rebuild and at exit (BLDSCUST).
#include <string>
#include <vector>

#include "common/services/cascade.h"

namespace rt {
class TableDecl;
}

namespace services {
class Processing;
}

void BLDACUST();
void BLDSCUST();

namespace services {

// The purge of one customer from the shared tables, matched on its name
// over all 40 characters: its open calls, tickets and requests archived, its
// assets, IP and internal-number entries left without a customer, its hub
// assignments and profiles deleted. The master row and the cache row are
// the caller's. The customer master's Delete and the purge of inactive
// customers (the cache build's and the administration program's) word the
// system profiles' step each its own way.
enum class CustomerPurge { master_delete, inactive };
std::vector<cascade::Step> customer_purge_steps(const std::string& name, CustomerPurge purge);

}  // namespace services

// The purge of one inactive customer, which the cache build runs and the
// administration program's customer purge runs too.
namespace customer_purge {
// The guard: his asset profile counts an asset, or an asset table still
// names him (an unreadable one counts as naming him). The caller holds
// FILECSAS and the asset tables open (asset_tables()).
bool holds_assets(const std::string& name);
// The thirteen steps, then his master row, last and only when every step
// went through; false when cut short, `failed` saying where. The window's
// lower line reads `during` while the steps run and `after` afterwards.
bool purge(const std::string& name, services::Processing& window, cascade::Failure& failed,
           const char* during = "Cascade Database Purge In Progress",
           const char* after = "Processing Customer Master Database");
// The tables holds_assets() reads besides FILECSAS.
std::vector<const rt::TableDecl*> asset_tables();
}  // namespace customer_purge
