// vlmdespt's server and hub profile reports chosen from the Systems menu as a
// person does, each compared with its golden grid over a fixture of the
// configuration database.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/registries.h"
#include "common/services/signon.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/support/golden.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using testsupport::add_row;

// 10.1.2.3 as the registry stores it: three digit positions a group.
double address(int a, int b, int c, int d) { return ((static_cast<double>(a) * 1000 + b) * 1000 + c) * 1000 + d; }

struct Profile {
    const char* name;
    int asset, system;
    const char* system_name;
    double ip;
    const char* model;
    const char* serial;
    const char* location;
    int ports = 0;
};

// A server in two systems; system 2 sorts first by name though its number is
// higher; a blank name (left out of the name order); addresses whose groups
// order otherwise than their text; models, serial ids and locations longer
// than their pictures; names of 20 whole.
const Profile kServers[] = {
    {"Mercury", 300, 1, "Zulu Network", address(10, 1, 10, 1), "Model Name Longer Than Twenty Five", "SN-300",
     "Building One, Third Floor, Room Three Hundred"},
    {"Mercury", 300, 2, "Alpha Network", address(10, 1, 10, 1), "Model Name Longer Than Twenty Five", "SN-300",
     "Building One, Third Floor, Room Three Hundred"},
    {"apollo", 120, 2, "Alpha Network", address(10, 2, 0, 1), "Small Box", "SN-120-ABCDEFGHIJ", "Annex"},
    {"ServerNameOfTwenty20", 999, 1, "SystemNameOfTwenty20", address(10, 1, 2, 3), "Rack", "", ""},
    {"", 50, 3, "Charlie Network", 0, "Unnamed", "SN-50", "Basement"},
};

const Profile kHubs[] = {
    {"Core Switch", 400, 1, "Zulu Network", address(10, 1, 10, 1), "Hub Model Longer Than Twenty", "H-400",
     "Main Closet On The Ground Floor Near The Door", 48},
    {"edge", 210, 2, "Alpha Network", address(10, 2, 0, 1), "Edge 8", "H-210", "Annex", 8},
    {"HubNameOfTwentyChars", 50, 1, "SystemNameOfTwenty20", address(10, 1, 2, 3), "Tiny", "", "", 4},
};

void fixture() {
    for (const Profile& p : kServers)
        ASSERT_TRUE(add_row(FILEPSVR, [&] {
            PSV->SVRNAME = p.name;
            PSV->ASSETID = p.asset;
            PSV->SYSID = static_cast<std::int16_t>(p.system);
            PSV->SYSNAME = p.system_name;
            PSV->IPADDRESS = p.ip;
            PSV->MODEL = p.model;
            PSV->SERIALID = p.serial;
            PSV->LOCATION = p.location;
        }));
    for (const Profile& p : kHubs)
        ASSERT_TRUE(add_row(FILEPHUB, [&] {
            PHB->HUBNAME = p.name;
            PHB->ASSETID = p.asset;
            PHB->SYSID = static_cast<std::int16_t>(p.system);
            PHB->SYSNAME = p.system_name;
            PHB->IPADDRESS = p.ip;
            PHB->MODEL = p.model;
            PHB->SERIALID = p.serial;
            PHB->LOCATION = p.location;
            PHB->HUBCAP = static_cast<std::uint8_t>(p.ports);
        }));
}

TEST(DesptProfiles, EveryServerAndHubReportMatchesItsGoldenGrid) {
    testsupport::TempWorkspace ws;
    unsetenv(services::handover::kEnvironment);
    seed::first_run("Harbour Office Ltd");
    fixture();
    Driver d;
    d.set_now(std::chrono::system_clock::from_time_t(1718373600));  // 14 June 2024
    vlmdespt::init();
    d.start(vlmdespt::_main);
    seed::signed_on(d);
    struct Case {
        const char* procedure;
        const char* submenu;
        const char* item;
    };
    const char* servers = "Server System Profiles Reports";
    const char* hubs = "Hub System Profiles Reports";
    const Case cases[] = {
        {"PRTSVRPF1", servers, "By Name"},      {"PRTSVRPF2", servers, "By Asset Number"},
        {"PRTSVRPF3", servers, "By Serial ID"}, {"PRTSVRPF4", servers, "By IP Address"},
        {"PRTSVRPF5", servers, "By System"},    {"PRTHUBS1", hubs, "By Name"},
        {"PRTHUBS2", hubs, "By Asset Number"},  {"PRTHUBS3", hubs, "By Serial ID"},
        {"PRTHUBS4", hubs, "By IP Address"},    {"PRTHUBS5", hubs, "By System"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        const auto pages = testsupport::print_shown(d, [&] {
                               d.window(vlmdespt::kFrameTitle).menu({"Systems", c.submenu, c.item});
                           }).pages;
        EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/" + std::string(c.procedure) + ".txt", pages));
    }
}

}  // namespace
