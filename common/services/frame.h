#pragma once
// What the frames of the windowed programs share: the start-up check of the
// user and company tables, the clock of the status bar, "Close All Windows",
// the menus that wait for a signed-on user, and the placeholder that stands
// in for a procedure still to come.
#include <string>
#include <string_view>

namespace rt {
class Window;
}

namespace services {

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
