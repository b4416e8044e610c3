#pragma once
// Where windows open, in pixels: one rule for both front ends, so a window
// walk without a screen sees what a person sees on the smallest screen the
// programs are made for. A child opens below and to the right of the window
// it was opened from, keeping that window's title in sight, unless it has a
// place of its own (centred, or a position it keeps); then it is moved only
// as far as it must be to lie whole in its room.
#include "runtime/core/window_def.h"

namespace rt {
class Window;
}

namespace rt::placement {

// A window flag: its given position is its own, kept, never cascaded.
constexpr unsigned kPlaced = 1u << 8;

// The smallest screen, and the title bar and chrome heights the model takes
// for it (the Qt front end measures its own).
constexpr Rect kScreen{0, 0, 1024, 768};
constexpr int kTitle = 24, kBorder = 4, kMenuBar = 22, kStatusBar = 22;

enum class How { Given, Centred, Cascade };
// A window keeps a place of its own when it is centred or kPlaced;
// any other opened from a window other than the frame cascades from it.
How how(const WindowDef& def, bool has_parent);

// The offset of a child's corner from its parent's.
int step(int title);

// Moved only as far as needed to lie within `room`; one larger than the room
// keeps its top-left corner, and so its title bar, in it.
Rect within(Rect r, const Rect& room);

// A window of size `r.w` x `r.h` (its outer size, title bar included): its
// place as `how` says, `r.x`/`r.y` being a given place relative to `around`
// (the frame's area, or the screen), `parent` the outer rectangle of the
// window it was opened from; then within `room`.
Rect open_at(Rect r, How how, const Rect* parent, const Rect& around, const Rect& room, int title);

// A frame opens at a size that uses the screen: the whole room.
Rect frame_at(const Rect& room);

// The child lies over part of the parent's title bar.
bool covers_title(const Rect& child, const Rect& parent, int title);

// The outer size in pixels the model gives a window of this definition and
// client size in dialog units: borders, title bar, menu, toolbar, status bar.
Rect outer_size(const WindowDef& def, const Rect& client_du);

// Where an open window lies on the smallest screen, outer rectangle in
// pixels, and the id of the window it was opened from (0: none but the
// frame); kept by the runtime as windows open, change size and close.
struct Placed {
    Rect at;
    int opener = 0;
    Rect room;
};
const Placed& of(const Window& w);
void opened(const Window& w, const Window* parent, const Window* frame);
void resized(const Window& w);  // keeps its corner unless the room then needs it moved
void closed(const Window& w);

}  // namespace rt::placement
