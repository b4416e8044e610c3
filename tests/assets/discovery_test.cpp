// A workstation's upload-message lists (UPDHWMSG1, UPDSWMSG1) and their view
// forms, called as the workstation profile calls them: the context set, on
// the caller's thread. Another station is a separate process (ri_peer).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_forms/discovery.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::Event;
namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

// Drives the message lists and their forms without a screen and checks both what they show and
// what reaches the database. A typical test seeds records, opens a list with the workstation in
// CLIENTID, then presses controls by the numbers below through the driver. Results are read back
// through the table layer, or by direct SQL where the stored version matters. A second process
// plays the other station when a conflict or a held lock is needed.
constexpr int List = 1, Insert = 2, View = 3, Delete = 4;
constexpr int TabMake = 6, TabType = 7, TabCustomer = 8, TabDepartment = 9, TabDate = 10, Close = 11;
constexpr const char* kHardware = "Asset Discovery Hardware Upload Messages";
constexpr const char* kSoftware = "Asset Discovery Software Upload Messages";
constexpr const char* kViewHw = "Viewing Hardware Upload Messages";
// The hardware form's entries.
constexpr int FCustomer = 4, FMake = 8, FModel = 10, FClient = 16, FMessage = 18, FOk = 25, FCancel = 26;

// A client id of all 60 characters, longer than the form's picture shows.
const std::string kLongId = "WS-" + std::string(47, 'X') + "-END-OF-ID";

// Joins the menu entries with '|' and puts '~' before a disabled one, so text and state fit one
// comparison: an enabled Insert and a disabled View give "&Insert|~&View".
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

class Messages : public ::testing::Test {
protected:
    // Open counts and the two history buffers outlive a test in the same process; a leftover count
    // could keep a list from opening, and leftover history would change what Ctrl+' recalls.
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        HISTORY_EHW = {};
        HISTORY_ESW = {};
        static const ri::Rule rules[] = {
            {&FILEERHW, ri::Delete::none, {}, ri::Update::transaction, {}},
            {&FILEERSW, ri::Delete::none, {}, ri::Update::transaction, {}},
        };
        ri::install_rules(rules);
    }

    // The day falls in January 2026. ASSERT_TRUE leaves only this helper when the insert fails;
    // the calling test is marked as failed but runs on.
    static void hw(const std::string& client, const char* make, const char* model, const char* type,
                   const char* customer, const char* department, int day, const char* message = "New item") {
        ASSERT_TRUE(rifix::add(FILEERHW, {{EHW.WKSID, client},
                                          {EHW.MAKE, make},
                                          {EHW.MODEL, model},
                                          {EHW.TYPE, type},
                                          {EHW.CUSTNAME, customer},
                                          {EHW.DEPTNAME, department},
                                          {EHW.USRDATE, static_cast<int>(rt::date(1, day, 2026))},
                                          {EHW.OTHER, message}}))
            << rt::table_error_text();
    }
    static void sw(const std::string& client, const char* title, const char* make, const char* workstation, int day) {
        ASSERT_TRUE(rifix::add(FILEERSW, {{ESW.WKSID, client},
                                          {ESW.SWWKNAME, title},
                                          {ESW.MAKE, make},
                                          {ESW.WKSNAME, workstation},
                                          {ESW.USRDATE, static_cast<int>(rt::date(2, day, 2026))}}))
            << rt::table_error_text();
    }
    // Three of CL-1's, one of a client id that differs only in case, one of another.
    void seed() {
        // Stored as Delta, Acme, Bolt, which is the order of none of the tabs, so a list that
        // ignored its sort key would show: by make it is Acme, Bolt, Delta and by date Delta,
        // Bolt, Acme.
        hw("CL-1", "Delta", "D1", "Disk", "Moss", "Finance", 3);
        hw("CL-1", "Acme", "A7", "Network", "Hale", "Library", 9);
        hw("CL-1", "Bolt", "B2", "Board", "Ames", "Audit", 5);
        // Aardvark and 1 January would come first by make and by date, so a client match that
        // ignored case would be seen at the top.
        hw("cl-1", "Aardvark", "X", "Case", "Zed", "Zoo", 1);
        hw("CL-2", "Able", "Y", "Case", "Zed", "Zoo", 2);
        sw("CL-1", "Writer", "Quill", "PC-1", 4);
        sw("CL-1", "Atlas", "Maps Inc", "PC-1", 2);
        sw("cl-1", "Aaa", "Zzz", "PC-1", 1);
    }

    // Opens a list as the workstation profile does: context, then the call.
    Handle open(void (*list)(), const char* client, const char* title) {
        // The lambda captures this copy by value, so it does not depend on how long the caller's
        // text lives.
        const std::string id = client;
        driver.start([list, id] {
            CLIENTID = id;
            list();
        });
        return driver.window(title);
    }
    static std::string column(Handle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : ",") + w.cell(List, r, c);
        return s;
    }
    static std::string selected(Handle& w, int c = 1) { return w.cell(List, w.control(List).selected, c); }
    static std::string stored(const char* make, rt::FieldRef field) {
        rifix::find(FILEERHW, EHW.MAKE, make);
        return rifix::text(FILEERHW, field);
    }

    // The shared database read outside the layer.
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }

    // Members are built in this order and destroyed in reverse: the workspace exists before the
    // tables open and goes last, after the driver and the tables.
    testsupport::TempWorkspace ws;
    rifix::Open tables{&FILEERHW, &FILEERSW};
    rt::testing::Driver driver;
};

