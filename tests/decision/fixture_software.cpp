// The software installations: several licences of one title, one asset
// number and one title and licence twice on workstations, one title twice
// on one workstation, titles longer than 30, server names of 20 and
// department names longer than 25.
#include <gtest/gtest.h>

#include <functional>

#include "common/dictionary/devices.h"
#include "runtime/table/table.h"
#include "tests/decision/fixture.h"
#include "tests/support/tables.h"

namespace decisiontest {

namespace {

// Both tables carry this title, so a server row and a workstation row share one name that is
// longer than 30.
constexpr const char* k40 = "Enterprise Resource Planning Suite Prof.";  // 40 characters

}  // namespace

void software() {
    struct Server {
        const char* title;
        const char* make;
        const char* version;
        int asset;
        const char* licence;
        const char* server;
    };
    // The two mail agents differ only in case by title and maker. The row with LIC-M-2 and version
    // 9.2 is written before the one with LIC-M-1 and 9.1, so the order of writing cannot pass for
    // the order by licence or version. The last row has a blank version and asset number 0.
    const Server servers[] = {
        {"Mail Transfer Agent", "Postal Works", "9.2", 5001, "LIC-M-2", "MAIL01"},
        {k40, "Ledger Soft", "2024 R2", 5003, "LIC-E-1", "ACCOUNTS-PAYABLE-SRV"},
        {"mail transfer agent", "postal works", "9.1", 5002, "LIC-M-1", "backup"},
        {"Backup Vault", "Safe Data", "", 0, "LIC-B-1", "Files"},
    };
    for (const Server& s : servers)
        add(FILESWNT, [&] {
            SNT->SWNTNAME = s.title;
            SNT->MAKE = s.make;
            SNT->VERSION = s.version;
            SNT->ASSETID = s.asset;
            SNT->SERIALID = s.licence;
            SNT->SVRNAME = s.server;
        });
    struct Installed {
        const char* title;
        const char* make;
        const char* version;
        int asset;
        const char* licence;
        const char* workstation;
        const char* department;
    };
    // Asset 6001 stands on two workstations, and WP-1 is the licence of a word processor on two
    // others, the titles differing in case. Both spreadsheets are on pc-a, one with asset number
    // 0, so title and workstation together do not tell those rows apart.
    const Installed installed[] = {
        {"Word Processor", "Office Makers", "16.0", 6001, "WP-2", "pc-a", "Accounting"},
        {"Word Processor", "Office Makers", "16.0", 6001, "WP-1", "Reception-Desk-PC-01",
         "Department of Internal Audit Affairs"},
        {k40, "Ledger Soft", "2024", 6003, "ERP-1", "pc-c", "Accounting"},
        {"word processor", "office makers", "15.1", 6004, "WP-1", "PC-B", "Buildings"},
        {"Spreadsheet", "Office Makers", "16.0", 0, "SS-1", "pc-a", "Accounting"},
        {"Spreadsheet", "Office Makers", "16.0", 6006, "SS-2", "pc-a", "Accounting"},
    };
    for (const Installed& i : installed)
        add(FILESWWK, [&] {
            SWK->SWWKNAME = i.title;
            SWK->MAKE = i.make;
            SWK->VERSION = i.version;
            SWK->ASSETID = i.asset;
            SWK->SERIALID = i.licence;
            // The one workstation text fills both the name and the id, so a report shows the same
            // value whichever of the two fields it reads.
            SWK->WKSNAME = i.workstation;
            SWK->WKSID = i.workstation;
            SWK->DEPTNAME = i.department;
        });
}

}  // namespace decisiontest
