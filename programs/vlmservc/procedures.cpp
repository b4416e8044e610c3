// The procedures vlmservc starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <string_view>

#include "masters/ipaddress.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "programs/vlmservc/vlmservc.h"
#include "service/procedures.h"

namespace vlmservc {
namespace {

// Of the assets subsystem, only what this program's windows start.
constexpr services::Procedure kAssetLists[] = {
    {"UPDIPADR", UPDIPADR},
};

// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds.
constexpr std::string_view kNotYetAvailable[] = {
    // the menus and toolbar
    "UPDDEPTS", "UPDCUSDB",                                                    // databases
    // the call form's
    "FORMCSAS",
    // the asset views' and forms'
    "UPDHWMSG1", "UPDSWMSG1", "UPDSYST2", "PRTASPRF",
};

}  // namespace

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), service::procedures(), kAssetLists},
                                      kNotYetAvailable);
    return r;
}

}  // namespace vlmservc