TEST_F(Messages, EachListShowsOnlyTheWorkstationsMessagesInEveryOrder) {
    seed();
    auto w = open(UPDHWMSG1, "CL-1", kHardware);
    EXPECT_EQ(w.window()->def().font.face, "MS Sans Serif");
    EXPECT_EQ(column(w, 1), "Acme,Bolt,Delta");
    struct Case {
        int tab, column;
        const char* shown;
    };
    // Each case presses a tab and reads the column that tab sorts by. The dates come out as days
    // 3, 5 and 9, though they were stored as 3, 9 and 5.
    for (const Case& c :
         {Case{TabType, 4, "Board,Disk,Network"}, Case{TabCustomer, 7, "Ames,Hale,Moss"},
          Case{TabDepartment, 8, "Audit,Finance,Library"}, Case{TabDate, 6, "01/03/2026,01/05/2026,01/09/2026"}}) {
        w.press(c.tab);
        EXPECT_EQ(column(w, c.column), c.shown) << c.tab;
    }
    EXPECT_EQ(column(w, 9), "CL-1,CL-1,CL-1");  // the client id under "Workstation"
    w.press(Close);

    auto s = open(UPDSWMSG1, "CL-1", kSoftware);
    EXPECT_EQ(column(s, 1), "Atlas,Writer");
    EXPECT_EQ(column(s, 7), "02/02/26,02/04/26");
}

TEST_F(Messages, LocatorsAndThumbStayWithinTheWorkstation) {
    // Makes run from A to P: i = 0, 16 and 32 give Amake0, Amake16 and Amake32, and the last in
    // order is Pmake31 from i = 31. The other client gets the same makes behind a Z, so its rows
    // would sort after all of these.
    for (int i = 0; i < 40; ++i) {
        const std::string make = std::string(1, static_cast<char>('A' + i % 16)) + "make" + std::to_string(i);
        hw("CL-1", make.c_str(), "M", "Type", "Cust", "Dept", 1 + i % 28);
        hw("CL-9", ("Z" + make).c_str(), "M", "Type", "Cust", "Dept", 1 + i % 28);
    }
    auto w = open(UPDHWMSG1, "CL-1", kHardware);
    w.key(List, 'K', 'k');
    EXPECT_EQ(selected(w).substr(0, 1), "K");
    // With no make at or beyond Z for this client, the locator stops on its last row instead of
    // crossing into CL-9.
    w.key(List, 'Z', 'z');  // only the other workstation's makes begin with Z
    EXPECT_EQ(selected(w), "Pmake31");
    w.drag(List, 1);
    EXPECT_EQ(selected(w), "Amake0");
    w.drag(List, 100);
    EXPECT_EQ(selected(w), "Pmake31");
    w.drag(List, 50);
    // Text comparison lets H to L pass, as "Mmake12" is greater than "M". Counted by rows the
    // middle would be row 20, a G make, so the thumb is expected to follow the spread of the
    // letters rather than the number of rows.
    EXPECT_GE(selected(w), "H");
    EXPECT_LE(selected(w), "M");
    w.press(TabDate);
    w.drag(List, 1);
    EXPECT_EQ(selected(w, 6), "01/01/2026");
    // Without this check the loop below would pass on an empty list.
    EXPECT_GT(w.rows(List), 0);
    for (int r = 1; r <= w.rows(List); ++r) EXPECT_EQ(w.cell(List, r, 9), "CL-1");
}

