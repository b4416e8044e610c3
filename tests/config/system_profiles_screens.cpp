// The system profiles as the Qt front end draws them, for a person to look
// at: system_profiles_screens <directory> writes the list and the form of a
// system with servers, hubs and devices attached, a server profile form, and
// this program's hub list and hub form.
#include <QApplication>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "config/procedures.h"
#include "config/servers_hubs.h"
#include "config/system_profiles.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Installs a registry of the program's own procedures, seeds a scratch workspace and walks the Qt
// windows by control number, saving a picture at each stop. Procedures that can be started by name
// but are not in the program's table become placeholders, so the form's buttons have something to
// resolve to. Seeding comes before the first list is started, since the lists and counts are drawn
// from those rows. The system profile walk goes from list to form to servers to server form and
// back out in reverse, and then the hub list is started on its own. A window that is not found
// ends the run with a non-zero status.
const services::Registry& registry() {
    // What the form's buttons start that this program's table lacks.
    static const std::vector<services::Placeholder> others = [] {
        // A name becomes a placeholder if no procedure of the program bears it and it has not been
        // collected already, so each name is entered once even when several starters use it.
        const auto own = config::procedures();
        std::vector<services::Placeholder> names;
        for (const services::ByName& n : services::started_by_name())
            if (std::none_of(own.begin(), own.end(), [&](const services::Procedure& p) { return p.name == n.name; }) &&
                std::find(names.begin(), names.end(), n.name) == names.end())
                names.push_back(n.name);
        return names;
    }();
    // Static because a reference is returned: the registry has to outlive this call.
    static const services::Registry r({config::procedures()}, others);
    return r;
}

void seed() {
    // Holds the six tables in use until the function returns; their rows are added through the
    // buffers below while it lives.
    services::TableUses uses{&FILEDEPT, &FILESYSM, &FILESRVR, &FILEHUBS, &FILEPSVR, &FILEHBAS};
    rt::Table& dep = rt::table(FILEDEPT);
    for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}}) {
        dep.clear();
        DEP->DNUM = n;
        DEP->DNAME = name;
        dep.add();
    }
    rt::Table& sys = rt::table(FILESYSM);
    for (auto [id, name] : {std::pair{1, "CAMPUS NET"}, std::pair{2, "LAB NET"}}) {
        sys.clear();
        SYS->SYSID = static_cast<std::int16_t>(id);
        SYS->SYSNAME = name;
        SYS->PRIMDEPT = id == 1 ? "Finance" : "Library";
        SYS->OSNAME = "Unix System V";
        SYS->NETNAME = "Star";
        SYS->ADMIN = "Rita Hale";
        sys.add();
    }
    rt::Table& svr = rt::table(FILESRVR);
    for (auto [asset, name] : {std::pair{300, "ATLAS"}, std::pair{301, "BOREAS"}}) {
        svr.clear();
        SVR->ASSETID = asset;
        SVR->SVRNAME = name;
        SVR->MAKE = "Northwind Systems";
        SVR->MODEL = "Rack 2U";
        SVR->SERIALID = std::string("SN-") + name;
        SVR->IPADDRESS = 10001002003.0;
        SVR->CPU = "Xeon";
        SVR->CLOCK = 2400;
        SVR->MEMORY = 16384;
        SVR->LOCATION = "Server Room";
        svr.add();
    }
    rt::Table& hub = rt::table(FILEHUBS);
    for (auto [asset, name] : {std::pair{400, "HUB-NORTH"}, std::pair{401, "HUB-SOUTH"}}) {
        hub.clear();
        HUB->ASSETID = asset;
        HUB->HUBNAME = name;
        HUB->MAKE = "Northwind Systems";
        HUB->MODEL = "Switch 24";
        HUB->SERIALID = std::string("SN-") + name;
        HUB->HUBCAP = 24;
        HUB->IPADDRESS = 10001002010.0 + asset;
        HUB->LOCATION = "Second Floor";
        hub.add();
    }
    rt::Table& psv = rt::table(FILEPSVR);
    // Only system 1 gets dependants, so CAMPUS NET, the profile opened below, has figures to show.
    // These server rows are tied to it by SYSID.
    for (int n = 1; n <= 2; ++n) {
        psv.clear();
        PSV->ASSETID = 100 + n;
        PSV->SYSID = 1;
        PSV->SYSNAME = "CAMPUS NET";
        psv.add();
    }
    rt::Table& hba = rt::table(FILEHBAS);
    // Assets 201 to 203 sit on ports 1 to 3 of hub 500: two workstations, then a printer for n =
    // 3, so the form's device counts differ from one another.
    for (int n = 1; n <= 3; ++n) {
        hba.clear();
        HBA->ASSETID = 200 + n;
        HBA->DEVTYPE = n == 3 ? "Printer" : "Workstation";
        HBA->SYSID = 1;
        HBA->HUBID = 500;
        HBA->HUBPORT = static_cast<std::uint8_t>(n);
        hba.add();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    // Installed before any window starts, because the buttons pressed below start procedures by
    // name.
    services::install(registry());
    seed();
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);

    front.start(UPDSYSTM);
    screens.settle();
    rt::Window* list = screens.titled("System Profiles List");
    // Adding 1 keeps the status non-zero even when no picture has failed so far; without the list
    // there is nothing to press.
    if (!list) return screens.exit_status() + 1;
    screens.shoot("system-profiles-list");
    screens.input(list->user_press(3));  // &Change: CAMPUS NET
    screens.settle();
    if (!screens.titled("Update System Profiles")) return screens.exit_status() + 1;
    screens.shoot("system-profile-form");
    // Kept for the later presses on the form, after other windows have opened above it and closed
    // again.
    rt::Window* form = screens.top();
    screens.input(form->user_press(13));  // Servers
    rt::Window* servers = screens.titled("Marlo/Velmora File Servers");
    if (!servers) return screens.exit_status() + 1;
    screens.input(servers->user_press(2));  // &Insert
    screens.settle();
    rt::Window* server = screens.titled("Update Server Profiles");
    if (!server) return screens.exit_status() + 1;
    screens.input(server->user_choose(2, 1));  // ATLAS
    screens.settle();
    screens.shoot("server-profile-form");
    // The windows are left from the innermost outwards, so each press goes to a window with
    // nothing open above it, and the hub list afterwards starts on an empty screen.
    screens.input(server->user_press(35));  // Save
    screens.input(servers->user_press(6));  // Close
    screens.input(form->user_press(28));    // Exit
    screens.input(list->user_press(6));     // Close

    front.start(config::UPDNHUBS);
    screens.settle();
    rt::Window* hubs = screens.titled("Update System Hub Profiles");
    if (!hubs) return screens.exit_status() + 1;
    screens.shoot("system-hub-profiles-list");
    screens.input(hubs->user_press(3));  // &View: HUB-NORTH
    screens.settle();
    screens.shoot("system-hub-profile-form");
    // The hub list and its form share one title, so the form is reached as the top window.
    screens.input(screens.top()->user_press(22));  // Exit
    return screens.exit_status();
}
