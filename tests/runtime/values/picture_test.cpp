/*
 * Checks pictures, short texts that say how a value is shown and typed. compile() turns the text
 * into a Picture or refuses it, format() turns a value into what is shown, and parse() and
 * parse_text() read typed text back as a double or as plain decimal text. The rule behind most
 * cases is that what is shown must read back as the same value; what does not fit is shown as '#'
 * across the whole width, and input that cannot be held is refused. Tests with dates use a fixed
 * clock, because two-digit years depend on the current one.
 */
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// Compiles a picture that the test expects to be good. A refusal is recorded as a failure, and a
// one-character text picture stands in so that the rest of the table still runs. value_or()
// evaluates its argument in either case, so "@s1" must itself compile.
rt::Picture pic(const char* text) {
    auto p = rt::Picture::compile(text);
    if (!p) ADD_FAILURE() << "picture refused: " << text;
    return p.value_or(*rt::Picture::compile("@s1"));
}

// The value is a double for all kinds of picture; dates and times are passed as their day or
// hundredths number.
struct FormatCase {
    const char* picture;
    double value;
    const char* shown;
};

void expect_formats(std::initializer_list<FormatCase> cases) {
    for (const auto& c : cases)
        EXPECT_EQ(rt::format(pic(c.picture), c.value), c.shown) << c.picture << " of " << c.value;
}

struct ParseCase {
    const char* picture;
    const char* typed;
    std::optional<double> value;  // nullopt: refused
};

// An empty value in a case means that the input must be refused, which is not the same as being
// read as 0. On failure the message shows what was read instead.
void expect_parses(std::initializer_list<ParseCase> cases) {
    for (const auto& c : cases) {
        const auto got = rt::parse(pic(c.picture), c.typed);
        if (c.value)
            EXPECT_EQ(got, c.value) << c.picture << " <- '" << c.typed << "'";
        else
            EXPECT_FALSE(got) << c.picture << " <- '" << c.typed << "' read as " << got.value_or(0);
    }
}

// Dates in these tests depend on today's year only through the century
// window; fix the clock and the zone so they read the same everywhere.
class FixedClock : public ::testing::Test {
protected:
    void SetUp() override {
        // UTC without summer time, so the local date and time are those of the time source below.
        setenv("TZ", "UTC0", 1);
        tzset();
        using namespace std::chrono;
        // The year 2026 puts the two-digit years at 1947 to 2046.
        rt::set_time_source([] { return sys_days{year{2026} / 12 / 13} + hours{19} + minutes{5}; });
    }
    // The time source is shared by the whole process, so it is handed back to the real clock after
    // each test.
    void TearDown() override { rt::set_time_source({}); }
};

}  // namespace

