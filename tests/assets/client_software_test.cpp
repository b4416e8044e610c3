// A workstation's client software: ILNDWKSW1 called with the workstation's
// name held, and FORMIWKSW completing or removing an installation; a change
// takes no unit of the title's software inventory.
#include <gtest/gtest.h>

#include <algorithm>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "asset_forms/discovery.h"
#include "asset_forms/workstations.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/asset_procedures.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

// Each test seeds installations, inventory items and vendors into a temporary workspace, then
// drives the list and its update form through the driver, as a user at the screen would. What was
// stored is then read back with plain SQL. Nearly every save is followed by a look at the title's
// stock, which has to read as it was seeded. Competing stations are played by separate processes
// working on the same workspace. One of them is started with posix_spawn, which takes the
// environment as an argument; POSIX leaves it to the program to declare environ.
extern char** environ;

namespace {

namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

// Control numbers of the list window; the next line holds those of the form. List is also the
// number that column() and change() read rows from.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, TabTitle = 7, Close = 11;
constexpr int Title = 4, Vendor = 20, Licence = 24, Ok = 28, Cancel = 29;
constexpr const char* kList = "Browse Client Software Information";
constexpr const char* kForm = "Update Workstation Software Assets";

// Flattens a popup menu into one comparable string: items are joined by '|' and a disabled one is
// prefixed with '~', so an enabled Insert before a disabled Change gives "&Insert|~&Change".
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

// Members are built in declaration order and destroyed in reverse, so the workspace exists before
// the tables open in it and outlasts both them and the driver. The static seeding helpers work on
// the open tables, which is why SetUp can call them.
class ClientSoftware : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        // The form stamps this user on a saved installation; a later test reads it back from USRID
        // to prove that a save really wrote the row.
        USER_GROUP.USERID = "CLERK";
        // Static, so the rule array outlives SetUp.
        static const ri::Rule rules[] = {{&FILESWWK, ri::Delete::plain, SWK_AS_KEY, ri::Update::plain, {}}};
        ri::install_rules(rules);
        install("PC-1", "CID-A", "Writer", "LIC-1");
        install("PC-1", "CID-B", "Atlas", "LIC-2");   // another client id, the same name
        install("pc-1", "CID-A", "Abacus", "LIC-3");  // the name in other letter case
        install("PC-2", "CID-C", "Zebra", "LIC-4");
        item("Writer", 5, 20.0);
        item("Atlas", 0, 12.5);
        vendor("Zenith Supply");
        vendor("Acme Software");
    }

    static void install(const char* workstation, const char* client, const char* title, const char* licence) {
        ASSERT_TRUE(rifix::add(FILESWWK, {{SWK.WKSNAME, workstation},
                                          {SWK.WKSID, client},
                                          {SWK.SWWKNAME, title},
                                          {SWK.SERIALID, licence},
                                          {SWK.GROUP, "Office"},
                                          {SWK.VNAME, "Acme Software"}}))
            << rt::table_error_text();
    }
    // Adds the item, then sets the price on the record just added and writes it again. ITMTOTAL is
    // never filled, so five seeded units read "5/0.0" in stock(), and any total written later
    // would show.
    static void item(const char* title, int units, double price) {
        ASSERT_TRUE(rifix::add(FILEIVSW, {{ISW.ITMNAME, title}, {ISW.ITMQTY, units}, {ISW.ATNUM, 1}}));
        rt::table(FILEIVSW).field(ISW.ITMPRICE).set(price);
        rt::table(FILEIVSW).put();
    }
    static void vendor(const char* name) { ASSERT_TRUE(rifix::add(FILEVNDR, {{VNR.VNAME, name}})); }

    // The name is copied into a string that the lambda captures by value, so the started procedure
    // does not depend on the caller's pointer. ILNDWKSW1 takes no argument: CLIENTHLD must hold
    // the workstation before the call.
    Handle open(const char* workstation = "PC-1") {
        const std::string name = workstation;
        driver.start([name] {
            CLIENTHLD = name;
            ILNDWKSW1();
        });
        return driver.window(kList);
    }
    // The list in title order, the form on the named installation.
    Handle change(Handle& list, const char* title) {
        list.press(TabTitle);
        // Looks the title up in column 2. Without a match the selection stays where it was, and
        // with duplicates the last one wins.
        for (int r = 1; r <= list.rows(List); ++r)
            if (list.cell(List, r, 2) == title) list.select_row(List, r);
        list.press(Change);
        return driver.window(kForm);
    }
    static std::string column(Handle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : ",") + w.cell(List, r, c);
        return s;
    }
    // Goes to the database file directly, bypassing the forms. Besides queries, tests use it to
    // empty a table or to add a trigger.
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }
    std::string stock(const char* title) {
        return sql(std::string("SELECT ITMQTY, ITMTOTAL FROM FILEIVSW WHERE ITMNAME = '") + title + "'");
    }

    testsupport::TempWorkspace ws;
    rifix::Open tables{&FILESWWK, &FILEIVSW, &FILEVNDR, &FILEWKST};
    rt::testing::Driver driver;
};

