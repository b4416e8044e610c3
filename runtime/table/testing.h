#pragma once
// Hooks for tests of the table layer: simulate procedure threads until the
// scheduler drives them.
namespace rt::detail::testing {
void set_thread(int thread);  // 0: back to the scheduler's number
void copy_thread_state(int parent, int child);
void drop_thread_state(int thread);
}  // namespace rt::detail::testing