TEST(Picture, CompilesThePicturesInUseWithTheirWidths) {
    struct Case {
        const char* text;
        rt::Picture::Kind kind;
        int width;
    };
    using K = rt::Picture::Kind;
    // Letters count in either case and the leading '@' may be missing. For numbers the width is
    // the one written; for dates it is the longest text of the style, such as "September 30, 2024"
    // with 18 characters for D4; for patterns it is the count of characters between the two P's,
    // 15 for the address.
    const Case cases[] = {
        {"@s35", K::String, 35},        {"@S40", K::String, 40},           {"@s1", K::String, 1},
        {"@n_6b", K::Number, 6},        {"@N_6B", K::Number, 6},           {"@n$11.2", K::Number, 11},
        {"@N$11.2B", K::Number, 11},    {"@n$12.2-b", K::Number, 12},      {"@n6.2", K::Number, 6},
        {"@n3", K::Number, 3},          {"N3", K::Number, 3},              {"@N_3", K::Number, 3},
        {"@n-6", K::Number, 6},         {"@n_10B", K::Number, 10},         {"@d1", K::Date, 8},
        {"@d2", K::Date, 10},           {"@D3", K::Date, 12},              {"D4", K::Date, 18},
        {"@d1b", K::Date, 8},           {"@t1", K::Time, 5},               {"@t3", K::Time, 7},
        {"T3", K::Time, 7},             {"@t3b", K::Time, 7},              {"@T1", K::Time, 5},
        {"@P<<#.<<#.<<#.<<#P", K::Pattern, 15}, {"@p<<#.<<#.<<#.<<#p", K::Pattern, 15},
        {"@P(###)###-####P", K::Pattern, 13},   {"@P#####-####P", K::Pattern, 10},
        {"@p##:##p", K::Pattern, 5},    {"@p<<#p", K::Pattern, 3},
    };
    for (const auto& c : cases) {
        const auto p = rt::Picture::compile(c.text);
        // Fatal because p is dereferenced next.
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->kind(), c.kind) << c.text;
        EXPECT_EQ(p->width(), c.width) << c.text;
        // text() gives back the picture as it was written, with its case and without adding an
        // '@'.
        EXPECT_EQ(p->text(), c.text);
    }
    // The underscore turns off the commas between thousands; without it numbers are grouped.
    EXPECT_FALSE(pic("@n_6b").grouped());
    EXPECT_TRUE(pic("@n$11.2").grouped());
    EXPECT_TRUE(pic("@N$11.2B").blank_when_zero());
    EXPECT_TRUE(pic("@n$12.2-b").trailing_minus());
    EXPECT_EQ(pic("@n6.2").places(), 2);
}

TEST(Picture, RefusesWhatIsNotAPicture) {
    // Refused here are a missing or zero width, unknown styles such as d5 and t2, characters left
    // over at the end, places that fill the whole width, a pattern without its closing P or
    // without a '#', and a text width of 1000.
    for (const char* text : {"", "@", "@x5", "@s", "@s0", "@s40@", "@n", "@n$", "@n_", "@n6.", "@n6.2x", "@n3.3",
                             "@d", "@d5", "@d1x", "@t2", "@t", "@P###", "@PabcP", "@P", "@s1000"})
        EXPECT_FALSE(rt::Picture::compile(text)) << "'" << text << "'";
}

// Text is cut to the width but not padded, and leading blanks are kept when it is read, unlike
// numbers, which are set to the right of their width.
TEST(Picture, TextShowsItsFirstCharacters) {
    EXPECT_EQ(rt::format(pic("@s5"), std::string_view("abcdefg")), "abcde");
    EXPECT_EQ(rt::format(pic("@s5"), std::string_view("ab")), "ab");
    EXPECT_EQ(rt::format(pic("@s5"), std::string_view("")), "");
    EXPECT_EQ(rt::parse_text(pic("@s5"), "abcdefg"), "abcde");
    EXPECT_EQ(rt::parse_text(pic("@s5"), "  ab"), "  ab");
    // A number shown through a text picture is its plain decimal text.
    EXPECT_EQ(rt::format(pic("@s10"), 12.5), "12.5");
}

// The value is rounded first, halves away from zero, and then has to fit with its sign: -12345
// takes six columns, -123456 would take seven. The blank-when-zero test also comes after rounding,
// so with 'b' 0.4 shows nothing while 0.5 shows 1.
TEST(Picture, WholeNumbersWithoutGrouping) {
    expect_formats({
        {"@n_6", 0, "     0"},        {"@n_6", 5, "     5"},          {"@n_6", 123456, "123456"},
        {"@n_6", 1234567, "######"},  {"@n_6", -5, "    -5"},         {"@n_6", -12345, "-12345"},
        {"@n_6", -123456, "######"},  {"@n_6", 2.5, "     3"},        {"@n_6", -2.5, "    -3"},
        {"@n_6b", 0, ""},             {"@n_6b", 0.4, ""},             {"@n_6b", 0.5, "     1"},
        {"@n_6b", 42, "    42"},      {"@N_6B", 999999, "999999"},    {"@n_6B", 1000000, "######"},
        {"@n_3", 999, "999"},         {"@n_3", 1000, "###"},          {"@N_3", 7, "  7"},
        {"@n_3b", 0, ""},             {"@n_10b", 9999999999.0, "9999999999"},
        {"@n_10B", 10000000000.0, "##########"},                      {"@n_10", 0, "         0"},
        {"@n1", 9, "9"},              {"@n1", 10, "#"},               {"@n1", -1, "#"},
    });
}

