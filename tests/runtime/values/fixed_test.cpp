/*
 * Checks fixed-width storage: text padded with blanks or cut to its field, and packed decimals.
 * The buffer has no terminator, so it is read back with its length given.
 */
#include "runtime/values/fixed.h"

#include <gtest/gtest.h>

#include <climits>

TEST(Fixed, StringPadsClipsAndComparesIgnoringTrailingBlanks) {
    char buf[5];
    rt::put_string(buf, sizeof buf, "ab");
    EXPECT_EQ(std::string(buf, 5), "ab   ");
    rt::put_string(buf, sizeof buf, "abcdefg");
    EXPECT_EQ(std::string(buf, 5), "abcde");
    EXPECT_EQ(rt::clip("ab  "), "ab");
    EXPECT_TRUE(rt::is_blank("   "));
    EXPECT_EQ(rt::compare_padded("ab", "ab   "), 0);
    EXPECT_LT(rt::compare_padded("ab", "ab c"), 0);
}

TEST(Fixed, PackedDecimalRoundTripsAndReportsOverflow) {
    struct Case { int width; std::int64_t units; bool fits; };
    // A field of n bytes holds 2n - 1 digits: 11 in 6 bytes, 7 in 4, 1 in 1. LLONG_MIN is a case
    // of its own because its magnitude has no positive 64-bit counterpart.
    const Case cases[] = {
        {6, 0, true}, {6, 8005551212LL, true}, {6, 99999999999LL, true}, {6, 100000000000LL, false},
        {4, -1234567, true}, {5, 123456789, true}, {1, 9, true}, {1, -10, false},
        {9, LLONG_MIN, false},
    };
    for (const auto& c : cases) {
        unsigned char b[16];
        EXPECT_EQ(rt::pack_decimal(b, c.width, c.units), c.fits) << c.units;
        if (c.fits) {
            EXPECT_EQ(rt::unpack_decimal(b, c.width), c.units) << c.units;
        }
    }
}
