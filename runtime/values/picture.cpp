/*
 * Compiles a picture text such as @N$10.2 into a Picture, then uses it to turn values into shown
 * text and typed text back into values. compile checks the syntax and sets the limits on width,
 * places and digit positions that the helpers below rely on. format, parse and parse_text switch
 * on the picture's kind and hand over to one helper per direction. Numbers and patterns pass
 * through Exact, a whole count of units, while dates and times are whole numbers in which 0 means
 * blank. A value that cannot be shown comes out as a field of '#', and text that cannot be read
 * gives nullopt.
 */
#include "runtime/values/picture.h"

#include "runtime/values/codepage.h"
#include "runtime/values/convert.h"
#include "runtime/values/datetime.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace rt {

namespace {

// Widest string or pattern picture that compile accepts; numbers have their own limit of 30.
constexpr int kMaxWidth = 255;

constexpr std::array<const char*, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

// The result fits for n up to 18, which callers must keep to; n of 0 gives 1.
std::int64_t pow10(int n) {
    std::int64_t r = 1;
    while (n-- > 0) r *= 10;
    return r;
}

bool digit(char c) { return c >= '0' && c <= '9'; }
bool blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Reads a run of digits at s[i] into n (at most `max` of them); the count read.
int read_digits(std::string_view s, std::size_t& i, int& n, int max = 9) {
    // Digits past max stay in s for the caller to find as leftover text, which is how "D17" fails
    // to compile. With at most 9 digits n cannot overflow an int.
    int k = 0;
    n = 0;
    while (i < s.size() && digit(s[i]) && k < max) {
        n = n * 10 + (s[i] - '0');
        ++i;
        ++k;
    }
    return k;
}

// What a value that does not fit is shown as: the full width in '#', so no shortened number can be
// mistaken for the real one.
std::string overflow(const Picture& pic) { return std::string(static_cast<std::size_t>(pic.width()), '#'); }

// ---- exact values

// A number held exactly: mag units of 10^-places, with its sign. Numbers and
// patterns are shown and read in this form, so that values past a double's
// 15 exact digits are never rounded on the way.
struct Exact {
    bool neg = false;
    std::uint64_t mag = 0;
};
constexpr std::uint64_t kMaxMag = 999'999'999'999'999'999ULL;  // 18 digits

// The magnitude is taken by unsigned subtraction from 0, because negating the lowest 64-bit
// integer as a signed value would overflow.
std::optional<Exact> exact(double v, int places) {
    const auto units = to_units(v, places);
    if (!units) return std::nullopt;
    return Exact{*units < 0, *units < 0 ? 0 - static_cast<std::uint64_t>(*units) : static_cast<std::uint64_t>(*units)};
}

enum class Read { ok, not_a_number, too_long };

// Plain decimal text ("-12.5", " 3 ", "+.5") rounded half away from zero to
// `places`; too_long when it needs more than 18 digits.
Read exact(std::string_view text, int places, Exact& out) {
    // Empty or blank text reads as zero, while a lone sign or point is not a number because no
    // digit sets any.
    std::string_view s = trim(text);
    out = {};
    if (s.empty()) return Read::ok;
    if (s.front() == '+' || s.front() == '-') {
        out.neg = s.front() == '-';
        s.remove_prefix(1);
    }
    bool point = false, any = false, round_up = false, lost = false;
    int frac = 0;
    for (char c : s) {
        if (c == '.' && !point) {
            point = true;
        } else if (digit(c)) {
            any = true;
            // Only the first digit past the places decides the rounding; frac then moves past
            // places, so later digits are checked but ignored. With two places "2.345" keeps 234
            // and rounds up to 235, while "2.3449" stays at 234.
            if (point && frac >= places) {
                if (frac++ == places) round_up = c >= '5';
            } else {
                if (point) ++frac;
                // Tested before multiplying so that mag never passes 18 digits. The scan goes on
                // after a loss, since a stray character further along must still answer
                // not_a_number and not too_long.
                if (out.mag > kMaxMag / 10) lost = true;
                else out.mag = out.mag * 10 + static_cast<std::uint64_t>(c - '0');
            }
        } else {
            return Read::not_a_number;
        }
    }
    if (!any) return Read::not_a_number;
    // Supplies the places that were not typed: "12.5" with three places arrives as 125 with frac 1
    // and is scaled twice to 12500.
    for (int k = std::min(frac, places); k < places && !lost; ++k) {
        if (out.mag > kMaxMag / 10) lost = true;
        else out.mag *= 10;
    }
    // Rounding eighteen nines up gives 19 digits, so the limit is tested after this step.
    if (round_up) ++out.mag;
    if (lost || out.mag > kMaxMag) return Read::too_long;
    // A value that rounds away, such as "-0.001" with two places, must not keep its minus.
    if (out.mag == 0) out.neg = false;
    return Read::ok;
}

// The value as a double when one holds it as it reads: at most 15
// significant digits, or a whole number up to 2^53.
std::optional<double> to_double(Exact e, int places) {
    // Trailing zeros do not count as significant digits, so they are dropped before the limits are
    // tested.
    while (places > 0 && e.mag % 10 == 0) {
        e.mag /= 10;
        --places;
    }
    constexpr std::uint64_t k15 = 999'999'999'999'999ULL;
    constexpr std::uint64_t k2p53 = 9'007'199'254'740'992ULL;
    // 1234567890123456 with no places is below 2^53 and passes; the same 16 digits with two
    // places, 12345678901234.56, are refused.
    if (e.mag > k15 && (places > 0 || e.mag > k2p53)) return std::nullopt;
    // Both operands are exact doubles here, because the magnitude is at most 2^53 and the power of
    // ten at most 10^15. The division therefore rounds once and gives the double nearest to the
    // decimal value.
    const double v = static_cast<double>(e.mag) / static_cast<double>(pow10(places));
    return e.neg ? -v : v;
}

// Plain decimal text: "12.5", "-3", "0.1"; no trailing zeros.
std::string plain_text(Exact e, int places) {
    // 1250 with two places becomes 125 with one, shown as "12.5". Zero loses all its places here
    // and comes out as "0".
    while (places > 0 && e.mag % 10 == 0) {
        e.mag /= 10;
        --places;
    }
    std::string digits = std::to_string(e.mag);
    std::string out = e.neg && e.mag != 0 ? "-" : "";
    if (places == 0) return out += digits;
    const auto p = static_cast<std::size_t>(places);
    // With no digits left for the whole part, zeros fill the gap after the point: 5 with two
    // places gives "0.05".
    if (digits.size() <= p) {
        out += "0.";
        out.append(p - digits.size(), '0');
        return out += digits;
    }
    out.append(digits, 0, digits.size() - p);
    out += '.';
    return out.append(digits, digits.size() - p, p);
}

// ---- numbers

std::string format_number(const Picture& pic, Exact value) {
    // The empty result is not padded to the picture's width.
    if (value.mag == 0 && pic.blank_when_zero()) return "";
    const bool neg = value.neg && value.mag != 0;
    const std::uint64_t mag = value.mag;
    const std::uint64_t scale = static_cast<std::uint64_t>(pow10(pic.places()));

    // Strings are built by appending only: GCC 12 at -O3 warns falsely on inserts.
    const std::string digits = std::to_string(mag / scale);
    std::string body;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A comma goes in wherever the number of digits still to come is a multiple of three:
        // 1234567 has six left after the 1 and three after the 4, giving "1,234,567".
        if (pic.grouped() && k > 0 && (digits.size() - k) % 3 == 0) body += ',';
        body += digits[k];
    }
    if (pic.places() > 0) {
        const std::string frac = std::to_string(mag % scale);
        body += '.';
        // to_string drops the fraction's leading zeros, so they are put back: 5 units with two
        // places must read ".05" and not ".5".
        body.append(static_cast<std::size_t>(pic.places()) - frac.size(), '0');
        body += frac;
    }
    std::string lead;
    if (neg && !pic.trailing_minus()) lead += '-';
    if (pic.currency()) lead += '$';
    // A value that is not negative gets a blank in the sign's position, which keeps the digits of
    // a column aligned.
    const std::string tail = pic.trailing_minus() ? (neg ? "-" : " ") : "";
    const std::size_t used = lead.size() + body.size() + tail.size();
    const std::size_t width = static_cast<std::size_t>(pic.width());
    if (used > width) return overflow(pic);
    std::string out;
    out.reserve(width);
    // Zeros go between the sign and the digits, blanks before the sign. In a width of 10 with two
    // places, -12.5 becomes "-000012.50" when zero-filled and "    -12.50" otherwise.
    if (pic.zero_filled()) {
        out += lead;
        out.append(width - used, '0');
    } else {
        out.append(width - used, ' ');
        out += lead;
    }
    out += body;
    out += tail;
    return out;
}

