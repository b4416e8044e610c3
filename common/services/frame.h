#pragma once
// What the frames of the windowed programs share: the start-up check of the
// user and company tables, the clock of the status bar, "Close All Windows",
// the menus that wait for a signed-on user, and the placeholder that stands
// in for a procedure still to come.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/front_end.h"
#include "runtime/core/window_def.h"

namespace rt {
class Window;
}

namespace services {

// A frame's menu as a list in reading order: a menu at depth 0 or 1, its
// items one deeper. Menus and items are numbered -1, -2 ... in this order;
// separators take no number.
struct MenuEntry {
    int depth;
    const char* text;
    const char* status;
    const char* procedure;  // started on a new thread, or the frame's own (kCloseAll, a program to run)
    rt::StdAction action = rt::StdAction::None;
    bool supervisor = false;  // CHECK_SUPERVISOR first
};
inline constexpr const char* kSeparator = "-";

struct ToolEntry {
    int x;
    const char* tip;
    const char* icon;
    const char* procedure;
    bool supervisor = false;
};

// What a menu number or toolbar number starts, and the title a placeholder
// names it by: the menu items -1, -2 ..., then the toolbar's buttons.
struct FrameAction {
    const char* procedure = nullptr;
    std::string title;
    bool supervisor = false;
};

// The frame's menus and toolbar from its tables.
void add_menus(rt::WindowDef& frame, std::span<const MenuEntry> menu, std::span<const ToolEntry> toolbar);
std::vector<FrameAction> frame_actions(std::span<const MenuEntry> menu, std::span<const ToolEntry> toolbar);
// The action of the accepted field (-1, -2 ...); null when it starts nothing.
const FrameAction* accepted_action(const std::vector<FrameAction>& actions, int field);

// The signed-on user's supervisor flag, read afresh from FILEUSER by the id
// in USER_GROUP (the caller holds the table open). Refused: a beep and
// "Unauthorized Access" in an "Access Error" box with `icon`.
bool CHECK_SUPERVISOR(rt::Icon icon);

// CHECK_FILES: "User Database Error" when the first user record has no user
// id, "Company Database Error" when the first company record has no name;
// empty when both are there. FILEUSER and FILESTUP are open.
std::string CHECK_FILES();
// SHOW_ERROR of the start-up check: beep and the "Access Error" box.
void show_access_error(std::string_view text);

// A timer interval outside 1..100 hundredths becomes 100.
void fix_timer(rt::Window& frame);
// Zone 3: the weekday, ", " and the date (D4); zone 4: the time (T3).
void show_clock(rt::Window& frame);
// A close-window event to every thread from 2 to 64; the frame gets none.
void close_all_windows();
// Every menu and menu item; the toolbar has no state of its own, so the frame
// ignores its buttons while the menus are off.
void enable_menus(rt::Window& frame, bool on);

// The placeholder of a procedure that later work provides: a box saying that
// the function named by `title` is not available yet.
void not_available(std::string_view title);

}  // namespace services
