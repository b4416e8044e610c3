// Pictures of vlmsystm as the Qt front end draws it, for a person to look at:
// vlmsystm_screens <directory> prepares a data directory inside it, starts
// the program and saves as PNG files the sign-on dialogue and the frame with
// its Systems and Discover menus open.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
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
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/support/screens.h"

namespace {

using testsupport::wait_for;

}  // namespace

// Prepares the data, signs on through the dialogue as a person would, then opens each menu for its
// picture. Exit status is 2 without a directory, 1 when the data cannot be prepared, and otherwise
// what the Screens object has gathered from its failures.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    const char* password = "Look4it";
    // The same password goes to the setup here and into the dialogue below. Only Failed stops the
    // program; any other outcome lets it go on.
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    vlmsystm::init();
    front->start(vlmsystm::_main);
    if (!wait_for([&] { return screens.titled(services::logon::kTitle) != nullptr; })) {
        screens.fail("no sign-on window");
        std::_Exit(screens.exit_status());
    }
    screens.settle(10);
    screens.shoot_screen("vlmsystm-sign-on");
    if (rt::Window* logon = screens.titled(services::logon::kTitle)) {
        screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
        screens.input(logon->user_type(services::logon::Password, password));
        screens.input(logon->user_press(services::logon::Ok));
    }
    // The title card closes itself after five seconds.
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);
    QMainWindow* frame = front->frame();
    if (!frame) {
        screens.fail("no frame");
        std::_Exit(screens.exit_status());
    }
    for (const char* name : {"Systems", "Discover"}) {
        bool opened = false;
        for (QAction* a : frame->menuBar()->actions()) {
            // The ampersand marks the access key, so "&Systems" is compared as "Systems". Entries
            // that open no menu are passed over.
            if (a->text().remove('&') != name || !a->menu()) continue;
            frame->menuBar()->setActiveAction(a);
            // A condition that never holds makes this a plain pause of 500 ms, so the menu is
            // drawn before its picture is taken.
            wait_for([] { return false; }, 500);
            screens.shoot_screen(std::string("vlmsystm-frame-") + (name[0] == 'S' ? "systems" : "discover") + "-menu");
            a->menu()->close();
            opened = true;
        }
        // A missing menu is recorded but does not end the loop, so the other one is still
        // photographed.
        if (!opened) screens.fail(std::string("no ") + name + " menu");
    }
    // _Exit runs no destructors or exit handlers and need not write out buffered output, so stdout
    // is flushed by hand first.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
