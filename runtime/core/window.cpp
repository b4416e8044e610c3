/*
 * Runs a window between a procedure, which takes events, and a person, whose actions arrive
 * through the user_ functions. Those check that the window takes input, store into the variables
 * bound to controls, and post events; accept() hands events out one at a time and first carries
 * out the standard effect of the one before. sync() recomputes what each control shows from its
 * variable, collects the numbers that differ in dirty_, and tells the front end. Controls are
 * numbered from 1 in the order of controls_, menu items and then toolbar buttons take negative
 * numbers, and 0 stands for no control. Texts returned by the user_ functions are reasons for
 * turning an action away, empty when it was taken.
 */
#include "runtime/core/window.h"

#include "runtime/core/labels.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/core/detail.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/help_topic.h"
#include "runtime/core/layout.h"
#include "runtime/core/placement.h"
#include "runtime/core/runtime.h"
#include "runtime/core/text.h"
#include "runtime/core/thread_context.h"
#include "runtime/values/picture.h"

namespace rt {
namespace {

// Strips blanks at both ends but leaves tabs, so a value padded to a field's width compares equal
// to the same value in a list of choices.
std::string trim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s);
}

// Menus and their items take -1, -2 ... depth first; separators take none.
template <class F>
bool walk_menu(std::vector<MenuItemDef>& items, int& n, F&& f) {
    // n is shared by the whole recursion, so a submenu is numbered before its menu's next
    // neighbour: File with Open and Exit, then Edit, gives -1, -2, -3 and -4. A true answer from f
    // ends the walk at every level.
    for (auto& m : items) {
        if (m.separator) continue;
        --n;
        if (f(m, n)) return true;
        if (walk_menu(m.items, n, f)) return true;
    }
    return false;
}

// The texts of the menus down to item n, without '&'.
bool path_to(const std::vector<MenuItemDef>& items, int& k, int n, std::vector<std::string>& path) {
    // k must count exactly as walk_menu() does, or the path would belong to another item. Each
    // text is pushed before its submenu is searched and popped when nothing was found there, so on
    // success path holds the item and its ancestors, outermost first.
    for (const auto& m : items) {
        if (m.separator) continue;
        path.push_back(without_amp(m.text));
        if (--k == n || path_to(m.items, k, n, path)) return true;
        path.pop_back();
    }
    return false;
}

// A static inside a function is built at its first use, so the sizer can be set during the
// start-up of other statics. All windows share it.
ImageSizer& image_sizer() {
    static ImageSizer s;
    return s;
}

}  // namespace

// An empty sizer is allowed, as sync() tests it before calling.
void set_image_sizer(ImageSizer sizer) { image_sizer() = std::move(sizer); }

// Each picture is compiled once here and kept with its control. One that does not compile leaves
// the pointer null, so code using a control's picture must allow for null.
Window::Window(WindowDef def) : def_(std::move(def)), state_(std::make_unique<State>()) {
    for (auto& c : def_.controls) {
        Control k;
        k.def = c;
        if (auto p = Picture::compile(c.picture)) k.picture = std::make_shared<Picture>(*p);
        controls_.push_back(std::move(k));
    }
}

// close() does nothing when the window is already closed, so an earlier explicit close() does not
// announce the closing twice.
Window::~Window() { close(); }

// The layout reads the controls from def_, while the live definitions are in controls_. They are
// copied over for the calculation, in the same order, so rects[i] belongs to controls_[i].
void Window::relayout() {
    def_.controls.clear();
    for (auto& c : controls_) def_.controls.push_back(c.def);
    auto rects = layout::compute(def_, rect_);
    for (size_t i = 0; i < controls_.size(); ++i) {
        controls_[i].pos = rects[i];
        auto& c = controls_[i];
        if (c.def.kind == ControlKind::List) c.items = layout::list_rows(c.def, c.pos, def_.font);
    }
    // The copy goes again so that controls_ stays the one place where a control's definition is
    // changed.
    def_.controls.clear();
    window_dirty_ = true;
    if (open_) placement::resized(*this);
}

// A second call on an open window does nothing. The first layout runs before open_ is set, so it
// skips placement::resized().
void Window::open() {
    if (open_) return;
    thread_ = current_thread();
    // Each opening takes a new number, also when the same window is opened again.
    static int next_id = 1;
    id_ = next_id++;
    relayout();
    open_ = true;
    ended_ = false;
    // Without this a reopened window would carry out the effect of the last event of its earlier
    // run at the first accept().
    ev_ = {};
    // When no control can take the focus, focus_ keeps the value it had.
    if (const int first = focusable_from(1)) focus_ = first;
    sync();
    dirty_.clear();
    window_dirty_ = false;
    detail::window_opened(*this);
    detail::post_to(*this, {Event::OpenWindow, 0, 0, 0});
}

// open_ is cleared before the others are told, and accept() tests it after its wait to answer
// false. An unfinished accept-all pass is dropped.
void Window::close() {
    if (!open_) return;
    open_ = false;
    pass_ = 0;
    detail::window_closed(*this);
}

// n must be a valid number, as it is not checked here. Buttons and lists are left out: they can
// take the focus but have no part in the accept-all pass.
bool Window::is_input(int n) const {
    switch (controls_[n - 1].def.kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Check:
    case ControlKind::Option: case ControlKind::DropList: case ControlKind::Combo:
        return controls_[n - 1].exists;
    default:
        return false;
    }
}

