#pragma once
// The one module that handles users' passwords. Passwords are kept as salted
// Argon2id hashes in FILECRED, keyed by user number; nothing here logs,
// returns or stores a password in the clear. Each call opens and closes the
// table itself and leaves the table layer's error code of its last operation.
#include <cstdint>
#include <string_view>

namespace dict::password {

// Stores the password of a user, replacing any earlier one. False when the
// table could not be written (the layer's error code tells why).
bool set(std::int16_t user, std::string_view password);

// True when `password` is the user's. A user without a stored hash has the
// blank password, as a new user record does.
bool verify(std::int16_t user, std::string_view password);

// Forgets the user's password (a deleted user). True when nothing is left.
bool remove(std::int16_t user);

} // namespace dict::password
