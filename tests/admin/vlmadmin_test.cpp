// vlmadmin driven as a person uses it: the version check and upgrade pass
// before the sign-on, the sign-on, the frame's supervisor checks and the
// start of the other programs with the signed-on user.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <tuple>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/ui/report.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/checkopen_fixture.h"
#include "tests/programs/seed.h"
#include "tests/support/tempdir.h"
#include "tests/support/tables.h"
#include "tests/programs/sign_on.h"

namespace {

using seed::sign_on;
using seed::signed_on;

using rt::testing::Driver;
namespace logon = services::logon;
namespace pw = ui::progresswindow;
using namespace std::chrono_literals;

// Taken from the program itself, so a changed frame title needs no change here; the title of the
// pass is a literal and does.
constexpr const char* kFrame = vlmadmin::kFrameTitle;
constexpr const char* kPass = "Processing Records";

// init must come before the driver starts the program. The call returns once the program waits for
// its user or its timer, so a test can look at the windows straight away.
void start(Driver& d) {
    vlmadmin::init();
    d.start(vlmadmin::_main);
}



using testsupport::opened;

// A user with the administration and supervisor flags given.
void user(int number, const char* id, const char* password, const char* adm, const char* spr) {
    // The seeded record is read back by its user id and rewritten with the two flags. In these
    // tests "1" grants a flag and a blank withholds it.
    seed::user(number, id, password, id, " ");
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USERID = id;
    t.get(USR_UN_KEY);
    USR->ADMGRP = adm;
    USR->SPRGRP = spr;
    t.put();
    t.close();
}

// The record must be read by its key first, because erase removes the one that was read. Used to
// take a user away while he is signed on.
void delete_user(const char* id) {
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USERID = id;
    t.get(USR_UN_KEY);
    t.erase();
    t.close();
}

// The pass reads these records, so their number decides how long it lasts: none ends it at once,
// 300 take several timer events.
void archived_tickets(int count) {
    rt::Table& t = opened(FILECLPT);
    for (int i = 1; i <= count; ++i) {
        t.clear();
        CLP->SUPNUM = i;
        CLP->CUSTNAME = "Customer";
        t.add();
    }
    t.close();
}

// What one reading of FILEDISC shows: how many records there are, and the marker and interval of
// the last. An empty table leaves the initial values.
struct Disc {
    int records = 0;
    std::string last_marker;
    int last_interval = 0;
};
Disc disc() {
    Disc out;
    rt::Table& t = opened(FILEDISC);
    t.set();
    // The first next comes before the first check, so an empty table never enters the loop. With
    // "Settings", 0 followed by a marker with 15, the result is two records and interval 15.
    for (t.next(); rt::table_error() == 0; t.next()) {
        ++out.records;
        out.last_marker = DIS->STRING5.str();
        out.last_interval = DIS->INTERVAL;
    }
    t.close();
    return out;
}

// Adds a record as an earlier start would have left it. Calling it twice gives a table in which
// just one of the records is a version marker.
void old_marker(const char* marker, int interval) {
    rt::Table& t = opened(FILEDISC);
    t.clear();
    DIS->STRING5 = marker;
    DIS->INTERVAL = static_cast<std::int16_t>(interval);
    t.add();
    t.close();
}

// Looks through the windows opened so far, so it still answers true after the pass has closed. It
// compares the title in the definition, "Progress...", which is not the "Processing Records" the
// window shows while it runs.
bool pass_opened(const Driver& d) {
    for (const rt::WindowDef& w : d.opened_windows())
        if (w.title == "Progress...") return true;
    return false;
}

// Menu items have negative numbers and -1 is the first, which stands here for the whole menu. A
// missing item counts as not enabled.
bool menus_enabled(Driver& d) {
    rt::Window* w = d.window(kFrame).window();
    return w->menu_item(-1) && !w->menu_item(-1)->disabled;
}

class Admin : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so a token set by one test would still be
    // there for the next.
    void SetUp() override { unsetenv(services::handover::kEnvironment); }
    testsupport::TempWorkspace ws;
};

// ---------------------------------------------------------------- version and upgrade pass

