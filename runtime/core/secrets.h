#pragma once
// Settings that hold a secret (the table owner password) never reach another
// program through the environment, which every program started from this
// one inherits whole. A program moves them out of its environment when it
// starts; a program it starts gets each through a pipe it inherits, read
// once and closed, whose descriptor the variable NAME_FD gives.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// The value of the secret setting `name`: its environment variable when set,
// else what this process kept of it or was handed by the program that
// started it; "" when none.
std::string secret_setting(const char* name);

// Moves the secret settings out of this process's environment and reads what
// the starting program handed down, so that nothing started from here
// inherits them. Programs call it first thing; starting a program does it.
void keep_secret_settings();

// For starting a program: a pipe per secret setting held, with its value in
// it and the variable naming its read end. The child inherits `fds`; the
// caller closes them once it has started.
struct HandedDown {
    std::vector<std::string> variables;  // "NAME_FD=n"
    std::vector<int> fds;
};
HandedDown hand_down();

// A secret the process holds beside the settings (the keys derived from the
// owner password): `source` answers it whenever a program is started, which
// then gets it as it gets a setting, through secret_setting(name).
void hand_down_also(const char* name, std::string (*source)());

// Whether an environment entry ("NAME=value") is a secret setting's, or the
// descriptor of one, which a started program gets only through hand_down().
bool secret_entry(std::string_view entry);

namespace detail::testing {
// What this process kept of the secret settings, forgotten: a test process
// runs many programs one after another.
void forget_secret_settings();
}  // namespace detail::testing

}  // namespace rt
