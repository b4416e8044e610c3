#pragma once
// First use of a data directory: every table of the dictionary that is not
// there yet is created; with no user yet, the built-in user VLMAN gets every
// access flag but the hand-off flag, its password goes to the password
// module, and the company profile gets its name.
#include <string>
#include <string_view>

namespace vlmasset::setup {

inline constexpr const char* kBuiltInUser = "VLMAN";

enum class Outcome { Prepared, AlreadyHadUsers, Failed };

// True when the data directory has no user yet.
bool needs_user();
// `company` and `password` in the code page.
Outcome prepare(std::string_view company, std::string_view password, std::string& error);

}  // namespace vlmasset::setup
