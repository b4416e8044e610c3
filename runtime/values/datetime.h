#pragma once
// Dates are day numbers: 1 is Monday 1 January 1601, the first day of a
// 400-year Gregorian cycle, so the remainder mod 7 is the weekday (0 Sunday)
// and consecutive days have consecutive numbers; 0 means no date. Dates run
// to 31 December 9999. Times are hundredths of a second since midnight
// counted from 1 (1 = 00:00:00.00, 8640000 = 23:59:59.99); 0 means no time.
#include <chrono>
#include <cstdint>
#include <functional>

namespace rt {

using Date = std::int32_t;
using Time = std::int32_t;

constexpr int first_year = 1601;
constexpr int last_year = 9999;
constexpr Time time_per_day = 8640000;  // hundredths in a day

// The local date and time of day of the time source.
Date today();
Time clock();
// The time source's point in time, for what records a moment (a table's
// last write) so that today() and clock() see it as they see now.
std::chrono::system_clock::time_point now();

// Fixes what today() and clock() see (tests and the headless driver);
// an empty function restores the real clock. Either way the point is read
// in the local time zone.
void set_time_source(std::function<std::chrono::system_clock::time_point()> source);

// A date from its parts. Month and day overflow carry either way:
// date(13, 1, 2024) is 1 January 2025, date(0, 1, 2024) 1 December 2023,
// date(3, 0, 2024) 29 February 2024, date(1, 32, 2024) 1 February 2024.
// Years are taken as they stand (no century window). 0 when the result
// lies outside first_year..last_year.
Date date(int month, int day, int year);
int day(Date d);      // 1..31; 0 for no date or one out of range
int month(Date d);    // 1..12; 0 likewise
int year(Date d);     // 0 likewise
int weekday(Date d);  // 0 Sunday .. 6 Saturday (d mod 7, taken non-negative)

bool is_leap_year(int year);             // Gregorian: 1900 no, 2000 yes, 2024 yes
int days_in_month(int month, int year);  // 0 for a month outside 1..12

// A time from its parts; 0 when a part is out of range (hours 0..23,
// minutes and seconds 0..59, hundredths 0..99).
Time time_of(int hours, int minutes, int seconds = 0, int hundredths = 0);
int hours(Time t);  // parts of a time; 0 for no time or one out of range
int minutes(Time t);
int seconds(Time t);
int hundredths(Time t);

// The one century window for two-digit years typed on entry: yy is taken in
// the hundred years that end 20 years after today()'s year. In 2026, "46" is
// 2046, "47" is 1947 and "00" is 2000.
int century_window(int two_digit_year);

}  // namespace rt
