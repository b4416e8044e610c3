// The procedures vlmsystm starts by name: the tables of its own subsystem and
// of the shared rooms it runs.
#include "admin/purges.h"
#include "asset_forms/procedures.h"
#include "assets/reports.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "config/procedures.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmsystm/vlmsystm.h"

namespace vlmsystm {
namespace {

// The administration program's purge of upload messages, the same procedure
// here; a message it cannot delete is left for the next purge, untold.
constexpr services::Procedure kShared[] = {{"BLDPGMSG", +[] { admin::purge_messages({.tell_left = false}); }}};

}  // namespace

// Every procedure its windows start is built, so it has no placeholders.
const services::Registry& registry() {
    // The asset list reports come as their table, for the IP address report.
    static const services::Registry r({services::procedures(), config::procedures(), desk::procedures(),
                                       masters::procedures(services::Build::Configuration),
                                       asset_forms::procedures(services::Build::Configuration),
                                       assets::asset_lists().procedures(), kShared},
                                      {});
    return r;
}

}  // namespace vlmsystm
