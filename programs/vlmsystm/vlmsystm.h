#pragma once
// vlmsystm, the configuration program: start-up, the tables it registers and
// its frame. It neither builds nor writes back the customer cache.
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

namespace vlmsystm {

// The 41 tables the program registers, in registration order.
std::span<const rt::TableDecl* const> tables();

// The procedures the program starts by name, installed by _main().
const services::Registry& registry();
std::span<const ri::Rule> ri_rules();

// The frame's menu items and toolbar buttons, in the order they are numbered.
std::vector<services::FrameAction> actions();

inline constexpr const char* kFrameTitle = "Marlo/VelmoraOne Systems Configuration Management";

// The process's initialisation of program-wide data.
void init();
// Help document, registration of the tables (once per process), the rules
// and the procedures, the frame.
void _main();
void VLMMAIN();

}  // namespace vlmsystm
