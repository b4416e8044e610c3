// vlmservc driven as a person uses it: the start-up checks, the sign-on and
// the workstation's log-on record, the notification hook, the schedule
// right, the menus and the exit.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <set>
#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/programs/seed.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"
#include "tests/programs/registry_check.h"

namespace {

using rt::testing::Driver;
using namespace std::chrono_literals;
namespace logon = services::logon;

constexpr const char* kFrame = vlmservc::kFrameTitle;

class Servc : public ::testing::Test {
protected:
    // The environment belongs to the process, so a token that an earlier test put there with
    // setenv would still be set here and could sign its user on without a dialogue. It is removed
    // before anything starts. The workspace is a member and so already exists when this runs, and
    // it outlives the drivers, which are locals of the test bodies.
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        site::prepare();
    }
    testsupport::TempWorkspace ws;
};

// The number the frame gives a menu item or toolbar button of that title.
int number_of(const char* title, int nth = 1) {
    // Entry i of the list has the number -(i + 1): the first is -1, the third -3. The && leaves
    // nth alone until a title matches, so nth = 2 passes over the first match and returns the
    // second. Without a match the test is marked failed and goes on with 0, which is no entry's
    // number.
    const auto list = vlmservc::actions();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].title == title && --nth == 0) return -static_cast<int>(i + 1);
    ADD_FAILURE() << "no " << title;
    return 0;
}

bool menus_enabled(Driver& d) {
    // The first entry stands for the whole menu here. A frame that has no item -1 counts as not
    // enabled, so the check cannot pass on a frame without its menu.
    rt::Window* w = d.window(kFrame).window();
    return w->menu_item(-1) && !w->menu_item(-1)->disabled;
}

// The start-up checks, in their order: each case breaks one table more.
TEST(ServcStartUp, EachMissingTableEndsTheProgramWithItsMessageInOrder) {
    struct Case {
        const char* empty;
        const char* text;
    };
    const Case cases[] = {
        {"FILEUSER", "User Database Error"},
        {"FILESTUP", "Company Database Error"},
        {"FILEDEPT", "Create Department Database"},
        {"FILECTSS", "Create Systems Support Database"},
    };
    // Each case empties its table and all that come after it.
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        SCOPED_TRACE(cases[n].text);
        // A round needs a workspace of its own, because the tables emptied in the round before
        // must not carry over. That is why this is a plain TEST and not one on the fixture, whose
        // single workspace would serve all four rounds.
        testsupport::TempWorkspace ws;
        site::prepare();
        // Emptying the later tables too is what proves the order. With n = 1, FILESTUP, FILEDEPT
        // and FILECTSS are all empty, and still the one message expected is "Company Database
        // Error".
        for (std::size_t m = n; m < std::size(cases); ++m) site::empty_table(cases[m].empty);
        Driver d;
        site::start(d);
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, cases[n].text);
        EXPECT_EQ(box.icon, rt::Icon::Information);
        EXPECT_EQ(d.beeps(), 1);
        EXPECT_TRUE(d.ended());
        EXPECT_FALSE(d.has_window(logon::kTitle));
        EXPECT_TRUE(site::logons().empty());
    }
}

TEST_F(Servc, AUserWithoutTheHelpDeskRightIsRefusedAndThreeRefusalsEndTheProgram) {
    site::user(2, "CLERK", "Clerk1", "Clerk", " ");
    Driver d;
    site::start(d);
    EXPECT_FALSE(menus_enabled(d));
    EXPECT_EQ(d.window(logon::kTitle).window()->def().icon, "VLMCSERV.ICO");
    for (int attempt = 1; attempt <= 3; ++attempt) {
        // The second attempt gives a name that is not in the user table, the first and third a
        // known user without the right. The messages differ, but both kinds of refusal count
        // towards the same three.
        site::sign_on(d, attempt == 2 ? "NOBODY" : "CLERK", "Clerk1");
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, attempt == 2 ? "Invalid User/Password" : "Unauthorized Access");
        EXPECT_EQ(box.icon, rt::Icon::Information);
    }
    EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
    EXPECT_TRUE(site::logons().empty());  // a failed sign-on writes no record
}