TEST_F(Admin, AFirstStartStoresTheMarkerAndRunsThePassBeforeTheSignOnTheSecondDoesNot) {
    // Stores the user and company without which the start-up check would end the program before
    // the sign-on.
    seed::first_run();
    archived_tickets(3);
    {
        Driver d;
        start(d);
        auto pass = d.window(kPass);
        EXPECT_FALSE(d.has_window(logon::kTitle));
        // Three tickets are few, yet the pass is unfinished: it works in timer events, and the
        // driver's clock moves only when advance is called.
        EXPECT_NE(pass.text(pw::PCTTEXT), "Process Completed");
        EXPECT_EQ(disc().records, 1);  // stored before the pass
        EXPECT_EQ(disc().last_marker, vlmadmin::kVersionMarker);
        d.advance(100ms);
        EXPECT_FALSE(d.has_window(kPass));
        EXPECT_EQ(GLOBALRESPONSE, 1);  // the read completed
        EXPECT_TRUE(d.has_window(logon::kTitle));
        // The sign-on window is open but nobody has signed on, so the frame's menus must still be
        // disabled.
        EXPECT_FALSE(menus_enabled(d));
    }
    // The first driver has gone out of scope, so this is a new start that finds the marker in the
    // same workspace.
    Driver again;
    start(again);
    EXPECT_FALSE(pass_opened(again));
    EXPECT_TRUE(again.has_window(logon::kTitle));
}

TEST_F(Admin, AnOlderMarkerIsRewrittenInItsRecordAndThePassRuns) {
    seed::first_run();
    // A record that is no version marker comes first, to show that the program picks the right one
    // to rewrite.
    old_marker("Settings", 0);
    old_marker("MVLM98 V1R5", 15);
    Driver d;
    start(d);
    EXPECT_TRUE(pass_opened(d));
    const Disc after = disc();
    // Two records, not three: the marker was replaced where it stood. The interval of 15 shows
    // that the rest of its record was kept.
    EXPECT_EQ(after.records, 2);
    EXPECT_EQ(after.last_marker, vlmadmin::kVersionMarker);
    EXPECT_EQ(after.last_interval, 15);
}

// An empty FILECLPT: the window opens and closes at once, and the tables
// the pass opens are still converted.
TEST_F(Admin, AnEmptyReadStillConvertsAnOlderTable) {
    seed::first_run();
    fixture::store_former_devices("Basement rack");
    Driver d;
    start(d);
    EXPECT_TRUE(pass_opened(d));
    // No time has been advanced: with nothing to read, the pass ends within the start itself.
    EXPECT_FALSE(d.has_window(kPass));
    EXPECT_TRUE(d.has_window(logon::kTitle));
    // Converted: the former field is read under its new name.
    rt::Table& t = opened(FILEDEVC);
    t.set();
    t.next();
    EXPECT_EQ(t.field(DEV.TYPE).text(), "Basement rack");
    t.close();
}

TEST_F(Admin, ACancelledPassIsNotRunAgain) {
    seed::first_run();
    archived_tickets(40);
    {
        Driver d;
        start(d);
        // After Cancel the sign-on follows at once. The marker was stored before the pass began,
        // which is why the second start does not open it again.
        d.window(kPass).press(pw::CANCEL);
        EXPECT_FALSE(d.has_window(kPass));
        EXPECT_TRUE(d.has_window(logon::kTitle));
    }
    Driver again;
    start(again);
    EXPECT_FALSE(pass_opened(again));
}

// A batch is counted in bytes (at least 1000 a timer event), and the
// percentage shown climbs to 100, never past it.
TEST_F(Admin, ThePercentageClimbsByBatchesOfBytesAndNeverPassesAHundred) {
    seed::first_run();
    archived_tickets(300);
    Driver d;
    start(d);
    auto pass = d.window(kPass);
    std::vector<std::string> shown;
    // The text is sampled before each step of 10 ms, so the first sample is what the window shows
    // before any timer event.
    while (d.has_window(kPass)) {
        shown.push_back(pass.text(pw::PCTTEXT));
        d.advance(10ms);
        // Stops a pass that never ends: the test gives up at the fiftieth sample instead of
        // looping for ever.
        ASSERT_LT(shown.size(), 50u);
    }
    // With only one or two samples the climb would be proved by next to nothing.
    ASSERT_GE(shown.size(), 3u);  // several events
    int last = -1;
    for (const std::string& s : shown) {
        // This text has no number in it; atoi would make it 0 and the climb would seem to fall
        // back.
        if (s == "Process Completed") continue;
        const int pct = std::atoi(s.c_str());
        EXPECT_LE(pct, 100) << s;
        // Equal values are allowed, since a step may pass without moving the percentage. Starting
        // from -1 lets a first reading of 0 through.
        EXPECT_GE(pct, last) << s;
        last = pct;
    }
    // At least one real percentage above zero must have been seen, or the loop would have compared
    // nothing but zeros.
    EXPECT_GT(last, 0);
    EXPECT_EQ(GLOBALRESPONSE, 1);
}

