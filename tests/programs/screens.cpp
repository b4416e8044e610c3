// Pictures of vlmasset as the Qt front end draws it, for a person to look at:
// vlmasset_screens <directory> prepares a data directory inside it, starts
// the program, and saves as PNG files the sign-on dialogue, the title card,
// the frame with a menu open and with a register open, the workstation form,
// the report preview and viewer, a help page, and a start-up error box.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"

namespace {

// Lets real time pass (timers, the title card) until `done`, at most `ms`.
using testsupport::wait_for;

// The condition is never met, so wait_for runs to its full limit of ms.
void pause(int ms) {
    wait_for([] { return false; }, ms);
}

// Walks down the menus one name at a time and returns the action of the last name, or null when a
// step is not found. The mnemonic mark is removed before comparing, so an item written "&Hardware"
// matches "Hardware"; text() returns a copy, so the menu itself keeps its mark.
QAction* menu_action(QMenuBar* bar, std::initializer_list<const char*> path) {
    QList<QAction*> actions = bar->actions();
    QAction* found = nullptr;
    for (const char* step : path) {
        // Cleared for each step, so that a missing name is not hidden by the match of the step
        // before.
        found = nullptr;
        for (QAction* a : actions)
            if (a->text().remove('&') == step) found = a;
        if (!found) return nullptr;
        if (found->menu()) actions = found->menu()->actions();
    }
    return found;
}

// Stores one row. The record is cleared before fill runs so that fields it does not set carry
// nothing over from the previous row, and the table's use is taken before the first access and
// given back after the last.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    services::take_use(decl);
    rt::Table& t = rt::table(decl);
    t.clear();
    fill();
    t.add();
    services::release_use(decl);
}

