#pragma once
// What every program's registry must hold, for tests that link the program
// alone (so only its own windows' buttons are counted).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string_view>

#include "common/services/frame.h"
#include "common/services/registry.h"

namespace registry_check {

// No name in two tables, no placeholder for a procedure a linked table
// provides, and each replaced name both offered by a shared table and
// provided by the program's own;
// every procedure the frame's actions (but those `skip` leaves out) and the
// linked windows' buttons start resolves; every placeholder is named by
// some window. Answers the names the frame starts.
inline std::set<std::string_view> expect_complete(const services::Registry& r,
                                                   std::span<const services::FrameAction> actions,
                                                   const std::function<bool(const services::FrameAction&)>& skip = {}) {
    for (const std::string& n : r.clashes())
        ADD_FAILURE() << n << " is in two tables, or a placeholder for a procedure a linked table provides";
    for (const std::string& n : r.stray_replacements())
        ADD_FAILURE() << n << " is replaced, but no linked shared table offers it or the program's own lacks it";
    std::set<std::string_view> from_frame, named;
    for (const services::FrameAction& a : actions) {
        if (!a.procedure || (skip && skip(a))) continue;
        from_frame.insert(a.procedure);
        EXPECT_TRUE(r.resolves(a.procedure)) << a.procedure << " (" << a.title << ") resolves nowhere";
    }
    named = from_frame;
    for (const services::ByName& b : services::started_by_name()) {
        named.insert(b.name);
        EXPECT_TRUE(r.resolves(b.name)) << "form button: " << b.name << " (" << b.title << ") resolves nowhere";
    }
    for (const services::Placeholder& p : r.placeholders()) {
        EXPECT_TRUE(named.count(p.name)) << p.name << " is named by no window";
    }
    return from_frame;
}

}  // namespace registry_check
