/*
 * Maps calendar dates to consecutive day numbers and back, and packs times of day into hundredths
 * counted from 1. Both conversions go through a count of days from 1 March of year 0, shifted by
 * kOrigin so that 1 January 1601 becomes day 1. The current moment comes from one replaceable
 * source, which today, clock and century_window all reach through now(). Parts that give no valid
 * date or time yield 0, and the accessors return 0 for values out of range.
 */
#include "runtime/values/datetime.h"

#include <ctime>
#include <utility>

namespace rt {

namespace {

std::function<std::chrono::system_clock::time_point()>& source() {
    // Created on first use, so it exists even when another file's static initialiser asks for the
    // time.
    static std::function<std::chrono::system_clock::time_point()> s;
    return s;
}

// Days from 1 March of year 0 (proleptic Gregorian) by the era method:
// 400-year eras of 146097 days, with the year starting in March so the
// leap day falls last.
constexpr std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // January and February belong to the year that began the March before.
    y -= m <= 2;
    // Subtracting 399 makes the truncating division round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March becomes 0 and February 11.
    const int mp = (m + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before the month: 31 for April (mp 1), 61 for May
    // (mp 2).
    const std::int64_t doy = (153 * mp + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
}

struct Civil {
    int y, m, d;
};

Civil civil_from_days(std::int64_t z) {
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365, which keeps the last day of a leap year from
    // spilling into the next; the result is 0..399.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 10 and 11 of the March year are January and February, so the calendar year is one
    // higher.
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

// Constant-initialised, so dates computed before main() are right too.
constexpr std::int64_t kOrigin = days_from_civil(first_year, 1, 1) - 1;  // day 1 = 1 Jan 1601
constexpr std::int64_t kLast = days_from_civil(last_year, 12, 31) - kOrigin;

bool in_range(Date d) { return d >= 1 && d <= kLast; }

std::tm local(std::chrono::system_clock::time_point now) {
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Rounds toward minus infinity where C++ truncates: -1 / 12 gives -1, so month 0 falls in the
// previous year.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::chrono::system_clock::time_point now() {
    const auto& src = source();
    return src ? src() : std::chrono::system_clock::now();
}

void set_time_source(std::function<std::chrono::system_clock::time_point()> s) { source() = std::move(s); }

Date today() {
    const std::tm tm = local(now());
    return date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
}

Time clock() {
    const auto point = now();
    const std::tm tm = local(point);
    const auto since_epoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch()).count();
    // The double remainder keeps the fraction non-negative before 1970: -10 ms gives 990, so 99
    // hundredths.
    const int centis = static_cast<int>(((since_epoch % 1000) + 1000) % 1000 / 10);
    // A leap second (tm_sec 60) is kept inside the day.
    return time_of(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec, centis);
}

Date date(int month, int day, int year) {
    const std::int64_t m0 = static_cast<std::int64_t>(month) - 1;
    const std::int64_t y = year + floor_div(m0, 12);
    const int m = static_cast<int>(m0 - floor_div(m0, 12) * 12) + 1;
    // One year of slack on both sides lets the day carry back into range: date(12, 32, 1600) is 1
    // January 1601, day 1. The final test on n decides.
    if (y < first_year - 1 || y > last_year + 1) return 0;
    const std::int64_t n = days_from_civil(y, m, 1) - kOrigin + (static_cast<std::int64_t>(day) - 1);
    return (n >= 1 && n <= kLast) ? static_cast<Date>(n) : 0;
}

int day(Date d) { return in_range(d) ? civil_from_days(d + kOrigin).d : 0; }
int month(Date d) { return in_range(d) ? civil_from_days(d + kOrigin).m : 0; }
int year(Date d) { return in_range(d) ? civil_from_days(d + kOrigin).y : 0; }
int weekday(Date d) { return static_cast<int>(((d % 7) + 7) % 7); }

bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int m, int y) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) return 0;
    return m == 2 && is_leap_year(y) ? 29 : kDays[m - 1];
}

Time time_of(int h, int m, int s, int c) {
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59 || c < 0 || c > 99) return 0;
    // The added 1 keeps midnight apart from 0, which means no time; the accessors subtract it
    // again.
    return ((h * 60 + m) * 60 + s) * 100 + c + 1;
}

int hours(Time t) { return t >= 1 && t <= time_per_day ? (t - 1) / 360000 : 0; }
int minutes(Time t) { return t >= 1 && t <= time_per_day ? (t - 1) / 6000 % 60 : 0; }
int seconds(Time t) { return t >= 1 && t <= time_per_day ? (t - 1) / 100 % 60 : 0; }
int hundredths(Time t) { return t >= 1 && t <= time_per_day ? (t - 1) % 100 : 0; }

int century_window(int yy) {
    const int top = year(today()) + 20;
    // Steps back from top to the nearest year ending in yy. With top 2046, yy 47 gives (2046 - 47)
    // % 100 = 99, so 1947; yy 46 gives 0 and stays 2046.
    return top - ((top - yy) % 100 + 100) % 100;
}

}  // namespace rt