TEST_F(Admin, WithNoUserThePassRunsFirstThenTheProgramEnds) {
    // Nothing is seeded, so the user table is empty and the start-up check fails.
    Driver d;
    start(d);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "User Database Error");
    EXPECT_TRUE(pass_opened(d));
    // The marker is stored although the program then ends, as storing it comes before the check.
    EXPECT_EQ(disc().last_marker, vlmadmin::kVersionMarker);
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(d.has_window(logon::kTitle));
}

// The start-up check's box has the information icon, as every box of this
// program's frame.
TEST_F(Admin, TheStartUpCheckShowsItsBoxWithTheInformationIcon) {
    // The order of the two cases matters because they share one workspace: the first needs an
    // empty user table, and the second then adds the user and blanks the company.
    for (const bool company_only : {false, true}) {
        SCOPED_TRACE(company_only);
        if (company_only) {
            seed::first_run();
            seed::blank_company();
        }
        Driver d;
        start(d);
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.text, company_only ? "Company Database Error" : "User Database Error");
        EXPECT_EQ(box.icon, rt::Icon::Information);
        EXPECT_EQ(d.beeps(), 1);
        EXPECT_TRUE(d.ended());
    }
}

// ---------------------------------------------------------------- sign-on

TEST_F(Admin, WithoutTheAdministrationFlagThreeTriesEndTheProgram) {
    seed::first_run();
    // The supervisor flag is set and the administration flag is blank, so the refusal shows that
    // the first does not stand in for the second.
    user(2, "CLERK", "Clerk1", " ", "1");
    Driver d;
    start(d);
    // The password is right each time, and each try still costs one of the three; after the third
    // the program stops with the denial text.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        sign_on(d, "CLERK", "Clerk1");
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, "Unauthorized Access");
        EXPECT_EQ(box.icon, rt::Icon::Information);
    }
    EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
}

TEST_F(Admin, AUserIdInAnotherCaseIsNotFound) {
    seed::first_run();
    Driver d;
    start(d);
    // Only the case of the user id is wrong. The sign-on stays open after the message, so the
    // right id can follow in the same run.
    sign_on(d, "vlman", "Secret1");
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Invalid User/Password");
    signed_on(d);
    EXPECT_TRUE(menus_enabled(d));
}

// A flag and a fresh token left by another program are discarded: this
// program always asks, and afterwards the session table holds exactly the
// signed-on user, without a password, his hand-off flag as stored.
TEST_F(Admin, AHandedOverUserIsAskedForAndTheSessionHoldsExactlyTheSignedOnUser) {
    seed::first_run();
    // All that a hand-over leaves behind is put in place: the flagged session record, the token
    // and the environment variable carrying it.
    seed::session("VLMAN", "Y");
    const std::string token = services::handover::issue("VLMAN");
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    Driver d;
    start(d);
    EXPECT_TRUE(d.has_window(logon::kTitle));
    // Checked before anyone signs on, so it is the start itself that discards the old session and
    // token.
    EXPECT_TRUE(seed::sessions().empty());
    EXPECT_FALSE(std::filesystem::exists(services::handover::token_file()));
    signed_on(d);
    const auto sessions = seed::sessions();
    // An ASSERT, because the lines after it read the first element.
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].userid, "VLMAN");
    EXPECT_TRUE(sessions[0].same_as_user);
    EXPECT_EQ(sessions[0].passwrd, "");
    EXPECT_EQ(sessions[0].usrgrp2, "");
    EXPECT_EQ(COMPNAME.str(), "Acme Support");
}

