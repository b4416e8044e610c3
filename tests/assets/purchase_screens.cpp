// The purchase type window, the purchase request item form, the purchase
// request list and form as a person sees them, the printed purchase
// request, the purchase request archive with an archived request's view, and
// the vendor form, for a person to look at: purchase_screens <dir> saves
// them as PNG files (Qt front end under Xvfb).
#include <QApplication>
#include <QImage>

#include <string>

#include "assets/requests/requests.h"
#include "catalogues/vendors.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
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

// Makes and opens the table and hands it back with an empty record, ready for fields to be set and
// added.
rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

// Fills the tables with one open purchase request of two items, one archived request of one item,
// and a vendor. The numbers must agree across the tables, as items find their header by PRNUM.
// Dates are counted from today, so main fixes the date first.
void seed() {
    // Tables that get no rows are created too, so the screens can open them.
    for (const rt::TableDecl* d : {&FILESTUP, &FILEVNDR, &FILEPRSM, &FILERQST, &FILERRHW, &FILERRSW, &FILEDEPT,
                                   &FILECLRQ, &FILECTHW, &FILECTSW, &FILEIVHW, &FILEIVSW, &FILETYHW, &FILETYSW})
        fresh(*d);
    rt::Table& items = fresh(FILEPRDT);
    PDT->PRNUM = 31;
    PDT->ITMNAME = "Tower 500";
    PDT->VITMNUM = 70412;
    PDT->MAKE = "Acme Systems";
    PDT->ITMQTY = 2;
    PDT->ITMPRICE = 650;
    PDT->ITMTOTAL = 1300;
    PDT->VNAME = "Parts Depot";
    PDT->ATNAME = "Workstation";
    PDT->ITMTYPE = "H";
    PDT->PRTYPE = "P";
    PDT->STATUS = "O";
    PDT->COMMENTS = "Deliver to the library";
    items.add();
    // Empties the record after the first item; otherwise its vendor, item number and comments
    // would carry over into the second.
    items.clear();
    PDT->PRNUM = 31;
    PDT->ITMNAME = "Office Suite";
    PDT->MAKE = "Zenith";
    PDT->ITMQTY = 2;
    PDT->ITMPRICE = 120;
    PDT->ITMTOTAL = 240;
    PDT->ATNAME = "Workstation";
    PDT->ITMTYPE = "S";
    PDT->PRTYPE = "P";
    PDT->STATUS = "P";
    items.add();
    rt::Table& profile = rt::table(FILESTUP);
    STP->CMPNAME = "Harbour Office";
    profile.add();
    rt::Table& header = rt::table(FILEPRSM);
    header.clear();
    PSM->PRNUM = 31;
    PSM->RRNUM = 14;
    PSM->ODATE = rt::today() - 2;
    PSM->OTIME = 360000 * 10;
    // A due date has to be there: the form fills in a missing one on opening, and its Exit would
    // then ask about the change.
    PSM->PDATE = rt::today() + 7;
    PSM->USRNAME = "Bo Boss";
    PSM->VNAME = "Parts Depot";
    PSM->VADDR1 = "12 Mill Lane";
    PSM->VCITY = "Harbour";
    PSM->VSTATE = "ME";
    PSM->VZIP = 40123;
    PSM->VPHONE.set_units(5553334444LL);
    PSM->VCONTACT = "Olga Berg";
    PSM->CNAME = "Ben Hale";
    PSM->CPHONE.set_units(5552220001LL);
    PSM->DNAME = "Library";
    PSM->DACCTNUM = 4242;
    PSM->IORDER = 88001;
    // The sum of the two items: 2 at 650 is 1300 and 2 at 120 is 240, together 1540.
    PSM->GTOTAL = 1540;
    PSM->STATUS = "O";
    PSM->PRTYPE = "P";
    header.add();
    // An archived one, closed yesterday after a week's wait.
    PSM->PRNUM = 32;
    // The record is not cleared after the first add, so the archived request keeps the vendor,
    // customer, order number and total of request 31. Only the fields set here differ.
    PSM->STATUS = "A";
    PSM->CDATE = rt::today() - 1;
    PSM->CTIME = 360000 * 15;
    PSM->OPNDAYS = 7;
    PSM->WAITDAYS = 7;
    rt::field(PSM.COMMENTS).set("Signed by the dean");
    header.add();
    // Starts from an empty record again, so the archived item takes nothing from the Office Suite
    // row.
    items.clear();
    PDT->PRNUM = 32;
    PDT->ITMNAME = "Laser Printer";
    PDT->MAKE = "Acme Systems";
    PDT->ITMQTY = 1;
    PDT->ITMPRICE = 399;
    PDT->ITMTOTAL = 399;
    PDT->ATNAME = "Printer";
    PDT->ITMTYPE = "H";
    PDT->PRTYPE = "P";
    PDT->STATUS = "A";
    PDT->RDATE = rt::today() - 2;
    items.add();
    rt::Table& vendors = rt::table(FILEVNDR);
    vendors.clear();
    VNR->VNUM = 7;
    VNR->VNAME = "Parts Depot";
    VNR->VADDR1 = "12 Mill Lane";
    VNR->VCITY = "Harbour";
    VNR->VSTATE = "ME";
    VNR->VZIP.set_units(40123);
    VNR->VPHONE.set_units(5553334444LL);
    VNR->EDATE = 12;
    VNR->VCONTACT = "Olga Berg";
    VNR->USRDATE = rt::today();
    VNR->USRTIME = 360000 * 11;
    VNR->USRID = "BOSS";
    vendors.add();
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    // Ends before any window or table is made when there is no directory to save into.
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    // Comes before seed(), whose dates are counted from today, and gives the same dates in the
    // pictures on every run.
    testsupport::fix_today(2024, 3, 14);
    seed();
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);
    // Both windows run one after the other in a single procedure: BLDPRQST returns when its window
    // is cancelled, and only then is the item form called.
    front.start([] {
        // The resource request that the seeded purchase requests name in RRNUM.
        REQNHOLD = 14;
        BLDPRQST();
        services::TableUses uses{&FILEPRDT};  // as the purchase request form holds it
        rt::Table& t = rt::table(FILEPRDT);
        // Puts the first item into the record, as the form in Change mode works on the record
        // already read.
        t.clear();
        t.set();
        t.next();
        GLOBALREQUEST = request::Change;
        FORMPRDT();
    });
    // Each picture waits for this, so that the window is open and painted; the same pair follows
    // every input below.
    screens.settle();
    screens.shoot("purchase-type");
    screens.input(screens.top()->user_press(7));  // Cancel
    screens.settle();
    screens.shoot("purchase-item");
    screens.input(screens.top()->user_press(31));  // Exit
    screens.settle();
    // The list and the archive reach their form and view by name through this registry, so it is
    // installed before either is started. DISPREQT2 is entered as a placeholder only, and its
    // button is not pressed here.
    static const services::Procedure forms[] = {{"FORMPRQT", FORMPRQT}, {"ARCHPRRQ1", ARCHPRRQ1}};
    static constexpr services::Placeholder later[] = {"DISPREQT2"};
    static const services::Registry registry({forms}, later);
    services::install(registry);
    front.start(UPDPRRQT);
    screens.settle();
    screens.shoot("purchase-request-list");
    // Looked up while the list is the only window with this title, because the form opened next
    // bears the same one.
    rt::Window* list = screens.titled("Update Purchase Requests");
    // The presses below go through this pointer, so the run stops here when the list is missing.
    if (!list) {
        screens.fail("the purchase request list did not open");
        return screens.exit_status();
    }
    screens.input(list->user_press(2));  // Change
    screens.settle();
    screens.shoot("purchase-request-form");
    // Made before Print is pressed, since the job goes to the printer that is current at that
    // time. It is given one file name, for the one job.
    testsupport::PngPrinter printer({out / "purchase-request-print.png"});
    screens.input(screens.top()->user_press(40));  // Print
    // The print runs on its own, so the saved flag can be trusted only after everything has
    // settled.
    screens.settle();
    if (!printer.saved) screens.fail("the printed purchase request was not painted");
    screens.input(screens.top()->user_press(43));  // Exit: nothing changed
    screens.settle();
    // The archive shows request 32 only, the one seeded with status A.
    front.start(ARCHPRRQ);
    screens.settle();
    screens.shoot("purchase-archive");
    rt::Window* archive = screens.titled("Review Purchase Request Archive");
    // A missing archive ends the run like a missing list does; the pictures already taken stay.
    if (!archive) {
        screens.fail("the purchase request archive did not open");
        return screens.exit_status();
    }
    screens.input(archive->user_press(2));  // View
    screens.settle();
    screens.shoot("purchase-archived-view");
    screens.input(screens.top()->user_press(48));  // Exit
    screens.settle();
    front.start(UPDVENDR);
    screens.settle();
    rt::Window* vendors = screens.titled("Update Vendor Master Database");
    if (!vendors) {
        screens.fail("the vendor list did not open");
        return screens.exit_status();
    }
    // Change is control 3 in the vendor list, where the purchase request list has it at 2.
    screens.input(vendors->user_press(3));  // Change
    screens.settle();
    screens.shoot("vendor-form");
    return screens.exit_status();
}
