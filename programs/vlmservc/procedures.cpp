// The procedures vlmservc starts by name: the tables of its own subsystem and
// of the shared rooms it runs. Every procedure its windows start is built,
// so it has no placeholders.
#include "analyses/procedures.h"
#include "asset_forms/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmservc/choices.h"
#include "programs/vlmservc/vlmservc.h"
#include "service/procedures.h"

namespace vlmservc {

const services::Registry& registry() {
    static const services::Registry r(
        {services::procedures(), service::procedures(), desk::procedures(),
         masters::procedures(services::Build::HelpDesk), asset_forms::procedures(services::Build::HelpDesk),
         analyses::procedures(Choices::kAnalyses)},
        {});
    return r;
}

}  // namespace vlmservc
