#pragma once
// Between the scheduler and the window model; not for procedures.
#include <cstdint>
#include <optional>

#include "runtime/core/events.h"
#include "runtime/core/front_end.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace rt {
class Window;
}

namespace rt::detail {

FrontEnd* front();  // null when no runtime runs
bool running();     // a runtime exists
int this_thread();

void window_opened(Window& w);
void window_closed(Window& w);
bool take_event(Window& w, EventInfo& out);
void wait_event(Window& w);
void post_to(Window& w, const EventInfo& e);
Window* top_window(int thread);
void set_active(Window& w, bool gain_focus);
// A person activated the window. One its thread opened windows over (a list
// waiting on its form) brings them forward with it, the one that takes input
// last and with the focus: a waiting window never covers what it waits on.
void bring_forward(Window& w);
void timer_changed(Window& w);
void usability_changed(int thread);
Answer ask(Request r);
void set_keycode(int keycode);
// A person's press that may open a window, or (none) any other input: a
// window opening next takes the road pressed.
void road_taken(std::optional<Road> road);
// The frame is closing: every other thread's windows get a close-down event;
// answers true once all of them have closed, false when one stays open.
bool close_down_others(Window& frame);

}  // namespace rt::detail

namespace rt {
struct Window::State {
    std::int64_t next_tick = 0;
};
}  // namespace rt
