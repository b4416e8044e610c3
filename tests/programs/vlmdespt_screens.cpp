// Pictures of vlmdespt as the Qt front end draws it, for a person to look at:
// vlmdespt_screens <directory> prepares a data directory inside it, starts
// the program and saves as PNG files the sign-on and the frame with its
// report menu open down to the help desk's call lists.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/support/screens.h"

namespace {

bool wait_for(const std::function<bool()>& done, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QApplication::processEvents();
        QThread::msleep(10);
    }
    return true;
}

QAction* action_in(const QList<QAction*>& actions, const char* text) {
    for (QAction* a : actions)
        if (a->text().remove('&') == text) return a;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    std::filesystem::remove_all(out / "data");
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    const char* password = "Look4it";
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    vlmdespt::init();
    front->start(vlmdespt::_main);
    screens.settle(10);
    screens.shoot_screen("vlmdespt-sign-on");
    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        std::fprintf(stderr, "no sign-on window\n");
        return 1;
    }
    screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
    screens.input(logon->user_type(services::logon::Password, password));
    screens.input(logon->user_press(services::logon::Ok));
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);
    QMainWindow* frame = front->frame();
    if (!frame) {
        screens.fail("no frame");
        std::_Exit(screens.exit_status());
    }
    // Down the menu as a person does with the keyboard: each submenu opens
    // from the highlighted item of the one before.
    QAction* top = action_in(frame->menuBar()->actions(), "Customer Service");
    if (!top || !top->menu()) {
        screens.fail("no Customer Service menu");
        std::_Exit(screens.exit_status());
    }
    frame->menuBar()->setActiveAction(top);
    wait_for([] { return false; }, 300);
    QMenu* menu = top->menu();
    for (const char* step : {"Help Desk Reports", "Open Calls List Reports"}) {
        QAction* sub = action_in(menu->actions(), step);
        if (!sub || !sub->menu()) {
            screens.fail(std::string("no submenu ") + step);
            break;
        }
        menu->setActiveAction(sub);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(menu, &right);
        wait_for([] { return false; }, 300);
        menu = sub->menu();
    }
    screens.shoot_screen("vlmdespt-frame-report-menu");
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
