#pragma once
// New customer numbers, wherever a customer is first written to the master:
// the highest CDB:CNUM plus one, read and the master row added in one write
// transaction, retried when the add meets a duplicate; or in the one the
// caller holds, which then decides what a failure undoes. The assets, calls,
// tickets and requests keep customer numbers in 16 bits, so a number above
// 32,767 is refused and nothing is written.
#include <cstdint>

namespace services {

enum class Numbered : std::uint8_t {
    added,     // CDB:CNUM holds the new number
    refused,   // the next number would pass 32,767; nothing written
    failed,    // the add failed (the table layer's error is current)
};

inline constexpr std::int32_t kHighestCustomerNumber = 32767;

// Adds the master row in FILECSDB's buffer (which must be open) under the
// next number.
Numbered add_numbered_customer();

// The message box of a refusal.
void refuse_customer_number();

}  // namespace services
