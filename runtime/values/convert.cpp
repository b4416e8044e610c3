/*
 * Turns doubles into whole numbers or scaled decimal units, and moves numbers to and from text.
 * Rounding works on decimal digits printed by to_chars instead of on the binary value, so results
 * agree with how the number reads. Input that cannot be represented gives nullopt in to_units and
 * read_number, while whole and to_number fall back to 0. Text is checked character by character
 * before from_chars sees it.
 */
#include "runtime/values/convert.h"

#include <charconv>
#include <cmath>

namespace rt {

namespace {

constexpr std::int64_t kPow10[] = {
    1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL, 10000000LL, 100000000LL,
    1000000000LL, 10000000000LL, 100000000000LL, 1000000000000LL, 10000000000000LL,
    100000000000000LL, 1000000000000000LL, 10000000000000000LL, 100000000000000000LL,
    1000000000000000000LL,
};
constexpr std::int64_t kMaxUnits = 999999999999999999LL;  // 18 digits
constexpr double kMaxExactWhole = 9007199254740992.0;       // 2^53: every whole number up to it is a double

bool is_blank_char(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank_char(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank_char(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::int64_t whole(double v) {
    // The limit sits a little under 2^63 (about 9.223e18), which keeps the cast in range; values
    // between the two also give 0.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(std::trunc(v));
}

std::optional<std::int64_t> to_units(double v, int places) {
    if (!std::isfinite(v) || places < 0 || places > 18) return std::nullopt;
    if (v == 0) return 0;
    // d.dddddddddddddde±x: the value's 15 significant digits, then exact
    // decimal rounding on them.
    char buf[40];
    // Precision 14 means one digit before the point and 14 after. For 1.005 and two places, mant
    // is 100500000000000 and exp 0, so shift is -12; dividing by 10^12 gives 100 with exactly half
    // left over, hence 101.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    std::int64_t mant = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mant = mant * 10 + (*p - '0');
    int exp = 0;
    // from_chars does not accept a plus sign, so it is stepped over; a minus is read as part of
    // the exponent.
    std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exp);
    const int shift = exp - 14 + places;  // units = mant * 10^shift
    std::int64_t units;
    if (shift > 0) {
        // More digits wanted than the 15 read: right only when those 15 are
        // the whole value, or for a whole number a double holds exactly.
        double back = 0;
        std::from_chars(buf, r.ptr, back);
        if (back == std::fabs(v)) {
            if (shift > 3) return std::nullopt;  // 15 digits + more than 3 > 18
            units = mant * kPow10[shift];
        } else if (std::fabs(v) <= kMaxExactWhole && std::trunc(v) == v) {
            const auto w = static_cast<std::int64_t>(std::fabs(v));
            // Tested by division before multiplying, because the product itself could overflow 64
            // bits.
            if (w > kMaxUnits / kPow10[places]) return std::nullopt;
            units = w * kPow10[places];
        } else {
            return std::nullopt;
        }
    } else if (shift == 0) {
        units = mant;
    } else if (-shift > 15) {
        // mant is below 10^15, so dividing by 10^16 or more leaves less than a tenth of a unit. A
        // division by exactly 10^15 can still round up to 1 and goes below.
        units = 0;
    } else {
        const std::int64_t div = kPow10[-shift];
        units = mant / div + ((mant % div) * 2 >= div ? 1 : 0);
    }
    if (units > kMaxUnits) return std::nullopt;
    return v < 0 ? -units : units;
}

std::optional<double> read_number(std::string_view text) {
    std::string_view s = trim(text);
    if (s.empty()) return 0.0;
    bool neg = false;
    // The sign comes off first because from_chars refuses a plus; a second sign then fails the
    // digit check.
    if (s.front() == '+' || s.front() == '-') {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    int digits = 0, points = 0;
    for (char c : s) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1) return std::nullopt;
    double v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // A value too large for a double also ends here, as not a number.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return neg ? -v : v;
}

double to_number(std::string_view text) { return read_number(text).value_or(0.0); }

std::string to_text(double v) {
    // Negative zero equals 0 and is caught here, so "-0" never appears.
    if (v == 0 || !std::isfinite(v)) return "0";
    char buf[400];
    const auto fmt = std::fabs(v) < 1e15 ? std::chars_format::fixed : std::chars_format::general;
    const auto r = std::to_chars(buf, buf + sizeof buf, v, fmt);
    return std::string(buf, r.ptr);
}

}  // namespace rt