// Blank text is zero. Signs and the currency mark are taken off the ends first, the digits are
// collected as units at the picture's places, and the result is accepted only if the picture can
// show it.
std::optional<Exact> parse_number(const Picture& pic, std::string_view shown) {
    std::string_view s = trim(shown);
    if (s.empty()) return Exact{};
    bool neg = false;
    // Takes one minus from the chosen end. Once neg is set a second minus is left in s, where the
    // digit loop rejects it, so "-5-" is not a number.
    auto take_sign = [&](bool front) {
        if (s.empty()) return;
        const char c = front ? s.front() : s.back();
        if (c != '-' || neg) return;
        neg = true;
        front ? s.remove_prefix(1) : s.remove_suffix(1);
        s = trim(s);
    };
    // The minus may stand before the '$', after it, or at the end, whatever form the picture
    // itself shows.
    take_sign(true);
    if (!s.empty() && s.front() == '$') s = trim(s.substr(1));
    take_sign(true);
    take_sign(false);

    // Digits, grouping commas between digits of the whole part, one point.
    // Leading zeros count toward no limit: a zero-filled picture reads back.
    std::uint64_t units = 0;
    int whole_digits = 0, frac_digits = 0;
    bool point = false, round_up = false, any = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (digit(c)) {
            any = true;
            if (!point) {
                if (whole_digits == 0 && c == '0') continue;
                // Whole digits are limited to what leaves room for the places, so units has at
                // most 18 digits once scaled and cannot overflow.
                if (++whole_digits > 18 - pic.places()) return std::nullopt;
                units = units * 10 + static_cast<std::uint64_t>(c - '0');
            } else if (frac_digits < pic.places()) {
                units = units * 10 + static_cast<std::uint64_t>(c - '0');
                ++frac_digits;
            } else if (frac_digits == pic.places()) {
                round_up = c >= '5';  // the first digit past the places decides
                // Going one past the places makes further digits match no branch, so they cannot
                // change the rounding.
                ++frac_digits;
            }
        } else if (c == ',' && !point && i > 0 && digit(s[i - 1]) && i + 1 < s.size() && digit(s[i + 1])) {
            continue;  // a grouping comma
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!any) return std::nullopt;
    // frac_digits can be one more than the places after a rounding digit, hence the min. "7" with
    // two places becomes 700.
    for (int k = std::min(frac_digits, pic.places()); k < pic.places(); ++k) units *= 10;
    if (round_up) ++units;
    if (units > kMaxMag) return std::nullopt;
    const Exact v{neg && units != 0, units};
    // Formatting the value again counts its commas, sign and currency mark against the width. A
    // grouped picture of width 5 refuses 12345, because "12,345" takes six characters. Shown
    // numbers contain digits, so a field of '#' can only mean overflow.
    if (format_number(pic, v) == overflow(pic)) return std::nullopt;
    return v;
}

