// Pictures of vlmadmin as the Qt front end draws it, for a person to look at:
// vlmadmin_screens <directory> prepares a data directory inside it, starts
// the program and saves as PNG files the upgrade pass's progress window, the
// sign-on dialogue, the frame with its Configuration menu open, the user
// form, the company profile form, the export window, a new department, a
// general inventory manufacturer with its models, the support categories,
// a purge's confirmation and the customer purge at work.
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

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/users.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmasset/setup.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"

namespace {

using testsupport::wait_for;

// A condition that never holds makes wait_for use up its whole time limit, so this is a plain
// delay built on the same wait as the rest of the program.
void pause(int ms) {
    wait_for([] { return false; }, ms);
}

// Enough archived tickets for the pass to be seen at work.
void archived_tickets(int count) {
    // Each record is cleared before it is filled, so nothing carries over from the one before.
    // SUPNUM runs from 1 to count and keeps the records apart.
    rt::Table& t = rt::table(FILECLPT);
    t.open();
    for (int i = 1; i <= count; ++i) {
        t.clear();
        CLP->SUPNUM = i;
        CLP->CUSTNAME = "Ada Moss";
        t.add();
    }
    t.close();
}

// Customers never changed since they were added, for the purge to take.
void inactive_customers(int count) {
    // Only the name is set, numbered to make each customer distinct; the other fields stay as
    // clear leaves them.
    rt::Table& t = rt::table(FILECSDB);
    t.open();
    for (int i = 1; i <= count; ++i) {
        t.clear();
        CDB->CNAME = "Former Customer " + std::to_string(i);
        t.add();
    }
    t.close();
}

// A manufacturer with models, and two support categories.
void categories() {
    // The manufacturer gets number 1 and every model below repeats it in its own CATNUM, which is
    // what ties them together. A different number there would leave the manufacturer's model list
    // without them.
    rt::Table& civ = rt::table(FILECTIV);
    civ.open();
    civ.clear();
    CIV->CATNUM = 1;
    CIV->CATNAME = "Northwind Tools";
    civ.add();
    civ.close();
    rt::Table& tiv = rt::table(FILETYIV);
    tiv.open();
    for (const char* m : {"Cordless Drill 18V", "Impact Driver", "Label Printer LP-2"}) {
        tiv.clear();
        TIV->CATNUM = 1;
        TIV->TYNAME = m;
        tiv.add();
    }
    tiv.close();
    rt::Table& css = rt::table(FILECTSS);
    css.open();
    // Raised before it is used, so numbering starts at 1: Hardware is 1, Network 2 and Software 3.
    int n = 0;
    for (const char* c : {"Hardware", "Network", "Software"}) {
        css.clear();
        CSS->CATNUM = ++n;
        CSS->CATNAME = c;
        css.add();
    }
    css.close();
}

// The company's address, which a new department starts from.
void company_address() {
    rt::Table& t = rt::table(FILESTUP);
    t.open();
    // set and next read the first record, and put writes that same record back with the address
    // filled in. The setup record must therefore exist already, which is why main calls this after
    // prepare.
    t.set();
    t.next();
    STP->CMPADDR1 = "100 Harbour Road";
    STP->CMPCITY = "Portsmouth";
    STP->CMPSTATE = "NH";
    STP->CMPZIP = 38011234;
    t.put();
    t.close();
}

// The item at the end of a menu path ("Database", "Departments Database").
QAction* menu_item(QMainWindow* frame, std::initializer_list<const char*> path) {
    // Starts at the menu bar and goes down one level for each step of the path. For "Database",
    // "Departments Database" it searches the bar first, then the actions of the Database menu. An
    // empty path gives a null pointer, as does a step that matches nothing.
    QList<QAction*> actions = frame->menuBar()->actions();
    QAction* found = nullptr;
    for (const char* step : path) {
        // Reset for every step; otherwise a missing item would return the menu above it, and the
        // caller would trigger the wrong action.
        found = nullptr;
        for (QAction* a : actions)
            if (a->text().remove('&') == step) found = a;
        if (!found) return nullptr;
        // An item without a menu leaves the list as it was, so a further step would be searched
        // for on the same level. When the last step is itself a menu, its own action is what is
        // returned.
        if (found->menu()) actions = found->menu()->actions();
    }
    return found;
}

}  // namespace