// Commas take columns of their own: 12345 fills six as "12,345", while 123456 would need seven and
// becomes '#'s.
TEST(Picture, WholeNumbersWithGroupingAndSign) {
    expect_formats({
        {"@n3", 0, "  0"},   {"N3", 5, "  5"},         {"@n3", 100, "100"},      {"@n3", 1000, "###"},
        {"@n-6", -5, "    -5"}, {"@n-6", 0, "     0"}, {"@n-6", 12345, "12,345"}, {"@n-6", -1234, "-1,234"},
        {"@n-6", 123456, "######"}, {"@n-6", -12345, "######"},
    });
}

// The '$' stands directly before the digits and a leading minus before the '$'. 999999.99 fills
// all 11 columns, so its negative does not fit, and 999999.995 rounds up to a million and does not
// fit either. An amount that rounds to zero, such as -0.004, loses its sign. With a trailing minus
// the last column is reserved for it and stays blank for other amounts.
TEST(Picture, AmountsWithCurrencyPlacesAndBlanks) {
    expect_formats({
        {"@n$11.2", 0, "      $0.00"},          {"@n$11.2", 1234.5, "  $1,234.50"},
        {"@n$11.2", 999999.99, "$999,999.99"},  {"@n$11.2", 1000000, "###########"},
        {"@n$11.2", 999999.995, "###########"}, {"@n$11.2", -1234.5, " -$1,234.50"},
        {"@n$11.2", -99999.99, "-$99,999.99"},  {"@n$11.2", -999999.99, "###########"},
        {"@n$11.2", 0.005, "      $0.01"},      {"@n$11.2", 1.005, "      $1.01"},
        {"@n$11.2", 0.125, "      $0.13"},      {"@n$11.2", -0.125, "     -$0.13"},
        {"@n$11.2", -0.004, "      $0.00"},     {"@n$11.2b", 0, ""},
        {"@n$11.2b", 0.004, ""},                {"@N$11.2B", 12, "     $12.00"},
        {"@n$12.2", -999999.99, "-$999,999.99"}, {"@N$12.2B", 0, ""},
        {"@n$12.2-", 1234.5, "  $1,234.50 "},   {"@n$12.2-", -1234.5, "  $1,234.50-"},
        {"@n$12.2-", 0, "      $0.00 "},        {"@n$12.2-", -999999.99, "$999,999.99-"},
        {"@n$12.2-", 1000000, "############"},  {"@n$12.2-b", 0, ""},
        {"@n$12.2-b", -5, "      $5.00-"},      {"@n$10.2b", 99999.99, "$99,999.99"},
        {"@n6.2", 12.5, " 12.50"},              {"@n6.2", 999.99, "999.99"},
        {"@n6.2", 1000, "######"},              {"@n6.2", -99.99, "-99.99"},
        {"@n6.2", -100, "######"},              {"@n6.2", 0, "  0.00"},
        {"@n_6.2", 123.45, "123.45"},           {"@N6.2B", 0, ""},
    });
}

