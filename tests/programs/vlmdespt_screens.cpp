// Pictures of vlmdespt as the Qt front end draws it, for a person to look at:
// vlmdespt_screens <directory> prepares a data directory inside it, starts
// the program and saves as PNG files the sign-on, the frame with its report
// menu open down to the help desk's call lists, and two review windows: the
// customer database on its "Department" tab and the IP address database.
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

#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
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

void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    services::take_use(decl);
    rt::Table& t = rt::table(decl);
    t.clear();
    fill();
    t.add();
    services::release_use(decl);
}

// Customers of three departments and the addresses of their machines.
void seed() {
    struct Customer {
        const char* name;
        const char* department;
        int dept;
    };
    const Customer customers[] = {{"Ada Moss", "Finance", 2}, {"Ben Hale", "Annex", 1}, {"Cy Young", "Library", 3},
                                  {"Dee Kay", "Finance", 2},  {"Eve Park", "Annex", 1}};
    int n = 1;
    for (const Customer& c : customers) {
        add(FILECSDB, [&] {
            CDB->CNUM = n;
            CDB->CNAME = c.name;
            CDB->DNUM = c.dept;
            CDB->DNAME = c.department;
        });
        add(FILEIPAD, [&] {
            IPA->IPADDRESS = 10001001000.0 + n;  // 10.1.1.n
            IPA->DEVNAME = std::string("WKS-") + std::to_string(n);
            IPA->DEVTYPE = n % 2 ? "Workstation" : "Printer";
            IPA->ASSETID = 100 + n;
            IPA->MODEL = "Tower 500";
            IPA->CNAME = c.name;
            IPA->DNAME = c.department;
        });
        ++n;
    }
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
    screens.input(logon->user_press(5));  // OK, before the line in this program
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
    top->menu()->close();
    screens.settle(10);

    // Two review windows from the Database menu.
    seed();
    QAction* database = action_in(frame->menuBar()->actions(), "Database");
    auto open = [&](const char* item, const char* title) -> rt::Window* {
        QAction* a = database && database->menu() ? action_in(database->menu()->actions(), item) : nullptr;
        if (!a) {
            screens.fail(std::string("no menu item ") + item);
            return nullptr;
        }
        a->trigger();
        wait_for([&] { return screens.titled(title) != nullptr; });
        screens.settle(10);
        return screens.titled(title);
    };
    if (rt::Window* list = open("Customer Database", "Update Customer Database")) {
        screens.input(list->user_choose(5, 2));  // the "Department" tab
        screens.settle(10);
        screens.shoot_screen("vlmdespt-customer-database-by-department");
        screens.input(list->user_press(8));  // Close
        screens.settle(10);
    }
    if (open("IP Address Database", "Update IP Address Database"))
        screens.shoot_screen("vlmdespt-ip-address-database");
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
