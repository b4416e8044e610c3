/*
 * Prepares an empty data directory, starts vlmdespt on a Qt front end and signs it on as VLMAN.
 * prepare comes first: its set-up is given the same kPassword that signed_on later types.
 * signed_on then waits for the frame, and item_of turns a procedure name into the number of the
 * frame's menu item.
 */
#include "tests/decision/signed_on_screens.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/support/screens.h"

namespace decision_screens {

bool wait_for(const std::function<bool()>& done, int ms) { return testsupport::wait_for(done, ms); }

bool prepare(const std::filesystem::path& out, int year, int month, int day) {
    std::filesystem::remove_all(out / "data");
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    testsupport::fix_today(year, month, day);
    std::string error;
    if (vlmasset::setup::prepare("Acme Support", kPassword, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

int item_of(std::string_view procedure) {
    const auto actions = vlmdespt::actions();
    // Items are numbered by negated one-based position, so the third action gives -3 and 0 is left
    // to mean no match.
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (actions[i].procedure && actions[i].procedure == procedure) return -static_cast<int>(i + 1);
    return 0;
}

rt::Window* signed_on(rt::gui::QtFrontEnd& front, testsupport::Screens& screens) {
    vlmdespt::init();
    front.start(vlmdespt::_main);
    screens.settle(10);
    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        screens.fail("no sign-on window");
        return nullptr;
    }
    screens.sign_on(*logon, services::logon::UserId, services::logon::Password, "VLMAN", kPassword);
    // The result is ignored on purpose: after a timeout, the frame lookup below decides between
    // success and failure.
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);
    rt::Window* frame = screens.titled(vlmdespt::kFrameTitle);
    if (!frame) screens.fail("no frame");
    return frame;
}

}  // namespace decision_screens
