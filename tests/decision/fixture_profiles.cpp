// The system configuration database: server and hub profiles. A server in
// two systems; system 2 sorts first by name though its number is higher; a
// blank name (left out of the name order); addresses whose groups order
// otherwise than their text; models, serial ids and locations longer than
// their pictures; names of 20 whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "common/dictionary/customers.h"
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

// Customer systems: blank customer and department names, names longer than
// their pictures, one customer in two systems.
void customer_systems() {
    struct Row {
        const char* customer;
        const char* department;
        int system;
        const char* system_name;
        int counts[4];
    };
    const Row rows[] = {
        {"Ada Lane", "Accounting", 2, "Alpha Network", {3, 1, 0, 2}},
        {"Ada Lane", "Accounting", 1, "Zulu Network", {1, 0, 0, 0}},
        {"Cornelius Bartholomew-Fitzgerald",
         "Department Of Forty Characters Long Name",
         1,
         "System Name Longer Than Twenty",
         {0, 0, 1, 0}},
        {"", "Facilities", 3, "Charlie Network", {2, 2, 2, 2}},
        {"ben hale", "", 2, "Alpha Network", {5, 0, 0, 1}},
    };
    for (const Row& r : rows)
        add(FILECSPF, [&] {
            CPF->CNAME = r.customer;
            CPF->DNAME = r.department;
            CPF->SYSID = static_cast<std::int16_t>(r.system);
            CPF->SYSNAME = r.system_name;
            CPF->COUNTWKS = static_cast<std::int16_t>(r.counts[0]);
            CPF->COUNTPRT = static_cast<std::int16_t>(r.counts[1]);
            CPF->COUNTMOD = static_cast<std::int16_t>(r.counts[2]);
            CPF->COUNTDEV = static_cast<std::int16_t>(r.counts[3]);
        });
}

// Hub assignments of every type, a type differing only in case and a blank
// one; hub 2 sorts first by name; blank hub and system names; models,
// customers and departments longer than their pictures.
void hub_assignments() {
    struct Row {
        const char* name;
        const char* type;
        const char* system;
        int hub;
        const char* hub_name;
        int port;
        const char* customer;
        const char* department;
        const char* model = "Model";
        double address = 0;
    };
    const Row rows[] = {
        {"wks-b", "Workstation", "zulu", 1, "Zeta Hub", 2, "Ada Lane", "Accounting", "OptiPlex Model Longer Than 20",
         ip(10, 1, 10, 1)},
        {"WKS-A", "Workstation", "Alpha", 1, "Zeta Hub", 1, "Cornelius Bartholomew-Fitzgerald",
         "Department Of Forty Characters Long Name", "OptiPlex", ip(10, 1, 2, 3)},
        {"wks-c", "Workstation", "", 2, "Alpha Hub", 7, "Ben Hale", "Finance"},
        {"wks-d", "Workstation", "beta", 0, "", 0, "Ben Hale", "Finance"},
        {"Laser", "Printer", "Alpha", 2, "Alpha Hub", 3, "Ada Lane", "Accounting"},
        {"laser-lc", "printer", "Alpha", 2, "Alpha Hub", 4, "Ada Lane", "Accounting"},
        {"Dialer", "Modem", "zulu", 1, "Zeta Hub", 5, "Ben Hale", "Finance"},
        {"Scanner", "Device", "Alpha", 1, "Zeta Hub", 6, "", ""},
        {"Mystery", "", "Alpha", 2, "Alpha Hub", 8, "Ada Lane", "Accounting"},
        {"Camera", "Webcam", "", 0, "", 0, "Ada Lane", "Accounting"},
    };
    std::int32_t id = 0;
    for (const Row& r : rows)
        add(FILEHBAS, [&] {
            HBA->DEVID = ++id;
            HBA->DEVNAME = r.name;
            HBA->DEVTYPE = r.type;
            HBA->SYSNAME = r.system;
            HBA->HUBID = r.hub;
            HBA->HUBNAME = r.hub_name;
            HBA->HUBPORT = static_cast<std::uint8_t>(r.port);
            HBA->CNAME = r.customer;
            HBA->DNAME = r.department;
            HBA->MODEL = r.model;
            HBA->IPADDRESS = r.address;
        });
}

// Systems added out of name order, one named in lower case; a name longer
// than its picture and department, system and typology names longer than
// theirs; a blank name (left out of the name order); notes, never printed.
void systems() {
    struct Row {
        int id;
        const char* name;
        const char* department;
        const char* os;
        const char* typology;
    };
    const Row rows[] = {
        {1, "Zulu Network", "Accounting", "Unix", "Star"},
        {2, "Alpha Network", "Facilities", "NetWare 3.12", "Token Ring"},
        {3, "campus backbone", "Finance", "Unix", "Bus"},
        {4, "Regional Accounting and Payroll Network", "Library Services and Archives Department",
         "Distributed Unix System Five Release Four", "Fiber Distributed Data Interface Ring"},
        {5, "", "Facilities", "Unix", "Star"},
    };
    for (const Row& r : rows)
        add(FILESYSM, [&] {
            SYS->SYSID = static_cast<std::int16_t>(r.id);
            SYS->SYSNAME = r.name;
            SYS->PRIMDEPT = r.department;
            SYS->OSNAME = r.os;
            SYS->NETNAME = r.typology;
            rt::field(SYS.NOTES).set("Backed up nightly");
        });
}

}  // namespace decisiontest
