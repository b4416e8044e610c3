// The configuration program's lists and forms as the Qt front end draws
// them, for a person to look at: config_screens <directory> writes a
// system's workstation list with rows.
#include <QApplication>

#include <string>

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "config/system_devices.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Builds one system with six workstations in a temporary workspace, opens that system's
// workstation list in the Qt front end and takes a picture of it. The registry is installed before
// seed writes through the tables, and the list opens only after that, so it finds its rows in
// place. The rows and the date are fixed, which keeps pictures from different runs comparable.
void seed() {
    services::TableUses uses{&FILESYSM, &FILEHBAS};
    rt::Table& sys = rt::table(FILESYSM);
    sys.clear();
    SYS->SYSID = 10;
    SYS->SYSNAME = "CAMPUS NET";
    sys.add();
    rt::Table& hba = rt::table(FILEHBAS);
    const char* names[] = {"ACCT-PC1", "ACCT-PC2", "FRONT-DESK", "LAB-PC1", "LAB-PC2", "RECEPTION"};
    int n = 0;
    for (const char* name : names) {
        ++n;
        hba.clear();
        HBA->ASSETID = 1000 + n;
        HBA->DEVNAME = name;
        HBA->DEVTYPE = "Workstation";
        HBA->MODEL = n % 2 ? "Desk 40" : "Tower 7";
        HBA->SYSID = 10;
        HBA->SYSNAME = "CAMPUS NET";
        // Integer division steps the hub in time with HUBNAME: n from 1 to 3 gives 500 and HUB-A,
        // 4 to 6 gives 501 and HUB-B.
        HBA->HUBID = 500 + n / 4;
        HBA->HUBNAME = n < 4 ? "HUB-A" : "HUB-B";
        HBA->HUBPORT = static_cast<std::uint8_t>(n);
        HBA->CNAME = n < 3 ? "Cara Wells" : "Dora Finch";
        HBA->DNAME = n < 3 ? "Finance" : "Library";
        hba.add();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::fix_today(2024, 2, 14);
    services::install(vlmsystm::registry());
    seed();
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);

    front.start([] {
        // Must equal the SYSID that seed puts on its rows.
        SYSNHOLD = 10;  // as FORMSYSTM leaves it
        UPDSYWKS();
    });
    screens.settle();
    // Without the window there is nothing to shoot; a status of 0 so far becomes 1.
    if (!screens.titled("Workstation Profiles")) return screens.exit_status() + 1;
    screens.shoot("system-workstation-profiles");
    screens.input(screens.top()->user_press(4));  // &Close
    return screens.exit_status();
}
