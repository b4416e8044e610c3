/*
 * Spreads 100 values between a lowest and a highest key, as text or as real numbers. For text, the
 * set-up builds an alphabet, splits off the root both keys share and reads the next four
 * characters of each as a number; the next routine adds steps to the low number and turns the sum
 * back into characters. CS and CR carry the state from call to call, so a second set-up restarts
 * the count.
 */
#include "common/services/keystops.h"

#include <algorithm>

#include "runtime/values/codepage.h"

StringStopGenerator CS;
RealStopGenerator CR;

namespace {

constexpr char kOverride[] = "`!\"\xA3$%^&*()'-=_+][#;~@:/.,?\\| ";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A four-character string read as a number in base n + 1: each character's
// place in the alphabet, 0 when absent or past the last non-blank.
std::int32_t value_of(const std::string& four) {
    // Digit 0 is kept for "no character", hence n + 1. With A to Z as the alphabet the base is 27,
    // and "AB" is 1 * 19683 + 2 * 729 = 21141.
    const std::int64_t base = CS.SORTCHARACTERCOUNT + 1;
    std::size_t used = four.find_last_not_of(' ');
    used = used == std::string::npos ? 0 : used + 1;
    std::int64_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        std::int64_t d = 0;
        if (i < used) {
            auto at = CS.SORTCHARACTERS.find(four[i]);
            if (at != std::string::npos) d = static_cast<std::int64_t>(at) + 1;
        }
        v = v * base + d;
    }
    return static_cast<std::int32_t>(v);
}

std::string four_after_root(std::string_view s, std::size_t root) {
    std::string out(4, ' ');
    for (std::size_t i = 0; i < 4 && root + i < s.size(); ++i) out[i] = s[root + i];
    return out;
}

}  // namespace

void SETUPSTRINGSTOPS(std::string_view low, std::string_view high, int size, int listtype) {
    size = std::clamp(size, 0, 255);
    CS.OVERRIDECHARACTERS = kOverride;
    CS.NUMERICCHARACTERS = "0123456789";
    CS.SORTCHARACTERS.clear();
    for (int code = 1; code <= 255; ++code) {
        char c = static_cast<char>(code);
        bool admit;
        if (is_digit(c)) admit = (listtype & 4) != 0;
        else if (CS.OVERRIDECHARACTERS.find(c) != std::string::npos) admit = (listtype & 2) != 0;
        else admit = (listtype & 1) && rt::is_alpha(c) && (rt::is_upper(c) || (listtype & 8));
        if (admit) CS.SORTCHARACTERS.push_back(c);
    }
    CS.SORTCHARACTERCOUNT = static_cast<std::int32_t>(CS.SORTCHARACTERS.size());

    const auto usize = static_cast<std::size_t>(size);
    std::string lo(low.substr(0, std::min(low.size(), usize)));
    lo.resize(usize, ' ');
    std::string hi(high.substr(0, std::min(high.size(), usize)));
    std::size_t trimmed = hi.find_last_not_of(' ');
    trimmed = trimmed == std::string::npos ? 0 : trimmed + 1;
    // A high key shorter than the field is filled with the alphabet's last character, so that the
    // range also takes in longer keys that begin with it.
    if (trimmed < usize && !CS.SORTCHARACTERS.empty()) {
        hi.resize(trimmed);
        hi.append(usize + 1 - trimmed, CS.SORTCHARACTERS.back());
    } else {
        hi.resize(usize, ' ');
    }

    // With "SMALL" and "SMITH" the root is "SM", and the four characters that vary start at "ALL"
    // and "ITH".
    std::size_t r = 0;
    while (r < usize && lo[r] == hi[r]) ++r;
    CS.STRINGROOT = lo.substr(0, r);
    CS.STRINGROOTLEN = static_cast<std::int32_t>(r);
    CS.LOWSTRING = four_after_root(lo, r);
    CS.HIGHSTRING = four_after_root(hi, r);
    // Lower case is not in this alphabet and would count as 0 in value_of.
    if ((listtype & 1) && !(listtype & 8)) {
        CS.LOWSTRING = rt::upper(CS.LOWSTRING);
        CS.HIGHSTRING = rt::upper(CS.HIGHSTRING);
    }
    CS.LOWVALUE = value_of(CS.LOWSTRING);
    CS.HIGHVALUE = value_of(CS.HIGHSTRING);
    // 100 stops have 99 gaps between them. The division drops the remainder, and a range below 99
    // gives step 0, so stops 2 to 99 are then alike.
    CS.STEPVALUE = (CS.HIGHVALUE - CS.LOWVALUE) / 99;
    CS.CURRENTSTEP = 0;
}

// The first and the hundredth stop return the stored strings, not converted numbers: the end is
// met exactly despite the rounded step, and characters outside the alphabet are kept.
std::string NEXTSTRINGSTOP() {
    const int k = ++CS.CURRENTSTEP;
    std::string four;
    if (k == 1) {
        four = CS.LOWSTRING;
    } else if (k == 100) {
        four = CS.HIGHSTRING;
    } else {
        const std::int64_t base = CS.SORTCHARACTERCOUNT + 1;
        std::int64_t v = static_cast<std::int64_t>(CS.LOWVALUE) + static_cast<std::int64_t>(CS.STEPVALUE) * (k - 1);
        four.assign(4, ' ');
        for (int i = 3; i >= 0; --i) {
            // Keeps the digit between 0 and base - 1 even when v is negative; digit 0 leaves the
            // blank in place.
            std::int64_t d = ((v % base) + base) % base;
            v = (v - d) / base;
            if (d > 0) four[static_cast<std::size_t>(i)] = CS.SORTCHARACTERS[static_cast<std::size_t>(d - 1)];
        }
    }
    std::string stop = CS.STRINGROOT;
    stop.append(four);
    return stop;
}

void SETUPREALSTOPS(double low, double high) {
    CR.LOWLIMIT = low;
    CR.HIGHLIMIT = high;
    CR.STEPVALUE = (high - low) / 99.0;
    CR.CURRENTSTEP = 0;
}

// Both ends are returned as given, free of the rounding that adding up steps would bring.
double NEXTREALSTOP() {
    const int k = ++CR.CURRENTSTEP;
    if (k == 1) return CR.LOWLIMIT;
    if (k == 100) return CR.HIGHLIMIT;
    return CR.LOWLIMIT + CR.STEPVALUE * (k - 1);
}
