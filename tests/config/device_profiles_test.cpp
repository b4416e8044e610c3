// vlmsystm's device profile lists and its printer profile form, driven as a
// person does from the frame's "Systems" menu and toolbar. The tables are
// seeded before the program starts and read back through a connection of
// their own; another station is a separate process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "asset_forms/registers.h"
#include "asset_forms/systems.h"
#include "asset_forms/workstations.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;
using Handle = rt::testing::WindowHandle;
namespace button = rt::button;

// The lists' controls.
constexpr int List = 1, Insert = 2, View = 3, Delete = 4, Tab1 = 6, Close = 10, Help = 11;
// The printer profile form's buttons.
constexpr int Exit = 8, Assign = 9;
// Three things bear this text: the printer list, the profile form opened from it and the toolbar
// button's tip. A lookup by title therefore can't tell list from form, which is why the tests
// below take the form as the active window.
constexpr const char* kPrinters = "Update Printer Profiles";
constexpr const char* kAssignment = "System Profiles Assignment";

// Packs an address as one number with three decimal digits to each part: ip(10, 0, 0, 2) gives
// 10000000002. That is too big for 32 bits, but a double holds it exactly.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

// Strips blanks at both ends, because cells and texts come padded. Blanks inside stay, so an
// address still reads "10.  0.  0.  2".
std::string tight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// Joins the items with "|" and puts "~" before each disabled one. A single comparison thus checks
// order, wording and state, "&" accelerator marks included.
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) s += (s.empty() ? "" : "|") + std::string(item.enabled ? "" : "~") + item.text;
    return s;
}

// One device list as the tests reach it: the menu item that opens it, the window title it is found
// by, and the table whose rows are counted.
struct Member {
    const char* item;  // of the "Systems" menu
    const char* title;
    const rt::TableDecl* table;
};
// The tests pick members by index: 0 workstations, 1 printers, 2 modems, 3 devices. Reordering the
// array would change what they test.
const Member kMembers[] = {
    {"Workstation Profiles", "Update Workstation Profiles", &FILEWKST},
    {"Printer Profiles", kPrinters, &FILEPRTR},
    {"Modem Profiles", "Update Modem Profiles", &FILEMODM},
    {"Device Profiles", "Update Device Profiles", &FILEDEVC},
};

