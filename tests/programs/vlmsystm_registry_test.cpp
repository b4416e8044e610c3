// Every name vlmsystm's windows start resolves in its registry; linked
// alone, so only its own windows' buttons are counted.
#include <gtest/gtest.h>

#include "programs/vlmsystm/vlmsystm.h"
#include "tests/programs/registry_check.h"

namespace {

TEST(SystmRegistry, EveryNameTheFrameAndItsFormsStartResolvesAndEveryPlaceholderIsNamed) {
    registry_check::expect_complete(vlmsystm::registry(), vlmsystm::actions());
    EXPECT_FALSE(services::started_by_name().empty());  // the customer and department forms'
}

}  // namespace
