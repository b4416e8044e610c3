#pragma once
// vlmdespt, the decision-support program: start-up, the tables it registers
// and its frame with the report menu.
#include <span>
#include <vector>

#include "common/services/frame.h"

namespace rt {
class TableDecl;
}
namespace ri {
struct Rule;
}
namespace services {
class Registry;
}

namespace vlmdespt {

// The 49 tables the program registers, in registration order.
std::span<const rt::TableDecl* const> tables();

// The referential-integrity rules of the tables its forms write.
std::span<const ri::Rule> ri_rules();

// The procedures the program starts by name, installed by _main().
const services::Registry& registry();

// The frame's menu items -1, -2 ..., then its toolbar's buttons. A menu
// item's title is its status text, which names the report and its order.
std::vector<services::FrameAction> actions();
// The toolbar's buttons, left to right, with their window numbers.
std::span<const services::ToolEntry> toolbar();

inline constexpr const char* kFrameTitle = "Marlo/VelmoraOne Decision Support Reporting";

// The process's initialisation of program-wide data.
void init();
// Help document, registration of the tables (once per process) and of the
// procedures, the frame.
void _main();
void VLMMAIN();

}  // namespace vlmdespt
