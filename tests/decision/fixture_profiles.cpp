// The system configuration database: server and hub profiles. A server in
// two systems; system 2 sorts first by name though its number is higher; a
// blank name (left out of the name order); addresses whose groups order
// otherwise than their text; models, serial ids and locations longer than
// their pictures; names of 20 whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "common/dictionary/registries.h"
#include "tests/decision/fixture.h"
#include "tests/support/tables.h"

namespace decisiontest {

namespace {

struct Profile {
    const char* name;
    std::int32_t asset;
    int system;
    const char* system_name;
    double ip;
    const char* model;
    const char* serial;
    const char* location;
    int ports = 0;
};

void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    EXPECT_TRUE(testsupport::add_row(table, fill)) << table.label() << ": " << rt::table_error_text();
}

constexpr const char* kLongModel = "Model Name Longer Than Twenty Five";
constexpr const char* kLongPlace = "Building One, Third Floor, Room Three Hundred";

}  // namespace

void server_profiles() {
    const Profile rows[] = {
        {"Mercury", 300, 1, "Zulu Network", ip(10, 1, 10, 1), kLongModel, "SN-300", kLongPlace},
        {"Mercury", 300, 2, "Alpha Network", ip(10, 1, 10, 1), kLongModel, "SN-300", kLongPlace},
        {"apollo", 120, 2, "Alpha Network", ip(10, 2, 0, 1), "Small Box", "SN-120-ABCDEFGH", "Annex"},
        {"ServerNameOfTwenty20", 999, 1, "SystemNameOfTwenty20", ip(10, 1, 2, 3), "Rack", "", ""},
        {"", 50, 3, "Charlie Network", 0, "Unnamed", "SN-50", "Basement"},
    };
    for (const Profile& p : rows)
        add(FILEPSVR, [&] {
            PSV->SVRNAME = p.name;
            PSV->ASSETID = p.asset;
            PSV->SYSID = static_cast<std::int16_t>(p.system);
            PSV->SYSNAME = p.system_name;
            PSV->IPADDRESS = p.ip;
            PSV->MODEL = p.model;
            PSV->SERIALID = p.serial;
            PSV->LOCATION = p.location;
        });
}

void hub_profiles() {
    const Profile rows[] = {
        {"Core Switch", 400, 1, "Zulu Network", ip(10, 1, 10, 1), "Hub Model Longer Than Twenty", "H-400",
         "Main Closet On The Ground Floor Near The Door", 48},
        {"edge", 210, 2, "Alpha Network", ip(10, 2, 0, 1), "Edge 8", "H-210", "Annex", 8},
        {"HubNameOfTwentyChars", 50, 1, "SystemNameOfTwenty20", ip(10, 1, 2, 3), "Tiny", "", "", 4},
    };
    for (const Profile& p : rows)
        add(FILEPHUB, [&] {
            PHB->HUBNAME = p.name;
            PHB->ASSETID = p.asset;
            PHB->SYSID = static_cast<std::int16_t>(p.system);
            PHB->SYSNAME = p.system_name;
            PHB->IPADDRESS = p.ip;
            PHB->MODEL = p.model;
            PHB->SERIALID = p.serial;
            PHB->LOCATION = p.location;
            PHB->HUBCAP = static_cast<std::uint8_t>(p.ports);
        });
}

}  // namespace decisiontest
