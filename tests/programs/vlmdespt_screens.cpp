// Pictures of vlmdespt as the Qt front end draws it, for a person to look at:
// vlmdespt_screens <directory> prepares a data directory inside it, starts
// the program and saves as PNG files the sign-on, the frame with its report
// menu open down to the help desk's call lists, and review windows: the
// customer database on its "Department" tab, the IP address database, a
// department's workstations and a customer system's.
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
#include <utility>

#include "common/dictionary/customers.h"
#include "common/dictionary/network_assets.h"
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

using testsupport::wait_for;

// Compares visible labels: text() returns a copy, so removing the "&" of the keyboard mnemonic
// leaves the action itself unchanged. The first match wins, and a null result means that no entry
// has that label.
QAction* action_in(const QList<QAction*>& actions, const char* text) {
    for (QAction* a : actions)
        if (a->text().remove('&') == text) return a;
    return nullptr;
}

// Writes one row. The callback sets fields of the table's shared record, so it has to run after
// clear(), which would wipe them, and before add(), which stores them. The table is taken into use
// and released again around each row.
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
    // A customer's number is the position in this array plus one, and the machines below refer to
    // customers by it. The department numbers and names here must agree with the rows written to
    // FILEDEPT, because both are stored with each customer.
    const Customer customers[] = {{"Ada Moss", "Finance", 2}, {"Ben Hale", "Annex", 1}, {"Cy Young", "Library", 3},
                                  {"Dee Kay", "Finance", 2},  {"Eve Park", "Annex", 1}};
    int n = 1;
    for (const Customer& c : customers) {
        // The callback captures n by reference, which works because add() runs it before
        // returning, ahead of the increment at the end of the loop.
        add(FILECSDB, [&] {
            CDB->CNUM = n;
            CDB->CNAME = c.name;
            CDB->DNUM = c.dept;
            CDB->DNAME = c.department;
        });
        add(FILEIPAD, [&] {
            // Each part of the address takes three decimal digits: for n = 1 the value is
            // 10001001001, read as 10, 001, 001, 001.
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
    for (const auto& [number, name] : {std::pair{1, "Annex"}, std::pair{2, "Finance"}, std::pair{3, "Library"}})
        add(FILEDEPT, [number = number, name = name] {
            DEP->DNUM = static_cast<std::int16_t>(number);
            DEP->DNAME = name;
        });
    // Finance's workstations, and Ada's on the system of her profile.
    struct Machine {
        const char* name;
        const char* model;
        const char* serial;
        int customer;
    };
    // The last value is a customer number, not an index: 4 is Dee Kay, at index 3. Both customers
    // used here belong to Finance, which is why the rows below can carry department 2 as a
    // constant.
    const Machine machines[] = {{"FIN-DESK-01", "Tower 500", "TW5-1001", 1},
                                {"FIN-DESK-02", "Tower 500", "TW5-1002", 4},
                                {"FIN-LAPTOP-03", "Slim 13", "SL1-2203", 1}};
    n = 1;
    for (const Machine& m : machines) {
        add(FILEWKST, [&] {
            WKS->ASSETID = 200 + n;
            WKS->WKSNAME = m.name;
            WKS->MODEL = m.model;
            WKS->SERIALID = m.serial;
            WKS->IPADDRESS = 10001002000.0 + n;  // 10.1.2.n
            WKS->CUSTID = static_cast<std::int16_t>(m.customer);
            WKS->CUSTNAME = customers[m.customer - 1].name;
            WKS->DEPTID = 2;
            WKS->DEPTNAME = "Finance";
        });
        ++n;
    }
    add(FILESYSM, [] {
        SYS->SYSID = 1;
        SYS->SYSNAME = "FINANCE LAN";
    });
    // This profile ties customer 1 to system 1. The FILEHBAS rows below repeat the same pair of
    // numbers, which places them on Ada's system.
    add(FILECSPF, [] {
        CPF->CNAME = "Ada Moss";
        CPF->CNUM = 1;
        CPF->DNAME = "Finance";
        CPF->DNUM = 2;
        CPF->SYSID = 1;
        CPF->SYSNAME = "FINANCE LAN";
    });
    n = 1;
    for (const char* name : {"FIN-DESK-01", "FIN-LAPTOP-03"}) {
        add(FILEHBAS, [&] {
            // Gives 201 for n = 1 and 203 for n = 2, the asset numbers under which FIN-DESK-01 and
            // FIN-LAPTOP-03 were stored above. 202 is left out because FIN-DESK-02 is Dee Kay's.
            HBA->ASSETID = 200 + 2 * n - 1;
            HBA->DEVNAME = name;
            HBA->DEVTYPE = "Workstation";
            HBA->MODEL = n == 1 ? "Tower 500" : "Slim 13";
            HBA->HUBNAME = "FIN-HUB";
            HBA->HUBPORT = static_cast<std::uint8_t>(n + 2);
            HBA->CNUM = 1;
            HBA->SYSID = 1;
            HBA->SYSNAME = "FINANCE LAN";
        });
        ++n;
    }
}

}  // namespace

// Returns 2 without a usable output directory and 1 when the set-up fails or no sign-on appears.
// After that, failures are recorded in screens and decide the exit status at the end.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    // Starts from an empty data directory, so the fixed record numbers of seed() do not meet rows
    // of an earlier run. Anything kept under "data" is lost.
    std::filesystem::remove_all(out / "data");
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    const char* password = "Look4it";
    // The password given to the set-up is the one typed at the sign-on below. Just the Failed
    // outcome stops the run.
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }

    // Qt needs its application object before any widget is made, so this comes ahead of the front
    // end.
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
    // Waits until neither the sign-on nor a window with an empty title is left, or until the limit
    // runs out.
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
    // The condition is never true, so this is a plain pause for the full 300 that lets the menu
    // open before the next step.
    wait_for([] { return false; }, 300);
    QMenu* menu = top->menu();
    for (const char* step : {"Help Desk Reports", "Open Calls List Reports"}) {
        QAction* sub = action_in(menu->actions(), step);
        if (!sub || !sub->menu()) {
            // A missing submenu is recorded but does not end the run: the picture is still taken
            // with whatever is open by then.
            screens.fail(std::string("no submenu ") + step);
            break;
        }
        menu->setActiveAction(sub);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        // The key goes straight to the menu, whatever has the keyboard focus. sendEvent() delivers
        // it before returning, so an event on the stack is enough.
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
    // Triggers the item without opening the menu. Null comes back when the item is missing, which
    // is recorded as a failure, and also when the window has not appeared by the end of the wait,
    // so callers test the result.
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
    if (rt::Window* list = open("IP Address Database", "Update IP Address Database")) {
        screens.shoot_screen("vlmdespt-ip-address-database");
        screens.input(list->user_close());
        screens.settle(10);
    }
    // Finance's workstations, from its department form's asset profile.
    if (rt::Window* list = open("Department Database", "Update Department Master Database")) {
        // Of the seeded departments Finance is second both by number and by name, so row 2 fits
        // either order.
        screens.input(list->user_choose(1, 2));  // Finance
        screens.input(list->user_press(3));      // View
        screens.settle(10);
        if (rt::Window* form = screens.titled("Update System Department Master")) {
            screens.input(form->user_press(4));  // Assets
            wait_for([&] { return screens.titled("Department Assets Profiles") != nullptr; });
            screens.settle(10);
        }
        // Looked up by title again rather than inside the block above, so a form that never opened
        // also ends in the failure below.
        if (rt::Window* profile = screens.titled("Department Assets Profiles")) {
            screens.input(profile->user_press(5));  // Workstations
            screens.settle(10);
            screens.shoot("vlmdespt-department-workstations");
        } else {
            screens.fail("no department assets profile");
        }
    }
    // Ada's workstations on her profile's system.
    if (rt::Window* list = open("Customer Database", "Update Customer Database")) {
        // No row is chosen first: this relies on the list starting at its first row, and Ada Moss
        // comes first by number and by name.
        screens.input(list->user_press(3));            // Change: Ada Moss
        // The form just opened is addressed as the topmost window, so nothing else may open
        // between these two presses.
        screens.input(screens.top()->user_press(37));  // Systems Profile
        screens.settle(10);
        if (rt::Window* profiles = screens.titled("Customer System Profiles")) {
            screens.input(profiles->user_press(3));  // Change
            screens.input(screens.top()->user_press(14));  // Workstations
            screens.settle(10);
            screens.shoot("vlmdespt-customer-system-workstations");
        } else {
            screens.fail("no customer system profiles");
        }
    }
    // _Exit() runs no destructors and need not flush the standard streams, so buffered output is
    // written out first.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
