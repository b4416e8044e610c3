// vlmsystm driven as a person uses it: the start-up checks, the sign-on with
// its right and its counting of failures, the hand-over from vlmadmin, the
// menus and toolbar, the exit; and the program's referential-integrity rules
// against a second station.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/programs/seed.h"
#include "tests/support/tempdir.h"
#include "tests/support/tables.h"
#include "tests/programs/sign_on.h"
#include "tests/programs/handover.h"

namespace {

using seed::sign_on;
using seed::signed_on;

using rt::testing::Driver;
using namespace std::chrono_literals;
namespace logon = services::logon;
namespace b = rt::button;

constexpr const char* kFrame = vlmsystm::kFrameTitle;

using testsupport::opened;

// A user whose configuration right is `sysgrp`.
void user(int number, const char* id, const char* password, const char* sysgrp) {
    seed::user(number, id, password, id, " ");
    rt::Table& t = opened(FILEUSER);
    // The row just seeded is found again by its user id: clear the record, set the key field, get
    // by the key. The put then rewrites that row with only its right changed.
    t.clear();
    USR->USERID = id;
    t.get(USR_UN_KEY);
    USR->SYSGRP = sysgrp;
    t.put();
    t.close();
}

// Tables, users and environment must be as the test wants them before this call, because the
// start-up checks run at once and the sign-on may already be up when it returns.
void start(Driver& d) {
    vlmsystm::init();
    d.start(vlmsystm::_main);
}



// Item -1 is the first of the frame's actions and stands for the whole menu here. A missing item
// counts as not enabled.
bool menus_enabled(Driver& d) {
    rt::Window* w = d.window(kFrame).window();
    return w->menu_item(-1) && !w->menu_item(-1)->disabled;
}

// The number the frame gives the menu item or toolbar button of that title.
int number_of(std::string_view title) {
    const auto list = vlmsystm::actions();
    // Numbers run downwards from -1 in the order of the actions: index 0 is -1, index 4 is -5.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].title == title) return -static_cast<int>(i + 1);
    // An unknown title fails the test but lets it run on with 0, which is no action's number.
    ADD_FAILURE() << "no " << title;
    return 0;
}

// Gives one column's text for each row, in the order next() delivers them. The loop ends at the
// first code other than none, which includes the end of the table, so an empty table gives an
// empty vector. The table is opened and closed here, so the caller need not hold it open.
std::vector<std::string> names(const rt::TableDecl& decl, rt::FieldRef name) {
    std::vector<std::string> out;
    rt::Table& t = opened(decl);
    t.set();
    for (t.next(); rt::table_error() == rt::code::none; t.next()) out.push_back(t.field(name).text());
    t.close();
    return out;
}

class Systm : public ::testing::Test {
protected:
    void SetUp() override {
        // The hand-over test sets this variable for the whole process. Left in place, it would let
        // a later test's program look for a handed-over user instead of showing the sign-on
        // dialogue.
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
    }
    testsupport::TempWorkspace ws;
};

// ---------------------------------------------------------------- start-up

TEST(SystmStartUp, AMissingUserOrCompanyEndsTheProgramBeforeTheSignOn) {
    struct Case {
        void (*spoil)();
        const char* text;
    };
    const Case cases[] = {
        {seed::user_without_id, "User Database Error"},
        {seed::blank_company, "Company Database Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempWorkspace ws;
        // The blank company is made on top of a finished first run, while the user without an id
        // is seeded into a workspace where no first run took place.
        if (c.spoil == seed::blank_company) seed::first_run();
        c.spoil();
        Driver d;
        start(d);
        // Answering returns a copy of the box, so its title, text and icon can still be checked
        // after the program has gone on and ended.
        auto box = d.answer_message(b::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, rt::Icon::Information);
        EXPECT_EQ(d.beeps(), 1);
        EXPECT_TRUE(d.ended());
        EXPECT_FALSE(d.has_window(logon::kTitle));
    }
}

TEST(SystmTables, FortyOneTablesAreRegisteredInTheOrderOfTheirLabels) {
    const auto tables = vlmsystm::tables();
    ASSERT_EQ(tables.size(), 41u);
    std::string_view previous;
    for (const rt::TableDecl* t : tables) {
        // The comparison is strict, so a label registered twice fails as well as one out of order.
        // As previous starts empty, the first label must not be empty either.
        EXPECT_LT(previous, t->label());
        previous = t->label();
    }
}

// ---------------------------------------------------------------- sign-on

// A refused right is told as often as tried and never counts; only wrong
// user ids and passwords do, and the third of those ends the program.
TEST_F(Systm, ARefusedRightDoesNotCountTowardsTheThirdFailure) {
    // Two forms of a refused right: blank and "0". The user with "1" in a later test is let in.
    user(2, "CLERK", "Clerk1", " ");
    user(3, "ZERO", "Zero1", "0");
    Driver d;
    start(d);
    EXPECT_EQ(d.window(logon::kTitle).window()->def().icon, "VLMSYSTM.ICO");
    EXPECT_FALSE(menus_enabled(d));
    // Attempts 1, 3 and 7 are the counted ones; the four refusals between them must leave the
    // count alone. If refusals counted too, the third attempt would already end the program and
    // the check at the top of the fourth round would fail.
    const struct {
        const char* id;
        const char* password;
        const char* text;
    } attempts[] = {
        {"VLMAN", "wrong", "Invalid User/Password"},
        {"CLERK", "Clerk1", "Unauthorized Access"},
        {"NOBODY", "Secret1", "Invalid User/Password"},
        {"ZERO", "Zero1", "Unauthorized Access"},
        {"CLERK", "Clerk1", "Unauthorized Access"},
        {"ZERO", "Zero1", "Unauthorized Access"},
        {"CLERK", "wrong", "Invalid User/Password"},  // the third counted
    };
    for (const auto& a : attempts) {
        SCOPED_TRACE(std::string(a.id) + " " + a.text);
        ASSERT_FALSE(d.stopped());
        sign_on(d, a.id, a.password);
        auto box = d.answer_message(b::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, a.text);
        EXPECT_EQ(box.icon, rt::Icon::Information);
    }
    // The third failure still shows its box, answered in the loop, before the program stops. An
    // empty string stands in for a program still running, so that case fails as an ordinary
    // mismatch.
    EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
    EXPECT_EQ(ACCESS.str(), "N");
}

TEST_F(Systm, CancelAndEscapeEndTheProcessOnlyCancelBeeps) {
    {
        // The inner scope ends the first program before the second starts, and gives each its own
        // count of beeps.
        Driver d;
        start(d);
        d.window(logon::kTitle).press(logon::Cancel);
        EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
        EXPECT_EQ(d.beeps(), 1);
    }
    Driver d;
    start(d);
    d.window(logon::kTitle).key(logon::UserId, rt::key::Esc);
    EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
    EXPECT_EQ(d.beeps(), 0);
}

// The program neither builds the workstation's customer cache at sign-on
// nor merges it into the master at exit.
TEST_F(Systm, ASignedOnUserGetsTheMenusAndTheCustomerCacheIsLeftAlone) {
    {
        // One row goes into the master alone and one into the cache alone. Building the cache
        // would bring the master's row into it, and merging would carry "ADDED HERE" into the
        // master, so either would show in the lists read at the end.
        rt::Table& master = opened(FILECSDB);
        master.clear();
        CDB->CNUM = 1;
        CDB->CNAME = "IN THE MASTER";
        master.add();
        master.close();
        rt::Table& cache = opened(FILECUST);
        cache.clear();
        CUS->CNAME = "ADDED HERE";
        CUS->SWITCH01 = "Add Record";
        cache.add();
        cache.close();
    }
    user(2, "TECH", "Tech1", "1");
    Driver d;
    start(d);
    signed_on(d, "TECH", "Tech1");
    EXPECT_TRUE(menus_enabled(d));
    EXPECT_EQ(UGP.USERID.str(), "TECH");
    EXPECT_EQ(COMPNAME.str(), "Acme Support");
    const auto sessions = seed::sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].userid, "TECH");
    // The session names the user but holds no password.
    EXPECT_EQ(sessions[0].passwrd, "");
    d.window(kFrame).menu({"File", "Exit"});
    EXPECT_TRUE(d.ended());
    // Read only after Exit has ended the program, since a merge would happen at that point.
    EXPECT_EQ(names(FILECUST, CUS.CNAME), std::vector<std::string>{"ADDED HERE"});
    EXPECT_EQ(names(FILECSDB, CDB.CNAME), std::vector<std::string>{"IN THE MASTER"});
}

