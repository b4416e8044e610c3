// The inventory and catalogue windows as a person sees them, for a person to
// look at: inventory_png <dir> opens them on the Qt front end (under Xvfb)
// and saves one PNG file each.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include "catalogues/catalogues.h"
#include "assets/inventory.h"
#include "assets/summaries.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/users.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Writes the rows the pictured windows show. Related rows are tied by number: maker 1 is Acme
// Systems and vendor 1 is Parts Depot, and the models and items below refer to them by those
// numbers.
void seed() {
    rt::Table& makers = testsupport::fresh_table(FILECTHW);
    int n = 0;
    for (const char* m : {"Acme Systems", "Bolt Works", "Harbour Devices"}) {
        makers.field(CHW.CATNUM).set(++n);
        makers.field(CHW.CATNAME).set(m);
        makers.add();
    }
    rt::Table& models = testsupport::fresh_table(FILETYHW);
    for (const char* m : {"Desk 200", "Tower 500", "Rack 1U"}) {
        // All three models go to maker 1, the one whose form main opens, so the model list in the
        // picture is not empty.
        models.field(THW.CATNUM).set(1);
        models.field(THW.TYNAME).set(m);
        models.add();
    }
    rt::Table& vendors = testsupport::fresh_table(FILEVNDR);
    vendors.field(VNR.VNUM).set(1);
    vendors.field(VNR.VNAME).set("Parts Depot");
    vendors.add();
    rt::Table& items = testsupport::fresh_table(FILEIVHW);
    struct Item {
        const char* name;
        int type;
        const char* type_name;
        int qty;
        double price;
    };
    n = 0;
    // The totals are worked out from quantity and price: 4 at 899.50 makes 3598, 2 at 2450.99
    // makes 4901.98, and the Tower 500, out of stock, comes to 0.
    for (const Item& i : {Item{"Desk 200", 3, "Workstation", 4, 899.5}, Item{"Rack 1U", 1, "Server", 2, 2450.99},
                          Item{"Tower 500", 3, "Workstation", 0, 1099}}) {
        // Empties the record buffer so that fields not set below carry nothing over from the row
        // before.
        items.clear();
        items.field(IHW.ITMNUM).set(++n);
        items.field(IHW.ITMNAME).set(i.name);
        items.field(IHW.MAKE).set("Acme Systems");
        items.field(IHW.MAKENUM).set(1);
        items.field(IHW.ATNUM).set(i.type);
        items.field(IHW.ATNAME).set(i.type_name);
        items.field(IHW.ITMQTY).set(i.qty);
        items.field(IHW.ITMPRICE).set(i.price);
        items.field(IHW.ITMTOTAL).set(i.qty * i.price);
        items.field(IHW.VNAME).set("Parts Depot");
        items.field(IHW.VNUM).set(1);
        items.add();
    }
    rt::Table& stp = testsupport::fresh_table(FILESTUP);
    stp.field(STP.CMPNAME).set("Harbour Services");
    stp.add();
    rt::Table& wks = testsupport::fresh_table(FILEWKST);
    n = 0;
    // The models repeat names from the hardware items: two workstations are a Desk 200, one a
    // Tower 500, and the Rack 1U has none.
    for (const char* m : {"Desk 200", "Desk 200", "Tower 500"}) {
        wks.clear();
        wks.field(WKS.ASSETID).set(++n);
        wks.field(WKS.WKSNAME).set("PC-" + std::to_string(n));
        wks.field(WKS.SERIALID).set("SN-" + std::to_string(n));
        wks.field(WKS.MODEL).set(m);
        wks.field(WKS.MAKE).set("Acme Systems");
        wks.field(WKS.COST).set(899.5);
        wks.add();
    }
    // Closed before main starts the front end, so the windows open the tables themselves.
    for (const rt::TableDecl* d : {&FILECTHW, &FILETYHW, &FILEVNDR, &FILEIVHW, &FILESTUP, &FILEWKST})
        rt::table(*d).close();
}

}  // namespace

