// Users and rights, and the company profile, driven from vlmadmin's frame
// as a supervisor uses them.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>

#include "admin/company.h"
#include "admin/users.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/password.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/programs/seed.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace logon = services::logon;
namespace co = admin::company;
using namespace std::chrono_literals;

// Runs the administration program under a scripted Driver and checks what its user and company
// forms store. A test seeds a temporary workspace, signs on through start(), opens a list from the
// frame's menu, and then types into the form and presses its buttons. Windows are found by their
// titles and controls by their numbers, so the constants and enums here must match the program.
// Results are read from vlman.db on a separate connection, which shows what was written and not
// what a record buffer still holds. SQL that prepares a starting state mostly runs before start(),
// while changes made during a test stand for faults or other stations.
constexpr const char* kFrame = vlmadmin::kFrameTitle;
constexpr const char* kUsers = "System User  Master";
constexpr const char* kUserForm = "Update System User Profile";
constexpr const char* kCompany = "Update Company Profile";
constexpr const char* kChanged = "This record was changed by another station.";

// FORMUSER's controls, and the list's buttons.
enum { UserId = 2, Password = 4, Name = 6, Admin = 8, Assets = 9, Config = 10, Service = 11, Discovery = 12,
       Decision = 13, Supervisor = 15, Approval = 16, Cancel = 17, Action = 18, Ok = 19 };
enum { List = 1, Insert = 2, Change = 3, Delete = 4 };

// Rows are read beside the program, through a connection of their own: the
// tables the program holds open are left alone.
std::string query(const std::string& q) {
    // The result is one string, with columns joined by "/" and rows by a blank: one row of 45, 90
    // and VLMAN reads "45/90/VLMAN". The expected strings in the tests depend on this form.
    return fixture::rows("vlman.db", q);
}