TEST_F(Messages, AnEmptyListOffersOnlyInsertWhichTheFormRefuses) {
    seed();
    auto w = open(UPDHWMSG1, "CL-7", kHardware);
    EXPECT_EQ(w.rows(List), 0);
    // The Insert button is disabled, yet the menu entry stays enabled and the Insert key still
    // works; the key gets as far as a request, which is then turned down with a message.
    for (int b : {Insert, View, Delete}) EXPECT_TRUE(w.control(b).def.disabled) << b;
    w.right_click_row(List, 0);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|~&View|~&Delete");
    w.key(List, rt::key::Insert);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("inserts are not allowed"), std::string::npos);
    EXPECT_EQ(rifix::count(FILEERHW), 5);
}

TEST_F(Messages, TheDeleteKeyIsRefusedAndTheListOpensOnceAtATime) {
    seed();
    auto w = open(UPDHWMSG1, "CL-1", kHardware);
    EXPECT_FALSE(w.control(View).def.disabled);
    w.key(List, rt::key::Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("deletions are not allowed"), std::string::npos);
    EXPECT_EQ(rifix::count(FILEERHW), 5);
    EXPECT_EQ(w.rows(List), 3);
    // A second call while the list is open adds no window and leaves the count at 1, so the close
    // that follows brings it to 0.
    rt::start([] { UPDHWMSG1(); });
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(ui::open_count("UPDHWMSG1"), 1);
    w.press(Close);
    EXPECT_EQ(ui::open_count("UPDHWMSG1"), 0);
    open(UPDHWMSG1, "CL-1", kHardware);
}

TEST_F(Messages, ViewAndOkWithoutAChangeWritesNothingAndAnEditIsSaved) {
    seed();
    auto w = open(UPDHWMSG1, "CL-1", kHardware);
    w.select_row(List, 2);
    w.press(View);
    auto f = driver.window(kViewHw);
    EXPECT_EQ(f.focus(), FCustomer);
    EXPECT_EQ(f.text(FMake), "Bolt");
    f.press(FOk);
    EXPECT_FALSE(driver.has_window(kViewHw));
    EXPECT_EQ(selected(w), "Bolt");  // re-positioned on the message
    // A _ver still at 1 shows that no update was written; comparing field values alone could not
    // tell an unchanged rewrite from none.
    EXPECT_EQ(sql("SELECT _ver FROM FILEERHW WHERE MAKE = 'Bolt'"), "1");

    w.press(View);
    f = driver.window(kViewHw);
    f.type(FMessage, "Checked");
    f.press(FOk);
    EXPECT_EQ(stored("Bolt", EHW.OTHER), "Checked");
    EXPECT_EQ(w.cell(List, 2, 5), "Checked");
}

TEST_F(Messages, ALongClientIdSurvivesViewAndAnEditOfAnotherField) {
    hw(kLongId, "Acme", "A7", "Network", "Hale", "Library", 9);
    auto w = open(UPDHWMSG1, kLongId.c_str(), kHardware);
    ASSERT_EQ(w.rows(List), 1);
    w.press(View);
    // The form displays fewer characters than the id has, so a save that copied the field back
    // from the screen would cut it short. This is tried first without a change, then with another
    // field edited.
    driver.window(kViewHw).press(FOk);
    EXPECT_EQ(stored("Acme", EHW.WKSID), kLongId);
    w.press(View);
    auto f = driver.window(kViewHw);
    f.type(FModel, "A8");
    f.press(FOk);
    EXPECT_EQ(stored("Acme", EHW.WKSID), kLongId);
    EXPECT_EQ(stored("Acme", EHW.MODEL), "A8");
    EXPECT_EQ(w.rows(List), 1);
    // Typed, the client id is what was typed: the message leaves the list.
    w.press(View);
    f = driver.window(kViewHw);
    f.type(FClient, "WS-OTHER");
    f.press(FOk);
    EXPECT_EQ(stored("Acme", EHW.WKSID), "WS-OTHER");
    EXPECT_EQ(w.rows(List), 0);
}

