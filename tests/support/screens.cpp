/*
 * Drives a running Qt front end from a small program and saves what it shows as PNG files. Input
 * and window pictures go through settle(), so procedure threads and widgets have caught up before
 * the next step looks at them. Failures do not stop the run: they are printed and counted, and the
 * count decides the exit status. The free functions serve programs that seed tables, fix the clock
 * or wait on a condition themselves.
 */
#include "tests/support/screens.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <ctime>

#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace testsupport {

Screens::Screens(rt::gui::QtFrontEnd& front, std::filesystem::path out) : front_(front), out_(std::move(out)) {}

void Screens::settle(int rounds) {
    // One pass is not enough, since what either side handles can give the other new work.
    for (int i = 0; i < rounds; ++i) {
        front_.pump();
        QApplication::processEvents();
    }
}

rt::Window* Screens::top() const {
    auto ws = front_.runtime().windows();
    return ws.empty() ? nullptr : ws.back();
}

rt::Window* Screens::titled(const std::string& title) const { return find_window(front_, title); }

rt::Window* Screens::pages() const {
    for (rt::Window* w : front_.runtime().windows()) {
        // The viewer's title varies with its report, so the window is known by its first control,
        // a button with the print icon; has(1) guards windows without that control.
        if (!w->has(1)) continue;
        const rt::ControlDef& print = w->control(1).def;
        if (print.kind == rt::ControlKind::Button && print.icon == "print.ico") return w;
    }
    return nullptr;
}

void Screens::sign_on(rt::Window& logon, int user_control, int password_control, const std::string& user,
                      const std::string& password) {
    input(logon.user_type(user_control, user));
    input(logon.user_type(password_control, password));
    int ok = 0;
    // Control numbers start at 1, which leaves 0 to mean none found; with several default buttons
    // the last one wins.
    for (int n = 1; n <= logon.count(); ++n)
        if (logon.control(n).def.default_button) ok = n;
    if (!ok) return fail("the sign-on window has no default button");
    input(logon.user_press(ok));
}

void Screens::shoot(const std::string& name) {
    // Settles before asking for the top window, as pending work may still open or close one.
    settle();
    rt::Window* w = top();
    QWidget* widget = w ? front_.window_widget(*w) : nullptr;
    const std::string file = (out_ / (name + ".png")).string();
    if (!widget || !widget->grab().save(QString::fromStdString(file))) return fail("no picture of " + name);
    std::printf("%s: \"%s\"\n", file.c_str(), w->def().title.c_str());
}

void Screens::shoot_screen(const std::string& name) {
    settle(10);
    const std::string file = (out_ / (name + ".png")).string();
    auto* s = QGuiApplication::primaryScreen();
    if (!s || !s->grabWindow(0).save(QString::fromStdString(file))) return fail("no picture of " + name);
    std::printf("%s\n", file.c_str());
}

void Screens::input(const std::string& error) {
    if (!error.empty()) fail(error);
    settle();
}

void Screens::fail(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    ++failures_;
}

std::filesystem::path screens_directory(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory for the PNG files>\n", argv[0]);
        return {};
    }
    std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    return out;
}

rt::Window* find_window(rt::gui::QtFrontEnd& front, const std::string& title) {
    for (rt::Window* w : front.runtime().windows())
        if (w->def().title == title) return w;
    return nullptr;
}

bool save_window(rt::gui::QtFrontEnd& front, rt::Window* w, const QDir& dir, const char* name) {
    QWidget* widget = w ? front.window_widget(*w) : nullptr;
    const bool ok = widget && widget->grab().save(dir.filePath(name));
    std::printf("%s %s\n", ok ? "saved" : "could not save", dir.filePath(name).toLocal8Bit().constData());
    return ok;
}

rt::Table& fresh_table(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

void fix_today(int year, int month, int day) {
    std::tm tm{};
    // The tm fields count years from 1900 and months from 0: fix_today(2024, 3, 5) stores 124, 2
    // and 5.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    // Lets mktime work out daylight saving for that date, so hour 12 stays local noon.
    tm.tm_isdst = -1;
    const auto now = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    rt::set_time_source([now] { return now; });
}

bool wait_for(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds even with ms at
    // 0.
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

}  // namespace testsupport
