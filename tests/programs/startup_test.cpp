// Start-up errors that say what and where: in-process for vlmasset's own
// checks, and as separate processes for the executables around it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/services/signon.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;

// Runs a shell command; answers its exit code and what it printed.
int run(const std::string& cmd, std::string& out) {
    // Emptied first, because the tests pass the same string to several runs.
    out.clear();
    // Error output is sent into the same pipe, so messages written there can be compared too.
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    // Returned when the command could not be started, and below when it did not exit normally; no
    // real exit code is negative, so it cannot pass for one.
    if (!p) return -1;
    std::array<char, 4096> buf{};
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    // The pipe has been read to its end by now, so the child cannot be stuck on a full pipe while
    // pclose waits for it.
    const int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts vlmasset inside the test process and returns the message it stopped with. If it did not
// stop, the result is an empty string, which fails the callers' comparisons. The handover variable
// is removed first so that a value left in the environment cannot influence the start.
std::string stop_of_start() {
    unsetenv(services::handover::kEnvironment);
    rt::testing::Driver d;
    vlmasset_init();
    d.start(_main);
    EXPECT_FALSE(d.has_window(vlmasset::kFrameTitle));
    return d.stopped().value_or("");
}

TEST(StartUp, AFileThatIsNoDatabaseOfThisSystemIsNamed) {
    testsupport::TempWorkspace ws;
    std::ofstream(ws.path() / "vlman.db") << "shopping list\nmilk\n";
    EXPECT_EQ(stop_of_start(), "The file " + (ws.path() / "vlman.db").string() +
                                   " is not a database of this system: start the program in a directory that holds "
                                   "none, or move the file away.");
}

// The database is made while the owner password is set and opened after it is removed.
TEST(StartUp, AnEncryptedDatabaseWithoutTheOwnerPasswordSaysSo) {
    testsupport::TempWorkspace ws;
    setenv("VLMAN_OWNER_PASSWORD", "Owner-7", 1);
    seed::first_run();
    unsetenv("VLMAN_OWNER_PASSWORD");
    const std::string why = stop_of_start();
    // rfind with position 0 tests only whether the text begins with the given words and returns 0
    // if so; the rest of the message is left open.
    EXPECT_EQ(
        why.rfind("The database " + (ws.path() / "vlman.db").string() + " is encrypted: set the owner password", 0), 0u)
        << why;
}

TEST(StartUp, APlainDatabaseWithTheOwnerPasswordSetIsRefusedAndNamed) {
    testsupport::TempWorkspace ws;
    unsetenv("VLMAN_OWNER_PASSWORD");
    seed::first_run();
    // Lets go of the database the set-up opened, so that the start opens the file anew under the
    // changed setting.
    rt::release_databases();
    setenv("VLMAN_OWNER_PASSWORD", "Owner-7", 1);
    const std::string why = stop_of_start();
    // Removed before the checks, so that the setting does not reach later tests even when one of
    // them fails.
    unsetenv("VLMAN_OWNER_PASSWORD");
    const std::string db = (ws.path() / "vlman.db").string();
    EXPECT_EQ(why.rfind("The database " + db + " is not encrypted although the owner password is set", 0), 0u) << why;
    EXPECT_NE(why.find("vlmdbopen --encrypt " + db), std::string::npos) << why;
    // The refused start must not have converted the file: it is still unencrypted.
    EXPECT_EQ(rt::crypt::file_state(db), rt::crypt::FileState::plain);
}

TEST(StartUp, AnOwnerPasswordFileOthersMayReadStopsTheStartWithThatReason) {
    testsupport::TempWorkspace ws;
    unsetenv("VLMAN_OWNER_PASSWORD");
    const fs::path file = fs::path(std::getenv("VLMAN_LOCAL_DIR")) / "owner-password";
    std::ofstream(file) << "Owner-7\n";
    // Sets the mode to exactly 0640; group read is the one right too many.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string why = stop_of_start();
    EXPECT_EQ(why.rfind("The owner password file " + file.string() + " is ignored", 0), 0u) << why;
    EXPECT_FALSE(fs::exists(ws.path() / "vlman.db"));
}

TEST(StartUp, ADirectoryNothingCanBeWrittenToIsNamed) {
    testsupport::TempWorkspace ws;
    // Even the superuser cannot make a file here.
    fs::current_path("/proc");
    EXPECT_EQ(stop_of_start(), "The directory /proc is read-only: start the program in a directory you can write to.");
}

TEST(StartUp, AFailedFirstRunSetUpLeavesNothingBehind) {
    testsupport::TempWorkspace ws;
    std::string out;
    // The password has 12 characters where 8 are allowed. VLMFIRSTRUN is a string literal macro
    // that joins the literals beside it, and input from /dev/null keeps the tool from waiting for
    // an answer.
    const int rc = run("VLMAN_PASSWORD=far-too-long VLMAN_COMPANY=Acme " VLMFIRSTRUN " < /dev/null", out);
    EXPECT_EQ(rc, 1) << out;
    EXPECT_NE(out.find("8 characters"), std::string::npos) << out;
    const char* local = std::getenv("VLMAN_LOCAL_DIR");
    ASSERT_TRUE(local);
    // Covers the shared database, the workstation's own database and the owner password file,
    // since a leftover of any of them could change the second run below.
    for (const fs::path& f :
         {ws.path() / "vlman.db", fs::path(local) / "vlman-local.db", fs::path(local) / "owner-password"})
        EXPECT_FALSE(fs::exists(f)) << f;
    // With a good password the same directory is prepared.
    EXPECT_EQ(run("VLMAN_PASSWORD=Fine-8 VLMAN_COMPANY=Acme " VLMFIRSTRUN " < /dev/null", out), 0) << out;
    EXPECT_TRUE(fs::exists(ws.path() / "vlman.db"));
}

// A second workstation joins an encrypted site with the first one's owner
// password: without it, the first run says what to copy or set and where,
// and makes nothing; with it, the workstation is prepared.
TEST(StartUp, ASecondWorkstationsFirstRunWithoutTheOwnerPasswordSaysWhatToGive) {
    testsupport::TempWorkspace ws;
    setenv("VLMAN_OWNER_PASSWORD", "Owner-7", 1);
    seed::first_run();
    unsetenv("VLMAN_OWNER_PASSWORD");
    // Another process opens these files next, so this one gives them up first.
    rt::release_databases();
    const fs::path second = ws.path() / "Zweiter Platz";
    fs::create_directories(second);
    // The directory name contains a blank and needs the quotes; the text ends with a blank so that
    // a command or a further variable can follow it.
    const std::string as_second = "VLMAN_LOCAL_DIR='" + second.string() + "' VLMAN_PASSWORD=Fine-8 VLMAN_COMPANY=Acme ";
    std::string out;
    EXPECT_EQ(run(as_second + VLMFIRSTRUN " < /dev/null", out), 1);
    EXPECT_EQ(out, "vlmfirstrun: the databases of this data directory are encrypted, and this workstation has no owner "
                   "password: copy the owner-password file from the workstation that prepared the directory to " +
                       (second / "owner-password").string() +
                       " (readable by its owner alone), or set VLMAN_OWNER_PASSWORD to the same password, then run "
                       "vlmfirstrun again\n");
    EXPECT_TRUE(fs::is_empty(second));
    // The variable stands in front of the command and so holds for this one run; the test's own
    // environment stays without it.
    EXPECT_EQ(run(as_second + "VLMAN_OWNER_PASSWORD=Owner-7 " VLMFIRSTRUN " < /dev/null", out), 0) << out;
    EXPECT_TRUE(fs::exists(second / "vlman-local.db"));
}

// The built-in user signs on with the password the first-run set-up was
// given, whatever the set-up and the sign-on make of accents and blanks;
// given through the variable or typed at the terminal.
struct FirstRunPassword {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* given;  // to the set-up, UTF-8
    // May differ from what was given: "abc1 " with a trailing blank is also expected to sign on as
    // "abc1".
    const char* typed;  // into the sign-on window
    // True sends the answers through a terminal, false passes them in environment variables.
    bool terminal;
};

// GoogleTest finds this by argument type and prints the case's name; otherwise a failure would
// show the raw bytes of the struct.
void PrintTo(const FirstRunPassword& p, std::ostream* os) { *os << p.name; }

class FirstRunPasswords : public ::testing::TestWithParam<FirstRunPassword> {};

// The set-up runs as a separate process and the sign-on in this one; they meet only in the files
// of the workspace.
TEST_P(FirstRunPasswords, SignOnAsTheSetUpWasGiven) {
    testsupport::TempWorkspace ws;
    unsetenv("VLMAN_OWNER_PASSWORD");
    unsetenv(services::handover::kEnvironment);
    const std::string given = GetParam().given;
    std::string out;
    // printf supplies the company and the password twice, and script gives the tool a terminal.
    // Its -e option passes on the tool's exit code, which the check relies on, and timeout ends
    // the run after 60 seconds if a question stays unanswered.
    if (GetParam().terminal) {
        // On a terminal of its own, as a person answers the questions.
        ASSERT_EQ(run("printf 'Acme\\n%s\\n%s\\n' '" + given + "' '" + given +
                          "' | timeout 60 script -qec '" VLMFIRSTRUN "' /dev/null",
                      out),
                  0)
            << out;
    } else {
        ASSERT_EQ(run("VLMAN_PASSWORD='" + given + "' VLMAN_COMPANY=Acme " VLMFIRSTRUN " < /dev/null", out), 0)
            << out;
    }
    ASSERT_NE(out.find("Prepared this directory"), std::string::npos) << out;
    rt::testing::Driver d;
    vlmasset_init();
    d.start(_main);
    seed::signed_on(d, "VLMAN", GetParam().typed);
    // Without arguments this is the program's own query, not the helper seed::signed_on called
    // above, which only performs the steps.
    EXPECT_TRUE(signed_on());
}

// The accented letters are two bytes each in UTF-8, so the longest password has 8 characters in 10
// bytes and must still be accepted. A hexadecimal escape takes in all hex digits that follow it;
// here "s" and "r" end it, but a letter from a to f would need a split literal.
INSTANTIATE_TEST_SUITE_P(
    Given, FirstRunPasswords,
    ::testing::Values(FirstRunPassword{"Accented", "P\xC3\xA4sswo1", "P\xC3\xA4sswo1", false},
                      FirstRunPassword{"TrailingBlankSignsOnWithout", "abc1 ", "abc1", false},
                      FirstRunPassword{"TrailingBlankSignsOnWith", "abc1 ", "abc1 ", false},
                      FirstRunPassword{"EightCharactersTenBytes", "P\xC3\xA4ssw\xC3\xB6rd", "P\xC3\xA4ssw\xC3\xB6rd",
                                       false},
                      FirstRunPassword{"TypedEightCharactersTenBytes", "P\xC3\xA4ssw\xC3\xB6rd",
                                       "P\xC3\xA4ssw\xC3\xB6rd", true},
                      FirstRunPassword{"TypedTrailingBlank", "abc1 ", "abc1", true}),
    [](const auto& c) { return std::string(c.param.name); });

// The refusal names the character, and nothing tells of an owner-password
// file the failed set-up did not keep.
TEST(StartUp, AFirstRunPasswordOutsideTheCodePageIsRefusedWithItsReason) {
    testsupport::TempWorkspace ws;
    std::string out;
    // The three bytes are one character, so the password has 5 characters and cannot be refused
    // for its length.
    EXPECT_EQ(run("env -u VLMAN_OWNER_PASSWORD VLMAN_PASSWORD='snow\xE2\x98\x83' VLMAN_COMPANY=Acme " VLMFIRSTRUN
                  " < /dev/null",
                  out),
              1);
    EXPECT_NE(out.find("vlmfirstrun: The password may have only characters of the Windows-1252 code page; "
                       "\"\xE2\x98\x83\" is not one of them.\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("owner-password"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(ws.path() / "vlman.db"));
}

// Every program and tool refuses an argument it does not take, and says how
// it is used, before it touches a file; the desktop toolkit's own options
// pass on to the toolkit.
TEST(StartUp, EveryProgramRefusesAnArgumentItDoesNotTakeBeforeItTouchesAFile) {
    // With these variables removed no display can be reached. Exit code 2 below therefore also
    // shows that arguments are checked before the desktop is looked for, which would end with 1.
    const std::string no_desktop = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
    for (const std::string program : {VLMASSET, VLMADMIN, VLMSERVC, VLMSYSTM, VLMDESPT, NOTIFY, VLMFIRSTRUN, VLMDBOPEN}) {
        const std::string name = fs::path(program).filename().string();
        SCOPED_TRACE(name);
        // A new workspace for each program, so that a file found at the end belongs to the program
        // under test.
        testsupport::TempWorkspace ws;
        const fs::path local = std::getenv("VLMAN_LOCAL_DIR");
        std::string out;
        // The leading blank separates the option from the program; wrong + 1 skips it for the
        // message. " --help-me" makes sure that --help is matched as a whole word and not as a
        // beginning.
        for (const char* wrong : {" --bogus", " -x", " --help-me"}) {
            EXPECT_EQ(run("VLMAN_PASSWORD=Fine-8 " + no_desktop + program + wrong + " < /dev/null", out), 2);
            EXPECT_EQ(out.rfind(name + ": unknown option " + std::string(wrong + 1) + "\nusage: " + name, 0), 0u)
                << out;
        }
        // vlmdbopen takes plain arguments, a database file and a statement, so a stray word is no
        // error of this kind there.
        if (name != "vlmdbopen") {
            EXPECT_EQ(run(no_desktop + program + " stray < /dev/null", out), 2);
            EXPECT_EQ(out.rfind(name + ": unexpected argument stray\nusage: " + name, 0), 0u) << out;
        }
        EXPECT_EQ(run(no_desktop + program + " --help < /dev/null", out), 0);
        EXPECT_EQ(out.rfind("usage: " + name, 0), 0u) << out;
        EXPECT_FALSE(fs::exists(ws.path() / "vlman.db"));
        EXPECT_TRUE(fs::is_empty(local));
    }
    // The toolkit's options go on to the toolkit, which here finds no desktop.
    std::string out;
    testsupport::TempWorkspace ws;
    // Exit code 1 instead of 2 shows that the options were accepted and the start went on to look
    // for a desktop. The list mixes one and two dashes, and values after "=" with values as
    // separate words, so "Assets" and "xcb" must not count as stray arguments.
    EXPECT_EQ(run(no_desktop + VLMASSET " -style=Fusion --reverse -qwindowtitle Assets --platform xcb --nograb", out),
              1);
    EXPECT_NE(out.find("needs a graphical desktop"), std::string::npos) << out;
}

TEST(StartUp, VlmdbopenRefusesAMissingFileAndMakesNone) {
    testsupport::TempWorkspace ws;
    std::string out;
    EXPECT_EQ(run(VLMDBOPEN " vlamn.db 'SELECT 1'", out), 1);
    EXPECT_EQ(out, "vlmdbopen: vlamn.db: no such database file\n");
    // A file made under a mistyped name would pass for an existing database on the next try.
    EXPECT_FALSE(fs::exists(ws.path() / "vlamn.db"));
}

TEST(StartUp, WithoutADisplayTheProgramSaysItNeedsAGraphicalDesktop) {
    testsupport::TempWorkspace ws;
    std::string out;
    // All three variables go, since Qt could otherwise find a desktop through Wayland or a
    // platform chosen by name.
    EXPECT_EQ(run("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " VLMASSET, out), 1);
    EXPECT_EQ(out,
              "vlmasset needs a graphical desktop, and none could be reached (DISPLAY is not set). Start it from a "
              "desktop session, or under Xvfb (xvfb-run vlmasset).\n");
    EXPECT_FALSE(fs::exists(ws.path() / "vlman.db"));
}

TEST(StartUp, AnOwnerPasswordFileOthersMayReadIsIgnoredWithOneWarning) {
    testsupport::TempWorkspace ws;
    unsetenv("VLMAN_OWNER_PASSWORD");
    const fs::path file = fs::path(std::getenv("VLMAN_LOCAL_DIR")) / "owner-password";
    std::ofstream(file) << "Owner-7\n";
    fs::permissions(file,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    // Capturing has to begin before the first call, which is the one expected to print the
    // warning.
    testing::internal::CaptureStderr();
    // Each call answers an empty setting, and the exact comparison below fails if a later call
    // repeats the warning.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rt::owner_password_setting(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              file.string() + " is ignored: only its owner may have rights to it\n");
}

}  // namespace
