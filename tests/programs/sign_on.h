#pragma once
// Signing on through the sign-on window, as a person does.
#include <chrono>

#include "common/services/signon.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"

namespace seed {

// The sign-on window's OK, wherever the program's window puts it.
inline int ok_button(rt::testing::Driver& d) {
    rt::Window* w = d.window(services::logon::kTitle).window();
    for (int n = 1; n <= w->count(); ++n)
        if (w->control(n).def.default_button) return n;
    return services::logon::Ok;
}

// Types the user id and password into the sign-on window and presses OK.
inline void sign_on(rt::testing::Driver& d, const char* user, const char* password) {
    auto w = d.window(services::logon::kTitle);
    w.type(services::logon::UserId, user);
    w.type(services::logon::Password, password);
    w.press(ok_button(d));
}

// The same, then lets the title card that follows close.
inline void signed_on(rt::testing::Driver& d, const char* user = "VLMAN", const char* password = "Secret1") {
    sign_on(d, user, password);
    d.advance(std::chrono::milliseconds(5000));
}

}  // namespace seed