// The default values describe a missing user, so `found` must be checked before number 0 or an
// empty name is taken as stored data.
struct User {
    bool found = false;
    int number = 0;
    std::string name, passwrd;
    std::string flags;  // the nineteen flags in record order, '.' for a blank
};
// Reads one user by exact ID. The binary collation keeps "vlman" and "VLMAN" apart, which the test
// of the built-in user needs.
User user_by_id(const std::string& id) {
    User u;
    sqlite3* h = nullptr;
    EXPECT_EQ(fixture::open_raw("vlman.db", &h), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "SELECT USRNUM, UNAME, PASSWRD, ADMGRP, APRGRP, SYSGRP, OPRGRP, PROGRP, INFOGRP, ASSTGRP, "
                       "RESGRP, MNTGRP, SVCGRP, HLPGRP, SUPGRP, HUMGRP, SPRGRP, USRGRP1, USRGRP2, USRGRP3, USRGRP4, "
                       "USRGRP5 FROM FILEUSER WHERE USERID = ?1 COLLATE BINARY",
                       -1, &st, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, so the binding does not depend
    // on how long `id` lives.
    sqlite3_bind_text(st, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    // A NULL column comes back as a null pointer and is turned into an empty string here, so for
    // these checks NULL and empty are the same.
    auto text = [&](int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        return std::string(t ? reinterpret_cast<const char*>(t) : "");
    };
    if (sqlite3_step(st) == SQLITE_ROW) {
        u = {true, sqlite3_column_int(st, 0), text(1), text(2), {}};
        // Columns 0 to 2 are the number, name and password; columns 3 to 21 are the nineteen
        // flags. Position p in `flags` is therefore column p + 3: position 0 is ADMGRP, 6 is
        // ASSTGRP, 13 is SPRGRP and 18 is USRGRP5. Reordering the SELECT shifts every expected
        // flag string.
        for (int i = 3; i < 22; ++i) {
            const std::string f = text(i);
            u.flags += f.empty() || f[0] == ' ' ? '.' : f[0];
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(h);
    return u;
}
std::int64_t users() { return std::atoll(query("SELECT count(*) FROM FILEUSER").c_str()); }

// The workspace is declared before the driver, so it is built first and destroyed last: the
// program under test is gone before its files are. SetUp only seeds the tables, which leaves each
// test free to alter rows before it calls start().
class Configuration : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears a value the shell may have handed down, so that start() meets the same sign-on
        // window wherever the tests run.
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
    }
    // Brings the program from its start to a signed-on frame as VLMAN with the password "Secret1".
    // Records saved later carry VLMAN in USRID because of this sign-on. The driver's time is moved
    // on by five seconds before a test looks for the frame.
    void start() {
        vlmadmin::init();
        d.start(vlmadmin::_main);
        auto w = d.window(logon::kTitle);
        w.type(logon::UserId, "VLMAN");
        w.type(logon::Password, "Secret1");
        w.press(logon::Ok);
        d.advance(5000ms);
    }
    WindowHandle user_list() {
        d.window(kFrame).menu({"Configuration", "User Security"});
        return d.window(kUsers);
    }
    // The list's row of the user name.
    int row_of(WindowHandle& list, const std::string& name) {
        // List rows count from 1, and column 1 holds the user name.
        for (int r = 1; r <= list.rows(List); ++r)
            if (list.cell(List, r, 1) == name) return r;
        // ADD_FAILURE records the failure but does not stop the test, so the caller goes on with
        // row 0, which is no row of the list.
        ADD_FAILURE() << name << " is not listed";
        return 0;
    }
    // Finds the user by the name now in the list, so after a rename the next call must pass the
    // new name.
    WindowHandle change(WindowHandle& list, const std::string& name) {
        list.select_row(List, row_of(list, name));
        list.press(Change);
        return d.window(kUserForm);
    }
    // Fills the three required entries but does not press OK. The caller can still tick boxes,
    // save or cancel, and must finish the form itself.
    WindowHandle new_user(WindowHandle& list, const char* id, const char* password, const char* name) {
        list.press(Insert);
        auto f = d.window(kUserForm);
        f.type(UserId, id);
        f.type(Password, password);
        f.type(Name, name);
        return f;
    }
    std::string sql(const std::string& q) { return query(q); }
    testsupport::TempWorkspace ws;
    Driver d;
};

// ---------------------------------------------------------------- users

TEST_F(Configuration, ANewUserIsNumberedSavedWithHisFlagsAndSignsOnWithHisPassword) {
    start();
    auto list = user_list();
    // The seeded table holds one user, number 1, which is why the user added below is expected to
    // get number 2.
    EXPECT_EQ(list.rows(List), 1);
    auto f = new_user(list, "CLERK", "Clerk1", "Clerk Kent");
    EXPECT_EQ(f.text(Action), "Record will be Added");
    EXPECT_TRUE(f.control(Password).def.password);
    // A press toggles a box. Service is pressed again on the next line, so a box that was ticked
    // and then cleared must be stored as blank.
    for (int box : {Admin, Assets, Service, Supervisor}) f.press(box);
    f.press(Service);  // ticked and cleared again
    f.press(Ok);
    EXPECT_FALSE(d.has_window(kUserForm));
    const User u = user_by_id("CLERK");
    ASSERT_TRUE(u.found);
    EXPECT_EQ(u.number, 2);
    EXPECT_EQ(u.name, "Clerk Kent");
    EXPECT_EQ(u.passwrd, "");  // the password lives in the password module only
    // Position 0 is Admin, 6 is Assets and 13 is Supervisor. Service would be position 9, and its
    // dot shows that the second press took effect.
    EXPECT_EQ(u.flags, "1.....1......1.....");
    EXPECT_TRUE(seed::password_is(2, "Clerk1"));
    EXPECT_EQ(list.rows(List), 2);
    // USRID names the user who saved the record, here the signed-on VLMAN and not the new user.
    EXPECT_EQ(sql("SELECT USRID FROM FILEUSER WHERE USERID = 'CLERK'"), "VLMAN");
}

// The eight boxes store 1 or blank; the flags without a box keep what the
// record held.
TEST_F(Configuration, TheBoxesStoreOneOrBlankAndTheOtherFlagsKeepTheirValues) {
    seed::user(2, "CLERK", "Clerk1", "Clerk", "1");
    // OPRGRP, HUMGRP and USRGRP5 have no box on the form. Values such as 'Y' and 'X', which a box
    // could never store, show whether saving rewrites them. SPRGRP does have a box and is set so
    // that the test can clear it.
    sql("UPDATE FILEUSER SET OPRGRP = 'Y', HUMGRP = '1', USRGRP5 = 'X', SPRGRP = '1' WHERE USERID = 'CLERK'");
    start();
    auto list = user_list();
    auto f = change(list, "Clerk");
    EXPECT_EQ(f.text(Action), "Record will be Changed");
    EXPECT_EQ(f.text(Password), "");  // never the stored one
    f.press(Assets);       // cleared
    f.press(Supervisor);   // cleared
    f.press(Config);       // ticked
    f.press(Approval);     // ticked
    f.press(Ok);
    const User u = user_by_id("CLERK");
    // Approval gives the 1 at position 1 and Config the 1 at position 2. Assets at 6 and
    // Supervisor at 13 are now blank. 'Y' at 3, '1' at 12 and 'X' at 18 are the three values
    // without a box, unchanged.
    EXPECT_EQ(u.flags, ".11Y........1.....X");
}

TEST_F(Configuration, CancellingANewUserLeavesNoRecord) {
    start();
    auto list = user_list();
    list.press(Insert);
    auto f = d.window(kUserForm);
    // Nothing was typed, so the form closes without a question. Once entries have been made,
    // Cancel asks whether to save them, as the test of repeated keys shows.
    f.press(Cancel);
    EXPECT_FALSE(d.has_window(kUserForm));
    EXPECT_EQ(users(), 1);
}

// OK stops at the first blank entry, puts the focus there and beeps once, without a message box.
// Filling one entry at a time therefore walks through the checks in their order.
TEST_F(Configuration, BlankIdPasswordAndNameAreRefusedInThatOrder) {
    start();
    auto list = user_list();
    list.press(Insert);
    auto f = d.window(kUserForm);
    const int beeps = d.beeps();
    f.press(Ok);
    EXPECT_EQ(f.focus(), UserId);
    f.type(UserId, "CLERK");
    f.press(Ok);
    EXPECT_EQ(f.focus(), Password);
    f.type(Password, "Clerk1");
    f.press(Ok);
    EXPECT_EQ(f.focus(), Name);
    // One beep for each of the three refusals, counted from the number taken before the first OK.
    EXPECT_EQ(d.beeps(), beeps + 3);
    EXPECT_FALSE(d.pending());
    f.type(Name, "Clerk");
    f.press(Ok);
    EXPECT_FALSE(d.has_window(kUserForm));
}

TEST_F(Configuration, ARepeatedNameOrIdIsNamedByItsKeyAndTheFormStays) {
    start();
    auto list = user_list();
    struct Case {
        const char* id;
        const char* name;
        const char* key;
    };
    // Each case collides on one key only: the first repeats the seeded user's name under a free
    // ID, the second his ID under a free name. The key named in the message therefore shows which
    // index refused the row.
    for (const Case& c : {Case{"OTHER", "System Manager", "User Name Key"}, Case{"VLMAN", "Someone", "User ID Key"}}) {
        SCOPED_TRACE(c.key);
        auto f = new_user(list, c.id, "Pass1", c.name);
        f.press(Ok);
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Duplicate Key Error");
        EXPECT_NE(box.text.find(c.key), std::string::npos) << box.text;
        EXPECT_TRUE(d.has_window(kUserForm));
        // The form still holds the typed entries, so Cancel asks first. Answering No drops them,
        // and the second case starts from the list with one user in the table.
        f.press(Cancel);
        d.answer_message(rt::button::No);  // "Do you want to save the changes?"
        EXPECT_EQ(users(), 1);
    }
}

// "vlman" beside "VLMAN" is another user for the key, the protection and
// the sign-on.
TEST_F(Configuration, TheBuiltInUserIsProtectedByItsExactId) {
    start();
    auto list = user_list();
    new_user(list, "vlman", "Lower1", "Lower Case").press(Ok);
    ASSERT_TRUE(user_by_id("vlman").found);
    EXPECT_TRUE(seed::password_is(user_by_id("vlman").number, "Lower1"));
    // The new user's password must not reach number 1. It would if his ID were matched to VLMAN
    // without regard to case.
    EXPECT_FALSE(seed::password_is(1, "Lower1"));

    list.select_row(List, row_of(list, "System Manager"));
    list.press(Delete);
    // The refusal comes in place of the delete confirmation, so this one answer is enough and no
    // form opens.
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Cannot Delete VLMAN User ID");
    EXPECT_FALSE(d.has_window(kUserForm));
    EXPECT_TRUE(user_by_id("VLMAN").found);

    list.select_row(List, row_of(list, "Lower Case"));
    list.press(Delete);
    // answer_message returns the box it has answered, so this line both confirms the deletion and
    // checks the title of the question.
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Confirm Delete");
    EXPECT_FALSE(user_by_id("vlman").found);
}

TEST_F(Configuration, TheBuiltInUsersIdStaysButItsPasswordNameAndFlagsChange) {
    start();
    auto list = user_list();
    auto f = change(list, "System Manager");
    // The ID and the name are changed together to show that a refused ID drops the whole save: the
    // form closes and the name stays "System Manager" too.
    f.type(UserId, "BOSS");
    f.type(Name, "Changed Too");
    f.press(Ok);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Cannot Change VLMAN User ID");
    EXPECT_FALSE(d.has_window(kUserForm));
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(user_by_id("VLMAN").name, "System Manager");
    EXPECT_FALSE(user_by_id("BOSS").found);

    // The refused save closed the form, so the handle is taken again from a newly opened one.
    f = change(list, "System Manager");
    f.type(Password, "Better2");
    f.type(Name, "Chief");
    f.press(Assets);
    f.press(Ok);
    EXPECT_FALSE(d.has_window(kUserForm));
    const User u = user_by_id("VLMAN");
    EXPECT_EQ(u.name, "Chief");
    // Position 6 is ASSTGRP. The box was ticked for the seeded user, so a single press cleared it.
    EXPECT_EQ(u.flags[6], '.');
    EXPECT_TRUE(seed::password_is(1, "Better2"));

    // A password alone is a change, saved though the record is the same.
    f = change(list, "Chief");
    f.type(Password, "Third3");
    f.press(Ok);
    EXPECT_TRUE(seed::password_is(1, "Third3"));
    // An empty entry keeps it.
    f = change(list, "Chief");
    f.press(Ok);
    EXPECT_TRUE(seed::password_is(1, "Third3"));
}

// Uses no fixture because it needs two runs of the program, one after the other, over the same
// workspace. The first run changes the password and the second must accept it from the stored
// data.
TEST(ConfigurationPassword, ANewPasswordSignsOnAtTheNextStart) {
    testsupport::TempWorkspace ws;
    seed::first_run();
    {
        // This driver lives only inside the block, so the first run has ended before the second
        // driver is created.
        Driver d;
        vlmadmin::init();
        d.start(vlmadmin::_main);
        auto w = d.window(logon::kTitle);
        w.type(logon::UserId, "VLMAN");
        w.type(logon::Password, "Secret1");
        w.press(logon::Ok);
        d.advance(5000ms);
        d.window(kFrame).menu({"Configuration", "User Security"});
        auto list = d.window(kUsers);
        list.select_row(List, 1);
        list.press(Change);
        auto f = d.window(kUserForm);
        f.type(Password, "Better2");
        f.press(Ok);
        EXPECT_FALSE(d.has_window(kUserForm));
    }
    Driver again;
    vlmadmin::init();
    again.start(vlmadmin::_main);
    auto w = again.window(logon::kTitle);
    w.type(logon::UserId, "VLMAN");
    w.type(logon::Password, "Better2");
    w.press(logon::Ok);
    again.advance(5000ms);
    // UGP holds the signed-on user. The ID is there but the password is blank, and the session row
    // below carries none either, so the password typed at sign-on is not kept in either place.
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
    EXPECT_TRUE(UGP.PASSWRD.blank());
    // ASSERT stops the test if there is not exactly one session, so the next line never indexes an
    // empty list.
    ASSERT_EQ(seed::sessions().size(), 1u);
    EXPECT_EQ(seed::sessions()[0].passwrd, "");
}

// A deleted user's number is never given again: his calls and tickets
// name him by it.
TEST_F(Configuration, AfterDeletingTheLastUserTheNextGetsANewNumber) {
    start();
    auto list = user_list();
    new_user(list, "CLERK", "Clerk1", "Clerk").press(Ok);
    ASSERT_EQ(user_by_id("CLERK").number, 2);
    list.select_row(List, row_of(list, "Clerk"));
    list.press(Delete);
    d.answer_message(rt::button::Ok);
    ASSERT_FALSE(user_by_id("CLERK").found);
    // Neither the old password nor an empty one matches number 2 any more. Deleting the user must
    // not leave a number that can be signed on with a blank password.
    EXPECT_FALSE(seed::password_is(2, "Clerk1"));
    EXPECT_FALSE(seed::password_is(2, ""));
    new_user(list, "TECH", "Tech1", "Technician").press(Ok);
    // With CLERK gone the highest number in FILEUSER is 1 again, so counting from that table alone
    // would give 2. The expected 3 shows that the number already used is remembered.
    EXPECT_EQ(user_by_id("TECH").number, 3);
}

TEST_F(Configuration, PastTheHighestShortNumberNoUserIsAdded) {
    // 32767 is the highest value of a signed 16-bit number. Both the user row and its credentials
    // row are moved there, so they still belong together and the sign-on in start() works.
    sql("UPDATE FILEUSER SET USRNUM = 32767");
    sql("UPDATE FILECRED SET USRNUM = 32767");
    start();
    auto list = user_list();
    list.press(Insert);
    // The refusal comes as soon as Insert is pressed, before a form opens, so no entries are typed
    // in vain.
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "User Number Error");
    EXPECT_EQ(box.text, "The user cannot be added: user numbers go no higher than 32767.");
    EXPECT_FALSE(d.has_window(kUserForm));
    EXPECT_EQ(users(), 1);
}

// The first user of an empty table is number 1.
TEST(ConfigurationNumbering, TheFirstUserOfAnEmptyTableIsNumberOne) {
    testsupport::TempWorkspace ws;
    Driver d;
    d.start([] {
        // Keeps FILEUSER in use for as long as the form runs; the use ends when the lambda
        // returns.
        services::TableUses uses{&FILEUSER};
        rt::table(FILEUSER).clear();
        GLOBALREQUEST = request::Insert;
        FORMUSER();
    });
    auto f = d.window(kUserForm);
    f.type(UserId, "FIRST");
    f.type(Password, "First1");
    f.type(Name, "First");
    f.press(Ok);
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(user_by_id("FIRST").number, 1);
}

// The user row and his password are written together: a password that
// cannot be stored leaves the user's entries unwritten and the form open.
TEST_F(Configuration, ACredentialsWriteThatFailsWritesNeitherAndTheFormStays) {
    start();
    // The trigger aborts every insert into FILECRED, so the password write fails while the user
    // row alone would be accepted. Finding neither row afterwards shows that both belong to one
    // transaction.
    sql("CREATE TRIGGER held BEFORE INSERT ON FILECRED BEGIN SELECT RAISE(ABORT, 'held'); END");
    auto list = user_list();
    auto f = new_user(list, "CLERK", "Clerk1", "Clerk");
    f.press(Ok);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Record Insert Error");
    EXPECT_TRUE(d.has_window(kUserForm));
    EXPECT_FALSE(user_by_id("CLERK").found);
    // Number 2 is the one the new user would have been given, since only number 1 is seeded.
    EXPECT_EQ(sql("SELECT count(*) FROM FILECRED WHERE USRNUM = 2"), "0");
    sql("DROP TRIGGER held");
    // The same form is saved again without retyping. That works only if the failed attempt left
    // the entries, including the password, in place.
    f.press(Ok);
    EXPECT_FALSE(d.has_window(kUserForm));
    EXPECT_TRUE(seed::password_is(user_by_id("CLERK").number, "Clerk1"));
}

TEST_F(Configuration, AUserSavedMeanwhileAtAnotherStationIsShownAndNotOverwritten) {
    seed::user(2, "CLERK", "Clerk1", "Clerk", "1");
    start();
    auto list = user_list();
    auto f = change(list, "Clerk");
    // Another station renames CLERK to "Clark" after this form has read the record. The result 0
    // means the peer succeeded; without that write there would be no conflict to test.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(USR.USERID, "CLERK", USR.UNAME, "Clark")), 0);
    f.type(Name, "Clerk Kent");
    f.press(Ok);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, kChanged);
    EXPECT_TRUE(d.has_window(kUserForm));
    // The form now shows the other station's record, so the typed "Clerk Kent" is gone and must be
    // entered again on top of the current data.
    EXPECT_EQ(f.text(Name), "Clark");
    EXPECT_EQ(user_by_id("CLERK").name, "Clark");
}