// ---------------------------------------------------------------- frame

TEST_F(Admin, EveryItemStartsItsProcedureOrSaysItIsNotAvailableYet) {
    seed::first_run();
    Driver d;
    start(d);
    signed_on(d);
    auto frame = d.window(kFrame);
    rt::Window* w = frame.window();
    int placeholders = 0, started = 0;
    // Menu items and toolbar buttons share one downward numbering, so the loop goes from -1 until
    // a number is neither.
    for (int n = -1; w->menu_item(n) || w->tool_button(n); --n) {
        auto* m = w->menu_item(n);
        // Submenu headings and standard actions start no procedure and are passed over. A toolbar
        // button has no menu item, so m is null and the button is pressed.
        if (m && (!m->items.empty() || m->action != rt::StdAction::None)) continue;
        // Counted before the press, so that a start is recognised by the list having grown.
        const std::size_t programs = d.programs().size();
        frame.press(n);
        if (auto shown = d.pending(); shown && shown->title == "Not Available") {
            ++placeholders;
            d.answer_message(rt::button::Ok);
        } else if (d.programs().size() > programs) {
            ++started;
        } else {
            // Change password, the title card, the lists: closed again.
            for (const std::string& t : d.titles())
                if (t != kFrame) d.window(t).close();
        }
        // A box that none of the branches expected ends the test here, with its title and text in
        // the failure, instead of blocking the next press.
        ASSERT_FALSE(d.pending()) << d.pending()->title << ": " << d.pending()->text;
    }
    // Each menu item and toolbar button that names a placeholder said so.
    int named = 0;
    // The expected number comes from the program's own action table, so replacing a placeholder
    // with a real procedure needs no change here. Entries without a procedure are left out.
    for (const services::FrameAction& a : vlmadmin::actions())
        if (a.procedure && vlmadmin::registry().is_placeholder(a.procedure)) ++named;
    EXPECT_EQ(placeholders, named);
    EXPECT_EQ(started, 4);  // the Modules menu
}

// The Database menu reaches the shared masters: a customer of the customer
// database with its system profiles, and the vendors with a vendor's
// archived purchase requests.
TEST_F(Admin, TheDatabaseMenuReachesACustomersSystemProfilesAndTheVendors) {
    seed::first_run();
    ASSERT_TRUE(testsupport::add_row(FILECSDB, [] {
        CDB->CNUM = 1;
        CDB->CNAME = "Ada Moss";
    }));
    ASSERT_TRUE(testsupport::add_row(FILECSPF, [] {
        // The profile carries both the name and the number of the customer added above, matching
        // the record it is to be listed under.
        CPF->CNAME = "Ada Moss";
        CPF->CNUM = 1;
        CPF->SYSID = 1;
        CPF->SYSNAME = "PAYROLL";
    }));
    ASSERT_TRUE(testsupport::add_row(FILEVNDR, [] {
        VNR->VNUM = 1;
        VNR->VNAME = "Parts Inc";
    }));
    // Archived requests of this vendor and another, and one still open.
    struct Request {
        int number, vendor;
        const char* status;
    };
    // Each record tests one condition: 7 meets both, 8 belongs to another vendor and 9 is not
    // archived. Only 7 may appear.
    for (const Request& r : {Request{7, 1, "A"}, Request{8, 2, "A"}, Request{9, 1, "O"}})
        ASSERT_TRUE(testsupport::add_row(FILEPRSM, [&] {
            PSM->PRNUM = r.number;
            PSM->VNUM = r.vendor;
            PSM->VNAME = r.vendor == 1 ? "Parts Inc" : "Other";
            PSM->STATUS = r.status;
        }));
    Driver d;
    start(d);
    signed_on(d);
    auto frame = d.window(kFrame);
    frame.menu({"Database", "Customer Database"});
    auto customers = d.window("Update Customer Database");
    EXPECT_EQ(customers.cell(1, 1, 1), "Ada Moss");
    customers.press(3);  // Change
    auto form = d.active();
    EXPECT_EQ(form.text(2), "Ada Moss");
    form.press(37);  // Systems Profile
    EXPECT_FALSE(d.pending());
    auto profiles = d.window("Customer System Profiles");
    EXPECT_EQ(profiles.cell(1, 1, 1), "PAYROLL");
    // The frame's menu is used while the customer windows are still open, so they must not block
    // it.
    frame.menu({"Database", "Vendor Database"});
    auto vendors = d.window("Update Vendor Master Database");
    EXPECT_EQ(vendors.cell(1, 1, 1), "Parts Inc");
    vendors.press(3);  // Change
    auto vendor = d.active();
    EXPECT_EQ(vendor.title(), "Update System Vendors Master");
    vendor.press(30);  // Purchase Request History
    auto history = d.window("Review Purchase Request Archive");
    // An ASSERT before the cell is read. One row means that both the vendor and the status were
    // applied.
    ASSERT_EQ(history.rows(1), 1);
    // The number is shown right-aligned in six places, so 7 has five blanks before it.
    EXPECT_EQ(history.cell(1, 1, 1), "     7");
    EXPECT_FALSE(d.pending());
}