// vlmadmin's Modules menu starts this program by its executable's name and
// hands it the signed-on user, whom it takes without a dialogue.
TEST_F(Systm, VlmadminsModuleStartsThisProgramWithTheUserSignedOn) {
    const std::string token = seed::token_from_modules("Systems Configuration Management", "vlmsystm");
    ASSERT_FALSE(token.empty());
    // The token must be in the environment before the program starts, as it decides whether the
    // dialogue appears at all; SetUp has cleared whatever was there.
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    Driver d;
    start(d);
    EXPECT_FALSE(d.has_window(logon::kTitle));
    // Lets the title card's five seconds pass before the menus are looked at.
    d.advance(5000ms);
    EXPECT_TRUE(menus_enabled(d));
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
    ASSERT_EQ(seed::sessions().size(), 1u);
    EXPECT_EQ(seed::sessions()[0].usrgrp2, "N");
}

// ---------------------------------------------------------------- frame

TEST_F(Systm, EveryItemReachesItsProcedureOrSaysItIsToComeAndTheStatisticsAndCloseAllStayOff) {
    Driver d;
    start(d);
    signed_on(d);
    auto frame = d.window(kFrame);
    rt::Window* w = frame.window();
    EXPECT_EQ(w->timer(), 100);
    EXPECT_FALSE(frame.status(3).empty());
    for (std::string_view off : {"Discovery Upload Statistics", "Hardware Upload Statistics",
                                 "Software Upload Statistics", "Close All Windows"})
        EXPECT_TRUE(w->menu_item(number_of(off))->disabled) << off;
    std::vector<std::string> opened_titles;
    int placeholders = 0;
    // Walks the action numbers down from -1 until one belongs to neither a menu item nor a toolbar
    // button, so it relies on the numbers having no gap.
    for (int n = -1; w->menu_item(n) || w->tool_button(n); --n) {
        auto* m = w->menu_item(n);
        // Passes over items that only open a submenu, those with a standard action, and the
        // disabled ones. A number with a toolbar button but no menu item is still pressed.
        if (m && (!m->items.empty() || m->action != rt::StdAction::None || m->disabled)) continue;
        frame.press(n);
        if (auto shown = d.pending(); shown && shown->title == "Not Available") {
            ++placeholders;
            d.answer_message(b::Ok);
        }
        // Whatever the press opened is noted and closed, so that the next item starts again from
        // the frame alone.
        for (const std::string& title : d.titles()) {
            if (title == kFrame) continue;
            opened_titles.push_back(title);
            d.window(title).close();
        }
        // Catches any box other than "Not Available", whether the press or the closing of a window
        // raised it, and prints what it said.
        ASSERT_FALSE(d.pending()) << d.pending()->title << ": " << d.pending()->text;
    }
    // Counted from the registry rather than written as a number, so the test still holds when a
    // placeholder gets its real procedure. Actions without a procedure are left out.
    int expected = 0;  // what is still to come
    for (const services::FrameAction& a : vlmsystm::actions())
        if (a.procedure && vlmsystm::registry().is_placeholder(a.procedure)) ++expected;
    EXPECT_EQ(placeholders, expected);
    for (const char* title : {"Change Password", "Update IP Address Database", "Update Customer Database",
                              "Update Department Master Database"})
        EXPECT_NE(std::find(opened_titles.begin(), opened_titles.end(), title), opened_titles.end()) << title;
}

