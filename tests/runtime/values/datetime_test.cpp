/*
 * Checks dates, times and the clock, all held as plain numbers in which 0 means none. A date
 * counts days with 1 January 1601 as 1, and a time counts hundredths of a second with midnight as
 * 1. The calendar tests need no clock; the last test installs its own time source and zone, and
 * takes the source out again at the end.
 */
#include "runtime/values/datetime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

namespace {
// Taken before main(), as a namespace-scope constant of another file would be.
const rt::Date kBeforeMain = rt::date(12, 13, 2026);
}  // namespace

// C++ leaves the order of initialisation between source files open. If date() relied on a table
// built at start-up elsewhere, a constant like this one could be computed before the table was
// ready.
TEST(Dates, ADateTakenBeforeMainIsTheSameAsOneTakenAfter) {
    EXPECT_EQ(kBeforeMain, rt::date(12, 13, 2026));
    EXPECT_NE(kBeforeMain, 0);
}

// Day 1 was a Monday, so the remainder by 7 is the weekday with Sunday as 0.
TEST(Dates, WeekdayIsTheRemainderModSeven) {
    struct Case {
        int m, d, y, weekday;
    };
    const Case cases[] = {
        {1, 1, 1601, 1}, {1, 1, 1900, 1}, {1, 1, 1970, 4}, {1, 1, 2000, 6},
        {2, 29, 2000, 2}, {2, 29, 2024, 4}, {12, 13, 2026, 0}, {12, 31, 9999, 5},
    };
    for (const auto& c : cases) {
        const rt::Date d = rt::date(c.m, c.d, c.y);
        EXPECT_EQ(rt::weekday(d), c.weekday) << c.m << "/" << c.d << "/" << c.y;
        EXPECT_EQ(d % 7, c.weekday);
    }
    EXPECT_EQ(rt::date(1, 1, 1601), 1);
}

TEST(Dates, EveryDayFollowsTheOneBefore) {
    // Walk day by day across leap and common years, month and year ends.
    rt::Date d = rt::date(1, 1, 1896);
    // A second calendar, stepped by hand, to compare with the one under test. The years include
    // 1900 and 2100, which are common, and 2000, which is leap. The checks are fatal because one
    // wrong day would shift all that follow.
    int y = 1896, m = 1, dd = 1;
    for (; y <= 2104; ++d) {
        ASSERT_EQ(rt::year(d), y);
        ASSERT_EQ(rt::month(d), m);
        ASSERT_EQ(rt::day(d), dd);
        ASSERT_EQ(rt::date(m, dd, y), d);
        ASSERT_EQ(rt::weekday(d + 1), (rt::weekday(d) + 1) % 7);
        if (++dd > rt::days_in_month(m, y)) {
            dd = 1;
            if (++m > 12) {
                m = 1;
                ++y;
            }
        }
    }
}

TEST(Dates, LeapYearsFollowTheGregorianRule) {
    struct Case {
        int year;
        bool leap;
    };
    for (const auto& c : {Case{1900, false}, Case{2000, true}, Case{2024, true}, Case{2023, false}, Case{2100, false},
                          Case{1600, true}, Case{2400, true}, Case{1996, true}}) {
        EXPECT_EQ(rt::is_leap_year(c.year), c.leap) << c.year;
        EXPECT_EQ(rt::days_in_month(2, c.year), c.leap ? 29 : 28) << c.year;
    }
    // The step from 28 February to 1 March is one day in 1900 and two in 2000, where the 29th lies
    // between.
    EXPECT_EQ(rt::date(3, 1, 1900) - rt::date(2, 28, 1900), 1);
    EXPECT_EQ(rt::date(3, 1, 2000) - rt::date(2, 28, 2000), 2);
    EXPECT_EQ(rt::days_in_month(4, 2024), 30);
    EXPECT_EQ(rt::days_in_month(12, 2024), 31);
    EXPECT_EQ(rt::days_in_month(0, 2024), 0);
    EXPECT_EQ(rt::days_in_month(13, 2024), 0);
}