// ---------------------------------------------------------------- company profile

class Company : public Configuration {
protected:
    void SetUp() override {
        // The base class creates and seeds the tables, so it must run before the UPDATE below has
        // a row to change.
        Configuration::SetUp();
        sql("UPDATE FILESTUP SET COUNTIDS = 30, CUSTDAYS = 60, COUNTCSR = 4, SWITCH5 = '1'");
    }
    WindowHandle open_form() {
        d.window(kFrame).menu({"Configuration", "Company Profile"});
        auto list = d.window(kCompany);
        list.select_row(List, 1);
        // Change is button 2 here, not 3 as in the user list, because this list has no Insert
        // button.
        list.press(2);  // Change
        // The list and the form have the same title, so a search by title could not tell them
        // apart. The form has just opened and is the active window.
        return d.active();  // the form, of the list's title
    }
    // The row's version, compared before and after a save to tell whether the record was written
    // at all.
    std::string version() { return sql("SELECT _ver FROM FILESTUP"); }
};

TEST_F(Company, TheListOffersNoInsertOrDelete) {
    start();
    d.window(kFrame).menu({"Configuration", "Company Profile"});
    auto list = d.window(kCompany);
    EXPECT_EQ(list.rows(List), 1);
    EXPECT_EQ(list.cell(List, 1, 1), "Acme Support");
    for (const rt::ControlDef& c : list.window()->props().controls)
        EXPECT_TRUE(c.text != "&Insert" && c.text != "&Delete") << c.text;
    list.select_row(List, 1);
    // A hidden button is not enough: the keys must not open a form either. The window count below
    // checks that.
    list.key(List, rt::key::Insert);
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.titles().size(), 2u);  // the frame and the list
    list.right_click_row(List, 1);
    const auto menu = d.pending();
    // Stops the test when no popup is open, since the lines below read through `menu`.
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->items.size(), 3u);
    EXPECT_EQ(menu->items[0].text, "&Change");
    EXPECT_TRUE(menu->items[1].separator);
    EXPECT_EQ(menu->items[2].text, "&Select");
    EXPECT_FALSE(menu->items[2].enabled);
    d.answer_popup(0);
}

