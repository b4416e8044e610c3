#pragma once
// An open window of a procedure and its event loop:
//
//   Window w(def);
//   w.open();
//   while (w.accept()) {
//       switch (w.event()) { ... }   // w.cycle() keeps a close from closing
//   }
//   w.close();
//
// Controls hold their current properties (ControlDef, changeable at run time
// through control(n)) and their computed position. What they show is read
// from their use variables each time the thread waits, or at display().
// Texts are in the code page of the record buffers; front ends convert.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/events.h"
#include "runtime/core/window_def.h"

namespace rt {

class Picture;

struct Control {
    ControlDef def;
    Rect pos;                 // dialog units, relative to the window's client area
    bool exists = true;       // destroyed controls keep their number
    std::string shown;        // the text the control shows
    int selected = 0;         // list and drop list: selected row; sheet: chosen tab; option: chosen radio
    int scroll = 0;           // list: vertical scroll position 0..100
    bool scrollbar = true;    // list: vertical scroll bar shown
    int items = 0;            // list: visible row count
    int natural_w = 0, natural_h = 0;  // image: natural size
    int display_w = 0, display_h = 0;  // image: shown size (0 = fitted)
    int hpos = 0, vpos = 0;   // image: scroll positions
    int progress = 0;         // progress: 0..100
    std::shared_ptr<const Picture> picture;
    std::string loaded;       // image: the file whose natural size was read
    // entry, text, spin, combo after refused typing: the stored value's text
    // then; the typed text stays shown until that value changes or new
    // input is taken
    std::optional<std::string> refused;
};

// Reads an image file's natural size (pixels); registered by whoever knows
// the formats (the report layer for page images). False when unreadable.
using ImageSizer = std::function<bool(const std::string& file, int& w, int& h)>;
void set_image_sizer(ImageSizer sizer);

class Window {
public:
    explicit Window(WindowDef def);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void open();
    void close();
    bool is_open() const { return open_; }
    int thread() const { return thread_; }
    int id() const { return id_; }

    // The loop. accept() finishes the previous event (a close that was not
    // cycled ends the loop; the validation pass moves on), then waits for the
    // next one. False when the loop is over.
    bool accept();
    Event event() const { return ev_.event; }
    int field() const { return ev_.control; }
    int keycode() const { return ev_.keycode; }
    const EventInfo& current() const { return ev_; }
    void forget_key() { ev_.keycode = 0; }
    void cycle() { cycled_ = true; }

    // The validation pass: every input control's accepted event again in
    // control order, then Completed. A handler refuses it by cycling.
    void accept_all();
    bool in_accept_all() const { return pass_ > 0; }

    void post(Event e, int control = 0, int keycode = 0);
    void select(int control);          // focus on the control
    int focus() const { return focus_; }

    // Shows the use variables now and lets the front end paint at once.
    void display(int control = 0);

    // Properties. Changes made through these reach the front end when the
    // thread next waits or displays.
    const WindowDef& def() const { return def_; }
    WindowDef& props();
    Control& control(int n);
    const Control& control(int n) const;
    const Control& view(int n) const { return control(n); }  // for front ends: reads, marks nothing
    bool has(int n) const;
    int count() const { return static_cast<int>(controls_.size()); }
    int find(const Use& use) const;    // the control bound to a variable; 0 when none
    // A list's cell as shown: the row's value through the column's picture.
    std::string cell(int list, int row, int column) const;
    int rows(int list) const;          // rows in the list's queue
    MenuItemDef* menu_item(int n);     // n = -1, -2 ...
    ToolButtonDef* tool_button(int n);
    int menu_count() const;            // how many negative numbers the menus use