// ---- dates

std::string format_date(const Picture& pic, double value) {
    if (value == 0) return "";
    const auto n = to_units(value, 0);
    // The range test comes before the cast, which would otherwise cut a large number down to some
    // other date. A number whose year is 0 is no date either.
    if (!n || *n < 1 || *n > INT32_MAX || year(static_cast<Date>(*n)) == 0) return overflow(pic);
    const Date d = static_cast<Date>(*n);
    char buf[40];
    switch (pic.style()) {
        case 1: std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", month(d), day(d), year(d) % 100); break;
        case 2: std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", month(d), day(d), year(d)); break;
        // The precision in "%.3s" cuts the month to three letters, so one table of names serves
        // both named styles.
        case 3: std::snprintf(buf, sizeof buf, "%.3s %d, %d", kMonths[static_cast<std::size_t>(month(d) - 1)], day(d), year(d)); break;
        default: std::snprintf(buf, sizeof buf, "%s %d, %d", kMonths[static_cast<std::size_t>(month(d) - 1)], day(d), year(d)); break;
    }
    return buf;
}

// A month named by its full name or at least its first three letters.
int month_named(std::string_view word) {
    // Three letters are enough to tell the twelve names apart, so the first match is the only one.
    if (word.size() < 3) return 0;
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = kMonths[m];
        if (word.size() <= name.size() && compare_nocase(word, name.substr(0, word.size())) == 0)
            return static_cast<int>(m) + 1;
    }
    return 0;
}

