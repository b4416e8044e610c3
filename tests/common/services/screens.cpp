// Pictures of the calendar and the calculator as the Qt front end draws them,
// for a person to look at: services_screens <directory> writes PNG files there.
#include <QApplication>

#include "common/services/calculator.h"
#include "common/services/calendar.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/support/screens.h"

// Runs one calendar and two calculators in a single start body, so each window opens when the one
// before it closes. The script therefore has to follow that order: a day pressed in March ends the
// calendar, and EXIT ends each calculator. Pictures are taken between the inputs.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);
    // Fixed so that the calendar opens on February 2024 whatever day the program runs.
    testsupport::fix_today(2024, 2, 14);

    front.start([] {
        TINCALENDARSTYLE1(0);
        TINCALCULATORSTYLE2();
        TINCALCULATORSTYLE2("Estimated Cost", 1250.75, 1);
    });
    screens.settle();

    namespace cal = tincalendar;
    screens.shoot("calendar-february-2024");
    screens.input(screens.top()->user_key(0, rt::key::Right));
    screens.shoot("calendar-march-2024");
    screens.input(screens.top()->user_press(cal::REGION(20)));

    namespace calc = tincalculator;
    // Keys 1 2 . 5 STORE 2 ROOT ADD 7; digit d is control ZERO + d.
    for (int b : {calc::ZERO + 1, calc::ZERO + 2, calc::DECIMAL, calc::ZERO + 5, calc::STORE, calc::ZERO + 2,
                  calc::ROOT, calc::ADD, calc::ZERO + 7})
        screens.input(screens.top()->user_press(b));
    screens.shoot("calculator");
    screens.input(screens.top()->user_press(calc::EXIT));
    screens.shoot("calculator-flat-titled");
    screens.input(screens.top()->user_press(calc::EXIT));

    return screens.exit_status();
}
