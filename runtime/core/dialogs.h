#pragma once
// Requests a procedure makes of the front end: message boxes, pop-up menus,
// file and printer dialogs, the clipboard, beeps, the busy cursor, help, and
// starting another program of the suite. Those that answer make the calling
// thread wait (its windows disabled); every other thread goes on.
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/front_end.h"

namespace rt {

// Answers the button pressed (button::Ok ...). A default of 0 is the set's
// first button.
int message(std::string_view text, std::string_view title = {}, Icon icon = Icon::None,
            int buttons = button::Ok, int default_button = 0);

// Items separated by '|'; "~" before an item shows it unavailable, "+" ticks
// it (the choice in use), "-" is a
// separator that is not counted, '&' marks the access key. Answers the chosen
// item's number, or 0.
int popup(std::string_view items);
std::vector<PopupItem> parse_popup(std::string_view items);

void beep(int frequency = 0, int duration = 0);
// Says something in the frame's status bar until the person's next input.
void notice(std::string_view text);
void busy(bool on);  // the wait cursor

// Save-file dialog on `file`; false when cancelled (file unchanged).
bool save_file_dialog(std::string_view title, std::string& file, std::string_view filter);
// Printer set-up; false when cancelled.
bool printer_setup();
// Printer choice; false when cancelled.
bool printer_dialog(std::string_view title, std::string& printer, int& copies);

std::string clipboard();
void set_clipboard(std::string_view text);

// The help document beside the programs, and opening it.
void set_help_file(std::string_view name);
const std::string& help_file();
// The page F1 opens in a window that names no help keyword: the running
// program's contents.
void set_help_contents(std::string_view keyword);
const std::string& help_contents();
void help(std::string_view keyword, StdAction what = StdAction::Help);

// Starts the program `name` of the suite ("notify", "NOTIFY.EXE") from the
// directory of the running executable, without waiting, with `env` added to
// its environment. False when the name is not a plain program name or the
// program could not be started (not there, or not executable).
bool run_program(std::string_view name, const Environment& env = {});
std::string program_path(std::string_view name);  // "" when refused
// What the Qt front end uses to start it: detached, not waited for.
bool spawn_detached(const std::string& path, const Environment& env);

}  // namespace rt
