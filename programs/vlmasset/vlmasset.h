#pragma once
// vlmasset: start-up, the tables it registers and its frame.
#include <span>
#include <string>
#include <vector>

#include "common/services/frame.h"

namespace rt {
class TableDecl;
}
namespace dict {
using TableDecl = rt::TableDecl;
}
namespace services {
class Registry;
}

namespace vlmasset {

// The 55 tables the program registers, in registration order.
std::span<const rt::TableDecl* const> tables();

// The procedures the program starts by name, installed by _main().
const services::Registry& registry();

// What a menu number or toolbar number starts (a procedure by name, or the
// frame's own CLOSEALL; none for a menu or a standard action), and the title
// a placeholder names it by.
using Action = services::FrameAction;
// The frame's, in the order they are numbered: menu items -1, -2 ..., then
// the toolbar's buttons.
std::vector<Action> actions();
inline constexpr const char* kCloseAll = services::kCloseAll;

// The frame's title.
inline constexpr const char* kFrameTitle = "Marlo/VelmoraOne Resources & Assets Management";

}  // namespace vlmasset

// The process's initialisation of program-wide data.
void vlmasset_init();
// Help document, registration of the tables (once per process) and of the
// procedures, the frame.
void _main();
void VLMMAIN();