// Up to two digits go through the century window and four are taken as typed; three give 0 so that
// no century is guessed.
int full_year(int y, int digits) {
    if (digits <= 2) return century_window(y);
    return digits == 4 ? y : 0;
}

// Accepts a named month, digits alone, or month, day and year between separators. Each form only
// fills m, d and y; the checks at the end are shared. Blank text is 0, the value format_date shows
// as nothing.
std::optional<double> parse_date(std::string_view shown) {
    const std::string_view s = trim(shown);
    if (s.empty()) return 0.0;
    int m = 0, d = 0, y = 0;
    std::size_t i = 0;
    if (is_alpha(s[0])) {
        // "Oct 5, 2024", "October 05 2024"
        while (i < s.size() && is_alpha(s[i])) ++i;
        m = month_named(s.substr(0, i));
        if (m == 0) return std::nullopt;
        while (i < s.size() && (blank(s[i]) || s[i] == '.')) ++i;
        if (read_digits(s, i, d, 2) == 0) return std::nullopt;
        while (i < s.size() && blank(s[i])) ++i;
        if (i < s.size() && s[i] == ',') ++i;
        while (i < s.size() && blank(s[i])) ++i;
        const int k = read_digits(s, i, y, 4);
        y = full_year(y, k);
    } else {
        int k = read_digits(s, i, m, 8);
        // Six or eight digits count as an unseparated date only when nothing follows them.
        if (i == s.size() && (k == 6 || k == 8)) {
            // mmddyy or mmddyyyy typed without separators
            const int all = m;
            const int ydigits = k - 4;
            y = full_year(all % static_cast<int>(pow10(ydigits)), ydigits);
            // The year is the low two or four digits, with the day and month above it: 100524
            // gives year 24, day 100524 / 100 % 100 = 5 and month 100524 / 10000 = 10.
            d = all / static_cast<int>(pow10(ydigits)) % 100;
            m = all / static_cast<int>(pow10(ydigits + 2));
        } else {
            if (k == 0 || k > 2 || i == s.size()) return std::nullopt;
            const char sep = s[i];
            if (sep != '/' && sep != '-' && sep != '.') return std::nullopt;
            ++i;
            // The second separator must be the same as the first, so "10/5-24" is refused.
            if (read_digits(s, i, d, 2) == 0 || i == s.size() || s[i] != sep) return std::nullopt;
            ++i;
            k = read_digits(s, i, y, 4);
            if (k == 0 || (i < s.size() && digit(s[i]))) return std::nullopt;
            y = full_year(y, k);
        }
    }
    if (i != s.size()) return std::nullopt;
    // The month is checked first, so days_in_month is asked only about months 1 to 12.
    if (m < 1 || m > 12 || d < 1 || d > days_in_month(m, y) || y < first_year || y > last_year) return std::nullopt;
    return static_cast<double>(date(m, d, y));
}

// ---- times

std::string format_time(const Picture& pic, double value) {
    if (value == 0) return "";
    const auto n = to_units(value, 0);
    // The count starts at 1, because 0 is kept for no time at all.
    if (!n || *n < 1 || *n > time_per_day) return overflow(pic);
    const Time t = static_cast<Time>(*n);
    char buf[16];
    if (pic.style() == 1) {
        std::snprintf(buf, sizeof buf, "%02d:%02d", hours(t), minutes(t));
    } else {
        // Hours 0 and 12 both show as 12; the suffix tells them apart.
        const int h = hours(t) % 12 == 0 ? 12 : hours(t) % 12;
        std::snprintf(buf, sizeof buf, "%02d:%02d%s", h, minutes(t), hours(t) < 12 ? "AM" : "PM");
    }
    return buf;
}

