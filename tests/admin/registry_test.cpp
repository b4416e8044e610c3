// Every name vlmadmin's windows start resolves in its registry; linked
// alone, so only its own windows' buttons are counted.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "common/services/registry.h"
#include "programs/vlmadmin/vlmadmin.h"

namespace {

TEST(AdminRegistry, EveryNameTheFrameStartsResolves) {
    const services::Registry& r = vlmadmin::registry();
    EXPECT_TRUE(r.clashes().empty());
    std::set<std::string_view> named;
    for (const services::FrameAction& a : vlmadmin::actions()) {
        if (!a.procedure || vlmadmin::runs_program(a)) continue;
        named.insert(a.procedure);
        EXPECT_TRUE(r.resolves(a.procedure)) << a.procedure << " (" << a.title << ")";
    }
    for (const services::ByName& b : services::started_by_name()) {
        named.insert(b.name);
        EXPECT_TRUE(r.resolves(b.name)) << "form button: " << b.name;
    }
    for (std::string_view p : r.placeholders()) EXPECT_TRUE(named.count(p)) << p << " is named by no window";
}

}  // namespace
