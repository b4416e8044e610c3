#pragma once
// Positions of controls that the definition leaves open, in dialog units,
// shared by both front ends so that a list shows the same number of rows
// headless and on screen. Reading order: a prompt and the field after it on
// one row, buttons in a row at the bottom right, lists, sheets, texts and
// images sharing the height that is left. Controls inside a sheet's tab, a
// group or an option are laid out the same way inside their container.
#include <vector>

#include "runtime/core/window_def.h"

namespace rt::layout {

constexpr int kMargin = 4;       // around the client area and between rows
constexpr int kGap = 3;          // between a prompt and its field, between buttons
constexpr int kFieldHeight = 10;
constexpr int kButtonHeight = 14;
constexpr int kTabStrip = 14;    // a sheet's tab row
constexpr int kDefaultWidth = 200;

// Every control's position and size (index 0 = control 1). Fills in the
// window's size when the definition gives none.
std::vector<Rect> compute(const WindowDef& def, Rect& window);

// Width of a caption in dialog units in the window's font.
int text_width(const fonts::Font& font, std::string_view text);

// Dialog units to pixels and back for a font (the front end's scale).
int to_px_x(const fonts::Font& font, int du);
int to_px_y(const fonts::Font& font, int du);

// Rows a list of this height shows, with or without a heading row, less
// `below_px` for a horizontal scroll bar.
int list_rows(const fonts::Font& font, int height_du, bool headings, int below_px = 0);

// A list whose columns are wider than it (a vertical scroll bar's room
// kept) scrolls sideways, with a scroll bar below its rows.
bool scrolls_across(const ControlDef& list, const Rect& pos);
// Rows a list control shows at `pos`, in its font or the window's.
int list_rows(const ControlDef& list, const Rect& pos, const fonts::Font& window_font);
// The height of a horizontal scroll bar, in pixels: the front end's.
void set_scroll_bar_px(int px);
int scroll_bar_px();

}  // namespace rt::layout