// Takes any half-day suffix off the end, then reads hours alone, hmm or hhmm, or separated parts
// down to hundredths of a second. The picture's style plays no part, so either form can be typed
// into either picture.
std::optional<double> parse_time(std::string_view shown) {
    std::string_view s = trim(shown);
    if (s.empty()) return 0.0;
    // AM/PM, or A/P, at the end.
    int half = 0;  // 1 AM, 2 PM
    auto upper_at = [&](std::size_t k) { return upper(s[k]); };
    // The two-letter suffix is tried first; the branch below then takes a lone A or P, as in "5p".
    if (s.size() >= 2 && upper_at(s.size() - 1) == 'M' && (upper_at(s.size() - 2) == 'A' || upper_at(s.size() - 2) == 'P')) {
        half = upper_at(s.size() - 2) == 'A' ? 1 : 2;
        s = trim(s.substr(0, s.size() - 2));
    } else if (!s.empty() && (upper_at(s.size() - 1) == 'A' || upper_at(s.size() - 1) == 'P')) {
        half = upper_at(s.size() - 1) == 'A' ? 1 : 2;
        s = trim(s.substr(0, s.size() - 1));
    }
    if (s.empty()) return std::nullopt;
    int h = 0, m = 0, sec = 0, cs = 0;
    std::size_t i = 0;
    const int k = read_digits(s, i, h, 4);
    if (k == 0) return std::nullopt;
    // "930" is read as 930 and split into minutes 30 and hours 9. One or two digits alone fall
    // through as whole hours.
    if (i == s.size() && k >= 3) {  // hmm or hhmm
        m = h % 100;
        h /= 100;
    } else if (k > 2) {
        return std::nullopt;
    } else if (i < s.size()) {
        if (s[i] != ':' && s[i] != '.') return std::nullopt;
        ++i;
        if (read_digits(s, i, m, 2) != 2) return std::nullopt;
        if (i < s.size()) {
            if (s[i] != ':') return std::nullopt;
            ++i;
            if (read_digits(s, i, sec, 2) != 2) return std::nullopt;
            if (i < s.size()) {
                if (s[i] != '.') return std::nullopt;
                ++i;
                int frac = 0;
                const int kf = read_digits(s, i, frac, 2);
                if (kf == 0) return std::nullopt;
                // A single digit is tenths: ".5" is 50 hundredths.
                cs = kf == 1 ? frac * 10 : frac;
            }
        }
    }
    if (i != s.size()) return std::nullopt;
    if (half != 0) {
        if (h < 1 || h > 12) return std::nullopt;
        // h % 12 turns 12 into 0 before the half day is added, so 12 AM is hour 0, 12 PM is hour
        // 12 and 5 PM is hour 17.
        h = h % 12 + (half == 2 ? 12 : 0);
    }
    const Time t = time_of(h, m, sec, cs);
    // 0 would read as a blank field, so typed text must never produce it.
    if (t == 0) return std::nullopt;
    return static_cast<double>(t);
}

// ---- patterns

bool slot(char c) { return c == '#' || c == '<'; }

int slots(const std::string& pattern) {
    int n = 0;
    for (char c : pattern) n += slot(c) ? 1 : 0;
    return n;
}

// Spreads the value's digits, padded with zeros to one per position, over the slots from the left
// and copies the literals between them. With "<#:##", 930 becomes "0930" and shows as " 9:30".
// Patterns have no place for a sign, so a negative value overflows.
std::string format_pattern(const Picture& pic, Exact value) {
    const std::string& pat = pic.pattern();
    const int n = slots(pat);
    if ((value.neg && value.mag != 0) || (n < 18 && value.mag >= static_cast<std::uint64_t>(pow10(n))))
        return overflow(pic);
    const std::string held = std::to_string(value.mag);
    // The subtraction is unsigned, so held must not be longer than n. The test above sees to that
    // below 18 positions; at 18 it rests on the magnitude having no more than 18 digits.
    std::string digits(static_cast<std::size_t>(n) - held.size(), '0');
    digits += held;
    std::string out;
    out.reserve(pat.size());
    std::size_t next = 0;
    bool leading = true;  // still in the leading zeros of the current group
    for (char c : pat) {
        if (!slot(c)) {
            out += c;
            // Each group starts its own run of leading zeros, so a '<' after a literal can be
            // blank again.
            leading = true;
            continue;
        }
        const char d = digits[next++];
        if (c == '<' && leading && d == '0') {
            out += ' ';
        } else {
            out += d;
            leading = false;
        }
    }
    return out;
}

