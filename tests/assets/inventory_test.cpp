// The hardware and software inventory driven as a person does: the lists
// UPDHRWARE and UPDSFWARE, their item forms, on small manufacturer, model
// and vendor catalogues; the tables are read through a connection of their
// own, and a second process plays the other station.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "assets/inventory.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "programs/vlmasset/ri_rules.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5, Close = 9;
constexpr int Name = 2, Make = 4, Vendor = 6, VendorItem = 8, Type = 10, Qty = 12, Price = 14, Total = 16, Ok = 18,
              Action = 19, Cancel = 20;
constexpr const char* kHardware = "Update Hardware Inventory";
constexpr const char* kSoftware = "Update Software Inventory";

// The drop lists' rows, in name order.
constexpr int Acme = 1, Bolt = 2, Huge = 3;      // hardware makers 5, 7 and 40000
constexpr int Depot = 2;                         // "Net Supply" sorts before "Parts Depot"
constexpr int Server = 1, Workstation = 3;       // the hardware asset types
constexpr int Network = 1, SoftWorkstation = 2;  // the software ones

class Inventory : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        ri::install_rules(vlmasset::ri_rules());
        rifix::add(FILECTHW, {{CHW.CATNUM, 5}, {CHW.CATNAME, "Acme Systems"}});
        rifix::add(FILECTHW, {{CHW.CATNUM, 7}, {CHW.CATNAME, "Bolt Works"}});
        rifix::add(FILECTHW, {{CHW.CATNUM, 40000}, {CHW.CATNAME, "Huge Corp"}});
        rifix::add(FILECTSW, {{CSW.CATNUM, 3}, {CSW.CATNAME, "Soft House"}});
        rifix::add(FILEVNDR, {{VNR.VNUM, 1}, {VNR.VNAME, "Parts Depot"}});
        rifix::add(FILEVNDR, {{VNR.VNUM, 2}, {VNR.VNAME, "Net Supply"}});
    }

    // A list left open at the end holds its tables: closed here, so the next
    // test's workspace opens its own database.
    void TearDown() override {
        for (const rt::TableDecl* d :
             {&FILECTHW, &FILECTSW, &FILEVNDR, &FILEIVHW, &FILEIVSW, &FILETYHW, &FILETYSW, &FILEWKST})
            rt::table(*d).close();
    }

    // An item written before any window opens.
    static void item(int number, const char* name, int type, const char* type_name, int qty = 1,
                     const char* vendor = "Parts Depot") {
        ASSERT_TRUE(rifix::add(FILEIVHW, {{IHW.ITMNUM, number},
                                          {IHW.ITMNAME, name},
                                          {IHW.ATNUM, type},
                                          {IHW.ATNAME, type_name},
                                          {IHW.ITMQTY, qty},
                                          {IHW.ITMPRICE, 10},
                                          {IHW.MAKE, "Acme Systems"},
                                          {IHW.MAKENUM, 5},
                                          {IHW.VNAME, vendor},
                                          {IHW.VNUM, 1}}))
            << rt::table_error_text();
    }

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }

    rt::testing::WindowHandle hardware() {
        driver.start(UPDHRWARE);
        return driver.window(kHardware);
    }

    // Insert pressed on the list and the form filled; the price left unvisited
    // when `price` is null.
    rt::testing::WindowHandle fill_new(rt::testing::WindowHandle& list, const char* name, int make, int type,
                                       const char* qty, const char* price, std::string_view title = kHardware) {
        list.press(Insert);
        auto form = driver.active();
        EXPECT_EQ(form.title(), title);
        form.type(Name, name);
        form.choose(Make, make);
        form.choose(Vendor, Depot);
        form.choose(Type, type);
        form.type(Qty, qty);
        if (price) form.type(Price, price);
        return form;
    }

    testsupport::TempWorkspace ws;
    rifix::Open open{&FILECTHW, &FILECTSW, &FILEVNDR, &FILEIVHW, &FILEIVSW, &FILETYHW, &FILETYSW, &FILEWKST};
    rt::testing::Driver driver;
};

