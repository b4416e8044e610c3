#pragma once
// Fixed-width field values as they sit in record buffers: records are packed
// with no gaps, so every access goes through memcpy and is alignment-free.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rt {

// STRING(n): n bytes of Windows-1252 text, padded with blanks.
void put_string(char* dst, std::size_t n, std::string_view src);  // clip to n, pad with blanks
std::string_view clip(std::string_view s);                        // without trailing blanks
inline std::string_view clip(const char* p, std::size_t n) { return clip(std::string_view(p, n)); }
bool is_blank(std::string_view s);
int compare_padded(std::string_view a, std::string_view b);  // trailing blanks ignored; <0, 0, >0

// BYTE, SHORT, LONG, REAL at any offset.
template <class T>
inline T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <class T>
inline void store(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// DECIMAL(w,p): w bytes of packed BCD, 2w-1 digits most significant first,
// then a sign nibble (0xC positive, 0xD negative). The value is handled as an
// integer count of units of 10^-p; the places are the caller's to know.
constexpr int decimal_digits(int width) { return 2 * width - 1; }
std::int64_t unpack_decimal(const void* p, int width);
// Stores units; when they need more digits than the field holds, keeps the
// low-order digits and answers false.
bool pack_decimal(void* p, int width, std::int64_t units);

} // namespace rt
