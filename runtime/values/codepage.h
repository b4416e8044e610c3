#pragma once
// Text in record buffers, keys and page images is Windows-1252, one byte a
// character. The front ends convert at their boundary with these.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, undefined in the code page, come
// out as the control characters U+0081 ... so that nothing read is lost.
std::string to_utf8(std::string_view cp1252);
// nullopt when the UTF-8 is invalid or holds a character outside the code page.
std::optional<std::string> from_utf8(std::string_view utf8);
// One character: the code page byte, or nullopt (for entry controls).
bool representable(char32_t c);

char upper(char c);
std::string upper(std::string_view s);
char lower(char c);
std::string lower(std::string_view s);
// Case folding for case-insensitive keys: the upper-case form.
char fold(char c);
std::string fold(std::string_view s);
// Compares folded, byte by byte in code order, trailing blanks ignored; <0, 0, >0.
int compare_nocase(std::string_view a, std::string_view b);

// Character classes of the code page (letters include the accented ones).
bool is_alpha(char c);
bool is_digit(char c);
bool is_upper(char c);
bool is_lower(char c);
bool is_alnum(char c);

}  // namespace rt
