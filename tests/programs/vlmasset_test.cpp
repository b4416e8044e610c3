// vlmasset driven as a person uses it: start-up checks, sign-on, the frame
// and its menu, the hand-off from another program, change of password.
#include <gtest/gtest.h>

#include <sodium.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "common/dictionary/credentials.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/password.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/frame.h"
#include "common/services/preview.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/ui/report.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"
#include "tests/programs/sign_on.h"

namespace {

using seed::sign_on;

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace logon = services::logon;
using namespace std::chrono_literals;

// Windows are looked up by their title, so the frame is found through this one constant. Where two
// windows share a title, the tests go by thread or by the active window instead.
constexpr const char* kFrame = vlmasset::kFrameTitle;

// Seeding, environment variables and a fixed clock have to be in place before this is called:
// vlmasset_init already takes the hand-over token out of the environment, and _main then runs the
// start-up checks against whatever the tables hold.
void start(Driver& d) {
    vlmasset_init();
    d.start(_main);
}


// The title card shown after a sign-on closes after five seconds.
void close_splash(Driver& d) {
    // Call this after an accepted sign-on and before using the menus. The advance is the full five
    // seconds, because a shorter one would leave the card open.
    d.advance(5000ms);
}

// Frame items are numbered downwards from -1, and item -1 stands here for the whole menu. The null
// check makes a frame without that item count as not enabled instead of being dereferenced.
bool menus_enabled(Driver& d) {
    rt::Window* w = d.window(kFrame).window();
    return w->menu_item(-1) && !w->menu_item(-1)->disabled;
}

// Common ground for the tests that run the whole program on plain data. Counted table uses and the
// environment belong to the process, not to a test, so both are reset before the test body seeds
// its own tables.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();  // no use left counted by a program run before
        // A token left over from an earlier test would be picked up by the next start and could
        // change how that start signs on.
        unsetenv(services::handover::kEnvironment);
    }
    // As a member it is built before SetUp and destroyed after the test body, so the seeding and
    // the program run both fall within its life.
    testsupport::TempWorkspace ws;
};

TEST_F(Program, FirstRunDataSignsVlmanOnAndOpensTheMenus) {
    // The arguments are the company name and VLMAN's password; both come back below, in COMPNAME
    // and in the sign-on.
    seed::first_run("Acme Support", "Secret1");
    Driver d;
    start(d);
    ASSERT_TRUE(d.has_window(kFrame));
    EXPECT_FALSE(menus_enabled(d));  // until a user has signed on
    auto login = d.window(logon::kTitle);
    EXPECT_TRUE(login.control(logon::Password).def.password);
    sign_on(d, "VLMAN", "Secret1");
    EXPECT_FALSE(d.shown().size());
    EXPECT_TRUE(d.window_of_thread(2));  // the title card, on the sign-on's thread
    close_splash(d);
    EXPECT_FALSE(d.has_window(logon::kTitle));
    EXPECT_TRUE(menus_enabled(d));
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
    // The typed password does not stay in the global user record once the sign-on is through, and
    // the session row read below holds none either.
    EXPECT_TRUE(UGP.PASSWRD.blank());
    EXPECT_EQ(COMPNAME.str(), "Acme Support");
    // One use is left, the frame's. The sign-on takes a second one while it runs and has given it
    // back by now, so a count of 2 here would mean a use was leaked.
    EXPECT_EQ(dict::USED(FILEUSER), 1);
    EXPECT_EQ(dict::USED(FILETMUR), 0);
    auto sessions = seed::sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].userid, "VLMAN");
    EXPECT_TRUE(sessions[0].same_as_user);
    EXPECT_EQ(sessions[0].passwrd, "");
    d.window(kFrame).menu({"File", "Exit"});
    EXPECT_TRUE(d.ended());
}

// One way of spoiling the data and the message it must lead to. prepare is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct StartUpCase {
    void (*prepare)();
    const char* text;
};
class StartUp : public ::testing::TestWithParam<StartUpCase> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(StartUp, StopsBeforeTheFrameOpens) {
    // The data is prepared before the driver exists, since the checks read the tables as soon as
    // the program starts.
    GetParam().prepare();
    Driver d;
    start(d);
    // Answering the box hands back its title, text and icon, so they can still be compared after
    // the program has ended.
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, GetParam().text);
    EXPECT_EQ(box.icon, rt::Icon::Exclamation);
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(d.has_window(kFrame));
    EXPECT_FALSE(d.has_window(logon::kTitle));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, StartUp,
    ::testing::Values(StartUpCase{[] {}, "User Database Error"},
                      StartUpCase{[] { seed::user_without_id(); }, "User Database Error"},
                      StartUpCase{[] {
                                      // The user data has to be good here, or the start would stop
                                      // at the user check and the company check would not be
                                      // reached.
                                      seed::first_run();
                                      seed::blank_company();
                                  },
                                  "Company Database Error"}));