// Tries n first, then the controls after it, wrapping round to the start: with 5 controls and n =
// 4 the order is 4, 5, 1, 2, 3. Answers 0 when none qualifies; with no controls the loop body, and
// its division by count(), never runs.
int Window::focusable_from(int n) const {
    for (int k = 0; k < count(); ++k) {
        const int m = (n - 1 + k) % count() + 1;
        const auto& d = controls_[m - 1].def;
        const bool takes = is_input(m) || d.kind == ControlKind::Button || d.kind == ControlKind::List;
        if (takes && !d.hidden && !d.disabled && !d.skip) return m;
    }
    return 0;
}

// pass_ is the number of the next control to visit, 0 when no pass runs. It moves on before the
// control is examined, so the next call resumes after the one that produced an event. A false
// answer sends accept() on to its ordinary queue.
bool Window::next_pass_event() {
    while (pass_ > 0 && pass_ <= count()) {
        int n = pass_++;
        const auto& c = controls_[n - 1];
        if (!is_input(n)) continue;
        // Hidden and disabled fields take part too (their look-ups run again);
        // only a field a person could fill can hold the pass up as required.
        bool reachable = !c.def.hidden && !c.def.disabled;
        // c.shown still holds the typing here, because sync() leaves it alone while refused
        // stands.
        if (reachable && c.refused) {
            // Typing the field refused still stands: the pass stops there,
            // refused again, rather than take the value the field held.
            refuse_typing(n, c.shown);
            pass_ = 0;
            select(n);
            ev_ = {Event::Rejected, n, 0, 0};
            return true;
        }
        // blank() counts zero as blank too, so a required numeric field holding 0 stops the pass.
        if (reachable && c.def.required && c.def.use.bound() && c.def.use.blank()) {
            // A required field left blank ends the pass there.
            refusal_ = field_name(n) + " is required";
            pass_ = 0;
            select(n);
            return false;
        }
        // from_pass_ tells the next accept() that no person pressed this control, so its standard
        // action is not run.
        ev_ = {Event::Accepted, n, 0, 0};
        from_pass_ = true;
        return true;
    }
    // pass_ is 0 here when there was no pass to continue. Otherwise it has run past the last
    // control without being held up, which is what Completed reports; a window with no input
    // controls gets there at once.
    if (pass_ == 0) return false;
    pass_ = 0;
    ev_ = {Event::Completed, 0, 0, 0};
    return true;
}

// Answers true with the next event in ev_, false once the window is over. The event handed out
// last time is still in ev_ at the start, and its standard effect waits until now so that the
// procedure could first cycle to prevent it.
bool Window::accept() {
    if (!open_ || ended_) return false;
    if (ev_.event != Event::None) {
        bool cyc = cycled_;
        // Cycling on an event of the accept-all pass abandons the rest of the pass.
        if (from_pass_ && cyc) pass_ = 0;
        if ((ev_.event == Event::CloseWindow || ev_.event == Event::CloseDown) && !cyc) {
            // A frame closes only when every other thread's window has closed down.
            if (!(def_.flags & MdiFrame) || detail::close_down_others(*this)) {
                // ended_ makes later calls answer false at once, until open() resets it. The
                // window itself stays open until close().
                ended_ = true;
                ev_ = {};
                return false;
            }
            cyc = true;
        }
        // A positive number is looked up among the controls, a negative one among the menu items
        // and then the toolbar buttons. 0 finds nothing, so the action stays None.
        if (ev_.event == Event::Accepted && !cyc && !from_pass_) {
            StdAction a = StdAction::None;
            if (ev_.control > 0 && has(ev_.control)) a = controls_[ev_.control - 1].def.action;
            else if (auto* m = menu_item(ev_.control)) a = m->action;
            else if (auto* b = tool_button(ev_.control)) a = b->action;
            switch (a) {
            case StdAction::None: break;
            // Posting the event, rather than ending here, gives the procedure the chance to see
            // the close and cycle to refuse it.
            case StdAction::Close: post(Event::CloseWindow); break;
            case StdAction::PrintSetup: printer_setup(); break;
            case StdAction::Cascade: case StdAction::Tile: case StdAction::ArrangeIcons:
                if (auto* fe = detail::front()) fe->arrange(a);
                break;
            // The remaining actions are help commands: Help opens the window's own topic, the
            // others pass the help keyword along with the action.
            default: help(a == StdAction::Help ? help_topic(def_) : def_.help_keyword, a); break;
            }
        }
    }
    // Both flags describe the event just finished, so they are cleared before another is fetched.
    cycled_ = false;
    from_pass_ = false;
    // A running pass goes ahead of the queue, so events posted meanwhile wait for it to finish or
    // stop.
    if (pass_ > 0 && next_pass_event()) return true;
    for (;;) {
        if (detail::take_event(*this, ev_)) {
            detail::set_keycode(ev_.keycode);
            return true;
        }
        // Reached when the queue is empty, so the changes made while handling a run of pending
        // events are shown together just before waiting.
        sync();
        detail::wait_event(*this);
        // The window may have been closed during the wait.
        if (!open_) return false;
    }
}

// This just starts the pass: the events come one by one from the following accept() calls. Calling
// it during a pass starts over at the first control.
void Window::accept_all() { pass_ = 1; }

void Window::post(Event e, int control, int keycode) {
    detail::post_to(*this, {e, control, keycode, 0});
}

