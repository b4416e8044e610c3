/*
 * Converts between Windows-1252 and UTF-8 by way of Unicode code points, and folds, compares and
 * classifies code page characters. Going out, a byte becomes a code point through to_unicode and
 * is then encoded; coming in, next_utf8 decodes a character and to_cp1252 looks for its byte, and
 * one failure refuses the whole string. One table, kHigh, serves both directions, so they stay
 * inverse to each other. Comparison folds through upper, so a change to the capitals also changes
 * the order of keys.
 */
#include "runtime/values/codepage.h"

#include <array>
#include <cstring>

namespace rt {

namespace {

// 0x80..0x9F; the rest of the code page is Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

unsigned char ub(char c) { return static_cast<unsigned char>(c); }

// Three bytes are the longest form needed, since the highest code point to_unicode yields is
// 0x2122. The euro sign 0x20AC comes out as E2 82 AC.
void put_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one character at s[i], advancing i; nullopt on malformed input
// (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> next_utf8(std::string_view s, std::size_t& i) {
    const unsigned char b0 = ub(s[i]);
    int extra;
    char32_t c;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        extra = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        extra = 2;
        c = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        // A continuation byte (0x80..0xBF) cannot begin a character, 0xC0 and 0xC1 could begin
        // only overlong forms, and 0xF5 upward would pass U+10FFFF.
        return std::nullopt;
    }
    // The last byte needed is s[i + extra], so that index must lie inside the text before the loop
    // reads it.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return std::nullopt;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = ub(s[i + static_cast<std::size_t>(k)]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    // Indexed by the count of continuation bytes: the smallest value that needs that length. E0 80
    // 80 decodes to 0, below 0x800, and is refused.
    static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (c < kMin[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    // The index moves only on success; after nullopt it still points at the bad character.
    i += static_cast<std::size_t>(extra) + 1;
    return c;
}

}  // namespace

char32_t to_unicode(char c) {
    const unsigned char b = ub(c);
    // The byte must be unsigned here: a plain char may be negative and would miss the table range.
    return (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : b;
}

std::optional<char> to_cp1252(char32_t c) {
    // Code points 0x80..0x9F must go through the table, not straight across. U+0081 finds itself
    // there, but U+0080 gives nullopt because its byte holds the euro sign.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t k = 0; k < kHigh.size(); ++k)
        if (kHigh[k] == c) return static_cast<char>(0x80 + k);
    return std::nullopt;
}

std::string to_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) put_utf8(out, to_unicode(c));
    return out;
}

std::optional<std::string> from_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = next_utf8(s, i);
        if (!c) return std::nullopt;
        const auto b = to_cp1252(*c);
        if (!b) return std::nullopt;
        out += *b;
    }
    return out;
}

char upper(char c) {
    const unsigned char b = ub(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    // 0xDF (ß) lies just below the range and 0xFF (ÿ) just above it. ÿ needs its own case, as
    // subtracting 32 would turn it into ß.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);  // not ÷
    switch (b) {
        case 0x9A: return static_cast<char>(0x8A);  // š
        case 0x9C: return static_cast<char>(0x8C);  // œ
        case 0x9E: return static_cast<char>(0x8E);  // ž
        case 0xFF: return static_cast<char>(0x9F);  // ÿ
        default: return c;
    }
}

char lower(char c) {
    const unsigned char b = ub(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);  // not ×
    switch (b) {
        case 0x8A: return static_cast<char>(0x9A);
        case 0x8C: return static_cast<char>(0x9C);
        case 0x8E: return static_cast<char>(0x9E);
        case 0x9F: return static_cast<char>(0xFF);
        default: return c;
    }
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = upper(c);
    return out;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

int compare_nocase(std::string_view a, std::string_view b) {
    // Every index build and key search compares through here: a table,
    // and equal bytes skipped before folding.
    static const std::array<unsigned char, 256> folded = [] {
        std::array<unsigned char, 256> t{};
        // Built from upper() on the first call, so the table and the single-character fold cannot
        // disagree.
        for (int c = 0; c < 256; ++c) t[static_cast<std::size_t>(c)] = ub(upper(static_cast<char>(c)));
        return t;
    }();
    while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
    while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
    // Taken after the blanks are trimmed, so "AB  " and "AB" both count as two characters.
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    // Keys of several parts compare many equal leading parts.
    if (a.size() == b.size() && (n == 0 || std::memcmp(a.data(), b.data(), n) == 0)) return 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        const unsigned char x = folded[ub(a[i])], y = folded[ub(b[i])];
        // The first difference left after folding decides: "ab" against "AC" passes a/A, then 0x42
        // is below 0x43 and gives -1.
        if (x != y) return x < y ? -1 : 1;
    }
    // With the common part equal, the shorter text sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_alpha(char c) { return is_upper(c) || is_lower(c); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_alpha(c) || is_digit(c); }

}  // namespace rt
