/*
 * Reads and writes one variable, reached through the pointer p_ and described by type_, width_ and
 * places_, as a number, as text or through a Picture. number() and text() do the reading,
 * set_number() and set_text() the writing, and shown(), accept() and takes() put a picture between
 * the variable and the person. Most numeric work goes through double; text and packed decimals
 * under a picture go as decimal text where they can, to keep digits a double would lose. The
 * setters are const because they change the variable, not the Use.
 */
#include "runtime/core/use.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/values/convert.h"
#include "runtime/values/decimal.h"
#include "runtime/values/fixed.h"
#include "runtime/values/picture.h"

namespace rt {
namespace {

double parse_number(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // from_chars takes a leading '-' but not a '+', so the plus is removed here.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text that does not start with a number, or whose number is out of range, reads as 0;
    // trailing characters are ignored, so "12abc" reads as 12.
    if (r.ec != std::errc()) return 0;
    return v;
}

std::string number_text(double v) {
    // Whole numbers below 1e15 are written without fraction or exponent, 3.0 as "3"; the rest take
    // the shortest text that reads back as the same double.
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
bool store_int(void* p, double v) {
    // Stores the value cut toward zero and clamped to T, and answers true only when nothing was
    // lost. For a byte, 12.5 stores 12 and 300 stores 255, both answering false.
    double r = std::trunc(v);
    bool fits = r >= static_cast<double>(std::numeric_limits<T>::min()) &&
                r <= static_cast<double>(std::numeric_limits<T>::max());
    if (!fits) r = r < 0 ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
    store<T>(p, static_cast<T>(r));
    return fits && r == v;
}

}  // namespace

bool Use::numeric() const {
    return type_ != UseType::None && type_ != UseType::StdString && type_ != UseType::String;
}

double Use::number() const {
    switch (type_) {
    case UseType::None: return 0;
    case UseType::StdString: return parse_number(*static_cast<std::string*>(p_));
    case UseType::String: return parse_number(clip(static_cast<const char*>(p_), width_));
    case UseType::Int: return *static_cast<int*>(p_);
    case UseType::Double: return *static_cast<double*>(p_);
    case UseType::Byte: return load<std::uint8_t>(p_);
    case UseType::Short: return load<std::int16_t>(p_);
    case UseType::Long: return load<std::int32_t>(p_);
    case UseType::Real: return load<double>(p_);
    case UseType::Decimal:
        // The packed value counts units of the last decimal place: 12345 with places_ 2 is 123.45.
        return static_cast<double>(unpack_decimal(p_, width_)) / std::pow(10.0, places_);
    }
    return 0;
}

std::string Use::text() const {
    switch (type_) {
    case UseType::None: return {};
    case UseType::StdString: return *static_cast<std::string*>(p_);
    case UseType::String: return std::string(clip(static_cast<const char*>(p_), width_));
    default: return number_text(number());
    }
}

bool Use::blank() const {
    // A numeric variable has no separate empty state: zero counts as blank.
    if (numeric()) return number() == 0;
    return is_blank(text());
}

bool Use::set_number(double v) const {
    switch (type_) {
    case UseType::None: return false;
    case UseType::StdString: *static_cast<std::string*>(p_) = number_text(v); return true;
    case UseType::String: {
        std::string t = number_text(v);
        put_string(static_cast<char*>(p_), width_, t);
        // False tells the caller that the number's text is longer than the field, as "12345" is
        // for a width of 4.
        return static_cast<int>(t.size()) <= width_;
    }
    case UseType::Int: {
        int x = 0;
        bool ok = store_int<int>(&x, v);
        *static_cast<int*>(p_) = x;
        return ok;
    }
    case UseType::Double: *static_cast<double*>(p_) = v; return true;
    case UseType::Byte: return store_int<std::uint8_t>(p_, v);
    case UseType::Short: return store_int<std::int16_t>(p_, v);
    case UseType::Long: return store_int<std::int32_t>(p_, v);
    case UseType::Real: store<double>(p_, v); return true;
    case UseType::Decimal:
        // Scaled to units of the last place and rounded, halves away from zero: 1.236 with places_
        // 2 packs as 124.
        return pack_decimal(p_, width_, std::llround(v * std::pow(10.0, places_)));
    }
    return false;
}

bool Use::holds(double v) const {
    // Only the whole part is tested against the integer ranges, so 12.5 is held by a byte although
    // set_number() answers false for it after dropping the fraction.
    const double whole = std::trunc(v);
    auto within = [whole](auto low, auto high) {
        return whole >= static_cast<double>(low) && whole <= static_cast<double>(high);
    };
    switch (type_) {
    case UseType::None: return false;
    case UseType::StdString:
    case UseType::Double:
    case UseType::Real: return std::isfinite(v);
    case UseType::String: return static_cast<int>(number_text(v).size()) <= width_;
    case UseType::Int: return within(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case UseType::Byte: return within(0, 255);
    case UseType::Short:
        return within(std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    case UseType::Long:
        return within(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case UseType::Decimal: {
        // A trial pack into a scratch buffer of the same width gives the answer without touching
        // the variable.
        std::string scratch(static_cast<std::size_t>(width_), '\0');
        return pack_decimal(scratch.data(), width_, std::llround(v * std::pow(10.0, places_)));
    }
    }
    return false;
}

bool Use::set_text(std::string_view s) const {
    switch (type_) {
    case UseType::None: return false;
    case UseType::StdString: *static_cast<std::string*>(p_) = std::string(s); return true;
    case UseType::String:
        put_string(static_cast<char*>(p_), width_, s);
        return static_cast<int>(clip(s).size()) <= width_;
    // Text for a numeric variable goes through parse_number(), so text that is no number stores 0.
    default: return set_number(parse_number(s));
    }
}

void Use::clear() const {
    if (numeric()) set_number(0);
    else set_text("");
}

// Numbers and patterns take text and packed decimals as decimal text, so
// that values past a double's exact digits are shown and stored unchanged.
bool Use::exact() const {
    return type_ == UseType::StdString || type_ == UseType::String || type_ == UseType::Decimal;
}

// A packed decimal's value as decimal text, every digit it holds.
std::string Use::decimal_text() const {
    const std::int64_t units = unpack_decimal(p_, width_);
    // Negating as unsigned keeps the magnitude right even for the lowest 64-bit value, whose
    // negation does not fit in a signed one.
    const std::uint64_t mag = units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const std::string held = std::to_string(mag);
    const auto places = static_cast<std::size_t>(places_);
    // Appends only: GCC 12 at -O3 warns falsely on string inserts.
    std::string digits(held.size() <= places ? places + 1 - held.size() : 0, '0');
    // The zeros ensure at least one digit before the point: -5 units with places_ 2 become "005"
    // and then "-0.05".
    digits += held;
    std::string out = units < 0 ? "-" : "";
    out.append(digits, 0, digits.size() - places);
    if (places > 0) out.append(".").append(digits, digits.size() - places, places);
    return out;
}

std::string Use::shown(const Picture* pic) const {
    if (!bound()) return {};
    if (!pic) return text();
    if (pic->kind() == Picture::Kind::String) return format(*pic, std::string_view(text()));
    const bool digits = pic->kind() == Picture::Kind::Number || pic->kind() == Picture::Kind::Pattern;
    if (digits && type_ == UseType::Decimal) return format(*pic, std::string_view(decimal_text()));
    // Text goes to the picture as it stands only if it reads as a number; otherwise number() below
    // supplies whatever value it can make of it, 0 for "abc".
    if (digits && exact() && read_number(text())) return format(*pic, std::string_view(text()));
    return format(*pic, number());
}

bool Use::accept(const Picture* pic, std::string_view typed) const { return take(pic, typed, true); }

bool Use::takes(const Picture* pic, std::string_view typed) const { return take(pic, typed, false); }

// Shared by accept() and takes() so that the trial and the real entry follow the same rules; with
// `store` false the variable is left unchanged. An unbound Use takes anything and stores nothing.
bool Use::take(const Picture* pic, std::string_view typed, bool store) const {
    if (!bound()) return true;
    if (!pic) {
        if (store) set_text(typed);
        return true;
    }
    if (pic->kind() == Picture::Kind::String) {
        auto t = parse_text(*pic, typed);
        // An entry longer than the picture is refused even if parse_text() could read it.
        if (!t || static_cast<int>(clip(typed).size()) > pic->width()) return false;
        if (store) set_text(*t);
        return true;
    }
    if (exact()) {
        // A value the variable cannot hold whole is refused, not cut.
        auto t = parse_text(*pic, typed);
        if (!t) return false;
        if (type_ == UseType::Decimal) {
            // The decimal is built from the text, never from a double, and overflow is checked
            // before storing, so a refused entry leaves the old value in place.
            const Decimal d = Decimal::from_string(decimal_digits(width_), places_, *t);
            if (d.overflowed()) return false;
            if (store) d.store(p_, width_);
            return true;
        }
        if (type_ == UseType::String && static_cast<int>(t->size()) > width_) return false;
        if (store) set_text(*t);
        return true;
    }
    auto v = parse(*pic, typed);
    // Integer and floating types arrive here. An entry out of range is refused, 256 for a byte,
    // while a fraction the picture lets through is cut by set_number(), whose answer is not needed
    // after holds().
    if (!v || !holds(*v)) return false;
    if (store) set_number(*v);
    return true;
}

}  // namespace rt
