// The workstation view, a workstation's printer list, a customer's asset
// profile and its workstation list as a person sees them: profile_views_png
// <dir> opens them on the Qt front end (under Xvfb) and saves
// workstation-view.png, printer-list.png, customer-profile.png and
// customer-workstations.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include "asset_forms/asset_profiles.h"
#include "tests/assets/asset_procedures.h"
#include "asset_forms/profile_views.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/tempdir.h"

namespace {

// Looks through the open windows by title. Null means the window didn't open; main tests for that
// before each use, so a missing window costs a picture but not the run.
rt::Window* find(rt::gui::QtFrontEnd& fe, const char* title) {
    for (rt::Window* w : fe.runtime().windows())
        if (w->def().title == title) return w;
    return nullptr;
}

// A null widget counts as a failed save and is reported like one, so the caller needn't check
// first.
bool save(QWidget* w, const QDir& dir, const char* name) {
    const bool ok = w && w->grab().save(dir.filePath(name));
    std::printf("%s %s\n", ok ? "saved" : "could not save", dir.filePath(name).toLocal8Bit().constData());
    return ok;
}

// Returns the table created, open and with an empty buffer, ready for the caller to fill through
// the record's fields and add.
rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

// Stores a workstation, three printers and a customer that belong together: the printers carry the
// workstation's WKSID, and the CUSTID of 1 on all of them is the customer's CNUM.
void seed() {
    rt::Table& w = fresh(FILEWKST);
    WKS->ASSETID = 1042;
    WKS->WKSNAME = "PC-ADA";
    WKS->WKSID = "CLIENT-ADA";
    WKS->SYSNAME = "DISCOVER";
    WKS->CPU = "X86-3000";
    WKS->MODEL = "Desk 200";
    WKS->MAKE = "Acme Systems";
    WKS->SERIALID = "SN-4471";
    WKS->BIOSMAKE = "Phoenix Works";
    WKS->BIOSVERSION = "4.51";
    WKS->OSNAME = "Linux";
    WKS->CLOCK = 3200;
    WKS->MEMORY = 16384;
    WKS->STORAGE = 512;
    WKS->IPADDRESS = 10000000042.0;
    WKS->INASSET = 7001;
    WKS->ISDATE = rt::date(3, 2, 2026);
    WKS->CUSTNAME = "Ada Moss";
    WKS->DEPTNAME = "Finance";
    WKS->VNAME = "Parts Depot";
    WKS->COST = 1299.5;
    WKS->COMMENTS = "Front desk";
    WKS->USRDATE = rt::date(3, 9, 2026);
    WKS->USRID = "BOSS";
    WKS->CUSTID = 1;
    w.add();
    rt::Table& p = fresh(FILEPRTR);
    const char* names[] = {"LP-FRONT", "LP-BACK", "LP-LABELS"};
    for (int i = 0; i < 3; ++i) {
        p.clear();
        // The printers become 2001 to 2003, with models Laser 40 to 42 and serials PR-9100 to
        // PR-9102.
        PRT->ASSETID = 2001 + i;
        PRT->PRTNAME = names[i];
        PRT->MODEL = "Laser " + std::to_string(40 + i);
        PRT->SERIALID = "PR-" + std::to_string(9100 + i);
        // Three digits for each part of the address, so the first printer has 10.0.0.100.
        PRT->IPADDRESS = 10000000100.0 + i;
        PRT->CUSTNAME = "Ada Moss";
        PRT->DEPTNAME = "Finance";
        PRT->WKSID = "CLIENT-ADA";
        PRT->CUSTID = 1;
        p.add();
    }
    rt::Table& c = fresh(FILECSAS);
    CAS->CNUM = 1;
    CAS->CNAME = "Ada Moss";
    CAS->DNUM = 3;
    CAS->DNAME = "Finance";
    c.add();
    // Closed again after seeding; the first procedure below opens the workstation table for
    // itself.
    for (const rt::TableDecl* d : {&FILEWKST, &FILEPRTR, &FILECSAS}) rt::table(*d).close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    // Creates the target directory itself if it isn't there, as saving a picture doesn't.
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    static const services::Registry registry({services::procedures(), testsupport::asset_procedures()}, {});
    services::install(registry);
    rt::gui::QtFrontEnd fe;
    fe.start([] {
        rt::Table& w = rt::table(FILEWKST);
        w.open();
        w.clear();
        // The key field is filled after the clear and before the get, which reads the record by
        // name. The view form then finds that record in the buffer.
        WKS->WKSNAME = "PC-ADA";
        w.get(WKS_NM_KEY);
        GLOBALREQUEST = request::Change;
        FORMWKST1();
    });
    // Keeps Qt's events running so the window can open and paint; a grab made at once would find
    // no window or an unfinished one.
    QTest::qWait(300);
    rt::Window* form = find(fe, "View Workstation Profile");
    bool ok = save(form ? fe.window_widget(*form) : nullptr, dir, "workstation-view.png");
    if (form) QTest::mouseClick(fe.control_widget(*form, 3), Qt::LeftButton);  // the printers
    QTest::qWait(300);
    rt::Window* list = find(fe, "Update Printer Profiles");
    // Unlike &&, this still calls save after an earlier failure, so as many pictures as possible
    // are made while ok remembers the failure.
    ok &= save(list ? fe.window_widget(*list) : nullptr, dir, "printer-list.png");
    // The list is closed before the form it was opened from, which is still needed for its own
    // exit button.
    if (list) QTest::mouseClick(fe.control_widget(*list, 10), Qt::LeftButton);  // Close
    QTest::qWait(200);
    if (form) QTest::mouseClick(fe.control_widget(*form, 10), Qt::LeftButton);  // Exit
    QTest::qWait(200);
    // The customer profile gets its customer through these globals, set to the same values as the
    // seeded record, not through a record in the buffer.
    rt::start([] {
        CUSTNUM = 1;
        CUSTNAME = "Ada Moss";
        DEPTNUM = 3;
        DEPTNAME = "Finance";
        FORMCSAS();
    });
    QTest::qWait(300);
    rt::Window* profile = find(fe, "Customer Assets Profiles");
    ok &= save(profile ? fe.window_widget(*profile) : nullptr, dir, "customer-profile.png");
    if (profile) QTest::mouseClick(fe.control_widget(*profile, 6), Qt::LeftButton);  // the workstations
    QTest::qWait(300);
    rt::Window* workstations = find(fe, "Update Workstation Profiles");
    ok &= save(workstations ? fe.window_widget(*workstations) : nullptr, dir, "customer-workstations.png");
    if (workstations) QTest::mouseClick(fe.control_widget(*workstations, 10), Qt::LeftButton);  // Close
    QTest::qWait(200);
    // Closed last, after the workstation list opened from it.
    if (profile) QTest::mouseClick(fe.control_widget(*profile, 18), Qt::LeftButton);  // Exit
    QTest::qWait(100);
    // Zero only if all four pictures were saved.
    return ok ? 0 : 1;
}