// A number above 0 with no control is ignored. Unlike user_focus(), this posts no Selected event,
// since the procedure itself is moving the focus.
void Window::select(int control) {
    if (control > 0 && !has(control)) return;
    // A label (a prompt, a fixed string) or a box passes the focus on to the
    // first control after it that takes it, as Alt with a prompt's letter
    // does: typing straight away lands in a field, never on a label. A
    // string that shows a value keeps it: a form points out that value.
    if (control > 0) switch (const ControlDef& d = controls_[control - 1].def; d.kind) {
        case ControlKind::String:
            if (d.use.bound()) break;
            [[fallthrough]];
        case ControlKind::Prompt:
        case ControlKind::Group:
        case ControlKind::Box:
        case ControlKind::Line:
        case ControlKind::Panel:
            // The search wraps, so a label after the last field leads to the first one. If no
            // control takes the focus, the label's own number stands.
            if (const int next = focusable_from(control)) control = next;
            break;
        default: break;
        }
    focus_ = control;
    if (open_)
        if (auto* fe = detail::front()) fe->focus_changed(*this, control);
}

void Window::display(int control) {
    if (control > 0 && has(control)) {
        // The procedure asks for its value; but redisplaying a control while
        // told its typing was refused keeps that typing for the person to correct.
        if (ev_.event != Event::Rejected || ev_.control != control) controls_[control - 1].refused.reset();
        // Marked even when the value has not changed, so the control is announced again. With 0
        // there is no single control to mark, and sync() alone finds the differences.
        notify(control);
    }
    sync();
    if (open_)
        if (auto* fe = detail::front()) fe->redisplay(*this);
}

// The caller may change the definition through the reference with no further sign, so the window
// is marked beforehand and announced at the next sync() that reaches the front end.
WindowDef& Window::props() {
    window_dirty_ = true;
    return def_;
}

bool Window::has(int n) const { return n >= 1 && n <= count(); }

// Handing out a writable control counts as a change to it. Reading through a const Window uses the
// other overload and marks nothing.
Control& Window::control(int n) {
    notify(n);
    return controls_.at(n - 1);
}

const Control& Window::control(int n) const { return controls_.at(n - 1); }

// Keeps each number once, in the order of first change, until sync() hands the list over.
void Window::notify(int n) {
    if (std::find(dirty_.begin(), dirty_.end(), n) == dirty_.end()) dirty_.push_back(n);
}

// Two uses are equal when address and type agree; width and places are not compared. If several
// controls share a variable, the lowest number is the answer, and 0 means none.
int Window::find(const Use& use) const {
    for (int n = 1; n <= count(); ++n)
        if (controls_[n - 1].exists && controls_[n - 1].def.use.bound() && controls_[n - 1].def.use == use) return n;
    return 0;
}

int Window::rows(int list) const {
    if (!has(list) || !controls_[list - 1].def.rows) return 0;
    return controls_[list - 1].def.rows->rows();
}

std::string Window::cell(int list, int row, int column) const {
    if (row < 1 || row > rows(list)) return {};
    const auto& d = controls_[list - 1].def;
    if (column < 1 || column > d.rows->columns()) return {};
    std::optional<Picture> pic;
    if (column <= static_cast<int>(d.columns.size())) pic = Picture::compile(d.columns[column - 1].picture);
    if (d.rows->numeric(column)) {
        double v = d.rows->number(row, column);
        if (pic) return format(*pic, v);
        // tmp refers to v rather than copying it, so v has to outlive it, as it does in this
        // block. It is borrowed for its conversion of a double to text.
        Use tmp(v);
        return tmp.text();
    }
    std::string t = d.rows->text(row, column);
    return pic ? format(*pic, std::string_view(t)) : t;
}

// Menus have numbers as well as their items, so the result may be a menu with a submenu. It points
// into def_.menus and must not be kept across changes to that list.
MenuItemDef* Window::menu_item(int number) {
    if (number >= 0) return nullptr;
    MenuItemDef* found = nullptr;
    int n = 0;
    walk_menu(def_.menus, n, [&](MenuItemDef& m, int k) {
        if (k == number) found = &m;
        return found != nullptr;
    });
    return found;
}

int Window::menu_count() const {
    int n = 0;
    // walk_menu() takes a list it could change, hence the cast; this function changes nothing. By
    // never answering true it lets n run to minus the number of entries.
    walk_menu(const_cast<std::vector<MenuItemDef>&>(def_.menus), n, [](MenuItemDef&, int) { return false; });
    return -n;
}

ToolButtonDef* Window::tool_button(int number) {
    // Buttons continue where the menus stop: with 5 menu entries the first button is -6, and 6 - 5
    // - 1 gives index 0. Adding a menu item therefore shifts the buttons' numbers.
    int i = -number - menu_count() - 1;
    if (number >= 0 || i < 0 || i >= static_cast<int>(def_.toolbar.size())) return nullptr;
    return &def_.toolbar[i];
}

// The new control goes at the end, so existing numbers hold. In a closed window it gets its place
// when open() lays everything out.
int Window::create(ControlDef c) {
    Control k;
    k.def = std::move(c);
    if (auto p = Picture::compile(k.def.picture)) k.picture = std::make_shared<Picture>(*p);
    controls_.push_back(std::move(k));
    int n = count();
    if (open_) {
        std::vector<Rect> keep;
        for (auto& x : controls_) keep.push_back(x.pos);
        // This also counts each list's rows at the freshly computed height; after the old places
        // are put back, the next sync() counts them again.
        relayout();
        for (int i = 0; i + 1 < n; ++i) controls_[i].pos = keep[i];  // only the new one moves
    }
    notify(n);
    return n;
}