// On encrypted data the owner key derives on a thread of its own while the
// frame and the sign-on window open; a derivation held back shows the order.
class EncryptedStart : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        // Set before the test body seeds, because the owner key that the tables are opened with
        // comes from this password.
        setenv("VLMAN_OWNER_PASSWORD", "Owner-7", 1);
    }
    // Runs even when a failed ASSERT has left the body early. Without it a hold still in force, or
    // the owner password, would carry over into the next test of the process.
    void TearDown() override {
        rt::crypt::testing::hold_derivations(false);
        unsetenv("VLMAN_OWNER_PASSWORD");
    }
    // A fresh start, as the program's entry point makes it, run until every
    // thread waits for the held key or for input.
    void start_held(Driver& d) {
        // Seeding has already opened the databases and derived the key. Both must be dropped, or
        // the program would find the key ready and there would be nothing to hold back.
        rt::release_databases();
        rt::crypt::testing::forget_secrets();
        // The hold has to be in force before prepare_databases, which would otherwise let the
        // derivation run through.
        rt::crypt::testing::hold_derivations(true);
        // Counted from here, after the seeding, so the tests see just the derivations of the
        // program's own start.
        derived_before = rt::crypt::derivations();
        vlmasset_init();
        rt::prepare_databases();
        d.runtime().start_program(_main);
        // Steps the runtime by hand until the sign-on window is up. The limit of 100 steps turns a
        // window that does not open into a failed expectation instead of an endless loop.
        for (int i = 0; i < 100 && !d.has_window(logon::kTitle); ++i) d.runtime().run_once();
    }
    // Lifts the hold first and then runs the threads on. In the other order they would still be
    // waiting for the key.
    void release(Driver& d) {
        rt::crypt::testing::hold_derivations(false);
        d.run();
    }
    // Value of the derivation counter at the start; the tests compare differences, because the
    // counter runs on from one test to the next.
    int derived_before = 0;
    testsupport::TempWorkspace ws;
};

TEST_F(EncryptedStart, TheSignOnWindowIsUpBeforeTheKeyIsDerived) {
    seed::first_run("Acme Support", "Secret1");
    Driver d;
    start_held(d);
    EXPECT_TRUE(d.has_window(kFrame));
    EXPECT_TRUE(d.has_window(logon::kTitle));
    EXPECT_FALSE(menus_enabled(d));
    // A derivation is under way while the count has not moved: a held one is counted when it is
    // done, not when it begins.
    EXPECT_TRUE(rt::crypt::deriving());
    EXPECT_EQ(rt::crypt::derivations() - derived_before, 0);
    EXPECT_EQ(dict::USED(FILEUSER), 0);  // nothing read yet
    release(d);
    EXPECT_EQ(dict::USED(FILEUSER), 2);  // the frame's use and the sign-on's
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    EXPECT_TRUE(menus_enabled(d));
    EXPECT_EQ(COMPNAME.str(), "Acme Support");
    ASSERT_EQ(seed::sessions().size(), 1u);
    EXPECT_EQ(seed::sessions()[0].userid, "VLMAN");
    // One derivation serves the whole run: the frame's tables, the sign-on's and the session rows
    // read by the test itself do not each cost another.
    EXPECT_EQ(rt::crypt::derivations() - derived_before, 1);
}

// A check that fails once the key is there closes both windows before its
// box, which then stands alone as on plain data.
TEST_F(EncryptedStart, AFailedCheckClosesTheWindowsBeforeItSaysWhy) {
    seed::first_run();
    seed::blank_company();
    Driver d;
    start_held(d);
    EXPECT_TRUE(d.has_window(logon::kTitle));
    release(d);
    // Stops the test here if no box came up, since the lines below need one to answer.
    ASSERT_TRUE(d.pending());
    EXPECT_FALSE(d.has_window(kFrame));
    EXPECT_FALSE(d.has_window(logon::kTitle));
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Company Database Error");
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_TRUE(d.ended());
    // The program came to its end by itself. A refused sign-on, by contrast, leaves a stop text,
    // which the tests compare with kDenied.
    EXPECT_FALSE(d.stopped());
}

// The workstation directory is checked at every start: the program stops
// when it is not a directory of this user alone.
TEST_F(Program, StopsWhenTheWorkstationDirectoryIsNotPrivate) {
    seed::first_run();
    const std::filesystem::path file = ws.path() / "not-a-directory";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is on disk before the program looks at it.
    std::ofstream(file) << "x";
    // Points the workstation directory at an ordinary file. The path exists, so the refusal comes
    // from its kind and not from its absence.
    setenv("VLMAN_LOCAL_DIR", file.c_str(), 1);
    Driver d;
    start(d);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, file.string() + " is not a directory");
    EXPECT_TRUE(d.ended());
    EXPECT_FALSE(d.has_window(kFrame));
}