    // Shorthands for the properties procedures change most; `last` makes a
    // range of controls (0 = just `first`).
    void hide(int first, int last = 0) { each(first, last, [](Control& c) { c.def.hidden = true; }); }
    void unhide(int first, int last = 0) { each(first, last, [](Control& c) { c.def.hidden = false; }); }
    void disable(int first, int last = 0) { each(first, last, [](Control& c) { c.def.disabled = true; }); }
    void enable(int first, int last = 0) { each(first, last, [](Control& c) { c.def.disabled = false; }); }
    int choice(int n) const { return has(n) ? control(n).selected : 0; }
    void set_choice(int n, int row) { control(n).selected = row; }

    int create(ControlDef c);          // answers the new control's number
    void destroy(int n);
    // Moves of many controls show at once when the batch ends.
    void begin_batch() { ++batch_; }
    void end_batch();

    int timer() const { return def_.timer; }
    void set_timer(int hundredths);
    void set_status(int zone, std::string text);  // zones from 1
    bool minimised() const { return minimised_; }
    void set_minimised(bool on);

    // Whether a person can use it: open, its thread's current window, and the
    // thread not waiting for an answer.
    bool usable() const;

    // Why the form refused what the person last gave (a required field left
    // empty, typing its field cannot hold), naming the field; the front ends
    // show it in the status bar until the person's next keystroke or click.
    const std::string& refusal() const { return refusal_; }

    // A person's input, as the front ends deliver it. Each answers an empty
    // string or why the input cannot be given (disabled, hidden, ...).
    std::string user_type(int control, std::string_view text);
    // Text being typed into a field not yet left: nothing is taken, but a
    // refusal's reason ends once the text is a value the field takes.
    std::string user_editing(int control, std::string_view text);
    std::string user_press(int control);                  // button, check, radio, region, menu item, tool button
    // List row (the key that chose it: a right click gives key::MouseRight, a
    // double click key::MouseLeft2), drop list item, tab, radio of an option.
    // A list takes item 0 with a right click: a click off its rows.
    std::string user_choose(int control, int item, int keycode = 0);
    std::string user_key(int control, int keycode, char character = 0);
    std::string user_scroll(int list, Event e);
    // A spin's arrows: the value moves by `steps` of its step (negative: down),
    // within its range, and the spin raises the new-selection event.
    std::string user_step(int spin, int steps);
    std::string user_drag(int list, int position);
    // An image: its natural size as the front end read it from the file
    // (pixels), and a person's scrolling of it (dialog units, kept within
    // the shown size).
    std::string user_image_size(int image, int w, int h);
    std::string user_scroll_image(int image, int hpos, int vpos);
    std::string user_focus(int control);
    std::string user_close();
    void user_activate();
    void user_resize(int w, int h);
    void user_move(int x, int y);

    // Layout and geometry in dialog units, computed when the window opens.
    Rect rect() const { return rect_; }
    void relayout();

    // Runtime bookkeeping (not for procedures).
    struct State;
    State& state() { return *state_; }
    void sync();  // refresh shown values; tell the front end what changed

private:
    template <class F>
    void each(int first, int last, F f) {
        for (int n = first; n <= (last ? last : first); ++n)
            if (has(n)) f(control(n));
    }
    std::string check_input(int control) const;
    bool is_input(int n) const;
    // The first control from n on, round to the start, that a person can put
    // the focus on; 0 when none.
    int focusable_from(int n) const;
    std::string field_name(int n) const;
    void refuse_typing(int n, std::string_view text);
    void notify(int control);
    bool next_pass_event();
    void step_spin(int control, int steps);

    WindowDef def_;
    std::vector<Control> controls_;
    mutable std::string refusal_;  // cleared by the person's next input
    Rect rect_;
    EventInfo ev_;
    bool open_ = false, cycled_ = false, from_pass_ = false, minimised_ = false, ended_ = false, window_dirty_ = false;
    int thread_ = 0, id_ = 0, focus_ = 0, pass_ = 0, batch_ = 0;
    std::vector<int> dirty_;
    std::unique_ptr<State> state_;
};

}  // namespace rt
