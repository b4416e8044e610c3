// The system configuration database (UPDCONFG, FORMCONFG) and the customer
// systems profiles (UPDCSSYS1, and UPDCSSYS2 from a system's form), driven
// as a person does from vlmsystm's frame after signing on; the test's own
// connection plays the other station.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "config/databases.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/config/fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"

namespace {

using configfix::popup_text;
using configfix::rows;
using rt::testing::WindowHandle;
namespace button = rt::button;

// Drives two browse lists and their forms through the driver d, then compares what the windows
// show with what SQL reads back from the tables. Each test adds its own rows first and opens a
// list from the frame's menu or from a system's form. The tests cover refused inserts and deletes,
// fields recalled from the last completed row, failed writes, and lists limited to one system. The
// counts of open windows are shared between tests, so the fixture resets them before each one.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Close = 10;
// Control numbers on the form; the numbers above belong to the list. Port is worked only after the
// form's second tab has been chosen.
constexpr int Port = 21, System = 14, Model = 12, Ok = 26;
constexpr const char* kList = "View System Configuration Database";
constexpr const char* kForm = "Viewing System Configuration Database";
constexpr const char* kProfiles = "Customer Systems Profiles";

struct Row {
    const char* name;
    std::int32_t asset;
    std::int32_t hub;
    int port;
};

// Adds one workstation on system 10. Hub 500 gets the name HUB-500, while hub 0 means no hub and
// leaves the name empty. ASSERT_TRUE needs a void function and on failure returns from this helper
// only; the row's name in the message tells which row it was.
void assignment(const Row& r) {
    ASSERT_TRUE(testsupport::add_row(FILEHBAS, [&] {
        HBA->DEVNAME = r.name;
        HBA->DEVTYPE = "Workstation";
        HBA->ASSETID = r.asset;
        HBA->SYSID = 10;
        HBA->SYSNAME = "CAMPUS NET";
        HBA->MODEL = "Model of " + std::string(r.name);
        HBA->HUBID = r.hub;
        HBA->HUBNAME = r.hub ? "HUB-" + std::to_string(r.hub) : "";
        HBA->HUBPORT = static_cast<std::uint8_t>(r.port);
        HBA->CNAME = "Cara Wells";
    })) << r.name;
}

// The system's name is stored on the profile beside its number, so callers must pass the pair that
// the system itself has.
void profile(const char* customer, const char* department, std::int16_t sysid, const char* sysname) {
    ASSERT_TRUE(testsupport::add_row(FILECSPF, [&] {
        CPF->CNAME = customer;
        CPF->DNAME = department;
        CPF->SYSID = sysid;
        CPF->SYSNAME = sysname;
    }));
}

class Databases : public configfix::Program {
protected:
    void SetUp() override {
        // The counts outlive a single test, so a window left open by an earlier one would
        // otherwise still count here.
        ui::reset_open_counts();
        Program::SetUp();
    }
    // Picks a menu item and returns the window with the matching title, or an empty handle if
    // there is none. The handle is also filled when such a window was open already, so tests that
    // care whether a new one opened check the number of windows too. Any item but the
    // configuration database is taken to lead to the profiles list.
    WindowHandle menu(const char* item) {
        d.window(vlmsystm::kFrameTitle).menu({"Database", item});
        return d.has_window(item == std::string("System Configuration Database") ? kList : kProfiles)
                   ? d.window(item == std::string("System Configuration Database") ? kList : kProfiles)
                   : WindowHandle();
    }
};

// ---------------------------------------------------------------- UPDCONFG

TEST_F(Databases, AnEmptyDatabaseGreysViewAndDeleteAndTheMenuOpensOneWindow) {
    auto list = menu("System Configuration Database");
    ASSERT_TRUE(list);
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(Insert).def.hidden);
    EXPECT_TRUE(list.control(Delete).def.hidden);
    // Row 0 is the empty part of the list. In the expected text a tilde marks an entry that can't
    // be chosen.
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&Insert|~&View|~&Delete");
    // The second choice must leave the one window and its count of 1 alone; closing it then has to
    // free the count, or the last menu call would open nothing.
    menu("System Configuration Database");
    EXPECT_EQ(count(kList), 1);
    EXPECT_EQ(ui::open_count("UPDCONFG"), 1);
    list.press(Close);
    EXPECT_EQ(count(kList), 0);
    EXPECT_TRUE(menu("System Configuration Database"));
}

