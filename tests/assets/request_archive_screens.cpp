// The request archive as a person sees it, for a person to look at:
// request_archive_screens <dir> opens the archive list on the Qt front end
// (under Xvfb), views a row, prints it, prints an open request, and saves
// the windows and the printed pages as PNG files.
#include <QApplication>
#include <QImage>

#include <string>

#include "assets/requests/request_archive.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "runtime/core/runtime.h"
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

// Fills the tables with four archived requests and one open one, then works the archive list
// through its own buttons and saves what appears. The date is fixed before seeding, because the
// seeded rows count their dates from today. The printer is in place before anything prints; its
// two file names stand in the order of the prints, the archived request first. A list that does
// not open, or a saved count other than two, makes the run fail.
constexpr int kView = 2, kPrint = 31;

// Hands back the shared table, open and with a blank record, so the caller can fill the fields and
// add at once.
rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

void seed() {
    rt::Table& stp = fresh(FILESTUP);
    STP->CMPNAME = "Harbour Office";
    stp.add();
    rt::Table& a = fresh(FILECLRQ);
    const char* customers[] = {"Ada Moss", "Ben Hale", "Cy New", "Dan Dee"};
    const char* outcomes[] = {"Support", "Purchase", "Declined", "Support"};
    for (int i = 0; i < 4; ++i) {
        a.clear();
        CLQ->REQNUM = 11 + i;
        CLQ->OPNDATE = rt::today() - 20 + i;
        CLQ->OPNTIME = 360000 * (9 + i);
        // Opening and closing dates agree with the days stored below: for i = 3 the request opens
        // at today - 17 and closes at today - 4, which is 13 days, and CDURAT is 10 + 3.
        CLQ->SDATE = rt::today() - 10 + 2 * i;
        CLQ->CDURAT = static_cast<std::int16_t>(10 + i);
        CLQ->CUSTNAME = customers[i];
        CLQ->CPHONE.set_units(5552220000LL + i);
        CLQ->DEPTNAME = i % 2 ? "Library" : "Finance";
        CLQ->DPHONE.set_units(5551110001LL + i % 2);
        CLQ->PRIORITY = static_cast<std::uint8_t>(1 + i);
        CLQ->REQABST = i == 1 ? "Colour printer for the reading room" : "Replacement laptop";
        CLQ->ESTCOST = 1200.0 + 100 * i;
        CLQ->ACTCOST = 1150.0 + 100 * i;
        // Each row comes out 50 under its estimate, so the page has a negative difference to show.
        CLQ->DIFCOST = CLQ->ACTCOST - CLQ->ESTCOST;
        CLQ->STATUS = outcomes[i];
        CLQ->SOLUTYPE = "Checked with the department";
        CLQ->ASNAME = "Cal Clerk";
        CLQ->ORNAME = "Bo Boss";
        rt::field(CLQ.REQDESC).set("The current one no longer holds a charge and the spare is out on loan.");
        a.add();
    }
    rt::Table& r = fresh(FILERQST);
    // The number must match the one main puts in REQNHOLD, or the last print finds no request.
    RQT->REQNUM = 21;
    RQT->OPNDATE = rt::today();
    RQT->OPNTIME = 360000 * 10;
    RQT->CUSTNAME = "Ada Moss";
    RQT->CPHONE.set_units(5552220000LL);
    RQT->DEPTNAME = "Finance";
    RQT->PRIORITY = 2;
    RQT->REQABST = "Second monitor";
    RQT->ESTCOST = 300;
    RQT->SUPPORT = "S";
    RQT->APPNUM = 1;
    RQT->ASNAME = "Cal Clerk";
    RQT->ORNAME = "Bo Boss";
    RQT->SOLUTYPE = "Approved for the new desk";
    rt::field(RQT.REQDESC).set("Spreadsheets side by side.");
    r.add();
    // The line tables have to be open although they stay empty: the print of the open request
    // looks in them for hardware and software.
    fresh(FILERRHW);
    fresh(FILERRSW);
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::fix_today(2024, 3, 14);
    seed();
    COMPNAME = "Harbour Office";
    rt::gui::QtFrontEnd front;
    testsupport::PngPrinter printer({out / "archived-request-page.png", out / "request-page.png"});
    testsupport::Screens screens(front, out);
    front.start(ARCHRSRQ);
    screens.settle();
    screens.shoot("request-archive-list");
    rt::Window* list = screens.titled("Review Resources Request Archive");
    if (!list) {
        screens.fail("the archive list did not open");
        return screens.exit_status();
    }
    screens.input(list->user_press(kView));
    screens.settle();
    screens.shoot("request-archive-view");
    // The view is now the top window, so this prints the archived row and not the list.
    screens.input(screens.top()->user_press(kPrint));
    screens.settle();
    rt::start([] {
        // PRTREQST takes its request number from REQNHOLD, so the number is set just before the
        // call, inside the started procedure.
        REQNHOLD = 21;
        PRTREQST();
    });
    screens.settle();
    if (printer.saved != 2) screens.fail("the printed pages were not written");
    return screens.exit_status();
}