// Goes through two kinds of refusal, a user id or password that does not match and a user without
// the right. Both allow two more tries and end the process at the third.
TEST_F(Program, ThirdFailedAttemptOfEachKindEndsTheProcess) {
    seed::first_run();
    seed::user(2, "CLERK", "Clerk1", "Clerk", "Y");   // no right to this program
    seed::user(3, "TECH", "Tech1", "Technician", " ");
    struct Case {
        const char* user;
        const char* password;
        const char* text;
    };
    const Case cases[] = {
        {"VLMAN", "secret1", "Invalid User/Password"},   // one letter in another case
        {"vlman", "Secret1", "Invalid User/Password"},   // user ids keep their case
        {"NOBODY", "Secret1", "Invalid User/Password"},
        {"CLERK", "Clerk1", "Unauthorized Access"},
        {"TECH", "Tech1", "Unauthorized Access"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // A driver and a start of its own for each case, so the count of failed attempts begins
        // again at zero.
        Driver d;
        start(d);
        for (int attempt = 1; attempt <= 3; ++attempt) {
            sign_on(d, c.user, c.password);
            auto box = d.answer_message(rt::button::Ok);
            EXPECT_EQ(box.title, "Access Error");
            EXPECT_EQ(box.text, c.text);
            // After the first and second refusal the sign-on window is ready again, with the user
            // id emptied and the focus on it. After the third the process has been stopped and
            // there is no window to look at.
            if (attempt < 3) {
                auto w = d.window(logon::kTitle);
                EXPECT_EQ(w.text(logon::UserId), "");
                EXPECT_EQ(w.focus(), logon::UserId);
            }
        }
        // stopped() is empty while the program runs; value_or turns that into an empty text, so a
        // missing stop shows up as a plain mismatch.
        EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
        // One beep for each refusal, three attempts in all; the stop itself adds none.
        EXPECT_EQ(d.beeps(), 3);
        EXPECT_TRUE(seed::sessions().empty());
    }
}

// Sign-on fails closed: a user without a stored hash is refused, and every
// refusal, an unknown user id's too, costs one Argon2id verification, so
// the time taken does not tell which ids exist.
TEST_F(Program, EveryRefusalCostsOneVerificationAndAUserWithoutAHashIsRefused) {
    seed::first_run();
    seed::user(2, "CLERK", "", "Clerk", "Y");   // made with a blank password: a hash of it
    seed::user(3, "TECH", "", "Technician", "1");
    ASSERT_TRUE(dict::password::remove(3));     // its credentials row lost
    struct Case {
        const char* user;
        const char* password;
        const char* text;
    };
    // The texts show how far each sign-on got. TECH and CLERK both give a blank password: TECH has
    // no hash left and fails at the password, while CLERK's matches and he is turned away for want
    // of the right.
    const Case cases[] = {
        {"VLMAN", "wrong", "Invalid User/Password"},
        {"NOBODY", "Secret1", "Invalid User/Password"},
        {"TECH", "", "Invalid User/Password"},
        {"CLERK", "", "Unauthorized Access"},  // the blank password is his
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        Driver d;
        start(d);
        // Read after the start and just before the sign-on, so that the difference holds this one
        // attempt and nothing from the seeding.
        const auto before = dict::password::verifications();
        sign_on(d, c.user, c.password);
        EXPECT_EQ(d.answer_message(rt::button::Ok).text, c.text);
        EXPECT_EQ(dict::password::verifications() - before, 1u);
        // A refused user must not stay behind in the global record, where the rest of the program
        // would take him as signed on.
        EXPECT_TRUE(UGP.USERID.blank());
    }
}

// The first-run set-up once hashed the password with the blanks typed after
// it; such a hash still signs its user on, once, and is then stored again
// from the password as every sign-on prepares it.
TEST_F(Program, AnOlderHashWithTrailingBlanksSignsOnOnceAndIsStoredAgain) {
    seed::first_run();
    // sodium_init returns 0 the first time, 1 when the library is already set up and -1 on
    // failure, so anything from 0 up will do.
    ASSERT_GE(sodium_init(), 0);
    {
        char hash[crypto_pwhash_STRBYTES];
        // The length of 5 takes in the trailing blank: four characters of password and one blank.
        // With 4 this would be an ordinary hash and the test would prove nothing.
        ASSERT_EQ(crypto_pwhash_str(hash, "abc1 ", 5, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                    crypto_pwhash_MEMLIMIT_INTERACTIVE),
                  0);
        rt::Table& t = testsupport::opened(FILECRED);
        t.clear();
        // User number 1 is VLMAN. The row is fetched by that key first, because the put below
        // writes back the row that was just read.
        CRD->USRNUM = 1;
        t.get(CRD_NR_KEY);
        ASSERT_EQ(rt::table_error(), 0);
        CRD->HASH = hash;
        t.put();
        ASSERT_EQ(rt::table_error(), 0);
        // Closed before the program starts, so that the test holds no use of the table while the
        // sign-on reads and rewrites it.
        t.close();
    }
    {
        Driver d;
        start(d);
        // A wrong password comes first: trying an older hash with blanks added must not let a
        // different password through.
        sign_on(d, "VLMAN", "abc2");
        EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Invalid User/Password");
        sign_on(d, "VLMAN", "abc1");
        close_splash(d);
        EXPECT_TRUE(menus_enabled(d));
        d.window(kFrame).menu({"File", "Exit"});
    }
    // Stored again: one verification answers, right or wrong.
    auto before = dict::password::verifications();
    // Were the older hash still stored, a wrong password would need a second try with blanks added
    // and the count would be 2.
    EXPECT_FALSE(dict::password::verify(1, "abc2"));
    EXPECT_EQ(dict::password::verifications() - before, 1u);
    before = dict::password::verifications();
    // Blanks at the end are dropped before hashing, so this is the same password as the four
    // characters alone.
    EXPECT_TRUE(dict::password::verify(1, "abc1    "));
    EXPECT_EQ(dict::password::verifications() - before, 1u);
}

// Two refusals of different kinds, a wrong password and a missing right, stay below the limit of
// three, and a good third attempt is accepted rather than counted.
TEST_F(Program, TwoFailuresThenTheRightPasswordSignOn) {
    seed::first_run();
    seed::user(2, "CLERK", "Clerk1", "Clerk", "Y");
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "wrong");
    d.answer_message(rt::button::Ok);
    sign_on(d, "CLERK", "Clerk1");
    d.answer_message(rt::button::Ok);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    EXPECT_FALSE(d.stopped());
    EXPECT_TRUE(menus_enabled(d));
}