// One piece of a pattern as the parser walks it: a run of adjacent slots with its size, or a
// single literal character with size 0.
struct Element {
    bool group;
    char literal;
    int size;
};

std::vector<Element> elements(const std::string& pat) {
    std::vector<Element> out;
    for (char c : pat) {
        if (slot(c)) {
            if (!out.empty() && out.back().group)
                ++out.back().size;
            else
                out.push_back({true, 0, 1});
        } else {
            out.push_back({false, c, 0});
        }
    }
    return out;
}

// Whether what the pattern shows reads back as the same value: a digit among
// the literals would be taken for one of the value's; a group without a '#'
// shows 0 as nothing, so the groups after it would be read in its place; and
// two or more groups shown with blanks alone for literals read as digits
// typed alone, which fill the groups from the left (the blanks of a '<' would
// shift them).
bool readable(const std::string& pat) {
    bool in_group = false, hash = false;
    // Runs one step past the end so that a group closing the pattern is checked too. "<<:##" fails
    // on its first group, which has no '#'.
    for (std::size_t k = 0; k <= pat.size(); ++k) {
        if (k < pat.size() && slot(pat[k])) {
            // hash is forgotten when a new group starts, so a '#' in one group does not vouch for
            // the next.
            hash = (in_group && hash) || pat[k] == '#';
            in_group = true;
        } else {
            if (in_group && !hash) return false;
            in_group = false;
        }
    }
    int groups = 0;
    bool marked = false;  // a literal other than a blank
    for (const auto& e : elements(pat)) {
        if (e.group) ++groups;
        else if (digit(e.literal)) return false;
        else if (!blank(e.literal)) marked = true;
    }
    // "## ##" is refused for having only a blank between its groups, while "##-##" passes.
    return groups < 2 || marked;
}

std::optional<Exact> parse_pattern(const Picture& pic, std::string_view shown) {
    const std::string_view s = trim(shown);
    if (s.empty()) return Exact{};
    const auto elems = elements(pic.pattern());
    std::uint64_t value = 0;
    // Moves the value up by the group's full size even when fewer digits were typed, so a 5 in a
    // group of two counts as 05. compile allows at most 18 positions in all, which keeps the sum
    // within 64 bits.
    auto put_group = [&](int size, std::uint64_t v) { value = value * static_cast<std::uint64_t>(pow10(size)) + v; };

    bool digits_only = true;
    for (char c : s) digits_only = digits_only && (digit(c) || blank(c));
    // Typed 123456789 fills "###-##-####" as 123, 45 and 6789. Fewer digits run out on the way:
    // 1234 gives groups 123, 4 and 0, hence the value 123040000.
    if (digits_only) {
        // As typed into the positions from the left.
        std::string digits;
        for (char c : s)
            if (digit(c)) digits += c;
        if (static_cast<int>(digits.size()) > slots(pic.pattern())) return std::nullopt;
        std::size_t next = 0;
        for (const auto& e : elems) {
            if (!e.group) continue;
            std::uint64_t v = 0;
            for (int k = 0; k < e.size && next < digits.size(); ++k)
                v = v * 10 + static_cast<std::uint64_t>(digits[next++] - '0');
            put_group(e.size, v);
        }
        return Exact{false, value};
    }

    // Literals outside the span from first to last group may be left out, those inside it may not.
    // With "(###) ###-####", "555) 123-4567" is read without its opening bracket, but
    // "555-123-4567" fails where the ')' is due.
    std::size_t first_group = elems.size(), last_group = 0;
    for (std::size_t k = 0; k < elems.size(); ++k)
        if (elems[k].group) {
            first_group = std::min(first_group, k);
            last_group = k;
        }
    std::size_t i = 0;
    auto skip_blanks = [&] {
        while (i < s.size() && blank(s[i])) ++i;
    };
    for (std::size_t k = 0; k < elems.size(); ++k) {
        const auto& e = elems[k];
        skip_blanks();
        if (e.group) {
            std::uint64_t v = 0;  // a group may hold up to 18 digits
            for (int n = 0; n < e.size && i < s.size() && digit(s[i]); ++n, ++i)
                v = v * 10 + static_cast<std::uint64_t>(s[i] - '0');
            if (i < s.size() && digit(s[i])) return std::nullopt;  // more digits than the group holds
            put_group(e.size, v);
        } else if (i < s.size() && s[i] == e.literal) {
            // Blanks were skipped just above, so only a literal that is not blank can match here;
            // a blank in the pattern is optional in the text.
            ++i;
        } else if (!blank(e.literal) && k > first_group && k < last_group) {
            return std::nullopt;
        }
    }
    skip_blanks();
    // Whatever no element took, such as a minus or an extra word, makes the text unreadable.
    if (i != s.size()) return std::nullopt;
    return Exact{false, value};
}

}  // namespace