TEST_F(Company, OkOnAnUnchangedRecordWritesNothing) {
    start();
    const std::string before = version();
    auto f = open_form();
    EXPECT_EQ(f.text(co::ACTION), "Record will be Changed");
    f.press(co::OK);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.titles().size(), 2u);
    // The same version before and after shows that OK skipped the write and did not store equal
    // values again.
    EXPECT_EQ(version(), before);
}

// No box: the status bar says which value and why.
TEST_F(Company, TheRequiredValuesAreCheckedInOrderWithoutAMessage) {
    sql("UPDATE FILESTUP SET COUNTIDS = 0, CUSTDAYS = 0");
    start();
    auto f = open_form();
    f.type(co::CMPNAME, "");
    f.press(co::OK);
    EXPECT_EQ(f.focus(), co::CMPNAME);
    f.type(co::CMPNAME, "Acme Support");
    f.press(co::OK);
    EXPECT_EQ(f.focus(), co::COUNTIDS);
    EXPECT_EQ(d.notice(), "Days in Archive: archived records are kept 1 day or more");
    f.type(co::COUNTIDS, "45");
    // Typing a value clears the earlier notice, so the next one shown can only come from the next
    // check.
    EXPECT_EQ(d.notice(), "");
    f.press(co::OK);
    EXPECT_EQ(f.focus(), co::CUSTDAYS);
    EXPECT_EQ(d.notice(), "Active Customer Days: a customer stays active 1 day or more");
    f.type(co::CUSTDAYS, "90");
    f.press(co::OK);
    EXPECT_FALSE(d.pending());
    // One row after all checks passed: both new numbers, and the signed-on user as the one who
    // saved it.
    EXPECT_EQ(sql("SELECT COUNTIDS, CUSTDAYS, USRID FROM FILESTUP"), "45/90/VLMAN");
}

