// Monitors, printers, modems and devices. Names, asset numbers, addresses
// and serial-and-model pairs are unique but for devices, whose keys admit
// duplicates: there equal names, asset numbers, serials, models and
// addresses all meet (each device in a company of its own, which the
// company-and-name key asks).
#include <cstdint>
#include <string>

#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "tests/decision/fixture.h"

namespace decisiontest {

namespace {

struct Device {
    const char* name;
    const char* make;
    const char* model;
    std::int32_t asset;
    const char* serial;
    double ip;
    const char* customer;
    const char* department;
};

constexpr const char* kLongCustomer = "International Freight Forwarding Bureau";  // 39
constexpr const char* kLongDepartment = "Department of Internal Audit Affairs";    // 36

// Unique values; the IP column where the table has one.
const Device kUnique[] = {
    {"Front-Office-Unit-01", "Brother", "LaserJet 1010 flat-bed scanner unit", 4001, "SN-0001", ip(10, 1, 2, 3),
     kLongCustomer, kLongDepartment},
    {"alpha", "brother", "HL-L2350DW", 4002, "sn-0002", ip(10, 1, 10, 1), "Ada Lane", "Accounting"},
    {"Beta", "BROTHER", "HL-L2350DW", 0, "SN-0003", 0, "Bob Bates", "Buildings"},
    {"gamma", "Acer", "imageCLASS", 4004, "SN-0002", ip(10, 2, 0, 1), "Carol Jones", "Accounting"},
};

}  // namespace

void monitors() {
    for (const Device& d : kUnique)
        add(FILEMNTR, [&] {
            MTR->MTRNAME = d.name;
            MTR->MAKE = d.make;
            MTR->MODEL = d.model;
            MTR->ASSETID = d.asset;
            MTR->SERIALID = d.serial;
            MTR->CUSTNAME = d.customer;
            MTR->DEPTNAME = d.department;
        });
}

void printers() {
    for (const Device& d : kUnique)
        add(FILEPRTR, [&] {
            PRT->PRTNAME = d.name;
            PRT->MAKE = d.make;
            PRT->MODEL = d.model;
            PRT->ASSETID = d.asset;
            PRT->SERIALID = d.serial;
            PRT->IPADDRESS = d.ip;
            PRT->CUSTNAME = d.customer;
            PRT->DEPTNAME = d.department;
        });
}

void modems() {
    for (const Device& d : kUnique)
        add(FILEMODM, [&] {
            MOD->MODNAME = d.name;
            MOD->MAKE = d.make;
            MOD->MODEL = d.model;
            MOD->ASSETID = d.asset;
            MOD->SERIALID = d.serial;
            MOD->IPADDRESS = d.ip;
            MOD->CUSTNAME = d.customer;
            MOD->DEPTNAME = d.department;
        });
}

void devices() {
    const Device rows[] = {
        kUnique[0],
        kUnique[1],
        kUnique[2],
        kUnique[3],
        // Twins: the same name, asset number, serial and model, make and address.
        {"Scanner", "Epson", "Perfection V39", 4100, "SN-0100", ip(10, 1, 2, 4), "Dan Dodd", "Buildings"},
        {"scanner", "EPSON", "perfection v39", 4100, "sn-0100", ip(10, 1, 2, 4), "Eve Evans", "Accounting"},
        {"Scanner", "Epson", "Perfection V39", 4100, "SN-0100", ip(10, 1, 2, 4), "Fay Fox", "Sales"},
    };
    std::int16_t company = 0;
    for (const Device& d : rows) {
        ++company;
        add(FILEDEVC, [&] {
            DEV->DEVNAME = d.name;
            DEV->MAKE = d.make;
            DEV->MODEL = d.model;
            DEV->ASSETID = d.asset;
            DEV->SERIALID = d.serial;
            DEV->IPADDRESS = d.ip;
            DEV->CUSTNAME = d.customer;
            DEV->DEPTNAME = d.department;
            DEV->CMPNUM = company;
            DEV->CMPNAME = "Company " + std::to_string(company);
        });
    }
}

}  // namespace decisiontest
