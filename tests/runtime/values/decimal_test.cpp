/*
 * Checks a decimal number held as whole units with a fixed count of digits and places. Values come
 * in from text, units or packed bytes, go through exact arithmetic and leave as text or packed
 * bytes. Digits beyond the places are rounded, halves away from zero. Too many leading digits set
 * a flag in assign() and make store() return false.
 */
#include "runtime/values/decimal.h"
#include "runtime/values/fixed.h"

#include <gtest/gtest.h>

namespace {
// Builds the operands; the defaults of 2 places and 18 digits leave the cases below plenty of
// room.
rt::Decimal dec(const char* s, int places = 2, int digits = 18) { return rt::Decimal::from_string(digits, places, s); }
}  // namespace

TEST(Decimal, ReadsAndWritesItsText) {
    struct Case {
        const char* in;
        int places;
        const char* out;
    };
    const Case cases[] = {
        {"12.5", 2, "12.50"}, {"-12.5", 2, "-12.50"}, {" 3 ", 0, "3"},   {"0.005", 2, "0.01"},
        {"-0.005", 2, "-0.01"}, {"0.004", 2, "0.00"}, {"abc", 2, "0.00"}, {"", 2, "0.00"},
        {".5", 1, "0.5"},     {"8005551212", 0, "8005551212"},           {"0.05", 2, "0.05"},
    };
    for (const auto& c : cases) EXPECT_EQ(dec(c.in, c.places).to_string(), c.out) << c.in;
    EXPECT_DOUBLE_EQ(dec("-12.5").to_double(), -12.5);
}

TEST(Decimal, ArithmeticIsExactAndRoundsHalfAwayFromZero) {
    EXPECT_EQ((dec("0.1") + dec("0.2")).to_string(), "0.30");
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ((dec("1.25") - dec("2.5")).to_string(), "-1.25");
    EXPECT_EQ((dec("1.25") * dec("1.25")).to_string(), "1.56");  // 1.5625
    EXPECT_EQ((dec("0.05") * dec("0.5")).to_string(), "0.03");   // 0.025
    EXPECT_EQ((dec("1") / dec("3")).to_string(), "0.33");
    EXPECT_EQ((dec("2") / dec("3")).to_string(), "0.67");
    EXPECT_EQ((dec("-2") / dec("3")).to_string(), "-0.67");
    // Division by zero gives zero and does not throw.
    EXPECT_EQ((dec("5") / dec("0")).to_string(), "0.00");
    // A sum takes the larger count of places of its operands, and comparisons go by value, so 2.50
    // equals 2.5.
    EXPECT_EQ((dec("1.5", 1) + dec("0.25", 2)).places(), 2);
    EXPECT_LT(dec("1.99"), dec("2", 0));
    EXPECT_EQ(compare(dec("2.50"), dec("2.5", 1)), 0);
    EXPECT_EQ((-dec("4.5")).to_string(), "-4.50");
}

TEST(Decimal, AssignmentKeepsTheShapeAndItsLowDigits) {
    rt::Decimal size(7, 2);  // a 4-byte field of server storage
    size.assign(dec("12345.678", 3));
    EXPECT_EQ(size.to_string(), "12345.68");
    EXPECT_FALSE(size.overflowed());
    size.assign(dec("99999.99"));
    EXPECT_FALSE(size.overflowed());
    // Seven digits with two places hold up to 99999.99. 100000.00 is 10000000 units, whose low
    // seven digits are all zero. In the same way 123456.789 rounds to 12345679 units and keeps
    // 2345679, shown as 23456.79.
    size.assign(dec("100000.00"));
    EXPECT_TRUE(size.overflowed());
    EXPECT_EQ(size.to_string(), "0.00");
    size.assign(123456.789);
    EXPECT_TRUE(size.overflowed());
    EXPECT_EQ(size.to_string(), "23456.79");
    // An assignment that fits clears the overflow flag left by the one before.
    size.assign(-1.005);
    EXPECT_EQ(size.to_string(), "-1.01");
    EXPECT_FALSE(size.overflowed());
}

TEST(Decimal, LoadsAndStoresPackedFields) {
    unsigned char phone[6];
    const auto number = rt::Decimal::from_units(rt::decimal_digits(6), 0, 8005551212LL);
    ASSERT_TRUE(number.store(phone, 6));
    EXPECT_EQ(rt::Decimal::load(phone, 6, 0), number);
    EXPECT_EQ(rt::Decimal::load(phone, 6, 0).to_string(), "8005551212");

    unsigned char size[4];
    ASSERT_TRUE(dec("-12345.67").store(size, 4));
    EXPECT_EQ(rt::Decimal::load(size, 4, 2).to_string(), "-12345.67");
    EXPECT_FALSE(dec("123456.78").store(size, 4));  // 8 digits in a 7-digit field
}