TEST_F(Databases, TheFormRefusesToInsertOrDeleteThroughTheKeysAndThePopUp) {
    assignment({"ALPHA", 1, 500, 3});
    // A copy of the whole table, compared at the end, shows that no refused request touched a
    // field or a version.
    const std::string before = sql("SELECT * FROM FILEHBAS");
    auto list = menu("System Configuration Database");
    list.key(List, rt::key::Insert);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    for (int item : {1, 3}) {  // &Insert, &Delete
        list.right_click_row(List, 1);
        d.answer_popup(item);
        EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request") << item;
    }
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT * FROM FILEHBAS"), before);
    EXPECT_EQ(list.rows(List), 1);
}

// Ctrl+' recalls the last completed row's port; OK writes it back only
// when something changed, and the other fields stay the row's own.
TEST_F(Databases, TheHistoryKeyCopiesAPortAndOkWritesOnlyAChangedRow) {
    assignment({"ALPHA", 1, 500, 3});
    assignment({"BRAVO", 2, 500, 4});
    assignment({"CHARLIE", 3, 600, 1});
    assignment({"DELTA", 4, 0, 0});
    auto list = menu("System Configuration Database");
    list.select_row(List, 1);
    list.press(Change);
    auto form = d.window(kForm);
    EXPECT_EQ(form.text(4), "ALPHA");
    // Nothing was changed, so the version stays 1, yet the form still ends as completed. That
    // makes ALPHA the row whose values the history key recalls next.
    form.press(Ok);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT \"_ver\" FROM FILEHBAS WHERE DEVNAME = 'ALPHA'"), "1");
    EXPECT_EQ(list.window()->choice(List), 1);

    list.double_click_row(List, 3);
    form = d.window(kForm);
    form.key(System, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(System), "CAMPUS NET");
    form.choose(1, 2);  // Node (cont.)
    // ALPHA's port 3 replaces CHARLIE's 1. CHARLIE is on hub 600, so 600/3 doesn't collide with
    // ALPHA's 500/3, and the write raises the version from 1 to 2.
    form.key(Port, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(Port), "  3");
    form.press(Ok);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT HUBPORT, \"_ver\" FROM FILEHBAS WHERE DEVNAME = 'CHARLIE'"), "3/2");

    // No hub: no port copied onto the row.
    list.double_click_row(List, 4);
    form = d.window(kForm);
    form.choose(1, 2);
    // The last completed row has port 3, but DELTA's hub is 0, so its port stays 0. With nothing
    // changed, OK leaves the version at 1.
    form.key(Port, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(Port), "  0");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT HUBPORT, \"_ver\" FROM FILEHBAS WHERE DEVNAME = 'DELTA'"), "0/1");
}

