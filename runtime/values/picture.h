#pragma once
// Display pictures: how a value is shown in a control or a report and how
// what a person types through the same picture is read back.
//
//   @sN                 text, N characters
//   @n / @N             numbers: [-][_|$]...  e.g. @n_6b, @n$11.2, @N$11.2B,
//                       @n$12.2-b, @n6.2, @n3, N3, @N_3 (see picture.cpp)
//   @dN / DN            dates (day numbers), optional trailing b
//   @tN / TN            times (hundredths since midnight, counted from 1), optional b
//   @P...P              patterns: '#' a digit, '<' a digit shown only when a
//                       higher one is not zero, anything else shown as it stands
//
// Two-digit years typed into a date picture fall in a sliding window: the
// hundred years that end 20 years after the current year (see datetime.h,
// rt::century_window).
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Picture {
public:
    enum class Kind { String, Number, Date, Time, Pattern };

    // nullopt when the text is not a picture this runtime knows.
    static std::optional<Picture> compile(std::string_view text);

    const std::string& text() const { return text_; }
    Kind kind() const { return kind_; }
    int width() const { return width_; }  // display width in characters

    // Details, for formatting code and tests.
    int places() const { return places_; }          // numbers: digits after the point
    bool blank_when_zero() const { return blank_; }  // the b/B suffix
    bool grouped() const { return grouped_; }        // numbers: thousands separator
    bool currency() const { return currency_; }      // numbers: '$' before the amount
    bool trailing_minus() const { return trailing_minus_; }
    int style() const { return style_; }             // dates and times: the number after @d/@t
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
    bool leading_zeros_ = false;
    std::string pattern_;

    friend struct PictureAccess;
};

// Numbers show the value; dates take a day number, times hundredths, patterns
// the number they hold. Blank-when-zero pictures show "" for 0. A value too
// wide for the picture shows as a row of '#'.
std::string format(const Picture& pic, double value);
// @s: the text clipped to the width. Other kinds read the text as a number first.
std::string format(const Picture& pic, std::string_view text);

// Reads what a person typed through the picture; nullopt = refused.
// Blank input is 0 (no date, no time) for every kind but strings.
std::optional<double> parse(const Picture& pic, std::string_view shown);
// For @s pictures: the text, clipped to the width (nullopt if too long).
// Other kinds: the parsed value formatted back as plain text.
std::optional<std::string> parse_text(const Picture& pic, std::string_view shown);

}  // namespace rt
