// Every name vlmadmin's windows start resolves in its registry; linked
// alone, so only its own windows' buttons are counted.
#include <gtest/gtest.h>

#include "programs/vlmadmin/vlmadmin.h"
#include "tests/programs/registry_check.h"

namespace {

TEST(AdminRegistry, EveryNameTheFrameStartsResolves) {
    registry_check::expect_complete(vlmadmin::registry(), vlmadmin::actions(),
                                    [](const services::FrameAction& a) { return vlmadmin::runs_program(a); });
}

}  // namespace
