// The procedures vlmasset starts by name: the tables of its own subsystem and
// of the shared rooms it runs. Every procedure its windows start is built,
// so it has no placeholders.
#include "analyses/procedures.h"
#include "asset_forms/procedures.h"
#include "assets/procedures.h"
#include "catalogues/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "desk/procedures.h"
#include "inventory_reports/asset_lists.h"
#include "inventory_reports/lists.h"
#include "masters/procedures.h"
#include "programs/vlmasset/choices.h"
#include "programs/vlmasset/vlmasset.h"
#include "purchases/procedures.h"

namespace vlmasset {

const services::Registry& registry() {
    static const services::Registry r(
        assets::procedures(),
        {services::procedures(), desk::procedures(Choices::kDesk), masters::procedures(Choices::kMasters),
         catalogues::procedures(), asset_forms::procedures(Choices::kAssetForms),
         inventory_reports::lists().procedures(), inventory_reports::asset_lists().procedures(),
         purchases::procedures(), analyses::procedures(Choices::kAnalyses)},
        {});
    return r;
}

}  // namespace vlmasset