TEST(Picture, NumbersTypedAreReadAsShownAndRefusedWhenTheyCannotBe) {
    expect_parses({
        {"@n$11.2", "$1,234.50", 1234.5}, {"@n$11.2", "1234.5", 1234.5},   {"@n$11.2", "  -$5 ", -5},
        {"@n$11.2", "$-5", -5},           {"@n$11.2", "5-", -5},            {"@n$11.2", "", 0},
        {"@n$11.2", "   ", 0},            {"@n$11.2", "12.345", 12.35},     {"@n$11.2", "12.344", 12.34},
        {"@n$11.2", ".5", 0.5},           {"@n$11.2", "999999.99", 999999.99},
        {"@n$11.2", "1000000", std::nullopt}, {"@n$11.2", "-999999.99", std::nullopt},
        {"@n$11.2", "abc", std::nullopt}, {"@n$11.2", "1.2.3", std::nullopt}, {"@n$11.2", "$", std::nullopt},
        {"@n$11.2", "-", std::nullopt},   {"@n$11.2", "--5", std::nullopt}, {"@n$11.2", "-5-", std::nullopt},
        {"@n$11.2", "1,,000", std::nullopt}, {"@n$11.2", ",100", std::nullopt}, {"@n$11.2", "1e5", std::nullopt},
        {"@n$12.2-", "  $1,234.50-", -1234.5},
        {"@n_6b", "123456", 123456},      {"@n_6b", "1234567", std::nullopt}, {"@n_6b", "", 0},
        {"@n_6b", "-12345", -12345},      {"@n_6b", "-123456", std::nullopt}, {"@n_6b", "12.6", 13},
        {"@n_6b", "1 2", std::nullopt},   {"@n3", "999", 999},              {"@n3", "1000", std::nullopt},
        {"N3", "007", 7},                 {"@n_10b", "9999999999", 9999999999.0},
        {"@n_10b", "10000000000", std::nullopt}, {"@n6.2", "999.99", 999.99}, {"@n6.2", "1,000", std::nullopt},
        {"@n_6", "99999999999999999999", std::nullopt},
    });
}

// Compares shown texts and not values, because showing may round: 12.5 through @n_6b shows 13,
// reads back as 13 and shows 13 again.
TEST(Picture, NumbersRoundTripThroughTheirPicture) {
    const char* pictures[] = {"@n_6b", "@n$11.2", "@N$11.2B", "@n$12.2-b", "@n6.2", "@n3", "@N_3", "@n-6", "@n_10b"};
    const double values[] = {0, 1, -1, 7, 12.5, -12.5, 99.99, 123, 999, -99, 1234.56, 99999.99, 123456, -54321};
    for (const char* p : pictures)
        for (double v : values) {
            const auto shown = rt::format(pic(p), v);
            // A row of '#' stands for a value that does not fit, so there is nothing to read back.
            if (shown.find('#') != std::string::npos) continue;
            const auto back = rt::parse(pic(p), shown);
            ASSERT_TRUE(back) << p << " '" << shown << "'";
            EXPECT_EQ(rt::format(pic(p), *back), shown) << p << " of " << v;
        }
}

TEST_F(FixedClock, DatesShowInEachStyleAndZeroShowsNothing) {
    // A date is an integer, and an integer variable inside braces does not convert to double by
    // itself, hence the casts in the table.
    const rt::Date d = rt::date(1, 5, 2024);
    // 0 shows nothing even without the 'b'. Numbers outside the range of dates, such as -5, fill
    // the width with '#'.
    expect_formats({
        {"@d1", static_cast<double>(d), "01/05/24"},        {"@d2", static_cast<double>(d), "01/05/2024"},
        {"@D3", static_cast<double>(d), "Jan 5, 2024"},     {"D4", static_cast<double>(d), "January 5, 2024"},
        {"@d1b", static_cast<double>(d), "01/05/24"},       {"@D2", static_cast<double>(rt::date(12, 31, 1999)), "12/31/1999"},
        {"D4", static_cast<double>(rt::date(9, 30, 2024)), "September 30, 2024"},
        {"@d1", 0, ""},  {"@d2", 0, ""},  {"D4", 0, ""},  {"@d1b", 0, ""},
        {"@d1", -5, "########"},            {"@d2", 1e9, "##########"},
    });
}

