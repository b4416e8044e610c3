#pragma once
// The scheduler of procedure threads. Every procedure started "on a new
// thread" runs on a fiber of its own, all on the OS thread that runs the
// front end; a fiber runs until it waits for its next event. Threads are
// numbered 1 (the program's first procedure, the frame) upwards, and a
// number is reused once its thread has ended.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/events.h"
#include "runtime/core/front_end.h"

namespace rt {

class Window;

struct ThreadInfo {
    int number = 0;
    enum class State { Ready, Running, Waiting, WaitingRequest, WaitingOthers, Parked } state = State::Ready;
    const Window* window = nullptr;  // the window whose events it waits for
    int request = 0;                 // the request it waits for
};

// One per process at a time (tests make one per test). Installs itself as
// the current runtime; its destruction unwinds every thread still alive.
class Runtime {
public:
    explicit Runtime(FrontEnd& front_end);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();
    FrontEnd& front_end();

    // Starts the program's first procedure as thread 1.
    void start_program(std::function<void()> first);

    // Resumes every thread that was ready, each once; false when none was.
    bool run_once();
    bool has_ready() const;

    // Timers and idle procedures run on this clock, in milliseconds.
    // Default: a monotonic clock. Tests give a virtual one.
    void set_clock(std::function<std::int64_t()> now_ms);
    std::int64_t now() const;
    std::optional<std::int64_t> next_due() const;  // on that clock
    void fire_due();                                // posts timer events, runs idle procedures

    void answer(int request, Answer a);

    bool ended() const;
    bool stopped() const;
    const std::string& stop_message() const;

    // A word for the person in the frame's status bar ("Printed to ..."),
    // shown until their next input.
    void set_notice(std::string text);
    const std::string& notice() const;

    std::vector<Window*> windows() const;  // open windows, in opening order
    Window* active_window() const;
    std::vector<ThreadInfo> threads() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

// Starts `proc` on a new thread and answers its number. The new thread runs
// once the current one waits. A starter can bind any value into `proc`.
int start(std::function<void()> proc);

// Number of the running procedure thread: 1 is the frame's, 2 and up the others.
int current_thread();

// Posts an event to the current window of a thread (0 = this thread). An
// event for a thread that does not exist, or has no window, is dropped.
void post(Event e, int control = 0, int thread = 0);

// The idle procedure of this thread, called every `hundredths` while the
// program runs (0 removes it). It runs between events and must not wait.
void set_idle(std::function<void()> proc, int hundredths);

// Closes the thread's windows one after another, the one that takes input
// first, each through its own close (a close-window event); one that stays
// open (a form whose changes the person keeps) keeps those below it open.
void close_windows(int thread);

// A road by which a person opens a window: an item of a window's menus, a
// button of its toolbar, or a button on it.
struct Road {
    std::string from;               // that window's title
    bool frame = false;             // it is the program's main window
    std::vector<std::string> menu;  // the menu's texts down to the item, without '&'
    std::string button;             // a button's caption, a toolbar button's tip
    bool operator==(const Road&) const = default;
};
// Every road by which a window of this one's title (as it opened: a
// calendar names its month later) has opened in this run, the first first:
// the window pressed last, unless input or a closing came between.
std::vector<Road> roads_to(const Window& w);

// Makes the thread's current window the active one, restored if minimised.
void activate_thread(int thread);

// The key code of the last event this thread received (inherited from the
// starter by a new thread), and forgetting it: a procedure started by a right
// click forgets that click so its list does not take it for its own.
int keycode();
void forget_keycode();

// Ends the process at once after showing `message`: no procedure's return
// step runs.
[[noreturn]] void stop(std::string_view message);

}  // namespace rt
