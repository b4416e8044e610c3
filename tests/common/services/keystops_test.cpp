// Key-distribution stops: the worked example, the edge cases of the
// generators and the alphabets of the list types.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/services/keystops.h"

namespace {

// The setup fills the shared CS state and each NEXTSTRINGSTOP call moves it on, so the stops must
// be drawn in order. CS still describes this run afterwards, which the tests use.
std::vector<std::string> string_stops(std::string_view low, std::string_view high, int size, int type = 1) {
    SETUPSTRINGSTOPS(low, high, size, type);
    std::vector<std::string> s;
    for (int k = 0; k < 100; ++k) s.push_back(NEXTSTRINGSTOP());
    return s;
}

TEST(KeyStops, AdamsToZuluGivesTheStopsOfTheExample) {
    auto s = string_stops("ADAMS", "ZULU", 20);
    EXPECT_EQ(CS.SORTCHARACTERS, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(CS.STRINGROOTLEN, 0);
    // Four characters are read as base-27 digits with blank as 0: A, D, A, M give 1*19683 + 4*729
    // + 1*27 + 13 = 22639.
    EXPECT_EQ(CS.LOWVALUE, 22639);
    EXPECT_EQ(CS.HIGHVALUE, 527412);
    // The range is divided by 99 and cut: 504773 / 99 gives 5098.
    EXPECT_EQ(CS.STEPVALUE, 5098);
    EXPECT_EQ(s[0], "ADAM");
    EXPECT_EQ(s[1], "AKAH");
    EXPECT_EQ(s[2], "ARAC");
    EXPECT_EQ(s[49], "MVSK");
    EXPECT_EQ(s[98], "ZNJI");
    // Adding 99 steps would reach only 527341, so the last stop is the high value itself.
    EXPECT_EQ(s[99], "ZULU");
}

TEST(KeyStops, CommonBeginningIsTheRootAndAShorterLowValueReadsBlank) {
    auto s = string_stops("AB", "ABC", 20);
    EXPECT_EQ(CS.STRINGROOT, "AB");
    EXPECT_EQ(CS.LOWSTRING, "    ");
    EXPECT_EQ(CS.LOWVALUE, 0);
    // The high value is filled up with the last letter, the low one with blanks, so the range
    // covers everything beginning with ABC.
    EXPECT_EQ(CS.HIGHSTRING, "CZZZ");
    EXPECT_EQ(CS.HIGHVALUE, 78731);
    EXPECT_EQ(s[0], "AB    ");
    EXPECT_EQ(s[99], "ABCZZZ");
}

TEST(KeyStops, FullWidthEqualValuesGiveOneHundredEqualStops) {
    auto s = string_stops("ABCDEF", "ABCDEF", 6);
    EXPECT_EQ(CS.STEPVALUE, 0);
    for (const auto& stop : s) EXPECT_EQ(stop, "ABCDEF    ");
}

TEST(KeyStops, LowerCaseValuesAreUpperCasedUnlessTheListTypeKeepsCase) {
    auto upper = string_stops("adams", "zulu", 20);
    EXPECT_EQ(upper[0], "ADAM");
    auto kept = string_stops("adams", "zulu", 20, 1 + 8);
    EXPECT_EQ(CS.SORTCHARACTERCOUNT, 52);
    EXPECT_EQ(kept[0], "adam");
    EXPECT_EQ(kept[99], "zulu");
}

// The bits add up: 1 brings 26 letters and 4 brings 10 digits, hence 36 together.
TEST(KeyStops, ListTypeBitsChooseTheAlphabet) {
    SETUPSTRINGSTOPS("A", "B", 5, 4);
    EXPECT_EQ(CS.SORTCHARACTERS, "0123456789");
    SETUPSTRINGSTOPS("A", "B", 5, 2);
    EXPECT_EQ(CS.SORTCHARACTERCOUNT, 30);
    EXPECT_EQ(CS.SORTCHARACTERS.front(), ' ');  // ascending by code
    SETUPSTRINGSTOPS("A", "B", 5, 1 + 4);
    EXPECT_EQ(CS.SORTCHARACTERCOUNT, 36);
}

TEST(KeyStops, RealStopsSpreadEvenlyAndKeepTheEnds) {
    SETUPREALSTOPS(10, 109);
    for (int k = 1; k <= 100; ++k) EXPECT_DOUBLE_EQ(NEXTREALSTOP(), 9.0 + k);
    // The step is 49 / 99, about 0.495, so the first stops 1, 1.49, 1.99 and 2.48 cut to 1, 1, 1
    // and 2.
    SETUPREALSTOPS(1, 50);
    std::vector<long> whole;
    for (int k = 0; k < 100; ++k) whole.push_back(static_cast<long>(std::trunc(NEXTREALSTOP())));
    EXPECT_EQ(whole[0], 1);
    EXPECT_EQ(whole[1], 1);
    EXPECT_EQ(whole[2], 1);
    EXPECT_EQ(whole[3], 2);
    EXPECT_EQ(whole[99], 50);
}

}  // namespace