TEST_F(Inventory, NewItemsTakeTheHighestNumberPlusOneAndACancelledInsertLeavesNoTrace) {
    auto list = hardware();
    auto form = fill_new(list, "Alpha 100", Acme, Workstation, "3", "19.99");
    EXPECT_EQ(form.text(Action), "Record will be Added");
    EXPECT_EQ(form.text(Total), "     $59.97");
    form.press(Ok);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ITMNUM, ITMNAME, MAKENUM, VNUM, ATNUM, ATNAME, ITMQTY, ITMTOTAL FROM FILEIVHW"),
              "1/Alpha 100/5/1/3/Workstation/3/59.97");

    // Numbers free below the highest are not given again.
    item(12, "Zeta", 3, "Workstation");
    form = fill_new(list, "Beta 7", Acme, Server, "1", "5");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT ITMNUM FROM FILEIVHW WHERE ITMNAME = 'Beta 7'"), "13");

    EXPECT_EQ(driver.titles().size(), 1u);
    // Untouched, the primed row goes without a question; typed into, No to
    // the question removes it.
    list.press(Insert);
    driver.active().close();
    EXPECT_FALSE(driver.pending());
    list.press(Insert);
    form = driver.active();
    form.type(Name, "Gamma");
    form.press(Cancel);
    EXPECT_EQ(driver.answer_message(button::No).text, "Do you want to save the changes to this record?");
    EXPECT_EQ(sql("SELECT COUNT(*), MAX(ITMNUM) FROM FILEIVHW"), "3/13");
    EXPECT_EQ(list.rows(List), 3);
    EXPECT_EQ(list.cell(List, 1, 1), "Alpha 100");
}

// Each refused save keeps its beep and focus and says in the status bar
// which field and why, until the field takes a value.
TEST_F(Inventory, ARefusedSaveNamesTheFieldAndWhyUntilTheFieldIsFilled) {
    auto list = hardware();
    list.press(Insert);
    auto form = driver.active();
    form.type(Name, "Alpha 100");
    form.choose(Make, Acme);
    const int beeps = driver.beeps();
    form.press(Ok);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), Vendor);
    EXPECT_EQ(driver.notice(), "Vendor Name: a vendor is required");
    form.choose(Vendor, Depot);
    EXPECT_EQ(driver.notice(), "");
    form.choose(Type, Workstation);
    form.type(Qty, "0");
    form.press(Ok);
    EXPECT_EQ(driver.notice(), "Quantity: a new item needs a quantity");
    form.type(Qty, "2");
    form.type(Price, "0");
    form.press(Ok);
    EXPECT_EQ(driver.notice(), "Price: an item in stock needs a price");
    form.type(Price, "5");
    EXPECT_EQ(driver.notice(), "");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT ITMNAME, VNAME FROM FILEIVHW"), "Alpha 100/Parts Depot");
}

TEST_F(Inventory, QuantityZeroIsRefusedOnInsertOnlyAndTheTotalFollowsThePriceControl) {
    auto list = hardware();
    auto form = fill_new(list, "Alpha 100", Acme, Workstation, "0", "19.99");
    const int beeps = driver.beeps();
    form.press(Ok);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), Qty);
    form.type(Qty, "3");
    form.type(Price, "0");
    form.press(Ok);
    EXPECT_EQ(form.focus(), Price);  // a quantity needs a price
    form.type(Price, "19.99");
    form.press(Ok);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(driver.titles().size(), 1u);  // the form closed, the list stays

    // The quantity alone does not move the total; OK's pass visits the price.
    list.select_row(List, 1);
    list.press(Change);
    form = driver.active();
    EXPECT_EQ(form.text(Action), "Record will be Changed");
    form.type(Qty, "4");
    EXPECT_EQ(form.text(Total), "     $59.97");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL FROM FILEIVHW"), "4/79.96");

    // A saved item may run out of stock at no price.
    list.press(Change);
    form = driver.active();
    form.type(Qty, "0");
    form.type(Price, "0");
    form.press(Ok);
    ASSERT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT ITMQTY, ITMPRICE, ITMTOTAL FROM FILEIVHW"), "0/0.0/0.0");
    EXPECT_EQ(list.cell(List, 1, 4), "     0");
}

