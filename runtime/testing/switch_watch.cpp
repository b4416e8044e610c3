/*
 * Ties a thread-switch check to an object's lifetime: added on construction, removed by its handle
 * on destruction.
 */
#include "runtime/testing/switch_watch.h"

#include "runtime/core/thread_context.h"

namespace rt::testing {

SwitchWatch::SwitchWatch(std::function<void(int thread)> check) : handle_(add_switch_check(std::move(check))) {}

SwitchWatch::~SwitchWatch() { remove_switch_check(handle_); }

}  // namespace rt::testing
