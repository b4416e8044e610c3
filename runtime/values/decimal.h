#pragma once
// DECIMAL(w,p) values: up to w digits, p of them after the point, held as an
// exact count of units of 10^-p. Arithmetic is exact and rounds half away
// from zero to the result's places; a result with more digits than it holds
// keeps its low-order digits, as a packed field does, and reports it.
#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
public:
    static constexpr int max_digits = 18;  // what a 64-bit count of units holds exactly

    Decimal() = default;
    Decimal(int digits, int places) : digits_(digits), places_(places) {}
    static Decimal from_units(int digits, int places, std::int64_t units);
    static Decimal from_double(int digits, int places, double v);
    static Decimal from_string(int digits, int places, std::string_view s);  // not a number = 0

    int digits() const { return digits_; }
    int places() const { return places_; }
    std::int64_t units() const { return units_; }
    bool overflowed() const { return overflow_; }  // the last assignment lost digits

    double to_double() const;
    std::string to_string() const;  // "-12.50": no grouping, all places shown

    // Assignment keeps this value's digits and places.
    Decimal& assign(const Decimal& v);
    Decimal& assign(double v);

    // Results have the wider of the two shapes.
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    friend Decimal operator/(const Decimal& a, const Decimal& b);  // by zero gives 0
    friend Decimal operator-(const Decimal& a);
    friend int compare(const Decimal& a, const Decimal& b);
    friend bool operator==(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return compare(a, b) < 0; }

    // A packed field of `width` bytes (2*width-1 digits) through fixed.h.
    static Decimal load(const void* p, int width, int places);
    bool store(void* p, int width) const;  // false when digits were lost

private:
    int digits_ = 15;
    int places_ = 0;
    std::int64_t units_ = 0;
    bool overflow_ = false;
};

}  // namespace rt
