// What a command line may hold, on a table of cases: the command's own
// options and operands, the desktop toolkit's options, --help and "--".
#include "runtime/core/arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// The table below pairs a command line with the outcome expected of parsing it: the exit code and,
// when parsing goes on, the operands and options joined into strings. The single test body puts a
// program name in front, captures both output streams around the call and compares the results. A
// row that ends in help or a refusal is checked by its usage text, so its two joined strings are
// not looked at.
struct Case {
    std::vector<const char*> argv;  // after the program's name
    bool desktop;
    int exit_code;            // -1: goes on
    std::string operands;     // joined by '|'
    std::string options;
};

// GoogleTest finds this by argument-dependent lookup and shows a failing row as the command line
// it stands for.
void PrintTo(const Case& c, std::ostream* os) {
    *os << (c.desktop ? "desktop:" : "tool:");
    for (const char* a : c.argv) *os << ' ' << a;
}

constexpr std::string_view kOwn[] = {"--encrypt"};

class Arguments : public ::testing::TestWithParam<Case> {};

TEST_P(Arguments, AreTakenOrRefused) {
    const Case& c = GetParam();
    rt::args::Command command = c.desktop ? rt::args::desktop("prog") : rt::args::Command{"prog", "prog X", kOwn, 2};
    std::vector<const char*> argv{"prog"};
    argv.insert(argv.end(), c.argv.begin(), c.argv.end());
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // No row expects 99, so a parse that leaves the code unset fails the comparison.
    int exit_code = 99;
    const auto parsed = rt::args::parse(static_cast<int>(argv.size()), argv.data(), command, exit_code);
    const std::string out = testing::internal::GetCapturedStdout(), err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exit_code, c.exit_code) << err;
    EXPECT_EQ(parsed.has_value(), c.exit_code == -1);
    // A refusal prints the usage on stderr after a line break, so something must come before it;
    // help prints it on stdout from the very first character.
    if (c.exit_code == 2) {
        EXPECT_NE(err.find("\nusage: prog"), std::string::npos) << err;
    }
    if (c.exit_code == 0) {
        EXPECT_EQ(out.rfind("usage: prog", 0), 0u) << out;
    }
    // The joined strings need a parsed value, which refused and help rows do not have.
    if (!parsed) return;
    std::string operands, options;
    for (auto o : parsed->operands) operands += (operands.empty() ? "" : "|") + std::string(o);
    for (auto o : parsed->options) options += (options.empty() ? "" : "|") + std::string(o);
    EXPECT_EQ(operands, c.operands);
    EXPECT_EQ(options, c.options);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arguments,
    ::testing::Values(Case{{}, true, -1, "", ""}, Case{{"--help"}, true, 0, "", ""},
                      Case{{"--bogus"}, true, 2, "", ""}, Case{{"stray"}, true, 2, "", ""},
                      Case{{"-style", "Fusion", "--style=Windows", "-reverse", "--platform", "offscreen", "-nograb"},
                           true, -1, "", ""},
                      Case{{"-geometry", "640x480", "-display", ":1", "-name", "x", "-qmljsdebugger=port:1"}, true, -1,
                           "", ""},
                      Case{{"-style"}, true, 2, "", ""},             // a value missing
                      Case{{"--encrypt"}, true, 2, "", ""},          // another command's option
                      Case{{"-style", "Fusion"}, false, 2, "", ""},  // a tool takes no toolkit option
                      Case{{"--encrypt", "a.db"}, false, -1, "a.db", "--encrypt"},
                      Case{{"a.db", "SELECT 1"}, false, -1, "a.db|SELECT 1", ""},
                      Case{{"a.db", "b", "c"}, false, 2, "", ""},
                      Case{{"--", "-odd.db", "--help"}, false, -1, "-odd.db|--help", ""},
                      Case{{"-"}, false, -1, "-", ""}, Case{{"a.db", "--help"}, false, 0, "", ""}));

}  // namespace
