/*
 * Shows one month as a grid of clickable days and answers the date picked. Keys and spins change
 * only the month and year numbers; refresh then brings them into range and rebuilds title, grid
 * and highlight from them. The cell texts are also the data: cell_day reads the day number back
 * from them for filling the grid, highlighting and clicks.
 */
#include "common/services/calendar.h"

#include <array>
#include <string>
#include <vector>

#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace tc = tincalendar;
using tc::CELLS;
using tc::REGION;
using tc::HIGHLIGHT;
namespace def = rt::def;

// Colours hold blue, green and red from the high byte to the low one, so red is the lowest byte.
constexpr long kRed = 0x0000FF;
constexpr long kNavy = 0x800000;
constexpr long kMaroon = 0x000080;

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};

// Alerted on the window, so they move the calendar wherever the focus is.
const std::vector<int> kAlerts = {rt::key::Left,   rt::key::Up,       rt::key::Right, rt::key::Down,
                                  rt::key::PageUp, rt::key::PageDown, rt::key::Esc,   rt::key::MouseRight};

// Lives for one run of the window. MONTHNUMBER must be 1 to 12 whenever the title or the grid is
// built, since it indexes the month names.
class Calendar {
public:
    explicit Calendar(rt::Date date) : PASSEDDATE(date) {}

    rt::Date run();

private:
    rt::WindowDef window();
    void SETWINDOWTITLE();
    void ASSIGNALLSTRINGS();
    void HIGHLIGHTPASSEDDATE();
    void CLEARHIGHLIGHT();
    void CHECKRANGE();
    void refresh();
    int cell_day(int cell) const;

    rt::Date PASSEDDATE = 0;
    int MONTHNUMBER = 0;
    int YEARNUMBER = 0;
    int days_in_month = 0;
    std::array<std::string, CELLS> strings;
    rt::Window* w = nullptr;
};

// The regions are added in one unbroken row, which lets run() turn a control number into a cell by
// subtraction; the day texts follow as controls of their own.
rt::WindowDef Calendar::window() {
    rt::WindowDef d;
    d.title = "Calendar";
    d.at = rt::Rect{0, 0, 121, 80};
    d.flags = rt::Modal | rt::Centered | rt::SystemMenu;
    d.alerts = kAlerts;

    static constexpr const char* heads[] = {"Su", "Mo", "Tu", "We", "Th", "Fr", "Sa"};
    for (int c = 0; c < 7; ++c) {
        auto head = def::string(heads[c]);
        head.place(4 + 12 * c, 2, 10, 8);
        head.text_color = (c == 0 || c == 6) ? kRed : kNavy;
        d.add(head);
    }
    auto month_label = def::string("Month");
    month_label.place(88, 11, 32, 8).text_color = kMaroon;
    d.add(month_label);
    auto year_label = def::string("Year");
    year_label.place(88, 38, 32, 8).text_color = kMaroon;
    d.add(year_label);

    // Neither spin has bounds: the refresh normalises the month and keeps the year in range.
    auto month = def::spin("@n_2", MONTHNUMBER, 0, 0, 1);
    month.place(88, 20, 32, 12);
    d.add(month);
    auto year = def::spin("@n_4", YEARNUMBER, 0, 0, 1);
    year.place(88, 47, 32, 12);
    d.add(year);

    for (int cell = 0; cell < CELLS; ++cell) {
        auto r = def::region();
        // Seven cells to a row: the ninth cell, index 8, lands in column 1 of row 1, at 16, 22.
        r.place(4 + 12 * (cell % 7), 11 + 11 * (cell / 7), 10, 10);
        d.add(r);
    }
    for (int cell = 0; cell < CELLS; ++cell) {
        auto s = def::string("@s2", strings[cell]);
        s.place(5 + 12 * (cell % 7), 12 + 11 * (cell / 7), 9, 8);
        // Lets the fill colour of the region behind the text show as the highlight.
        s.transparent = true;
        d.add(s);
    }
    return d;
}

void Calendar::SETWINDOWTITLE() {
    std::string title = kMonthNames[MONTHNUMBER - 1];
    title += ' ';
    title += std::to_string(YEARNUMBER);
    w->props().title = std::move(title);
}

// The grid follows the calendar of the dates themselves, so February has 29
// days only in a leap year (1900 has 28) and every day shown can be returned.
void Calendar::ASSIGNALLSTRINGS() {
    days_in_month = rt::days_in_month(MONTHNUMBER, YEARNUMBER);
    // Counts the blank cells before the 1st, Sunday being 0. If the month starts on a Wednesday,
    // cells 1 to 3 stay blank and cell 4 shows 1. At most 6 blanks and 31 days give the 37 cells.
    int first = rt::weekday(rt::date(MONTHNUMBER, 1, YEARNUMBER));
    int n = 0;
    for (int cell = 1; cell <= 7; ++cell) strings[cell - 1] = cell <= first ? std::string() : std::to_string(++n);
    for (int cell = 8; cell <= CELLS; ++cell) {
        // Each later cell continues from the one before it. After the last day the first blank
        // reads as 0, which keeps the rest blank too.
        int previous = cell_day(cell - 1);
        if (previous > 0 && previous < days_in_month) {
            std::string s;
            if (previous + 1 < 10) s += ' ';
            s += std::to_string(previous + 1);
            strings[cell - 1] = std::move(s);
        } else {
            strings[cell - 1].clear();
        }
    }
}

