// The IP address database list, UPDIPADR: its orders, its locator on the
// addresses, the thumb of the order without stops, its single window.
#include <gtest/gtest.h>

#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "masters/ipaddress.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::Event;
constexpr int List = 1, Insert = 2, View = 3, Delete = 4, Sheet = 5, TabName = 7, TabType = 8, Close = 9;
constexpr const char* kTitle = "Update IP Address Database";

// 192.168.1.10 is held as the digits 192 168 001 010.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

void add(double address, const std::string& name, const std::string& type, int asset) {
    rt::Table& t = rt::table(FILEIPAD);
    t.clear();
    t.field(IPA.IPADDRESS).set(address);
    t.field(IPA.DEVNAME).set(name);
    t.field(IPA.DEVTYPE).set(type);
    t.field(IPA.ASSETID).set(asset);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

class IpAddressList : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        rt::Table& t = rt::table(FILEIPAD);
        t.create();
        t.open();
    }
    void TearDown() override { rt::table(FILEIPAD).close(); }

    rt::testing::WindowHandle open() {
        driver.start(UPDIPADR);
        return driver.window(kTitle);
    }
    std::string column(rt::testing::WindowHandle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) {
            if (!s.empty()) s += ',';
            s += tight(w.cell(List, r, c));
        }
        return s;
    }
    // Cells without the blanks the address picture puts in its parts.
    static std::string tight(std::string s) {
        std::erase(s, ' ');
        return s;
    }
    std::string selected(rt::testing::WindowHandle& w, int c = 1) {
        return tight(w.cell(List, w.control(List).selected, c));
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(IpAddressList, OrdersByAddressNameAndKind) {
    add(ip(192, 168, 1, 10), "PC1", "Workstation", 1);
    add(ip(10, 1, 1, 1), "HUB9", "Hub", 2);
    add(ip(10, 1, 1, 2), "PC1", "Printer", 3);
    add(ip(8, 8, 8, 8), "ALPHA", "Server", 4);
    auto w = open();
    EXPECT_EQ(w.title(), kTitle);
    EXPECT_EQ(column(w, 1), "8.8.8.8,10.1.1.1,10.1.1.2,192.168.1.10");
    w.press(TabName);
    EXPECT_EQ(column(w, 2), "ALPHA,HUB9,PC1,PC1");
    w.press(TabType);
    EXPECT_EQ(column(w, 3), "Hub,Printer,Server,Workstation");
    EXPECT_EQ(w.control(TabType).def.fill_color, 0x804000);
    EXPECT_EQ(w.control(TabName).def.fill_color, -1);
}

// A register window is set in Times New Roman 8, and its list shows as many
// rows as that font's dialog units make of its height, less the room of the
// scroll bar its columns, wider than the list, need below them.
TEST_F(IpAddressList, TheRegisterWindowIsInTimesNewRoman8) {
    for (int i = 1; i <= 30; ++i) add(ip(10, 0, 0, i), "N" + std::to_string(100 + i), "Workstation", i);
    auto w = open();
    EXPECT_EQ(w.window()->def().font.face, "Times New Roman");
    EXPECT_EQ(w.window()->def().font.points, 8);
    EXPECT_EQ(w.rows(List), 10);
}

// A typed digit d finds the first address whose first part is at least d;
// the selected entry's own first digit steps one row down.
TEST_F(IpAddressList, TypedDigitLocatesOnTheFirstPartOfTheAddress) {
    add(ip(8, 8, 8, 8), "A", "Server", 1);
    add(ip(10, 1, 1, 1), "B", "Hub", 2);
    add(ip(172, 16, 0, 5), "C", "Hub", 3);
    add(ip(192, 168, 1, 10), "D", "Hub", 4);
    add(ip(192, 168, 1, 20), "E", "Hub", 5);
    auto w = open();
    w.key(List, '9', '9');
    EXPECT_EQ(selected(w), "10.1.1.1");
    w.key(List, '2', '2');
    EXPECT_EQ(selected(w), "8.8.8.8");
    w.select_row(List, 3);
    w.key(List, '1', '1');
    EXPECT_EQ(selected(w), "192.168.1.10");
    w.key(List, '1', '1');
    EXPECT_EQ(selected(w), "192.168.1.20");
    w.select_row(List, 1);
    w.key(List, '8', '8');  // the next entry does not begin with 8: locate on 8.0.0.0
    EXPECT_EQ(selected(w), "8.8.8.8");
}

TEST_F(IpAddressList, DeviceTypeThumbShowsMiddleTopAndBottom) {
    for (int i = 1; i <= 30; ++i) add(ip(10, 0, 0, i), "N" + std::to_string(100 + i), "Workstation", i);
    auto w = open();
    w.press(TabType);
    w.select_row(List, 2);
    w.scroll(List, Event::ScrollDown);
    EXPECT_EQ(w.control(List).scroll, 50);
    w.scroll(List, Event::PageDown);
    w.scroll(List, Event::PageDown);
    w.scroll(List, Event::PageDown);
    w.scroll(List, Event::PageDown);
    EXPECT_EQ(w.control(List).scroll, 100);
    w.scroll(List, Event::ScrollTop);
    EXPECT_EQ(w.control(List).scroll, 50);
    w.scroll(List, Event::PageUp);
    EXPECT_EQ(w.control(List).scroll, 0);
    w.drag(List, 100);
    EXPECT_EQ(selected(w, 2), "N130");
    w.drag(List, 40);  // no stops: only the ends move the page
    EXPECT_EQ(selected(w, 2), "N130");
}

TEST_F(IpAddressList, ViewOpensTheFormAndLeavesThePage) {
    add(ip(10, 1, 1, 1), "A", "Hub", 1);
    add(ip(10, 1, 1, 2), "B", "Hub", 2);
    auto w = open();
    w.select_row(List, 2);
    w.press(View);
    driver.window("Viewing IP Address Record").press(22);  // its Cancel
    EXPECT_EQ(column(w, 2), "A,B");
    EXPECT_EQ(selected(w, 2), "B");
    w.right_click_row(List, 1);
    driver.answer_popup(0);
    EXPECT_EQ(driver.shown().back().items.size(), 3u);
}

// Another station deletes the address on the selected row and adds one,
// which SQLite would give the deleted one's row id: View shows it as
// changed by another station and opens no form of the new one.
TEST_F(IpAddressList, ViewOfARowAnotherStationReplacedOpensNoOtherRecord) {
    add(ip(10, 1, 1, 1), "A", "Hub", 1);
    add(ip(10, 1, 1, 2), "B", "Hub", 2);
    auto w = open();
    w.select_row(List, 2);
    fixture::rows(rt::places::shared_database(),
                  "DELETE FROM FILEIPAD WHERE DEVNAME = 'B'; "
                  "INSERT INTO FILEIPAD (IPADDRESS, DEVNAME, DEVTYPE, ASSETID) VALUES (10001001003, 'C', 'Hub', 3)");
    w.press(View);
    auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_FALSE(driver.pending());
    EXPECT_FALSE(driver.has_window("Viewing IP Address Record"));
    EXPECT_EQ(column(w, 2), "A,C");
}

TEST_F(IpAddressList, OneWindowAtATime) {
    auto w = open();
    EXPECT_EQ(ui::open_count("UPDIPADR"), 1);
    rt::start(UPDIPADR);
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(ui::open_count("UPDIPADR"), 1);
    w.press(Close);
    EXPECT_EQ(ui::open_count("UPDIPADR"), 0);
    rt::start(UPDIPADR);
    driver.run();
    EXPECT_TRUE(driver.has_window(kTitle));
    (void)Insert;
    (void)Delete;
    (void)Sheet;
}

}  // namespace