TEST_F(ClientSoftware, TheListShowsTheInstallationsOfTheNameWhateverTheirClientId) {
    auto w = open();
    EXPECT_EQ(w.window()->def().font.face, "MS Sans Serif");
    w.press(TabTitle);
    // Abacus is absent because its workstation is stored as "pc-1": the name is matched with its
    // letter case. Atlas is present although its client id differs from Writer's.
    EXPECT_EQ(column(w, 2), "Atlas,Writer");
    EXPECT_EQ(column(w, 9), "CID-B,CID-A");
    EXPECT_TRUE(w.control(Insert).def.disabled);
    // Insert reaches the form, which refuses it.
    w.key(List, rt::key::Insert);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_EQ(rifix::count(FILESWWK), 4);
    // One window at a time.
    rt::start([] { ILNDWKSW1(); });
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
    w.press(Close);
    // The count has to return to zero on closing, as an open list turns a second start away.
    EXPECT_EQ(ui::open_count("ILNDWKSW1"), 0);
    auto empty = open("PC-9");
    EXPECT_EQ(empty.rows(List), 0);
    empty.right_click_row(List, 0);
    // With no rows, Insert is the only enabled choice.
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|~&Change|~&Delete");
}

TEST_F(ClientSoftware, AChangeTakesNoStockAndADeleteGivesNoneBack) {
    auto w = open();
    // Two saves, so that a unit taken only on a repeated change would show as well.
    for (int save = 0; save < 2; ++save) {
        auto f = change(w, "Writer");
        EXPECT_EQ(f.text(Title), "Writer");
        f.press(Ok);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(kForm));
    }
    EXPECT_EQ(stock("Writer"), "5/0.0");
    EXPECT_EQ(sql("SELECT USRID FROM FILESWWK WHERE SWWKNAME = 'Writer'"), "CLERK");
    // No units are left of this title, yet the save goes through and the count does not drop below
    // zero.
    change(w, "Atlas").press(Ok);
    EXPECT_EQ(stock("Atlas"), "0/0.0");
    // A delete asks, removes the installation and keeps the stock.
    w.press(TabTitle);
    // In title order the rows are Atlas, Writer, so row 2 is Writer.
    w.select_row(List, 2);
    w.key(List, rt::key::Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_EQ(column(w, 2), "Atlas");
    EXPECT_EQ(rifix::count(FILESWWK, SWK.SWWKNAME, "Writer"), 0);
    EXPECT_EQ(stock("Writer"), "5/0.0");
}

TEST_F(ClientSoftware, ATitleWithoutAnInventoryItemSavesAndTouchesNoStock) {
    install("PC-1", "CID-A", "Notepad", "LIC-9");
    item("notepad", 4, 1.0);  // not the title as written
    auto w = open();
    auto f = change(w, "Notepad");
    f.type(Licence, "LIC-10");
    f.press(Ok);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT SERIALID FROM FILESWWK WHERE SWWKNAME = 'Notepad'"), "LIC-10");
    EXPECT_EQ(stock("notepad"), "4/0.0");
}

TEST_F(ClientSoftware, ABlankLicenceBlocksTheSave) {
    auto w = open();
    auto f = change(w, "Writer");
    f.type(Licence, "");
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Software Profile is Incomplete");
    EXPECT_EQ(f.focus(), Licence);
    EXPECT_GE(driver.beeps(), 1);
    EXPECT_EQ(stock("Writer"), "5/0.0");
    f.press(Cancel);
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
    // The blank licence never reached the table, neither at the refused save nor at the cancel.
    EXPECT_EQ(sql("SELECT SERIALID FROM FILESWWK WHERE SWWKNAME = 'Writer'"), "LIC-1");
}

TEST_F(ClientSoftware, TheVendorChoicesAndAnEmptyVendorTable) {
    auto w = open();
    auto f = change(w, "Writer");
    EXPECT_EQ(f.rows(Vendor), 2);
    EXPECT_EQ(f.text(Vendor), "Acme Software");
    f.type(Vendor, "Corner Shop");  // a name not in the list stays
    f.activate();
    EXPECT_EQ(f.text(Vendor), "Corner Shop");
    f.press(Cancel);
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");

    // Done between two openings of the form, so the second one builds its choices from an empty
    // table.
    sql("DELETE FROM FILEVNDR");
    f = change(w, "Writer");
    EXPECT_EQ(f.rows(Vendor), 0);
    // The field shows blank although the installation still stores "Acme Software"; cancelling
    // below leaves that stored name alone.
    EXPECT_EQ(f.text(Vendor), "");
    // Closing the window asks the same question as Cancel, and No keeps the form open.
    f.close();
    auto box = driver.answer_message(button::No);
    EXPECT_EQ(box.text, "Are you sure you want to cancel?");
    EXPECT_TRUE(driver.has_window(kForm));
    f.close();
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT VNAME FROM FILESWWK WHERE SWWKNAME = 'Writer'"), "Acme Software");
}

