// A customer's archived tickets as a person sees them, for a person to look
// at: history_screens <dir> opens the ticket archive list on the Qt front
// end (under Xvfb), then the view of one ticket, and prints it; saves the
// list, the view and the printed page as PNG files.
#include <QApplication>

#include <string>
#include <string_view>
#include <vector>

#include "desk/history.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "runtime/core/window.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/screens.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

// Shows the ticket archive list, the view of one ticket and its printed page, and saves a picture
// of each. seed() writes four tickets for one customer; main then sets the globals the screens
// read, installs the print procedures by name and starts the list. Each input is followed by
// settle(), so the next window can appear before it is pictured or pressed. Failures are collected
// in screens, which also supplies the exit code once the front end is up.
constexpr int kView = 2, kPrint = 44;

void seed() {
    rt::Table& t = rt::table(FILECLPT);
    t.create();
    t.open();
    const char* issues[] = {"Mail client stops at start-up", "Backup of the shared folder fails",
                            "New starter needs an account", "Scanner driver after the update"};
    for (int i = 0; i < 4; ++i) {
        t.clear();
        CLP->SUPNUM = 140 + i;
        CLP->CUSTNAME = "Ada Moss";
        // The LL suffix states the width: 5552220001 does not fit in 32 bits.
        CLP->CPHONE.set_units(5552220001LL);
        CLP->DEPTNAME = "Finance";
        CLP->DPHONE.set_units(5551110001LL);
        CLP->SYSNAME = "Finance Server";
        CLP->SUPCAT = "Software";
        CLP->SUPABST = issues[i];
        CLP->PRIORITY = static_cast<std::uint8_t>(1 + i % 3);
        CLP->SEVERITY = static_cast<std::uint8_t>(1 + i % 2);
        // Dates are relative to the fixed day. With 14 March 2024 the first ticket has OPNDATE 4
        // March and SDATE 6 March, two days apart like CDURAT; the last has 7 and 9 March.
        CLP->OPNDATE = rt::today() - 10 + i;
        CLP->OPNTIME = rt::time_of(9 + i, 15);
        CLP->SDATE = rt::today() - 8 + i;
        CLP->CLSTIME = rt::time_of(14, 30);
        CLP->TSKTIME = rt::time_of(1, 45);
        CLP->CDURAT = 2;
        CLP->ASNAME = "Sam Support";
        CLP->SOLUTYPE = "Reinstalled";
        rt::field(CLP.SUPDESC).set("Reinstalled the program and moved the profile to the new server.");
        t.add();
    }
    t.close();
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    // Has to precede seed(), which derives its dates from rt::today(); otherwise the pictures
    // would change from day to day.
    testsupport::fix_today(2024, 3, 14);
    seed();
    static const services::Procedure prints[] = {{"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT}};
    static const std::vector<services::Placeholder> none;
    static const services::Registry registry({prints}, none);
    services::install(registry);
    COMPNAME = "Harbour Office";
    USER_GROUP.USERID = "BOSS";
    // Must equal the CUSTNAME seeded above, or the list would have no tickets to show.
    CDB->CNAME = "Ada Moss";  // the customer form's record the list reads
    rt::gui::QtFrontEnd front;
    testsupport::PngPrinter printer({out / "archived-ticket-page.png"});  // after the front end's own
    testsupport::Screens screens(front, out);
    front.start(ARCHSSPT3);
    screens.settle();
    screens.shoot("ticket-archive-list");
    rt::Window* list = screens.titled("Systems Support Archive");
    if (!list) {
        screens.fail("the list did not open");
        return screens.exit_status();
    }
    screens.input(list->user_press(kView));
    screens.settle();
    screens.shoot("ticket-archive-view");
    screens.input(screens.top()->user_press(kPrint));
    screens.settle(20);
    // A page that never reached the printer counts as a failure too, even when both windows were
    // pictured.
    if (!printer.saved) screens.fail("the ticket was not printed");
    return screens.exit_status();
}
