// The procedures vlmadmin starts by name: the tables of its own subsystem and
// of the shared rooms it runs. Every procedure its windows start is built,
// so it has no placeholders.
#include <string_view>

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
    // Its departments are a list of its own.
    static constexpr std::string_view replaced[] = {"UPDDEPTS"};
    static const services::Registry r(
        admin::procedures(),
        {services::procedures(), desk::procedures(Choices::kDesk), masters::procedures(Choices::kMasters),
         catalogues::procedures(), asset_forms::procedures(Choices::kAssetForms), purchases::procedures(),
         purges::procedures(Choices::kPurges)},
        replaced);
    return r;
}

}  // namespace vlmadmin
