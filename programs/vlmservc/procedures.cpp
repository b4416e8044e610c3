// The procedures vlmservc starts by name: the tables of its own subsystem and
// of the shared rooms it runs, and its placeholders for what later work
// provides.
#include "asset_forms/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmservc/vlmservc.h"
#include "service/procedures.h"

namespace vlmservc {
namespace {

// Each stands in as a box saying the function is not available yet.
constexpr services::Placeholder kNotYetAvailable[] = {
    // The profile print's software list: a report of the assets program that
    // joins a shared room when its list reports are rows of one kind.
    "PRTCLNTSW",
};

}  // namespace

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), service::procedures(), desk::procedures(),
                                       masters::procedures(services::Build::HelpDesk),
                                       asset_forms::procedures(services::Build::HelpDesk)},
                                      kNotYetAvailable);
    return r;
}

}  // namespace vlmservc