TEST_F(Databases, ADuplicateKeyFailsTheWriteAndAnotherStationsVersionIsShown) {
    assignment({"ALPHA", 1, 500, 3});
    assignment({"BRAVO", 2, 500, 4});
    assignment({"CHARLIE", 3, 600, 1});
    auto list = menu("System Configuration Database");
    list.double_click_row(List, 1);
    // Completing ALPHA unchanged puts its port 3 into the history for the steps below.
    d.window(kForm).press(Ok);

    // BRAVO on port 3 of ALPHA's hub.
    list.double_click_row(List, 2);
    auto form = d.window(kForm);
    form.choose(1, 2);
    form.key(Port, rt::key::CtrlQuote);
    form.press(Ok);
    // Two boxes follow one another: the first names the key that was violated, the second asks
    // about the failed update. Answering No closes the form and leaves BRAVO on port 4.
    auto box = d.answer_message(button::Ok);
    EXPECT_NE(box.text.find("HBA:HB_KEY"), std::string::npos) << box.text;
    box = d.answer_message(button::No);
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT HUBPORT FROM FILEHBAS WHERE DEVNAME = 'BRAVO'"), "4");

    // CHARLIE changed by the other station after it was read.
    list.double_click_row(List, 3);
    form = d.window(kForm);
    // Raising the version matters as much as the new model: the form read version 1 and now finds
    // 2, which is how its write detects the other station. The port is then changed because OK
    // writes only a changed row.
    sql("UPDATE FILEHBAS SET MODEL = 'Theirs', \"_ver\" = \"_ver\" + 1 WHERE DEVNAME = 'CHARLIE'");
    form.choose(1, 2);
    form.key(Port, rt::key::CtrlQuote);
    form.press(Ok);
    box = d.answer_message(button::Ok);
    EXPECT_NE(box.text.find("changed by another station"), std::string::npos) << box.title << ": " << box.text;
    // The form stays open with the other station's record read in, so Model shows Theirs, and the
    // port in the table is still 1.
    ASSERT_TRUE(d.has_window(kForm));
    EXPECT_EQ(form.text(Model), "Theirs");
    EXPECT_EQ(sql("SELECT HUBPORT, MODEL FROM FILEHBAS WHERE DEVNAME = 'CHARLIE'"), "1/Theirs");
}

// ---------------------------------------------------------------- UPDCSSYS1, UPDCSSYS2

// The systems by name; EMPTY NET has no profiles.
constexpr int Annex = 1, Campus = 2, Empty = 3, Lab = 4;
constexpr int FormName = 2, FormCustomers = 29, FormExit = 28, ProfileSystem = 6, ProfileExit = 24;

class CustomerSystems : public Databases {
protected:
    // Six profiles: three on system 10, two on 11, one on 12 and none on 13. Ada Moss has the same
    // department on two systems, so a list that mixed systems would show her twice.
    void SetUp() override {
        Databases::SetUp();
        configfix::system(10, "CAMPUS NET");
        configfix::system(11, "LAB NET");
        configfix::system(12, "ANNEX NET");
        configfix::system(13, "EMPTY NET");
        profile("Zeta Corp", "Accounting", 10, "CAMPUS NET");
        profile("Ada Moss", "Sales", 11, "LAB NET");
        profile("Cara Wells", "Billing", 10, "CAMPUS NET");
        profile("Ben Hale", "Admin", 12, "ANNEX NET");
        profile("Ada Moss", "Sales", 10, "CAMPUS NET");
        profile("Dora Finch", "Bookings", 11, "LAB NET");
    }
    // The system's form from System Profiles, then its Customers button.
    WindowHandle of_system(int row) {
        form = system_form(row);
        form.press(FormCustomers);
        // Takes the newest window rather than searching by title, because the whole list and one
        // system's list share the title. The form is kept in the member so that a test can return
        // to it after closing the list.
        return WindowHandle(&d, d.runtime().windows().back());
    }
    WindowHandle form;
};

