#pragma once
// Assignment between value widths, and numbers read from and written to text.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Integer assignment into a narrower field keeps the low-order bits, as the
// record layouts rely on: 70000 into a SHORT is 4464, 40000 is -25536,
// 256 into a BYTE is 0 and -1 is 255. Widening keeps the sign (SHORT -> LONG).
// Integers only: a REAL goes through whole() first, so that no caller
// converts a double out of range by accident.
template <std::integral I>
constexpr std::uint8_t to_byte(I v) {
    return static_cast<std::uint8_t>(static_cast<std::int64_t>(v) & 0xFF);
}
template <std::integral I>
constexpr std::int16_t to_short(I v) {
    const auto u = static_cast<std::uint16_t>(static_cast<std::int64_t>(v) & 0xFFFF);
    return static_cast<std::int16_t>(u >= 0x8000 ? static_cast<int>(u) - 0x10000 : static_cast<int>(u));
}
template <std::integral I>
constexpr std::int32_t to_long(I v) {
    const auto u = static_cast<std::uint32_t>(static_cast<std::int64_t>(v) & 0xFFFFFFFF);
    return static_cast<std::int32_t>(u >= 0x80000000u ? static_cast<std::int64_t>(u) - 0x100000000LL
                                                      : static_cast<std::int64_t>(u));
}

// The whole part of a REAL, the fraction dropped toward zero; NaN and values
// beyond 64 bits give 0.
std::int64_t whole(double v);

// A REAL rounded to `places` decimals, half away from zero, as a count of
// units of 10^-places. The value is taken at its 15 significant digits, so
// 1.005 rounds to 1.01 as it reads. More digits than those 15 are given only
// for a whole number up to 2^53, which a double holds exactly; any other
// value that would need them is refused rather than altered. nullopt then,
// when it needs more than 18 digits, or is not finite.
std::optional<std::int64_t> to_units(double v, int places);

// Reads a string as a number: leading and trailing blanks allowed, blank is 0,
// an optional sign, digits with at most one decimal point; anything else
// (letters, a second point, "1,000") is not a number and gives 0.
double to_number(std::string_view text);
// The same, telling "not a number" apart (blank is still 0).
std::optional<double> read_number(std::string_view text);

// A number as its plain decimal text: "12.5", "-3", "0.1"; no exponent for
// values below 10^15, no grouping, no trailing zeros.
std::string to_text(double v);

}  // namespace rt
