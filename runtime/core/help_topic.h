#pragma once
// The page F1 and a Help button open: the window's keyword, else a page of
// its own named by its title; a frame's is the program's contents.
#include <string>

#include "runtime/core/window_def.h"

namespace rt {
std::string help_topic(const WindowDef& d);
}  // namespace rt
