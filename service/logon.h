#pragma once
// The workstation's log-on record ILNDLGCL: written at every sign-on of the
// help-desk program and rewritten at its exit; the notification program
// reads it to know who is signed on.

// The one record of the signed-on user of USER_GROUP, "LOGGED ON".
void LOG_WORKSTATION();
// At the exit: "LOGGED OFF", no module name, the sign-on's date and time
// kept. Errors are not reported.
void LOG_OFF();

namespace service {
inline constexpr const char* kModuleName = "CUSTOMER SERVICE";
}