// Each test seeds its rows with the static helpers, then calls start() and works through the
// frame. The seeding has to come first where a test expects a list to open with rows in it.
class DeviceProfiles : public ::testing::Test {
protected:
    // The first steps clear state that belongs to the process and so outlives a test. The last two
    // build the database and give its user the supervisor flag, so deletes are allowed unless a
    // test takes the flag away.
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        // Program-wide counters of windows an earlier test left open.
        ui::reset_open_counts();
        // A global, so a value left by the test before would still stand here.
        OPN_FLAG1 = 0;
        seed::first_run();
        supervisor("1");
    }

    // The signed-on user's supervisor flag, and the user id its record holds.
    static void supervisor(const char* flag, const char* id = "VLMAN", const char* now = "VLMAN") {
        rt::Table& u = testsupport::opened(FILEUSER);
        u.clear();
        USR->USERID = id;
        // Reads by the user id just set in the record, so a wrong id stops at the assertion below
        // and no other user's record is changed.
        u.get(USR_UN_KEY);
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        USR->USERID = now;
        USR->SPRGRP = flag;
        u.put();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        if (dict::USED(FILEUSER) == 0) u.close();  // else it is the program's
    }

    // A printer with a hub assignment and its registry entries.
    static void printer(int asset, const char* name, const char* serial, double address) {
        ASSERT_TRUE(testsupport::add_row(FILEPRTR, [&] {
            PRT->ASSETID = asset;
            PRT->PRTNAME = name;
            PRT->MODEL = "Laser 5";
            PRT->MAKE = "Inkwell";
            PRT->SERIALID = serial;
            PRT->IPADDRESS = address;
            PRT->INASSET = asset + 1000;
            PRT->CUSTNAME = "Ada Moss";
        }));
        // The hub row repeats the asset number, the name and the type word. It is the row the
        // assignment window shows, and it must go when the printer is deleted.
        ASSERT_TRUE(testsupport::add_row(FILEHBAS, [&] {
            HBA->ASSETID = asset;
            HBA->SYSID = 1;
            HBA->SYSNAME = std::string("SYS-") + name;
            HBA->HUBPORT = static_cast<std::int16_t>(asset);
            HBA->DEVNAME = name;
            HBA->DEVTYPE = "Printer";
        }));
        ASSERT_TRUE(testsupport::add_row(FILEIPAD, [&] {
            IPA->IPADDRESS = address;
            IPA->ASSETID = asset;
            IPA->DEVNAME = name;
        }));
        ASSERT_TRUE(testsupport::add_row(FILEINAS, [&] {
            INA->INASSET = asset + 1000;
            INA->ASSETID = asset;
            INA->DEVNAME = name;
        }));
    }

    // Initializes the program, runs its main procedure under the driver and gets past the sign-on,
    // so that a test begins at the frame.
    void start() {
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d);
    }
    Handle frame() { return d.window(vlmsystm::kFrameTitle); }
    Handle open(const Member& m) {
        frame().menu({"Systems", m.item});
        return d.window(m.title);
    }
    // Finds a toolbar button by its tip and returns its control number. Menu items and buttons
    // share one run of negative numbers from -1 downwards, so the search steps over menu items and
    // ends at the first number that is neither. Without a match it records a failure and returns
    // 0.
    int tool(const char* tip) {
        rt::Window* f = frame().window();
        for (int n = -1; f->menu_item(n) || f->tool_button(n); --n)
            if (f->tool_button(n) && f->tool_button(n)->tip == tip) return n;
        ADD_FAILURE() << "no toolbar button " << tip;
        return 0;
    }
    // One column of the rows the list has loaded, trimmed and joined with commas in the order
    // shown, so one comparison checks both content and sorting.
    static std::string column(Handle& w, int c = 1) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (r > 1 ? "," : "") + tight(w.cell(List, r, c));
        return s;
    }
    // Reads the cell at the list's selected row, so a test can follow a record whose row number
    // changes with the sort order.
    static std::string selected(Handle& w, int c = 1) { return tight(w.cell(List, w.control(List).selected, c)); }
    int count(const char* table) { return std::stoi(sql(std::string("SELECT COUNT(*) FROM ") + table)); }
    // Queries the database file directly, so a result shows what was really written and not what
    // the program holds in its buffers.
    std::string sql(const std::string& query) { return fixture::rows(ws.path() / "vlman.db", query); }

    testsupport::TempWorkspace ws;
    Driver d;
};

// ---- the lists ----------------------------------------------------------------

TEST_F(DeviceProfiles, EachListShowsEveryRowWithItsOwnColumnsAndTheViewButtons) {
    // LP-B goes in before LP-A, so the expected "LP-A,LP-B" at the end proves an order by name and
    // not by insertion.
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    // This printer has another customer and no hub or registry rows; the list has to show it all
    // the same.
    ASSERT_TRUE(testsupport::add_row(FILEPRTR, [] {
        PRT->ASSETID = 11;
        PRT->PRTNAME = "LP-A";
        PRT->SERIALID = "P-1";
        PRT->CUSTNAME = "Another Customer";
        PRT->DEPTID = 4;
    }));
    ASSERT_TRUE(testsupport::add_row(FILEWKST, [] {
        WKS->ASSETID = 3;
        WKS->WKSNAME = "PC-1";
        WKS->MAKE = "Oakridge";
        WKS->WKSID = "CLIENT-0001";
    }));
    start();
    struct Case {
        const Member& m;
        const char* icon;
        const char* headings;
    };
    for (const Case& c :
         {Case{kMembers[0], "VLMWKST.ICO",
               "Name|Model|Make|Asset ID|Serial ID|IP Address|Client ID|Customer|Department"},
          Case{kMembers[1], "VLMPRINT.ICO", "Name|Model|Asset|Serial ID|IP Address|Customer|Department"},
          Case{kMembers[2], "VLMMODEM.ICO", "Name|Model|Asset|Serial ID|IP Address|Customer|Department"},
          Case{kMembers[3], "VLMDEVIC.ICO", "Name|Model|Type|Asset|Serial ID|IP Address|Customer|Department"}}) {
        SCOPED_TRACE(c.m.title);
        auto w = open(c.m);
        const rt::WindowDef& def = w.window()->def();
        EXPECT_EQ(def.icon, c.icon);
        EXPECT_EQ(def.status_text, c.m.title);
        EXPECT_EQ(def.at->w, 358);
        EXPECT_EQ(def.at->h, 188);
        EXPECT_TRUE(def.flags & rt::Resizable);
        std::string headings;
        for (const auto& col : w.control(List).def.columns) headings += (headings.empty() ? "" : "|") + col.heading;
        EXPECT_EQ(headings, c.headings);
        // Hidden buttons still matter: the list's Insert and Delete keys work without them, as the
        // tests below show.
        for (int b : {Insert, Delete}) EXPECT_TRUE(w.control(b).def.hidden) << b;
        EXPECT_TRUE(w.control(Insert).def.disabled);
        EXPECT_EQ(w.control(View).def.text, "&View");
        EXPECT_TRUE(w.control(View).def.default_button);
        // The fourth tab; the tabs are numbered on from Tab1, here 6 + 3 = 9.
        EXPECT_EQ(w.control(Tab1 + 3).def.text, "Serial ID");
        EXPECT_EQ(w.control(Close).def.text, "Close");
        w.press(Help);
        EXPECT_TRUE(d.help_requests().back().ends_with("#Assets Management"));
        w.press(Close);
        EXPECT_FALSE(d.has_window(c.m.title));
    }
    // Every printer, whoever it belongs to.
    auto w = open(kMembers[1]);
    EXPECT_EQ(column(w), "LP-A,LP-B");
    w.press(Close);
    auto wks = open(kMembers[0]);
    EXPECT_EQ(tight(wks.cell(List, 1, 3)), "Oakridge");
    EXPECT_EQ(tight(wks.cell(List, 1, 7)), "CLIENT-0001");
}

