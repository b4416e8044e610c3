#include "runtime/values/fixed.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rt {

void put_string(char* dst, std::size_t n, std::string_view src) {
    const std::size_t k = std::min(n, src.size());
    if (k) std::memcpy(dst, src.data(), k);  // an empty view may hold no pointer
    std::memset(dst + k, ' ', n - k);
}

std::string_view clip(std::string_view s) {
    std::size_t n = s.size();
    // Eight blanks at a time: a fixed-width field is mostly padding.
    constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
    for (std::uint64_t w = 0; n >= sizeof w; n -= sizeof w) {
        std::memcpy(&w, s.data() + n - sizeof w, sizeof w);
        if (w != kBlanks) break;
    }
    while (n > 0 && s[n - 1] == ' ') --n;
    return s.substr(0, n);
}

bool is_blank(std::string_view s) { return clip(s).empty(); }

int compare_padded(std::string_view a, std::string_view b) {
    const int c = clip(a).compare(clip(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::int64_t unpack_decimal(const void* p, int width) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::int64_t v = 0;
    for (int i = 0; i < 2 * width - 1; ++i) {
        const unsigned nib = (i % 2 == 0) ? (b[i / 2] >> 4) : (b[i / 2] & 0x0F);
        v = v * 10 + (nib <= 9 ? nib : 0);
    }
    const unsigned sign = b[width - 1] & 0x0F;
    return (sign == 0x0D || sign == 0x0B) ? -v : v;
}

bool pack_decimal(void* p, int width, std::int64_t units) {
    auto* b = static_cast<unsigned char*>(p);
    const bool negative = units < 0;
    // Work on the magnitude as unsigned so INT64_MIN does not overflow.
    std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::memset(b, 0, static_cast<std::size_t>(width));
    b[width - 1] = negative ? 0x0D : 0x0C;
    // The nibbles left once the magnitude runs out stay as cleared.
    for (int i = 2 * width - 2; i >= 0 && mag != 0; --i) {
        const unsigned d = static_cast<unsigned>(mag % 10);
        mag /= 10;
        if (i % 2 == 0)
            b[i / 2] = static_cast<unsigned char>(b[i / 2] | (d << 4));
        else
            b[i / 2] = static_cast<unsigned char>(b[i / 2] | d);
    }
    return mag == 0;
}

} // namespace rt
