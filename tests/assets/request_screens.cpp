// The resource request list and form as a person sees them, for a person to
// look at: request_screens <dir> opens the list on the Qt front end (under
// Xvfb) and saves the list, a new request, a stored one and a hardware line
// over the request's hardware list as PNG files.
#include <QApplication>

#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// The first two are buttons of the request list and the last is one of the request form, so each
// number is only meaningful for the window it is pressed on.
constexpr int kInsert = 2, kChange = 3, kExit = 49;

// Creates the table before opening it, then blanks its record, so a caller can fill fields and add
// at once.
rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

// Tables that get several rows clear the record again before each one, otherwise a field left
// unset would carry over from the row before.
void seed() {
    rt::Table& stp = fresh(FILESTUP);
    STP->CMPNAME = "Harbour Office";
    // The counter holds the last number drawn, so the request inserted later gets 18, the number
    // the hardware line below is stored under.
    STP->COUNTRQT = 17;
    stp.add();
    rt::Table& dep = fresh(FILEDEPT);
    for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}}) {
        dep.clear();
        DEP->DNUM = n;
        DEP->DNAME = name;
        DEP->DPHONE.set_units(5551110000LL + n);
        dep.add();
    }
    rt::Table& u = fresh(FILEUSER);
    USR->USRNUM = 4;
    USR->USERID = "SAM";
    USR->UNAME = "Sam Support";
    USR->SUPGRP = "1";
    u.add();
    rt::Table& r = fresh(FILERQST);
    const char* customers[] = {"Ada Moss", "Ben Hale", "Cy New"};
    for (int i = 0; i < 3; ++i) {
        r.clear();
        RQT->REQNUM = 14 + i;
        // With today fixed at 14 March 2024, the three requests open on 11, 12 and 13 March.
        RQT->OPNDATE = rt::today() - 3 + i;
        RQT->OPNTIME = 360000 * (9 + i);
        RQT->CUSTNAME = customers[i];
        RQT->CPHONE.set_units(5552220000LL + i);
        RQT->DEPTNAME = i ? "Library" : "Finance";
        // Follows the department chosen above: Finance was seeded with 5551110001 and Library with
        // 5551110002.
        RQT->DPHONE.set_units(5551110001LL + (i ? 1 : 0));
        RQT->PRIORITY = static_cast<std::uint8_t>(2 + i);
        RQT->REQABST = i == 1 ? "Colour printer for the reading room" : "Replacement laptop";
        RQT->ESTCOST = 1200.0 + 100 * i;
        RQT->STATUS = i ? "Open" : "New Req";
        RQT->ORID = 1;
        RQT->ORNAME = "Bo Boss";
        rt::field(RQT.REQDESC).set("The current one no longer holds a charge.");
        r.add();
    }
    for (const rt::TableDecl* d : {&FILECLRQ, &FILECSDB, &FILECSPT, &FILECUST, &FILERRSW, &FILECLPT, &FILEIVSW,
                                   &FILECTSW})
        fresh(*d);
    rt::Table& ivhw = fresh(FILEIVHW);
    for (const char* m : {"Desk 200", "Tower 500"}) {
        ivhw.clear();
        IHW->ITMNAME = m;
        IHW->ATNAME = "Workstation";
        ivhw.add();
    }
    rt::Table& makers = fresh(FILECTHW);
    CHW->CATNUM = 1;
    CHW->CATNAME = "Acme Systems";
    makers.add();
    rt::Table& vendors = fresh(FILEVNDR);
    VNR->VNUM = 7;
    VNR->VNAME = "Parts Depot";
    vendors.add();
    rt::Table& lines = fresh(FILERRHW);
    // None of the stored requests 14 to 16 owns this line; it waits for the new request, whose
    // hardware list would otherwise be empty in the picture.
    RHW->REQNUM = 18;
    RHW->ITMNAME = "Tower 500";
    RHW->ITMQTY = 2;
    RHW->ITMPRICE = 650;
    // Written out as 2 x 650, because a seeded row does not pass through the form that works out
    // totals.
    RHW->ITMTOTAL = 1300;
    RHW->VNAME = "Parts Depot";
    RHW->ATNAME = "Workstation";
    lines.add();
}

}  // namespace

// The order matters: the output directory is checked before Qt starts, the workspace exists before
// any table is created in it, and the date is fixed before seed() computes opening dates from it.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::fix_today(2024, 3, 14);
    seed();
    USER_GROUP.USRNUM = 1;
    USER_GROUP.USERID = "BOSS";
    USER_GROUP.UNAME = "Bo Boss";
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);
    front.start(UPDRESRQ);
    screens.settle();
    screens.shoot("request-list");
    // This pointer is used again for Insert after the first form has closed, while top() follows
    // whichever window is uppermost.
    rt::Window* list = screens.titled("Update Resources Requests");
    if (!list) {
        screens.fail("the list did not open");
        return screens.exit_status();
    }
    screens.input(list->user_press(kChange));
    screens.settle();
    screens.shoot("request-form-changed");
    screens.input(screens.top()->user_press(kExit));  // unchanged: closes without a question
    screens.settle();
    screens.input(list->user_press(kInsert));
    screens.settle();
    screens.shoot("request-form-new");
    screens.input(screens.top()->user_press(42));  // the new request's hardware
    screens.settle();
    screens.shoot("request-hardware-list");
    screens.input(screens.top()->user_press(2));  // Insert
    screens.settle();
    // Picks the first item offered, so that the line is shown filled in from the seeded inventory.
    screens.input(screens.top()->user_choose(2, 1));
    screens.settle();
    // Takes the screen and not one window, since the picture has to show the line form lying over
    // the list.
    screens.shoot_screen("request-hardware-line");
    return screens.exit_status();
}
