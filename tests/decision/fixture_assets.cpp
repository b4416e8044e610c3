// Servers, hubs and workstations. Names are unique whatever their case, so
// case-only differences live in makes, models and serials; equal makes and
// models meet only in the model order, where the name decides.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "common/dictionary/network_assets.h"
#include "tests/decision/fixture.h"
#include "tests/support/tables.h"

namespace decisiontest {

namespace {

// One shape for three tables, filled by position. The last two fields have defaults, so a server
// row can stop at place, while a hub row must pass an empty department to reach ports.
struct Asset {
    const char* name;
    const char* make;
    const char* model;
    std::int32_t asset;
    const char* serial;
    // Packed by ip(), or 0 for an asset without an address.
    double ip;
    const char* place;  // a server's or hub's location; a workstation's customer
    const char* department = "";
    int ports = 0;
};

// A row the layer refuses fails the test that wrote the fixture.
void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    EXPECT_TRUE(testsupport::add_row(table, fill)) << table.label() << ": " << rt::table_error_text();
}

constexpr const char* k40 = "Corporate Headquarters Building Floor 12";  // 40 characters

}  // namespace

void servers() {
    const Asset rows[] = {
        {"MAIL01", "Acme Systems", "Edge-1 lite i1 1U rail-fit kit, still with lift", 1001, "SRV-0001",
         ip(10, 1, 2, 3), "Server Room A"},
        {"ACCOUNTS-PAYABLE-SRV", "dell", "PowerEdge R740", 1002, "srv-0002", ip(10, 1, 10, 1), k40},
        {"backup", "HP", "ProLiant DL380", 0, "SRV-0003", 0, "Basement"},
        {"Files", "DELL", "POWEREDGE R740", 1004, "SRV-0004", ip(10, 2, 0, 1), "Server Room B"},
        {"ARCHIVE", "Dell", "PowerEdge R640", 1006, "SRV-0002", ip(10, 1, 2, 4), "Server Room B"},
        {"web", "Acme Systems", "Edge 1", 1005, "SRV-0005", ip(192, 168, 0, 10), "Data Centre"},
    };
    for (const Asset& a : rows)
        add(FILESRVR, [&] {
            SVR->SVRNAME = a.name;
            SVR->MAKE = a.make;
            SVR->MODEL = a.model;
            SVR->ASSETID = a.asset;
            SVR->SERIALID = a.serial;
            SVR->IPADDRESS = a.ip;
            SVR->LOCATION = a.place;
        });
}

void hubs() {
    // The addresses repeat those of servers; they need to differ only within one table. The 255
    // ports of EDGE1 are the most the capacity field can take.
    const Asset rows[] = {
        {"CORE-SWITCH-FLOOR-01", "Cisco", "Catalyst 9300 48-port PoE+ Stackable", 2001, "HUB-0001", ip(10, 1, 2, 3),
         k40, "", 48},
        {"edge2", "cisco", "Catalyst 9300", 2002, "hub-0002", ip(10, 1, 10, 1), "Floor 2", "", 24},
        {"Lab", "Netgear", "GS108", 0, "HUB-0003", 0, "Lab", "", 8},
        {"EDGE1", "CISCO", "CATALYST 9300", 2004, "HUB-0004", ip(10, 2, 0, 1), "Floor 1", "", 255},
        {"Access", "Cisco", "Catalyst 2960", 2005, "HUB-0002", ip(10, 1, 2, 4), "Floor 3", "", 24},
    };
    for (const Asset& a : rows)
        add(FILEHUBS, [&] {
            HUB->HUBNAME = a.name;
            HUB->MAKE = a.make;
            HUB->MODEL = a.model;
            // The cast keeps the low eight bits, so a port count of 256 would be stored as 0.
            HUB->HUBCAP = static_cast<std::uint8_t>(a.ports);
            HUB->ASSETID = a.asset;
            HUB->SERIALID = a.serial;
            HUB->IPADDRESS = a.ip;
            HUB->LOCATION = a.place;
        });
}

void workstations() {
    // Lower and upper case are mixed on purpose: ignoring case, PC-B falls between pc-a and pc-c,
    // while by character code it would come before both.
    const Asset rows[] = {
        {"Reception-Desk-PC-01", "Dell", "OptiPlex 7090 Small Form Factor", 3001, "WKS-0001", ip(10, 1, 2, 3),
         "Customer Relations Long Name Ltd", "Department of Internal Audit Affairs"},
        {"pc-a", "dell", "OptiPlex 7090", 3002, "wks-0002", ip(10, 1, 10, 1), "Ada Lane", "Accounting"},
        {"PC-B", "DELL", "OPTIPLEX 7090", 0, "WKS-0003", 0, "Bob Bates", "Buildings"},
        {"pc-d", "Dell", "OptiPlex 5080", 3006, "WKS-0002", ip(10, 1, 2, 4), "Dan Dodd", "Buildings"},
        {"pc-c", "Lenovo", "ThinkCentre M90", 3004, "WKS-0004", ip(10, 2, 0, 1), "Carol Jones", "Accounting"},
    };
    for (const Asset& a : rows)
        add(FILEWKST, [&] {
            WKS->WKSNAME = a.name;
            WKS->MAKE = a.make;
            WKS->MODEL = a.model;
            WKS->ASSETID = a.asset;
            WKS->SERIALID = a.serial;
            WKS->IPADDRESS = a.ip;
            WKS->CUSTNAME = a.place;
            WKS->DEPTNAME = a.department;
        });
    // Enough more for a second page.
    for (int i = 7; i <= 26; ++i) {
        // With i from 7 to 26 this gives WS-107 to WS-126. Starting at 7 keeps the asset numbers,
        // 3007 to 3026, clear of the 3001 to 3006 used above.
        const std::string name = "WS-" + std::to_string(100 + i);
        const std::string serial = "WKS-" + std::to_string(1000 + i);
        add(FILEWKST, [&] {
            WKS->WKSNAME = name;
            // Make and model test the same parity, so they always pair up: ten HP EliteDesk 800
            // and ten Lenovo ThinkCentre M70, each group told apart by name.
            WKS->MAKE = i % 2 ? "HP" : "Lenovo";
            WKS->MODEL = i % 2 ? "EliteDesk 800" : "ThinkCentre M70";
            WKS->ASSETID = 3000 + i;
            WKS->SERIALID = serial;
            WKS->IPADDRESS = ip(10, 3, i / 10, i);
            WKS->CUSTNAME = "Staff Member";
            // Multiples of 3 go to Support, six of the twenty (9, 12, 15, 18, 21, 24); the other
            // fourteen go to Sales.
            WKS->DEPTNAME = i % 3 ? "Sales" : "Support";
        });
    }
}

}  // namespace decisiontest