TEST_F(Servc, EachSignOnLeavesOneLogOnRecordAndTheExitSignsItOff) {
    site::user(2, "TECH", "Tech1", "Technician", "1");
    // Declared outside the block because the second run compares its log-on and log-off dates with
    // it after the first driver is gone.
    rt::Date today = 0;
    {
        Driver d;
        today = rt::today();
        site::start(d);
        EXPECT_NE(SYS_DATE, 0);  // the sign-on window is open
        site::enter(d, "VLMAN", "Secret1");
        EXPECT_TRUE(menus_enabled(d));
        EXPECT_EQ(SYS_DATE, today);
        d.window(kFrame).menu({"File", "Exit"});
        EXPECT_TRUE(d.ended());
    }
    // The second run works on the tables the first one left. VLMAN has signed on and off by then,
    // yet one record is expected after TECH signs on, so a sign-on must not add its record to that
    // of the run before.
    Driver d;
    site::start(d);
    site::enter(d, "TECH", "Tech1");
    auto records = site::logons();
    ASSERT_EQ(records.size(), 1u);
    // A copy, not a reference: records is assigned again after the exit, and the log-on date and
    // time read here are still needed then to show that signing off keeps them.
    site::Logon on = records[0];
    EXPECT_EQ(on.wksname, "CUSTOMER SERVICE");
    EXPECT_EQ(on.comments, "LOGGED ON");
    EXPECT_EQ(on.usrnum, 2);
    EXPECT_EQ(on.userid, "TECH");
    EXPECT_EQ(on.usrname, "Technician");
    EXPECT_EQ(on.logdate, today);
    EXPECT_NE(on.logtime, 0);
    EXPECT_EQ(on.wksid, "");
    EXPECT_EQ(on.usrid, "");
    // The sign-off stamps and the user stamps are still zero at log-on, so one sum covers all
    // four. After the exit the two off fields are the ones that must have been filled.
    EXPECT_EQ(on.offdate + on.offtime + on.usrdate + on.usrtime, 0);

    d.window(kFrame).menu({"File", "Exit"});
    ASSERT_TRUE(d.ended());
    records = site::logons();
    ASSERT_EQ(records.size(), 1u);
    const site::Logon& off = records[0];
    EXPECT_EQ(off.comments, "LOGGED OFF");
    EXPECT_EQ(off.wksname, "");
    EXPECT_EQ(off.usrname, "Technician");
    EXPECT_EQ(off.userid, "TECH");
    EXPECT_EQ(off.logdate, on.logdate);
    EXPECT_EQ(off.logtime, on.logtime);
    EXPECT_EQ(off.offdate, today);
    EXPECT_NE(off.offtime, 0);
}

TEST_F(Servc, AMissingLogOnTableIsCreatedAndReceivesTheRecord) {
    // With the table dropped, the sign-on itself has to create it before it can write. The record
    // is then read back with the same values as in a table that was there from the start.
    site::workstation_sql("DROP TABLE ILNDLGCL");
    Driver d;
    site::start(d);
    site::enter(d);
    const auto records = site::logons();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].userid, "VLMAN");
    EXPECT_EQ(records[0].comments, "LOGGED ON");
}

// The hand-over from another program's half: a fresh token for the user.
std::string hand_over() {
    Driver admin;
    // Starts as false so that the expectation below also fails if the driver never runs the
    // lambda. The token is not returned by the call; it is read from the environment of the
    // program that the driver recorded as started. With no such program the result is an empty
    // string, which avoids indexing an empty list.
    bool ok = false;
    admin.start([&] { ok = services::handover::hand_over("vlmservc") == services::handover::Outcome::HandedOver; });
    EXPECT_TRUE(ok);
    if (admin.programs().empty()) return {};
    return admin.programs()[0].env_value(services::handover::kEnvironment);
}

TEST_F(Servc, AHandedOverUserIsSignedOnWithoutADialogueAndLogged) {
    site::user(2, "TECH", "Tech1", "Technician", "1");
    // The session has to be there before the token is made: hand_over is given the name of the
    // program and no user, so TECH must come from what is already stored.
    site::session("TECH");
    setenv(services::handover::kEnvironment, hand_over().c_str(), 1);
    Driver d;
    site::start(d);
    EXPECT_FALSE(d.has_window(logon::kTitle));
    d.advance(5000ms);
    EXPECT_TRUE(menus_enabled(d));
    const auto records = site::logons();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].userid, "TECH");
    EXPECT_EQ(records[0].usrname, "Technician");
    EXPECT_EQ(records[0].usrnum, 2);
    ASSERT_EQ(seed::sessions().size(), 1u);
    EXPECT_EQ(seed::sessions()[0].usrgrp2, "N");
}

