#pragma once
// Dates are day numbers whose remainder mod 7 is the weekday (0 Sunday), with
// day 4 = 28 December 1800 so that dates from 1 January 1801 on are positive;
// 0 means no date. Times are hundredths of a second since midnight counted
// from 1 (1 = 00:00:00.00, 8640000 = 23:59:59.99); 0 means no time.
#include <chrono>
#include <cstdint>
#include <functional>

namespace rt {

using Date = std::int32_t;
using Time = std::int32_t;

Date today();
Time clock();

// Fixes what today() and clock() see (tests and the headless driver);
// an empty function restores the real clock, in local time.
void set_time_source(std::function<std::chrono::system_clock::time_point()> source);

// A date from its parts. Month and day overflow carry: date(13, 1, 2024) is
// 1 January 2025, date(3, 0, 2024) is 29 February 2024, date(1, 32, 2024) is
// 1 February 2024. Years below 100 are taken as they stand (no window).
// 0 when the result lies before the first date (1 January 1801) or after
// 31 December 9999.
Date date(int month, int day, int year);
int day(Date d);      // 0 for no date
int month(Date d);
int year(Date d);
int weekday(Date d);  // 0 Sunday .. 6 Saturday

bool is_leap_year(int year);              // Gregorian: 1900 no, 2000 yes
int days_in_month(int month, int year);   // 0 for a month outside 1..12

// A time from its parts (hours 0..23 ...); 0 when a part is out of range.
Time time_of(int hours, int minutes, int seconds, int hundredths = 0);
int hours(Time t);
int minutes(Time t);
int seconds(Time t);
int hundredths(Time t);

// The one century window for two-digit years typed on entry: yy is taken in
// the hundred years that end 20 years after the current year (today()'s).
// In 2026: "46" is 2046, "47" is 1947, "00" is 2000.
int century_window(int two_digit_year);

}  // namespace rt
