// Every name vlmdespt's windows start resolves in its registry; linked
// alone, so only its own windows' buttons are counted.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "common/services/registry.h"
#include "programs/vlmdespt/vlmdespt.h"

namespace {

TEST(DesptRegistry, EveryNameTheFrameStartsResolvesAndEveryPlaceholderIsNamed) {
    const services::Registry& r = vlmdespt::registry();
    EXPECT_TRUE(r.clashes().empty());
    std::set<std::string_view> named;
    int items = 0;
    for (const services::FrameAction& a : vlmdespt::actions()) {
        if (!a.procedure) continue;
        ++items;
        named.insert(a.procedure);
        EXPECT_TRUE(r.resolves(a.procedure)) << a.procedure << " (" << a.title << ")";
    }
    // The catalogue: 179 menu items, each with a procedure of its own, and
    // ten toolbar buttons that repeat some of them.
    EXPECT_EQ(items, 179 + 10);
    EXPECT_EQ(named.size(), 179u);
    for (const services::ByName& b : services::started_by_name()) {
        named.insert(b.name);
        EXPECT_TRUE(r.resolves(b.name)) << "form button: " << b.name << " (" << b.title << ")";
    }
    for (std::string_view p : r.placeholders()) EXPECT_TRUE(named.count(p)) << p << " is named by no window";
}

}  // namespace