TEST(ServcHandOver, AStaleTokenOrAHandedOverUserWithoutTheRightGetsTheDialogue) {
    for (bool stale : {true, false}) {
        SCOPED_TRACE(stale ? "stale" : "no right");
        testsupport::TempWorkspace ws;
        // Repeated in the loop because the first round leaves its token in the environment, and
        // hand_over in the second round must not run with it.
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        site::user(2, "CLERK", "Clerk1", "Clerk", " ");
        site::session(stale ? "VLMAN" : "CLERK");
        std::string token = hand_over();
        // In the stale round the token made by hand_over is thrown away and replaced by one issued
        // with -1. VLMAN signs on without trouble elsewhere, so there the refusal comes from the
        // token; in the other round the token is fresh and CLERK's missing right is the cause.
        if (stale) token = services::handover::issue("VLMAN", -1);
        setenv(services::handover::kEnvironment, token.c_str(), 1);
        Driver d;
        site::start(d);
        EXPECT_TRUE(d.has_window(logon::kTitle));
        EXPECT_TRUE(site::logons().empty());
    }
}

// Starts of notify on the virtual clock: none with "Auto Notify" blank, one
// a minute of idle time with it set, the sign-on window open or not.
TEST_F(Servc, TheNotificationProgramStartsEveryMinuteOnlyWhileAutoNotifyIsSet) {
    {
        Driver d;
        site::start(d);
        site::enter(d);
        d.advance(10min);
        EXPECT_TRUE(d.programs().empty());
    }
    site::set_auto_notify("1");
    {
        Driver d;
        site::start(d);
        d.advance(3min);  // the sign-on still waits
        // The list of started programs grows over the driver's life: three idle minutes before the
        // sign-on give three, and two more after it make the five expected below. The sign-on
        // neither restarts the count nor adds a start of its own.
        ASSERT_EQ(d.programs().size(), 3u);
        EXPECT_EQ(d.programs()[0].program(), vlmservc::kNotifyProgram);
        site::enter(d);
        d.advance(2min);
        EXPECT_EQ(d.programs().size(), 5u);
    }
    site::set_auto_notify(" ");
    Driver d;
    site::start(d);
    site::enter(d);
    d.advance(10min);
    EXPECT_TRUE(d.programs().empty());
}

