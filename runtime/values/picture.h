#pragma once
// Display pictures: how a value is shown in a control or a report and how
// what a person types through the same picture is read back. The leading
// '@' may be left out ("N3", "D4", "T3"); letters are either case.
//
//   @sN       text, the first N characters
//   @n...     numbers: @n [-] [$] [_|0] width [.places] [-] [b]
//               -       a minus sign before a negative value (the default anyway)
//               $       a dollar sign before the amount ("-$1,234.50")
//               _       no thousands separator; without it groups take commas
//               0       leading zeros shown
//               width   the display width in characters, everything included
//               .places digits after the point
//               -       after the width: the minus sign after the amount, and a
//                       blank there for other values, so the points line up
//               b       a value that rounds to zero shows as nothing
//             e.g. @n_6b, @n$11.2, @N$11.2B, @n$12.2-b, @n6.2, @n3, N3, @N_3
//   @d1 @d2   dates mm/dd/yy and mm/dd/yyyy
//   @d3 @d4   dates "Oct 5, 2024" and "October 5, 2024"
//   @t1 @t3   times hh:mm (24 hours) and hh:mmAM / hh:mmPM
//             A date or time picture shows nothing for 0 (no date, no time);
//             its optional b suffix says the same.
//   @P...P    patterns, for numbers held as digits: '#' a digit always shown,
//             '<' a digit shown as a blank while it and every digit before it
//             in its group (a run of '#' and '<') is 0; any other character
//             is shown as it stands. @P<<#.<<#.<<#.<<#P shows 10001002003 as
//             " 10.  1.  2.  3"; @P(###)###-####P and @P#####-####P.
//
// What a picture shows reads back as the same value, so compiling refuses a
// number picture too narrow to show zero ("@n$05.3") and a pattern with a
// digit among its literals, a group without '#', or groups parted by blanks
// alone ("@P<<< ###P").
//
// Numbers and patterns hold at most 18 digits, exactly: text and packed
// decimals go through as decimal text (the string_view forms below), a
// double only as far as it is exact (15 significant digits, or a whole
// number up to 2^53). A value that does not fit the picture (too wide, past
// what is exact, a negative value in a pattern, a date or time out of range)
// shows as a row of '#' of its width, never rounded to fit.
//
// Entry reads what the picture shows and a little more: numbers with or
// without '$', grouping commas and either sign place; dates as m/d/yy,
// m/d/yyyy, mmddyy, mmddyyyy (separators '/', '-' or '.') or "Oct 5, 2024";
// times as h:mm[:ss], hmm or hhmm, with an optional AM/PM. A two-digit year
// is placed by rt::century_window (datetime.h): the hundred years that end 20
// years after the current year. A pattern is read with its literals (leading
// and trailing ones may be left out), each group taking at most its digits,
// or as digits alone, filling the groups from the left. Entry refuses what
// it cannot read and what the picture could not show.
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// In a namespace of its own: enumerators named Date and Time directly in the
// class would trip -Wshadow against rt::Date and rt::Time.
namespace picture_kind {
enum class Kind { String, Number, Date, Time, Pattern };
}

class Picture {
public:
    using Kind = picture_kind::Kind;

    // nullopt when the text is not a picture this runtime knows.
    static std::optional<Picture> compile(std::string_view text);

    const std::string& text() const { return text_; }
    Kind kind() const { return kind_; }
    int width() const { return width_; }  // display width in characters

    int places() const { return places_; }           // numbers: digits after the point
    bool blank_when_zero() const { return blank_; }  // the b suffix
    bool grouped() const { return grouped_; }        // numbers: thousands separator
    bool currency() const { return currency_; }      // numbers: '$' before the amount
    bool trailing_minus() const { return trailing_minus_; }
    bool zero_filled() const { return zero_fill_; }
    int style() const { return style_; }                     // dates and times: the number after d/t
    const std::string& pattern() const { return pattern_; }  // patterns: between the P's

private:
    std::string text_;
    Kind kind_ = Kind::String;
    int width_ = 0;
    int places_ = 0;
    int style_ = 0;
    bool blank_ = false;
    bool grouped_ = false;
    bool currency_ = false;
    bool trailing_minus_ = false;
    bool zero_fill_ = false;
    std::string pattern_;
};

// Numbers show the value rounded to the picture's places (half away from
// zero), right-justified in the width; dates take a day number, times
// hundredths, patterns the number they hold. Text is Windows-1252.
std::string format(const Picture& pic, double value);
// @s: the first width characters of the text. Numbers and patterns read the
// text exactly as decimal digits (not a number is 0); dates and times read
// it as a number (rt::to_number).
std::string format(const Picture& pic, std::string_view text);

// Reads what a person typed through the picture; nullopt = refused, also
// when a double would not hold the value exactly (parse_text reads it then).
// Blank input is 0 (no date, no time) for every kind; for @s it is the text
// itself read as a number (to_number).
std::optional<double> parse(const Picture& pic, std::string_view shown);
// @s: the text cut to the width, as an entry field of that width takes it.
// Other kinds: the value read, as plain decimal text ("12.5", "-3"), exact.
std::optional<std::string> parse_text(const Picture& pic, std::string_view shown);

}  // namespace rt