TEST_F(DeviceProfiles, AnEmptyListOffersOnlyInsertWhichTheFormRefuses) {
    start();
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.title);
        auto w = open(m);
        EXPECT_EQ(w.rows(List), 0);
        EXPECT_TRUE(w.control(View).def.disabled);
        EXPECT_TRUE(w.control(Delete).def.disabled);
        // With no row to act on, both keys must pass in silence: no message, no new window, no
        // beep.
        w.key(List, rt::key::CtrlEnter);
        w.key(List, rt::key::Delete);
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(d.titles().size(), 2u);  // the frame and the list
        EXPECT_EQ(d.beeps(), 0);
        // Unlike the two keys before it, Insert needs no row. It goes as far as the form, which
        // answers with the message.
        w.key(List, rt::key::Insert);
        auto box = d.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        w.right_click_row(List, 0);
        // Choice 1 is the enabled Insert item, so the pop-up has to lead to the same refusal as
        // the key.
        EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&View|~&Delete");
        EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
        EXPECT_FALSE(d.pending());
        // The refusal must come before anything is written, so the table is still empty.
        EXPECT_EQ(count(m.table->label().data()), 0);
        EXPECT_EQ(w.rows(List), 0);
        w.press(Close);
    }
}

TEST_F(DeviceProfiles, ASecondStartFromTheMenuOrTheToolbarOpensNothingUntilTheListCloses) {
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    start();
    // For these two members the button's tip is also the window's title, so one string serves both
    // look-ups.
    for (const char* tip : {"Update Workstation Profiles", kPrinters}) {
        SCOPED_TRACE(tip);
        const Member& m = std::string(tip) == kPrinters ? kMembers[1] : kMembers[0];
        frame().press(tool(tip));
        auto first = d.window(m.title);
        // With the first list still open, both ways in are tried again. Two titles, the frame and
        // one list, show that neither opened a second.
        frame().menu({"Systems", m.item});
        frame().press(tool(tip));
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(d.titles().size(), 2u);
        first.press(Close);
        // Closing must release whatever blocked the second start, or the list could not be opened
        // again in this session.
        frame().press(tool(tip));
        EXPECT_TRUE(d.has_window(m.title));
        d.window(m.title).press(Close);
    }
}

