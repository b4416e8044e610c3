#pragma once
// What the rest of the runtime needs to know about the running procedure
// thread, without depending on the scheduler itself: its number, its birth and
// end (per-thread record buffers and reading positions follow them), checks
// made at every switch, and a way to let other threads run while a shared
// resource is busy.
#include <functional>

#include "runtime/core/threads.h"  // yield_busy

namespace rt {

// Number of the running procedure thread (declared for code outside the
// runtime in runtime.h).
int current_thread();

class ThreadObserver {
public:
    virtual ~ThreadObserver() = default;
    // A thread `child` was started by `parent`; called before `child` runs.
    virtual void thread_started(int parent, int child) = 0;
    // A thread ended; its number may be reused afterwards.
    virtual void thread_ended(int thread) = 0;
};

void add_thread_observer(ThreadObserver* observer);
void remove_thread_observer(ThreadObserver* observer);

// Checks run each time a thread is about to give up the processor to wait
// (for an event or in yield_busy). A check that finds a fault aborts in debug
// builds so that a test fails.
using SwitchCheck = std::function<void(int thread)>;
int add_switch_check(SwitchCheck check);  // answers a handle for removal
void remove_switch_check(int handle);

} // namespace rt
