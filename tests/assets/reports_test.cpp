// The asset list reports over small fixture tables: every row of the table
// printed, its pages read back through the text grid, against its golden
// file in golden/ (tests/support/golden.h says how to rewrite them); then
// the device list's viewer and a read error.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/registry.h"
#include "common/services/viewer.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000 + c) * 1000 + d; }

// Adds one record that `fill` writes into the table's cleared buffer.
void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    rt::Table& t = rt::table(table);
    t.clear();
    // fill writes into the table's shared record buffer, so it has to run between clear() and
    // add(). A field it leaves alone is stored as clear() left it.
    fill();
    t.add();
    // A failed ASSERT returns from this helper only: the test is marked as failed, but the fixture
    // that called add goes on with its next record.
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// The fixtures. Names are added out of key order; asset 0 is the blank asset
// column; the longest values show where a picture or the column cuts them;
// one name has a character beyond ASCII.

const std::string kLongModel = "Rack Chassis 4U Dual Redundant Power Xtra";  // 41: the field keeps 40, the picture 35
// The row arrays keep c_str() pointers to these two strings, which stay valid because the
// constants live as long as the program.
const std::string kLongCustomer = "Bartholomew Featherstonehaugh-Winchester";  // 40

void servers() {
    struct Row {
        const char* name;
        const char* model;
        int asset;
        const char* serial;
        double ip;
        const char* location;
    };
    // The lower-case hermes among capitals makes the golden page also fix where such a name falls
    // in the order.
    const Row rows[] = {
        {"ZEUS", kLongModel.c_str(), 0, "SZ-1", ip(10, 1, 10, 1), "Basement"},
        {"APOLLO", "Rack 2U", 1201, "SA-9", ip(10, 1, 2, 3), "Server Room"},
        {"hermes", "Tower 5", 999999, "SH-2", ip(192, 168, 100, 254), "Second Floor Network Cupboard West Wing"},
    };
    // The lambda may capture r by reference, as add calls it before returning and does not keep
    // it.
    for (const Row& r : rows)
        add(FILESRVR, [&] {
            SVR->SVRNAME = r.name;
            SVR->MODEL = r.model;
            SVR->ASSETID = r.asset;
            SVR->SERIALID = r.serial;
            SVR->IPADDRESS = r.ip;
            SVR->LOCATION = r.location;
        });
}

void hubs() {
    struct Row {
        const char* name;
        const char* model;
        int ports;
        int asset;
        const char* serial;
        double ip;
        const char* location;
    };
    // The capacities 8, 24 and 128 cover one, two and three digits in the ports column.
    const Row rows[] = {
        {"HUB-2", "Switch 24", 24, 0, "H2", ip(192, 168, 0, 2), "Floor 2"},
        {"HUB-1", "Switch 8", 8, 77, "H1", ip(192, 168, 0, 1), "Floor 1"},
        {"HUB-3", "Core Switch 128", 128, 78, "H3", ip(192, 168, 0, 3), "Server Room"},
    };
    for (const Row& r : rows)
        add(FILEHUBS, [&] {
            HUB->HUBNAME = r.name;
            HUB->MODEL = r.model;
            HUB->HUBCAP = r.ports;
            HUB->ASSETID = r.asset;
            HUB->SERIALID = r.serial;
            HUB->IPADDRESS = r.ip;
            HUB->LOCATION = r.location;
        });
}

// Two pages: the header repeats with the next page number.
void workstations() {
    // The escape \xFC ends before the l, which is no hex digit. It is one byte, not the two that
    // UTF-8 would use for the same letter.
    const char* customers[] = {"Gomez", "Harper", "Ito", "M\xFCller", kLongCustomer.c_str()};
    const char* departments[] = {"Sales", "Finance", "Legal", "Engineering Services"};
    // Counting down adds the highest name first, so the pages come out in name order only if the
    // report follows the key and not the order of adding.
    for (int n = 24; n >= 1; --n) {
        add(FILEWKST, [&] {
            char name[16];
            std::snprintf(name, sizeof name, n == 7 ? "ws-%02d" : "WS-%02d", n);
            WKS->WKSNAME = name;
            WKS->MODEL = n % 3 == 0 ? "Desk 5" : "Desk 3";
            // WS-02 has the blank asset; the others run from 501 to 524.
            WKS->ASSETID = n == 2 ? 0 : 500 + n;
            WKS->SERIALID = "W" + std::to_string(n);
            WKS->IPADDRESS = ip(10, 0, n / 10, n);
            // Five customers against four departments share no factor, so the pairs repeat only
            // after 20 rows; n = 19 takes the last of both, the two longest texts in one row.
            WKS->CUSTNAME = customers[n % 5];
            WKS->DEPTNAME = departments[n % 4];
        });
    }
}

