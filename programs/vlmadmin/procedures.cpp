// The procedures vlmadmin starts by name: the tables of its own subsystem and
// of the shared rooms it runs, and its placeholders for what later work
// provides.
#include "admin/procedures.h"
#include "asset_forms/procedures.h"
#include "catalogues/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmadmin/vlmadmin.h"

namespace vlmadmin {
namespace {

// Each stands in as a box saying the function is not available yet.
constexpr services::Placeholder kNotYetAvailable[] = {
    // The vendor form's purchase history and the profile print's software
    // list: procedures of the assets program's requests and reports.
    "ARCHPRRQ1", "PRTCLNTSW",
};

}  // namespace

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), admin::procedures(), desk::procedures(),
                                       masters::procedures(services::Build::Administration), catalogues::procedures(),
                                       asset_forms::procedures(services::Build::Administration)},
                                      kNotYetAvailable);
    return r;
}

}  // namespace vlmadmin
