#pragma once
// DECIMAL(w,p) values: up to `digits` digits, `places` of them after the
// point, held exactly as a count of units of 10^-places. A packed field of
// w bytes holds decimal_digits(w) = 2w-1 digits (fixed.h).
//
// Arithmetic is exact up to 18 digits and rounds half away from zero to the
// result's places. A value with more digits than its shape holds keeps its
// low-order digits, as a packed field does, and says so in overflowed().
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
public:
    static constexpr int max_digits = 18;  // what a 64-bit count of units holds exactly

    Decimal() = default;
    // Shapes outside 1..max_digits digits or 0..digits places are clamped.
    Decimal(int digits, int places);
    static Decimal from_units(int digits, int places, std::int64_t units);
    static Decimal from_double(int digits, int places, double v);
    // Exact decimal text ("-12.5", " 3 "); not a number gives 0.
    static Decimal from_string(int digits, int places, std::string_view s);

    int digits() const { return digits_; }
    int places() const { return places_; }
    std::int64_t units() const { return units_; }
    bool overflowed() const { return overflow_; }  // digits were lost on the way in

    double to_double() const;
    std::string to_string() const;  // "-12.50": no grouping, all places shown

    // Assignment keeps this value's shape: rounds to its places, keeps the
    // low-order digits that fit.
    Decimal& assign(const Decimal& v);
    Decimal& assign(double v);

    // Results: places the larger of the two, digits max_digits.
    // Division by zero gives 0.
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a);
    friend int compare(const Decimal& a, const Decimal& b);  // by value: -1, 0, 1
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

    // A packed field of `width` bytes.
    static Decimal load(const void* p, int width, int places);
    bool store(void* p, int width) const;  // false when digits were lost

private:
    friend struct DecimalOps;

    int digits_ = max_digits;
    int places_ = 0;
    std::int64_t units_ = 0;
    bool overflow_ = false;
};

}  // namespace rt
