// The procedures vlmdespt starts by name: the tables of the subsystems it
// links.
#include "analyses/procedures.h"
#include "asset_forms/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "decision/procedures.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmdespt/choices.h"
#include "programs/vlmdespt/vlmdespt.h"

namespace vlmdespt {

const services::Registry& registry() {
    static const services::Registry r(
        decision::procedures(),
        {services::procedures(), analyses::procedures(Choices::kAnalyses), desk::procedures(Choices::kDesk),
         masters::procedures(Choices::kMasters), asset_forms::procedures(Choices::kAssetForms)},
        {});
    return r;
}

}  // namespace vlmdespt
