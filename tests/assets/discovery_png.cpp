// A workstation's upload-message list and its software form as a person sees
// them: discovery_png <dir> opens both on the Qt front end (under Xvfb) and
// saves hardware-messages.png and software-form.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>

#include "asset_forms/discovery.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Fills a throwaway database with one workstation's records, then clicks through two screens on
// the real Qt front end and saves a picture of each. The seeding runs first and closes its tables,
// and the later code reads the same workspace. Both procedures run one after the other in a single
// started call, so the software list can appear only after the message list has been closed. A
// window lookup may yield null; the clicks on it are then skipped.
void seed() {
    rt::Table& m = testsupport::fresh_table(FILEERHW);
    const char* makes[] = {"Acme Systems", "Bolt Boards", "Delta Disks", "Quill Audio"};
    const char* types[] = {"Network", "Board", "Disk", "Sound"};
    for (int i = 0; i < 4; ++i) {
        m.clear();
        EHW->WKSID = "CLIENT-ADA";
        EHW->MAKE = makes[i];
        EHW->MODEL = "Series " + std::to_string(100 + i);
        EHW->SERIALID = "SN-" + std::to_string(7000 + i);
        EHW->TYPE = types[i];
        EHW->OTHER = "Not in the register";
        EHW->USRDATE = rt::date(3, 2 + i, 2026);
        EHW->CUSTNAME = "Ada Moss";
        EHW->DEPTNAME = "Finance";
        m.add();
    }
    rt::Table& s = testsupport::fresh_table(FILESWWK);
    SWK->WKSNAME = "PC-ADA";
    SWK->WKSID = "CLIENT-ADA";
    SWK->SWWKNAME = "Writer Deluxe";
    SWK->MAKE = "Quill Software";
    SWK->VERSION = "4.2";
    SWK->EXE = "WRITER.EXE";
    SWK->PATH = "C:\\APPS\\WRITER";
    SWK->GROUP = "Office";
    SWK->VERIFY = "Y";
    SWK->SERIALID = "LIC-4471";
    SWK->VNAME = "Acme Software";
    SWK->COST = 129.5;
    s.add();
    rt::Table& v = testsupport::fresh_table(FILEVNDR);
    for (const char* name : {"Acme Software", "Zenith Supply"}) {
        v.clear();
        VNR->VNAME = name;
        v.add();
    }
    testsupport::fresh_table(FILEIVSW);
    // The declarations are held by pointer so that one loop can go over four tables; FILEIVSW is
    // among them though it was given no record.
    for (const rt::TableDecl* d : {&FILEERHW, &FILESWWK, &FILEVNDR, &FILEIVSW}) rt::table(*d).close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    rt::gui::QtFrontEnd fe;
    // CLIENTID and CLIENTHLD must be set before the calls, and they carry the same values as WKSID
    // and WKSNAME in the seeded software record.
    fe.start([] {
        CLIENTID = "CLIENT-ADA";
        CLIENTHLD = "PC-ADA";
        UPDHWMSG1();
        ILNDWKSW1();
    });
    // qWait keeps the event loop turning, so the window can open and paint; a plain sleep would
    // block both.
    QTest::qWait(300);
    rt::Window* list = testsupport::find_window(fe, "Asset Discovery Hardware Upload Messages");
    bool ok = testsupport::save_window(fe, list, dir, "hardware-messages.png");
    if (list) QTest::mouseClick(fe.control_widget(*list, 11), Qt::LeftButton);  // Close
    QTest::qWait(300);
    rt::Window* software = testsupport::find_window(fe, "Browse Client Software Information");
    if (software) QTest::mouseClick(fe.control_widget(*software, 3), Qt::LeftButton);  // Change
    QTest::qWait(300);
    rt::Window* form = testsupport::find_window(fe, "Update Workstation Software Assets");
    // &= on a bool still calls save_window when the first picture failed, so both are attempted
    // and one failure is enough for exit code 1.
    ok &= testsupport::save_window(fe, form, dir, "software-form.png");
    if (form) QTest::mouseClick(fe.control_widget(*form, 29), Qt::LeftButton);  // Cancel
    QTest::qWait(100);
    return ok ? 0 : 1;
}
