// The inventory reports and the asset summaries, every row of their table
// started by name as the frame starts it, printed on its fixture and
// compared with its golden file in golden/: the hardware report strictly by
// item name, the software report by asset type, then title, the summaries
// by name without the rows out of stock.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "inventory_reports/lists.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;

struct Item {
    const char* name;
    int type;
    const char* type_name;
    int qty;
    double price;
    const char* vendor;
};

void items(const rt::TableDecl& table, const std::vector<Item>& rows) {
    rt::Table& t = rt::table(table);
    int number = 0;
    for (const Item& r : rows) {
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

struct SummaryRow {
    const char* name;
    int qty;
    const char* kind;
};

// Rows of an earlier summary: the run is told to keep it.
void summary(const rt::TableDecl& table, const std::vector<SummaryRow>& rows) {
    rt::Table& t = rt::table(table);
    for (const SummaryRow& r : rows) {
        t.clear();
        t.field(testsupport::in(table, THI.ITMNAME)).set(r.name);
        t.field(testsupport::in(table, THI.ASGNQTY)).set(r.qty);
        t.field(testsupport::in(table, THI.ATNAME)).set(r.kind);
        t.field(testsupport::in(table, THI.MAKE)).set("Old");
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
}

// Added out of name order, of several types, one out of stock, one name as
// long as the field.
void hardware() {
    items(FILEIVHW, {{"Tower 500", 3, "Workstation", 2, 899.5, "Parts Depot"},
                     {"Access Switch 24", 2, "Net Hub", 0, 310, "Net Supply"},
                     {"Rack 1U", 1, "Server", 12, 2450.99, "Parts Depot"},
                     {"Laser Duplex Network Colour Printer 4000", 5, "Printer", 1, 10999.95,
                      "International Office Equipment Suppliers"}});
}

void software() {
    items(FILEIVSW, {{"Editor", 3, "Workstation", 10, 49, "Soft Direct"},
                     {"Mail Server", 1, "Network", 1, 1200, "Soft Direct"},
                     {"Accounts", 3, "Workstation", 0, 250, "Ledger Ltd"},
                     {"Web Proxy", 1, "Network", 2, 300, "Net Supply"}});
}

void hardware_summary() {
    summary(FILETMHW, {{"Tower 500", 2, "Workstation"}, {"Access Switch", 0, "Network Hub"}, {"Rack 1U", 12, "Server"}});
}

void software_summary() {
    summary(FILETMSW, {{"Spreadsheet", 4, "Workstation"}, {"Backup Agent", 0, "Network"}, {"Mail Server", 1, "Network"}});
}

// Each table's fixture, for every row over it.
struct Fixture {
    const rt::TableDecl* table;
    void (*fill)();
    bool keeps_summary;  // the run asks whether to rebuild an earlier summary
};

const Fixture kFixtures[] = {
    {&FILEIVHW, hardware, false},
    {&FILEIVSW, software, false},
    {&FILETMHW, hardware_summary, true},
    {&FILETMSW, software_summary, true},
};

const rt::TableDecl* const kTables[] = {&FILESTUP, &FILEIVHW, &FILEIVSW, &FILETMHW, &FILETMSW};

class InventoryReports : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        for (const auto* t : kTables) services::take_use(*t);
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        STP->CMPNAME = "Harbour Services";
        stp.add();
    }
    void TearDown() override {
        for (const auto* t : kTables) services::release_use(*t);
    }
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    const services::Registry registry{{inventory_reports::lists().procedures()}, {}};
};

class InventoryListPages : public InventoryReports, public ::testing::WithParamInterface<const ui::ListReport*> {};

TEST_P(InventoryListPages, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    const Fixture* f = testsupport::fixture_for(row, kFixtures);
    ASSERT_TRUE(f) << row.procedure << ": no fixture fills " << row.key.table->label();
    f->fill();
    const auto start = registry.find(row.procedure, "");
    const auto printed = testsupport::print_shown(driver, [&] {
        driver.start(start);
        if (f->keeps_summary) driver.window("Process Confirmation").press(5);  // No: the summary as it is
    });
    EXPECT_EQ(printed.title, row.title);
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            printed.pages));
}

INSTANTIATE_TEST_SUITE_P(Golden, InventoryListPages,
                         ::testing::ValuesIn(testsupport::rows_of(inventory_reports::lists())), testsupport::row_name);

TEST_F(InventoryReports, AnEmptyInventoryGivesNoPreview) {
    for (std::string_view name : {"PRTHARDW", "PRTSOFTW"}) {
        driver.start(registry.find(name, ""));
        driver.advance(10ms);
        driver.advance(10ms);
        EXPECT_FALSE(driver.pending());
        EXPECT_TRUE(driver.titles().empty());
    }
}

}  // namespace
