/*
 * Copies a set of program-wide values for each thread as it starts and reads the running thread's
 * copy back; an Impl registered as thread observer makes the copies and drops them when the thread
 * ends.
 */
#include "runtime/core/threads.h"

#include <map>
#include <vector>

#include "runtime/core/thread_context.h"

namespace rt {

struct HoldsAtStart::Impl final : ThreadObserver {
    std::vector<const std::int32_t*> holds;
    std::map<int, std::vector<std::int32_t>> held;  // by thread, in the order of `holds`

    void thread_started(int, int child) override {
        std::vector<std::int32_t>& v = held[child];
        v.clear();
        for (const std::int32_t* h : holds) v.push_back(*h);
    }
    void thread_ended(int thread) override { held.erase(thread); }
};

HoldsAtStart::HoldsAtStart(std::initializer_list<const std::int32_t*> holds) : impl_(std::make_unique<Impl>()) {
    impl_->holds = holds;
    add_thread_observer(impl_.get());
}

// The observer list holds a bare pointer to the Impl, so it must be taken out before impl_ is
// destroyed.
HoldsAtStart::~HoldsAtStart() { remove_thread_observer(impl_.get()); }

std::int32_t HoldsAtStart::value(const std::int32_t& hold) const {
    const auto it = impl_->held.find(current_thread());
    if (it == impl_->held.end()) return hold;
    // Holds are matched by address: pass the variable itself, since a copy of it is not found and
    // is simply read back.
    for (std::size_t i = 0; i < impl_->holds.size(); ++i)
        if (impl_->holds[i] == &hold) return it->second[i];
    return hold;
}

}  // namespace rt
