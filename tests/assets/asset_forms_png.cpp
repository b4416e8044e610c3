// The printer, device and workstation software forms and the profile
// print's question as a person sees them, for a person to look at:
// asset_forms_png <dir> changes a seeded record of each form on the Qt front
// end (under Xvfb), then asks the question, and saves printer-form.png,
// device-form.png, software-form.png and process-confirmation.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include "assets/asset_forms.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/confirmation.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/tempdir.h"

namespace {

rt::Window* find(rt::gui::QtFrontEnd& fe, const char* title) {
    for (rt::Window* w : fe.runtime().windows())
        if (w->def().title == title) return w;
    return nullptr;
}

bool save(QWidget* w, const QDir& dir, const char* name) {
    const bool ok = w && w->grab().save(dir.filePath(name));
    std::printf("%s %s\n", ok ? "saved" : "could not save", dir.filePath(name).toLocal8Bit().constData());
    return ok;
}

rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

void seed() {
    rt::Table& ivhw = fresh(FILEIVHW);
    for (auto [m, type] : {std::pair{"Laser 9", 5}, std::pair{"Switch 8", 7}}) {
        ivhw.field("ITMNAME").set(m);
        ivhw.field("ITMQTY").set(4);
        ivhw.field("ATNUM").set(type);
        ivhw.add();
    }
    rt::Table& dep = fresh(FILEDEPT);
    dep.field("DNUM").set(1);
    dep.field("DNAME").set("Finance");
    dep.add();
    rt::Table& cdb = fresh(FILECSDB);
    cdb.field("CNUM").set(1);
    cdb.field("CNAME").set("Ada Moss");
    cdb.field("DNUM").set(1);
    cdb.add();
    rt::Table& cdv = fresh(FILECDEV);
    cdv.field("CATNUM").set(1);
    cdv.field("CATNAME").set("Router");
    cdv.add();
    for (const rt::TableDecl* d : {&FILEPRTR, &FILEDEVC}) {
        rt::Table& t = fresh(*d);
        t.field("ASSETID").set(101);
        t.field(d == &FILEPRTR ? "PRTNAME" : "DEVNAME").set(d == &FILEPRTR ? "PRT-HALL" : "GATEWAY-1");
        t.field("MODEL").set(d == &FILEPRTR ? "Laser 9" : "Switch 8");
        t.field("SERIALID").set("SN-0042");
        t.field("MAKE").set("Acme Devices");
        t.field("VNAME").set("Parts Depot");
        t.field("COST").set(350.0);
        t.field("IPADDRESS").set(10000001000.0 + 20);
        t.field("INASSET").set(4711);
        t.field("CUSTNAME").set("Ada Moss");
        t.field("DEPTNAME").set("Finance");
        if (d == &FILEDEVC) t.field("TYPE").set("Router");
        t.add();
    }
    rt::Table& isw = fresh(FILEIVSW);
    isw.field("ITMNAME").set("Editor 5");
    isw.field("ITMQTY").set(3);
    isw.field("ATNAME").set("Workstation");
    isw.add();
    rt::Table& wks = fresh(FILEWKST);
    wks.field("ASSETID").set(90);
    wks.field("WKSNAME").set("PC-ADA");
    wks.add();
    rt::Table& swk = fresh(FILESWWK);
    swk.field("ASSETID").set(102);
    swk.field("SWWKNAME").set("Editor 5");
    swk.field("VERSION").set("5.1");
    swk.field("SERIALID").set("ED-0042");
    swk.field("EXE").set("editor");
    swk.field("MAKE").set("Quill Soft");
    swk.field("VNAME").set("Soft Depot");
    swk.field("COST").set(99.0);
    swk.field("GROUP").set("Office");
    swk.field("PATH").set("/opt/editor");
    swk.field("WKSNAME").set("PC-ADA");
    swk.field("DEPTNAME").set("Finance");
    swk.add();
    for (const rt::TableDecl* d :
         {&FILEIVHW, &FILEDEPT, &FILECSDB, &FILECDEV, &FILEPRTR, &FILEDEVC, &FILEIVSW, &FILEWKST, &FILESWWK})
        rt::table(*d).close();
}

// The registers' part: each record read and its form called to change it.
void change_both() {
    for (auto [d, form] :
         {std::pair{&FILEPRTR, &FORMPRTR}, std::pair{&FILEDEVC, &FORMDEVC}, std::pair{&FILESWWK, &FORMWKSW}}) {
        rt::Table& t = rt::table(*d);
        t.open();
        t.clear();
        t.set();
        t.next();
        GLOBALREQUEST = request::Change;
        form();
    }
    services::process_confirmation("Client Software Assets Report", "Do You Want to Print",
                                   "Press Yes to Continue or No to Cancel", "VLMWKDSC.ICO");
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    rt::gui::QtFrontEnd fe;
    fe.start(change_both);
    bool ok = true;
    struct Shot {
        const char* title;
        const char* file;
        int exit;
    };
    for (const Shot& s :
         {Shot{"Update Printer Assets", "printer-form.png", 30}, Shot{"Update Device Assets", "device-form.png", 33},
          Shot{"Update Workstation Software Assets", "software-form.png", 30},
          Shot{"Process Confirmation", "process-confirmation.png", 6}}) {
        QTest::qWait(300);
        rt::Window* form = find(fe, s.title);
        ok &= save(form ? fe.window_widget(*form) : nullptr, dir, s.file);
        if (!form) break;
        QTest::mouseClick(fe.control_widget(*form, s.exit), Qt::LeftButton);
    }
    QTest::qWait(100);
    return ok ? 0 : 1;
}