// The row shape shared by the printer, modem, device and monitor fixtures. The monitor fixture
// does not store the address, so its rows carry 0 there.
struct Device {
    const char* name;
    const char* model;
    int asset;
    const char* serial;
    double ip;
    const char* customer;
    const char* department;
};

void printers() {
    const Device rows[] = {
        {"LASER-1", "Laser 4", 0, "P1", ip(10, 2, 0, 1), "Ito", "Legal"},
        {"INKJET-7", "Colour Inkjet Wide Format", 4017, "P7", ip(10, 2, 0, 17), "M\xFCller", "Design"},
    };
    for (const Device& r : rows)
        add(FILEPRTR, [&] {
            PRT->PRTNAME = r.name;
            PRT->MODEL = r.model;
            PRT->ASSETID = r.asset;
            PRT->SERIALID = r.serial;
            PRT->IPADDRESS = r.ip;
            PRT->CUSTNAME = r.customer;
            PRT->DEPTNAME = r.department;
        });
}

// One modem has no address: each group prints its last digit.
void modems() {
    const Device rows[] = {
        {"MDM-2", "Cable 300", 32, "M2", ip(172, 16, 5, 9), "Gomez", "Sales"},
        {"MDM-1", "Dialer 56", 31, "M1", 0, "Ito", "Legal"},
    };
    for (const Device& r : rows)
        add(FILEMODM, [&] {
            MOD->MODNAME = r.name;
            MOD->MODEL = r.model;
            MOD->ASSETID = r.asset;
            MOD->SERIALID = r.serial;
            MOD->IPADDRESS = r.ip;
            MOD->CUSTNAME = r.customer;
            MOD->DEPTNAME = r.department;
        });
}

// Equal names follow each other in the order they were added.
void devices() {
    const Device rows[] = {
        {"SCANNER", "Flatbed", 0, "D2", ip(10, 3, 0, 2), "Ito", "Legal"},
        {"CAMERA", "Dome", 5, "D1", ip(10, 3, 0, 1), "Gomez", "Sales"},
        {"SCANNER", "Sheetfed", 6, "D3", ip(10, 3, 0, 3), "Gomez", "Sales"},
    };
    // The company keys are unique with the name: the two scanners belong to two companies.
    const char* companies[] = {"B", "A", "A"};
    // n is the row's index into companies: the Flatbed scanner goes to B with number 2, the camera
    // and the Sheetfed scanner to A with number 1.
    std::size_t n = 0;
    for (const Device& r : rows)
        add(FILEDEVC, [&] {
            DEV->DEVNAME = r.name;
            DEV->CMPNAME = companies[n];
            DEV->CMPNUM = n == 0 ? 2 : 1;
            // The step has to follow both uses of n. Done first, it would shift the companies by
            // one and read past the end of the array on the third row.
            ++n;
            DEV->MODEL = r.model;
            DEV->ASSETID = r.asset;
            DEV->SERIALID = r.serial;
            DEV->IPADDRESS = r.ip;
            DEV->CUSTNAME = r.customer;
            DEV->DEPTNAME = r.department;
        });
}

// The row shape shared by both software fixtures; the server one does not store the department.
struct Software {
    const char* name;
    const char* version;
    int asset;
    const char* license;
    const char* host;  // the workstation or server
    const char* department;
};

// Equal titles one after the other; the version is centred.
void workstation_software() {
    // Office Suite is added with licence L-2 ahead of L-1, so the golden page also fixes the order
    // that rows of one title take.
    const Software rows[] = {
        {"Office Suite", "12", 9, "L-2", "WS-B", "Finance"},
        {"Editor", "3.1", 0, "L-9", "WS-C", "Sales"},
        {"Office Suite", "12", 8, "L-1", "WS-A", "Sales"},
        {"Computer Aided Drafting Professional", "2024.1.15", 11, "L-4", "WS-D", "Engineering"},
    };
    for (const Software& r : rows)
        add(FILESWWK, [&] {
            SWK->SWWKNAME = r.name;
            SWK->VERSION = r.version;
            SWK->ASSETID = r.asset;
            SWK->SERIALID = r.license;
            SWK->WKSNAME = r.host;
            SWK->DEPTNAME = r.department;
        });
}

void server_software() {
    const Software rows[] = {
        {"Mail Server", "8", 0, "K-1", "ZEUS", ""},
        {"Backup", "2", 40, "K-7", "APOLLO", ""},
    };
    for (const Software& r : rows)
        add(FILESWNT, [&] {
            SNT->SWNTNAME = r.name;
            SNT->VERSION = r.version;
            SNT->ASSETID = r.asset;
            SNT->SERIALID = r.license;
            SNT->SVRNAME = r.host;
        });
}

