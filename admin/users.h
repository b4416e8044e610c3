#pragma once
// The users of the suite: the list UPDUSERS over FILEUSER and the form
// FORMUSER that adds, changes and deletes one, its password kept only
// through the password module.
#include <cstdint>

void UPDUSERS();
void FORMUSER();

namespace admin {
// The built-in user: never deleted, its user id never changed.
inline constexpr const char* kBuiltInUser = "VLMAN";
// User numbers are SHORTs.
inline constexpr std::int64_t kHighestUserNumber = 32767;
}  // namespace admin
