#pragma once
// vlmservc, the help-desk program: start-up, the tables it registers, its
// frame with the notification hook, and its exit.
#include <span>
#include <vector>

#include "common/services/frame.h"

namespace rt {
class TableDecl;
}
namespace services {
class Registry;
}
namespace ri {
struct Rule;
}

namespace vlmservc {

// The 46 tables the program registers, in registration order.
std::span<const rt::TableDecl* const> tables();

// The procedures the program starts by name, installed by _main().
const services::Registry& registry();
std::span<const ri::Rule> ri_rules();

// The frame's menu items and toolbar buttons, in the order they are numbered.
std::vector<services::FrameAction> actions();

inline constexpr const char* kFrameTitle = "Marlo/VelmoraOne Customer Service Management";
// Started every minute of idle time while "Auto Notify" is set.
inline constexpr const char* kNotifyProgram = "notify";

// The process's initialisation of program-wide data.
void init();
// Help document, registration of the tables (once per process) and of the
// procedures, the frame.
void _main();
void VLMMAIN();

}  // namespace vlmservc
