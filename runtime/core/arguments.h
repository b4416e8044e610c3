#pragma once
// The command line of every program and tool of the suite. Each declares
// what it takes; anything else is refused with the usage and exit code 2
// before the program touches a file, and --help prints the usage and ends
// with 0. A desktop program also takes the desktop toolkit's own standard
// options, which the toolkit reads when it starts.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace rt::args {

struct Command {
    std::string_view name;   // as messages name it
    std::string_view usage;  // what follows "usage: "; further lines as they stand
    std::span<const std::string_view> options = {};  // its own options, none taking a value
    int max_operands = 0;    // arguments that are no option ("--" ends the options)
    bool desktop = false;    // the toolkit's standard options are taken too
};

// A windowed program: nothing but the toolkit's options.
Command desktop(std::string_view name);

struct Parsed {
    std::vector<std::string_view> options;   // the command's own, as given
    std::vector<std::string_view> operands;
};

// The arguments, or nullopt when the program is to end at once with
// `exit_code`: 0 after --help (the usage on standard output), 2 after an
// argument it does not take (the reason and the usage on standard error).
std::optional<Parsed> parse(int argc, const char* const* argv, const Command& command, int& exit_code);

// For a program that takes nothing beyond its Command: -1 to go on, else
// the exit code to end with.
int check(int argc, const char* const* argv, const Command& command);

// A refusal the command finds itself (a combination it does not take):
// the reason and the usage on standard error; answers 2.
int refuse(const Command& command, std::string_view why);

}  // namespace rt::args
