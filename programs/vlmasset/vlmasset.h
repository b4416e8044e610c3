#pragma once
// vlmasset: start-up, the tables it registers and its frame.
#include <span>
#include <string_view>

namespace dict {
struct TableDecl;
}

namespace vlmasset {

// The 55 tables the program registers, in registration order.
std::span<const dict::TableDecl* const> tables();

// Starts the named procedure of a menu item or toolbar button on a new
// thread; `title` names it in a placeholder.
void start_procedure(std::string_view name, std::string_view title);

// The frame's title.
inline constexpr const char* kFrameTitle = "Marlo/VelmoraOne Resources & Assets Management";

}  // namespace vlmasset

// The process's initialisation of program-wide data.
void vlmasset_init();
// Help document, registration of the tables (once per process), the frame.
void _main();
void VLMMAIN();
