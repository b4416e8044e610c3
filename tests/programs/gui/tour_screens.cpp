// The windows people reported cut or hidden, photographed on a real X server
// under a window manager, for a person to look at: tour_screens <program>
// <directory> prepares a site inside the directory, starts the program
// (vlmasset, vlmservc, vlmsystm or vlmadmin), signs on and opens its
// windows as a person does, saving the screen as PNG files. Every picture
// is checked too: each window on the screen, its title bar and borders
// included, lies within the screen's room, and each sheet's tabs fit it;
// a fault is printed and makes the exit status 1. Run by tests/programs/screenshots.
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QThread>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmasset/vlmasset.h"
#include "programs/vlmservc/vlmservc.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/help_window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/screens.h"

namespace {

// Photographs and checks the windows of one of four programs, chosen by its row in kPrograms. The
// data directory, the setup and the program's site come first, then the front end starts the
// program, and only after the sign-on does the matching tour run. A tour opens windows through the
// frame's menus, works their controls through the user_ calls of rt::Window and takes pictures on
// the way. Faults are handed to the one Screens object and mostly do not stop the run; its exit
// status, read at the very end, carries them out of the process.
constexpr const char* kPassword = "Look4it";

using testsupport::wait_for;

// The condition never holds, so wait_for runs to its time limit and the pause lasts about ms
// milliseconds.
void pause(int ms) {
    wait_for([] { return false; }, ms);
}

// Adds one record. The fill function writes through the table's global record pointer, such as DEP
// for FILEDEPT, so it must belong to the same table as decl. The clearing comes before the fill,
// or it would undo what fill wrote.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    rt::Table& t = rt::table(decl);
    t.open();
    t.clear();
    fill();
    t.add();
    t.close();
}

void departments() {
    // The captures n = n and name = name copy the structured bindings into members of the lambda.
    // The numbers 1 and 2 and both names are written out again in the customer, call and ticket
    // records, so a change here has to be made there too.
    for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Research and Development"}})
        add(FILEDEPT, [n = n, name = name] {
            DEP->DNUM = n;
            DEP->DNAME = name;
        });
}

// Makers with models, stock whose totals fill their picture, customers who
// used the desk on a date.
void asset_site() {
    departments();
    // One counter numbers the makers and, set back to 0 each time, the stock and the customers.
    // The lambdas may hold it by reference because add runs them before it returns.
    int n = 0;
    for (const char* m : {"Acme Systems", "Harbour Devices Incorporated"})
        add(FILECTHW, [&] {
            CHW->CATNUM = ++n;
            CHW->CATNAME = m;
        });
    // All three models carry maker number 1, Acme Systems, which is the maker whose models the
    // tour opens.
    for (const char* m : {"Desk 200", "Tower 500 Extended Warranty Edition", "Rack 1U"})
        add(FILETYHW, [&] {
            THW->CATNUM = 1;
            THW->TYNAME = m;
        });
    n = 0;
    for (auto [name, qty, price] : {std::tuple{"Desk 200", 400, 2450.99}, std::tuple{"Rack 1U", 3, 8999.0},
                                    std::tuple{"Tower 500 Extended Warranty Edition", 12, 1099.5}})
        add(FILEIVHW, [&, name = name, qty = qty, price = price] {
            IHW->ITMNUM = static_cast<std::int16_t>(++n);
            IHW->ITMNAME = name;
            IHW->MAKE = "Acme Systems";
            IHW->MAKENUM = 1;
            IHW->ATNUM = 3;
            IHW->ATNAME = "Workstation";
            IHW->ITMQTY = qty;
            IHW->ITMPRICE = price;
            // The total is worked out here from quantity and price: 400 at 2450.99 gives
            // 980396.00, the widest of the three, against 26997.00 and 13194.00.
            IHW->ITMTOTAL = qty * price;
            IHW->VNAME = "Parts Depot";
            IHW->VNUM = 1;
        });
    n = 0;
    for (auto [name, dept] : {std::pair{"Ada Moss", 1}, std::pair{"Bartholomew Featherstonehaugh", 2}})
        add(FILECSDB, [&, name = name, dept = dept] {
            CDB->CNUM = static_cast<std::int16_t>(++n);
            CDB->CNAME = name;
            CDB->DNUM = static_cast<std::int16_t>(dept);
            CDB->DNAME = dept == 1 ? "Finance" : "Research and Development";
            // n has already been raised for this customer, so the dates are today less 40 for the
            // first and today less 80 for the second.
            CDB->USRDATE = rt::today() - 40 * n;
        });
}