TEST_F(ClientSoftware, AChangeByAnotherStationLeavesInstallationAndStockAsTheyWere) {
    auto w = open();
    auto f = change(w, "Writer");
    // The other station must write after the form has read the row; otherwise there would be no
    // conflict to detect.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(SWK.SWWKNAME, "Writer", SWK.SERIALID, "THEIRS")), 0);
    f.type(Licence, "MINE");
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    // Declining the retry leaves the other station's value in the form, and "MINE" is not stored.
    EXPECT_EQ(f.text(Licence), "THEIRS");
    EXPECT_EQ(sql("SELECT SERIALID FROM FILESWWK WHERE SWWKNAME = 'Writer'"), "THEIRS");
    EXPECT_EQ(stock("Writer"), "5/0.0");
}

// A change writes the installation alone: an inventory that refuses every
// write is no obstacle, and its stock stays.
TEST_F(ClientSoftware, AChangeWritesNoStockSoAnInventoryRefusingWritesIsNoObstacle) {
    // Created after SetUp has written its items. Any update of the inventory now aborts, so a save
    // that finishes with no message pending cannot have tried one.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON FILEIVSW BEGIN SELECT RAISE(ABORT, 'refused'); END");
    auto w = open();
    auto f = change(w, "Writer");
    f.type(Licence, "MINE");
    f.press(Ok);
    EXPECT_FALSE(driver.pending());
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT SERIALID FROM FILESWWK WHERE SWWKNAME = 'Writer'"), "MINE");
    EXPECT_EQ(stock("Writer"), "5/0.0");
}

TEST_F(ClientSoftware, TwoStationsSavingOneTitleTakeNoStock) {
    constexpr int kSaves = 15;
    std::vector<std::string> args{DISCOVERY_PEER, ws.path().string(), "Writer", std::to_string(kSaves)};
    std::vector<char*> argv;
    // The pointers are taken only once args is complete, since growing the vector could move its
    // strings. The list must end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t peer = 0;
    ASSERT_EQ(posix_spawn(&peer, DISCOVERY_PEER, nullptr, nullptr, argv.data(), environ), 0);
    auto w = open();
    for (int i = 0; i < kSaves; ++i) {
        change(w, "Writer").press(Ok);
        // Colliding saves raise messages. Yes to "Record Update Error" tries the save again, other
        // boxes are acknowledged, and the loop ends when none is pending.
        while (auto box = driver.pending())
            driver.answer_message(box->title == "Record Update Error" ? button::Yes : button::Ok);
    }
    int status = 0;
    // Waiting for the peer first means the stock is read after its last save, not halfway through.
    waitpid(peer, &status, 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(stock("Writer"), "5/0.0");
}

// The workstation form's "Software Assets" button calls the list, which then
// shows that workstation's installations.
TEST_F(ClientSoftware, TheWorkstationFormsButtonOpensTheList) {
    // Collects each name a window may start that asset_procedures() does not supply, so the
    // registry can hold a placeholder for it. Both statics are built once and stay alive after the
    // test, as the registry is installed beyond this scope.
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name()) {
            bool built = false;
            for (const services::Procedure& p : testsupport::asset_procedures()) built = built || p.name == b.name;
            // Several windows may start one name.
            if (!built && std::find(names.begin(), names.end(), b.name) == names.end()) names.push_back(b.name);
        }
        return names;
    }();
    static const services::Registry registry({testsupport::asset_procedures()}, rest);
    services::install(registry);
    ASSERT_TRUE(
        rifix::add(FILEWKST, {{WKS.WKSNAME, "PC-1"}, {WKS.WKSID, "CID-A"}, {WKS.ASSETID, 7}, {WKS.SERIALID, "S-1"}}));
    driver.start([] {
        // The form works on the current workstation record, so the row is found and the request
        // set before FORMWKST is called.
        rifix::find(FILEWKST, WKS.WKSNAME, "PC-1");
        GLOBALREQUEST = request::Change;
        FORMWKST();
    });
    driver.window("Update Workstations Assets").press(44);
    auto w = driver.window(kList);
    w.press(TabTitle);
    // The workstation's own client id is CID-A, yet Atlas under CID-B is listed too: the button
    // passes on the name, not the id.
    EXPECT_EQ(column(w, 2), "Atlas,Writer");
    w.press(Close);
    // This test does not set CLIENTHLD itself; the name got there by way of the form's button.
    EXPECT_EQ(CLIENTHLD.str(), "PC-1");
    EXPECT_FALSE(driver.has_window(kList));
}

}  // namespace
