#pragma once
// The one list of procedures that menus, toolbars and buttons already name
// but later work provides. Each stands in as a box saying the function is not
// available yet; what is left to build is what the list holds.
#include <functional>
#include <span>
#include <string_view>

namespace services {

std::span<const char* const> not_yet_available();
bool is_not_yet_available(std::string_view name);

// The stand-in for `name`, which must be on the list (a programming error
// otherwise): a box saying that `title` is not available yet.
std::function<void()> placeholder(std::string_view name, std::string_view title);

}  // namespace services
