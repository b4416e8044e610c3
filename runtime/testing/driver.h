#pragma once
// The headless front end and the driver a test uses like a person:
//
//   rt::testing::Driver d;
//   d.start(VLMMAIN);
//   auto logon = d.window("Login");
//   logon.type(2, "SMITH");
//   logon.press(6);
//   auto box = d.answer_message(rt::button::Ok);
//   EXPECT_EQ(box.text, "Invalid User/Password");
//
// Every step gives its input, then runs every thread until all of them wait.
// A message box or other request that the test does not answer fails the test
// at its next step (or at the end) with the box's title and text. Time is
// virtual: timers and idle procedures fire only when the test advances it.
// Texts the test types and reads are UTF-8; the model holds the code page.
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/front_end.h"
#include "runtime/core/window.h"

namespace rt {
class Runtime;
}

namespace rt::testing {

class Driver;

struct Started {
    std::string path;
    Environment env;
    std::string program() const;  // the file name alone
    std::string env_value(const std::string& name) const;
};

class WindowHandle {
public:
    WindowHandle() = default;
    WindowHandle(Driver* d, Window* w) : d_(d), w_(w) {}

    explicit operator bool() const { return w_ != nullptr && w_->is_open(); }
    Window* window() const { return w_; }
    std::string title() const;
    int thread() const;
    bool usable() const;
    int focus() const;

    // Reading what a person sees.
    std::string text(int control) const;           // shown text
    std::string text_of(const Use& var) const;
    const Control& control(int n) const;
    int control_of(const Use& var) const;
    std::string status(int zone) const;
    // Why the form refused the last input, as the frame's status bar shows it.
    std::string refusal() const;
    std::string cell(int list, int row, int column) const;
    int rows(int list) const;

    // Steps.
    void type(int control, std::string_view text);
    void type_into(const Use& var, std::string_view text);
    void press(int control);                      // buttons, checks, radios, menu items, toolbar buttons
    void menu(std::initializer_list<std::string_view> path);  // menu texts, '&' optional
    void choose(int control, int item);           // drop list item, tab, radio of an option
    void select_row(int list, int row);
    void double_click_row(int list, int row);
    void right_click_row(int list, int row);
    void key(int control, int keycode, char character = 0);
    void scroll(int list, Event e);
    void step(int spin, int steps);                // a spin's arrows: +1 up, -1 down
    void drag(int list, int position);
    void image_size(int image, int w, int h);           // as a front end reads it from the file
    void scroll_image(int image, int hpos, int vpos);
    void focus_on(int control);
    void close();
    void activate();
    void resize(int w, int h);

private:
    void step(const std::string& error);
    Driver* d_ = nullptr;
    Window* w_ = nullptr;
};

struct Shown {
    Request::Kind kind = Request::Kind::Message;
    std::string text, title;
    Icon icon = Icon::None;
    int buttons = 0;
    int default_button = 0;
    std::vector<PopupItem> items;
    std::string file, filter, printer;
    int thread = 0;
};

class Driver {
public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the program's first procedure on thread 1 and runs. Throws
    // std::logic_error while thread 1 still runs: a test starts another
    // thread beside it as a program does, with rt::start(proc) then run().
    void start(std::function<void()> first);
    // Runs every ready thread until all of them wait.
    void run();

    // Virtual time.
    void advance(std::chrono::milliseconds ms);
    void set_now(std::chrono::system_clock::time_point t);  // what today() and clock() see

    WindowHandle window(std::string_view title);  // fails the test when no such window is open
    bool has_window(std::string_view title) const;
    WindowHandle window_of_thread(int thread);
    WindowHandle active();
    std::vector<std::string> titles() const;

    // Requests. Answering runs on, like every step.
    std::optional<Shown> pending() const;
    Shown answer_message(int button);
    Shown answer_popup(int item);
    Shown answer_save_file(const std::string& path);
    Shown answer_printer(const std::string& printer, int copies);
    Shown answer_printer_setup(bool ok);
    Shown cancel_request();
    // Answers the next box of this kind as it comes, within a later step.
    void expect_message(int button);
    std::vector<Shown> shown() const;  // every request so far

    // What the program did besides windows.
    bool ended() const;
    std::optional<std::string> stopped() const;
    const std::vector<Started>& programs() const;
    // Later starts fail, as for a program that is not installed.
    void refuse_program_starts(bool refuse = true);
    int beeps() const;
    bool busy() const;
    std::vector<std::string> help_requests() const;
    std::string notice() const;  // what the frame's status bar says until the next input
    std::vector<StdAction> help_actions() const;  // what each help request asked: a keyword, the contents ...
    // Every window opened so far, as it was declared.
    const std::vector<WindowDef>& opened_windows() const;
    // Off: windows opened from now on are not kept for opened_windows(). A
    // long run of openings (a benchmark) would otherwise grow by a copy of
    // each window's declaration.
    void record_opened_windows(bool on);
    // The texts a window of this title shows each time it is redisplayed
    // (its string controls in order, joined by " / "; a repeat dropped):
    // for windows that open and close within one step.
    void watch(std::string_view title);
    std::vector<std::string> watched() const;
    std::string clipboard() const;

    // Each thread and what it waits for, for failure reports.
    std::string describe() const;

    Runtime& runtime();

    struct Impl;

private:
    friend class WindowHandle;
    bool before_step();
    Shown answer(Request::Kind kind, Answer a, const char* what);
    std::unique_ptr<Impl> impl_;
};

}  // namespace rt::testing
