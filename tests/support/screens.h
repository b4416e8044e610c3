#pragma once
// Pictures of windows as the Qt front end draws them, for a person to look
// at: the small programs that take them share this harness. Each failure is
// printed and counted; the program's exit status tells whether any happened.
#include <filesystem>
#include <functional>
#include <string>

class QDir;

namespace rt {
class Table;
class TableDecl;
class Window;
namespace gui {
class QtFrontEnd;
}
}  // namespace rt

namespace testsupport {

class Screens {
public:
    Screens(rt::gui::QtFrontEnd& front, std::filesystem::path out);

    // Lets the procedure threads and Qt catch up with each other.
    void settle(int rounds = 5);
    // The newest open window, and the first one with this title.
    rt::Window* top() const;
    rt::Window* titled(const std::string& title) const;
    // The open preview ("Report Preview") or viewer (captioned with its report's title).
    rt::Window* pages() const;
    // Saves out/<name>.png of the newest window, or of the whole screen.
    void shoot(const std::string& name);
    void shoot_screen(const std::string& name);
    // Takes the driver-style result of a user_* call: empty means done.
    void input(const std::string& error);
    void fail(const std::string& why);
    // Types the user id and password into a sign-on window and presses its
    // default button, wherever the program puts it.
    void sign_on(rt::Window& logon, int user_control, int password_control, const std::string& user,
                 const std::string& password);

    int exit_status() const { return failures_ == 0 ? 0 : 1; }

private:
    rt::gui::QtFrontEnd& front_;
    std::filesystem::path out_;
    int failures_ = 0;
};

// Reads the output directory from the command line; empty after a usage error.
std::filesystem::path screens_directory(int argc, char** argv);

// For the programs that wait on the clock instead of a Screens: the first
// open window with this title, and its picture saved as dir/name (the
// outcome printed; false without a window).
rt::Window* find_window(rt::gui::QtFrontEnd& front, const std::string& title);
bool save_window(rt::gui::QtFrontEnd& front, rt::Window* w, const QDir& dir, const char* name);

// The running thread's table, created, opened and emptied for seeding.
rt::Table& fresh_table(const rt::TableDecl& d);

// Runs Qt's events until `done` holds; false when ms went by first.
bool wait_for(const std::function<bool()>& done, int ms = 8000);

// A fixed today (noon), so pictures are the same on every run.
void fix_today(int year, int month, int day);

}  // namespace testsupport
