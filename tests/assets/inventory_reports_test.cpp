// The inventory reports, started as the frame starts them: the hardware
// report strictly by item name, the software report by asset type, then
// title; their printed pages against the golden files in golden/.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "assets/inventory.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/golden.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;

struct Row {
    const char* name;
    int type;
    const char* type_name;
    int qty;
    double price;
    const char* vendor;
};

void items(const rt::TableDecl& table, const std::vector<Row>& rows) {
    rt::Table& t = rt::table(table);
    int number = 0;
    for (const Row& r : rows) {
        t.clear();
        t.field(testsupport::in(table, IHW.ITMNUM)).set(++number);
        t.field(testsupport::in(table, IHW.ITMNAME)).set(r.name);
        t.field(testsupport::in(table, IHW.ATNUM)).set(r.type);
        t.field(testsupport::in(table, IHW.ATNAME)).set(r.type_name);
        t.field(testsupport::in(table, IHW.ITMQTY)).set(r.qty);
        t.field(testsupport::in(table, IHW.ITMPRICE)).set(r.price);
        t.field(testsupport::in(table, IHW.ITMTOTAL)).set(r.qty * r.price);
        t.field(testsupport::in(table, IHW.VNAME)).set(r.vendor);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
}

class InventoryReports : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        for (const auto* t : {&FILESTUP, &FILEIVHW, &FILEIVSW}) services::take_use(*t);
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        STP->CMPNAME = "Harbour Services";
        stp.add();
    }
    void TearDown() override {
        for (const auto* t : {&FILESTUP, &FILEIVHW, &FILEIVSW}) services::release_use(*t);
    }
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

// Added out of name order, of several types, one out of stock, one name as
// long as the field.
TEST_F(InventoryReports, HardwareIsPrintedByNameWithItemsOutOfStock) {
    items(FILEIVHW, {{"Tower 500", 3, "Workstation", 2, 899.5, "Parts Depot"},
                     {"Access Switch 24", 2, "Net Hub", 0, 310, "Net Supply"},
                     {"Rack 1U", 1, "Server", 12, 2450.99, "Parts Depot"},
                     {"Laser Duplex Network Colour Printer 4000", 5, "Printer", 1, 10999.95,
                      "International Office Equipment Suppliers"}});
    const auto printed = testsupport::print_report(driver, PRTHARDW);
    EXPECT_EQ(printed.title, "Hardware Inventory Report");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTHARDW.txt", printed.pages));
}

TEST_F(InventoryReports, SoftwareIsPrintedByAssetTypeThenTitle) {
    items(FILEIVSW, {{"Editor", 3, "Workstation", 10, 49, "Soft Direct"},
                     {"Mail Server", 1, "Network", 1, 1200, "Soft Direct"},
                     {"Accounts", 3, "Workstation", 0, 250, "Ledger Ltd"},
                     {"Web Proxy", 1, "Network", 2, 300, "Net Supply"}});
    const auto printed = testsupport::print_report(driver, PRTSOFTW);
    EXPECT_EQ(printed.title, "Software Inventory Report");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTSOFTW.txt", printed.pages));
}

TEST_F(InventoryReports, AnEmptyInventoryGivesNoPreview) {
    for (auto* report : {PRTHARDW, PRTSOFTW}) {
        driver.start(report);
        driver.advance(10ms);
        driver.advance(10ms);
        EXPECT_FALSE(driver.pending());
        EXPECT_TRUE(driver.titles().empty());
    }
}

}  // namespace
