// Minimal single-thread implementation until the fiber scheduler takes it over.
#include "runtime/core/thread_context.h"

#include <algorithm>
#include <map>
#include <vector>

namespace rt {
namespace {
std::vector<ThreadObserver*>& observers() {
    static std::vector<ThreadObserver*> v;
    return v;
}
std::map<int, SwitchCheck>& checks() {
    static std::map<int, SwitchCheck> m;
    return m;
}
int next_check = 1;
} // namespace

int current_thread() { return 1; }

void add_thread_observer(ThreadObserver* observer) { observers().push_back(observer); }

void remove_thread_observer(ThreadObserver* observer) {
    auto& v = observers();
    // Drops every entry for this observer, so one added twice is gone after a single call.
    v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

int add_switch_check(SwitchCheck check) {
    // Handles count up from 1 and are not reused, so an old one cannot remove a newer check.
    checks()[next_check] = std::move(check);
    return next_check++;
}

void remove_switch_check(int handle) { checks().erase(handle); }

void yield_busy() {
    // Runs the checks in the order they were added; a check must not remove itself here, as that
    // would invalidate the loop's iterator.
    for (auto& [h, c] : checks()) c(current_thread());
}

} // namespace rt