// Blank, "Y", "0" and a user id the table no longer holds: refused with one
// beep, and the row stays.
TEST_F(DeviceProfiles, OnlyASupervisorDeletesAndTheDeleteTakesTheHubAndRegistryRows) {
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    // A second printer with its own hub and registry rows shows that the delete takes one asset's
    // rows and leaves its neighbour's.
    printer(14, "LP-C", "P-3", ip(10, 0, 0, 3));
    start();
    auto w = open(kMembers[1]);
    // Tries a delete and checks the whole refusal. Beeps are compared with the count taken just
    // before, since the driver's count runs on through the test.
    auto refused = [&](const char* why) {
        SCOPED_TRACE(why);
        const int beeps = d.beeps();
        w.key(List, rt::key::Delete);
        auto box = d.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, "Unauthorized Access");
        EXPECT_EQ(box.icon, rt::Icon::Exclamation);
        EXPECT_EQ(d.beeps(), beeps + 1);
        EXPECT_EQ(w.focus(), Delete);
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(column(w), "LP-B,LP-C");
    };
    for (const char* flag : {" ", "Y", "0"}) {
        // The flag changes while the list is open, so a refusal here depends on the user record
        // being read at the time of the delete, not at sign-on.
        supervisor(flag);
        refused(flag);
    }
    // The record keeps flag "1" but now belongs to "GONE". The signed-on user is not found, and
    // that must refuse the delete just as a missing flag does.
    supervisor("1", "VLMAN", "GONE");
    refused("no such user");
    // Gives the record its old user id back, so the deletes that follow get as far as the
    // confirmation.
    supervisor("1", "GONE", "VLMAN");

    w.key(List, rt::key::Delete);
    auto box = d.answer_message(button::Cancel);
    EXPECT_EQ(box.title, "Confirm Delete");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(column(w), "LP-B,LP-C");
    EXPECT_EQ(count("FILEHBAS"), 2);
    w.key(List, rt::key::Delete);
    d.answer_message(button::Ok);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    EXPECT_EQ(column(w), "LP-C");
    EXPECT_EQ(sql("SELECT PRTNAME FROM FILEPRTR"), "LP-C");
    // Asset 14 alone is left in the hub table and both registries; the rows of asset 12 went with
    // its printer.
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEHBAS"), "14");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEIPAD"), "14");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEINAS"), "14");
}

TEST_F(DeviceProfiles, TabsKeepTheRowAndATypedDigitLocatesTheAssetNumber) {
    // Chosen so that the two orders differ: by name ALPHA, BRAVO, CHARLIE, DELTA, ECHO; by asset
    // number 2, 4, 41, 45, 50.
    for (auto [asset, name] : {std::pair{2, "ALPHA"}, std::pair{4, "DELTA"}, std::pair{41, "BRAVO"},
                               std::pair{45, "ECHO"}, std::pair{50, "CHARLIE"}})
        ASSERT_TRUE(testsupport::add_row(FILEMODM, [asset = asset, name = name] {
            MOD->ASSETID = asset;
            MOD->MODNAME = name;
            MOD->SERIALID = std::string("S-") + name;
        }));
    start();
    auto w = open(kMembers[2]);
    w.select_row(List, 3);  // CHARLIE
    // The second tab sorts by asset number. CHARLIE, asset 50, moves from row 3 to row 5, and the
    // selection must move with it.
    w.press(Tab1 + 1);
    EXPECT_EQ(column(w), "ALPHA,DELTA,BRAVO,ECHO,CHARLIE");
    EXPECT_EQ(selected(w), "CHARLIE");
    // Starts from asset 2, below all the numbers that begin with 4, so the first digit typed has
    // to find 4 itself.
    w.select_row(List, 1);
    w.key(List, '4', '4');
    EXPECT_EQ(selected(w), "DELTA");
    w.key(List, '4', '4');  // 41 begins with 4 too
    EXPECT_EQ(selected(w), "BRAVO");
    w.key(List, '4', '4');
    EXPECT_EQ(selected(w), "ECHO");
    w.key(List, '4', '4');  // 50 does not: back to the first at or above 4
    EXPECT_EQ(selected(w), "DELTA");
    w.press(Tab1 + 3);
    EXPECT_EQ(selected(w), "DELTA");
}