TEST_F(FixedClock, DatesTypedAreReadWithTheCenturyWindow) {
    // Goes through rt::date, so the expected values are day numbers. It would carry 29 February
    // 1900 into March, but a typed date must be real, so the invalid days below are refused and
    // not carried.
    const auto d = [](int m, int dd, int y) { return std::optional<double>(rt::date(m, dd, y)); };
    // The parts may be separated by '/', '-' or '.', but by the same one both times. Digits alone
    // must number six or eight. Years have two or four digits, and two-digit ones go through the
    // century window: 46 is 2046, 47 is 1947. Month names may be shortened and in either case.
    expect_parses({
        {"@d1", "01/05/24", d(1, 5, 2024)},   {"@d1", "1/5/24", d(1, 5, 2024)},     {"@d1", "1-5-2024", d(1, 5, 2024)},
        {"@d1", "010524", d(1, 5, 2024)},     {"@d2", "01052024", d(1, 5, 2024)},   {"@d2", "1.5.2024", d(1, 5, 2024)},
        {"@d1", "12/31/46", d(12, 31, 2046)}, {"@d1", "1/1/47", d(1, 1, 1947)},     {"@d1", "2/29/00", d(2, 29, 2000)},
        {"@d2", "2/29/2000", d(2, 29, 2000)}, {"@d2", "2/29/2024", d(2, 29, 2024)}, {"D4", "January 5, 2024", d(1, 5, 2024)},
        {"@D3", "jan 5 2024", d(1, 5, 2024)}, {"D4", "Sept 30, 2024", d(9, 30, 2024)}, {"@d1", "", 0},
        {"@d2", "2/29/1900", std::nullopt},   {"@d2", "2/29/2023", std::nullopt},   {"@d2", "2/30/2024", std::nullopt},
        {"@d2", "4/31/2024", std::nullopt},   {"@d2", "13/1/2024", std::nullopt},   {"@d2", "0/1/2024", std::nullopt},
        {"@d2", "1/0/2024", std::nullopt},    {"@d2", "1/5", std::nullopt},         {"@d2", "1/5/2024x", std::nullopt},
        {"@d2", "1/5-2024", std::nullopt},    {"@d2", "abc", std::nullopt},         {"D4", "Foo 5, 2024", std::nullopt},
        {"@d2", "12/31/1600", std::nullopt},  {"@d2", "1/5/202", std::nullopt},     {"@d2", "1/5/20245", std::nullopt},
        {"@d1", "0105245", std::nullopt},
    });
    // What each style shows, it reads back.
    for (const char* p : {"@d1", "@d2", "@D3", "D4"})
        for (rt::Date day : {rt::date(1, 1, 1950), rt::date(2, 29, 2000), rt::date(12, 31, 2045)}) {
            // The years 1950, 2000 and 2045 lie within the window of the fixed clock, so even @d1,
            // which shows two digits of the year, reads back the same day.
            const auto shown = rt::format(pic(p), day);
            EXPECT_EQ(rt::parse(pic(p), shown), std::optional<double>(day)) << p << " '" << shown << "'";
        }
}

TEST(Picture, TimesShowAsHoursAndMinutes) {
    // Midnight is 1 and not 0, which is why t(0, 0) shows as 00:00 or 12:00AM while a plain 0
    // shows nothing.
    const auto t = [](int h, int m) { return static_cast<double>(rt::time_of(h, m)); };
    // Seconds are dropped and not rounded: 8640000, the last hundredth of the day, still shows
    // 11:59PM. One more is past the day and gives '#'s.
    expect_formats({
        {"@t1", t(13, 5), "13:05"},   {"@t3", t(13, 5), "01:05PM"}, {"T3", t(0, 0), "12:00AM"},
        {"@t3", t(12, 0), "12:00PM"}, {"@t3", t(11, 59), "11:59AM"}, {"@t1", t(0, 0), "00:00"},
        {"@t1", t(23, 59), "23:59"},  {"@T1", 0, ""},               {"@t3", 0, ""},
        {"@t3b", 0, ""},              {"@t3", 8640000, "11:59PM"},  {"@t3", 8640001, "#######"},
        {"@t1", -1, "#####"},
    });
}