// The slot stays in controls_, since removing it would renumber every later control. Dropping the
// use means the variable is no longer read through this control.
void Window::destroy(int n) {
    if (!has(n)) return;
    auto& c = controls_[n - 1];
    c.exists = false;
    c.def.hidden = true;
    c.def.use = Use();
    if (focus_ == n) focus_ = 0;
    notify(n);
}

// Batches nest, and the end of the outermost one brings the display up to date. An end without a
// start is ignored.
void Window::end_batch() {
    if (batch_ > 0 && --batch_ == 0) sync();
}

void Window::set_timer(int hundredths) {
    // A negative interval is taken as 0.
    def_.timer = std::max(0, hundredths);
    if (open_) detail::timer_changed(*this);
}

void Window::set_status(int zone, std::string text) {
    if (zone < 1) return;
    // Zones count from 1, and missing ones before this are created empty: setting zone 3 on a bar
    // with one zone gives it three.
    if (static_cast<int>(def_.status.size()) < zone) def_.status.resize(zone);
    def_.status[zone - 1].text = std::move(text);
    window_dirty_ = true;
}

void Window::set_minimised(bool on) {
    minimised_ = on;
    window_dirty_ = true;
}

// Works out each control's shown text and selection afresh and marks it when either differs from
// last time. Procedures can therefore assign to their variables directly, without telling the
// window.
void Window::sync() {
    for (int n = 1; n <= count(); ++n) {
        auto& c = controls_[n - 1];
        if (!c.exists) continue;
        const auto& d = c.def;
        std::string shown = c.shown;
        int selected = c.selected;
        switch (d.kind) {
        case ControlKind::String:
            shown = d.use.bound() ? d.use.shown(c.picture.get()) : d.text;
            break;
        case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Combo: {
            // refused holds the stored value as it was shown when the typing was turned down. With
            // "12" stored and "abc" typed, "abc" stays while the variable still shows "12"; once
            // the procedure stores 15, the two differ and "15" replaces the typing.
            std::string stored = d.use.shown(c.picture.get());
            // What a person typed and had refused stays for them to correct,
            // until the procedure changes the value.
            if (c.refused && *c.refused == stored) break;
            c.refused.reset();
            shown = std::move(stored);
            break;
        }
        case ControlKind::DropList: {
            shown = d.use.shown(c.picture.get());
            auto choices = split_choices(d.text);
            selected = 0;
            // Both sides are trimmed, so padding does not matter. The last match wins, and a match
            // among the rows below overrides one among the fixed choices; 0 means no match.
            for (size_t i = 0; i < choices.size(); ++i)
                if (trim(choices[i]) == trim(d.use.text())) selected = static_cast<int>(i) + 1;
            if (d.rows)
                for (int r = 1; r <= d.rows->rows(); ++r)
                    if (trim(d.rows->text(r, 1)) == trim(d.use.text())) selected = r;
            break;
        }
        case ControlKind::Check:
            // A numeric variable is compared as a number, so 1 matches a true value written "1.0".
            // An unbound check box keeps the state user_press() gave it.
            if (d.use.bound())
                shown = (d.use.numeric() ? d.use.number() == std::atof(d.true_value.c_str())
                                         : trim(d.use.text()) == trim(d.true_value))
                            ? "1"
                            : "0";
            break;
        case ControlKind::Option:
            if (d.use.bound()) {
                selected = 0;
                // k is the position among the option's existing radios, not a control number. A
                // radio without a value of its own stands for its label without the '&'.
                int k = 0;
                for (int r = 1; r <= count(); ++r) {
                    const auto& rd = controls_[r - 1].def;
                    if (rd.kind != ControlKind::Radio || rd.parent != n || !controls_[r - 1].exists) continue;
                    ++k;
                    std::string v = rd.value.empty() ? without_amp(rd.text) : rd.value;
                    if (trim(v) == trim(d.use.text())) selected = k;
                }
                shown = d.use.text();
            }
            break;
        case ControlKind::Sheet:
            if (d.use.bound()) selected = static_cast<int>(d.use.number());
            break;
        case ControlKind::List: {
            // The visible rows follow the list's height, however it was moved.
            int items = layout::list_rows(d, c.pos, def_.font);
            if (items != c.items) {
                c.items = items;
                notify(n);
            }
            break;
        }
        case ControlKind::Image:
            // loaded remembers which text the size belongs to, so an image is measured again when
            // its text changes and not at every sync(). With no sizer the size stays 0 by 0 until
            // user_image_size() reports one.
            if (d.text != c.loaded) {
                c.loaded = d.text;
                c.natural_w = c.natural_h = 0;
                if (image_sizer() && !d.text.empty()) image_sizer()(d.text, c.natural_w, c.natural_h);
                notify(n);
            }
            break;
        case ControlKind::Progress:
            if (d.use.bound()) {
                // The fraction is dropped and the result held within 0 to 100, so 99.9 shows as 99
                // and 250 as 100.
                int v = std::clamp(static_cast<int>(d.use.number()), 0, 100);
                if (v != c.progress) {
                    c.progress = v;
                    notify(n);
                }
            }
            break;
        default:
            break;
        }
        if (shown != c.shown || selected != c.selected) {
            c.shown = std::move(shown);
            c.selected = selected;
            notify(n);
        }
    }
    // The marks stay in dirty_ and window_dirty_, so the changes are announced at the next sync()
    // outside a batch with the window open.
    if (batch_ > 0 || !open_) return;
    auto* fe = detail::front();
    if (window_dirty_) {
        window_dirty_ = false;
        if (fe) fe->window_changed(*this);
    }
    // The list is taken out before the front end is called, so a notify() made from within
    // control_changed() goes into a fresh list instead of altering the one being walked.
    auto dirty = std::move(dirty_);
    dirty_.clear();
    if (fe)
        for (int n : dirty) fe->control_changed(*this, n);
}

