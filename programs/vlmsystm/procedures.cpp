// The procedures vlmsystm starts by name: the tables of its own subsystem and
// of the shared rooms it runs.
#include "asset_forms/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "config/procedures.h"
#include "desk/procedures.h"
#include "inventory_reports/asset_lists.h"
#include "masters/procedures.h"
#include "programs/vlmsystm/choices.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "purges/purges.h"

namespace vlmsystm {

// Every procedure its windows start is built, so it has no placeholders.
const services::Registry& registry() {
    // The asset list reports come as their table, for the IP address report.
    static const services::Registry r({services::procedures(), config::procedures(), desk::procedures(),
                                       masters::procedures(services::Build::Configuration),
                                       asset_forms::procedures(services::Build::Configuration),
                                       inventory_reports::asset_lists().procedures(),
                                       purges::procedures(Choices::kPurges)},
                                      {});
    return r;
}

}  // namespace vlmsystm