TEST(Picture, TimesTypedAreReadAndRefusedOutOfRange) {
    const auto t = [](int h, int m) { return std::optional<double>(rt::time_of(h, m)); };
    // Without a colon the last two of three or four digits are the minutes, so 905 is 9:05, and a
    // single 9 is the hour. After a colon the minutes need both digits. With AM or PM the hour
    // runs from 1 to 12, so 0:00AM and 13:00PM are refused. Blank input gives 0, no time, and not
    // midnight.
    expect_parses({
        {"@t3", "1:05 pm", t(13, 5)}, {"@t3", "01:05PM", t(13, 5)}, {"@t1", "13:05", t(13, 5)},
        {"@t1", "1305", t(13, 5)},    {"@t1", "905", t(9, 5)},      {"@t3", "12:00AM", t(0, 0)},
        {"@t3", "12:00PM", t(12, 0)}, {"@t3", "9a", t(9, 0)},       {"@t1", "9", t(9, 0)},
        {"@t1", "00:00", t(0, 0)},    {"@t1", "", 0},               {"@t1", "23:59:59.99", 8640000},
        {"@t1", "24:00", std::nullopt}, {"@t1", "12:60", std::nullopt}, {"@t3", "13:00PM", std::nullopt},
        {"@t3", "0:00AM", std::nullopt}, {"@t1", "1:5", std::nullopt}, {"@t1", "ab", std::nullopt},
        {"@t1", "12:30x", std::nullopt}, {"@t1", "2400", std::nullopt}, {"@t1", "12345", std::nullopt},
        {"@t3", "PM", std::nullopt},
    });
}

TEST(Picture, IpAddressesHeldAsTwelveDigits) {
    const char* ip = "@P<<#.<<#.<<#.<<#P";
    // Parts are not limited to 255: 999 is shown as it is. A thirteenth digit has no place, and a
    // pattern has no column for a minus, so both give '#'s.
    expect_formats({
        {ip, 0, "  0.  0.  0.  0"},
        {ip, 10000000001.0, " 10.  0.  0.  1"},
        {ip, 255255255255.0, "255.255.255.255"},
        {ip, 10001002003.0, " 10.  1.  2.  3"},
        {ip, 192168100010.0, "192.168.100. 10"},
        {ip, 999999999999.0, "999.999.999.999"},
        {ip, 1000000000000.0, "###############"},
        {ip, -1, "###############"},
        {"@p<<#.<<#.<<#.<<#p", 10000000001.0, " 10.  0.  0.  1"},
    });
    expect_parses({
        {ip, "10.0.0.1", 10000000001.0},       {ip, " 10.  0.  0.  1", 10000000001.0},
        {ip, "255.255.255.255", 255255255255.0}, {ip, "0.0.0.0", 0},   {ip, "", 0},
        {ip, "  0.  0.  0.  0", 0},            {ip, "010001002003", 10001002003.0},
        {ip, "1.2.3", std::nullopt},           {ip, "1.2.3.4.5", std::nullopt},
        {ip, "1000.0.0.1", std::nullopt},      {ip, "1.2.3.4567", std::nullopt},
        {ip, "a.b.c.d", std::nullopt},         {ip, "1.2.3.x", std::nullopt},
        {ip, "1,2,3,4", std::nullopt},         {ip, "1234567890123", std::nullopt},
    });
}