// A person can act on the window when it is the top one of its thread, the runtime is running, and
// its thread is not waiting for a request. A thread that is not in the runtime's list counts as
// not usable.
bool Window::usable() const {
    if (!open_ || detail::top_window(thread_) != this) return false;
    auto* r = Runtime::current();
    if (!r || r->stopped()) return false;
    for (const auto& t : r->threads())
        if (t.number == thread_) return t.state != ThreadInfo::State::WaitingRequest;
    return false;
}

// A person's input.

std::string Window::check_input(int n) const {
    if (!usable()) return "window \"" + def_.title + "\" does not take input now";
    // Once the window is known to be usable this is a new action, so the message, notice and road
    // left by the last one are cleared, even if the control is then turned down.
    refusal_.clear();
    if (auto* r = Runtime::current()) r->set_notice({});
    detail::road_taken({});
    if (n > 0) {
        if (!has(n) || !controls_[n - 1].exists) return "no control " + std::to_string(n);
        const auto& d = controls_[n - 1].def;
        if (d.hidden) return "control " + std::to_string(n) + " is hidden";
        if (d.disabled) return "control " + std::to_string(n) + " is disabled";
        // Inside a hidden or disabled container, or on a tab not chosen.
        int p = d.parent;
        // Climbs through the containers, as a control with clear flags of its own is still out of
        // reach when one around it is hidden or disabled.
        while (p > 0 && has(p)) {
            const auto& pc = controls_[p - 1];
            if (pc.def.hidden || pc.def.disabled) return "control " + std::to_string(n) + " is not reachable";
            if (pc.def.kind == ControlKind::Tab && has(pc.def.parent)) {
                const auto& sheet = controls_[pc.def.parent - 1];
                int k = 0, mine = 0;
                for (int t = 1; t <= count(); ++t)
                    if (controls_[t - 1].def.kind == ControlKind::Tab && controls_[t - 1].def.parent == pc.def.parent) {
                        ++k;
                        if (t == p) mine = k;
                    }
                // A sheet where nothing was chosen yet shows its first tab. For a control on the
                // second tab mine is 2, so with selected at 0 it is turned down.
                int chosen = sheet.selected ? sheet.selected : 1;
                if (mine != chosen) return "control " + std::to_string(n) + " is on a tab not shown";
            }
            p = pc.def.parent;
        }
    }
    return {};
}

// Finds words for a field in messages. Buttons and check boxes carry their own; other controls
// take the nearest prompt to the left in the same container, then a prompt numbered just before,
// then the status text.
std::string field_label(const Window& w, int n) {
    if (!w.has(n)) return "This field";
    std::string name;
    const Control& f = w.control(n);
    const ControlKind kind = f.def.kind;
    if (kind == ControlKind::Button || kind == ControlKind::Check) {
        name = f.def.text.empty() ? f.def.tip : f.def.text;
    } else {
        int gap = -1;
        for (int k = 1; k <= w.count(); ++k) {
            const Control& p = w.control(k);
            if (!p.exists || p.def.kind != ControlKind::Prompt || p.def.parent != f.def.parent) continue;
            // The two share a row when their vertical extents overlap, so their tops need not line
            // up.
            const bool row = p.pos.y < f.pos.y + f.pos.h && f.pos.y < p.pos.y + p.pos.h;
            const int g = f.pos.x - (p.pos.x + p.pos.w);
            // g is the space between the prompt's right edge and the field, with an overlap of up
            // to 2 allowed. For a field at 80, prompts ending at 40 and 70 give 40 and 10, and the
            // second wins. gap is kept at 0 or more because -1 means none found yet.
            if (row && g >= -2 && (gap < 0 || g < gap)) {
                gap = std::max(g, 0);
                name = p.def.text;
            }
        }
        if (name.empty() && n > 1 && w.control(n - 1).def.kind == ControlKind::Prompt) name = w.control(n - 1).def.text;
    }
    if (name.empty()) name = f.def.status_text;
    std::string out;
    // "&Name: " becomes "Name".
    for (char ch : name)
        if (ch != '&') out += ch;
    while (!out.empty() && (out.back() == ':' || out.back() == ' ')) out.pop_back();
    return out.empty() ? "This field" : out;
}

std::string Window::field_name(int n) const { return field_label(*this, n); }

// Sets the message and nothing else; marking the control and posting Rejected is up to the caller.
// For numbers it parses again to tell text that is no number from one the variable cannot hold,
// such as 300 in a BYTE. A control without a picture is treated as text.
void Window::refuse_typing(int n, std::string_view text) {
    const Control& c = controls_[n - 1];
    const std::string typed(text), name = field_name(n);
    using K = Picture::Kind;
    const K kind = c.picture ? c.picture->kind() : K::String;
    if (kind == K::Date) refusal_ = "Not a date: " + typed;
    else if (kind == K::Time) refusal_ = "Not a time: " + typed;
    else if (kind == K::Number && !parse(*c.picture, text)) refusal_ = "Not a number: " + typed;
    else if (kind == K::Number) refusal_ = name + " cannot hold " + typed;
    else refusal_ = "Not a valid " + name + ": " + typed;
}