TEST_F(Program, CancelEscapeAndACloseFromOutsideEndTheProcess) {
    // Four ways out of the sign-on, each with a fresh driver. The blocks end one program run
    // before the next begins.
    seed::first_run();
    {
        Driver d;
        start(d);
        d.window(logon::kTitle).press(logon::Cancel);
        EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
        // Cancel beeps once, whereas the two escape keys below end the process with the same text
        // and no beep.
        EXPECT_EQ(d.beeps(), 1);
    }
    for (int key : {rt::key::Esc, rt::key::CtrlEsc}) {
        Driver d;
        start(d);
        d.window(logon::kTitle).key(logon::UserId, key);
        EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
        EXPECT_EQ(d.beeps(), 0);
    }
    Driver d;
    start(d);
    d.window(logon::kTitle).close();
    EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
}

// A user handed over by another program: its half marks the session and
// starts vlmasset with the token in its environment.
std::string hand_over() {
    // Runs the other program's half under a driver of its own, which is gone by the time vlmasset
    // starts, and returns the token that vlmasset was to be given. The session must be seeded
    // beforehand, as it names the user handed over.
    Driver admin;
    bool ok = false;
    admin.start([&] { ok = services::handover::hand_over("vlmasset") == services::handover::Outcome::HandedOver; });
    EXPECT_TRUE(ok);
    EXPECT_EQ(admin.programs().size(), 1u);
    // Fatal assertions work only in functions that return nothing, so the count above is a mere
    // EXPECT and this line keeps the index below from running past an empty list. The caller then
    // gets an empty token.
    if (admin.programs().empty()) return {};
    EXPECT_EQ(admin.programs()[0].program(), "vlmasset");
    return admin.programs()[0].env_value(services::handover::kEnvironment);
}

TEST_F(Program, AFreshHandedOverTokenSignsOnWithoutADialogueOnce) {
    seed::first_run();
    seed::session("VLMAN");
    const std::string token = hand_over();
    ASSERT_EQ(token.size(), 64u);
    // Masks out everything but the rights of group and others, which must all be off. Mode 0600
    // leaves 0 and passes; 0640 leaves 040 and fails.
    EXPECT_EQ(std::filesystem::status(services::handover::token_file()).permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    {
        Driver d;
        start(d);
        EXPECT_FALSE(d.has_window(logon::kTitle));
        close_splash(d);
        EXPECT_TRUE(menus_enabled(d));
        EXPECT_EQ(UGP.USERID.str(), "VLMAN");
        // The sign-on has given back its own uses; the frame's remain.
        EXPECT_EQ(dict::USED(FILEUSER), 1);
        EXPECT_EQ(dict::USED(FILESTUP), 1);
        EXPECT_EQ(dict::USED(FILETMUR), 0);
    }
    // The token is used up by the sign-on: its file is deleted and its variable removed. That is
    // why the second start below, given the same token again, falls back to the dialogue.
    EXPECT_FALSE(std::filesystem::exists(services::handover::token_file()));
    EXPECT_EQ(std::getenv(services::handover::kEnvironment), nullptr);
    ASSERT_EQ(seed::sessions().size(), 1u);
    // The session row itself stays, but its hand-over mark no longer reads "Y", so the row cannot
    // count as a fresh hand-over again.
    EXPECT_EQ(seed::sessions()[0].usrgrp2, "N");

    // The same token a second time: the dialogue.
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    Driver again;
    start(again);
    EXPECT_TRUE(again.has_window(logon::kTitle));
}

// The token leaves the environment when the program starts, before anything
// it starts could inherit it, and still signs on.
TEST_F(Program, TheTokenLeavesTheEnvironmentBeforeAnythingStarts) {
    seed::first_run();
    seed::session("VLMAN");
    const std::string token = hand_over();
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    // Called apart from start() so that the environment can be looked at between the two steps.
    vlmasset_init();
    EXPECT_EQ(std::getenv(services::handover::kEnvironment), nullptr);
    Driver d;
    // The variable is gone by now, so the token that signs on here must have been kept by
    // vlmasset_init.
    d.start(_main);
    EXPECT_FALSE(d.has_window(logon::kTitle));
    close_splash(d);
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
}

// What is wrong with the hand-over: Stale is a token issued anew with -1, NoToken leaves the
// environment empty, Forged has the right length but other contents, and NoRight is a genuine
// token for a user who may not use this program.
enum class Refused { Stale, NoToken, Forged, NoRight };
class RefusedHandOver : public ::testing::TestWithParam<Refused> {
protected:
    void SetUp() override {
        dict::clear_program_data();  // no use left counted by a program run before
        unsetenv(services::handover::kEnvironment);
    }
    testsupport::TempWorkspace ws;
};

TEST_P(RefusedHandOver, GetsTheDialogueAndLeavesNoTokenBehind) {
    const Refused kind = GetParam();
    seed::first_run();
    seed::user(2, "CLERK", "Clerk1", "Clerk", "Y");
    seed::session(kind == Refused::NoRight ? "CLERK" : "VLMAN");
    // Done for all four kinds, so there is a real token file each time and its absence at the end
    // shows that a refusal removes it too.
    std::string token = hand_over();
    if (kind == Refused::Stale) token = services::handover::issue("VLMAN", -1);
    // As long as a real token, 64 characters, so its length cannot be the reason for the refusal.
    if (kind == Refused::Forged) token = std::string(64, 'a');
    // Without this call the variable is unset, because SetUp has removed it.
    if (kind != Refused::NoToken) setenv(services::handover::kEnvironment, token.c_str(), 1);
    Driver d;
    start(d);
    EXPECT_TRUE(d.has_window(logon::kTitle));
    EXPECT_TRUE(UGP.USERID.blank());
    EXPECT_FALSE(std::filesystem::exists(services::handover::token_file()));
    EXPECT_TRUE(seed::sessions().empty());  // emptied for the dialogue
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedHandOver,
                         ::testing::Values(Refused::Stale, Refused::NoToken, Refused::Forged, Refused::NoRight));

TEST_F(Program, AMarkWithoutAnyTokenIsNoSignOn) {
    seed::first_run();
    // No hand_over() here, so there is neither a token file nor a variable to bear the mark out.
    seed::session("VLMAN", "Y");  // a bare "Y" left in the session table
    Driver d;
    start(d);
    EXPECT_TRUE(d.has_window(logon::kTitle));
    EXPECT_TRUE(seed::sessions().empty());
}

TEST_F(Program, CloseAllWindowsClosesTheChildWindowsAndLeavesTheFrame) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    auto frame = d.window(kFrame);
    frame.menu({"File", "Change Password"});
    ASSERT_TRUE(d.has_window("Change Password"));
    frame.menu({"Windows", "Close All Windows"});
    EXPECT_FALSE(d.has_window("Change Password"));
    EXPECT_TRUE(d.has_window(kFrame));
}