// Reads an optional '@', a kind letter in either case, and that kind's own options, moving i
// along. A case leaves i just past what it understood, and the test at the end refuses anything
// after it.
std::optional<Picture> Picture::compile(std::string_view text) {
    Picture p;
    p.text_ = std::string(text);
    std::string_view s = text;
    if (!s.empty() && s.front() == '@') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    const char kind = upper(s.front());
    s.remove_prefix(1);
    std::size_t i = 0;
    int n = 0;
    // Dates and times take this suffix too, though they show 0 as nothing with or without it.
    auto b_suffix = [&] {
        if (i < s.size() && upper(s[i]) == 'B') {
            p.blank_ = true;
            ++i;
        }
    };
    switch (kind) {
        case 'S':
            p.kind_ = Kind::String;
            if (read_digits(s, i, n, 3) == 0 || n < 1 || n > kMaxWidth) return std::nullopt;
            p.width_ = n;
            break;
        case 'N': {
            p.kind_ = Kind::Number;
            p.grouped_ = true;
            for (; i < s.size(); ++i) {
                // A leading minus is accepted and changes nothing, but only before the '$'; after
                // it the loop ends and the missing width fails the picture.
                if (s[i] == '-' && !p.currency_) {
                } else if (s[i] == '$' && !p.currency_) {
                    p.currency_ = true;
                } else if (s[i] == '_') {
                    // A '0' is the fill flag only when another digit follows, as in "N010.2";
                    // otherwise it belongs to the width. Filling also turns grouping off.
                    p.grouped_ = false;
                } else if (s[i] == '0' && i + 1 < s.size() && digit(s[i + 1])) {
                    p.zero_fill_ = true;
                    p.grouped_ = false;
                } else {
                    break;
                }
            }
            if (read_digits(s, i, n, 3) == 0 || n < 1 || n > 30) return std::nullopt;
            p.width_ = n;
            if (i < s.size() && s[i] == '.') {
                ++i;
                // The point and one whole digit must fit beside the places: "N4.2" can show 0.00,
                // "N3.2" is refused.
                if (read_digits(s, i, n, 2) == 0 || n > 15 || n + 1 >= p.width_) return std::nullopt;
                p.places_ = n;
            }
            if (i < s.size() && s[i] == '-') {
                p.trailing_minus_ = true;
                ++i;
            }
            b_suffix();
            // A width that cannot hold even zero ("$0.000") would show nothing but '#'.
            const int zero = (p.currency_ ? 1 : 0) + 1 + (p.places_ > 0 ? p.places_ + 1 : 0) + (p.trailing_minus_ ? 1 : 0);
            // The test on places knows nothing of the '$' or the trailing minus. "N$5.3" passes it
            // but needs six characters for "$0.000".
            if (zero > p.width_) return std::nullopt;
            break;
        }
        case 'D':
            p.kind_ = Kind::Date;
            if (read_digits(s, i, n, 1) == 0 || n < 1 || n > 4) return std::nullopt;
            p.style_ = n;
            // The longest text each style produces: "10/05/24", "10/05/2024", "Oct 31, 2024" and
            // "September 30, 2024".
            p.width_ = n == 1 ? 8 : n == 2 ? 10 : n == 3 ? 12 : 18;
            b_suffix();
            break;
        case 'T':
            p.kind_ = Kind::Time;
            if (read_digits(s, i, n, 1) == 0 || (n != 1 && n != 3)) return std::nullopt;
            p.style_ = n;
            p.width_ = n == 1 ? 5 : 7;
            b_suffix();
            break;
        case 'P': {
            p.kind_ = Kind::Pattern;
            // The closing P is what ends the pattern, so blanks and other characters before it
            // belong to the pattern as they stand.
            if (s.empty() || upper(s.back()) != 'P') return std::nullopt;
            p.pattern_ = std::string(s.substr(0, s.size() - 1));
            const int digits = slots(p.pattern_);
            if (digits == 0 || digits > 18 || p.pattern_.size() > kMaxWidth || !readable(p.pattern_))
                return std::nullopt;
            p.width_ = static_cast<int>(p.pattern_.size());
            i = s.size();
            break;
        }
        default:
            return std::nullopt;
    }
    if (i != s.size()) return std::nullopt;
    return p;
}