TEST_F(Inventory, ANewModelJoinsTheCatalogueAndStaysWhenTheItemIsRefused) {
    auto list = hardware();
    auto form = fill_new(list, "Alpha 100", Acme, Server, "1", "10");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT CATNUM, TYNUM, TYNAME, ATNUM, ATNAME FROM FILETYHW"), "5/0/Alpha 100/1/Server");

    // The same name again: the model is found, the item refused.
    form = fill_new(list, "Alpha 100", Acme, Server, "1", "10");
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_EQ(box.text, "Adding this record creates a duplicate entry for the key:Name Key");
    EXPECT_EQ(form.focus(), Name);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILETYHW"), "1");

    // Under another maker the model is added before the item is refused.
    form.choose(Make, Bolt);
    form.press(Ok);
    EXPECT_EQ(driver.answer_message(button::Ok).text,
              "Adding this record creates a duplicate entry for the key:Name Key");
    EXPECT_EQ(sql("SELECT CATNUM, TYNAME FROM FILETYHW ORDER BY CATNUM"), "5/Alpha 100 7/Alpha 100");
    form.press(Cancel);
    driver.answer_message(button::No);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIVHW"), "1");
}

TEST_F(Inventory, SoftwareItemsNumberTheirTypeAndAddTheTitle) {
    driver.start(UPDSFWARE);
    auto list = driver.window(kSoftware);
    EXPECT_EQ(list.control(6).def.text, "Title");
    struct Case {
        const char* title;
        int type;
        const char* stored;
    };
    for (const Case& c :
         {Case{"Mail Server", Network, "1/Network"}, Case{"Editor", SoftWorkstation, "3/Workstation"}}) {
        auto form = fill_new(list, c.title, 1, c.type, "2", "50", kSoftware);
        EXPECT_EQ(form.control(1).def.text, "Title:");
        form.press(Ok);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_EQ(sql(std::string("SELECT ATNUM, ATNAME FROM FILEIVSW WHERE ITMNAME = '") + c.title + "'"), c.stored);
    }
    EXPECT_EQ(sql("SELECT CATNUM, TYNAME, ATNUM FROM FILETYSW ORDER BY TYNAME"), "3/Editor/3 3/Mail Server/1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILETYHW"), "0");
}

TEST_F(Inventory, WithoutManufacturersNoItemCanBeCompleted) {
    sql("DELETE FROM FILECTHW");
    auto list = hardware();
    list.press(Insert);
    auto form = driver.active();
    EXPECT_EQ(form.text(Make), "");
    EXPECT_EQ(form.rows(Make), 0);
    form.type(Name, "Alpha 100");
    form.choose(Vendor, Depot);
    form.type(Qty, "1");
    form.type(Price, "10");
    form.press(Ok);
    EXPECT_EQ(form.focus(), Make);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIVHW WHERE ITMNAME <> ''"), "0");
}

// A number the 16-bit copies cannot hold, and an inventory whose item
// numbers are used up, refuse with a message and write nothing.
TEST_F(Inventory, NumbersBeyondSixteenBitsAreRefusedNotWrapped) {
    auto list = hardware();
    auto form = fill_new(list, "Big Box", Huge, Server, "1", "10");
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_NE(box.text.find("manufacturer number 40000"), std::string::npos) << box.text;
    EXPECT_EQ(form.focus(), Make);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIVHW WHERE ITMNAME <> ''"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILETYHW"), "0");
    form.press(Cancel);
    driver.answer_message(button::No);

    item(32767, "Last", 3, "Workstation");
    list.press(Insert);
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_NE(box.text.find("32767"), std::string::npos) << box.text;
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIVHW"), "1");
}

