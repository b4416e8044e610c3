/*
 * Does exact decimal arithmetic on an integer count of units, where a unit is 10^-places. Values
 * are worked out in 128 bits, brought to the target's places with half rounded away from zero, and
 * stored through set, which trims them to the digits allowed and renews the overflow flag. The
 * binary operators give max_digits digits and the larger places of their operands; assign is what
 * fits a result into a field's own shape. Doubles enter through to_units, and packed fields
 * through load and store.
 */
#include "runtime/values/decimal.h"

#include "runtime/values/convert.h"
#include "runtime/values/fixed.h"

#include <algorithm>

namespace rt {

namespace {

__extension__ typedef __int128 i128;  // exact products of two 18-digit values

i128 pow10(int n) {
    i128 r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

// a / b rounded half away from zero; b != 0.
i128 div_round(i128 a, i128 b) {
    const bool neg = (a < 0) != (b < 0);
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    i128 q = a / b;
    if ((a % b) * 2 >= b) ++q;
    return neg ? -q : q;
}

// Units of 10^-from expressed in units of 10^-to.
i128 rescale(i128 units, int from, int to) {
    // Gaining places multiplies and is exact; losing places rounds. 125 units at 2 places become
    // 13 at 1 place.
    return to >= from ? units * pow10(to - from) : div_round(units, pow10(from - to));
}

}  // namespace

// Places are held to the digits already clamped, so a value never has more decimals than digits.
Decimal::Decimal(int digits, int places)
    : digits_(std::clamp(digits, 1, max_digits)), places_(std::clamp(places, 0, digits_)) {}

struct DecimalOps {
    // Keeps the low-order digits that fit.
    static void set(Decimal& d, i128 units) {
        const i128 limit = pow10(d.digits_);
        d.overflow_ = units >= limit || units <= -limit;
        // The remainder keeps the sign of units: -12345 in a three-digit field leaves -345, with
        // the overflow flag set.
        d.units_ = static_cast<std::int64_t>(units % limit);
    }
};

namespace {
void set(Decimal& d, i128 units) { DecimalOps::set(d, units); }
}  // namespace

Decimal Decimal::from_units(int digits, int places, std::int64_t units) {
    Decimal d(digits, places);
    set(d, units);
    return d;
}

Decimal Decimal::from_double(int digits, int places, double v) {
    Decimal d(digits, places);
    d.assign(v);
    return d;
}

Decimal Decimal::from_string(int digits, int places, std::string_view s) {
    Decimal d(digits, places);
    // Serves as the syntax check alone. Its double is dropped and the digits are read again below,
    // since a double could not hold 18 of them exactly.
    if (!read_number(s)) return d;  // not a number = 0
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    // Exact: collect the digits and count the places typed.
    i128 units = 0;
    // Stays -1 until the point is seen, which tells whole digits from decimals.
    int typed_places = -1;
    bool lost = false;
    for (char c : s) {
        if (c == '.') {
            typed_places = 0;
        } else if (c >= '0' && c <= '9') {
            // Stops after at most 37 significant digits, within 128 bits. Further decimals are
            // dropped, but a further whole digit changes the magnitude and must be reported as
            // overflow.
            if (units < pow10(36)) {
                units = units * 10 + (c - '0');
                if (typed_places >= 0) ++typed_places;
            } else if (typed_places < 0) {
                lost = true;
            }
        }
    }
    units = rescale(units, std::max(typed_places, 0), d.places_);
    set(d, neg ? -units : units);
    // set has just rewritten the flag, so the lost digits are added to it afterwards.
    d.overflow_ = d.overflow_ || lost;
    return d;
}

double Decimal::to_double() const { return static_cast<double>(units_) / static_cast<double>(pow10(places_)); }

std::string Decimal::to_string() const {
    // Negating as unsigned gives the right magnitude even for the lowest 64-bit value, whose
    // signed negation would overflow.
    const std::uint64_t mag = units_ < 0 ? 0 - static_cast<std::uint64_t>(units_) : static_cast<std::uint64_t>(units_);
    const std::string digits = std::to_string(mag);
    const std::size_t places = static_cast<std::size_t>(places_);
    // Built by appending only: GCC 12 at -O3 warns falsely on string inserts.
    std::string out;
    if (units_ < 0) out += '-';
    if (places == 0) return out += digits;
    // Pads with zeros after the point: 5 units at 2 places give "0.05", and 25 give "0.25".
    if (digits.size() <= places) {
        out += "0.";
        out.append(places - digits.size(), '0');
        return out += digits;
    }
    out.append(digits, 0, digits.size() - places);
    out += '.';
    return out.append(digits, digits.size() - places, places);
}

// This value keeps its own digits and places; the source is rounded to them and high digits that
// do not fit are cut.
Decimal& Decimal::assign(const Decimal& v) {
    set(*this, rescale(v.units_, v.places_, places_));
    return *this;
}

Decimal& Decimal::assign(double v) {
    // Rounded at the shape's places; beyond 18 digits nothing sensible is
    // left to keep, so the field takes 0 and reports it.
    const auto u = to_units(v, places_);
    if (!u) {
        units_ = 0;
        overflow_ = true;
    } else {
        set(*this, *u);
    }
    return *this;
}

// Both sides are brought to the larger places first: 1.5 + 0.25 adds 150 and 25 to give 1.75. The
// flag tells of this sum alone; an overflow in an operand is not passed on.
Decimal operator+(const Decimal& a, const Decimal& b) {
    Decimal r(Decimal::max_digits, std::max(a.places_, b.places_));
    set(r, rescale(a.units_, a.places_, r.places_) + rescale(b.units_, b.places_, r.places_));
    return r;
}

// Copies the shape and the overflow flag of the operand along with the negated units.
Decimal operator-(const Decimal& a) {
    Decimal r = a;
    r.units_ = -a.units_;
    return r;
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

// The product is formed exactly and rounded once: 1.05 * 0.5 is 525 at 3 places, which becomes 53
// at 2, or 0.53.
Decimal operator*(const Decimal& a, const Decimal& b) {
    Decimal r(Decimal::max_digits, std::max(a.places_, b.places_));
    set(r, rescale(static_cast<i128>(a.units_) * b.units_, a.places_ + b.places_, r.places_));
    return r;
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    Decimal r(Decimal::max_digits, std::max(a.places_, b.places_));
    // Division by zero returns the fresh result, which is 0, instead of trapping.
    if (b.units_ == 0) return r;
    // a/b in units of 10^-P: a.units * 10^(P + pb - pa) / b.units.
    const int shift = r.places_ + b.places_ - a.places_;
    i128 num = a.units_;
    i128 den = b.units_;
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    set(r, div_round(num, den));
    return r;
}

// Compares values whatever their shapes: 1.5 and 1.50 both become 150 and are equal. Scaling up to
// the larger places loses nothing.
int compare(const Decimal& a, const Decimal& b) {
    const int p = std::max(a.places_, b.places_);
    const i128 x = static_cast<i128>(a.units_) * pow10(p - a.places_);
    const i128 y = static_cast<i128>(b.units_) * pow10(p - b.places_);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The width in bytes sets the digits; the places come from the caller.
Decimal Decimal::load(const void* p, int width, int places) {
    return from_units(decimal_digits(width), places, unpack_decimal(p, width));
}

// Units are packed without their places, so load must be given the same places to get the value
// back.
bool Decimal::store(void* p, int width) const { return pack_decimal(p, width, units_); }

}  // namespace rt
