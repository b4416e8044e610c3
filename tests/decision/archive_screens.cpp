// Pictures of two of vlmdespt's review windows for a person to look at: an
// archived ticket's view, reached from the customer database form's
// "Systems Support History", and a workstation's hardware upload messages
// from its profile view. archive_screens <directory> prepares a data
// directory inside it, starts the program, signs on and saves them as PNG.
#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/decision/signed_on_screens.h"
#include "tests/support/screens.h"

namespace {

using decision_screens::item_of;
using decision_screens::wait_for;

// The asset number ties the two halves together: seed() stores the workstation row under it, and
// main() fetches that same row by it before calling the profile view.
constexpr std::int32_t kWorkstation = 7;
// Written as WKSID both in the workstation row and in each of its hardware messages, so the two
// tables agree on which machine the messages belong to.
const std::string kClient = "PC-0042-4C4C4544-0035-3910-8052-B4C04F4B3232";

// Fills four tables with just enough rows for the two pictures, closing each one when it is
// filled. The customer name and department repeat across the tables, so a change to either here
// has to be made in each of them. main() calls this after prepare() and before the sign-on.
void seed() {
    rt::Table& customers = testsupport::fresh_table(FILECSDB);
    customers.clear();
    CDB->CNUM = 1;
    CDB->CNAME = "Ada Moss";
    CDB->DNUM = 1;
    CDB->DNAME = "Finance";
    customers.add();
    customers.close();

    rt::Table& tickets = testsupport::fresh_table(FILECLPT);
    tickets.clear();
    CLP->SUPNUM = 1207;
    // The dates count back from rt::today(), not from fixed days, so their distance from the
    // current day stays the same whenever the program runs.
    CLP->OPNDATE = static_cast<std::int32_t>(rt::today() - 9);
    CLP->OPNTIME = rt::time_of(8, 40);
    CLP->SDATE = static_cast<std::int32_t>(rt::today() - 2);
    CLP->CLSTIME = rt::time_of(16, 15);
    // Agrees with the two dates above: opened 9 days ago and closed 2 days ago gives 9 - 2 = 7.
    // Change it along with them.
    CLP->CDURAT = 7;
    CLP->TSKTIME = rt::time_of(3, 30);
    CLP->CUSTNAME = "Ada Moss";
    // Ten digits do not fit a 32-bit integer, whose largest value is 2147483647, so the number is
    // passed as a double, which holds it exactly.
    rt::field(CLP.CPHONE).set(6175550142.0);
    CLP->DEPTNAME = "Finance";
    rt::field(CLP.DPHONE).set(6175550100.0);
    CLP->SUPCAT = "Network Printing";
    CLP->SYSNAME = "Accounting LAN";
    CLP->SUPABST = "Month-end reports stop halfway through";
    CLP->PRIORITY = 2;
    CLP->SEVERITY = 3;
    rt::field(CLP.SUPDESC)
        .set(
            "The print server's spool filled up during the month-end run. Moved the spool to the data volume "
            "and raised its quota; the reports print whole again.");
    CLP->SOLUTYPE = "Server configuration";
    CLP->ORNAME = "Ben Hale";
    CLP->ASNAME = "Dee Kay";
    tickets.add();
    tickets.close();

    rt::Table& workstations = testsupport::fresh_table(FILEWKST);
    workstations.clear();
    WKS->ASSETID = kWorkstation;
    WKS->WKSNAME = "FIN-PC-07";
    WKS->WKSID = kClient;
    WKS->SYSNAME = "DISCOVER";
    WKS->CUSTNAME = "Ada Moss";
    WKS->DEPTNAME = "Finance";
    workstations.add();
    workstations.close();

    rt::Table& messages = testsupport::fresh_table(FILEERHW);
    struct Message {
        const char* make;
        const char* model;
        const char* serial;
        const char* type;
        const char* text;
        int days_ago;
    };
    for (const Message& m : {Message{"Lenovo", "ThinkCentre M70q", "MJ0GH2XK", "Computer", "New hardware found", 3},
                             Message{"Dell", "P2422H", "CN0D9X4K", "Monitor", "Monitor replaced", 3},
                             Message{"HP", "LaserJet M404", "PHBBK12345", "Printer", "No asset number", 1},
                             Message{"Logitech", "K120", "", "Keyboard", "Serial number missing", 1}}) {
        // Emptied before each row so that nothing set for the previous message carries over into
        // the next.
        messages.clear();
        EHW->MAKE = m.make;
        EHW->MODEL = m.model;
        EHW->SERIALID = m.serial;
        EHW->TYPE = m.type;
        EHW->OTHER = m.text;
        EHW->WKSID = kClient;
        EHW->CUSTNAME = "Ada Moss";
        EHW->DEPTNAME = "Finance";
        EHW->USRDATE = static_cast<std::int32_t>(rt::today() - m.days_ago);
        messages.add();
    }
    messages.close();
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    if (!decision_screens::prepare(out, 2024, 6, 14)) return 1;
    seed();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    rt::Window* frame = decision_screens::signed_on(*front, screens);
    // Without a frame there is nothing to press, so the run ends here with the status the screens
    // object has gathered.
    if (!frame) std::_Exit(screens.exit_status());

    // The customer database, its form on the customer, the ticket history, the view.
    std::string refused = "not yet";
    // The press is repeated until it returns an empty text, meaning it was accepted, or until the
    // limit of 15000 runs out. The last refusal stays in the variable and is handed on below.
    wait_for([&] { return (refused = frame->user_press(item_of("UPDCUSDB"))).empty(); }, 15000);
    screens.input(refused);
    constexpr const char* kCustomers = "Update Customer Database";
    wait_for([&] { return screens.titled(kCustomers) != nullptr; });
    rt::Window* list = screens.titled(kCustomers);
    if (!list) {
        screens.fail("no customer database");
        std::_Exit(screens.exit_status());
    }
    screens.input(list->user_press(3));  // Change
    // The form carries the same title as the list, so a search by title could return either. The
    // wait is therefore for a top window that has this title and is not the list.
    wait_for([&] { return screens.top() && screens.top() != list && screens.top()->def().title == kCustomers; });
    screens.settle(5);
    rt::Window* form = screens.top();
    screens.input(form->user_press(35));  // "Systems Support History"
    wait_for([&] { return screens.titled("Systems Support Archive") != nullptr; });
    screens.settle(5);
    if (rt::Window* archive = screens.titled("Systems Support Archive")) {
        screens.input(archive->user_press(2));  // View
        // Two spaces before the last word: this is the view's title, while the list it opens from
        // has one space. Making them alike would let the wait end on the list.
        wait_for([&] { return screens.titled("Systems Support  Archive") != nullptr; });
        screens.settle(10);
        screens.shoot("vlmdespt-dispsupt");
    } else {
        screens.fail("no ticket archive");
    }

    // A workstation's profile view, as its list calls it, and its hardware messages.
    auto view = vlmdespt::registry().find("FORMWKST1", "View Workstation Profile");
    // The lambda does what a list would do before calling the procedure: it loads the row into the
    // record, sets the request and then calls. It copies the view, so it does not depend on
    // main()'s variable.
    rt::start([view] {
        // Held until the lambda returns, so the table stays in use for the whole of the view's
        // run.
        services::TableUses use{&FILEWKST};
        rt::table(FILEWKST).clear();
        // The key field must be set after the clear and before the get, which looks the row up by
        // it.
        WKS->ASSETID = kWorkstation;
        rt::table(FILEWKST).get(WKS_AS_KEY);
        GLOBALREQUEST = request::Change;
        view();
    });
    wait_for([&] { return screens.titled("View Workstation Profile") != nullptr; });
    screens.settle(5);
    if (rt::Window* profile = screens.titled("View Workstation Profile")) {
        screens.input(profile->user_press(7));  // "Client Hardware Upload Messages"
        wait_for([&] { return screens.titled("Asset Discovery Hardware Upload Messages") != nullptr; });
        screens.settle(10);
        screens.shoot("vlmdespt-updhwmsg1");
    } else {
        screens.fail("no workstation profile");
    }
    // _Exit runs no destructors or exit handlers and need not flush streams, so buffered output is
    // written out first.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
