// The month calendar, driven as a person uses it: keys, spins, clicks on the
// day cells, the range box; and what it hands back to the form.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/services/calendar.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"

namespace {

namespace tc = tincalendar;
using rt::testing::Driver;
using rt::testing::WindowHandle;

// The calendar opened on `date` from a procedure on thread 1.
class Calendar {
public:
    explicit Calendar(rt::Date date) {
        d.start([this, date] { result = TINCALENDARSTYLE1(date); });
        w = d.window_of_thread(1);
    }

    std::string title() const { return w.title(); }
    std::string cell(int n) const { return w.text(tc::STRING(n)); }
    std::vector<std::string> cells() const {
        std::vector<std::string> out;
        for (int n = 1; n <= tc::CELLS; ++n) out.push_back(cell(n));
        return out;
    }
    // The highlighted cell; 0 when none is.
    int highlighted() const {
        int found = 0;
        for (int n = 1; n <= tc::CELLS; ++n)
            if (w.control(tc::REGION(n)).def.fill_color == tc::HIGHLIGHT) {
                EXPECT_EQ(found, 0) << "two cells highlighted";
                found = n;
            }
        return found;
    }
    // A key pressed wherever the focus is.
    void key(int k) { w.key(w.focus(), k); }
    // A spin's arrow clicked.
    void step(int spin, int by) { w.step(spin, by); }
    // Clicks the cell showing `day`.
    void click_day(int day) {
        for (int n = 1; n <= tc::CELLS; ++n)
            if (!cell(n).empty() && std::stoi(cell(n)) == day) return w.press(tc::REGION(n));
        ADD_FAILURE() << "no cell shows " << day;
    }
    // The window lives on the procedure's stack: ask the runtime, not the handle.
    bool open() const { return !d.titles().empty(); }

    Driver d;
    WindowHandle w;
    std::optional<rt::Date> result;
};

// A date told as "m/d/yyyy" in failure messages.
std::string text(rt::Date v) {
    return std::to_string(rt::month(v)) + "/" + std::to_string(rt::day(v)) + "/" + std::to_string(rt::year(v));
}

TEST(Calendar, OpensWithoutADateOnTodayAndEscReturnsToday) {
    Calendar c(0);  // the driver's today: Monday 5 January 2026
    EXPECT_EQ(c.title(), "January 2026");
    // 1 January 2026 is a Thursday: the fifth cell.
    EXPECT_EQ(c.cell(4), "");
    EXPECT_EQ(c.cell(5), "1");
    EXPECT_EQ(c.cell(9), " 5");
    EXPECT_EQ(c.highlighted(), 9);
    c.key(rt::key::Esc);
    EXPECT_FALSE(c.open());
    ASSERT_TRUE(c.result);
    EXPECT_EQ(text(*c.result), "1/5/2026");
}

TEST(Calendar, GridFillsFromTheWeekdayOfTheFirstToTheLastDay) {
    struct Case {
        int month, year;
        int first_cell;  // the cell of the 1st
        int days;
    };
    const Case cases[] = {
        {1, 2022, 7, 31},   // a Saturday first and 31 days: cells 7 to 37
        {2, 2015, 1, 28},   // a Sunday first: four full rows
        {2, 1900, 5, 28},   // divisible by 4 but not a leap year
        {2, 2000, 3, 29},
        {2, 2001, 5, 28},
        {2, 2024, 5, 29},
        {12, 2099, 3, 31},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.month) + "/" + std::to_string(k.year));
        Calendar c(rt::date(k.month, 15, k.year));
        auto cells = c.cells();
        for (int n = 1; n <= tc::CELLS; ++n) {
            int day = n - k.first_cell + 1;
            std::string want;
            if (day >= 1 && day <= k.days) {
                if (n > 7 && day < 10) want = " ";
                want += std::to_string(day);
            }
            EXPECT_EQ(cells[n - 1], want) << "cell " << n;
        }
        c.w.close();
    }
}

TEST(Calendar, TheLastDayShownInFebruary1900IsThe28th) {
    Calendar c(rt::date(2, 10, 1900));
    EXPECT_EQ(c.title(), "February 1900");
    int last = 0;
    for (int n = 1; n <= tc::CELLS; ++n)
        if (!c.cell(n).empty()) last = n;
    c.w.press(tc::REGION(last));
    ASSERT_TRUE(c.result);
    EXPECT_EQ(text(*c.result), "2/28/1900");
}

TEST(Calendar, KeysMoveByMonthAndYearAcrossYearEnds) {
    Calendar c(rt::date(1, 20, 2010));
    c.key(rt::key::Left);
    EXPECT_EQ(c.title(), "December 2009");
    c.key(rt::key::Up);
    EXPECT_EQ(c.title(), "November 2009");
    c.key(rt::key::Right);
    c.key(rt::key::Down);
    EXPECT_EQ(c.title(), "January 2010");
    c.key(rt::key::PageDown);
    EXPECT_EQ(c.title(), "January 2011");
    c.key(rt::key::PageUp);
    c.key(rt::key::PageUp);
    EXPECT_EQ(c.title(), "January 2009");
    // The grid follows: 1 January 2009 is a Thursday.
    EXPECT_EQ(c.cell(5), "1");
    EXPECT_EQ(c.highlighted(), 24);  // the 20th
}

TEST(Calendar, HighlightFollowsThePassedDayIntoMonthsThatHaveIt) {
    Calendar c(rt::date(1, 31, 2026));
    EXPECT_EQ(c.cell(c.highlighted()), "31");
    c.key(rt::key::Right);
    EXPECT_EQ(c.title(), "February 2026");
    EXPECT_EQ(c.highlighted(), 0);
    c.key(rt::key::Right);
    EXPECT_EQ(c.title(), "March 2026");
    EXPECT_EQ(c.cell(c.highlighted()), "31");
    c.key(rt::key::PageDown);  // March 2027: the highlight is the 31st there too
    EXPECT_EQ(c.cell(c.highlighted()), "31");
    c.key(rt::key::Esc);
    EXPECT_EQ(text(*c.result), "1/31/2026");  // backing out gives the date passed, not the one shown
}