TEST(Dates, MonthAndDayOverflowCarry) {
    struct Case {
        int m, d, y;
        int em, ed, ey;
    };
    // Month and day may lie outside their ranges and are carried: month 25 of 2024 is 24 months
    // after January 2024, so January 2026; day 0 is the last day of the month before; 29 February
    // 1900 becomes 1 March.
    const Case cases[] = {
        {13, 1, 2024, 1, 1, 2025},  {0, 1, 2024, 12, 1, 2023},  {3, 0, 2024, 2, 29, 2024}, {3, 0, 2023, 2, 28, 2023},
        {1, 32, 2024, 2, 1, 2024},  {12, 32, 2023, 1, 1, 2024}, {2, 29, 1900, 3, 1, 1900}, {25, 1, 2024, 1, 1, 2026},
        {-1, 1, 2024, 11, 1, 2023}, {1, 0, 2024, 12, 31, 2023}, {1, 366, 2024, 12, 31, 2024},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rt::date(c.m, c.d, c.y), rt::date(c.em, c.ed, c.ey)) << c.m << "/" << c.d << "/" << c.y;
}

// The valid range runs from 1601 to 9999. Outside it date() gives 0, and so do the functions that
// take a date apart.
TEST(Dates, OutsideTheRangeIsNoDate) {
    EXPECT_EQ(rt::date(12, 31, 1600), 0);
    EXPECT_EQ(rt::date(1, 1, 10000), 0);
    EXPECT_EQ(rt::date(1, 1, 24), 0);  // no century window here
    EXPECT_GT(rt::date(12, 31, 9999), 0);
    EXPECT_EQ(rt::day(0), 0);
    EXPECT_EQ(rt::month(-3), 0);
    EXPECT_EQ(rt::year(rt::date(12, 31, 9999) + 1), 0);
}

TEST(Times, HundredthsFromMidnightCountedFromOne) {
    EXPECT_EQ(rt::time_of(0, 0), 1);
    EXPECT_EQ(rt::time_of(23, 59, 59, 99), rt::time_per_day);
    // 13:05:30 is 47130 seconds, so 4713000 hundredths; 25 more and the 1 for midnight make
    // 4713026. Unlike dates, hours and minutes out of range are refused, not carried.
    EXPECT_EQ(rt::time_of(13, 5, 30, 25), 4713026);
    EXPECT_EQ(rt::time_of(24, 0), 0);
    EXPECT_EQ(rt::time_of(12, 60), 0);
    EXPECT_EQ(rt::time_of(-1, 0), 0);
    const rt::Time t = rt::time_of(13, 5, 30, 25);
    EXPECT_EQ(rt::hours(t), 13);
    EXPECT_EQ(rt::minutes(t), 5);
    EXPECT_EQ(rt::seconds(t), 30);
    EXPECT_EQ(rt::hundredths(t), 25);
    EXPECT_EQ(rt::hours(0), 0);
    EXPECT_EQ(rt::hours(rt::time_per_day + 1), 0);
}

TEST(Clock, TodayAndClockFollowTheTimeSourceInLocalTime) {
    setenv("TZ", "EST5", 1);  // five hours behind UTC, no summer time
    tzset();
    using namespace std::chrono;
    // 02:30:01.25 UTC on 1 March is 21:30:01.25 on 29 February in this zone, so both the day and
    // the hour have to be converted.
    rt::set_time_source([] { return sys_days{year{2024} / 3 / 1} + hours{2} + minutes{30} + milliseconds{1250}; });
    EXPECT_EQ(rt::today(), rt::date(2, 29, 2024));  // still the day before, locally
    EXPECT_EQ(rt::clock(), rt::time_of(21, 30, 1, 25));

    rt::set_time_source([] { return sys_days{year{2026} / 12 / 13} + hours{19}; });
    // Two-digit years fall in the hundred years that end 20 years after the current one: in 2026
    // that is 1947 to 2046.
    EXPECT_EQ(rt::century_window(46), 2046);
    EXPECT_EQ(rt::century_window(47), 1947);
    EXPECT_EQ(rt::century_window(0), 2000);
    EXPECT_EQ(rt::century_window(99), 1999);

    // An empty source brings back the real clock, so later tests in this process do not keep the
    // fixed one. From here on only ranges can be checked.
    rt::set_time_source({});
    const rt::Date now = rt::today();
    EXPECT_GE(rt::year(now), 2024);
    EXPECT_GE(rt::clock(), 1);
    EXPECT_LE(rt::clock(), rt::time_per_day);
}
