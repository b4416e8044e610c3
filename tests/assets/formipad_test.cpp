// FORMIPAD from its list UPDIPADR: view and change only, the recall of the
// last Save with Ctrl+', and no question on closing.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "masters/formipad.h"
#include "masters/ipaddress.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"
#include "tests/support/tempdir.h"

namespace {

// A connection of its own to the shared database: another station.
sqlite3* other_connection(const std::filesystem::path& dir) {
    sqlite3* h = nullptr;
    sqlite3_open((dir / "vlman.db").c_str(), &h);
    // A collation belongs to one connection, so this one must register VLMNOCASE itself; a
    // statement that needs it would otherwise fail. SQLite passes lengths with text that need not
    // end in a null, hence the two string_views.
    sqlite3_create_collation(h, "VLMNOCASE", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
        return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                  std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
    });
    // The caller owns the handle and must close it with sqlite3_close.
    return h;
}

namespace button = rt::button;
constexpr int List = 1, Insert = 2, View = 3, Delete = 4;
constexpr int Device = 4, Type = 6, Address = 16, Ok = 21, Cancel = 22;
constexpr const char* kTitle = "Update IP Address Database";

double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

class FormIpad : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        // Ctrl+' recalls from this buffer, so a value left by an earlier test would break the
        // check for a zero address.
        HISTORY_IPA = {};
        // As the assets program has it: no delete, an update in a transaction.
        static const ri::Rule rules[] = {{&FILEIPAD, ri::Delete::none, {}, ri::Update::transaction, IPA_IP_KEY}};
        ri::install_rules(rules);
        rt::Table& t = rt::table(FILEIPAD);
        t.create();
        t.open();
        add(ip(10, 0, 0, 1), "PC1", "Workstation", 1);
        add(ip(10, 0, 0, 2), "PRN1", "Printer", 2);
    }
    // Runs before the members are destroyed, so the table is closed while its workspace still
    // exists.
    void TearDown() override { rt::table(FILEIPAD).close(); }

    static void add(double address, const std::string& name, const std::string& type, int asset) {
        rt::Table& t = rt::table(FILEIPAD);
        t.clear();
        t.field(IPA.IPADDRESS).set(address);
        t.field(IPA.DEVNAME).set(name);
        t.field(IPA.DEVTYPE).set(type);
        t.field(IPA.ASSETID).set(asset);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // "name/type/address" of every entry in address order.
    static std::string entries() {
        rt::Table& t = rt::table(FILEIPAD);
        if (!t.is_open()) t.open();
        std::string s;
        t.set(IPA_IP_KEY);
        for (t.next(); rt::table_error() == 0; t.next())
            s += (s.empty() ? "" : " ") + t.field(IPA.DEVNAME).text() + "/" + t.field(IPA.DEVTYPE).text() + "/" +
                 std::to_string(static_cast<long long>(t.field(IPA.IPADDRESS).real()));
        return s;
    }
    void other_station_renames(int asset, const std::string& name) {
        sqlite3* other = other_connection(ws.path());
        // Plain SQL goes round the table layer, so _ver has to be raised by hand along with the
        // name, as part of the same update.
        std::string sql = "UPDATE FILEIPAD SET DEVNAME = '" + name + "', \"_ver\" = \"_ver\" + 1 WHERE ASSETID = " +
                          std::to_string(asset);
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }
    rt::testing::WindowHandle open_list() {
        driver.start(UPDIPADR);
        return driver.window(kTitle);
    }
    // Relies on the list standing on its first row in address order, which is PC1 until its
    // address is changed.
    rt::testing::WindowHandle view_first(rt::testing::WindowHandle& list) {
        list.press(View);
        return driver.window("Viewing IP Address Record");
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(FormIpad, InsertsAndDeletesAreRefusedAndTheListStaysAsItWas) {
    const std::string before = entries();
    auto list = open_list();
    list.press(Insert);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("inserts are not allowed"), std::string::npos);
    list.press(Delete);
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("deletions are not allowed"), std::string::npos);
    // The refused requests leave no form behind, just the list.
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(list.rows(List), 2);
    EXPECT_EQ(entries(), before);
}