void monitors() {
    const Device rows[] = {
        {"MON-2", "Wide 27", 12, "T2", 0, kLongCustomer.c_str(), "Engineering Services"},
        {"MON-1", "Flat 19", 0, "T1", 0, "Gomez", "Sales"},
    };
    for (const Device& r : rows)
        add(FILEMNTR, [&] {
            MTR->MTRNAME = r.name;
            MTR->MODEL = r.model;
            MTR->ASSETID = r.asset;
            MTR->SERIALID = r.serial;
            MTR->CUSTNAME = r.customer;
            MTR->DEPTNAME = r.department;
        });
}

// By address as a number, group by group: 10.1.2.3 before 10.1.10.1.
void ip_addresses() {
    struct Row {
        double ip;
        const char* name;
        const char* model;
        const char* type;
        const char* customer;
        const char* department;
    };
    // The names run against the addresses: ZZZ has 10001002003 and AAA 10001010001, so ZZZ must
    // print first. Sorting by name, or by address as text, would put AAA ahead of it.
    const Row rows[] = {
        {ip(10, 1, 10, 1), "AAA", "Tower", "Workstation", "Gomez", "Sales"},
        {ip(10, 2, 0, 1), "BBB", "Laser", "Printer", "Ito", "Legal"},
        {ip(10, 1, 2, 3), "ZZZ", "Rack", "Server", "Harper", "Finance"},
        {ip(192, 168, 100, 254), "GATEWAY", "Edge Router", "Device", "", ""},
    };
    for (const Row& r : rows)
        add(FILEIPAD, [&] {
            IPA->IPADDRESS = r.ip;
            IPA->DEVNAME = r.name;
            IPA->MODEL = r.model;
            IPA->DEVTYPE = r.type;
            IPA->CNAME = r.customer;
            IPA->DNAME = r.department;
        });
}

// The internal numbers as sixty saved workstations leave them, every other
// one with its customer, under the company those tests keep.
void internal_numbers() {
    rt::Table& stp = rt::table(FILESTUP);
    // set() and next() read the setup record that SetUp added, and put() then rewrites it under
    // the other company name. Without that record there would be nothing to update, so this
    // fixture depends on SetUp having run.
    stp.set();
    stp.next();
    STP->CMPNAME = "Harbour Office";
    stp.put();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    for (int i = 0; i < 60; ++i)
        add(FILEINAS, [&] {
            char name[16];
            // The letter moves seven places a row, so the names do not follow the numbers: PC-A00,
            // PC-H01, PC-O02, PC-V03, then round to PC-C04. The two digits keep names apart when a
            // letter returns, as PC-A26 does.
            std::snprintf(name, sizeof name, "PC-%c%02d", static_cast<char>('A' + i * 7 % 26), i);
            // The numbers fall from 780 at i = 0 to 13 at i = 59, so they are added in descending
            // order and stay above zero.
            INA->INASSET = 780 - 13 * i;
            INA->DEVNAME = name;
            INA->MODEL = "Desk 200";
            INA->DEVTYPE = "Workstation";
            // Odd rows print without customer and department, because add cleared the buffer
            // before this ran.
            if (i % 2 == 0) {
                INA->CNAME = "Ada Moss";
                INA->DNAME = "Finance";
            }
        });
}

// Holds what the report tests share: a temporary workspace, a printer that records its jobs, the
// driver and the list of tables taken into use. Members are destroyed in reverse order, so the
// driver goes before the printer and the workspace.
class AssetReports : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        // A fixed clock, 4 March 2026 at 09:00, keeps whatever a page takes from it the same in
        // every run; otherwise the golden files could not match.
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        services::take_use(FILESTUP);
        add(FILESTUP, [] { STP->CMPNAME = "Harbour Services"; });
    }
    void TearDown() override {
        // Google Test runs TearDown after a failed ASSERT too, so tables are released even if the
        // test stopped early. FILESTUP is released separately because SetUp took it without use().
        for (const auto* t : taken) services::release_use(*t);
        services::release_use(FILESTUP);
    }
    // Tests take their tables through here and not through take_use directly, so that TearDown can
    // pair each take with a release.
    void use(const rt::TableDecl& t) {
        services::take_use(t);
        taken.push_back(&t);
    }
    testsupport::TempWorkspace ws;
    viewertest::RecordingPrinter printer;
    Driver driver;
    std::vector<const rt::TableDecl*> taken;
};

