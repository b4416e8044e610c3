#pragma once
// A look between two steps of a long procedure: a check run each time a
// thread gives up the processor, for as long as the watch lives.
#include <functional>

namespace rt::testing {

class SwitchWatch {
public:
    explicit SwitchWatch(std::function<void(int thread)> check);
    ~SwitchWatch();
    SwitchWatch(const SwitchWatch&) = delete;
    SwitchWatch& operator=(const SwitchWatch&) = delete;

private:
    int handle_;
};

}  // namespace rt::testing
