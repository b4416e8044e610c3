// The procedures vlmasset starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <string_view>

#include "assets/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "programs/vlmasset/vlmasset.h"

namespace vlmasset {
namespace {

// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds.
constexpr std::string_view kNotYetAvailable[] = {
    // the department and customer forms' buttons
    "UPDCSPRF", "ARCHHPDK3", "ARCHSSPT3",
};

}  // namespace

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), assets::procedures()}, kNotYetAvailable);
    return r;
}

}  // namespace vlmasset