// Adds a workstation, a server and a device for each of the eight names, 24 rows in all, so that
// the registers and reports have something to show.
void seed() {
    const char* names[] = {"ACCOUNTS-01", "ACCOUNTS-02", "FRONTDESK", "LAB-A1",
                           "LAB-A2",      "LAB-B1",      "PAYROLL",   "RECEPTION"};
    // Counted up once per workstation through the lambda's reference capture, so the asset numbers
    // run from 101 to 108.
    int asset = 101;
    for (const char* n : names) {
        add(FILEWKST, [&] {
            WKS->WKSNAME = n;
            WKS->MODEL = "Tower 500";
            WKS->ASSETID = asset++;
            WKS->SERIALID = std::string("SN-") + n;
            WKS->CUSTNAME = "Ada Moss";
            WKS->DEPTNAME = "Finance";
        });
        add(FILESRVR, [&] {
            SVR->SVRNAME = std::string("SRV-") + n;
            SVR->MODEL = "Rack 2U";
        });
        add(FILEDEVC, [&] {
            DEV->DEVNAME = std::string("SCAN-") + n;
            DEV->MODEL = "Flatbed";
        });
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    std::filesystem::create_directories(out / "data" / "local");
    // The program works on the database in its current directory, so the change of directory has
    // to come before prepare() and before the start.
    std::filesystem::current_path(out / "data");
    // Set before prepare() and the program run, so that both see the same places; the last
    // argument makes these values replace any already in the environment.
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    setenv("VLMAN_PRINT_FILE", (out / "printed.pdf").c_str(), 1);
    std::string error;
    const char* password = "Look4it";
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // Qt needs its application object before any widget is made, hence before the front end.
    QApplication app(argc, argv);
    // Held by pointer because the front end is destroyed and built anew for the last picture.
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    vlmasset_init();
    // Control comes back here while the program is running; from now on this function plays the
    // user, sending input and waiting between steps.
    front->start(_main);
    screens.settle(10);
    screens.shoot_screen("vlmasset-sign-on");

    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        std::fprintf(stderr, "no sign-on window\n");
        return 1;
    }
    // The same password variable went to prepare(), so the sign-on fits the data directory just
    // made.
    screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
    screens.input(logon->user_type(services::logon::Password, password));
    screens.input(logon->user_press(services::logon::Ok));
    screens.shoot_screen("vlmasset-title-card");

    // The title card closes itself after five seconds.
    wait_for([&] { return !screens.titled(""); }, 7000);
    pause(500);
    screens.settle(10);
    QMainWindow* frame = front->frame();
    if (!frame) {
        screens.fail("no frame");
        // Ends the process at once, without running destructors, while the program is still open.
        // The failure noted just before is carried by the exit status.
        std::_Exit(screens.exit_status());
    }
    // The rows must be in the tables before the first register opens, or the pictures would show
    // empty lists.
    seed();
    // Triggers the item at the end of the path. A missing item is noted as a failure under its
    // last name, for example "Server Report", and the run goes on to the next picture.
    auto choose = [&](QMenuBar* bar, std::initializer_list<const char*> path) {
        QAction* a = menu_action(bar, path);
        if (!a) return screens.fail("no menu item " + std::string(*(path.end() - 1)));
        a->trigger();
        screens.settle(10);
    };
    for (QAction* a : frame->menuBar()->actions()) {
        if (a->text().remove('&') != "Hardware" || !a->menu()) continue;
        // Opens the menu without choosing an item from it; it is closed again after the picture so
        // that it does not cover the next one.
        frame->menuBar()->setActiveAction(a);
        pause(500);
        screens.shoot_screen("vlmasset-frame-hardware-menu");
        a->menu()->close();
    }

    // A register in the frame, then the form of its first workstation.
    choose(frame->menuBar(), {"Hardware", "Workstations"});
    wait_for([&] { return screens.titled("Update Workstation Assets") != nullptr; });
    pause(300);
    screens.shoot_screen("vlmasset-frame-register");
    // The two titles differ by one letter: "Update Workstation Assets" is the register, "Update
    // Workstations Assets" the form.
    if (rt::Window* list = screens.titled("Update Workstation Assets")) {
        screens.input(list->user_press(3));  // View
        wait_for([&] { return screens.titled("Update Workstations Assets") != nullptr; });
        pause(300);
        screens.shoot_screen("vlmasset-workstation-form");
        // Closing the form raises a question, which the loop below answers with Yes; until then
        // the form would stay open.
        if (rt::Window* form = screens.titled("Update Workstations Assets")) screens.input(form->user_close());
        screens.settle(10);
        // "Are you sure you want to cancel?"
        for (int id : front->open_requests())
            if (auto* box = qobject_cast<QMessageBox*>(front->request_widget(id)))
                if (auto* yes = box->button(QMessageBox::Yes)) yes->click();
        screens.settle(10);
        // Looked up by title again, since the earlier pointer was taken before the form came and
        // went.
        if (rt::Window* l = screens.titled("Update Workstation Assets")) screens.input(l->user_close());
        screens.settle(10);
    }

    // The preview of a report at 100 %, and the viewer of another.
    choose(frame->menuBar(), {"Reports", "Hardware Reports", "Server Report"});
    wait_for([&] { return screens.titled("Report Preview") != nullptr; });
    if (rt::Window* preview = screens.titled("Report Preview")) {
        screens.input(preview->user_press(reportpreview::ZOOM100));
        pause(300);
        screens.shoot_screen("vlmasset-report-preview");
        screens.input(preview->user_press(reportpreview::EXITBUTTON));
        // The preview has to be gone before the next report is chosen, so that its window is not
        // mistaken for the new one.
        wait_for([&] { return screens.titled("Report Preview") == nullptr; });
    }
    choose(frame->menuBar(), {"Reports", "Hardware Reports", "Device Report"});
    wait_for([&] { return screens.pages() != nullptr; });
    pause(500);
    screens.shoot_screen("vlmasset-report-viewer");
    if (rt::Window* viewer = screens.pages()) screens.input(viewer->user_press(2));  // exit
    wait_for([&] { return screens.pages() == nullptr; });

    // A help page, opened by the register's Help button.
    choose(frame->menuBar(), {"Hardware", "Workstations"});
    wait_for([&] { return screens.titled("Update Workstation Assets") != nullptr; });
    if (rt::Window* list = screens.titled("Update Workstation Assets")) screens.input(list->user_press(11));
    pause(500);
    screens.shoot_screen("vlmasset-help");

    // A start-up error: a directory whose vlman.db is no database.
    front.reset();
    std::filesystem::create_directories(out / "not-a-database");
    std::filesystem::current_path(out / "not-a-database");
    // The file exists under the expected name but holds plain text, so the start fails on its
    // content and not on its absence.
    std::ofstream(out / "not-a-database" / "vlman.db") << "notes of the last stock-take\n";
    front = std::make_unique<rt::gui::QtFrontEnd>();
    // The first Screens object was built on the front end that is now destroyed; from here on only
    // its exit status is read.
    testsupport::Screens errors(*front, out);
    vlmasset_init();
    front->start(_main);
    pause(500);
    errors.shoot_screen("vlmasset-start-up-error");
    // std::_Exit does not flush the C output buffers, so output still waiting there would be lost.
    std::fflush(stdout);
    // The statuses are combined bit by bit, so a failure in either part makes the exit code
    // non-zero.
    std::_Exit(screens.exit_status() | errors.exit_status());
}
