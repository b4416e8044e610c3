// The server and workstation-software registers and the hub-port
// assignment form as a person sees them: registers_png <dir> starts vlmasset
// on the Qt front end (under Xvfb), opens both registers from the frame's
// menus over a few records, then a workstation's assigned systems and their
// form with a hub chosen, and the worksheet options; saves servers.png,
// workstation-software.png, assignment.png and worksheets.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "tests/programs/gui/vlmasset_gui.h"
#include "tests/support/screens.h"
#include "tests/support/tables.h"

namespace {

using testsupport::opened;

// Writes one table at a time: clear() empties the record buffer, the prefixed names (SVR, SWK and
// so on) fill it and add() stores it. An error found after an add in one of the loops ends the
// seeding with false.
bool seed_registers() {
    rt::Table& svr = opened(FILESRVR);
    const char* servers[] = {"APOLLO", "HERMES", "ZEUS", "ATHENA", "HERA"};
    int n = 0;
    for (const char* name : servers) {
        svr.clear();
        SVR->SVRNAME = name;
        SVR->MODEL = "Rack 1U";
        // n goes up here, ahead of the three lines that read it: APOLLO gets 501, SV-1 and the
        // Machine Room, HERMES 502, SV-2 and the Library Basement.
        SVR->ASSETID = 500 + ++n;
        SVR->SERIALID = std::string("SV-") + std::to_string(n);
        // An address is one number with three decimal digits a group, so n * 1000 lands in the
        // third group: n = 2 gives 10000002010, which is 10.0.2.10.
        SVR->IPADDRESS = 10000000000.0 + n * 1000 + 10;
        SVR->LOCATION = n % 2 ? "Machine Room" : "Library Basement";
        svr.add();
        if (rt::table_error()) return false;
    }
    svr.close();
    rt::Table& swk = opened(FILESWWK);
    const char* titles[] = {"WRITER", "ATLAS", "MAPPER"};
    n = 0;
    for (const char* title : titles)
        for (int station = 1; station <= 3; ++station) {
            swk.clear();
            SWK->SWWKNAME = title;
            SWK->VERSION = "2.1";
            SWK->MAKE = "Softworks";
            // The count runs on across the titles, so the nine licences take 901 to 909; MAPPER on
            // PC2 is the eighth, 908 and LIC-8.
            SWK->ASSETID = 900 + ++n;
            SWK->SERIALID = std::string("LIC-") + std::to_string(n);
            SWK->WKSNAME = std::string("PC") + std::to_string(station);
            swk.add();
            if (rt::table_error()) return false;
        }
    swk.close();
    rt::Table& sys = opened(FILESYSM);
    sys.clear();
    SYS->SYSID = 1;
    SYS->SYSNAME = "CAMPUS NET";
    sys.add();
    sys.close();
    rt::Table& phb = opened(FILEPHUB);
    phb.clear();
    PHB->HUBNAME = "HUB-A";
    PHB->ASSETID = 40000;
    PHB->HUBCAP = 24;
    PHB->SYSID = 1;
    PHB->SYSNAME = "CAMPUS NET";
    phb.add();
    phb.close();
    rt::Table& hba = opened(FILEHBAS);
    // Port 2 stays unassigned between taken ports, as do ports 5 to 24.
    for (int port : {1, 3, 4}) {
        hba.clear();
        HBA->ASSETID = 900 + port;
        HBA->DEVNAME = port == 3 ? "PRN-7" : "SCANNER-" + std::to_string(port);
        HBA->DEVTYPE = port == 3 ? "Printer" : "Device";
        HBA->SYSID = 1;
        HBA->SYSNAME = "CAMPUS NET";
        HBA->HUBID = 40000;
        HBA->HUBNAME = "HUB-A";
        HBA->HUBPORT = static_cast<std::uint8_t>(port);
        hba.add();
        if (rt::table_error()) return false;
    }
    hba.close();
    return true;
}

// The title is looked up again after the wait, so null means that no such window was there when
// the wait ended; callers test for it before they click.
rt::Window* appears(rt::gui::QtFrontEnd& fe, const char* title) {
    vlmgui::wait_until([&] { return vlmgui::titled(fe, title) != nullptr; });
    return vlmgui::titled(fe, title);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    vlmgui::fresh_data(dir);
    // seed returns the empty string on success, and only then does the || go on to seed_registers.
    if (const std::string failed = vlmgui::seed(3, true); !failed.empty() || !seed_registers()) {
        std::fprintf(stderr, "could not write the data %s\n", failed.c_str());
        return 1;
    }
    rt::gui::QtFrontEnd fe;
    if (const std::string failed = vlmgui::start_signed_on(fe); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    bool ok = true;
    rt::Window* servers = vlmgui::open(fe, {"Hardware", "Servers"}, "Update Network Server Assets");
    // qWait runs the event loop, which lets the new window paint before it is saved.
    QTest::qWait(200);
    // &= evaluates its right side even when ok is already false, so one failed picture does not
    // stop the later ones but still gives exit code 1.
    ok &= testsupport::save_window(fe, servers, dir, "servers.png");
    rt::Window* software = vlmgui::open(fe, {"Software", "Workstation"}, "Update Workstation Software Assets");
    QTest::qWait(200);
    ok &= testsupport::save_window(fe, software, dir, "workstation-software.png");

    // A workstation's systems: its form's "Assigned Systems", then Assign.
    rt::Window* list = vlmgui::open(fe, {"Hardware", "Workstations"}, vlmgui::kWorkstations);
    if (list) QTest::mouseClick(fe.control_widget(*list, vlmgui::list::Change), Qt::LeftButton);
    rt::Window* form = appears(fe, vlmgui::kWorkstationForm);
    // Control numbers count within one window, so Assign and the hub field can both be 2: one is
    // on the list, the other on the form.
    constexpr int kAssignedSystems = 49, kAssign = 2, kHub = 2;
    if (form) QTest::mouseClick(fe.control_widget(*form, kAssignedSystems), Qt::LeftButton);
    rt::Window* systems = appears(fe, "System Profiles Assignment");
    if (systems) QTest::mouseClick(fe.control_widget(*systems, kAssign), Qt::LeftButton);
    rt::Window* assignment = appears(fe, "Update System Profiles");
    if (assignment) assignment->user_choose(kHub, 1);
    QTest::qWait(300);
    ok &= testsupport::save_window(fe, assignment, dir, "assignment.png");

    rt::Window* worksheets = vlmgui::open(fe, {"Reports", "Assets Worksheets"}, "Assets Management Worksheets");
    QTest::qWait(200);
    ok &= testsupport::save_window(fe, worksheets, dir, "worksheets.png");
    // _Exit runs no destructors and no exit handlers, so the front end is not torn down and
    // buffered output has to be flushed by hand.
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}