// Takes finished typing: stores it and posts Accepted, or keeps the text on show and posts
// Rejected. After success the shown text is left for sync() to rebuild through the picture.
std::string Window::user_type(int n, std::string_view text) {
    if (auto e = check_input(n); !e.empty()) return e;
    auto& c = controls_[n - 1];
    switch (c.def.kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Combo: break;
    default: return "control " + std::to_string(n) + " takes no typing";
    }
    if (c.def.readonly) return "control " + std::to_string(n) + " is read-only";
    focus_ = n;
    bool ok;
    if (c.def.kind == ControlKind::Spin && c.picture) {
        auto v = parse(*c.picture, text);
        ok = v.has_value();
        if (ok) {
            double x = *v;
            // A spin pulls the number into its range instead of refusing it: 120 in a range of 1
            // to 100 stores 100. When high is not above low there is no range.
            if (c.def.high > c.def.low) x = std::clamp(x, c.def.low, c.def.high);
            // Asked first, because set_number() would store a reduced value when the number does
            // not fit.
            ok = !c.def.use.bound() || c.def.use.holds(x);
            if (ok) c.def.use.set_number(x);
        }
    } else {
        ok = c.def.use.accept(c.picture.get(), text);
    }
    if (!ok) {
        // Recorded at the first refusal and kept through further wrong tries, so a change the
        // procedure made in between is still noticed by sync().
        if (!c.refused) c.refused = c.def.use.shown(c.picture.get());
        c.shown = std::string(text);
        refuse_typing(n, text);
        notify(n);
        post(Event::Rejected, n);
    } else {
        c.refused.reset();
        post(Event::Accepted, n);
    }
    // Refused typing also answers with an empty text: the window did take the action, and the
    // Rejected event and refusal_ report the rest.
    return {};
}

// Called for text still being edited: it stores nothing and posts no event. An old message
// disappears as soon as the text would be accepted, while a required field that is still blank
// keeps it.
std::string Window::user_editing(int n, std::string_view text) {
    if (!usable()) return "window \"" + def_.title + "\" does not take input now";
    if (!has(n) || !controls_[n - 1].exists) return "no control " + std::to_string(n);
    const auto& c = controls_[n - 1];
    switch (c.def.kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::Combo: break;
    default: return "control " + std::to_string(n) + " takes no typing";
    }
    if (c.def.readonly) return "control " + std::to_string(n) + " is read-only";
    const bool blank = text.find_first_not_of(' ') == std::string_view::npos;
    if ((c.def.required && blank) || !c.def.use.takes(c.picture.get(), text)) return {};
    refusal_.clear();
    if (auto* r = Runtime::current()) r->set_notice({});
    return {};
}

std::string Window::user_press(int n) {
    if (n < 0) {
        if (!usable()) return "window \"" + def_.title + "\" does not take input now";
        // A menu item or toolbar button chosen is the person's next action too.
        refusal_.clear();
        if (auto* r = Runtime::current()) r->set_notice({});
        Road road{def_.title, (def_.flags & MdiFrame) != 0, {}, {}};
        if (auto* m = menu_item(n)) {
            if (m->disabled) return "menu item " + std::to_string(n) + " is disabled";
            if (!m->items.empty()) return "menu " + std::to_string(n) + " is a menu, not an item";
            // Switched before the event is posted, so the procedure finds the new state when it
            // handles Accepted.
            if (m->check) m->checked = !m->checked;
            int k = 0;
            path_to(def_.menus, k, n, road.menu);
        } else if (auto* b = tool_button(n)) {
            road.button = without_amp(b->tip.empty() ? b->text : b->tip);
        } else {
            return "no menu item or toolbar button " + std::to_string(n);
        }
        detail::road_taken(std::move(road));
        post(Event::Accepted, n);
        return {};
    }
    if (auto e = check_input(n); !e.empty()) return e;
    auto& c = controls_[n - 1];
    focus_ = n;
    switch (c.def.kind) {
    case ControlKind::Button: case ControlKind::Region: case ControlKind::Image:
        detail::road_taken(Road{
            def_.title, (def_.flags & MdiFrame) != 0, {}, without_amp(c.def.text.empty() ? c.def.tip : c.def.text)});
        post(Event::Accepted, n);
        return {};
    case ControlKind::Check: {
        if (c.def.readonly) return "control " + std::to_string(n) + " is read-only";
        bool on = c.shown == "1";
        c.def.use.set_text(on ? c.def.false_value : c.def.true_value);
        // Set at once, as the next press reads the state from shown; a second press before any
        // sync() then switches back.
        c.shown = on ? "0" : "1";
        notify(n);
        post(Event::Accepted, n);
        return {};
    }
    case ControlKind::Radio: {
        // A radio has no variable to set: its value goes into that of the option holding it, and
        // the event carries the option's number. sync() then works out which radio is selected.
        int opt = c.def.parent;
        if (!has(opt)) return "radio " + std::to_string(n) + " has no option";
        if (c.def.readonly || controls_[opt - 1].def.readonly) return "control " + std::to_string(n) + " is read-only";
        controls_[opt - 1].def.use.set_text(c.def.value.empty() ? without_amp(c.def.text) : c.def.value);
        notify(opt);
        post(Event::Accepted, opt);
        return {};
    }
    case ControlKind::Tab: {
        // Turns the control number into the tab's position in its sheet: pressing a sheet's third
        // tab becomes user_choose(sheet, 3).
        int k = 0;
        for (int t = 1; t <= n; ++t)
            if (controls_[t - 1].def.kind == ControlKind::Tab && controls_[t - 1].def.parent == c.def.parent) ++k;
        return user_choose(c.def.parent, k);
    }
    default:
        return "control " + std::to_string(n) + " cannot be pressed";
    }
}