// A notify that is not there is said once, naming it and how to build it,
// however many idle minutes pass.
TEST_F(Servc, AMissingNotificationProgramIsSaidOnceWithTheCommandThatBuildsIt) {
    site::set_auto_notify("1");
    Driver d;
    site::start(d);
    site::enter(d);
    d.refuse_program_starts();
    d.advance(1min);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_NE(box.text.find("notify"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("--target notify"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("scripts/run vlmservc"), std::string::npos) << box.text;
    // The message has been answered by now, so this count includes it. Five more idle minutes
    // would bring five more attempts, and an unchanged count shows that none of them put up
    // another box.
    const std::size_t boxes = d.shown().size();
    d.advance(5min);
    EXPECT_EQ(d.shown().size(), boxes);
    EXPECT_TRUE(d.window(kFrame).usable());
}

// The schedule, from the menu and from the toolbar, needs the signed-on
// user's own supervisor flag as the user table holds it now.
TEST_F(Servc, TheScheduleIsRefusedWithoutTheSupervisorFlagOnEveryPath) {
    site::user(2, "TECH", "Tech1", "Technician", "1", " ");
    const int menu = number_of("Update Support Schedule");
    const int tool = number_of("Systems Support Schedule");
    // Both helpers press the entry by its number, so one check serves the menu item and the
    // toolbar button. The allowed one closes the schedule again, otherwise a window left from the
    // first press would make the second look successful.
    auto refused = [](Driver& d, int n) {
        d.window(kFrame).press(n);
        auto box = d.answer_message(rt::button::Ok);
        return box.title == "Access Error" && box.text == "Unauthorized Access" &&
               box.icon == rt::Icon::Information;
    };
    auto allowed = [](Driver& d, int n) {
        d.window(kFrame).press(n);
        const bool opened = d.has_window("Update Systems Support Schedule");
        if (opened) d.window("Update Systems Support Schedule").close();
        return opened;
    };
    {
        Driver d;
        site::start(d);
        site::enter(d, "TECH", "Tech1");
        // A supervisor signed on at this workstation in another program lends nothing.
        site::session("VLMAN");
        EXPECT_TRUE(refused(d, menu));
        EXPECT_TRUE(refused(d, tool));
        // The flag is changed while TECH stays signed on. Access has to follow at the next press,
        // first granted and then withdrawn, which a flag remembered from the sign-on would not do.
        site::set_user_flags("TECH", "1", "1");
        EXPECT_TRUE(allowed(d, menu));
        EXPECT_TRUE(allowed(d, tool));
        site::set_user_flags("TECH", "1", " ");
        EXPECT_TRUE(refused(d, tool));
    }
}

TEST_F(Servc, EveryMenuItemAndButtonStartsItsProcedureOrSaysItIsToComeAndCloseAllIsDisabled) {
    Driver d;
    site::start(d);
    site::enter(d);
    auto frame = d.window(kFrame);
    rt::Window* w = frame.window();
    const int close_all = number_of("Close All Windows");
    EXPECT_TRUE(w->menu_item(close_all)->disabled);
    int placeholders = 0;
    // Entries are numbered downwards without gaps, so the walk ends at the first number that is
    // neither a menu item nor a button. Headings with items below them, standard actions and the
    // disabled Close All are passed over, as pressing them starts no procedure.
    for (int n = -1; w->menu_item(n) || w->tool_button(n); --n) {
        auto* m = w->menu_item(n);
        if (m && (!m->items.empty() || m->action != rt::StdAction::None || n == close_all)) continue;
        frame.press(n);
        if (auto shown = d.pending(); shown && shown->title == "Not Available") {
            ++placeholders;
            d.answer_message(rt::button::Ok);
        }
        // What did start (a list, the caches, the title card) is closed again.
        for (const std::string& title : d.titles())
            if (title != kFrame) d.window(title).close();
        ASSERT_FALSE(d.pending()) << d.pending()->title << ": " << d.pending()->text;
    }
    // Counted by entry and not by procedure: a placeholder that both a menu item and a toolbar
    // button start adds two, just as the loop above meets its message twice.
    int expected = 0;  // the menu items and toolbar buttons whose procedure is still to come
    for (const services::FrameAction& a : vlmservc::actions())
        if (a.procedure)
            for (const services::Placeholder& p : vlmservc::registry().placeholders()) expected += p.name == a.procedure;
    EXPECT_EQ(placeholders, expected);
}

TEST(ServcRegistry, EveryNameTheFrameStartsResolvesAndEveryPlaceholderIsNamed) {
    registry_check::expect_complete(vlmservc::registry(), vlmservc::actions());
}

TEST(ServcTables, TheRegisteredTablesCarryTheirStructureVersions) {
    const auto tables = vlmservc::tables();
    ASSERT_EQ(tables.size(), 46u);
    const std::set<std::string_view> six{"FILESWWK"}, five{"FILEDEVC", "FILEPRTR", "FILESWNT"},
        three{"FILECUST", "FILEINAS"}, two{"FILECSDB", "FILEMNTR", "FILEMODM", "FILETMUR", "FILEWKST"},
        zero{"FILECSAS", "FILECSPF", "FILECTSS", "FILEDPAS", "FILEHBAS",
             "FILEPRDT", "FILERRHW", "FILERRSW", "FILESSDB", "FILEVNDR"};
    std::string_view previous;
    for (const rt::TableDecl* t : tables) {
        const std::string_view label = t->label();
        // Strictly less, so a table registered twice fails as well as one out of order. The empty
        // starting value sorts before the first label.
        EXPECT_LT(previous, label);  // in the order of their labels
        previous = label;
        // A label in none of the sets must have version 1. The sets name 21 labels, which leaves
        // 25 of the 46 tables to this default, and a new table falls under it until it is added to
        // a set.
        const int version = six.count(label) ? 6 : five.count(label) ? 5 : three.count(label) ? 3
                            : two.count(label) ? 2 : zero.count(label) ? 0 : 1;
        EXPECT_EQ(t->version(), version) << label;
    }
}

}  // namespace
