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
        service::procedures(),
        {services::procedures(), desk::procedures(Choices::kDesk), masters::procedures(Choices::kMasters),
         asset_forms::procedures(Choices::kAssetForms), analyses::procedures(Choices::kAnalyses)},
        {});
    return r;
}

}  // namespace vlmservc
