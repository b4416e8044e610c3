// The procedures vlmasset starts by name: the tables of the subsystems it
// links. Every procedure its windows start is built, so it has no
// placeholders.
#include "assets/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "programs/vlmasset/vlmasset.h"

namespace vlmasset {

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), assets::procedures()}, {});
    return r;
}

}  // namespace vlmasset