// A user without the supervisor flag reaches every other item, but the
// guarded ones say "Unauthorized Access" and start nothing.
TEST_F(Admin, TheGuardedItemsRefuseAUserWhoIsNoSupervisor) {
    seed::first_run();
    // The reverse of the sign-on test's CLERK: administration is granted and supervisor is not, so
    // he gets in and meets the guards.
    user(2, "CLERK", "Clerk1", "1", " ");
    Driver d;
    start(d);
    signed_on(d, "CLERK", "Clerk1");
    auto frame = d.window(kFrame);
    const std::vector<std::vector<std::string_view>> guarded = {
        {"Configuration", "Company Profile"},
        {"Configuration", "User Security"},
        {"Configuration", "Purge Databases", "Customer Database Purge"},
        {"Configuration", "Purge Databases", "Customer Svc/Resources Purge"},
        {"Configuration", "Purge Databases", "Inactive Support Solutions Purge"},
        {"Configuration", "Purge Databases", "Purchase Request Purge"},
        {"Configuration", "Purge Databases", "Discovery Messages Purge"},
        {"Configuration", "Export Databases"},
    };
    for (const auto& path : guarded) {
        SCOPED_TRACE(std::string(path.back()));
        const int beeps = d.beeps();
        // menu takes a braced list whose length is fixed where it is written, so paths of two and
        // three steps need separate calls.
        if (path.size() == 2) frame.menu({path[0], path[1]});
        else frame.menu({path[0], path[1], path[2]});
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, "Unauthorized Access");
        EXPECT_EQ(box.icon, rt::Icon::Information);
        // Compared with the count taken before the choice, so each refusal must beep exactly once.
        EXPECT_EQ(d.beeps(), beeps + 1);
        EXPECT_FALSE(d.pending());
    }
    // Toolbar button 1: the users list.
    int first_tool = -1;
    while (frame.window()->menu_item(first_tool)) --first_tool;
    frame.press(first_tool);
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Unauthorized Access");
    // Unguarded: the reactivations and the reports.
    frame.menu({"Configuration", "Reactivate Databases", "Reactivate Inactive Customers"});
    EXPECT_TRUE(d.has_window("Customers Activation Confirmation"));
    // Left by Cancel, so the reactivation does not run; reaching its confirmation is all that is
    // tested.
    d.window("Customers Activation Confirmation").press(7);  // Cancel
    frame.menu({"Configuration", "Reactivate Databases", "Reactivate Support Solutions"});
    EXPECT_TRUE(d.has_window("Solutions Activation Confirmation"));
    d.window("Solutions Activation Confirmation").press(7);
    frame.menu({"Configuration", "System Categories", "CPU Categories"});
    EXPECT_TRUE(d.has_window("Update CPU Categories"));
    frame.menu({"Database", "IP Address Database"});
    EXPECT_TRUE(d.has_window("Update IP Address Database"));
}

TEST_F(Admin, ASignedOnUserDeletedMeanwhileIsNoSupervisor) {
    seed::first_run();
    Driver d;
    start(d);
    signed_on(d);
    // The user is deleted after signing on, so the refusal shows that the guard reads the stored
    // user when an item is chosen and does not rely on what the sign-on found.
    delete_user("VLMAN");
    d.window(kFrame).menu({"Configuration", "Company Profile"});
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Unauthorized Access");
}