// An open call, and tickets whose incident runs to the end of its field.
void service_site() {
    departments();
    add(FILECTSS, [] {
        CSS->CATNUM = 1;
        CSS->CATNAME = "Printing";
    });
    // The only call of the site, so it is the one the tour's Modify opens. Its problem number and
    // text repeat the category record added just before.
    add(FILECSRV, [] {
        CSR->CALLNUM = 1042;
        CSR->OPNDATE = rt::today();
        CSR->OPNTIME = rt::clock();
        CSR->STATUS = "Open Call";
        CSR->CUSTNAME = "Ada Moss";
        CSR->DEPTID = 1;
        CSR->DEPTNAME = "Finance";
        CSR->PROBID = 1;
        CSR->PROBCAT = "Printing";
        CSR->PROBABST = "The second floor printer prints blank pages";
        CSR->PRIORITY = 2;
        CSR->SEVERITY = 3;
        CSR->ASNAME = "System Manager";
        CSR->ASSID = 1;
    });
    // Raised before each use, so the two tickets are numbered 311 and 312.
    int n = 310;
    for (const char* incident : {"Replace the fuser of the second floor printer, then test every tray",
                                 "Toner low"})
        add(FILECSPT, [&] {
            CSP->SUPNUM = ++n;
            CSP->OPNDATE = rt::today();
            CSP->OPNTIME = rt::clock();
            CSP->STATUS = "Opn Ticket";
            CSP->CUSTNAME = "Bartholomew Featherstonehaugh";
            CSP->DEPTID = 2;
            CSP->DEPTNAME = "Research and Development";
            CSP->SUPID = 1;
            CSP->SUPCAT = "Printing";
            CSP->SUPABST = incident;
            CSP->PRIORITY = 2;
            CSP->SEVERITY = 2;
            CSP->ORNAME = "System Manager";
            CSP->ORID = 1;
            CSP->ASNAME = "System Manager";
            CSP->ASSID = 1;
        });
}

// A system with its servers.
void system_site() {
    departments();
    add(FILESYSM, [] {
        SYS->SYSID = 1;
        SYS->SYSNAME = "CAMPUS NET";
        SYS->PRIMDEPT = "Finance";
        SYS->OSNAME = "Unix System V";
        SYS->NETNAME = "Star";
        SYS->ADMIN = "Rita Hale";
    });
    for (auto [asset, name] : {std::pair{300, "ATLAS"}, std::pair{301, "BOREAS"}})
        add(FILESRVR, [asset = asset, name = name] {
            SVR->ASSETID = asset;
            SVR->SVRNAME = name;
            SVR->MAKE = "Northwind Systems";
            SVR->MODEL = "Rack 2U";
            SVR->SERIALID = std::string("SN-") + name;
            SVR->LOCATION = "Server Room";
        });
    // Ties both servers to system 1. Asset number and name must pair as in the server records
    // above: n = 0 gives 300 and ATLAS, n = 1 gives 301 and BOREAS.
    for (int n = 0; n < 2; ++n)
        add(FILEPSVR, [&] {
            PSV->ASSETID = 300 + n;
            PSV->SYSID = 1;
            PSV->SYSNAME = "CAMPUS NET";
            PSV->SVRNAME = n == 0 ? "ATLAS" : "BOREAS";
            PSV->MODEL = "Rack 2U";
            PSV->LOCATION = "Server Room";
        });
}

// What main needs to run one program: name is matched with the command line and begins the picture
// names, site fills the tables before the start, init runs next, and main is handed to the front
// end.
struct Program {
    const char* name;
    void (*init)();
    void (*main)();
    void (*site)();
};

void asset_init() { vlmasset_init(); }
// The unqualified call reaches vlmasset's global _main; the other three programs keep theirs in
// namespaces. A using directive for one of those namespaces in this file could make the name
// ambiguous.
void asset_main() { _main(); }

// A further program needs a row here, a tour called at the end of main and its name in the usage
// text.
const Program kPrograms[] = {
    {"vlmasset", asset_init, asset_main, asset_site},
    {"vlmservc", vlmservc::init, vlmservc::_main, service_site},
    {"vlmsystm", vlmsystm::init, vlmsystm::_main, system_site},
    {"vlmadmin", vlmadmin::init, vlmadmin::_main, departments},
};