TEST(Picture, PhonesZipsAndOtherPatterns) {
    const char* phone = "@P(###)###-####P";
    const char* zip = "@P#####-####P";
    // '#' keeps leading zeros, so 1234 shows as 00000-1234. The groups have no meaning beyond
    // their digits.
    expect_formats({
        {phone, 8005551212.0, "(800)555-1212"}, {phone, 0, "(000)000-0000"},
        {phone, 9999999999.0, "(999)999-9999"}, {phone, 10000000000.0, "#############"},
        {zip, 123456789, "12345-6789"},         {zip, 0, "00000-0000"},
        {zip, 1234, "00000-1234"},              {zip, 1000000000, "##########"},
        {"@p##:##p", 130, "01:30"},             {"@p<<#p", 5, "  5"},
        {"@p<<#p", 0, "  0"},
    });
    // Literals may be left out and a blank after the bracket is ignored, but a wrong literal or a
    // group with too many digits is refused. Digits missing at the end count as zeros: "12345" in
    // the zip pattern is 12345-0000, so 123450000 and not 12345.
    expect_parses({
        {phone, "(800)555-1212", 8005551212.0},  {phone, "(800) 555-1212", 8005551212.0},
        {phone, "800)555-1212", 8005551212.0},   {phone, "8005551212", 8005551212.0},
        {phone, "", 0},                          {phone, "(800)555-12123", std::nullopt},
        {phone, "(800)555_1212", std::nullopt},  {phone, "(8000)555-1212", std::nullopt},
        {phone, "80055512120", std::nullopt},
        {zip, "12345-6789", 123456789},          {zip, "12345", 123450000},
        {zip, "123456789", 123456789},           {zip, "12345-", 123450000},
        {zip, "1234567890", std::nullopt},       {zip, "12345-67890", std::nullopt},
        {"@p##:##p", "01:30", 130},              {"@p##:##p", "0130", 130},
        {"@p<<#p", "  5", 5},                    {"@p<<#p", "1000", std::nullopt},
    });
}

// The text comes back without '$', commas or trailing zeros, so "$1,234.50" gives "1234.5". Input
// that does not fit the picture gives nothing.
TEST(Picture, ParseTextGivesTheValueAsPlainText) {
    EXPECT_EQ(rt::parse_text(pic("@n$11.2"), "$1,234.50"), "1234.5");
    EXPECT_EQ(rt::parse_text(pic("@P<<#.<<#.<<#.<<#P"), "10.0.0.1"), "10000000001");
    EXPECT_FALSE(rt::parse_text(pic("@n3"), "1000"));
    // A numeric picture formats text by reading it as a number.
    EXPECT_EQ(rt::format(pic("@n_6"), std::string_view("  42")), "    42");
    // Showing is more lenient than reading: text that is not a number is shown as 0 here, where
    // parse() would refuse it.
    EXPECT_EQ(rt::format(pic("@n_6"), std::string_view("x")), "     0");
}

