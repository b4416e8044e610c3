#pragma once
// The procedures of the masters room by name, as a program's choices draw
// them: departments, customers, IP addresses and system profiles.
#include <cstdint>
#include <span>

#include "common/services/registry.h"

namespace profiles {
enum class CustomerBy : std::uint8_t;
}

namespace masters {

struct Choices {
    // What a system profile's device lists find the profile's customer by
    // (its number, its name, or the profile's own number).
    profiles::CustomerBy customer_by{};
};

std::span<const services::Procedure> procedures(const Choices& choices);

}  // namespace masters