// The steps a tour is made of. A step that fails reports to Screens and returns, so the tour goes
// on with the next one. It holds references to the front end and Screens, which must outlive it.
// main has made sure of the frame before any tour begins, and menu_open relies on that.
class Tour {
public:
    Tour(rt::gui::QtFrontEnd& fe, testsupport::Screens& screens, std::string program)
        : fe_(fe), screens_(screens), program_(std::move(program)) {}

    // The screen saved as <program>-<name>.png, and every window on it
    // checked to lie whole within the screen's room.
    void shot(const std::string& name) {
        // Time for what was just opened or moved to be drawn before the picture is taken.
        pause(400);
        screens_.shoot_screen(program_ + "-" + name);
        QScreen* s = QGuiApplication::primaryScreen();
        // Without a screen the room is an empty rectangle, which contains nothing, so each window
        // checked below is then reported.
        const QRect room = s ? s->availableGeometry() : QRect();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Popups include the menu that menu_open holds open, so it is in the picture but is
            // not measured.
            if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) continue;
            // Tabs that do not fit their sheet show the last one cut beside the scroll arrows.
            for (QTabBar* bar : w->findChildren<QTabBar*>()) {
                // Only a bar standing by itself is measured; one that is part of a QTabWidget is
                // passed over.
                if (!bar->isVisible() || qobject_cast<QTabWidget*>(bar->parentWidget())) continue;
                if (bar->count() == 0) continue;
                // The right edge of a QRect is left + width - 1, hence the 1 added. Three tabs of
                // 100 from 0 end at 299 and need 300: a bar 300 wide passes, one 280 wide is
                // reported. Scrolling the bar shifts both rectangles alike and leaves the
                // difference unchanged.
                const int need = bar->tabRect(bar->count() - 1).right() - bar->tabRect(0).left() + 1;
                if (need <= bar->width()) continue;
                // Climbs from the bar to the child window or top-level window around it, whose
                // title names the place in the message.
                QWidget* in = bar;
                while (in->parentWidget() && !qobject_cast<QMdiSubWindow*>(in) && !in->isWindow()) in = in->parentWidget();
                screens_.fail(program_ + "-" + name + ": the tabs of a sheet in \"" + in->windowTitle().toStdString() +
                              "\" need " + std::to_string(need) + " of " + std::to_string(bar->width()) + " pixels");
            }
            const QRect f = w->frameGeometry();
            // The edges count as inside, so a window exactly as large as the room passes.
            if (room.contains(f)) continue;
            screens_.fail(program_ + "-" + name + ": \"" + w->windowTitle().toStdString() + "\" at " +
                          std::to_string(f.x()) + "," + std::to_string(f.y()) + " " + std::to_string(f.width()) +
                          "x" + std::to_string(f.height()) + " reaches past the screen's room " +
                          std::to_string(room.width()) + "x" + std::to_string(room.height()));
        }
    }

    // Walks the menus one step at a time and triggers the last item found, so path needs at least
    // one step. Texts are compared without their & marks: "H&ardware" matches "Hardware". Without
    // a frame the list of actions is empty and the first step is reported as not found.
    void choose(std::initializer_list<const char*> path) {
        QMainWindow* frame = fe_.frame();
        QList<QAction*> actions = frame ? frame->menuBar()->actions() : QList<QAction*>();
        QAction* found = nullptr;
        for (const char* step : path) {
            found = nullptr;
            for (QAction* a : actions)
                if (a->text().remove('&').trimmed() == step) found = a;
            if (!found) return screens_.fail(std::string("no menu item ") + step);
            // The next step is looked for in this item's own menu.
            if (found->menu()) actions = found->menu()->actions();
        }
        found->trigger();
        screens_.settle(10);
    }

    // Waits up to ms for a window with this title. On a timeout the message lists the titles that
    // are open instead, and the result is null, which callers have to expect.
    rt::Window* opened(const char* title, int ms = 8000) {
        if (!wait_for([&] { return screens_.titled(title) != nullptr; }, ms)) {
            std::string open;
            for (rt::Window* w : fe_.runtime().windows()) open += " \"" + w->def().title + "\"";
            screens_.fail(std::string("no window \"") + title + "\"; open:" + open);
            return nullptr;
        }
        screens_.settle(10);
        // Looked up afresh, since the windows may have changed while things settled.
        return screens_.titled(title);
    }

    // A menu of the frame held open.
    void menu_open(const char* menu, const std::string& name) {
        QMainWindow* frame = fe_.frame();
        for (QAction* a : frame->menuBar()->actions()) {
            if (a->text().remove('&') != menu || !a->menu()) continue;
            // Pops the menu up and returns at once, so the picture can be taken while it is open.
            frame->menuBar()->setActiveAction(a);
            pause(500);
            shot(name);
            // An open popup takes the mouse and keyboard, so it has to go before the next step.
            a->menu()->close();
            screens_.settle(10);
            return;
        }
        screens_.fail(std::string("no menu ") + menu);
    }

    // F1 in a window: the help shows its page.
    void help_of(rt::Window* w, const std::string& name) {
        // Null means opened has already reported the missing window, so nothing is added here.
        if (!w) return;
        shot(name + "-before");
        // The key goes to the control that has the focus, so the help shown depends on where the
        // focus stands.
        screens_.input(w->user_key(w->focus(), rt::key::F1));
        if (!wait_for([&] { return fe_.help_window() && fe_.help_window()->isVisible(); }))
            return screens_.fail("F1 opened no help in \"" + w->def().title + "\"");
        pause(500);
        shot(name + "-f1");
        // Left open, the help could cover the program's windows in later pictures.
        fe_.help_window()->close();
        screens_.settle(10);
    }

    // A tab of a window's sheet chosen, as by a click on it.
    void choose_tab(rt::Window* w, const std::string& text) {
        if (!w) return;
        // user_choose wants the sheet and the tab's place within it, not the tab's own control
        // number. Tabs are therefore counted for each parent sheet in the order of their control
        // numbers, and counted before the text is compared: a match after two other tabs of its
        // sheet gives 3.
        std::map<int, int> tabs;  // sheet: tabs before
        for (int n = 1; n <= w->count(); ++n) {
            const rt::ControlDef& d = w->control(n).def;
            if (d.kind != rt::ControlKind::Tab) continue;
            std::string plain = d.text;
            std::erase(plain, '&');
            const int index = ++tabs[d.parent];
            if (plain == text) return screens_.input(w->user_choose(d.parent, index));
        }
        screens_.fail("no tab " + text + " in \"" + w->def().title + "\"");
    }

    // A list scrolled sideways to its last column, as by its scroll bar.
    void scroll_to_end(rt::Window* w, int list) {
        // One null covers two cases, no window and a control that is not a scroll area.
        auto* area = w ? qobject_cast<QAbstractScrollArea*>(fe_.control_widget(*w, list)) : nullptr;
        if (!area) return screens_.fail("no list to scroll");
        area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
        screens_.settle(10);
    }

    // Lets the tours hand on the text a user_ call returns without reaching Screens themselves.
    void input(const std::string& error) { screens_.input(error); }

