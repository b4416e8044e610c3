#include "runtime/values/datetime.h"

namespace rt {

Date today() { return 0; }
Time clock() { return 0; }
void set_time_source(std::function<std::chrono::system_clock::time_point()>) {}
Date date(int, int, int) { return 0; }
int day(Date) { return 0; }
int month(Date) { return 0; }
int year(Date) { return 0; }
int weekday(Date d) { return d % 7; }
bool is_leap_year(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int days_in_month(int, int) { return 0; }
Time time_of(int, int, int, int) { return 0; }
int hours(Time) { return 0; }
int minutes(Time) { return 0; }
int seconds(Time) { return 0; }
int hundredths(Time) { return 0; }
int century_window(int yy) { return 2000 + yy; }

}  // namespace rt
