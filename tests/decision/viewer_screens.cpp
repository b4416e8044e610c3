// PRTWKSTAT1 as a person sees it, on the Qt front end under Xvfb:
// viewer_screens <dir> starts vlmdespt on the fixture, signs on, presses the
// toolbar's Workstation Assets Report and saves the maximised viewer on the
// first page (prtwkstat1-viewer.png); prints that page from the viewer into
// prtwkstat1-page1.pdf and renders it as prtwkstat1-page1.png; then shows
// the customer list's portrait pages (prtcustm1-viewer.png).
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/services/signon.h"
#include "common/services/viewer.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/decision/fixture.h"
#include "tests/support/screens.h"

namespace {

namespace tv = tinreportviewer;

// Returns false when the condition is still unmet at the limit. The 15 seconds apply to the waits
// for a viewer, a dialog or the printed file; the sign-on wait in main passes 9000 instead.
bool wait_for(const std::function<bool()>& done, int ms = 15000) { return testsupport::wait_for(done, ms); }

}  // namespace

// Lays out the folders, environment and fixture before the program starts, because vlmdespt finds
// them in place at its first step. A missing sign-on window, button or workstation viewer ends the
// run at once; later failures are noted with fail() and the run goes on, so the remaining pictures
// are still made.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    // Rows and local files of an earlier run would otherwise mix with the fixture's. The pictures
    // in the parent folder are left alone.
    std::filesystem::remove_all(out / "data");
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    const auto pdf = out / "prtwkstat1-page1.pdf";
    // The wait after printing looks just for a file with content, so a PDF left from an earlier
    // run would satisfy it before anything was printed.
    std::filesystem::remove(pdf);
    setenv("VLMAN_PRINT_FILE", pdf.c_str(), 1);
    testsupport::fix_today(2026, 3, 4);
    decisiontest::first_run();
    decisiontest::write_all();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    vlmdespt::init();
    front->start(vlmdespt::_main);
    screens.settle(10);
    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        screens.fail("no sign-on window");
        std::_Exit(screens.exit_status());
    }
    screens.sign_on(*logon, services::logon::UserId, services::logon::Password, decisiontest::kUser, decisiontest::kPassword);
    // Waits for two windows to go: the sign-on and one with an empty title. Running out of time is
    // not reported here; a frame that never came shows up below as a missing button.
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);

    rt::Window* frame = screens.titled(vlmdespt::kFrameTitle);
    int button = 0;
    // Menu items and tool buttons share one run of negative numbers, walked from -1 downwards
    // until a number is neither. With no frame the loop is never entered and button stays 0, which
    // no real button can have.
    for (int n = -1; frame && (frame->menu_item(n) || frame->tool_button(n)); --n)
        if (!frame->menu_item(n) && frame->tool_button(n)->tip == "Workstation Assets Report") button = n;
    if (!button) {
        screens.fail("no Workstation Assets Report button");
        std::_Exit(screens.exit_status());
    }
    screens.input(frame->user_press(button));
    if (!wait_for([&] { return screens.pages() != nullptr; })) {
        screens.fail("no viewer");
        std::_Exit(screens.exit_status());
    }
    screens.settle(20);
    screens.shoot_screen("prtwkstat1-viewer");

    // The first page only, into the PDF file.
    rt::Window* viewer = screens.pages();
    // The range option with 1 typed at both ends sends one page to the file named by
    // VLMAN_PRINT_FILE.
    screens.input(viewer->user_press(tv::PRINTBUTTON));
    wait_for([&] { return screens.titled("Print Options") != nullptr; });
    if (rt::Window* options = screens.titled("Print Options")) {
        screens.input(options->user_press(tv::OPTION_RANGE));
        screens.input(options->user_type(tv::PAGEFROM, "1"));
        screens.input(options->user_type(tv::PAGETO, "1"));
        screens.input(options->user_press(tv::PRINTOK));
    } else {
        screens.fail("no Print Options");
    }
    // A file just created can still be empty, hence the size test. It must come second, as
    // file_size throws for a path that does not exist.
    if (!wait_for([&] { return std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0; }))
        screens.fail("nothing printed to " + pdf.string());
    screens.settle(10);
    if (rt::Window* v = screens.pages()) screens.input(v->user_press(tv::EXITBUTTON));
    screens.settle(10);

    // The customer list, portrait, under its own caption.
    int customers = 0;
    // The frame needs no null test here: without one, button would have stayed 0 and the run would
    // have ended above.
    for (int n = -1; frame->menu_item(n) || frame->tool_button(n); --n)
        if (!frame->menu_item(n) && frame->tool_button(n)->tip == "Master Customer Database Report") customers = n;
    if (customers) {
        screens.input(frame->user_press(customers));
        if (wait_for([&] { return screens.titled("Customer Master List") != nullptr; })) {
            screens.settle(20);
            screens.shoot_screen("prtcustm1-viewer");
            screens.input(screens.titled("Customer Master List")->user_press(tv::EXITBUTTON));
            screens.settle(10);
        } else {
            screens.fail("no PRTCUSTM viewer");
        }
    } else {
        screens.fail("no Master Customer Database Report button");
    }
    // With -singlefile, pdftoppm writes one page and adds no page number to the name, giving
    // prtwkstat1-page1.png. At 100 dots per inch, 11 inches become 1100 pixels. The quotes keep a
    // path with blanks in one piece.
    const std::string render =
        "pdftoppm -png -r 100 -singlefile '" + pdf.string() + "' '" + (out / "prtwkstat1-page1").string() + "'";
    if (std::system(render.c_str()) != 0) screens.fail("pdftoppm could not render " + pdf.string());
    std::printf("saved prtwkstat1-viewer.png, prtwkstat1-page1.pdf and .png, prtcustm1-viewer.png in %s\n",
                out.c_str());
    // _Exit does not flush the standard streams, so without this the line above could be lost when
    // stdout is a file or a pipe.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