// Every window of every thread closes, each thread's from the top down and
// each through its own close: a list closes after the form it waits on, a
// form with changes asks first, and one kept open keeps its list open too.
TEST_F(Program, CloseAllWindowsClosesEachListAfterItsFormAndStopsAtAFormKeptOpen) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    auto frame = d.window(kFrame);
    constexpr const char* kVendors = "Update Vendor Master Database";
    constexpr const char* kVendorForm = "Update System Vendors Master";
    constexpr const char* kCustomers = "Update Customer Database";  // its form bears the list's title
    // Leaves five windows open: the frame, then each list with its unchanged insert form. Both
    // rounds below begin from this state.
    const auto open_both = [&] {
        frame.menu({"Databases", "Vendor Database"});
        d.window(kVendors).press(2);  // &Insert
        frame.menu({"Databases", "Customer Database"});
        d.window(kCustomers).press(2);  // &Insert
        // The extra parentheses keep the commas in the braces from being read as separators
        // between the macro's arguments.
        EXPECT_EQ(d.titles(), (std::vector<std::string>{kFrame, kVendors, kVendorForm, kCustomers, kCustomers}));
    };
    open_both();
    frame.menu({"Windows", "Close All Windows"});
    EXPECT_EQ(d.titles(), std::vector<std::string>{kFrame});
    EXPECT_FALSE(d.pending());

    open_both();
    // Typing into the form is what makes it ask before closing; in the first round nothing was
    // typed and everything closed without a question.
    d.window(kVendorForm).type(2, "\u00c9quipements G\u00e9n\u00e9raux");
    frame.menu({"Windows", "Close All Windows"});
    EXPECT_EQ(d.answer_message(rt::button::No).text, "Are you sure you want to cancel?");
    // The No keeps the vendor form and the list beneath it. The customer windows are on another
    // thread and had nothing to save, so they are closed all the same.
    EXPECT_EQ(d.titles(), (std::vector<std::string>{kFrame, kVendors, kVendorForm}));
    EXPECT_TRUE(d.window(kVendorForm).usable());
    // Asked again and answered yes, the form and then its list close.
    frame.menu({"Windows", "Close All Windows"});
    d.answer_message(rt::button::Yes);
    EXPECT_EQ(d.titles(), std::vector<std::string>{kFrame});
    EXPECT_FALSE(d.pending());
}

TEST_F(Program, EveryMenuItemAndToolbarButtonStartsWhatItNamesAndTheFrameGoesOn) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    auto frame = d.window(kFrame);
    frame.menu({"Reports", "Resources Reports", "Resources Summary Analysis"});
    EXPECT_TRUE(d.has_window("Generating Report"));  // built: the summary's report runs
    frame.menu({"Windows", "Close All Windows"});
    // Every menu item and toolbar button that starts a procedure starts one
    // that exists or one of the placeholders.
    rt::Window* w = frame.window();
    int placeholders = 0;
    // Numbers run down from -1 until one is neither a menu item nor a toolbar button, which relies
    // on there being no gap between them.
    for (int n = -1; w->menu_item(n) || w->tool_button(n); --n) {
        auto* m = w->menu_item(n);
        // Headings of submenus and items with a standard action start no procedure and are passed
        // over. For a toolbar button m is null, so it is pressed in any case.
        if (m && (!m->items.empty() || m->action != rt::StdAction::None)) continue;
        frame.press(n);
        if (auto shown = d.pending(); shown && shown->title == "Not Available") {
            ++placeholders;
            d.answer_message(rt::button::Ok);
        } else {
            // Change password or the title card: closed again.
            frame.menu({"Windows", "Close All Windows"});
        }
        // A box left open would be taken for the next item's answer, so the loop stops here and
        // reports its title and text.
        ASSERT_FALSE(d.pending()) << d.pending()->title << ": " << d.pending()->text;
    }
    // Every placeholder the frame names said so once, and nothing else did.
    std::set<std::string_view> to_come;
    for (const services::Placeholder& p : vlmasset::registry().placeholders()) to_come.insert(p.name);
    // Counts actions and not distinct names: if two actions start the same placeholder, named goes
    // up by 2, matching the two boxes the loop has answered. Actions without a procedure are
    // skipped before the lookup.
    int named = 0;
    for (const vlmasset::Action& a : vlmasset::actions())
        if (a.procedure && to_come.count(a.procedure)) ++named;
    EXPECT_EQ(placeholders, named);
}