TEST_F(Admin, CloseAllWindowsLeavesTheChildWindowsOpen) {
    seed::first_run();
    Driver d;
    start(d);
    signed_on(d);
    auto frame = d.window(kFrame);
    EXPECT_EQ(frame.window()->timer(), 100);
    // Gives the frame a child window that Close All Windows could close; that it stays open is the
    // behaviour held here.
    frame.menu({"File", "Change Password"});
    frame.menu({"Windows", "Close All Windows"});
    EXPECT_TRUE(d.has_window("Change Password"));
    EXPECT_FALSE(d.pending());
}

// ---------------------------------------------------------------- modules

TEST_F(Admin, AModuleStartsTheOtherProgramWhichSignsTheUserOnWithoutADialogue) {
    seed::first_run();
    // Declared outside the block, because the token must outlive the first program's driver.
    std::string token;
    {
        Driver d;
        start(d);
        signed_on(d);
        d.window(kFrame).menu({"Modules", "Resources  and Assets Management"});
        // The driver records a program start instead of carrying it out, so the test can read the
        // name and environment the other program would have received.
        ASSERT_EQ(d.programs().size(), 1u);
        EXPECT_EQ(d.programs()[0].program(), "vlmasset");
        token = d.programs()[0].env_value(services::handover::kEnvironment);
        EXPECT_EQ(token.size(), 64u);
        ASSERT_EQ(seed::sessions().size(), 1u);
        // A hand-over has two halves, the flag in the session record and the token in the
        // environment; both are checked before the second program is started.
        EXPECT_EQ(seed::sessions()[0].usrgrp2, "Y");
    }
    // Puts the token where the started program would find it in its own environment.
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    Driver assets;
    vlmasset_init();
    assets.start(_main);
    EXPECT_FALSE(assets.has_window(logon::kTitle));
    // The title card is shown for five seconds, and the frame is checked once that time is over.
    assets.advance(5000ms);
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
    EXPECT_TRUE(assets.has_window(vlmasset::kFrameTitle));
}

TEST_F(Admin, WithoutASessionRecordTheProgramStartsWithoutAToken) {
    seed::first_run();
    Driver d;
    start(d);
    signed_on(d);
    // Removes the session after the sign-on, so there is no record to flag. The module must still
    // start, but with an empty token and no token file.
    opened(FILETMUR).empty();
    d.window(kFrame).menu({"Modules", "Customer Service Management"});
    ASSERT_EQ(d.programs().size(), 1u);
    EXPECT_EQ(d.programs()[0].program(), "vlmservc");
    EXPECT_EQ(d.programs()[0].env_value(services::handover::kEnvironment), "");
    EXPECT_FALSE(std::filesystem::exists(services::handover::token_file()));
    EXPECT_TRUE(seed::sessions().empty());
}

TEST_F(Admin, AProgramThatCannotBeStartedIsNamedAndLeavesNoFlagOrToken) {
    seed::first_run();
    Driver d;
    start(d);
    signed_on(d);
    // Set after the sign-on and before the menu choice, so the refusal meets the module's start.
    d.refuse_program_starts();
    d.window(kFrame).menu({"Modules", "Systems Configuration Management"});
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_NE(box.text.find("vlmsystm"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("could not be started"), std::string::npos) << box.text;
    // The closing quotation mark is part of the text sought, so the target must be the last word
    // of the quoted command.
    EXPECT_NE(box.text.find("--target vlmsystm\""), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("scripts/run vlmadmin"), std::string::npos) << box.text;
    EXPECT_TRUE(d.programs().empty());
    EXPECT_FALSE(std::filesystem::exists(services::handover::token_file()));
    // The session itself must survive the failed start; only the hand-off flag may not stay set,
    // since no program is there to take it up.
    ASSERT_EQ(seed::sessions().size(), 1u);
    EXPECT_NE(seed::sessions()[0].usrgrp2, "Y");
    EXPECT_TRUE(d.window(kFrame).usable());
}

}  // namespace
