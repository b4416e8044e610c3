// A customer's system profile as the Qt front end draws it, for a person to
// look at: profiles_screens <directory> writes the profile form, reached from
// the customer database's "Systems Profile", and its workstation list.
#include <QApplication>

#include <string>
#include <vector>

#include "masters/customers.h"
#include "tests/assets/asset_procedures.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Holds the asset procedures alone, with an empty list of placeholders. A screen added to the tour
// that starts anything else needs its name supplied here.
const services::Registry& registry() {
    static const std::vector<services::Placeholder> others = {};
    static const services::Registry r({testsupport::asset_procedures()}, others);
    return r;
}

void seed() {
    // Keeps the six tables in use until the function ends, so every row is written within its
    // scope.
    services::TableUses uses{&FILEDEPT, &FILECSDB, &FILESYSM, &FILECSPF, &FILEHBAS, &FILEWKST};
    rt::Table& dep = rt::table(FILEDEPT);
    dep.clear();
    DEP->DNUM = 1;
    DEP->DNAME = "Finance";
    dep.add();
    rt::Table& cdb = rt::table(FILECSDB);
    cdb.clear();
    // Customer 7, department 1 and system 10 tie the rows together. The names are stored beside
    // the numbers in each table, so a change to one has to be made in all of them.
    CDB->CNUM = 7;
    CDB->CNAME = "Cara Wells";
    CDB->DNUM = 1;
    CDB->DNAME = "Finance";
    cdb.add();
    rt::Table& sys = rt::table(FILESYSM);
    // The second system is not in the customer's profile.
    for (auto [id, name] : {std::pair{10, "CAMPUS NET"}, std::pair{11, "LAB NET"}}) {
        sys.clear();
        SYS->SYSID = static_cast<std::int16_t>(id);
        SYS->SYSNAME = name;
        sys.add();
    }
    rt::Table& cpf = rt::table(FILECSPF);
    cpf.clear();
    CPF->CNUM = 7;
    CPF->CNAME = "Cara Wells";
    CPF->DNUM = 1;
    CPF->DNAME = "Finance";
    CPF->SYSID = 10;
    CPF->SYSNAME = "CAMPUS NET";
    CPF->LOGID = "cwells";
    CPF->PASSWRD = "campus";
    cpf.add();
    rt::Table& wks = rt::table(FILEWKST);
    rt::Table& hba = rt::table(FILEHBAS);
    // Makes assets 1001 to 1003, named CW-PC1 to CW-PC3, on ports 1 to 3 of one hub. Both buffers
    // are cleared on each pass so that no field carries over from the row before.
    for (int n = 1; n <= 3; ++n) {
        wks.clear();
        WKS->ASSETID = 1000 + n;
        WKS->WKSNAME = "CW-PC" + std::to_string(n);
        WKS->CUSTNAME = "Cara Wells";
        wks.add();
        hba.clear();
        HBA->ASSETID = 1000 + n;
        HBA->DEVNAME = "CW-PC" + std::to_string(n);
        HBA->DEVTYPE = "Workstation";
        HBA->MODEL = "Desk 40";
        HBA->SYSID = 10;
        HBA->SYSNAME = "CAMPUS NET";
        HBA->HUBID = 500;
        HBA->HUBNAME = "HUB-A";
        HBA->HUBPORT = static_cast<std::uint8_t>(n);
        HBA->CNUM = 7;
        HBA->CNAME = "Cara Wells";
        hba.add();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    // Qt needs the application object before any window is made, so it precedes the front end.
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    // A fixed day keeps pictures from changing with the date of the run.
    testsupport::fix_today(2024, 2, 14);
    services::install(registry());
    seed();
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);

    front.start(UPDCUSDB);
    screens.settle();
    rt::Window* database = screens.titled("Update Customer Database");
    // Adding one makes the exit code nonzero even when no earlier step has counted as failed.
    if (!database) return screens.exit_status() + 1;
    screens.input(database->user_press(3));        // &Change: Cara Wells
    // The buttons are pressed by control number on whichever window is on top, so the order of
    // these steps matters: a window that failed to open would send the press to the one below.
    screens.input(screens.top()->user_press(37));  // Systems Profile
    rt::Window* profiles = screens.titled("Customer System Profiles");
    if (!profiles) return screens.exit_status() + 1;
    screens.input(profiles->user_press(3));  // &Change
    screens.shoot("system-profile-form");
    screens.input(screens.top()->user_press(14));  // Workstations
    screens.settle();
    screens.shoot("workstation-profiles");
    // The workstation list is closed first, which leaves the profile form on top for the Exit that
    // follows.
    screens.input(screens.top()->user_press(4));   // &Close
    screens.input(screens.top()->user_press(24));  // Exit
    return screens.exit_status();
}
