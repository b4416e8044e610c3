// Every name vlmsystm's windows start resolves in its registry; linked
// alone, so only its own windows' buttons are counted.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "common/services/registry.h"
#include "programs/vlmsystm/vlmsystm.h"

namespace {

TEST(SystmRegistry, EveryNameTheFrameAndItsFormsStartResolvesAndEveryPlaceholderIsNamed) {
    const services::Registry& r = vlmsystm::registry();
    EXPECT_TRUE(r.clashes().empty());
    std::set<std::string_view> named;
    for (const services::FrameAction& a : vlmsystm::actions()) {
        if (!a.procedure) continue;
        named.insert(a.procedure);
        EXPECT_TRUE(r.resolves(a.procedure)) << a.procedure << " (" << a.title << ")";
    }
    int buttons = 0;
    for (const services::ByName& b : services::started_by_name()) {
        ++buttons;
        named.insert(b.name);
        EXPECT_TRUE(r.resolves(b.name)) << "form button: " << b.name << " (" << b.title << ")";
    }
    EXPECT_GT(buttons, 0);  // the customer and department forms'
    for (std::string_view p : r.placeholders()) EXPECT_TRUE(named.count(p)) << p << " is named by no window";
}

}  // namespace
