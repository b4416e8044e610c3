#pragma once
// The numbered warnings: one message box per number (1 to 38) with its fixed
// title, icon, buttons and text, the file or key name filled in. Answers the
// button pressed (rt::button::Ok ...); the six that end the process (1, 2
// answered No, 3, 4, 5 and 22) do not return.
#include <cstdint>
#include <string>
#include <string_view>

// The error a referential-integrity step saved before it rolled back; shown
// in place of the table layer's current error, and cleared by every warning.
extern std::int32_t SAVEERRORCODE;
extern std::string SAVEERROR;
extern std::int32_t SAVEFILEERRORCODE;
extern std::string SAVEFILEERROR;

namespace services {
// Ends the process after showing `message` (rt::stop, for code that keeps the
// window model's headers out).
[[noreturn]] void stop(std::string_view message);
}  // namespace services

std::int32_t STANDARDWARNING(std::int32_t number, std::string_view text1 = {}, std::string_view text2 = {});
