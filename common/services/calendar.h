#pragma once
// The month calendar an update form opens beside a date field.
#include "runtime/values/datetime.h"

// Shows the month of `date` (today's when 0) and answers the date whose day
// the user clicks, or `date` itself (today when 0) when the user backs out.
// Modal on the caller's thread.
rt::Date TINCALENDARSTYLE1(rt::Date date = 0);

// Control numbers of the calendar window, for the code that drives it.
namespace tincalendar {
constexpr int HEADS = 1;          // 1..7: "Su" .. "Sa"
constexpr int MONTH_LABEL = 8;
constexpr int YEAR_LABEL = 9;
constexpr int MONTHNUMBER = 10;   // the month spin
constexpr int YEARNUMBER = 11;    // the year spin
constexpr int CELLS = 37;
constexpr int REGION(int cell) { return 11 + cell; }           // cells 1..37
constexpr int STRING(int cell) { return 11 + CELLS + cell; }

constexpr int FIRST_YEAR = 1801;
constexpr int LAST_YEAR = 2099;
constexpr long HIGHLIGHT = 0x00FFFF;  // fill of the region of the passed day (0x00BBGGRR)
}  // namespace tincalendar