TEST_F(Program, TheDepartmentDatabaseOpensFromItsMenuItemAndViewsADepartment) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    // The test takes a use of the table for itself while it adds the row and gives it back before
    // the menu item opens the database, so the counts are as the program expects them.
    services::take_use(FILEDEPT);
    rt::Table& t = rt::table(FILEDEPT);
    t.clear();
    t.field(DEP.DNUM).set(1);
    t.field(DEP.DNAME).set("Finance");
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    services::release_use(FILEDEPT);
    d.window(kFrame).menu({"Databases", "Department Database"});
    auto list = d.window("Update Department Master Database");
    EXPECT_EQ(list.cell(1, 1, 1), "Finance");
    list.press(3);  // &View
    auto form = d.window("Update System Department Master");
    EXPECT_EQ(form.text(5), "Finance");
    form.press(2);  // Exit
    EXPECT_FALSE(d.has_window("Update System Department Master"));
    EXPECT_FALSE(d.pending());
}

TEST_F(Program, TheCustomerDatabaseOpensFromItsMenuItemAndItsToolbarButton) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    auto frame = d.window(kFrame);
    frame.menu({"Databases", "Customer Database"});
    auto list = d.window("Update Customer Database");
    list.press(2);  // &Insert
    EXPECT_EQ(d.titles().size(), 3u);  // the frame, the list and its form
    // The form bears the same title as its list, so it is reached as the active window rather than
    // by name.
    d.active().press(39);              // Exit
    list.close();
    rt::Window* w = frame.window();
    // Zero means not found, since the frame's items and buttons have negative numbers.
    int button = 0;
    for (int n = -1; w->menu_item(n) || w->tool_button(n); --n)
        if (w->tool_button(n) && w->tool_button(n)->tip == "Update Customers") button = n;
    ASSERT_NE(button, 0);
    frame.press(button);
    EXPECT_TRUE(d.has_window("Update Customer Database"));
    EXPECT_FALSE(d.pending());
}

TEST_F(Program, TheServerReportRunsFromTheReportsMenuIntoThePreview) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    // The report needs at least one server to print; with an empty table no preview would open.
    services::take_use(FILESRVR);
    rt::Table& t = rt::table(FILESRVR);
    t.clear();
    t.field(SVR.SVRNAME).set("APOLLO");
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    services::release_use(FILESRVR);
    d.window(kFrame).menu({"Reports", "Hardware Reports", "Server Report"});
    auto progress = d.window("Generating Report");
    EXPECT_EQ(progress.text(ui::progresswindow::USERSTRING), "Network Server Assets Report");
    // The report runs on a thread of its own, which is what leaves the frame usable beside it.
    EXPECT_NE(progress.thread(), d.window(kFrame).thread());
    // Lets the report go through its records; the preview is there once this time has passed.
    d.advance(10ms);
    auto preview = d.window("Report Preview");
    preview.press(reportpreview::EXITBUTTON);
    EXPECT_FALSE(d.has_window("Generating Report"));
    EXPECT_TRUE(d.window(kFrame).usable());
}

TEST_F(Program, TheInventoryListsCataloguesAndReportsAreReachedFromTheirMenuItems) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    auto frame = d.window(kFrame);
    frame.menu({"Hardware", "Hardware Inventory"});
    frame.menu({"Software", "Software Inventory"});
    EXPECT_TRUE(d.has_window("Update Hardware Inventory"));
    EXPECT_TRUE(d.has_window("Update Software Inventory"));
    frame.menu({"Hardware", "Hardware Inventory"});  // the open list is kept, no second one
    frame.menu({"Hardware", "Hardware Make/Models"});
    frame.menu({"Software", "Software Make/Titles"});
    EXPECT_TRUE(d.has_window("System Hardware Manufacturers"));
    EXPECT_TRUE(d.has_window("System Software Manufacturers"));
    // The frame, two inventory lists and two lists of manufacturers make five. A second hardware
    // list would make it six.
    EXPECT_EQ(d.titles().size(), 5u);
    frame.menu({"Windows", "Close All Windows"});

    // Just the software table gets a row, so the two reports below show both outcomes: no preview
    // for the empty hardware table, and one for software.
    services::take_use(FILEIVSW);
    rt::Table& t = rt::table(FILEIVSW);
    t.clear();
    t.field(ISW.ITMNUM).set(1);
    t.field(ISW.ITMNAME).set("Editor");
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    services::release_use(FILEIVSW);
    frame.menu({"Reports", "Hardware Reports", "Hardware Inventory"});
    d.advance(10ms);
    EXPECT_FALSE(d.has_window("Report Preview"));  // nothing to print
    frame.menu({"Reports", "Software Reports", "Software Inventory"});
    EXPECT_EQ(d.window("Generating Report").text(ui::progresswindow::USERSTRING), "Software Inventory Report");
    d.advance(10ms);
    d.window("Report Preview").press(reportpreview::EXITBUTTON);
    EXPECT_TRUE(d.window(kFrame).usable());
}

