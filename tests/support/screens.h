#pragma once
// Pictures of windows as the Qt front end draws them, for a person to look
// at: the small programs that take them share this harness. Each failure is
// printed and counted; the program's exit status tells whether any happened.
#include <filesystem>
#include <string>

namespace rt {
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
    // Saves out/<name>.png of the newest window, or of the whole screen.
    void shoot(const std::string& name);
    void shoot_screen(const std::string& name);
    // Takes the driver-style result of a user_* call: empty means done.
    void input(const std::string& error);
    void fail(const std::string& why);

    int exit_status() const { return failures_ == 0 ? 0 : 1; }

private:
    rt::gui::QtFrontEnd& front_;
    std::filesystem::path out_;
    int failures_ = 0;
};

// Reads the output directory from the command line; empty after a usage error.
std::filesystem::path screens_directory(int argc, char** argv);

// A fixed today (noon), so pictures are the same on every run.
void fix_today(int year, int month, int day);

}  // namespace testsupport