// Digit groups and values past a double's 15 exact digits: shown and read
// exactly, through a double when it holds them, else as decimal text; what
// cannot be shown exactly is refused ('#'s, or nullopt), never rounded.
TEST(Picture, LongValuesAreExactOrRefused) {
    // 12345678901234.56 has 16 significant digits and a fraction, so the double may not be the
    // number that was meant; one digit less is shown exactly.
    expect_formats({
        {"@P###########-P", 4777777777.0, "04777777777-"},
        {"@P####-####-####-####P", 1234567890123456.0, "1234-5678-9012-3456"},
        {"@P################P", 9007199254740992.0, "9007199254740992"},  // 2^53
        {"@n_20", 1234567890123456.0, "    1234567890123456"},
        {"@n_20.2", 12345678901234.56, "####################"},  // 16 digits a double cannot promise
        {"@n_20.2", 1234567890123.45, "    1234567890123.45"},
    });
    expect_parses({
        {"@P###########-P", "4777777777-", 4777777777.0},
        {"@P###########-P", "99999999999-", 99999999999.0},
        {"@P####-####-####-####P", "1234-5678-9012-3456", 1234567890123456.0},
        {"@P##################P", "123456789012345678", std::nullopt},  // no double holds it
        {"@n_20", "123456789012345678", std::nullopt},
        {"@n_20.2", "12345678901234.56", std::nullopt},
    });
    // These values go in and out as text and never pass through a double, so they can have up to
    // 18 digits. The same 18 digits that parse() refuses above are accepted here by parse_text().
    struct TextCase {
        const char* picture;
        const char* held;   // as decimal text
        const char* shown;  // and what it reads back as is `held`
    };
    const TextCase cases[] = {
        {"@P####-####-####-####P", "1234567890123456", "1234-5678-9012-3456"},
        {"@P######-######-######P", "123456789012345678", "123456-789012-345678"},
        {"@P<<#.<<#.<<#.<<#.<<#.<<#P", "255255255255255255", "255.255.255.255.255.255"},
        {"@n_20", "123456789012345678", "  123456789012345678"},
        {"@n-25", "-123456789012345678", " -123,456,789,012,345,678"},
        {"@n_20.2", "12345678901234.56", "   12345678901234.56"},
        {"@n$24.3", "123456789012345.678", "$123,456,789,012,345.678"},
    };
    for (const auto& c : cases) {
        // Both directions are checked with the same pair, so what is shown must lead back to
        // exactly the text that was held.
        EXPECT_EQ(rt::format(pic(c.picture), std::string_view(c.held)), c.shown) << c.picture;
        EXPECT_EQ(rt::parse_text(pic(c.picture), c.shown), c.held) << c.picture;
    }
    // Past 18 digits nothing is held exactly: refused.
    EXPECT_EQ(rt::format(pic("@n_25"), std::string_view("1234567890123456789")), std::string(25, '#'));
    // The 19 digits would fit a 64-bit integer; the limit is the 18 digits and not the storage.
    EXPECT_FALSE(rt::parse_text(pic("@n_25"), "1234567890123456789"));
}

// What a picture shows must read back as the same value; a picture that
// could not is refused when it is compiled.
TEST(Picture, PicturesThatCouldNotReadBackAreRefused) {
    // For numbers the test is whether zero fits: @n4.3 would need five columns for "0.000", and
    // @n3.1- four for "0.0" and the place of the minus.
    for (const char* text : {
             "@P<<< ###P",  // shows 5 as "    005", read as digits typed alone: 5000
             "@P### ###P",  // groups parted by blanks alone
             "@P<<.##P",    // a group without '#' shows 0 as nothing
             "@P#1#P",      // a digit among the literals
             "@n$05.3",     // "$0.000" does not fit: it would show only '#'
             "@n4.3", "@n$3.1", "@n3.1-",
             "@P<\t\t##\t\t\t\t''\t\t\xdcP",  // found by the fuzzer: a '<' group shown as nothing
         })
        EXPECT_FALSE(rt::Picture::compile(text)) << "'" << text << "'";
    // Close neighbours of the refused ones, with just enough room or a usable separator: "$0.000"
    // fills @n$06.3 exactly, and '-' parts two groups where blanks could not.
    for (const char* text : {"@n$06.3", "@n5.3", "@P<<#-<<#P", "@P ###P", "@n$5.1-"})
        EXPECT_TRUE(rt::Picture::compile(text)) << "'" << text << "'";

    // Leading zeros count toward no limit: a zero-filled picture reads back.
    expect_parses({
        {"@n020", "00000000000000000001", 1},
        {"@n_6", "0000000000000000000000042", 42},
        {"@n030.2", "000000000000000000000001234.50", 1234.5},
    });
    // A 0 before the width fills the number with zeros instead of blanks. In the next case
    // "$1.500" already takes all six columns, so there is nothing to fill.
    EXPECT_EQ(rt::format(pic("@n020"), 1.0), "00000000000000000001");
    EXPECT_EQ(rt::format(pic("@n$06.3"), 1.5), "$1.500");
}
