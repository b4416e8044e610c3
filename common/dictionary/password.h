#pragma once
// The one module that handles users' passwords. Passwords are kept as salted
// Argon2id hashes in FILECRED, keyed by user number; nothing here logs,
// returns or stores a password in the clear. Each call opens and closes the
// table itself and leaves the table layer's error code of its last operation.
// A write joins the write transaction the running thread holds (so a user
// row and its password are kept together or not at all), else has its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dict::password {

inline constexpr std::size_t kMaxLength = 8;

// What is hashed and checked for a password in the code page: its trailing
// blanks cut, as an eight-character entry holds it. `set` and `verify`
// prepare what they are given, so every place that sets or checks a password
// agrees with every other.
std::string prepared(std::string_view password);

// Why `password` (code page) cannot be set: blank, or longer than
// kMaxLength characters once prepared. Empty when it can.
std::string problem(std::string_view password);

// The same for a password given as UTF-8 (outside the programs' entries,
// which hold the code page already): also refused when a character has no
// place in the code page. When it can be set, `code_page` holds it.
std::string problem_of_utf8(std::string_view utf8, std::string& code_page);

// Stores the password of a user, replacing any earlier one. A user made
// with a blank password gets a hash of the blank one: a user without a
// stored hash signs on with none. False when the table could not be written
// (the layer's error code tells why).
bool set(std::int16_t user, std::string_view password);

// True when `password` is the user's. A user without a stored hash is
// refused after the same work as a wrong password. The built-in user's hash
// from a first-run set-up that kept the blanks typed after the password is
// also tried with the blanks the entry can hold; a hash stored before
// passwords were prepared is stored again from the prepared form once it
// matches.
bool verify(std::int16_t user, std::string_view password);

// The answer for a user id that does not exist: false, after the same
// Argon2id work as a wrong password, so that the time taken does not tell
// which ids exist.
bool refuse(std::string_view password);

// How many Argon2id verifications this process has made (for tests: every
// refusal must cost one).
std::uint64_t verifications();

// Forgets the user's password (a deleted user). True when nothing is left.
bool remove(std::int16_t user);

// Clears the user's hash but keeps the row, so the number stays taken: a
// deleted user's number is never given to another (calls and tickets name
// users by number). The user then signs on with no password at all.
bool clear(std::int16_t user);

// The highest user number that has a row here; 0 when none, -1 when the
// table cannot be read.
std::int32_t highest_user();

} // namespace dict::password
