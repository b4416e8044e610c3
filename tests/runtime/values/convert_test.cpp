/*
 * Checks the conversions between integer widths, reals, text and scaled whole units. Narrowing
 * wraps silently, and to_number turns text that is not a number into 0, while read_number and
 * to_units return an empty optional, so a caller can tell a refusal from a zero.
 */
#include "runtime/values/convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// 70000 - 65536 = 4464 fits 16 bits, and 4464 = 17 * 256 + 112 leaves the byte 112. 40000 has the
// top bit of 16 set and so reads as 40000 - 65536 = -25536.
TEST(Widths, NarrowingKeepsTheLowBitsAndWideningTheSign) {
    struct Case {
        std::int64_t v;
        std::int16_t s;
        std::uint8_t b;
    };
    const Case cases[] = {
        {0, 0, 0},          {70000, 4464, 112},    {40000, -25536, 64},  {32767, 32767, 255},
        {32768, -32768, 0}, {65535, -1, 255},      {65536, 0, 0},        {-1, -1, 255},
        {256, 256, 0},      {300, 300, 44},        {-32769, 32767, 255},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::to_short(c.v), c.s) << c.v;
        EXPECT_EQ(rt::to_byte(c.v), c.b) << c.v;
    }
    // 4294967301 is 2^32 + 5, so 5 is left in the low 32 bits.
    EXPECT_EQ(rt::to_long(4294967301LL), 5);
    EXPECT_EQ(rt::to_long(2147483648LL), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(rt::to_long(-5), -5);
    // 16-bit arithmetic as the customer numbering does it: the low 16 bits plus 1, widened.
    EXPECT_EQ(std::int32_t{rt::to_short(rt::to_short(32767) + 1)}, -32768);
}

// The fraction is cut toward zero, not rounded down: -3.9 gives -3. NaN and values beyond 64 bits
// give 0.
TEST(Widths, WholePartOfAReal) {
    EXPECT_EQ(rt::whole(3.9), 3);
    EXPECT_EQ(rt::whole(-3.9), -3);
    EXPECT_EQ(rt::whole(10001002003.0), 10001002003LL);
    EXPECT_EQ(rt::whole(std::nan("")), 0);
    EXPECT_EQ(rt::whole(1e300), 0);
}

TEST(Numbers, ReadingAStringAsANumber) {
    struct Case {
        const char* text;
        double value;
    };
    // The text has to be a number as a whole, apart from blanks around it: "12abc" gives 0, not
    // 12. Commas and exponents are not accepted.
    const Case cases[] = {
        {"", 0},      {"   ", 0},     {"  12", 12},   {"12  ", 12}, {"-3.5", -3.5}, {"+7", 7},
        {".5", 0.5},  {"5.", 5},      {"abc", 0},     {"12abc", 0}, {"1.2.3", 0},   {"1,000", 0},
        {"1e5", 0},   {"-", 0},       {"1 2", 0},     {"007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::to_number(c.text), c.value) << "'" << c.text << "'";
    EXPECT_FALSE(rt::read_number("abc"));
    EXPECT_EQ(rt::read_number("  "), 0.0);
}

TEST(Numbers, PlainTextAndExactRounding) {
    EXPECT_EQ(rt::to_text(12.5), "12.5");
    EXPECT_EQ(rt::to_text(-3), "-3");
    EXPECT_EQ(rt::to_text(0.1), "0.1");
    EXPECT_EQ(rt::to_text(0), "0");
    EXPECT_EQ(rt::to_text(10001002003.0), "10001002003");

    struct Case {
        double v;
        int places;
        std::int64_t units;
    };
    // The double nearest 1.005 lies slightly below it, yet 101 is expected: rounding goes by the
    // decimal text, halves away from zero.
    const Case cases[] = {
        {1.005, 2, 101}, {0.125, 2, 13}, {-0.125, 2, -13}, {2.675, 2, 268}, {2.5, 0, 3},
        {-2.5, 0, -3},   {0.004, 2, 0},  {1e-20, 2, 0},    {123456789012.0, 0, 123456789012LL},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::to_units(c.v, c.places), c.units) << c.v;
    // 1e18 at two places would need 10^20 units, more than 64 bits hold.
    EXPECT_FALSE(rt::to_units(1e18, 2));
    // Past 15 significant digits: whole numbers up to 2^53 are exact, values
    // that read as 15 digits keep them, anything else is refused.
    EXPECT_EQ(rt::to_units(1234567890123456.0, 0), 1234567890123456LL);
    EXPECT_EQ(rt::to_units(9007199254740992.0, 1), 90071992547409920LL);
    EXPECT_EQ(rt::to_units(1e17, 0), 100000000000000000LL);
    EXPECT_EQ(rt::to_units(1234567890123.45, 2), 123456789012345LL);
    EXPECT_FALSE(rt::to_units(12345678901234.56, 2));
    EXPECT_FALSE(rt::to_units(12345678901234567.0, 0));
    EXPECT_FALSE(rt::to_units(std::numeric_limits<double>::infinity(), 0));
}
