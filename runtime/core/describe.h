#pragma once
// A window as indented text: its menus, toolbar, status zones and controls
// with their numbers and positions, for failure reports.
#include <string>

namespace rt {
class Window;
std::string describe(const Window& w);
// The label of a field or of a check box without caption: the prompt or
// fixed string nearest to its left on its row, else the prompt declared just
// before it; 0 when none.
int label_of(const Window& w, int field);
// What assistive technology calls a control: a field by its label, a button
// or box by its caption, an icon-only button by its tip; without '&'.
std::string accessible_name(const Window& w, int control);
// A help page of the window's own, for a window whose help names no page:
// what it is for (its status text and kind), how it is opened (each menu
// path or button that has opened it, and on which window), its fields and
// buttons with what their status texts and tips say, and the keys that work
// in it. HTML.
std::string window_page(const Window& w);
}  // namespace rt