private:
    rt::gui::QtFrontEnd& fe_;
    testsupport::Screens& screens_;
    std::string program_;
};

// The numbers given to user_press are control numbers of the window concerned, so renumbering its
// controls changes what is pressed. Windows called from one another are closed innermost first:
// models, then the maker's form, then the list.
void vlmasset_tour(Tour& t) {
    t.choose({"Hardware", "Hardware Make/Models"});
    if (rt::Window* makers = t.opened("System Hardware Manufacturers")) {
        t.input(makers->user_press(3));  // Change: Acme Systems
        if (rt::Window* maker = t.opened("Update Hardware Manufacturers")) {
            t.input(maker->user_press(3));  // its models
            if (rt::Window* models = t.opened("Hardware Models")) {
                t.shot("hardware-models-over-manufacturers");
                t.input(models->user_press(6));  // Close
            }
            t.input(maker->user_press(5));  // Cancel
        }
        t.input(makers->user_press(6));  // Close
    }
    t.choose({"Hardware", "Hardware Inventory"});
    // This list stays open on purpose of the last step, which chooses its menu item again after
    // the customer list has been opened.
    if (rt::Window* inventory = t.opened("Update Hardware Inventory")) {
        t.shot("hardware-inventory");
        t.scroll_to_end(inventory, 1);
        t.shot("hardware-inventory-scrolled");
    }
    t.choose({"Databases", "Customer Database"});
    if (t.opened("Update Customer Database")) t.shot("customer-database");
    t.menu_open("Windows", "windows-menu");
    // The inventory's item again: the open list comes forward.
    t.choose({"Hardware", "Hardware Inventory"});
    t.shot("inventory-brought-forward");
}

