#pragma once
// What the frames of the windowed programs share: the start-up check of the
// user and company tables, the clock of the status bar, "Close All Windows",
// the menus that wait for a signed-on user, and the placeholder that stands
// in for a procedure still to come.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Window;
struct WindowDef;
class TableDecl;
enum class StdAction;
enum class Icon;
}  // namespace rt
namespace ri {
struct Rule;
}

namespace services {

class Registry;

// A windowed program's global initialisation: secrets out of the environment
// before anything can start a program, the hand-over token taken, the
// program data and the record buffers of its tables cleared, the splash
// window's title set.
void init_program(std::span<const rt::TableDecl* const> tables, std::string_view splash_title);
// Its main routine up to the frame: the workstation's private directory
// checked, the help file, the data files checked, the tables registered,
// the rules and procedures installed. False when the program must end (the
// user has been told).
bool start_program(std::span<const rt::TableDecl* const> tables, std::span<const ri::Rule> rules,
                   const Registry& registry);

// CHECK_FILES: "User Database Error" when the first user record has no user
// id, "Company Database Error" when the first company record has no name;
// empty when both are there. FILEUSER and FILESTUP are open.
std::string CHECK_FILES();
// SHOW_ERROR of the start-up check: beep and the "Access Error" box.
void show_access_error(std::string_view text);
void show_access_error(std::string_view text, rt::Icon icon);
// The signed-on user of USER_GROUP, re-read from FILEUSER, has the
// supervisor flag; FILEUSER is open.
bool is_supervisor();
// A right refused: the beep and the "Unauthorized Access" box, then in the
// status bar which program refused which right (`flag`: the user record's
// field, "SPRGRP") and where rights are given.
void refuse_right(std::string_view flag, rt::Icon icon);
std::string right_refused(std::string_view flag);
// The program's title ("System Administration"), as init_program set it.
const std::string& program_title();

// A frame's menu as a list in reading order: a menu at depth 0 or 1, its
// items one deeper. Menus and items are numbered -1, -2 ... in this order,
// then the toolbar's buttons; separators take no number.
struct MenuEntry {
    int depth;
    const char* text;
    const char* status;
    const char* procedure;  // started on a new thread, unless the frame runs it itself
    rt::StdAction action;
    bool supervisor = false;  // the frame checks the supervisor flag first
};
inline constexpr const char* kMenuSeparator = "-";
struct ToolEntry {
    int x;
    const char* tip;
    const char* icon;
    const char* procedure;
    bool supervisor = false;
    int control = 0;  // the button's number, where a program keeps its window's numbering
};
// The frame's own "Close All Windows".
inline constexpr const char* kCloseAll = "CLOSEALL";
// What a menu item or toolbar button starts, and the title a placeholder
// names it by.
struct FrameAction {
    const char* procedure = nullptr;
    std::string title;
    bool supervisor = false;
};
// The menus and the toolbar into the frame's definition.
void add_menus(rt::WindowDef& frame, std::span<const MenuEntry> menu, std::span<const ToolEntry> toolbar);
// By number: menu items -1, -2 ..., then the toolbar's buttons.
// A frame's window: the title, the icon, the menus and toolbar, the clock's
// timer and the four status zones every frame of the suite has.
rt::WindowDef frame_window(std::string_view title, std::string_view icon, std::span<const MenuEntry> menu,
                           std::span<const ToolEntry> toolbar);
std::vector<FrameAction> frame_actions(std::span<const MenuEntry> menu, std::span<const ToolEntry> toolbar);
// The action of the accepted field (-1, -2 ...); null when it starts nothing.
const FrameAction* accepted_action(const std::vector<FrameAction>& actions, int field);

// A timer interval outside 1..100 hundredths becomes 100.
void fix_timer(rt::Window& frame);
// Zone 3: the weekday, ", " and the date (D4); zone 4: the time (T3).
void show_clock(rt::Window& frame);
// Closes every window of the threads 2 to 64, each thread's from the top
// down (rt::close_windows); the frame's thread is left alone.
void close_all_windows();
// Every menu and menu item; the toolbar has no state of its own, so the frame
// ignores its buttons while the menus are off.
void enable_menus(rt::Window& frame, bool on);

// The frame's loop until it closes: the clock on its timer, the menus on
// while a user is signed on (`enable` in place of enable_menus where a
// program keeps an item off), and each action chosen while they are on.
void run_frame(rt::Window& frame, const std::vector<FrameAction>& actions,
               const std::function<void(const FrameAction&)>& chosen,
               const std::function<void(rt::Window&, bool)>& enable = {});

// Why the program `program` of the suite (its executable's name, any case),
// called `title` here, did not start from `starter`: where it was looked for,
// and the commands that build it.
std::string missing_program(std::string_view title, std::string_view program, std::string_view starter);

// The placeholder of a procedure that later work provides: a box saying that
// the function named by `title` is not available yet.
void not_available(std::string_view title);

}  // namespace services