// Numbers become units at the picture's places before they are shown; a value that has no such
// units is shown as overflow.
std::string format(const Picture& pic, double value) {
    switch (pic.kind()) {
        case Picture::Kind::String: return format(pic, std::string_view(to_text(value)));
        case Picture::Kind::Number:
            if (auto e = exact(value, pic.places())) return format_number(pic, *e);
            return overflow(pic);
        case Picture::Kind::Date: return format_date(pic, value);
        case Picture::Kind::Time: return format_time(pic, value);
        case Picture::Kind::Pattern:
            if (auto e = exact(value, 0)) return format_pattern(pic, *e);
            return overflow(pic);
    }
    return {};
}

// Number and pattern text goes to Exact without passing through a double, so all 18 digits
// survive. Dates and times take the double overload.
std::string format(const Picture& pic, std::string_view text) {
    switch (pic.kind()) {
        case Picture::Kind::String: return std::string(text.substr(0, static_cast<std::size_t>(pic.width())));
        case Picture::Kind::Number:
        case Picture::Kind::Pattern: {
            const int places = pic.kind() == Picture::Kind::Number ? pic.places() : 0;
            Exact e;
            const Read r = exact(text, places, e);
            if (r == Read::too_long) return overflow(pic);
            // Reading may have stopped halfway, leaving 12 from "12x", so the value is cleared and
            // shown as zero.
            if (r == Read::not_a_number) e = {};
            return pic.kind() == Picture::Kind::Number ? format_number(pic, e) : format_pattern(pic, e);
        }
        case Picture::Kind::Date:
        case Picture::Kind::Time: return format(pic, to_number(text));
    }
    return {};
}

// nullopt covers both text that does not fit the picture and a number that no double holds as
// typed; parse_text can still return the latter with all its digits.
std::optional<double> parse(const Picture& pic, std::string_view shown) {
    switch (pic.kind()) {
        case Picture::Kind::String: return to_number(shown);
        case Picture::Kind::Number:
            if (auto e = parse_number(pic, shown)) return to_double(*e, pic.places());
            return std::nullopt;
        case Picture::Kind::Date: return parse_date(shown);
        case Picture::Kind::Time: return parse_time(shown);
        case Picture::Kind::Pattern:
            if (auto e = parse_pattern(pic, shown)) return to_double(*e, 0);
            return std::nullopt;
    }
    return std::nullopt;
}

// Returns the value as text, not the shown form: "$1,250.50" under a currency picture with two
// places gives "1250.5".
std::optional<std::string> parse_text(const Picture& pic, std::string_view shown) {
    switch (pic.kind()) {
        case Picture::Kind::String: return std::string(shown.substr(0, static_cast<std::size_t>(pic.width())));
        case Picture::Kind::Number:
            if (auto e = parse_number(pic, shown)) return plain_text(*e, pic.places());
            return std::nullopt;
        case Picture::Kind::Pattern:
            if (auto e = parse_pattern(pic, shown)) return plain_text(*e, 0);
            return std::nullopt;
        case Picture::Kind::Date:
        case Picture::Kind::Time:
            // The text is the number that stands for the date or time, not the date as typed.
            if (auto v = parse(pic, shown)) return rt::to_text(*v);
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace rt
