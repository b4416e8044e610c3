#pragma once
// Threads as procedures see them besides starting and posting (runtime.h):
// giving way while a shared resource is busy, and holds each thread keeps as
// they stood when it started.
#include <cstdint>
#include <initializer_list>
#include <memory>

namespace rt {

// Lets other threads and the front end run once, then returns on this thread.
// Used while a shared resource (a busy database, a step another thread must
// finish) makes this thread wait.
void yield_busy();

// Program-wide holds each thread keeps as they stood when it started, as it
// keeps its record buffers: a hold set again before the thread a first
// press started runs does not change what that thread reads.
class HoldsAtStart {
public:
    explicit HoldsAtStart(std::initializer_list<const std::int32_t*> holds);
    ~HoldsAtStart();
    HoldsAtStart(const HoldsAtStart&) = delete;
    HoldsAtStart& operator=(const HoldsAtStart&) = delete;

    // The running thread's copy of `hold`, one of those given; a thread
    // started before this object reads the hold as it is now.
    std::int32_t value(const std::int32_t& hold) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt
