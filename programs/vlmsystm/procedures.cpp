// The procedures vlmsystm starts by name: the tables of its own subsystem and
// of the shared rooms it runs.
#include <string_view>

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
    // Its registers of servers and hubs are its own; the asset list reports
    // come for the IP address report.
    static constexpr std::string_view replaced[] = {"UPDSERVR", "UPDNHUBS"};
    static const services::Registry r(
        config::procedures(),
        {services::procedures(), desk::procedures(Choices::kDesk), masters::procedures(Choices::kMasters),
         asset_forms::procedures(Choices::kAssetForms), inventory_reports::asset_lists().procedures(),
         purges::procedures(Choices::kPurges)},
        replaced);
    return r;
}

}  // namespace vlmsystm