void vlmservc_tour(Tour& t) {
    t.choose({"Systems Support", "Update Systems Support"});
    if (rt::Window* tickets = t.opened("Update Systems Support")) {
        t.shot("ticket-list");
        // Same window, other tab: the sheet is photographed before and after the choice.
        t.choose_tab(tickets, "By Department");
        t.shot("ticket-list-by-department");
    }
    t.choose({"Help Desk", "Update Help Desk"});
    if (rt::Window* calls = t.opened("Update Help Desk")) {
        t.input(calls->user_press(11));  // Modify
        // The result of opened goes straight in, as help_of accepts null. The form stays open,
        // since the program ends right after this tour.
        t.help_of(t.opened("Update Help Desk Calls"), "call-form");
    }
}

void vlmsystm_tour(Tour& t) {
    t.choose({"Systems", "System Profiles"});
    if (rt::Window* list = t.opened("System Profiles List")) {
        t.input(list->user_press(3));  // Change: CAMPUS NET
        if (rt::Window* form = t.opened("Update System Profiles")) {
            t.shot("system-form");
            // Opened from the form while it is up, so the picture shows the server list together
            // with the form it came from.
            t.input(form->user_press(13));  // Servers
            if (rt::Window* servers = t.opened("Marlo/Velmora File Servers")) {
                t.shot("system-form-servers");
                t.input(servers->user_press(6));  // Close
            }
            t.input(form->user_press(28));  // Exit
        }
        t.input(list->user_press(6));  // Close
    }
    t.choose({"Systems", "Server Profiles"});
    if (rt::Window* servers = t.opened("Update System Server Profiles")) {
        t.input(servers->user_press(2));  // View: ATLAS
        t.help_of(t.opened("System Server Profiles"), "server-profile-form");
    }
}

// Takes two pictures through help_of, vlmadmin-user-list-before and vlmadmin-user-list-f1.
void vlmadmin_tour(Tour& t) {
    t.choose({"Configuration", "User Security"});
    t.help_of(t.opened("System User  Master"), "user-list");
}

}  // namespace

// Exits with 2 for a wrong command line, 1 when the setup fails, and otherwise with the status
// Screens has gathered.
int main(int argc, char** argv) {
    const Program* program = nullptr;
    // The count is tested before argv[1] is read; with any other number of arguments no program is
    // found and the usage is printed.
    for (const Program& p : kPrograms)
        if (argc == 3 && std::string(argv[1]) == p.name) program = &p;
    if (!program) {
        std::fprintf(stderr, "usage: %s vlmasset|vlmservc|vlmsystm|vlmadmin <directory for the PNG files>\n", argv[0]);
        return 2;
    }
    // Shifted by one, so the program name stands where a command's own name would and the
    // directory comes as its first argument.
    const auto out = testsupport::screens_directory(2, argv + 1);
    std::filesystem::remove_all(out / "data");  // a fresh site at every run
    std::filesystem::create_directories(out / "data" / "local");
    // out is used again below and by Screens, so it has to be an absolute path once the working
    // directory has changed.
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    // Only Failed stops the run. The password set here is the one typed at the sign-on below.
    if (vlmasset::setup::prepare("Acme Support", kPassword, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // After the setup and before the program starts, so its lists find these records when they
    // open.
    program->site();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    Tour tour(*front, screens, program->name);
    program->init();
    front->start(program->main);
    if (!wait_for([&] { return screens.titled(services::logon::kTitle) != nullptr; }, 60000)) {
        screens.fail("no sign-on window");
        // Ends the process at once, without running destructors, while the program's threads may
        // still be at work.
        std::_Exit(screens.exit_status());
    }
    screens.settle(10);
    tour.shot("sign-on");
    // Typed and pressed through the window's model, not by mouse and keyboard events on the
    // widgets.
    if (rt::Window* logon = screens.titled(services::logon::kTitle)) {
        screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
        screens.input(logon->user_type(services::logon::Password, kPassword));
        screens.input(logon->user_press(services::logon::Ok));
    }
    // The title card closes itself after five seconds.
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);
    if (!front->frame()) {
        screens.fail("no frame");
        std::_Exit(screens.exit_status());
    }
    tour.shot("frame");
    const std::string name = program->name;
    if (name == "vlmasset") vlmasset_tour(tour);
    if (name == "vlmservc") vlmservc_tour(tour);
    if (name == "vlmsystm") vlmsystm_tour(tour);
    if (name == "vlmadmin") vlmadmin_tour(tour);
    // _Exit need not write out what stdout still holds, so it is flushed first.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