TEST_F(DeviceProfiles, DevicesSharingANameAssetAddressOrSerialAreAllListed) {
    // Numbers the companies 1, 2, 3, which keeps the unique keys apart while the fields under test
    // repeat.
    int company = 0;
    for (auto [name, serial] : {std::pair{"SCANNER", "S-1"}, std::pair{"SCANNER", "S-1"}, std::pair{"CAMERA", "S-1"}})
        ASSERT_TRUE(testsupport::add_row(FILEDEVC, [&company, name = name, serial = serial] {
            // The unique keys: the company's name and number with the device's.
            DEV->CMPNAME = "COMPANY " + std::to_string(++company);
            DEV->CMPNUM = static_cast<std::int16_t>(company);
            DEV->ASSETID = 7;
            DEV->DEVNAME = name;
            DEV->SERIALID = serial;
            DEV->MODEL = "M";
            DEV->IPADDRESS = ip(10, 0, 0, 9);
        })) << rt::table_error_text();
    start();
    auto w = open(kMembers[3]);
    // Each tab sorts by another field, and in each at least two of the three devices share the
    // value. A list that stepped by value alone would skip one of them.
    for (int tab = 0; tab < 4; ++tab) {
        w.press(Tab1 + tab);
        EXPECT_EQ(w.rows(List), 3) << tab;
    }
}

// ---- the printer profile form ----------------------------------------------------

class PrinterProfile : public DeviceProfiles {
protected:
    // The printer list, and its first printer's profile.
    Handle list() { return open(kMembers[1]); }
    // Opens the profile of the given row. The form is returned as the active window because for
    // printers its title is the same as the list's.
    Handle profile(Handle& l, int row) {
        l.select_row(List, row);
        l.press(View);
        return d.active();
    }
};

TEST_F(PrinterProfile, TheWindowShowsThePrinterAndExitCompletesOnTheSamePrinter) {
    printer(11, "LP-A", "P-1", ip(10, 0, 0, 1));
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    printer(13, "LP-C", "P-3", ip(10, 0, 0, 3));
    start();
    auto l = list();
    auto f = profile(l, 2);
    // The titles are equal, so only the window itself shows that View opened a form and that f is
    // not the list again.
    ASSERT_NE(f.window(), l.window());
    EXPECT_EQ(f.title(), kPrinters);
    const rt::WindowDef& def = f.window()->def();
    EXPECT_EQ(def.at->w, 329);
    EXPECT_EQ(def.at->h, 110);
    EXPECT_EQ(f.window()->count(), 23);
    EXPECT_EQ(tight(f.text(17)), "LP-B");
    EXPECT_EQ(tight(f.text(3)), "Laser 5");
    EXPECT_EQ(tight(f.text(10)), "12");
    // The stored number 10000000002 split back into its four parts, each padded with blanks to
    // three places.
    EXPECT_EQ(tight(f.text(12)), "10.  0.  0.  2");
    EXPECT_EQ(f.control(Exit).def.tip, "Exit");
    EXPECT_TRUE(f.control(Exit).def.default_button);
    EXPECT_EQ(f.control(Assign).def.status_text, "Assign Printer to Systems ");
    // No control is an entry field: the form displays the printer and offers nothing to type into.
    for (int n = 1; n <= 23; ++n) EXPECT_NE(f.control(n).def.kind, rt::ControlKind::Entry) << n;
    f.press(Exit);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.titles().size(), 2u);
    // The list comes back on the row that was viewed, not on its first.
    EXPECT_EQ(selected(l), "LP-B");
    // The close box leaves at once, not completed.
    f = profile(l, 3);
    f.close();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.titles().size(), 2u);
    EXPECT_EQ(count("FILEPRTR"), 3);
}

TEST_F(PrinterProfile, AnInsertIsRefusedOverTheOpenWindowAndADeleteCancelledKeepsAll) {
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    start();
    auto l = list();
    l.key(List, rt::key::Insert);
    ASSERT_TRUE(d.pending());
    EXPECT_EQ(d.titles().size(), 3u);  // the form's window is open under the box
    auto box = d.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("inserts are not allowed"), std::string::npos);
    // Answering the box also closes the form beneath it, leaving the frame and the list.
    EXPECT_EQ(d.titles().size(), 2u);
    EXPECT_EQ(count("FILEPRTR"), 1);
    l.key(List, rt::key::Delete);
    box = d.answer_message(button::Cancel);
    EXPECT_EQ(box.title, "Confirm Delete");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(count("FILEPRTR"), 1);
    EXPECT_EQ(count("FILEHBAS"), 1);
    EXPECT_EQ(column(l), "LP-B");
}