TEST_F(Company, TheSpinBoxesStepWithinOneTo999AndAClearedSwitchIsBlank) {
    // Each field starts at one end of its range, so one step outward must leave 999 and 1 as they
    // are. Values in the middle would not show the limits.
    sql("UPDATE FILESTUP SET COUNTIDS = 999, CUSTDAYS = 1");
    start();
    auto f = open_form();
    f.step(co::COUNTIDS, 1);
    f.step(co::CUSTDAYS, -1);
    EXPECT_EQ(f.text(co::COUNTIDS), "999");
    // The value is shown right-justified in three places, hence the two leading blanks.
    EXPECT_EQ(f.text(co::CUSTDAYS), "  1");
    f.step(co::COUNTIDS, -1);
    f.press(20);  // Auto Notify, cleared
    f.press(16);  // Auto Search, ticked
    f.press(co::OK);
    // quote() shows an empty string as '' where a NULL would read NULL, so this proves that a
    // cleared switch is stored as blank text. 998 is 999 after one step down, and SWITCH2 is 1
    // from the box just ticked.
    EXPECT_EQ(sql("SELECT COUNTIDS, CUSTDAYS, quote(SWITCH5), SWITCH2 FROM FILESTUP"), "998/1/''/1");
}

// A counter taken by another station while the form is open: the save is
// refused, the other station's record shown, and no counter goes back.
TEST_F(Company, ACounterTakenMeanwhileIsNeverWrittenBack) {
    start();
    auto f = open_form();
    // The form has read counter 4; the peer now stores 5. A save of the whole record from the
    // form's copy would put 4 back, and the last check looks for exactly that.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(STP.CMPNAME, "Acme Support", STP.COUNTCSR, "5")), 0);
    f.type(4, "1 Main Street");
    f.press(co::OK);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, kChanged);
    // The typed address is gone because the form has reloaded the stored record, whose address is
    // empty.
    EXPECT_EQ(f.text(4), "");
    EXPECT_EQ(sql("SELECT COUNTCSR FROM FILESTUP"), "5");
}

// ---------------------------------------------------------------- the frame

TEST_F(Configuration, TheFrameReachesBothListsWithoutAPlaceholder) {
    start();
    auto frame = d.window(kFrame);
    frame.menu({"Configuration", "User Security"});
    EXPECT_TRUE(d.has_window(kUsers));
    // Closes the list before the toolbar is tried, so the next has_window can only be true through
    // the button.
    d.window(kUsers).close();
    // Menu items and toolbar buttons share one run of negative numbers, the menu first. The loop
    // counts down until a number is no menu item: if -1 to -12 were menu items, it would stop at
    // -13, the first button.
    int first_tool = -1;
    while (frame.window()->menu_item(first_tool)) --first_tool;
    frame.press(first_tool);
    EXPECT_TRUE(d.has_window(kUsers));
    d.window(kUsers).close();
    frame.menu({"Configuration", "Company Profile"});
    EXPECT_TRUE(d.has_window(kCompany));
    EXPECT_FALSE(d.pending());
}

}  // namespace
