#pragma once
// The title card: after every sign-on and from a frame's About item. It
// closes by itself after five seconds, or at once on a mouse click.
#include <string_view>

namespace rt {
struct WindowDef;
}

// Each program's second line ("Resources & Assets Management"); set once by
// the program's start-up.
void set_splash_title(std::string_view title);

void SPLASHWIN();

namespace services {
inline constexpr const char* kSplashFirstLine = "Marlo/VelmoraOne";

// A card of its own window: shown until a mouse click on it or its fifth
// second, whichever comes first.
void show_card(rt::WindowDef card);
}  // namespace services
