#pragma once
// Text in record buffers, keys and page images is Windows-1252, one byte a
// character. The front ends convert at their boundary with these.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) come out as the C1 controls of the same number and go back the same
// way, so every byte string survives a round trip.
std::string to_utf8(std::string_view cp1252);
// nullopt when the UTF-8 is invalid or holds a character outside the code page.
std::optional<std::string> from_utf8(std::string_view utf8);
// The code page byte of one character, or nullopt (for entry as it is typed).
std::optional<char> to_cp1252(char32_t c);
char32_t to_unicode(char c);

// Upper and lower case of the code page, accented letters included
// (é/É, š/Š, ÿ/Ÿ ...). ß, µ and ƒ have no capital in the code page and stay.
char upper(char c);
std::string upper(std::string_view s);
char lower(char c);
std::string lower(std::string_view s);
// Case folding for case-insensitive keys: the upper-case form.
inline char fold(char c) { return upper(c); }
inline std::string fold(std::string_view s) { return upper(s); }
// Compares folded, byte by byte as unsigned codes, trailing blanks ignored; -1, 0, 1.
int compare_nocase(std::string_view a, std::string_view b);

// Character classes as the key-distribution stops use them: walked in code
// order they give the alphabet of a sort. Letters are A-Z and a-z only, so an
// alphabet of capitals is the 26 letters A..Z; accented letters are not in
// any class here (they still fold through upper()).
bool is_alpha(char c);
bool is_digit(char c);
bool is_upper(char c);
bool is_lower(char c);
bool is_alnum(char c);

}  // namespace rt