std::string Window::user_choose(int n, int item, int keycode) {
    if (auto e = check_input(n); !e.empty()) return e;
    auto& c = controls_[n - 1];
    switch (c.def.kind) {
    case ControlKind::List: {
        int rows = c.def.rows ? c.def.rows->rows() : 0;
        // A right click off the rows (an empty page, say) still opens the
        // procedure's pop-up menu; the selection stays.
        bool off_rows = item == 0 && keycode == key::MouseRight;
        if (!off_rows && (item < 1 || item > rows))
            return "list " + std::to_string(n) + " has no row " + std::to_string(item);
        focus_ = n;
        if (!off_rows) c.selected = item;
        notify(n);
        // The selection is reported first, so the row is already settled when the procedure
        // handles the alerted key.
        post(Event::NewSelection, n, keycode);
        const auto& a = c.def.alerts;
        if (keycode && std::find(a.begin(), a.end(), keycode) != a.end()) post(Event::AlertKey, n, keycode);
        return {};
    }
    case ControlKind::DropList: case ControlKind::Combo: {
        if (c.def.readonly) return "control " + std::to_string(n) + " is read-only";
        std::string value;
        if (c.def.rows) {
            if (item < 1 || item > c.def.rows->rows()) return "no item " + std::to_string(item);
            value = c.def.rows->text(item, 1);
        } else {
            auto choices = split_choices(c.def.text);
            if (item < 1 || item > static_cast<int>(choices.size())) return "no item " + std::to_string(item);
            value = choices[item - 1];
        }
        focus_ = n;
        c.def.use.set_text(value);
        // Choosing an item replaces typing refused earlier; otherwise sync() could keep showing
        // that text in a combo.
        c.refused.reset();
        c.selected = item;
        notify(n);
        post(Event::NewSelection, n);
        post(Event::Accepted, n);
        return {};
    }
    case ControlKind::Sheet: {
        int tabs = 0;
        for (auto& t : controls_)
            if (t.def.kind == ControlKind::Tab && t.def.parent == n && t.exists) ++tabs;
        if (item < 1 || item > tabs) return "sheet " + std::to_string(n) + " has no tab " + std::to_string(item);
        // The event is queued, so by the time the procedure handles TabChanging the new tab is
        // already selected.
        post(Event::TabChanging, n);
        c.selected = item;
        if (c.def.use.bound()) c.def.use.set_number(item);
        notify(n);
        post(Event::NewSelection, n);
        return {};
    }
    case ControlKind::Option: {
        // Finds the item-th radio and presses it, so choosing by position and pressing directly go
        // through the same checks and post the same event.
        int k = 0;
        for (int r = 1; r <= count(); ++r)
            if (controls_[r - 1].def.kind == ControlKind::Radio && controls_[r - 1].def.parent == n && ++k == item)
                return user_press(r);
        return "option " + std::to_string(n) + " has no radio " + std::to_string(item);
    }
    default:
        return "control " + std::to_string(n) + " has nothing to choose";
    }
}

// The first taker wins, in this order: the control's alerts, the window's alerts, access letters,
// a spin's arrows, control keys, Enter for the default button, menu keys, and F1 for help. Moving
// a step changes which one gets a key claimed twice.
std::string Window::user_key(int n, int keycode, char character) {
    if (auto e = check_input(n); !e.empty()) return e;
    if (n > 0) {
        const auto& a = controls_[n - 1].def.alerts;
        if (std::find(a.begin(), a.end(), keycode) != a.end()) {
            focus_ = n;
            detail::post_to(*this, {Event::AlertKey, n, keycode, character});
            return {};
        }
    }
    const auto& wa = def_.alerts;
    if (std::find(wa.begin(), wa.end(), keycode) != wa.end()) {
        if (n > 0) focus_ = n;
        // With no control given, the alert is reported for the one that has the focus.
        detail::post_to(*this, {Event::AlertKey, n > 0 ? n : focus_, keycode, character});
        return {};
    }
    if ((keycode & key::Alt) && !(keycode & key::Ctrl)) {
        // Alt and a control's access letter: press it, or for a prompt go to
        // the field after it.
        char letter = static_cast<char>(keycode & 0xFF);
        for (int k = 1; k <= count(); ++k) {
            const auto& c = controls_[k - 1];
            if (!c.exists || c.def.hidden || c.def.disabled) continue;
            auto amp = c.def.text.find('&');
            if (amp == std::string::npos || amp + 1 >= c.def.text.size()) continue;
            // The letter after the first '&' is compared with the low eight bits of the key code.
            // A match on a kind not handled below does not end the search, so a later control can
            // still take the letter.
            if (key::of_char(c.def.text[amp + 1]) != letter) continue;
            if (c.def.kind == ControlKind::Prompt) return k < count() ? user_focus(k + 1) : std::string();
            if (c.def.kind == ControlKind::Button || c.def.kind == ControlKind::Check ||
                c.def.kind == ControlKind::Radio || c.def.kind == ControlKind::Tab)
                return user_press(k);
        }
    }
    if (n > 0 && controls_[n - 1].def.kind == ControlKind::Spin && (keycode == key::Up || keycode == key::Down)) {
        if (controls_[n - 1].def.readonly) return "control " + std::to_string(n) + " is read-only";
        step_spin(n, keycode == key::Up ? 1 : -1);
        return {};
    }
    for (int k = 1; k <= count(); ++k)
        if (controls_[k - 1].exists && controls_[k - 1].def.key == keycode) return user_press(k);
    if (keycode == key::Enter)
        for (int k = 1; k <= count(); ++k)
            if (controls_[k - 1].exists && controls_[k - 1].def.default_button) {
                // A hidden default button still takes Enter: a view form completes through it.
                const auto& d = controls_[k - 1].def;
                if (d.hidden && !d.disabled && usable()) {
                    // Posted directly, because user_press() turns hidden controls down.
                    post(Event::Accepted, k);
                    return {};
                }
                return user_press(k);
            }
    int found = 0;
    int m = 0;
    walk_menu(def_.menus, m, [&](MenuItemDef& item, int number) {
        // An entry with a submenu is passed over, since user_press() refuses menus.
        if (item.key == keycode && item.items.empty()) found = number;
        return found != 0;
    });
    if (found) return user_press(found);
    if (keycode == key::F1) {  // nothing of the window took it
        help(help_topic(def_));
        return {};
    }
    return "key " + std::to_string(keycode) + " does nothing on control " + std::to_string(n);
}

