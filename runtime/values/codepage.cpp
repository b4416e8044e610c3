#include "runtime/values/codepage.h"

namespace rt {

std::string to_utf8(std::string_view s) { return std::string(s); }
std::optional<std::string> from_utf8(std::string_view s) { return std::string(s); }
bool representable(char32_t c) { return c < 0x80; }
char upper(char c) { return c; }
std::string upper(std::string_view s) { return std::string(s); }
char lower(char c) { return c; }
std::string lower(std::string_view s) { return std::string(s); }
char fold(char c) { return c; }
std::string fold(std::string_view s) { return std::string(s); }
int compare_nocase(std::string_view a, std::string_view b) { return a.compare(b); }
bool is_alpha(char) { return false; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_upper(char) { return false; }
bool is_lower(char) { return false; }
bool is_alnum(char) { return false; }

}  // namespace rt
