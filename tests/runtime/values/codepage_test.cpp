#include "runtime/values/codepage.h"

#include <gtest/gtest.h>

#include <string>

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const auto back = rt::from_utf8(rt::to_utf8(all));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, all);
}

TEST(CodePage, ConvertsTheCharactersOfTheCodePage) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"abc", "abc"},
        {"\x80", "\u20AC"},                // euro sign
        {"M\xFCller", "M\u00FCller"},      // ü
        {"\xE9t\xE9", "\u00E9t\u00E9"},    // été
        {"\x93quoted\x94", "\u201Cquoted\u201D"},
        {"\x8A\x9F\xA3", "\u0160\u0178\u00A3"},  // Š Ÿ £
        {"\x81", "\u0081"},                // undefined byte kept as its C1 control
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::to_utf8(c.cp1252), c.utf8);
        EXPECT_EQ(rt::from_utf8(c.utf8), std::string(c.cp1252));
    }
}

TEST(CodePage, RefusesCharactersOutsideItAndBrokenUtf8) {
    const char* refused[] = {
        "\u03A9",             // Greek capital omega
        "caf\u00E9 \u4E2D",   // a CJK character after good text
        "\U0001F600",         // outside the basic plane
        "\u0080",             // a C1 control the code page does not hold
        "\xC3",               // truncated sequence
        "\xC0\xAF",           // overlong encoding of '/'
        "\xED\xA0\x80",       // a surrogate
        "\xFF",               // never valid
        "\x80",               // lone continuation byte
        "\xE2\x82",           // truncated euro sign
    };
    for (const char* s : refused) EXPECT_FALSE(rt::from_utf8(s)) << s;
    EXPECT_EQ(rt::to_cp1252(U'\u20AC'), std::optional<char>('\x80'));
    EXPECT_FALSE(rt::to_cp1252(U'\u0100'));
}

TEST(CodePage, CaseOfAccentedLettersAndFoldedComparison) {
    struct Case {
        char lower, upper;
    };
    const Case pairs[] = {{'a', 'A'}, {'z', 'Z'}, {'\xE9', '\xC9'}, {'\xFE', '\xDE'},
                          {'\x9A', '\x8A'}, {'\x9C', '\x8C'}, {'\x9E', '\x8E'}, {'\xFF', '\x9F'}};
    for (const auto& c : pairs) {
        EXPECT_EQ(rt::upper(c.lower), c.upper);
        EXPECT_EQ(rt::lower(c.upper), c.lower);
        EXPECT_EQ(rt::fold(c.lower), rt::fold(c.upper));
    }
    // No capital in the code page, or not a letter at all: unchanged.
    for (char c : {'\xDF', '\xB5', '\x83', '\xF7', '\xD7', '1', ' ', '@'}) {
        EXPECT_EQ(rt::upper(c), c);
        EXPECT_EQ(rt::lower(c), c);
    }
    EXPECT_EQ(rt::upper("m\xFCller & co"), "M\xDCLLER & CO");
    EXPECT_EQ(rt::compare_nocase("M\xFCller", "M\xDCLLER  "), 0);
    EXPECT_LT(rt::compare_nocase("adams", "ZULU"), 0);
    EXPECT_GT(rt::compare_nocase("\xE9", "z"), 0);  // code order, unsigned
    EXPECT_LT(rt::compare_nocase("ab", "abc"), 0);
    EXPECT_GT(rt::compare_nocase("abc", "AB "), 0);
}

TEST(CodePage, CharacterClassesInCodeOrder) {
    std::string capitals, smalls, digits, letters;
    for (int b = 1; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (rt::is_upper(c)) capitals += c;
        if (rt::is_lower(c)) smalls += c;
        if (rt::is_digit(c)) digits += c;
        if (rt::is_alpha(c)) letters += c;
        EXPECT_EQ(rt::is_alnum(c), rt::is_alpha(c) || rt::is_digit(c));
    }
    EXPECT_EQ(capitals, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(smalls, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(digits, "0123456789");
    EXPECT_EQ(letters, capitals + smalls);
}