// All data is written before Qt starts, because the upgrade pass begins as soon as the program
// does. The process ends with 2 when there is no output directory, 1 when the setup fails, and
// otherwise with the status the screens object gives.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    // Creates data and local in one call, along with any missing parents; directories that already
    // exist are no error.
    std::filesystem::create_directories(out / "data" / "local");
    // The helpers below open their tables without giving a path, so the data directory has to be
    // the current one before the first of them runs.
    std::filesystem::current_path(out / "data");
    // Set before prepare, so setup and program see the same local directory. The final 1 replaces
    // a value inherited from the shell.
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    // Kept in a variable because the same password is typed into the sign-on window later.
    const char* password = "Look4it";
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The number is large so that the pass is still running when its picture is taken, a fifth of
    // a second after its window appears.
    archived_tickets(20000);
    inactive_customers(3000);
    company_address();
    categories();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    // init comes before start, which returns while the program runs. From here on this function
    // only waits for windows and acts on them.
    vlmadmin::init();
    front->start(vlmadmin::_main);
    if (!wait_for([&] { return screens.titled("Processing Records") != nullptr; })) screens.fail("no upgrade pass");
    pause(200);
    screens.shoot_screen("vlmadmin-upgrade-pass");

    // The sign-on comes only after the pass has read all 20000 tickets, hence a limit of a minute
    // instead of the usual one.
    if (!wait_for([&] { return screens.titled(services::logon::kTitle) != nullptr; }, 60000))
        screens.fail("no sign-on window");
    screens.settle(10);
    screens.shoot_screen("vlmadmin-sign-on");
    if (rt::Window* logon = screens.titled(services::logon::kTitle)) {
        // The fields are filled before OK is pressed, with the user and password the setup left
        // behind.
        screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
        screens.input(logon->user_type(services::logon::Password, password));
        screens.input(logon->user_press(services::logon::Ok));
    }
    // The title card closes itself after five seconds.
    wait_for([&] { return !screens.titled(""); }, 7000);
    pause(500);
    screens.settle(10);
    // Everything from here on hangs on the frame. Without it the whole tour is skipped and a
    // single failure is reported.
    if (QMainWindow* frame = front->frame()) {
        for (QAction* a : frame->menuBar()->actions()) {
            if (a->text().remove('&') != "Configuration" || !a->menu()) continue;
            // Opens the drop-down without blocking, so the picture can be taken from here. The
            // menu is closed again afterwards, since an open popup would lie over the next
            // windows.
            frame->menuBar()->setActiveAction(a);
            pause(500);
            screens.shoot_screen("vlmadmin-frame-configuration-menu");
            a->menu()->close();
        }
        // A form opened from its list: the list's first row, changed.
        auto form = [&](const char* item, const char* list_title, int change, const char* picture) {
            // The caller's item is looked for only inside the Configuration menu. The change
            // argument is the number of the list's button that opens the form, which differs
            // between lists: 3 for the users, 2 for the company.
            QAction* found = nullptr;
            for (QAction* m : frame->menuBar()->actions())
                if (m->text().remove('&') == "Configuration" && m->menu())
                    for (QAction* i : m->menu()->actions())
                        if (i->text().remove('&') == item) found = i;
            // Returning leaves the lambda only, so the pictures after this one do not depend on
            // it.
            if (!found) return screens.fail(std::string("no menu item ") + item);
            found->trigger();
            if (!wait_for([&] { return screens.titled(list_title) != nullptr; })) return screens.fail("no list");
            screens.settle(10);
            rt::Window* list = screens.titled(list_title);
            // The row is chosen before the button is pressed, because the button works on the
            // chosen row.
            screens.input(list->user_choose(1, 1));
            screens.input(list->user_press(change));
            pause(500);
            screens.settle(10);
            screens.shoot_screen(picture);
            // When no form has opened, the top window is the list itself. The comparison keeps it
            // from being closed here in the form's place.
            if (rt::Window* f = screens.top(); f && f != list) screens.input(f->user_close());
            screens.settle(10);
            // Looked up again by title instead of using the earlier pointer, so nothing is closed
            // when the list has already gone.
            if (rt::Window* l = screens.titled(list_title)) screens.input(l->user_close());
            screens.settle(10);
        };
        // The two spaces in the list's title are part of the text looked for and must stay.
        form("User Security", "System User  Master", 3, "vlmadmin-user-form");
        form("Company Profile", "Update Company Profile", 2, "vlmadmin-company-form");
        // The export window, left by Cancel.
        for (QAction* m : frame->menuBar()->actions())
            if (m->text().remove('&') == "Configuration" && m->menu())
                for (QAction* i : m->menu()->actions())
                    if (i->text().remove('&') == "Export Databases") i->trigger();
        if (wait_for([&] { return screens.titled("Export System Databases") != nullptr; })) {
            rt::Window* w = screens.titled("Export System Databases");
            // Button 2 is pressed before the picture, so the window is shown in the state that
            // press leaves; button 10 then leaves it.
            screens.input(w->user_press(2));
            pause(300);
            screens.shoot_screen("vlmadmin-export-window");
            screens.input(w->user_press(10));
            screens.settle(10);
        } else {
            screens.fail("no export window");
        }
        // A new department, primed with the company's address.
        if (QAction* item = menu_item(frame, {"Database", "Departments Database"})) {
            item->trigger();
            const char* list_title = "Update Department Master Database";
            if (wait_for([&] { return screens.titled(list_title) != nullptr; })) {
                rt::Window* list = screens.titled(list_title);
                screens.input(list->user_press(2));
                pause(500);
                screens.settle(10);
                screens.shoot_screen("vlmadmin-department-form");
                // Sought by its own title, so button 34 is not pressed on the list when the form
                // did not open.
                if (rt::Window* f = screens.titled("Update System Department Master")) screens.input(f->user_press(34));
                screens.settle(10);
                if (rt::Window* l = screens.titled(list_title)) screens.input(l->user_close());
                screens.settle(10);
            } else {
                screens.fail("no department list");
            }
        } else {
            screens.fail("no Departments Database item");
        }
        // The manufacturer's form with its models' list open over it.
        if (QAction* item = menu_item(frame, {"Configuration", "System Categories", "Gen Inventory Make/Models"})) {
            item->trigger();
            const char* makers = "General Inventory Manufacturers";
            if (wait_for([&] { return screens.titled(makers) != nullptr; })) {
                rt::Window* list = screens.titled(makers);
                screens.input(list->user_choose(1, 1));
                screens.input(list->user_press(3));
                screens.settle(10);
                // The form is kept by pointer, as it is needed again once the model list has
                // closed. Button numbers belong to each window: 3 changes a row in the list, while
                // 3 on this form opens its models.
                rt::Window* maker = screens.top();
                if (maker && maker != list) screens.input(maker->user_press(3));
                if (wait_for([&] { return screens.titled("General Inventory Models") != nullptr; })) {
                    pause(500);
                    screens.settle(10);
                    screens.shoot_screen("vlmadmin-inventory-models");
                    // Windows are closed in the reverse order of opening: models, then the
                    // manufacturer's form, then the list.
                    screens.input(screens.titled("General Inventory Models")->user_close());
                    screens.settle(10);
                } else {
                    screens.fail("no model list");
                }
                if (maker && maker != list) screens.input(maker->user_press(5));
                screens.settle(10);
                if (rt::Window* l = screens.titled(makers)) screens.input(l->user_close());
                screens.settle(10);
            } else {
                screens.fail("no manufacturer list");
            }
        } else {
            screens.fail("no Gen Inventory Make/Models item");
        }
        // This list is photographed as it opens; no row is chosen and no form follows.
        if (QAction* item = menu_item(frame, {"Configuration", "System Categories", "Support Categories/Solutions"})) {
            item->trigger();
            if (wait_for([&] { return screens.titled("System Support Categories") != nullptr; })) {
                pause(500);
                screens.settle(10);
                screens.shoot_screen("vlmadmin-support-categories");
                screens.input(screens.titled("System Support Categories")->user_close());
                screens.settle(10);
            } else {
                screens.fail("no support categories");
            }
        } else {
            screens.fail("no Support Categories/Solutions item");
        }
        // A purge's confirmation, left by Cancel.
        if (QAction* item = menu_item(frame, {"Configuration", "Purge Databases", "Customer Database Purge"}))
            item->trigger();
        // A missing menu item is not reported separately. Nothing is triggered then, the
        // confirmation never appears and the wait fails.
        if (wait_for([&] { return screens.titled("Customer Purge Confirmation") != nullptr; })) {
            pause(300);
            screens.shoot_screen("vlmadmin-purge-confirmation");
            // Cancelling matters beyond the picture: the same customers must still be there for
            // the purge that is confirmed next.
            screens.input(screens.titled("Customer Purge Confirmation")->user_press(7));  // Cancel
            screens.settle(10);
        } else {
            screens.fail("no purge confirmation");
        }
        // The same purge confirmed: its progress window while it runs.
        if (QAction* item = menu_item(frame, {"Configuration", "Purge Databases", "Customer Database Purge"}))
            item->trigger();
        if (wait_for([&] { return screens.titled("Customer Purge Confirmation") != nullptr; })) {
            // Pressed without settling: the purge runs as the window is awaited.
            const std::string refused = screens.titled("Customer Purge Confirmation")->user_press(6);  // OK
            if (!refused.empty()) screens.fail(refused);
            if (wait_for([&] { return screens.titled("Processing Request") != nullptr; })) {
                // Taken at once, without the pause other pictures have, since the window
                // disappears when the purge ends.
                screens.shoot_screen("vlmadmin-purge-progress");
                // Waits up to two minutes for the window to go, so that the process does not end
                // in the middle of the purge.
                if (!wait_for([&] { return screens.titled("Processing Request") == nullptr; }, 120000))
                    screens.fail("the customer purge did not end");
            } else {
                screens.fail("no purge progress window");
            }
        } else {
            screens.fail("no purge confirmation to confirm");
        }
    } else {
        screens.fail("no frame");
    }
    std::fflush(stdout);
    // Ends the process without running destructors or exit handlers, while the program started
    // above still has its frame open. Buffered output would be lost that way, so it is flushed
    // first.
    std::_Exit(screens.exit_status());
}
