#pragma once
// notify: once a minute vlmservc starts it; it counts the new help-desk
// calls and support tickets that wait for the user signed on at this
// workstation and, when there are any, shows them in a pop-up for five
// seconds.
#include <cstdint>
#include <span>

namespace rt {
class TableDecl;
}

// The counts while a pop-up shows them, 0 otherwise; never cut short.
extern std::int32_t CALL_HLD;
extern std::int32_t TICK_HLD;

namespace notify {

// The six tables it registers, in registration order.
std::span<const rt::TableDecl* const> tables();

// The process's initialisation of program-wide data.
void init();
// Registration of the tables, then the one check.
void MAIN();

inline constexpr const char* kCustomerService = "CUSTOMER SERVICE";
inline constexpr const char* kHelpDesk = "HELP DESK";
inline constexpr const char* kSystemsSupport = "SYSTEMS SUPPORT";

}  // namespace notify

void SYSNOTIFY();
void SPLASHCSRV();
void SPLASHHELP();
void SPLASHSUPT();