TEST_F(Systm, AListChosenTwiceStaysOneWindowAndExitEndsTheProgram) {
    Driver d;
    start(d);
    signed_on(d);
    auto frame = d.window(kFrame);
    frame.menu({"Database", "Department Database"});
    frame.menu({"Database", "Department Database"});
    int lists = 0;
    // The comparison adds 1 for each match and 0 otherwise.
    for (const std::string& t : d.titles()) lists += t == "Update Department Master Database";
    EXPECT_EQ(lists, 1);
    frame.menu({"File", "Exit"});
    EXPECT_TRUE(d.ended());
}

// The customer database's customer reaches its asset profile, this
// program's version of the shared form, and the customer's workstations.
TEST_F(Systm, TheCustomerDatabaseReachesACustomersAssetProfile) {
    ASSERT_TRUE(testsupport::add_row(FILECSDB, [] {
        CDB->CNUM = 1;
        CDB->CNAME = "Ada Moss";
        CDB->DNUM = 1;
    }));
    // The workstation carries both the number and the name of the customer added above, so it
    // belongs to that customer's profile and is the row expected at the end.
    ASSERT_TRUE(testsupport::add_row(FILEWKST, [] {
        WKS->ASSETID = 7;
        WKS->WKSNAME = "PC-A";
        WKS->CUSTNAME = "Ada Moss";
        WKS->CUSTID = 1;
    }));
    Driver d;
    start(d);
    signed_on(d);
    d.window(kFrame).menu({"Database", "Customer Database"});
    auto customers = d.window("Update Customer Database");
    customers.press(3);  // Change
    auto form = d.active();
    EXPECT_EQ(form.text(2), "Ada Moss");
    form.press(36);  // Assets Profile
    EXPECT_FALSE(d.pending());
    auto profile = d.window("Customer Assets Profiles");
    EXPECT_EQ(profile.control(12).def.text, "Printers");  // this program's printer button
    profile.press(6);                                  // Workstations
    EXPECT_EQ(d.window("Update Workstation Profiles").cell(1, 1, 1), "PC-A");
    EXPECT_FALSE(d.pending());
}

// ---------------------------------------------------------------- referential integrity