// The other station holds the write lock through both tries; No after the
// second gives up and the printer stays with everything it owns.
TEST_F(PrinterProfile, ADeleteThatFailsTwiceOffersTheRetryEachTimeAndNoKeepsThePrinter) {
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    start();
    auto l = list();
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILEPRTR", "7000"});
    // Waits for the peer's sign that it holds the lock. Without this the delete could run first
    // and succeed.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    l.key(List, rt::key::Delete);
    d.answer_message(button::Ok);  // Confirm Delete
    // Each failed try brings two boxes, the error and then the question whether to try again. Yes
    // after the first starts the second try; No after the second ends it.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        auto box = d.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Delete Operation Error");
        EXPECT_NE(box.text.find("FILEPRTR"), std::string::npos) << box.text;
        ASSERT_TRUE(d.pending());
        EXPECT_EQ(d.pending()->title, "Record Update Error");
        d.answer_message(attempt == 1 ? button::Yes : button::No);
    }
    EXPECT_FALSE(d.pending());
    // The peer is waited for before the tables are read, so the counts are taken once it has
    // ended.
    rifix::wait_peer(holder);
    EXPECT_EQ(column(l), "LP-B");
    EXPECT_EQ(count("FILEPRTR"), 1);
    EXPECT_EQ(count("FILEHBAS"), 1);
    EXPECT_EQ(count("FILEIPAD"), 1);
    EXPECT_EQ(count("FILEINAS"), 1);
}

// Pressed twice, one assignment window; it keeps its printer when another
// profile window's assignment button sets the holds anew.
TEST_F(PrinterProfile, TheAssignmentWindowOpensOnceAndKeepsItsPrinter) {
    printer(12, "LP-B", "P-2", ip(10, 0, 0, 2));
    // A second device of another type, with a hub row of its own. Its system, SYS-MODEM, is what
    // the printer's assignment window would show if it followed the changed hold.
    ASSERT_TRUE(testsupport::add_row(FILEMODM, [] {
        MOD->ASSETID = 30;
        MOD->MODNAME = "MD-1";
    }));
    ASSERT_TRUE(testsupport::add_row(FILEHBAS, [] {
        HBA->ASSETID = 30;
        HBA->SYSID = 2;
        HBA->SYSNAME = "SYS-MODEM";
        HBA->DEVNAME = "MD-1";
        HBA->DEVTYPE = "Modem";
    }));
    start();
    auto l = list();
    auto f = profile(l, 1);
    f.press(Assign);
    d.run();
    ASSERT_TRUE(d.has_window(kAssignment));
    auto a = d.window(kAssignment);
    // The form passes its device through globals: the asset number here, the asset type below. Any
    // other profile form's button overwrites them.
    EXPECT_EQ(ASIDHOLD, 12);
    EXPECT_EQ(ASTYHOLD, 4);
    EXPECT_EQ(tight(a.cell(1, 1, 1)), "SYS-LP-B");
    // The assignment window came up in front, so the form is brought forward before its button is
    // pressed again.
    f.activate();
    f.press(Assign);
    d.run();
    // Counts the titles, because has_window would be just as true with two such windows open.
    int windows = 0;
    for (const std::string& t : d.titles()) windows += t == kAssignment;
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(f.usable());  // the form stays open beside it

    frame().menu({"Systems", "Modem Profiles"});
    auto modems = d.window("Update Modem Profiles");
    modems.press(View);
    auto modem = d.active();
    // Finds the modem form's assignment button by its tip, as its number need not match the
    // printer form's.
    for (int n = 1; n <= modem.window()->count(); ++n)
        if (modem.control(n).def.tip == "Systems Profile") modem.press(n);
    d.run();
    // The shared hold now names the modem, while the printer's assignment window is still open.
    EXPECT_EQ(ASIDHOLD, 30);
    a.activate();
    // Growing the window makes the list load again. Had the window filtered by the global, it
    // would now show SYS-MODEM for asset 30; SYS-LP-B shows that it kept its own asset number.
    a.resize(a.window()->rect().w, a.window()->rect().h + 10);  // the page is read again
    EXPECT_EQ(a.rows(1), 1);
    EXPECT_EQ(tight(a.cell(1, 1, 1)), "SYS-LP-B");
}

}  // namespace
