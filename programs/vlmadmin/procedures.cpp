// The procedures vlmadmin starts by name: the tables of its own subsystem and
// of the shared rooms it runs. Every procedure its windows start is built,
// so it has no placeholders.
#include "admin/procedures.h"
#include "asset_forms/procedures.h"
#include "catalogues/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmadmin/choices.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "purchases/procedures.h"
#include "purges/purges.h"

namespace vlmadmin {

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), admin::procedures(), desk::procedures(),
                                       masters::procedures(services::Build::Administration), catalogues::procedures(),
                                       asset_forms::procedures(services::Build::Administration),
                                       purchases::procedures(), purges::procedures(Choices::kPurges)},
                                      {});
    return r;
}

}  // namespace vlmadmin