// In every order, and after a profile form has read other systems through
// the buffer the list took its system from.
TEST_F(CustomerSystems, OneSystemsListShowsExactlyItsProfilesInEachOrder) {
    auto list = of_system(Campus);
    ASSERT_EQ(list.title(), kProfiles);
    // By customer, by department, then by system. The last two agree only because the profiles
    // were added in department order.
    const char* const orders[] = {"Ada Moss/Sales Cara Wells/Billing Zeta Corp/Accounting",
                                  "Zeta Corp/Accounting Cara Wells/Billing Ada Moss/Sales",
                                  "Zeta Corp/Accounting Cara Wells/Billing Ada Moss/Sales"};  // one system: as added
    for (int tab = 1; tab <= 3; ++tab) {
        list.choose(5, tab);
        EXPECT_EQ(rows(list, List, 1, 2), orders[tab - 1]) << "tab " << tab;
    }
    list.choose(5, 1);
    list.double_click_row(List, 2);
    auto profile_form = d.window("Update Customer System Profiles");
    EXPECT_EQ(profile_form.text(1), "Cara Wells");
    profile_form.choose(ProfileSystem, Lab);  // read into the system buffer
    EXPECT_EQ(profile_form.text(8), "    11");
    // Leaving with the system changed from 10 to 11 brings up a question; No discards the change,
    // which the last query confirms.
    profile_form.press(ProfileExit);
    d.answer_message(button::No);
    EXPECT_FALSE(d.has_window("Update Customer System Profiles"));
    for (int tab = 1; tab <= 3; ++tab) {
        list.choose(5, tab);
        EXPECT_EQ(rows(list, List, 1, 2), orders[tab - 1]) << "tab " << tab << " after the profile form";
    }
    // The system form has its own system back and nothing to save.
    list.press(9);
    EXPECT_EQ(form.text(FormName), "CAMPUS NET");
    form.press(FormExit);
    // No question is waiting, so the form saw no difference between its system and the stored one.
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(sql("SELECT SYSID, SYSNAME FROM FILESYSM ORDER BY SYSID"),
              "10/CAMPUS NET 11/LAB NET 12/ANNEX NET 13/EMPTY NET");
    EXPECT_EQ(sql("SELECT SYSID FROM FILECSPF WHERE CNAME = 'Cara Wells'"), "10");
}

TEST_F(CustomerSystems, ASystemWithoutProfilesOffersOnlyInsert) {
    auto list = of_system(Empty);
    EXPECT_EQ(list.title(), kProfiles);
    EXPECT_EQ(list.rows(List), 0);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&Insert|~&Change|~&Delete");
}

// The customer and system blanked: the first profile of the first
// department from B on, among those the list shows.
TEST_F(CustomerSystems, TypingOnTheDepartmentTabFindsTheFirstProfileOfTheDepartment) {
    // Abe Stone is added after Cara Wells in the same department, so finding him shows that
    // customers are ordered within a department. Benefits sorts before Billing but belongs to
    // system 11, so the list for system 10 must pass over it and land on Abe Stone.
    profile("Abe Stone", "Billing", 10, "CAMPUS NET");
    profile("Bea Long", "Benefits", 11, "LAB NET");
    struct Case {
        const char* list;
        const char* customer;
        const char* department;
    };
    for (const Case& c : {Case{"whole", "Bea Long", "Benefits"}, Case{"CAMPUS NET", "Abe Stone", "Billing"}}) {
        auto list = c.list == std::string("whole") ? menu("Customer Systems &Profiles") : of_system(Campus);
        ASSERT_TRUE(list) << c.list;
        list.choose(5, 2);
        list.select_row(List, 1);  // Accounting: a B on a B row would step to the next
        list.key(List, rt::key::of_char('B'), 'B');
        const int row = list.window()->choice(List);
        ASSERT_GT(row, 0) << c.list;
        EXPECT_EQ(list.cell(List, row, 1), c.customer) << c.list;
        EXPECT_EQ(list.cell(List, row, 2), c.department) << c.list;
        // Closes the list, so the next case starts with its own.
        list.press(9);
    }
}

TEST_F(CustomerSystems, TheWholeListOpensOnceAndBesideOneSystemsList) {
    auto all = menu("Customer Systems &Profiles");
    EXPECT_EQ(all.rows(List), 6);
    menu("Customer Systems &Profiles");
    EXPECT_EQ(ui::open_count("UPDCSSYS1"), 1);
    // Opened while the whole list is still up. The two are counted under different names, so
    // neither blocks the other.
    auto one = of_system(Lab);
    EXPECT_EQ(rows(one, List), "Ada Moss Dora Finch");
    EXPECT_EQ(count(kProfiles), 2);
    EXPECT_EQ(ui::open_count("UPDCSSYS2"), 1);
    all.press(9);
    EXPECT_EQ(count(kProfiles), 1);
    // The remaining list has the same title and would fill the handle by itself; the count of 2
    // below shows that the whole list really opened again.
    EXPECT_TRUE(menu("Customer Systems &Profiles"));
    EXPECT_EQ(count(kProfiles), 2);
}

}  // namespace