// Each table's fixture, for every row over it.
struct Fixture {
    // The printed-pages test picks the entry for the table that the report's key belongs to, so
    // several reports over one table can share a fixture.
    const rt::TableDecl* table;
    void (*fill)();
};

// A report over a table that is not listed here fails at the ASSERT on its fixture, before
// anything is printed.
const Fixture kFixtures[] = {
    {&FILESRVR, servers},  {&FILEHUBS, hubs},         {&FILEWKST, workstations},         {&FILEPRTR, printers},
    {&FILEMODM, modems},   {&FILEDEVC, devices},      {&FILESWWK, workstation_software}, {&FILESWNT, server_software},
    {&FILEMNTR, monitors}, {&FILEIPAD, ip_addresses}, {&FILEINAS, internal_numbers},
};

// The parameter points to one report's row in the asset list declarations, so a new row brings its
// own test case and needs a golden file of its own.
class AssetListPages : public AssetReports, public ::testing::WithParamInterface<const ui::ListReport*> {};

// Started by name through the registry, as the frame's menu starts it.
TEST_P(AssetListPages, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    const Fixture* f = testsupport::fixture_for(row, kFixtures);
    ASSERT_TRUE(f) << row.procedure << ": no fixture fills " << row.key.table->label();
    // The table has to be in use before the fixture adds to it.
    use(*f->table);
    f->fill();
    const services::Registry registry({inventory_reports::asset_lists().procedures()}, {});
    const auto printed = testsupport::print_report(driver, registry.find(row.procedure, ""));
    // The viewer's job takes the declaration's title; the device list declares none of its own.
    if (!row.untitled) {
        EXPECT_EQ(printed.title, row.title);
    }
    // The file is named after the procedure, for example PRTWKSTAT.txt. VLM_GOLDEN_DIR must expand
    // to a string literal, since it is joined to the slash by literal concatenation.
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            printed.pages));
}

INSTANTIATE_TEST_SUITE_P(Golden, AssetListPages,
                         ::testing::ValuesIn(testsupport::rows_of(inventory_reports::asset_lists())),
                         testsupport::row_name);

TEST_F(AssetReports, TheDeviceListShowsItsPagesInTheViewerAndLeavesWithoutPrinting) {
    use(FILEDEVC);
    devices();
    driver.start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTDEVIC")); });
    driver.advance(10ms);
    EXPECT_FALSE(driver.has_window("Generating Report"));
    auto v = driver.window("Device  Assets Report");  // its report's title
    EXPECT_FALSE(v.window()->def().flags & rt::Maximised);
    // The viewer's page: read through its own image control.
    const auto shown = viewertest::shown_pages(v, tinreportviewer::FIRST_CREATED);
    // ASSERT and not EXPECT, because the next line reads the first page; the check on rows below
    // guards back() in the same way.
    ASSERT_EQ(shown.size(), 1u);
    const auto rows = testsupport::page_text(shown[0]);
    ASSERT_FALSE(rows.empty());
    // Sheetfed is the scanner added last, so finding it in the last line shows that the page is
    // complete and that equal names kept their order.
    EXPECT_NE(rows.back().find("Sheetfed"), std::string::npos) << rows.back();
    v.press(tinreportviewer::EXITBUTTON);
    EXPECT_FALSE(driver.has_window("Device  Assets Report"));
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(AssetReports, AReadErrorInThePrinterListNamesItsTable) {
    use(FILEPRTR);
    // More than a timer event prints on the virtual clock: the table goes
    // away between the first event and the second.
    for (int i = 1; i <= ui::kMostCyclesPerEvent * 25 + 30; ++i) {
        char name[16];
        // The zero padding makes name order equal to number order: P0002 comes before P0010, where
        // P2 would come after P10.
        std::snprintf(name, sizeof name, "P%04d", i);
        add(FILEPRTR, [&] {
            PRT->PRTNAME = name;
            PRT->ASSETID = i;
            PRT->SERIALID = name;
            PRT->IPADDRESS = i;
        });
    }
    driver.start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTPRNTR")); });
    driver.advance(10ms);
    // The first advance has printed part of the list by now, so the closed table makes a read fail
    // in the middle of the report and not at its start.
    rt::table(FILEPRTR).close();
    driver.advance(10ms);
    // The error box is answered first; the pages printed so far are then offered in a preview
    // marked as incomplete.
    auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEPRTR"), std::string::npos) << box.text;
    ASSERT_TRUE(driver.has_window("Report Preview (incomplete)"));
    driver.window("Report Preview (incomplete)").press(reportpreview::EXITBUTTON);
    EXPECT_TRUE(printer.jobs.empty());
    // Balances the close above: the table is still in taken, and TearDown will release it.
    rt::table(FILEPRTR).open();
}

}  // namespace
