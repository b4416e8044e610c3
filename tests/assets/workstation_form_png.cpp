// The workstation form as a person sees it, for a person to look at:
// workstation_form_png <dir> opens the register on the Qt front end (under
// Xvfb), changes the first workstation and saves form.png and list.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include "asset_forms/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Stores two hardware items, one department and three workstations, which the program then shows
// on the real front end and saves as two pictures. main() makes the temporary workspace before
// calling this, then starts the register, saves the list, clicks its way into the form, saves that
// too and leaves by Exit. Between the steps it waits with the event loop running, so that windows
// can open and paint.
void seed() {
    rt::Table& ivhw = testsupport::fresh_table(FILEIVHW);
    for (const char* m : {"Desk 200", "Tower 500"}) {
        ivhw.field(IHW.ITMNAME).set(m);
        ivhw.field(IHW.ITMQTY).set(4);
        ivhw.field(IHW.ATNUM).set(3);
        ivhw.add();
    }
    rt::Table& dep = testsupport::fresh_table(FILEDEPT);
    dep.field(DEP.DNUM).set(1);
    dep.field(DEP.DNAME).set("Finance");
    dep.add();
    rt::Table& w = testsupport::fresh_table(FILEWKST);
    const char* names[] = {"PC-ADA", "PC-BEN", "PC-CY"};
    for (int i = 0; i < 3; ++i) {
        w.clear();
        w.field(WKS.WKSNAME).set(names[i]);
        // The three rows differ by i alone: the last is PC-CY with asset 103, serial SN-002 and
        // address 10000001002.
        w.field(WKS.ASSETID).set(101 + i);
        w.field(WKS.MODEL).set("Desk 200");
        w.field(WKS.SERIALID).set(std::string("SN-00") + std::to_string(i));
        w.field(WKS.MAKE).set("Acme Systems");
        w.field(WKS.VNAME).set("Parts Depot");
        w.field(WKS.COST).set(500.0);
        // Written as a floating value because the number is too large for 32 bits.
        w.field(WKS.IPADDRESS).set(10000001000.0 + i);
        w.field(WKS.CPU).set("X86-3000");
        w.field(WKS.CLOCK).set(2400);
        w.field(WKS.MEMORY).set(8192);
        w.field(WKS.STORAGE).set(256.0);
        w.field(WKS.CUSTNAME).set("Ada Moss");
        w.field(WKS.DEPTNAME).set("Finance");
        w.add();
    }
    // The seeding leaves its tables closed before the register starts.
    for (const rt::TableDecl* d : {&FILEIVHW, &FILEDEPT, &FILEWKST}) rt::table(*d).close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Without an argument the pictures go to "screenshots" under the current folder.
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    rt::gui::QtFrontEnd fe;
    fe.start(UPDWKSTAT);
    // Lets Qt handle events for 300 ms; without this the window might not be up yet when it is
    // looked for.
    QTest::qWait(300);
    rt::Window* list = testsupport::find_window(fe, "Update Workstation Assets");
    if (!list) {
        std::fprintf(stderr, "the register did not open\n");
        return 1;
    }
    bool ok = testsupport::save_window(fe, list, dir, "workstation-list.png");
    QTest::mouseClick(fe.control_widget(*list, 3), Qt::LeftButton);  // Change
    QTest::qWait(300);
    // The form's title has "Workstations" where the list has "Workstation", so the two lookups
    // cannot be swapped.
    rt::Window* form = testsupport::find_window(fe, "Update Workstations Assets");
    // The &= does not short-circuit: the form is saved even if the list picture failed, and one
    // failure is enough for exit code 1.
    ok &= testsupport::save_window(fe, form, dir, "workstation-form.png");
    if (form) QTest::mouseClick(fe.control_widget(*form, 52), Qt::LeftButton);  // Exit
    QTest::qWait(100);
    return ok ? 0 : 1;
}
