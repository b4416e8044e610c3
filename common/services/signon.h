#pragma once
// The sign-on every windowed program runs beside its frame, and the hand-off
// of a signed-on user from one program to the next on this workstation.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/dictionary/decl.h"  // before field_types.h, whose names its enumerators would shadow
#include "common/dictionary/field_types.h"
#include "runtime/core/front_end.h"

// 'Y' once a user has signed on to this program, 'N' or blank before.
extern dict::String<1> ACCESS;
bool signed_on();

namespace services {

// What one program's sign-on differs in.
struct SignOn {
    const char* flag = "ASSTGRP";          // the access flag of the user record this program needs
    const char* icon = "VLMRESRC.ICO";
    rt::Icon error_icon = rt::Icon::Exclamation;
    bool refusal_counts = true;            // "Unauthorized Access" counts as a failed attempt
    bool automatic = true;                 // takes over a user handed on by another program
    std::function<void()> before_splash;   // the program's caches, built once a user is signed on
    int frame_thread = 1;                  // told (a focus event) when a user has signed on
    bool after_checks = false;             // the window opens at once, before the frame's data checks end
    // The window as the program draws it: its face, and its buttons' face
    // and texts; with `buttons_first` the buttons are controls 5 and 6 and the
    // line over them 7, else the line is 5 and the buttons 6 and 7.
    struct Look {
        rt::fonts::Font font{"Times New Roman", 10};
        std::optional<rt::fonts::Font> button_font = std::nullopt;
        const char* ok = "OK";
        const char* cancel = "Cancel";
        bool buttons_first = false;
    } look;
};

// Encrypted data and no user handed over: the frame opens its window and the
// sign-on's before its data checks, so the owner key derives while the user
// types. The frame marks its checks pending before it starts the sign-on
// (with `after_checks`), then passed or failed; on failure it goes on once
// the sign-on window has closed, so its error box stands alone as before.
bool sign_on_before_checks();
void data_checks_pending();
void data_checks_passed();
void data_checks_failed();
// The sign-on's half: false when the checks failed.
bool wait_for_data_checks();
void sign_on_window_closed();

// Control numbers of the sign-on window.
namespace logon {
constexpr int UserId = 2, Password = 4, Ok = 6, Cancel = 7;  // OK 5 and Cancel 6 with `Look::buttons_first`
inline constexpr const char* kTitle = "Marlo/Velmora Login";
inline constexpr const char* kDenied = "Access Denied - Module Terminated";
}  // namespace logon

// The hand-off. The handing program marks the session record for automatic
// sign-on and writes a fresh one-time token, good for a short while, into a
// file of its own in the workstation directory (owner-only), and gives the
// same token to the program it starts in the environment. The started
// program signs the user on only when both agree and the token is fresh, and
// removes the token whatever the outcome.
namespace handover {
inline constexpr const char* kEnvironment = "VLMAN_HANDOVER";
inline constexpr int kLifetimeSeconds = 60;
std::string token_file();  // in the workstation directory

// The handing program's half: marks the session record of this workstation,
// issues a token and starts `program` with it. Without a session record (or
// when it cannot be marked, or no token written) the program is started
// without either, and asks for a user itself. A program that could not be
// started leaves nothing marked.
enum class Outcome { HandedOver, StartedWithoutUser, NotStarted };
Outcome hand_over(std::string_view program);

// Writes a new token for the user; answers it (what goes into the
// environment). Empty when the file could not be written.
std::string issue(std::string_view user_id, int lifetime_seconds = kLifetimeSeconds);

// The started program's first step: moves the token out of the environment
// before anything can start another program that would inherit it.
void take_token();
// A token was given to this program and not redeemed yet.
bool holds_token();

// The started program's half: true when the token it was given is the one
// in the file, still fresh, and issued for `user_id`. The file and the
// token are gone afterwards either way.
bool redeem(std::string_view user_id);
}  // namespace handover

}  // namespace services

void SYSLOGON(const services::SignOn& settings);
