// Pictures of vlmasset as the Qt front end draws it, for a person to look at:
// vlmasset_screens <directory> prepares a data directory inside it, starts
// the program, and saves the sign-on dialogue, the title card and the frame
// with a menu open as PNG files.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/support/screens.h"

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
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
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);
    vlmasset_init();
    front.start(_main);
    screens.settle(10);
    screens.shoot_screen("vlmasset-sign-on");

    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        std::fprintf(stderr, "no sign-on window\n");
        return 1;
    }
    screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
    screens.input(logon->user_type(services::logon::Password, password));
    screens.input(logon->user_press(services::logon::Ok));
    screens.shoot_screen("vlmasset-title-card");

    // The title card closes itself after five seconds.
    QTimer::singleShot(5500, &app, [] { QApplication::exit(0); });
    app.exec();
    screens.settle(10);

    if (QMainWindow* frame = front.frame()) {
        for (QAction* a : frame->menuBar()->actions()) {
            if (a->text().remove('&') != "Hardware" || !a->menu()) continue;
            frame->menuBar()->setActiveAction(a);
            QTimer::singleShot(500, &app, [] { QApplication::exit(0); });
            app.exec();
            screens.shoot_screen("vlmasset-frame-hardware-menu");
            a->menu()->close();
        }
    } else {
        screens.fail("no frame");
    }
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
