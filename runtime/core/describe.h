#pragma once
// A window as indented text: its menus, toolbar, status zones and controls
// with their numbers and positions, for failure reports.
#include <string>

namespace rt {
class Window;
std::string describe(const Window& w);
}  // namespace rt