// The caller has checked the control. The value moves by steps times the spin's step and stops at
// the range's ends: from 9 up by 5 with a range of 0 to 10 gives 14, then 10. It posts
// NewSelection, not Accepted.
void Window::step_spin(int n, int steps) {
    auto& c = controls_[n - 1];
    double v = c.def.use.number() + steps * c.def.step;
    if (c.def.high > c.def.low) v = std::clamp(v, c.def.low, c.def.high);
    c.def.use.set_number(v);
    c.refused.reset();
    focus_ = n;
    notify(n);
    post(Event::NewSelection, n);
}

std::string Window::user_step(int n, int steps) {
    if (auto err = check_input(n); !err.empty()) return err;
    const auto& c = controls_[n - 1];
    if (c.def.kind != ControlKind::Spin) return "control " + std::to_string(n) + " is not a spin";
    if (c.def.readonly) return "control " + std::to_string(n) + " is read-only";
    step_spin(n, steps);
    return {};
}

// The rows are not moved here; the procedure gets the event and decides what to show.
std::string Window::user_scroll(int n, Event e) {
    if (auto err = check_input(n); !err.empty()) return err;
    if (controls_[n - 1].def.kind != ControlKind::List) return "control " + std::to_string(n) + " is not a list";
    focus_ = n;
    post(e, n);
    return {};
}

std::string Window::user_drag(int n, int position) {
    if (auto err = check_input(n); !err.empty()) return err;
    auto& c = controls_[n - 1];
    if (c.def.kind != ControlKind::List) return "control " + std::to_string(n) + " is not a list";
    // The position runs from 0 to 100, and values beyond either end are pulled in.
    c.scroll = std::clamp(position, 0, 100);
    notify(n);
    post(Event::ScrollDrag, n);
    return {};
}

std::string Window::user_image_size(int n, int w, int h) {
    // A fact about the file, not input: taken whether or not the window is usable.
    if (!has(n) || !controls_[n - 1].exists || controls_[n - 1].def.kind != ControlKind::Image)
        return "control " + std::to_string(n) + " is not an image";
    auto& c = controls_[n - 1];
    if (w < 0 || h < 0) return "no natural size " + std::to_string(w) + "x" + std::to_string(h);
    // Marks the size as belonging to the current text; otherwise sync() would take the image for a
    // new one and set the size back to zero.
    c.loaded = c.def.text;
    c.natural_w = w;
    c.natural_h = h;
    notify(n);
    return {};
}

// The furthest offset is the part that does not fit: a picture shown 500 wide in a control of 300
// scrolls from 0 to 200. A smaller one stays at 0.
std::string Window::user_scroll_image(int n, int hpos, int vpos) {
    if (auto err = check_input(n); !err.empty()) return err;
    auto& c = controls_[n - 1];
    if (c.def.kind != ControlKind::Image) return "control " + std::to_string(n) + " is not an image";
    // Only a picture shown larger than its control scrolls.
    c.hpos = std::clamp(hpos, 0, std::max(0, c.display_w - c.pos.w));
    c.vpos = std::clamp(vpos, 0, std::max(0, c.display_h - c.pos.h));
    notify(n);
    return {};
}

std::string Window::user_focus(int n) {
    // Leaving a field is what commits its typing: the refusal that brings
    // the focus back must outlive the move.
    std::string refusal = std::move(refusal_);
    // check_input() empties refusal_, which is why the message was moved aside first and is put
    // back after it.
    if (auto e = check_input(n); !e.empty()) return e;
    refusal_ = std::move(refusal);
    focus_ = n;
    post(Event::Selected, n);
    return {};
}

// Only asks for the close: accept() carries it out after the procedure has seen the event, unless
// it cycles.
std::string Window::user_close() {
    if (!usable()) return "window \"" + def_.title + "\" does not take input now";
    detail::road_taken({});
    post(Event::CloseWindow);
    return {};
}

void Window::user_activate() {
    if (open_) detail::bring_forward(*this);
}

// Recorded without asking usable(), so a window that takes no input at the moment can still be
// moved.
void Window::user_move(int x, int y) {
    rect_.x = x;
    rect_.y = y;
    window_dirty_ = true;
    post(Event::Moved);
}

// The new size is recorded, but the controls keep their places until relayout() runs; Sized lets
// the procedure respond.
void Window::user_resize(int w, int h) {
    rect_.w = w;
    rect_.h = h;
    window_dirty_ = true;
    post(Event::Sized);
}

}  // namespace rt