TEST(Calendar, YearsBefore1801ShowTheBoxAndStayAt1801) {
    Calendar c(rt::date(1, 10, 1801));
    c.key(rt::key::PageUp);
    auto box = c.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Date Out Of Range");
    EXPECT_EQ(box.text, "You cannot use the calendar for\ndates before the year 1801");
    EXPECT_EQ(box.icon, rt::Icon::Information);
    EXPECT_EQ(c.title(), "January 1801");
    // A month back from January 1801 falls into 1800: the year is put back, the month stays December.
    c.key(rt::key::Left);
    c.d.answer_message(rt::button::Ok);
    EXPECT_EQ(c.title(), "December 1801");
}

TEST(Calendar, YearsAfter2099ShowTheBoxAndStayAt2099) {
    Calendar c(rt::date(12, 10, 2099));
    c.key(rt::key::PageDown);
    auto box = c.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Date Out Of Range");
    EXPECT_EQ(box.text, "You cannot use the calendar for\ndates after the year 2099");
    EXPECT_EQ(c.title(), "December 2099");
    c.key(rt::key::Right);
    c.d.answer_message(rt::button::Ok);
    EXPECT_EQ(c.title(), "January 2099");
    c.step(tc::YEARNUMBER, +1);  // the spin goes past the end too
    c.d.answer_message(rt::button::Ok);
    EXPECT_EQ(c.title(), "January 2099");
    EXPECT_EQ(c.w.text(tc::YEARNUMBER), "2099");
}

TEST(Calendar, SpinsMoveAndAreNormalised) {
    Calendar c(rt::date(12, 3, 2025));
    c.step(tc::MONTHNUMBER, +1);
    EXPECT_EQ(c.title(), "January 2026");
    EXPECT_EQ(c.w.text(tc::MONTHNUMBER), " 1");
    c.step(tc::MONTHNUMBER, -1);
    EXPECT_EQ(c.title(), "December 2025");
    EXPECT_EQ(c.w.text(tc::YEARNUMBER), "2025");
    c.step(tc::YEARNUMBER, +1);
    EXPECT_EQ(c.title(), "December 2026");
    EXPECT_EQ(c.highlighted(), 5);  // 1 December 2026 is a Tuesday; the 3rd is cell 5
}

TEST(Calendar, AValueTypedIntoASpinTakesEffectAtTheNextMove) {
    Calendar c(rt::date(1, 5, 2026));
    c.w.type(tc::YEARNUMBER, "2030");
    EXPECT_EQ(c.title(), "January 2026");
    EXPECT_EQ(c.cell(5), "1");
    c.key(rt::key::Right);
    EXPECT_EQ(c.title(), "February 2030");
    c.w.type(tc::MONTHNUMBER, "9");
    c.key(rt::key::Left);
    EXPECT_EQ(c.title(), "August 2030");
}

TEST(Calendar, AClickOnADayReturnsThatDayOfTheMonthShown) {
    Calendar c(rt::date(1, 5, 2026));
    c.key(rt::key::Right);
    c.key(rt::key::PageDown);
    c.click_day(14);
    EXPECT_FALSE(c.open());
    ASSERT_TRUE(c.result);
    EXPECT_EQ(text(*c.result), "2/14/2027");
}

TEST(Calendar, BlankCellsTakeNoClickAndOtherWaysOutReturnThePassedDate) {
    {
        Calendar c(rt::date(3, 9, 2026));  // 1 March 2026 is a Sunday: cells 32 to 37 are blank
        c.w.press(tc::REGION(37));
        EXPECT_TRUE(c.open());
        EXPECT_FALSE(c.result);
        c.key(rt::key::Right);
        c.w.key(tc::REGION(20), rt::key::MouseRight);
        EXPECT_FALSE(c.open());
        EXPECT_EQ(text(*c.result), "3/9/2026");
    }
    {
        Calendar c(rt::date(7, 4, 2026));
        c.key(rt::key::PageUp);
        c.w.close();
        ASSERT_TRUE(c.result);
        EXPECT_EQ(text(*c.result), "7/4/2026");
    }
}

// A form with a date field and a calendar button, as the forms that use it are built.
TEST(Calendar, AFormStoresTheDatePickedInItsDateField) {
    Driver d;
    rt::Date date = rt::date(3, 2, 2026);
    d.start([&] {
        rt::WindowDef def;
        def.title = "Form";
        int field = def.add(rt::def::entry("@d2", date));
        int calendar = def.add(rt::def::button("..."));
        rt::Window w(def);
        w.open();
        while (w.accept())
            if (w.event() == rt::Event::Accepted && w.field() == calendar) {
                date = TINCALENDARSTYLE1(date);
                w.display(field);
            }
    });
    auto form = d.window("Form");
    EXPECT_EQ(form.text(1), "03/02/2026");
    form.press(2);
    auto cal = d.window("March 2026");
    EXPECT_FALSE(form.usable());
    cal.key(cal.focus(), rt::key::Right);
    cal.press(tc::REGION(4));  // 1 April 2026 is a Wednesday
    EXPECT_FALSE(d.has_window("April 2026"));
    EXPECT_TRUE(form.usable());
    EXPECT_EQ(form.text(1), "04/01/2026");
    form.press(2);
    d.window("April 2026").key(tc::MONTHNUMBER, rt::key::Esc);
    EXPECT_EQ(form.text(1), "04/01/2026");
}

}  // namespace