TEST_F(Program, TheInternalAssetNumbersFromTheirMenuItems) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    d.window(kFrame).menu({"Databases", "Internal Assets Database"});
    auto list = d.window("Internal Asset Number Database");
    EXPECT_NE(list.thread(), d.window(kFrame).thread());
    list.close();
    d.window(kFrame).menu({"Reports", "Internal Assets Number Report"});
    d.advance(10ms);  // an empty register: no preview, no message
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window("Report Preview"));
    EXPECT_TRUE(d.window(kFrame).usable());
}

TEST_F(Program, TheWorkstationReportDriversFromTheirMenuItems) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    // Counts among all windows opened so far, including those closed again, because the processing
    // window is gone before the test could see it. Each comparison adds 0 or 1.
    const auto processing = [&d] {
        int n = 0;
        for (const auto& w : d.opened_windows()) n += w.title == "Processing Request";
        return n;
    };
    const int before = processing();  // the start-up's own steps
    d.window(kFrame).menu({"Reports", "Hardware Reports", "Workstations by Department"});
    d.window(kFrame).menu({"Reports", "Hardware Reports", "Workstations by Customer"});
    d.advance(10ms);  // no departments or customers: the window opens and closes
    // One window for each of the two reports, on top of those the start-up had opened.
    EXPECT_EQ(processing(), before + 2);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window("Processing Request"));
    EXPECT_TRUE(d.window(kFrame).usable());
}

// The request list from its menu item and its toolbar button, once; a new
// request saved from it is listed.
TEST_F(Program, TheResourceRequestsOpenFromTheMenuAndTheToolbar) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    auto frame = d.window(kFrame);
    frame.menu({"Resources", "Update Resources Requests"});
    auto list = d.window("Update Resources Requests");
    EXPECT_NE(list.thread(), frame.thread());
    list.press(2);  // Insert
    // Taken by thread, which gives the window now in front on the list's thread, the form just
    // opened.
    auto form = d.window_of_thread(list.thread());
    // The first request in an empty table gets number 1, shown right-aligned with blanks before
    // it.
    EXPECT_EQ(form.text(2), "         1");
    form.type(9, "Ada Moss");
    form.type(17, "A monitor");
    form.press(48);  // Save: no department
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Resources Request is Incomplete");
    form.type(9, "");
    form.press(49);
    d.answer_message(rt::button::No);
    const int frame_thread = frame.thread();
    int pressed = 0;
    for (int n = -1; frame.window()->menu_item(n) || frame.window()->tool_button(n); --n)
        if (auto* b = frame.window()->tool_button(n); b && b->tip == "Update Resources Requests") {
            frame.press(n);
            ++pressed;
        }
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(d.pending());
    int lists = 0;
    for (const std::string& t : d.titles()) lists += t == "Update Resources Requests";
    // The toolbar button was pressed while the list from the menu was still open; a second list
    // would make this 2.
    EXPECT_EQ(lists, 1);  // the open list is not opened again
    EXPECT_TRUE(d.window_of_thread(frame_thread).usable());
}

TEST_F(Program, ThePurchaseRequestsOpenFromTheMenuAndTheToolbarWithTheirFormAndItemForm) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    {
        // The braces bound the life of uses, so the test's hold on both tables is over before the
        // program opens them from the menu.
        services::TableUses uses{&FILEPRSM, &FILEPRDT};
        rt::Table& h = rt::table(FILEPRSM);
        h.clear();
        PSM->PRNUM = 5;
        PSM->VNAME = "Parts Depot";
        PSM->PDATE = 1;
        PSM->STATUS = "O";
        h.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        rt::Table& i = rt::table(FILEPRDT);
        i.clear();
        // The item belongs to the header above through the same request number, 5; with another
        // number the form's list would be empty.
        PDT->PRNUM = 5;
        PDT->ITMNAME = "Cable";
        PDT->STATUS = "O";
        i.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    auto frame = d.window(kFrame);
    constexpr const char* kTitle = "Update Purchase Requests";  // the list's and the form's
    frame.menu({"Resources", "Update Purchase Requests"});
    auto list = d.window(kTitle);
    list.press(2);  // Change
    auto form = d.window_of_thread(list.thread());
    // List and form share one title, so comparing the windows themselves is what shows that a form
    // has opened over the list.
    ASSERT_NE(form.window(), list.window());
    EXPECT_EQ(form.cell(35, 1, 1), "Cable");
    form.press(36);  // the item's Change
    auto item = d.window_of_thread(list.thread());
    EXPECT_EQ(item.title(), "Update Purchase Request Item");
    // The item form has to go before the form beneath it is used again. Neither was changed, so
    // neither exit may ask anything.
    item.press(31);  // Exit
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    form.press(43);  // Exit: nothing changed
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    int pressed = 0;
    for (int n = -1; frame.window()->menu_item(n) || frame.window()->tool_button(n); --n)
        if (auto* b = frame.window()->tool_button(n); b && b->tip == kTitle) {
            frame.press(n);
            ++pressed;
        }
    EXPECT_EQ(pressed, 1);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    int lists = 0;
    for (const std::string& t : d.titles()) lists += t == kTitle;
    EXPECT_EQ(lists, 1);
}

