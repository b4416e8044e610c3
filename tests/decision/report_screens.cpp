// Pictures of the call, ticket and request reports as the Qt front end draws
// them, for a person to look at: report_screens <directory> writes the
// fixture into a data directory inside it, starts vlmdespt, signs on and
// saves the viewer on PRTCLOTK1, PRTOPPRQ1 and the hardware summary by make
// PRTHWAST2, the general inventory's preview PRTINVTY, the "Resource Request Forms" window, and the first
// printed page of the blank forms.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/services/preview.h"
#include "common/services/signon.h"
#include "common/services/viewer.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/decision/fixture.h"
#include "tests/support/png_printer.h"
#include "tests/support/screens.h"

namespace {

bool wait_for(testsupport::Screens& screens, const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        screens.settle(1);
        QThread::msleep(5);
    }
    return true;
}

// The frame's menu item that starts the procedure.
int item_of(std::string_view procedure) {
    const auto actions = vlmdespt::actions();
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].procedure && procedure == actions[i].procedure) return -static_cast<int>(i) - 1;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    std::filesystem::remove_all(out / "data");
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    testsupport::fix_today(2026, 3, 4);
    decisiontest::first_run();
    decisiontest::write_all();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    testsupport::PngPrinter printer({out / "prtreqfm-page.png"});
    vlmdespt::init();
    front->start(vlmdespt::_main);
    wait_for(screens, [&] { return screens.titled(services::logon::kTitle) != nullptr; });
    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        std::fprintf(stderr, "no sign-on window\n");
        return 1;
    }
    screens.sign_on(*logon, services::logon::UserId, services::logon::Password, decisiontest::kUser, decisiontest::kPassword);
    wait_for(screens,
             [&] { return !screens.titled(services::logon::kTitle) && screens.titled(vlmdespt::kFrameTitle); });
    rt::Window* frame = screens.titled(vlmdespt::kFrameTitle);
    if (!frame) {
        screens.fail("no frame");
        std::_Exit(screens.exit_status());
    }

    for (const char* report : {"PRTCLOTK1", "PRTOPPRQ1", "PRTHWAST2"}) {
        screens.input(frame->user_press(item_of(report)));
        if (!wait_for(screens, [&] { return screens.pages() != nullptr; })) {
            screens.fail(std::string("no viewer on ") + report);
            continue;
        }
        screens.settle(20);
        std::string name = report;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        screens.shoot(name + "-viewer");
        screens.input(screens.pages()->user_press(tinreportviewer::EXITBUTTON));
        wait_for(screens, [&] { return screens.pages() == nullptr; });
    }

    // The preview's caption is the viewer's; it is left without printing.
    screens.input(frame->user_press(item_of("PRTINVTY")));
    if (wait_for(screens, [&] { return screens.pages() != nullptr; })) {
        screens.settle(20);
        screens.shoot("prtinvty-preview");
        screens.input(screens.pages()->user_press(reportpreview::EXITBUTTON));
        wait_for(screens, [&] { return screens.pages() == nullptr; });
    } else {
        screens.fail("no preview on PRTINVTY");
    }

    screens.input(frame->user_press(item_of("PRTREQFM")));
    if (wait_for(screens, [&] { return screens.titled("Resource Request Forms") != nullptr; })) {
        screens.shoot("prtreqfm-options");
        screens.input(screens.titled("Resource Request Forms")->user_press(4));  // OK
        if (!wait_for(screens, [&] { return printer.saved > 0; })) screens.fail("no printed form page");
    } else {
        screens.fail("no Resource Request Forms window");
    }
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