class SystmRules : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();  // no use left counted by a program run before
        // RIUPDATE and RIDELETE are given a table but no rules, so this program's rules have to be
        // in place before a test calls them.
        ri::install_rules(vlmsystm::ri_rules());
    }
    testsupport::TempWorkspace ws;
    // Declared after the workspace and so destroyed before it: the program is gone by the time its
    // directory is removed.
    Driver d;
};

// Comparing with an empty list, rather than asking whether it is empty, prints the faults found
// when the test fails.
TEST(SystmRuleTable, IsSound) { EXPECT_EQ(ri::check_rules(vlmsystm::ri_rules()), std::vector<std::string>{}); }

// The profile form passes 0: warning 15, and the other station's version shown.
TEST_F(SystmRules, AProfileSavedMeanwhileByAnotherStationIsReReadAfterWarningFifteen) {
    // Starts at a value the test does not expect, so a body that returns early cannot pass for a
    // finished update.
    std::int32_t result = -1;
    std::string after;
    d.start([&] {
        rifix::Open open{&FILESYSM};
        rt::Table& t = rt::table(FILESYSM);
        t.clear();
        SYS->SYSID = 4;
        SYS->SYSNAME = "PAYROLL";
        SYS->CMPNAME = "OURS";
        t.add();
        // The other station writes between this one's add and its update: the stored company goes
        // from "OURS" to "THEIRS" while this record is about to say "MINE". A failed assertion
        // here leaves only the lambda; the checks after it still run.
        ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(SYS.SYSNAME, "PAYROLL", SYS.CMPNAME, "THEIRS")), 0);
        SYS->CMPNAME = "MINE";
        result = ri::RIUPDATE(FILESYSM, 0);
        after = SYS->CMPNAME.str();
    });
    // The body waits inside RIUPDATE until this box is answered, so result and after are filled in
    // only from here on.
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(result, 2);
    // Neither "OURS" nor "MINE": the refused change is dropped and the record holds what the other
    // station stored.
    EXPECT_EQ(after, "THEIRS");
}

TEST_F(SystmRules, AnAssignmentIsNotUpdatedWhileAnotherStationHoldsTheTable) {
    std::int32_t result = -1;
    std::string stored;
    d.start([&] {
        rifix::Open open{&FILEHBAS};
        rt::Table& t = rt::table(FILEHBAS);
        t.clear();
        HBA->DEVNAME = "PC-7";
        HBA->SYSNAME = "PAYROLL";
        t.add();
        const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILEHBAS", "4000"});
        // The update must not be tried until the other process really has the table; without this
        // wait it could get in first and succeed.
        ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
        HBA->SYSNAME = "LEDGER";
        result = ri::RIUPDATE(FILEHBAS, 0);
        // The holder has to be finished before the table is read again.
        rifix::wait_peer(holder);
        // The record still says "LEDGER" after the refused update, so it is cleared and the row
        // read back from the table to see what was really stored.
        t.clear();
        t.set();
        t.next();
        stored = HBA->SYSNAME.str();
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Transaction Framing Error");
    EXPECT_NE(box.text.find("update transaction on FILEHBAS"), std::string::npos) << box.text;
    // 1 means the transaction could not be started, as against 2 for a record changed elsewhere
    // and 0 for success.
    EXPECT_EQ(result, 1);
    EXPECT_EQ(stored, "PAYROLL");
}

// No rule of this program reaches another table: the department goes alone.
TEST_F(SystmRules, ADepartmentIsDeletedWithoutTouchingItsCustomers) {
    std::int32_t result = -1;
    std::vector<std::string> customers;
    std::int64_t departments = -1;
    d.start([&] {
        rifix::Open open{&FILEDEPT, &FILECSDB};
        rt::Table& dept = rt::table(FILEDEPT);
        dept.clear();
        DEP->DNUM = 3;
        DEP->DNAME = "ACCOUNTS";
        dept.add();
        // The customer refers to department 3 by number and by name, so a rule that cascaded,
        // cleared or restricted would have something to act on.
        rt::Table& cust = rt::table(FILECSDB);
        cust.clear();
        CDB->CNUM = 1;
        CDB->CNAME = "ANNE";
        CDB->DNUM = 3;
        CDB->DNAME = "ACCOUNTS";
        cust.add();
        result = ri::RIDELETE(FILEDEPT);
        departments = rifix::count(FILEDEPT);
        // Read after the deletion, with the department's name joined to the customer's, so that a
        // lost row and a blanked department would both show.
        cust.set();
        for (cust.next(); rt::table_error() == rt::code::none; cust.next())
            customers.push_back(CDB->CNAME.str() + "/" + CDB->DNAME.str());
    });
    // A restricting rule would have raised a box and left the body waiting in it.
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(result, 0);
    EXPECT_EQ(departments, 0);
    EXPECT_EQ(customers, std::vector<std::string>{"ANNE/ACCOUNTS"});
}

}  // namespace