TEST_F(Program, ThePurchaseRequestArchiveAndTheVendorDatabaseOpenFromTheirMenuItems) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    {
        services::TableUses uses{&FILEPRSM, &FILEVNDR};
        rt::Table& h = rt::table(FILEPRSM);
        h.clear();
        PSM->PRNUM = 5;
        // Ties the request to vendor 1, added below, and so makes it part of that vendor's
        // history.
        PSM->VNUM = 1;
        PSM->STATUS = "A";
        h.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        rt::Table& v = rt::table(FILEVNDR);
        v.clear();
        VNR->VNUM = 1;
        VNR->VNAME = "Parts Depot";
        v.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    auto frame = d.window(kFrame);
    frame.menu({"Resources", "Purchase Request Archive"});
    auto archive = d.window("Review Purchase Request Archive");
    EXPECT_NE(archive.thread(), frame.thread());
    archive.press(2);  // View
    auto view = d.window("Archive Purchase Requests");
    view.press(48);  // Exit
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    frame.menu({"Databases", "Vendor Database"});
    auto vendors = d.window("Update Vendor Master Database");
    EXPECT_EQ(vendors.cell(1, 1, 1), "Parts Depot");
    vendors.press(3);  // Change
    auto vendor = d.window("Update System Vendors Master");
    vendor.press(30);  // Purchase Request History
    // The archive opened from the menu is still there under the same title, so the history is
    // found through the vendor list's thread.
    auto history = d.window_of_thread(vendors.thread());
    EXPECT_EQ(history.title(), "Review Purchase Request Archive");
    // One row: the request with vendor number 1 that was added above.
    EXPECT_EQ(history.rows(1), 1);
    history.close();
    vendor.press(29);  // Exit
    ASSERT_FALSE(d.pending()) << d.pending()->text;
}

TEST_F(Program, TheClockShowsTheWeekdayWithoutBlanksBeforeTheComma) {
    seed::first_run();
    Driver d;
    // Set before the start, because the frame's first status text is already made from this time.
    d.set_now(std::chrono::sys_days{std::chrono::year{2024} / 2 / 15} + 12h);  // a Thursday
    start(d);
    auto frame = d.window(kFrame);
    EXPECT_EQ(frame.window()->timer(), 100);
    // A search with rfind from position 0 can match at the very start and nowhere else, so the
    // comma must follow the name directly. "Sunday   , " would fail the second check below.
    EXPECT_EQ(frame.status(3).rfind("Thursday, ", 0), 0u) << frame.status(3);
    d.set_now(std::chrono::sys_days{std::chrono::year{2024} / 2 / 18} + 12h);  // a Sunday
    // The status text follows the timer and not the clock itself, so time has to pass before the
    // new day shows.
    d.advance(1000ms);
    EXPECT_EQ(frame.status(3).rfind("Sunday, ", 0), 0u) << frame.status(3);
}

TEST(Frame, ATimerIntervalOutsideOneToAHundredBecomesAHundred) {
    // Covers the limits on both sides: 0 and 101 lie just outside and become 100, 1 and 100 lie
    // just inside and are kept. The first pair names its type and so settles that of the others.
    for (auto [given, kept] : {std::pair{0, 100}, {150, 100}, {101, 100}, {1, 1}, {100, 100}, {50, 50}}) {
        Driver d;
        // No case expects -1, so the test also fails if the program body does not run.
        int timer = -1;
        // given is a structured binding, which a lambda could not capture by itself before C++20;
        // g is a copy made for it.
        d.start([&, g = given] {
            rt::WindowDef def;
            def.title = "Frame";
            def.timer = g;
            rt::Window w(def);
            w.open();
            services::fix_timer(w);
            timer = w.timer();
            w.close();
        });
        EXPECT_EQ(timer, kept) << given;
    }
}

TEST_F(Program, ChangePasswordKeepsTheNewOneInThePasswordModule) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    close_splash(d);
    d.window(kFrame).menu({"File", "Change Password"});
    auto w = d.window("Change Password");
    // Both fields are still empty. The checks come in a fixed order: first a new password, then
    // its confirmation, then whether the two agree.
    w.press(6);
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Invalid Entry - Please Reenter");
    w.type(2, "Better2");
    w.press(6);
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Please Confirm New Password");
    // Differs from the new password in one letter's case, which is enough for a mismatch.
    w.type(4, "better2");
    w.press(6);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Invalid Confirmation - Reenter");
    // After a mismatch the new password is emptied and takes the focus, so both fields are typed
    // again below.
    EXPECT_EQ(w.text(2), "");
    EXPECT_EQ(w.focus(), 2);
    w.type(2, "Better2");
    // The blank at the end does not count: "Better2 " confirms "Better2", just as blanks at the
    // end are ignored at sign-on.
    w.type(4, "Better2 ");
    w.press(6);
    EXPECT_FALSE(d.has_window("Change Password"));
    EXPECT_TRUE(seed::password_is(1, "Better2"));
    // The old password must stop working; a change that kept both would pass the line above.
    EXPECT_FALSE(seed::password_is(1, "Secret1"));
}

TEST_F(Program, TheTitleCardClosesAtAClick) {
    seed::first_run();
    Driver d;
    start(d);
    sign_on(d, "VLMAN", "Secret1");
    // The card has no title to look it up by, so it is found through the thread of the sign-on.
    auto splash = d.window_of_thread(2);
    ASSERT_TRUE(splash);
    EXPECT_EQ(splash.title(), "");
    // The click alone closes the card. No time is advanced in this test, so the five-second limit
    // cannot be what enables the menus.
    splash.key(1, rt::key::MouseLeft);
    EXPECT_TRUE(menus_enabled(d));
}

}  // namespace