TEST_F(FormIpad, ViewShowsTheEntryAndOkWithoutChangesWritesNothing) {
    auto list = open_list();
    auto form = view_first(list);
    EXPECT_EQ(form.focus(), Device);
    EXPECT_EQ(form.text(Device), "PC1");
    EXPECT_EQ(form.text(Type), "Workstation");
    // Resized, its controls follow and it goes on working.
    const rt::Rect ok = form.control(Ok).pos;
    form.resize(400, 230);
    EXPECT_GT(form.control(Ok).pos.x, ok.x);
    EXPECT_EQ(form.text(Device), "PC1");
    form.press(Ok);
    EXPECT_FALSE(driver.has_window("Viewing IP Address Record"));
    EXPECT_EQ(entries(), "PC1/Workstation/10000000001 PRN1/Printer/10000000002");
}

TEST_F(FormIpad, ChangeSavesOnlyTheEntry) {
    auto list = open_list();
    auto form = view_first(list);
    form.type(Device, "PC1-NEW");
    form.press(Ok);
    EXPECT_FALSE(driver.has_window("Viewing IP Address Record"));
    EXPECT_EQ(entries(), "PC1-NEW/Workstation/10000000001 PRN1/Printer/10000000002");
    EXPECT_EQ(list.cell(List, 1, 2), "PC1-NEW");
}

TEST_F(FormIpad, AnotherStationsChangeGivesWarning38AndCtrlQuoteRecallsTheUsersValues) {
    auto list = open_list();
    auto form = view_first(list);
    // Must come after the form has read the entry; the form then holds an outdated state when Ok
    // is pressed.
    other_station_renames(1, "THEIRS");
    form.type(Device, "MINE");
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Was Not Updated");
    ASSERT_TRUE(driver.has_window("Viewing IP Address Record"));
    // After the warning the form shows the other station's value, and the typed one lives on in
    // the history for Ctrl+'. The next Ok is then accepted and stores the recalled name.
    EXPECT_EQ(form.text(Device), "THEIRS");
    EXPECT_EQ(form.focus(), Device);
    form.key(Device, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(Device), "MINE");
    form.press(Ok);
    EXPECT_FALSE(driver.has_window("Viewing IP Address Record"));
    EXPECT_EQ(entries(), "MINE/Workstation/10000000001 PRN1/Printer/10000000002");
}

TEST_F(FormIpad, CtrlQuoteInTheAddressPutsBackTheLastSaveOrZeroBeforeAny) {
    auto list = open_list();
    auto form = view_first(list);
    form.key(Address, rt::key::CtrlQuote);
    // Kept for the comparison at the end, by which time a save has filled the history.
    std::string cleared = form.text(Address);
    form.press(Cancel);
    // The form as closed left nothing saved.
    EXPECT_EQ(entries(), "PC1/Workstation/10000000001 PRN1/Printer/10000000002");
    form = view_first(list);
    // PC1 moves from 10000000001 to 10000000009, behind PRN1 at 10000000002, so row 1 is now
    // another entry; the recall below thus shows the last save and not this entry's own value.
    form.type(Address, "10.0.0.9");
    form.press(Ok);
    list.select_row(List, 1);  // PRN1 now comes first by address
    list.press(View);
    form = driver.window("Viewing IP Address Record");
    EXPECT_EQ(form.text(Device), "PRN1");
    form.key(Address, rt::key::CtrlQuote);
    std::string recalled = form.text(Address);
    // Blanks in the displayed address are removed, so the comparison does not depend on how the
    // field pads its parts.
    std::erase(recalled, ' ');
    EXPECT_EQ(recalled, "10.0.0.9");
    std::erase(cleared, ' ');
    EXPECT_EQ(cleared, "0.0.0.0");  // the cleared history holds no address
}

TEST_F(FormIpad, ClosingWithChangesAsksNothingAndSavesNothing) {
    auto list = open_list();
    auto form = view_first(list);
    form.type(Device, "CHANGED");
    // This shuts the window itself instead of pressing Cancel; both must drop the edit.
    form.close();
    EXPECT_FALSE(driver.pending());
    EXPECT_FALSE(driver.has_window("Viewing IP Address Record"));
    EXPECT_EQ(entries(), "PC1/Workstation/10000000001 PRN1/Printer/10000000002");
}

}  // namespace