// Opens each window in turn, saves its picture and closes it again before the next start, because
// windows are found by asking which one is active. The exit status is 0 only if each picture was
// saved.
int main(int argc, char** argv) {
    // Qt needs the application object before any widget is made, so it comes ahead of the front
    // end.
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    // Creates the directory along with any missing parents.
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    rt::gui::QtFrontEnd fe;
    fe.start(UPDHRWARE);
    // Runs the event loop for 300 ms so that the window can open and paint before it is looked up
    // and saved. The later waits do the same after each click.
    QTest::qWait(300);
    rt::Window* list = fe.runtime().active_window();
    if (!list) {
        std::fprintf(stderr, "the inventory did not open\n");
        return 1;
    }
    bool ok = testsupport::save_window(fe, list, dir, "inventory-list.png");
    QTest::mouseClick(fe.control_widget(*list, 3), Qt::LeftButton);  // Change
    QTest::qWait(300);
    rt::Window* form = fe.runtime().active_window();
    // If the click opened nothing, the active window is still the list. The comparison then makes
    // ok false and skips the save, so the list is not stored under the form's name.
    ok &= form != list && testsupport::save_window(fe, form, dir, "inventory-form.png");
    // The same comparison guards the click, since control 20 is a number on the form and not on
    // the list.
    if (form && form != list) QTest::mouseClick(fe.control_widget(*form, 20), Qt::LeftButton);  // Cancel
    QTest::qWait(100);
    QTest::mouseClick(fe.control_widget(*list, 9), Qt::LeftButton);  // Close
    QTest::qWait(100);

    // The manufacturers, the first one's form and its models over it.
    fe.start(UPDHARDW1);
    QTest::qWait(300);
    rt::Window* makers = fe.runtime().active_window();
    ok &= testsupport::save_window(fe, makers, dir, "manufacturer-list.png");
    // The maker's form and the model list are reached only through this window, so the run ends
    // here without it.
    if (!makers) return 1;
    QTest::mouseClick(fe.control_widget(*makers, 3), Qt::LeftButton);  // Change
    QTest::qWait(300);
    rt::Window* maker = fe.runtime().active_window();
    ok &= maker != makers && testsupport::save_window(fe, maker, dir, "manufacturer-form.png");
    // Without a separate form there is no button for the models, and the remaining clicks would
    // land on the wrong window.
    if (!maker || maker == makers) return 1;
    QTest::mouseClick(fe.control_widget(*maker, 3), Qt::LeftButton);  // the models
    QTest::qWait(300);
    rt::Window* models = fe.runtime().active_window();
    ok &= models != maker && testsupport::save_window(fe, models, dir, "model-list.png");
    // The three windows lie over one another and are closed from the top down: models, form, then
    // list.
    if (models && models != maker) QTest::mouseClick(fe.control_widget(*models, 6), Qt::LeftButton);  // Close
    QTest::qWait(100);
    QTest::mouseClick(fe.control_widget(*maker, 5), Qt::LeftButton);  // Cancel
    QTest::qWait(100);
    QTest::mouseClick(fe.control_widget(*makers, 6), Qt::LeftButton);  // Close
    QTest::qWait(100);

    // The company's hardware profile and the hardware summary.
    fe.start(FORMHWAP);
    QTest::qWait(300);
    rt::Window* profile = fe.runtime().active_window();
    ok &= testsupport::save_window(fe, profile, dir, "hardware-profile.png");
    if (profile) QTest::mouseClick(fe.control_widget(*profile, 19), Qt::LeftButton);  // Exit
    QTest::qWait(100);
    fe.start(UPDHWAST);
    QTest::qWait(300);
    rt::Window* summary = fe.runtime().active_window();
    ok &= testsupport::save_window(fe, summary, dir, "hardware-summary.png");
    if (summary) QTest::mouseClick(fe.control_widget(*summary, 10), Qt::LeftButton);  // Close
    QTest::qWait(100);
    // One failed picture is enough for status 1, though the windows after it were still tried
    // unless an early return ended the run.
    return ok ? 0 : 1;
}