TEST_F(Inventory, ChangeByAnotherStationShowsItsVersionAndDeleteLooksAtNoReference) {
    item(1, "Alpha 100", 3, "Workstation", 2);
    ASSERT_TRUE(rifix::add(FILEWKST, {{WKS.ASSETID, 1}, {WKS.WKSNAME, "PC1"}, {WKS.MODEL, "Alpha 100"}}));
    auto list = hardware();
    list.press(Change);
    auto form = driver.active();
    EXPECT_EQ(rifix::peer(ws.path(), rifix::peer_set(IHW.ITMNUM, "1", IHW.VITMNUM, "THEIRS")), 0);
    form.type(VendorItem, "MINE");
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(form.text(VendorItem), "THEIRS");
    EXPECT_EQ(form.focus(), Name);
    form.press(Cancel);
    driver.answer_message(button::No);  // the record shown is the other station's
    list.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIVHW"), "0");
    EXPECT_EQ(sql("SELECT MODEL FROM FILEWKST"), "Alpha 100");
    EXPECT_EQ(list.rows(List), 0);
}

// Another process adding an item while this one numbers: this one waits for
// the other's commit and takes the number after it.
TEST_F(Inventory, TwoProcessesInsertingAtOnceGetDistinctNumbers) {
    item(4, "Old", 3, "Workstation");
    auto list = hardware();
    const pid_t other = rifix::start_peer(ws.path(), rifix::peer_addhold(IHW.ITMNUM, "5", 300));
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    auto form = fill_new(list, "Mine", Acme, Workstation, "1", "1");
    EXPECT_EQ(rifix::wait_peer(other), 0);
    form.press(Ok);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ITMNUM, ITMNAME FROM FILEIVHW ORDER BY ITMNUM"), "4/Old 5/ 6/Mine");
}

// The model's add meets another process's write lock past the time-out:
// the box says so and the item stays unsaved, the form open.
TEST_F(Inventory, AModelThatCannotBeAddedStopsTheSave) {
    auto list = hardware();
    auto form = fill_new(list, "Alpha 100", Acme, Workstation, "1", "10");
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILETYHW", "4000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    rifix::wait_peer(holder);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_NE(box.text.find("FILETYHW"), std::string::npos) << box.text;
    ASSERT_EQ(driver.titles().size(), 2u);  // the list and the form
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILETYHW"), "0");
    EXPECT_EQ(sql("SELECT ITMNAME FROM FILEIVHW"), "");  // only the primed row
    form.press(Ok);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ITMNAME FROM FILEIVHW"), "Alpha 100");
}

TEST_F(Inventory, TheTypeTabRunsByAssetTypeAndADigitLocatesIt) {
    item(1, "Desk B", 3, "Workstation");
    item(2, "Rack Z", 1, "Server");
    item(3, "Hub", 2, "Net Hub");
    item(4, "Desk A", 3, "Workstation");
    item(5, "Rack A", 1, "Server");
    auto list = hardware();
    EXPECT_EQ(list.cell(List, 1, 1), "Desk A");
    list.choose(Sheet, 2);
    std::string order;
    for (int r = 1; r <= list.rows(List); ++r) order += list.cell(List, r, 1) + ",";
    EXPECT_EQ(order, "Rack A,Rack Z,Hub,Desk A,Desk B,");
    list.select_row(List, 1);
    list.key(List, '3', '3');
    EXPECT_EQ(list.cell(List, list.window()->choice(List), 1), "Desk A");

    // A second start leaves the open list as it is.
    rt::start(UPDHRWARE);
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(list.window()->choice(Sheet), 2);
    list.press(Close);
    rt::start(UPDHRWARE);
    driver.run();
    EXPECT_TRUE(driver.has_window(kHardware));
}

}  // namespace
