// The printer, device, workstation software, server and hub forms and the
// profile print's question as a person sees them, for a person to look at:
// asset_forms_png <dir> changes a seeded record of each form on the Qt front
// end (under Xvfb), then asks the question, and saves printer-form.png,
// device-form.png, software-form.png, server-form.png, hub-form.png and
// process-confirmation.png; then the server's systems with the assignment
// form open, systems-list.png and system-form.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include "asset_forms/asset_forms.h"
#include "asset_forms/systems.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/confirmation.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Fills a scratch database with a small linked set of records, runs the forms on it and saves a
// picture of each window expected. seed() writes the rows and closes the tables; change_both(),
// started on the front end, calls one form after another, while main() plays the person: it waits,
// finds the window by its title, saves it and clicks the button that ends it, which lets
// change_both() go on. The calls there and the shots in main() therefore have to keep the same
// order. A shot that fails turns the exit status to 1.
void seed() {
    rt::Table& ivhw = testsupport::fresh_table(FILEIVHW);
    // The item names are repeated as MODEL in the asset records below, and the second number goes
    // into ATNUM: the printer's "Laser 9" is stocked under 5, the device's "Switch 8" under 7.
    for (auto [m, type] :
         {std::pair{"Laser 9", 5}, std::pair{"Switch 8", 7}, std::pair{"Rack 2U", 1}, std::pair{"Hub 24", 2}}) {
        ivhw.field(IHW.ITMNAME).set(m);
        ivhw.field(IHW.ITMQTY).set(4);
        ivhw.field(IHW.ATNUM).set(type);
        ivhw.add();
    }
    rt::Table& dep = testsupport::fresh_table(FILEDEPT);
    dep.field(DEP.DNUM).set(1);
    dep.field(DEP.DNAME).set("Finance");
    dep.add();
    rt::Table& cdb = testsupport::fresh_table(FILECSDB);
    cdb.field(CDB.CNUM).set(1);
    cdb.field(CDB.CNAME).set("Ada Moss");
    cdb.field(CDB.DNUM).set(1);
    cdb.add();
    rt::Table& cdv = testsupport::fresh_table(FILECDEV);
    cdv.field(CDV.CATNUM).set(1);
    cdv.field(CDV.CATNAME).set("Router");
    cdv.add();
    // Two tables are filled by one loop, so fields are looked up by column name; comparing the
    // declaration's address picks the values that differ, such as PRTNAME or DEVNAME for the name
    // column.
    for (const rt::TableDecl* d : {&FILEPRTR, &FILEDEVC}) {
        rt::Table& t = testsupport::fresh_table(*d);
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
    rt::Table& isw = testsupport::fresh_table(FILEIVSW);
    isw.field(ISW.ITMNAME).set("Editor 5");
    isw.field(ISW.ITMQTY).set(3);
    isw.field(ISW.ATNAME).set("Workstation");
    isw.add();
    rt::Table& wks = testsupport::fresh_table(FILEWKST);
    wks.field(WKS.ASSETID).set(90);
    wks.field(WKS.WKSNAME).set("PC-ADA");
    wks.add();
    // The names tie this row to the ones above: "Editor 5" is the stocked software item and
    // "PC-ADA" the workstation just added.
    rt::Table& swk = testsupport::fresh_table(FILESWWK);
    swk.field(SWK.ASSETID).set(102);
    swk.field(SWK.SWWKNAME).set("Editor 5");
    swk.field(SWK.VERSION).set("5.1");
    swk.field(SWK.SERIALID).set("ED-0042");
    swk.field(SWK.EXE).set("editor");
    swk.field(SWK.MAKE).set("Quill Soft");
    swk.field(SWK.VNAME).set("Soft Depot");
    swk.field(SWK.COST).set(99.0);
    swk.field(SWK.GROUP).set("Office");
    swk.field(SWK.PATH).set("/opt/editor");
    swk.field(SWK.WKSNAME).set("PC-ADA");
    swk.field(SWK.DEPTNAME).set("Finance");
    swk.add();
    for (const rt::TableDecl* d : {&FILESRVR, &FILEHUBS}) {
        rt::Table& t = testsupport::fresh_table(*d);
        const bool server = d == &FILESRVR;
        t.field("ASSETID").set(server ? 103 : 104);
        t.field(server ? "SVRNAME" : "HUBNAME").set(server ? "MAIL-1" : "HUB-EAST");
        t.field("MODEL").set(server ? "Rack 2U" : "Hub 24");
        t.field("SERIALID").set("SN-0099");
        t.field("MAKE").set("Acme Devices");
        t.field("VNAME").set("Parts Depot");
        t.field("COST").set(1200.0);
        t.field("IPADDRESS").set(10000001000.0 + (server ? 5 : 6));
        t.field("LOCATION").set("Room 12");
        if (server) {
            t.field("CPU").set("Xeon");
            t.field("CLOCK").set(3200);
            t.field("MEMORY").set(4096);
            t.field("STORAGE").set(12.5);
        } else {
            t.field("HUBCAP").set(24);
        }
        t.add();
    }
    rt::Table& sys = testsupport::fresh_table(FILESYSM);
    int n = 0;
    for (const char* name : {"CAMPUS NET", "LAB NET", "LIBRARY NET"}) {
        sys.field(SYS.SYSID).set(++n);
        sys.field(SYS.SYSNAME).set(name);
        sys.field(SYS.NETNAME).set("Ethernet");
        sys.field(SYS.ADMIN).set("Ada Moss");
        sys.field(SYS.PRIMDEPT).set("Finance");
        sys.field(SYS.OSNAME).set("Server OS 4");
        sys.add();
    }
    rt::Table& psv = testsupport::fresh_table(FILEPSVR);
    // Server 103 gets the first two of the three systems, under the SYSID and name they have in
    // FILESYSM; system 3, "LIBRARY NET", stays unassigned.
    for (auto [id, name] : {std::pair{1, "CAMPUS NET"}, std::pair{2, "LAB NET"}}) {
        psv.field(PSV.ASSETID).set(103);
        psv.field(PSV.SVRNAME).set("MAIL-1");
        psv.field(PSV.SYSID).set(id);
        psv.field(PSV.SYSNAME).set(name);
        psv.add();
    }
    // No rows are added to these three; they are created so that they exist, empty, when the forms
    // run.
    for (const rt::TableDecl* d : {&FILEPHUB, &FILEHBAS, &FILESWNT}) testsupport::fresh_table(*d);
    // Names each table created above, so seed() leaves none of them open. A table added to the
    // seed belongs in this list too.
    for (const rt::TableDecl* d : {&FILEIVHW, &FILEDEPT, &FILECSDB, &FILECDEV, &FILEPRTR, &FILEDEVC, &FILEIVSW,
                                   &FILEWKST, &FILESWWK, &FILESRVR, &FILEHUBS, &FILESYSM, &FILEPSVR, &FILEPHUB,
                                   &FILEHBAS, &FILESWNT})
        rt::table(*d).close();
}

// The registers' part: each record read and its form called to change it.
void change_both() {
    // Same order as the first five shots in main(): a form moved here without its shot would leave
    // main() looking for a title that is not on screen.
    for (auto [d, form] :
         {std::pair{&FILEPRTR, &FORMPRTR}, std::pair{&FILEDEVC, &FORMDEVC}, std::pair{&FILESWWK, &FORMWKSW},
          std::pair{&FILESRVR, &FORMSRVR}, std::pair{&FILEHUBS, &FORMHUBS}}) {
        rt::Table& t = rt::table(*d);
        t.open();
        // Clearing the record and setting the position from it puts next() at the start of the
        // table, and as each of these tables holds one row, that row is the one read.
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

// The first argument names the folder for the pictures, "screenshots" if there is none;
// mkpath(".") creates that folder itself along with its parents.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    rt::gui::QtFrontEnd fe;
    fe.start(change_both);
    bool ok = true;
    // The window's title, the picture's file name and the number of the control whose click ends
    // the window.
    struct Shot {
        const char* title;
        const char* file;
        int exit;
    };
    for (const Shot& s :
         {Shot{"Update Printer Assets", "printer-form.png", 30}, Shot{"Update Device Assets", "device-form.png", 33},
          Shot{"Update Workstation Software Assets", "software-form.png", 30},
          Shot{"Update Network Server Assets", "server-form.png", 41},
          Shot{"Update Network Hubs Assets", "hub-form.png", 32},
          Shot{"Process Confirmation", "process-confirmation.png", 6}}) {
        // Waiting this way keeps Qt's event loop turning, so the click before is handled and the
        // next window can open and paint; a plain sleep would block both.
        QTest::qWait(300);
        rt::Window* form = testsupport::find_window(fe, s.title);
        // The result is gathered with &=, so one failed picture does not stop the others. A
        // missing window does end the loop, since there is nothing to click and the later forms
        // wait behind it.
        ok &= testsupport::save_window(fe, form, dir, s.file);
        if (!form) break;
        QTest::mouseClick(fe.control_widget(*form, s.exit), Qt::LeftButton);
    }
    // The server's systems, as its form's button opens them, with Assign pressed.
    if (ok) {
        // 103 is the seeded server's ASSETID, also used in its FILEPSVR rows, and 1 the ATNUM of
        // its model "Rack 2U". Both holds are set just before the call that works from them.
        fe.start([] {
            ASIDHOLD = 103;
            ASTYHOLD = 1;
            UPDSYST1();
        });
        QTest::qWait(300);
        rt::Window* list = testsupport::find_window(fe, "System Profiles Assignment");
        ok &= testsupport::save_window(fe, list, dir, "systems-list.png");
        if (list) {
            // Control 2 is the Assign button, which opens the form over the list. The form is
            // ended first and given 100 ms to go before the list underneath gets its own closing
            // click.
            QTest::mouseClick(fe.control_widget(*list, 2), Qt::LeftButton);
            QTest::qWait(300);
            rt::Window* form = testsupport::find_window(fe, "Update System Profiles");
            ok &= testsupport::save_window(fe, form, dir, "system-form.png");
            if (form) QTest::mouseClick(fe.control_widget(*form, 16), Qt::LeftButton);
            QTest::qWait(100);
            QTest::mouseClick(fe.control_widget(*list, 6), Qt::LeftButton);
        }
    }
    // Lets the last click be handled before the front end and the application are destroyed on
    // return.
    QTest::qWait(100);
    return ok ? 0 : 1;
}
