// Every name vlmdespt's windows start resolves in its registry; linked
// alone, so only its own windows' buttons are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "programs/vlmdespt/vlmdespt.h"
#include "tests/programs/registry_check.h"

namespace {

TEST(DesptRegistry, EveryNameTheFrameStartsResolvesAndEveryPlaceholderIsNamed) {
    const auto actions = vlmdespt::actions();
    const auto named = registry_check::expect_complete(vlmdespt::registry(), actions, [](const auto& a) {
        return std::string_view(a.procedure) == services::kCloseAll;
    });
    // The catalogue: 179 menu items, each with a procedure of its own, ten
    // toolbar buttons that repeat some of them, and Close All Windows.
    EXPECT_EQ(std::count_if(actions.begin(), actions.end(), [](const auto& a) { return a.procedure != nullptr; }),
              179 + 10 + 1);
    EXPECT_EQ(named.size(), 179u);
}

}  // namespace