// The day number shown in cell `cell` (1..37); 0 when the cell is blank.
int Calendar::cell_day(int cell) const {
    // Only digits are read, so the space padding a one-digit day does not matter.
    const std::string& s = strings[cell - 1];
    int v = 0;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') v = v * 10 + (ch - '0');
    return v;
}

void Calendar::HIGHLIGHTPASSEDDATE() {
    int d = rt::day(PASSEDDATE);
    // The day number is marked in whatever month is shown, not just the passed date's own; a
    // passed 31st has no mark in a month of 30 days.
    if (d > days_in_month) return;
    for (int cell = 1; cell <= CELLS; ++cell)
        if (cell_day(cell) == d) {
            w->control(REGION(cell)).def.fill_color = HIGHLIGHT;
            return;
        }
}

// Finds the marked cell by its colour, as its position is not stored. It must run before a new
// mark is set, because it stops at the first one found.
void Calendar::CLEARHIGHLIGHT() {
    for (int cell = 1; cell <= CELLS; ++cell)
        if (w->control(REGION(cell)).def.fill_color == HIGHLIGHT) {
            w->control(REGION(cell)).def.fill_color = -1;
            return;
        }
}

// Brings the year back to the nearest limit before the message appears; the month is left alone.
void Calendar::CHECKRANGE() {
    const char* text = nullptr;
    if (YEARNUMBER < tc::FIRST_YEAR) {
        YEARNUMBER = tc::FIRST_YEAR;
        text = "You cannot use the calendar for\ndates before the year 1801";
    } else if (YEARNUMBER > tc::LAST_YEAR) {
        YEARNUMBER = tc::LAST_YEAR;
        text = "You cannot use the calendar for\ndates after the year 2099";
    }
    if (text) rt::message(text, "Date Out Of Range", rt::Icon::Information, rt::button::Ok);
}

void Calendar::refresh() {
    // Moves one month past either end carry into the year, so December and one month on is January
    // of the next year. This comes before the range check because the carry itself can leave the
    // range: from December of the last year the calendar goes to January of that same year.
    if (MONTHNUMBER > 12) {
        MONTHNUMBER = 1;
        ++YEARNUMBER;
    } else if (MONTHNUMBER < 1) {
        MONTHNUMBER = 12;
        --YEARNUMBER;
    }
    CHECKRANGE();
    SETWINDOWTITLE();
    CLEARHIGHLIGHT();
    ASSIGNALLSTRINGS();
    HIGHLIGHTPASSEDDATE();
}

rt::Date Calendar::run() {
    rt::Window window_(window());
    w = &window_;
    window_.open();
    if (PASSEDDATE == 0) PASSEDDATE = rt::today();
    MONTHNUMBER = rt::month(PASSEDDATE);
    YEARNUMBER = rt::year(PASSEDDATE);
    if (MONTHNUMBER == 0) {  // a date outside the runtime's calendar: start from today
        PASSEDDATE = rt::today();
        MONTHNUMBER = rt::month(PASSEDDATE);
        YEARNUMBER = rt::year(PASSEDDATE);
    }
    SETWINDOWTITLE();
    ASSIGNALLSTRINGS();
    HIGHLIGHTPASSEDDATE();

    // The answer when the window is closed without a pick: the passed date, or today if that was 0
    // or unusable.
    rt::Date result = PASSEDDATE;
    while (window_.accept()) {
        switch (window_.event()) {
        case rt::Event::AlertKey:
            switch (window_.keycode()) {
            case rt::key::Left: case rt::key::Up: --MONTHNUMBER; refresh(); break;
            case rt::key::Right: case rt::key::Down: ++MONTHNUMBER; refresh(); break;
            case rt::key::PageUp: --YEARNUMBER; refresh(); break;
            case rt::key::PageDown: ++YEARNUMBER; refresh(); break;
            case rt::key::Esc: case rt::key::MouseRight: window_.post(rt::Event::CloseWindow); break;
            default: break;
            }
            break;
        case rt::Event::NewSelection:
            // Spinning changes the numbers without any check, so a month of 13 or 0 is put right
            // here.
            if (window_.field() == tc::MONTHNUMBER || window_.field() == tc::YEARNUMBER) refresh();
            break;
        case rt::Event::Accepted:
            if (window_.field() >= REGION(1) && window_.field() <= REGION(CELLS)) {
                int d = cell_day(window_.field() - REGION(1) + 1);
                // A click on a blank cell reads as day 0 and leaves the calendar open.
                if (d > 0) {
                    result = rt::date(MONTHNUMBER, d, YEARNUMBER);
                    window_.post(rt::Event::CloseWindow);
                }
            }
            break;
        default:
            break;
        }
    }
    window_.close();
    return result;
}

}  // namespace

rt::Date TINCALENDARSTYLE1(rt::Date date) { return Calendar(date).run(); }
