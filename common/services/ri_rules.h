#pragma once
// Every table's referential-integrity rule, written once for the programs.
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/ri.h"

namespace ri {

// The shared rules of a program's tables, then its own rows where it differs
// from the others. A table left out, or without a shared rule, has no
// procedures in that program.
std::vector<Rule> program_rules(std::initializer_list<const rt::TableDecl*> tables,
                                std::initializer_list<Rule> own = {});

}  // namespace ri
