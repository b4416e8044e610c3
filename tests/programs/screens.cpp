// Pictures of vlmasset as the Qt front end draws it, for a person to look at:
// vlmasset_screens <directory> prepares a data directory inside it, starts
// the program, and saves the sign-on dialogue, the title card and the frame
// with a menu open as PNG files.
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"

namespace {

rt::gui::QtFrontEnd* fe = nullptr;
std::filesystem::path out;
int failures = 0;

void settle() {
    for (int i = 0; i < 10; ++i) {
        fe->pump();
        QApplication::processEvents();
    }
}

void screen(const std::string& name) {
    settle();
    const std::string file = (out / (name + ".png")).string();
    auto* s = QGuiApplication::primaryScreen();
    if (!s || !s->grabWindow(0).save(QString::fromStdString(file))) {
        std::fprintf(stderr, "no picture of %s\n", name.c_str());
        ++failures;
        return;
    }
    std::printf("%s\n", file.c_str());
}

rt::Window* window_titled(const std::string& title) {
    for (rt::Window* w : fe->runtime().windows())
        if (w->def().title == title) return w;
    return nullptr;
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
    out = std::filesystem::absolute(argv[1]);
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
    fe = &front;
    vlmasset_init();
    front.start(_main);
    settle();
    screen("vlmasset-sign-on");

    rt::Window* logon = window_titled(services::logon::kTitle);
    if (!logon) {
        std::fprintf(stderr, "no sign-on window\n");
        return 1;
    }
    input(logon->user_type(services::logon::UserId, "VLMAN"));
    input(logon->user_type(services::logon::Password, password));
    input(logon->user_press(services::logon::Ok));
    screen("vlmasset-title-card");

    // The title card closes itself after five seconds.
    QTimer::singleShot(5500, &app, [] { QApplication::exit(0); });
    app.exec();
    settle();

    if (QMainWindow* frame = front.frame()) {
        for (QAction* a : frame->menuBar()->actions()) {
            if (a->text().remove('&') != "Hardware" || !a->menu()) continue;
            frame->menuBar()->setActiveAction(a);
            QTimer::singleShot(500, &app, [] { QApplication::exit(0); });
            app.exec();
            screen("vlmasset-frame-hardware-menu");
            a->menu()->close();
        }
    } else {
        std::fprintf(stderr, "no frame\n");
        ++failures;
    }
    fe = nullptr;
    std::fflush(stdout);
    std::_Exit(failures == 0 ? 0 : 1);
}