TEST_F(Messages, AnotherStationsChangeShowsWarning38AndCtrlQuoteRecallsTheTyping) {
    seed();
    auto w = open(UPDHWMSG1, "CL-1", kHardware);
    w.press(View);
    auto f = driver.window(kViewHw);
    // The peer must write after the form has read the record and before Ok; earlier, the form
    // would load "Theirs" and there would be no conflict.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(EHW.MAKE, "Acme", EHW.OTHER, "Theirs")), 0);
    f.type(FMessage, "Mine");
    f.press(FOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Was Not Updated");
    ASSERT_TRUE(driver.has_window(kViewHw));
    EXPECT_EQ(f.text(FMessage), "Theirs");
    // The rejected save still went into the history, so the typing can be recalled; the second Ok
    // passes because the form has meanwhile taken over the peer's state of the record.
    f.key(FMessage, rt::key::CtrlQuote);
    EXPECT_EQ(f.text(FMessage), "Mine");
    f.press(FOk);
    EXPECT_FALSE(driver.has_window(kViewHw));
    EXPECT_EQ(stored("Acme", EHW.OTHER), "Mine");
}

TEST_F(Messages, AWriteLockHeldElsewhereGivesWarning34ThenWarning16) {
    seed();
    auto w = open(UPDHWMSG1, "CL-1", kHardware);
    w.press(View);
    auto f = driver.window(kViewHw);
    f.type(FMessage, "Mine");
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILEERHW", "4000"});
    // Waiting for the file makes sure the lock is held before Ok, else the save could go through.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    f.press(FOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Transaction Framing Error");
    box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_TRUE(driver.has_window(kViewHw));
    // The peer has to end, and its lock with it, before the retry from the form left open can
    // succeed.
    rifix::wait_peer(holder);
    f.press(FOk);
    EXPECT_FALSE(driver.has_window(kViewHw));
    EXPECT_EQ(stored("Acme", EHW.OTHER), "Mine");
}

TEST_F(Messages, EachListKeepsTheWorkstationItWasOpenedFor) {
    seed();
    sw("CL-2", "Zebra", "Stripes", "PC-2", 7);
    auto hardware = open(UPDHWMSG1, "CL-1", kHardware);
    rt::start([] {
        CLIENTID = "CL-2";
        UPDSWMSG1();
    });
    driver.run();
    auto software = driver.window(kSoftware);
    EXPECT_EQ(column(software, 1), "Zebra");
    EXPECT_EQ(CLIENTID.str(), "CL-2");
    hardware.activate();
    // Going to another tab and back makes the list fetch its rows again, by which time CLIENTID is
    // CL-2; a filter on the live value would now show Able.
    hardware.press(TabType);
    hardware.press(TabMake);
    EXPECT_EQ(column(hardware, 1), "Acme,Bolt,Delta");
    hardware.press(View);
    driver.window(kViewHw).press(FCancel);
    EXPECT_EQ(column(hardware, 1), "Acme,Bolt,Delta");
}

// The decision-support program draws the same form in Arial with bold prompts.
TEST_F(Messages, TheDecisionSupportLookOfTheForms) {
    seed();
    // No list is used here: the form works on the current record, so Writer is fetched first and
    // the request is set to Change by hand.
    rifix::find(FILEERSW, ESW.SWWKNAME, "Writer");
    driver.start([] {
        GLOBALREQUEST = request::Change;
        ui::Form(asset_forms::message_form(asset_forms::Message::Software, asset_forms::Look::Review)).run();
    });
    auto f = driver.window("Viewing Software Upload Messages");
    EXPECT_EQ(f.window()->def().font.face, "Arial");
    EXPECT_EQ(f.window()->def().icon, "VLMDSCSS.ICO");
    EXPECT_TRUE(f.control(3).def.font && f.control(3).def.font->bold);
    EXPECT_EQ(f.text(4), "Writer");
    f.press(22);
    EXPECT_FALSE(driver.has_window("Viewing Software Upload Messages"));
}

}  // namespace
