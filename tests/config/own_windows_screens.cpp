// Pictures of vlmsystm's own windows as the Qt front end draws them, for a
// person to look at: own_windows_screens <directory> prepares a data directory
// inside it, starts the program and saves the workstation profile list with
// its rows, the printer profile form, the hardware upload messages and the
// message purge's confirmation.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/network_assets.h"
#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"

namespace {

using testsupport::wait_for;

// Prepares a data directory, seeds workstations, a printer and upload messages, then starts
// vlmsystm under the Qt front end and plays a person's input into it, saving a picture at each
// stop. Addresses are packed into one number, three decimal digits to a part. Setup and seeding
// come first, so the program finds its rows when it opens the tables. After sign-on the menu items
// are taken one after another from the same frame window, and each list is closed before the next
// is chosen. A window that does not appear is recorded as a failure and shows in the exit status.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

void seed() {
    rt::Table& w = testsupport::fresh_table(FILEWKST);
    static const char* names[] = {"ACCOUNTS-01", "ACCOUNTS-02", "FRONT-DESK", "LAB-PC-7", "WAREHOUSE"};
    for (int i = 0; i < 5; ++i) {
        w.clear();
        WKS->ASSETID = 100 + i;
        WKS->WKSNAME = names[i];
        WKS->MODEL = "Desk 200";
        WKS->MAKE = "Oakridge";
        WKS->SERIALID = "SN-" + std::to_string(4000 + i);
        // For the first row ip(10, 0, 1, 10) gives 10000001010, and the last part goes up by one
        // with each row.
        WKS->IPADDRESS = ip(10, 0, 1, 10 + i);
        WKS->WKSID = std::string("CLIENT-") + names[i];
        WKS->CUSTNAME = "Ada Moss";
        WKS->DEPTNAME = "Finance";
        w.add();
    }
    // Each table is closed once filled, so that the program started later opens it for itself.
    w.close();
    rt::Table& p = testsupport::fresh_table(FILEPRTR);
    p.clear();
    PRT->ASSETID = 210;
    PRT->PRTNAME = "LASER-2F";
    PRT->MODEL = "Laser 5";
    PRT->MAKE = "Inkwell";
    PRT->SERIALID = "P-77310";
    PRT->IPADDRESS = ip(10, 0, 2, 40);
    PRT->ISDATE = 80000;
    PRT->CUSTNAME = "Ada Moss";
    PRT->DEPTNAME = "Finance";
    PRT->COMMENTS = "Second floor, by the lifts";
    p.add();
    p.close();
    rt::Table& h = testsupport::fresh_table(FILEERHW);
    const char* makes[] = {"Inkwell", "Oakridge", "Tallis"};
    for (int i = 0; i < 3; ++i) {
        h.clear();
        EHW->MAKE = makes[i];
        EHW->MODEL = "Model " + std::to_string(i + 1);
        EHW->SERIALID = "HW-" + std::to_string(500 + i);
        EHW->TYPE = "Printer";
        EHW->OTHER = "Serial ID already on file";
        EHW->USRDATE = 80000 + i;
        EHW->CUSTNAME = "Ada Moss";
        EHW->DEPTNAME = "Finance";
        // Takes the first three workstation names again, so the messages carry the WKSID of assets
        // 100, 101 and 102.
        EHW->WKSID = std::string("CLIENT-") + names[i];
        h.add();
    }
    h.close();
}

// The frame's menu item of this title.
int item(const char* title) {
    // Menu items are numbered from 1 in the order of the action list and negated, which keeps them
    // apart from the positive numbers of a window's controls: the first action is -1, the third
    // -3.
    const auto list = vlmsystm::actions();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].title == title) return -static_cast<int>(i + 1);
    // An unknown title gives 0, which is no action's number.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    std::filesystem::create_directories(out / "data" / "local");
    // Done before setup and seeding, so that what they write by relative path lands in the data
    // directory.
    std::filesystem::current_path(out / "data");
    // The final 1 replaces a value already in the environment, so the run does not use a local
    // directory set up for something else.
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    // Setup stores this password and the sign-on below types it, so the two uses have to stay the
    // same.
    const char* password = "Look4it";
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    seed();

    // Qt needs the application object before the first window is made.
    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    vlmsystm::init();
    front->start(vlmsystm::_main);
    if (!wait_for([&] { return screens.titled(services::logon::kTitle) != nullptr; })) {
        screens.fail("no sign-on window");
        // _Exit ends the process without running destructors, so the program still in its windows
        // is not unwound.
        std::_Exit(screens.exit_status());
    }
    if (rt::Window* logon = screens.titled(services::logon::kTitle)) {
        screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
        screens.input(logon->user_type(services::logon::Password, password));
        screens.input(logon->user_press(services::logon::Ok));
    }
    // Waits until neither the sign-on window nor an untitled one is left. The result is not looked
    // at, because the search for the frame just below decides whether the run can go on.
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);
    rt::Window* frame = screens.titled(vlmsystm::kFrameTitle);
    if (!frame) {
        screens.fail("no frame");
        std::_Exit(screens.exit_status());
    }
    screens.input(frame->user_press(item("Workstation Profiles")));
    // A list that does not open is only noted here; the run goes on, so the later pictures are
    // still taken.
    if (!wait_for([&] { return screens.titled("Update Workstation Profiles") != nullptr; })) screens.fail("no list");
    screens.settle(10);
    screens.shoot("vlmsystm-workstation-profiles");
    // Looked up again and tested, since the wait above may have ended without the window.
    if (rt::Window* list = screens.titled("Update Workstation Profiles")) screens.input(list->user_close());
    screens.settle(5);

    screens.input(frame->user_press(item("Printer Profiles")));
    if (!wait_for([&] { return screens.titled("Update Printer Profiles") != nullptr; })) screens.fail("no printers");
    screens.settle(10);
    if (rt::Window* printers = screens.titled("Update Printer Profiles")) screens.input(printers->user_press(3));
    screens.settle(10);
    screens.shoot("vlmsystm-printer-profile");
    // The form is reached as the top window, whatever its title.
    if (rt::Window* form = screens.top()) screens.input(form->user_close());
    screens.settle(5);
    if (rt::Window* printers = screens.titled("Update Printer Profiles")) screens.input(printers->user_close());
    screens.settle(5);

    screens.input(frame->user_press(item("Hardware Upload Messages")));
    const char* messages = "Asset Discovery Hardware Upload Messages";
    if (!wait_for([&] { return screens.titled(messages) != nullptr; })) screens.fail("no messages");
    screens.settle(10);
    screens.shoot("vlmsystm-hardware-upload-messages");
    if (rt::Window* list = screens.titled(messages)) screens.input(list->user_close());
    screens.settle(5);

    screens.input(frame->user_press(item("Discovery Messages Purge")));
    const char* confirmation = "Asset Discovery Upload Message Purge Confirmation";
    if (!wait_for([&] { return screens.titled(confirmation) != nullptr; })) screens.fail("no confirmation");
    screens.settle(10);
    screens.shoot("vlmsystm-message-purge-confirmation");
    // _Exit does not flush the C streams, so buffered output would be lost without this.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
