// Pictures of vlmservc as the Qt front end draws it, for a person to look
// at: vlmservc_screens <directory> prepares a help-desk site inside it,
// starts the program and saves as PNG files the sign-on, the frame with its
// "Help Desk" menu open, a category form, its solutions list, the question
// of the solutions cache, a user's information, the call list and a call's
// form with its customer system profiles, a workstation's client software,
// the user's own calls, the archives of every call and every ticket, the
// ticket list, a ticket's form, the preview of an archive analysis, the
// options of a range-of-dates report and the schedule form.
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
#include <tuple>

#include "asset_forms/discovery.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/signon.h"
#include "programs/vlmasset/setup.h"
#include "programs/vlmservc/choices.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "service/views.h"
#include "tests/support/screens.h"

namespace {

using testsupport::wait_for;

// Adds one row and closes the table again. The fill callback writes to the shared record buffer,
// so it must run after clear, which would wipe its values, and before add, which stores them. It
// is called before this function returns, so callers may capture locals by reference.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    rt::Table& t = rt::table(decl);
    t.open();
    t.clear();
    fill();
    t.add();
    t.close();
}

}  // namespace

// Builds the site and its rows first, then starts the Qt front end, signs on and walks through the
// menus, saving a picture at each stop. A window that does not turn up is skipped by the checks
// around it, so the later pictures still get their chance. Once past the sign-on, the run ends
// through _Exit with the status the screens object has gathered.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    // Only the data directory is removed; pictures from an earlier run stay beside it until they
    // are overwritten.
    std::filesystem::remove_all(out / "data");  // a fresh site at every run
    std::filesystem::create_directories(out / "data" / "local");
    // Set before the site is prepared and the tables are opened, so that files named without a
    // path land in the fresh data directory.
    std::filesystem::current_path(out / "data");
    // The last argument makes this replace a value already in the environment, so a run does not
    // pick up someone's own local directory.
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    std::string error;
    // Used twice: to prepare the site and later to sign on. The two must agree or the sign-on will
    // not get through.
    const char* password = "Look4it";
    if (vlmasset::setup::prepare("Acme Support", password, error) == vlmasset::setup::Outcome::Failed) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // Department 1, which the calls, the tickets and the customer below refer to by number and
    // also repeat by name.
    add(FILEDEPT, [] {
        DEP->DNUM = 1;
        DEP->DNAME = "Finance";
    });
    // Category 1. The calls and the ticket 311 name it by this number, and the solutions added
    // further down belong to it.
    add(FILECTSS, [] {
        CSS->CATNUM = 1;
        CSS->CATNAME = "Printing";
        rt::field(CSS.SUPINFO).set("Jams, faded pages and printers that do not answer.");
        rt::field(CSS.SOLINFO).set("Most jams clear with the rear door open.");
    });
    add(FILECSRV, [] {
        CSR->CALLNUM = 1042;
        CSR->OPNDATE = rt::today();
        CSR->OPNTIME = rt::clock();
        CSR->STATUS = "Open Call";
        CSR->CUSTNAME = "Ada Moss";
        // Ten digits exceed the range of a 32-bit integer, so the literal needs its LL suffix.
        CSR->CPHONE.set_units(5551234567LL);
        CSR->DEPTID = 1;
        CSR->DEPTNAME = "Finance";
        CSR->PROBID = 1;
        CSR->PROBCAT = "Printing";
        CSR->PROBABST = "The second floor printer prints blank pages";
        CSR->PRIORITY = 2;
        CSR->SEVERITY = 3;
        CSR->ASNAME = "System Manager";
        CSR->ASSID = 1;
        rt::field(CSR.PROBDESC).set("Started after the toner was changed this morning.");
    });
    add(FILECSPT, [] {
        CSP->SUPNUM = 311;
        CSP->OPNDATE = rt::today();
        CSP->OPNTIME = rt::clock();
        CSP->STATUS = "Opn Ticket";
        CSP->CUSTNAME = "Ada Moss";
        CSP->CPHONE.set_units(5551234567LL);
        CSP->DEPTID = 1;
        CSP->DEPTNAME = "Finance";
        CSP->SUPID = 1;
        CSP->SUPCAT = "Printing";
        CSP->SUPABST = "Replace the fuser of the second floor printer";
        CSP->PRIORITY = 2;
        CSP->SEVERITY = 2;
        CSP->ORNAME = "System Manager";
        CSP->ORID = 1;
        CSP->ASNAME = "System Manager";
        CSP->ASSID = 1;
        // Forty-five minutes in hundredths of a second, plus one: 45 * 60 * 100 + 1 = 270001.
        CSP->TSKTIME = (45 * 60) * 100 + 1;
        rt::field(CSP.SUPDESC).set("Parts ordered; the printer stays off the queue until then.");
    });
    for (std::int32_t number : {301, 302, 303})
        add(FILECLPT, [number] {
            // Each pass captures its own number by value. These three archived tickets share one
            // department, which gives the analysis by department something to count.
            CLP->SUPNUM = number;
            CLP->DEPTID = 1;
            CLP->DEPTNAME = "Finance";
            CLP->CUSTNAME = "Ada Moss";
            CLP->SUPCAT = "Printing";
        });
    add(FILECUST, [] {
        CUS->CNUM = 1;
        CUS->CNAME = "Ada Moss";
        CUS->DNUM = 1;
        CUS->DNAME = "Finance";
    });
    // Kept outside the loop so that the numbers run on: PAYROLL becomes 1 and LAB NET 2.
    std::int16_t sysid = 0;
    for (const char* system : {"PAYROLL", "LAB NET"})
        add(FILECSPF, [&] {
            // The customer is the one added above, by name and by number, since the profiles are
            // opened from a call made in this name.
            CPF->CNAME = "Ada Moss";
            CPF->CNUM = 1;
            CPF->SYSID = ++sysid;
            CPF->SYSNAME = system;
        });
    struct Installed {
        const char* group;
        const char* title;
        const char* exe;
        const char* make;
    };
    for (const Installed& i : {Installed{"Office", "Word Processor", "WP.EXE", "Quill Works"},
                               Installed{"Office", "Spreadsheet", "SHEET.EXE", "Quill Works"},
                               Installed{"Accessories", "Terminal", "TERM.EXE", "Harbour Tools"}})
        add(FILESWWK, [&] {
            SWK->GROUP = i.group;
            SWK->SWWKNAME = i.title;
            SWK->EXE = i.exe;
            SWK->MAKE = i.make;
            SWK->VERSION = "2.1";
            // Joined with the program name, giving for example C:\APPS\WP.EXE.
            SWK->PATH = std::string("C:\\APPS\\") + i.exe;
            SWK->VERIFY = "Yes";
            // The client software window is opened later for a workstation of this name. Change
            // one and the other must follow, or the list has no rows to show.
            SWK->WKSNAME = "PC-ADA";
            SWK->WKSID = "ADA-0042";
        });
    for (const char* text : {"Clear the paper jam", "Replace the toner", "Restart the print queue"})
        add(FILESSDB, [&] {
            // Ties the solution to category 1, the one whose form opens the solutions list.
            SDB->CATNUM = 1;
            SDB->TYNAME = text;
            SDB->EDATE = rt::today();
        });

    // Two archived calls and a ticket for the archive lists.
    struct Closed {
        int number;
        const char* customer;
        const char* incident;
        int priority;
    };
    for (const Closed& c : {Closed{1007, "Ada Moss", "Monitor stays dark after the weekend", 1},
                            Closed{1011, "Bo Lind", "Cannot reach the payroll share", 3}})
        add(FILECLRV, [&] {
            CLV->CALLNUM = c.number;
            // Opened 4 days ago and closed yesterday, which agrees with the duration of 3 set
            // below. The duration is stored, not computed, so the three values have to be kept in
            // step by hand.
            CLV->OPNDATE = rt::today() - 4;
            CLV->SDATE = rt::today() - 1;
            CLV->CLSTIME = rt::time_of(16, 30);
            CLV->CDURAT = 3;
            CLV->CUSTNAME = c.customer;
            CLV->CPHONE.set_units(5551234567LL);
            CLV->DEPTNAME = "Finance";
            CLV->PROBID = 1;
            CLV->PROBCAT = "Printing";
            CLV->PROBABST = c.incident;
            CLV->PRIORITY = static_cast<std::uint8_t>(c.priority);
            CLV->SEVERITY = 2;
            CLV->ASNAME = "System Manager";
            CLV->ASSID = 1;
        });
    add(FILECLPT, [] {
        CLP->SUPNUM = 298;
        // Opened two days ago and closed today, in line with the duration of 2.
        CLP->OPNDATE = rt::today() - 2;
        CLP->SDATE = rt::today();
        CLP->CLSTIME = rt::time_of(9, 15);
        CLP->CDURAT = 2;
        CLP->CUSTNAME = "Ada Moss";
        CLP->CPHONE.set_units(5551234567LL);
        CLP->DEPTNAME = "Finance";
        CLP->SUPID = 1;
        CLP->SUPCAT = "Printing";
        CLP->SUPABST = "Fit the new fuser";
        CLP->PRIORITY = 2;
        CLP->SEVERITY = 2;
        CLP->ASNAME = "System Manager";
        CLP->ASSID = 1;
    });

    // Qt needs the application object before any widget exists, so it comes before the front end
    // is made.
    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    // Must come before start, which hands the program's main procedure to the front end.
    vlmservc::init();
    front->start(vlmservc::_main);
    screens.settle(10);
    screens.shoot_screen("vlmservc-sign-on");
    // Looked up by title like every window here. Without it nobody can sign on and nothing else
    // can be shown, so the run stops at once.
    rt::Window* logon = screens.titled(services::logon::kTitle);
    if (!logon) {
        std::fprintf(stderr, "no sign-on window\n");
        return 1;
    }
    screens.input(logon->user_type(services::logon::UserId, "VLMAN"));
    screens.input(logon->user_type(services::logon::Password, password));
    screens.input(logon->user_press(services::logon::Ok));
    // Waits until the sign-on window is gone and no window without a title is left, so that the
    // frame is not pictured half ready. The limit is far above the default because the program
    // does its start-up work here.
    wait_for([&] { return !screens.titled(services::logon::kTitle) && !screens.titled(""); }, 9000);
    screens.settle(10);
    // Everything after this goes through the frame's menu bar, so a missing frame ends the run.
    QMainWindow* frame = front->frame();
    if (!frame) {
        screens.fail("no frame");
        std::_Exit(screens.exit_status());
    }
    bool opened = false;
    for (QAction* a : frame->menuBar()->actions()) {
        // Qt keeps the mnemonic mark in the text, so "&Help Desk" has to lose its ampersand before
        // it is compared. The text is a copy, and the menu itself keeps its mark.
        if (a->text().remove('&') != "Help Desk" || !a->menu()) continue;
        frame->menuBar()->setActiveAction(a);
        // The condition never holds, so this is a plain pause that lasts the whole 500 and lets
        // the menu be drawn.
        wait_for([] { return false; }, 500);
        screens.shoot_screen("vlmservc-frame-help-desk-menu");
        // Closed again so that the open menu does not cover the windows pictured next.
        a->menu()->close();
        opened = true;
    }
    if (!opened) screens.fail("no Help Desk menu");

    // The category form and its solutions list.
    auto choose = [&](std::initializer_list<const char*> path) {
        // Follows a path through the menus one step at a time. For {"Reports", "System Support",
        // "Arch Tickets by Department"} the first two steps each replace the list of actions with
        // their submenu's, and the last one leaves the action to trigger.
        QAction* found = nullptr;
        QList<QAction*> actions = frame->menuBar()->actions();
        for (const char* step : path) {
            // Reset at each step, so that a step without a match cannot pass with the action found
            // by the step before.
            found = nullptr;
            for (QAction* a : actions)
                if (a->text().remove('&') == step) found = a;
            // Leaves without triggering anything. The waits that follow then run out, and the
            // checks on the window skip that part of the tour.
            if (!found) return screens.fail(std::string("no menu item ") + step);
            if (found->menu()) actions = found->menu()->actions();
        }
        // Triggered only after the whole path has matched, so a wrong path never opens some other
        // window halfway.
        found->trigger();
        screens.settle(10);
    };
    choose({"Systems Support", "Support Categories"});
    wait_for([&] { return screens.titled("Update System Support Categories") != nullptr; });
    if (rt::Window* list = screens.titled("Update System Support Categories")) {
        screens.input(list->user_press(3));  // Change
        const char* form_title = "Update Systems Support Categories and Solutions";
        wait_for([&] { return screens.titled(form_title) != nullptr; });
        screens.settle(10);
        screens.shoot_screen("vlmservc-category-form");
        if (rt::Window* form = screens.titled(form_title)) {
            screens.input(form->user_press(7));  // Update Support Solutions
            wait_for([&] { return screens.titled("Systems Support Solutions") != nullptr; });
            screens.settle(10);
            screens.shoot_screen("vlmservc-solutions");
            if (rt::Window* solutions = screens.titled("Systems Support Solutions"))
                screens.input(solutions->user_close());
            screens.settle(10);
            // The form is looked up by title again instead of reusing the earlier pointer, since
            // the solutions window was open in between and the form may no longer be the same or
            // be there at all.
            if (rt::Window* f = screens.titled(form_title)) screens.input(f->user_press(14));
            screens.settle(10);
        }
        if (rt::Window* l = screens.titled("Update System Support Categories")) screens.input(l->user_close());
        screens.settle(10);
    }
    // The cache built at sign-on today: the question.
    choose({"File", "Build Support Solutions"});
    wait_for([&] { return screens.titled("Process Confirmation") != nullptr; });
    screens.settle(10);
    screens.shoot_screen("vlmservc-process-confirmation");
    if (rt::Window* confirm = screens.titled("Process Confirmation")) screens.input(confirm->user_press(8));  // No
    screens.settle(10);

    // The user review, and the view of a user.
    choose({"File", "System User Information"});
    wait_for([&] { return screens.titled("Review System User Information") != nullptr; });
    if (rt::Window* users = screens.titled("Review System User Information")) {
        screens.input(users->user_press(3));  // View
        wait_for([&] { return screens.titled("System User Information") != nullptr; });
        screens.settle(10);
        screens.shoot_screen("vlmservc-user-information");
        if (rt::Window* form = screens.titled("System User Information"))
            screens.input(form->user_press(15));  // Cancel
        screens.settle(10);
        if (rt::Window* l = screens.titled("Review System User Information")) screens.input(l->user_close());
        screens.settle(10);
    }

    // The call list, and the form of its call.
    choose({"Help Desk", "Update Help Desk"});
    wait_for([&] { return screens.titled("Update Help Desk") != nullptr; });
    screens.settle(10);
    screens.shoot_screen("vlmservc-call-list");
    if (rt::Window* calls = screens.titled("Update Help Desk")) {
        // Call 1042, added above, gives the list a row to modify.
        screens.input(calls->user_press(11));  // Modify
        wait_for([&] { return screens.titled("Update Help Desk Calls") != nullptr; });
        screens.settle(10);
        screens.shoot_screen("vlmservc-call-form");
        if (rt::Window* form = screens.titled("Update Help Desk Calls")) {
            screens.input(form->user_press(41));  // Systems Profile
            wait_for([&] { return screens.titled("Customer System Profiles") != nullptr; });
            screens.settle(10);
            screens.shoot("vlmservc-updcsprf2");
            if (rt::Window* profiles = screens.titled("Customer System Profiles"))
                screens.input(profiles->user_close());
            screens.settle(10);
        }
        // Looked up anew after the profiles window has closed, for the same reason as the category
        // form.
        if (rt::Window* form = screens.titled("Update Help Desk Calls")) screens.input(form->user_press(45));  // Exit
        screens.settle(10);
    }

    // A workstation's client software, as its profile view opens it.
    rt::start([] {
        // Has to be set before the call on the next line, which takes no workstation as an
        // argument. It matches the name stored with the software rows above.
        CLIENTHLD = "PC-ADA";
        asset_forms::run_client_software(vlmservc::Choices::kAssetForms);
    });
    wait_for([&] { return screens.titled("Browse Client Software Information") != nullptr; });
    screens.settle(10);
    screens.shoot("vlmservc-ilndwksw1");
    if (rt::Window* software = screens.titled("Browse Client Software Information"))
        screens.input(software->user_close());
    screens.settle(10);

    // The signed-on user's own calls.
    choose({"Help Desk", "My Help Desk Calls"});
    wait_for([&] { return screens.titled("My Help Desk Call") != nullptr; });
    screens.settle(10);
    screens.shoot_screen("vlmservc-my-call-list");
    if (rt::Window* mine = screens.titled("My Help Desk Call")) screens.input(mine->user_close());
    screens.settle(10);

    // The archives of every call and every ticket.
    for (auto [menu, item, title, shot] :
         {std::tuple{"Help Desk", "Help Desk History", "Help Desk Archive", "vlmservc-archhpdk"},
          std::tuple{"Systems Support", "Systems Support History", "Systems Support Archive", "vlmservc-archsspt"}}) {
        // The two archives are reached and closed in the same way; only the menu, the item, the
        // window title and the picture's name differ, and the tuple carries those in this order.
        choose({menu, item});
        const char* archive_title = title;  // the sanitize build's compiler cannot capture a structured binding
        wait_for([&] { return screens.titled(archive_title) != nullptr; });
        screens.settle(10);
        screens.shoot(shot);
        if (rt::Window* archive = screens.titled(title)) screens.input(archive->user_close());
        screens.settle(10);
    }

    // The ticket list, a ticket's form, and a new ticket on the schedule.
    choose({"Systems Support", "Update Systems Support"});
    wait_for([&] { return screens.titled("Update Systems Support") != nullptr; });
    screens.settle(10);
    screens.shoot_screen("vlmservc-ticket-list");
    if (rt::Window* tickets = screens.titled("Update Systems Support")) {
        // Ticket 311, added above, gives the list a row to modify.
        screens.input(tickets->user_press(12));  // Modify
        wait_for([&] { return screens.titled("Update Systems Support Tickets") != nullptr; });
        screens.settle(10);
        screens.shoot_screen("vlmservc-ticket-form");
        if (rt::Window* form = screens.titled("Update Systems Support Tickets"))
            screens.input(form->user_press(47));  // Exit
        screens.settle(10);
    }
    // An analysis of the archived tickets, in its preview.
    choose({"Reports", "System Support", "Arch Tickets by Department"});
    // A much longer limit than elsewhere, because the report has to be built from the archive
    // before its preview can open.
    wait_for([&] { return screens.titled("Report Preview") != nullptr; }, 20000);
    screens.settle(10);
    screens.shoot_screen("vlmservc-analysis-preview");
    if (rt::Window* preview = screens.titled("Report Preview")) screens.input(preview->user_close());
    screens.settle(10);
    // The range of dates and the technician a range report asks for.
    choose({"Reports", "System Support", "Arch Tickets by Range of Dates - By Tech"});
    wait_for([&] { return screens.titled("Archive Support Tickets by Dates and Tech") != nullptr; });
    screens.settle(10);
    screens.shoot("vlmservc-range-options");
    // Cancelled once pictured, so no report starts and no preview gets in the way of the schedule
    // below.
    if (rt::Window* options = screens.titled("Archive Support Tickets by Dates and Tech"))
        screens.input(options->user_press(9));  // Cancel
    screens.settle(10);

    choose({"Systems Support", "Update Support Schedule"});
    wait_for([&] { return screens.titled("Update Systems Support Schedule") != nullptr; });
    screens.settle(10);
    if (rt::Window* schedule = screens.titled("Update Systems Support Schedule")) {
        screens.input(schedule->user_press(10));  // New
        // No title is waited for here, so a fixed pause gives the form time to open before the
        // picture is taken.
        wait_for([] { return false; }, 500);
        screens.settle(10);
        screens.shoot_screen("vlmservc-schedule-form");
    }
    // _Exit ends the process without destructors and without flushing the C streams, so buffered
    // output is written out first. The program still has windows open at this point, and this way
    // none of them has to be closed.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
