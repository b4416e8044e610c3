// Pictures of the calendar and the calculator as the Qt front end draws them,
// for a person to look at: services_screens <directory> writes PNG files there.
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "common/services/calculator.h"
#include "common/services/calendar.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"

namespace {

rt::gui::QtFrontEnd* fe = nullptr;
std::filesystem::path out;
int failures = 0;

rt::Window* top() {
    auto ws = fe->runtime().windows();
    return ws.empty() ? nullptr : ws.back();
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        fe->pump();
        QApplication::processEvents();
    }
}

void shoot(const std::string& name) {
    settle();
    rt::Window* w = top();
    QWidget* widget = w ? fe->window_widget(*w) : nullptr;
    std::string file = (out / (name + ".png")).string();
    if (!widget || !widget->grab().save(QString::fromStdString(file))) {
        std::fprintf(stderr, "no picture of %s\n", name.c_str());
        ++failures;
        return;
    }
    std::printf("%s: \"%s\"\n", file.c_str(), w->def().title.c_str());
}

void input(const std::string& error) {
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        ++failures;
    }
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory for the PNG files>\n", argv[0]);
        return 2;
    }
    out = argv[1];
    std::filesystem::create_directories(out);

    QApplication app(argc, argv);
    rt::gui::QtFrontEnd front;
    fe = &front;
    // A fixed today, so the pictures are the same on every run.
    std::tm tm{};
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 1;
    tm.tm_mday = 14;
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    auto now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    rt::set_time_source([now] { return now; });

    front.start([] {
        TINCALENDARSTYLE1(0);
        TINCALCULATORSTYLE2();
        TINCALCULATORSTYLE2("Estimated Cost", 1250.75, 1);
    });
    settle();

    namespace cal = tincalendar;
    shoot("calendar-february-2024");
    input(top()->user_key(0, rt::key::Right));
    shoot("calendar-march-2024");
    input(top()->user_press(cal::REGION(20)));

    namespace calc = tincalculator;
    for (int b : {calc::ZERO + 1, calc::ZERO + 2, calc::DECIMAL, calc::ZERO + 5, calc::STORE, calc::ZERO + 2,
                  calc::ROOT, calc::ADD, calc::ZERO + 7})
        input(top()->user_press(b));
    shoot("calculator");
    input(top()->user_press(calc::EXIT));
    shoot("calculator-flat-titled");
    input(top()->user_press(calc::EXIT));

    fe = nullptr;
    return failures == 0 ? 0 : 1;
}
