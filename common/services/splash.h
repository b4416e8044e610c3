#pragma once
// The title card: after every sign-on and from a frame's About item. It
// closes by itself after five seconds, or at once on a mouse click.
#include <string_view>

// Each program's second line ("Resources & Assets Management"); set once by
// the program's start-up.
void set_splash_title(std::string_view title);

void SPLASHWIN();

namespace services {
inline constexpr const char* kSplashFirstLine = "Marlo/VelmoraOne";
}
