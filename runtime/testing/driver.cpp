/*
 * Lets gtest code play the user of a program that runs on the runtime without a screen. Headless
 * stands in for the front end: it records what the runtime shows and queues its requests, while
 * Driver and WindowHandle supply the input and the answers. A user action passes before_step, acts
 * on its Window and then calls run(), so the test sees the program again once its threads have
 * settled. A queued request blocks further actions until it is answered. Timers follow a simulated
 * clock that moves in advance(), and problems become non-fatal gtest failures, so the test goes on
 * after them.
 */
#include "runtime/testing/driver.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "runtime/core/runtime.h"
#include "runtime/core/text.h"
#include "runtime/values/codepage.h"
#include "runtime/values/datetime.h"

namespace rt::testing {
namespace {

const char* kind_name(Request::Kind k) {
    switch (k) {
    case Request::Kind::Message: return "message box";
    case Request::Kind::Popup: return "pop-up menu";
    case Request::Kind::SaveFile: return "save-file dialog";
    case Request::Kind::OpenFile: return "open-file dialog";
    case Request::Kind::PrinterSetup: return "printer set-up dialog";
    case Request::Kind::PrinterSelect: return "printer dialog";
    }
    return "request";
}

// Texts, titles and item texts arrive in the code page and are turned into UTF-8, the encoding the
// tests write. File, filter and printer are copied as they come.
Shown shown_of(const Request& r) {
    Shown s;
    s.kind = r.kind;
    s.text = rt::to_utf8(r.text);
    s.title = rt::to_utf8(r.title);
    s.icon = r.icon;
    s.buttons = r.buttons;
    s.default_button = r.default_button;
    s.items = r.items;
    for (auto& item : s.items) item.text = rt::to_utf8(item.text);
    s.file = r.file;
    s.filter = r.filter;
    s.printer = r.printer;
    s.thread = r.thread;
    return s;
}

}  // namespace

std::string Started::program() const { return std::filesystem::path(path).filename().string(); }

// A variable that is missing and one set to an empty value give the same empty result; of
// duplicate names the first counts.
std::string Started::env_value(const std::string& name) const {
    for (const auto& [k, v] : env)
        if (k == name) return v;
    return {};
}

// The headless front end: it keeps what a screen would show and what was asked.
class Headless final : public FrontEnd {
public:
    // Requests still to be answered, oldest first. Only the front one can be answered, and it is
    // the one before_step complains about.
    std::deque<Request> requests;
    int reported = 0;  // the request already reported as unexpected
    std::vector<Shown> seen;
    // Buttons laid down in advance by expect_message. Message boxes use them up in order; other
    // kinds of request leave them alone.
    std::deque<int> expected_buttons;
    std::vector<Started> programs;
    bool refuse_programs = false;
    std::vector<std::string> helps;
    std::vector<StdAction> help_actions;
    std::string clip;
    int beeps = 0;
    bool busy_on = false;
    bool ended = false;
    std::optional<std::string> stop;
    // Set by the Driver constructor once the Runtime exists, because the Runtime is itself built
    // on this front end. Needed by request() to answer at once.
    Runtime* runtime = nullptr;

    std::vector<WindowDef> opened;
    bool record_opened = true;
    // Keeps a copy of the definition with the controls as they stand at opening. Unused control
    // numbers are skipped, so a position in the recorded list need not match the control's number.
    void window_opened(Window& w) override {
        if (!record_opened) return;
        WindowDef d = w.def();
        d.controls.clear();
        for (int n = 1; n <= w.count(); ++n)
            if (w.has(n)) d.controls.push_back(static_cast<const Window&>(w).control(n).def);
        opened.push_back(std::move(d));
    }
    void window_closed(Window&) override {}
    void window_changed(Window&) override {}
    void control_changed(Window&, int) override {}
    void focus_changed(Window&, int) override {}
    std::string watched_title;
    std::vector<std::string> watched;
    // Records the String controls of the watched window as one line, in the order of their
    // numbers: "A" and "B" become "A / B". The flag, not an empty line, decides on the separator,
    // so an empty first text still keeps its place, as in " / B". An empty watched title turns
    // this off.
    void redisplay(Window& w) override {
        if (watched_title.empty() || w.def().title != watched_title) return;
        std::string texts;
        bool first = true;
        for (int n = 1; n <= w.count(); ++n) {
            if (!w.has(n)) continue;
            const Control& c = static_cast<const Window&>(w).control(n);
            if (c.def.kind != ControlKind::String) continue;
            texts += (first ? "" : " / ") + rt::to_utf8(c.shown);
            first = false;
        }
        // Only a repeat of the latest line is dropped: the displays A, A, B, A are kept as A, B,
        // A.
        if (watched.empty() || watched.back() != texts) watched.push_back(texts);
    }
    void activate(Window&) override {}
    // Every request goes into seen, also one answered here from expected_buttons. Such a message
    // box does not enter the queue, so it blocks no later step, and its answer goes back before
    // this call returns.
    void request(const Request& r) override {
        seen.push_back(shown_of(r));
        if (r.kind == Request::Kind::Message && !expected_buttons.empty()) {
            Answer a;
            a.button = expected_buttons.front();
            expected_buttons.pop_front();
            runtime->answer(r.id, a);
            return;
        }
        requests.push_back(r);
    }
    void beep(int, int) override { ++beeps; }
    void busy(bool on) override { busy_on = on; }
    // Starts nothing: the path and environment are kept for the test to look at. A refused start
    // is not recorded.
    bool run_program(const std::string& path, const Environment& env) override {
        if (refuse_programs) return false;
        programs.push_back({path, env});
        return true;
    }
    // Both lists grow together, so an entry of help_actions belongs to the entry of helps with the
    // same index.
    void help(const std::string& file, const std::string& keyword, StdAction what) override {
        helps.push_back(file + "#" + keyword);
        help_actions.push_back(what);
    }
    void arrange(StdAction) override {}
    std::string clipboard() override { return clip; }
    void set_clipboard(const std::string& text) override { clip = text; }
    void wake() override {}
    void program_stopped(const std::string& message) override { stop = message; }
    void program_ended() override { ended = true; }
};

// The front end stands before the Runtime that uses it: members are destroyed in reverse order, so
// the Runtime goes first. Here now is the simulated time in milliseconds, and base is the
// wall-clock time at which now would be 0.
struct Driver::Impl {
    Headless fe;
    std::unique_ptr<Runtime> rt;
    std::int64_t now = 0;
    std::chrono::system_clock::time_point base;
};

Driver::Driver() : impl_(std::make_unique<Impl>()) {
    impl_->rt = std::make_unique<Runtime>(impl_->fe);
    impl_->fe.runtime = impl_->rt.get();
    impl_->rt->set_clock([this] { return impl_->now; });
    // A fixed working day unless the test says otherwise.
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so month 0 is January.
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 5;
    tm.tm_hour = 9;
    // A negative value leaves it to mktime to find out whether summer time applies.
    tm.tm_isdst = -1;
    set_now(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
}

// A request left open at the end of a test is a failure, unless before_step has already reported
// that same one.
Driver::~Driver() {
    if (!impl_->fe.requests.empty() && impl_->fe.requests.front().id != impl_->fe.reported) {
        const auto& r = impl_->fe.requests.front();
        ADD_FAILURE() << "unanswered " << kind_name(r.kind) << " \"" << r.title << "\": " << r.text;
    }
    // The Runtime is taken down while the simulated time source is still in place. The source's
    // lambda captures this Driver and is set through a free function, not on the Runtime, so it
    // has to be withdrawn here or it would outlive what it reads.
    impl_->rt.reset();
    rt::set_time_source(nullptr);
}

Runtime& Driver::runtime() { return *impl_->rt; }

void Driver::start(std::function<void()> first) {
    // A second first thread would take thread 1's place and unwind the running
    // frame's fiber behind the scheduler's back.
    for (const auto& t : impl_->rt->threads())
        if (t.number == 1)
            throw std::logic_error(
                "Driver::start while thread 1 still runs: start another thread as a program does, "
                "rt::start(proc) then run()");
    impl_->rt->start_program(std::move(first));
    run();
}

// Runs threads until run_once finds nothing more to do. The limit turns an endless loop into a
// failure: rounds is 0 after the first successful call, so it trips at call 1,000,002.
void Driver::run() {
    for (int rounds = 0; impl_->rt->run_once(); ++rounds) {
        if (rounds > 1000000) {
            ADD_FAILURE() << "threads keep running without waiting\n" << describe();
            return;
        }
    }
}

// Moves the clock from one due time to the next instead of jumping, so that each timer's work sees
// its own time. From 0, advance(100) with timers due at 40 and 80 stops at 40, then at 80, and
// ends at 100. Open requests are checked at the start only; one that appears on the way does not
// halt the clock.
void Driver::advance(std::chrono::milliseconds ms) {
    if (!before_step()) return;
    std::int64_t target = impl_->now + ms.count();
    for (;;) {
        // Asked afresh in each round, since the threads that just ran may have changed what is due
        // next.
        auto due = impl_->rt->next_due();
        if (!due || *due > target || impl_->rt->stopped()) break;
        // A timer that is already overdue fires at the present time; the clock must not go back to
        // it.
        impl_->now = std::max(impl_->now, *due);
        impl_->rt->fire_due();
        run();
    }
    impl_->now = target;
    run();
}

// Chooses base so that base plus now gives t at this moment, and leaves now and with it the timers
// alone. With now at 5000, setting 09:00:00 makes base 08:59:55; after advance(1000) the program
// reads 09:00:01.
void Driver::set_now(std::chrono::system_clock::time_point t) {
    impl_->base = t - std::chrono::milliseconds(impl_->now);
    rt::set_time_source([this] { return impl_->base + std::chrono::milliseconds(impl_->now); });
}

// Tells whether a user action may go ahead. An open request is reported once, by remembering its
// id, so a row of blocked steps gives one failure; a stopped program is reported at each step.
bool Driver::before_step() {
    if (!impl_->fe.requests.empty()) {
        const auto& r = impl_->fe.requests.front();
        if (r.id != impl_->fe.reported)
            ADD_FAILURE() << "unexpected " << kind_name(r.kind) << " \"" << r.title << "\": " << r.text;
        impl_->fe.reported = r.id;
        return false;
    }
    if (impl_->fe.stop) {
        ADD_FAILURE() << "the program stopped: " << *impl_->fe.stop;
        return false;
    }
    return true;
}

// Takes the first open window with exactly this title. Without one the test gets a handle holding
// no window, whose steps report a failure instead of acting.
WindowHandle Driver::window(std::string_view title) {
    for (Window* w : impl_->rt->windows())
        if (w->def().title == title) return WindowHandle(this, w);
    ADD_FAILURE() << "no window \"" << title << "\" is open\n" << describe();
    return WindowHandle(this, nullptr);
}

bool Driver::has_window(std::string_view title) const {
    for (Window* w : impl_->rt->windows())
        if (w->def().title == title) return true;
    return false;
}

WindowHandle Driver::window_of_thread(int thread) {
    for (const auto& t : impl_->rt->threads())
        if (t.number == thread) {
            // There is no break in the loop below: the last of the thread's windows in the order
            // of windows() wins.
            Window* top = nullptr;
            for (Window* w : impl_->rt->windows())
                if (w->thread() == thread) top = w;
            if (top) return WindowHandle(this, top);
        }
    ADD_FAILURE() << "thread " << thread << " has no window\n" << describe();
    return WindowHandle(this, nullptr);
}

WindowHandle Driver::active() { return WindowHandle(this, impl_->rt->active_window()); }

std::vector<std::string> Driver::titles() const {
    std::vector<std::string> out;
    for (Window* w : impl_->rt->windows()) out.push_back(w->def().title);
    return out;
}

std::optional<Shown> Driver::pending() const {
    if (impl_->fe.requests.empty()) return std::nullopt;
    return shown_of(impl_->fe.requests.front());
}

// Answers the front request and runs the threads on. SaveFile as the expected kind stands for any
// file or printer dialog, so answer_save_file also fits an open-file dialog; the other kinds must
// match exactly. On a mismatch the request stays queued and the program keeps waiting.
Shown Driver::answer(Request::Kind kind, Answer a, const char* what) {
    auto& q = impl_->fe.requests;
    if (q.empty()) {
        ADD_FAILURE() << "no " << what << " to answer\n" << describe();
        return {};
    }
    // A copy, because the queue entry is gone after pop_front and the request is still needed for
    // the result.
    Request r = q.front();
    bool dialog = r.kind != Request::Kind::Message && r.kind != Request::Kind::Popup;
    bool fits = r.kind == kind || (kind == Request::Kind::SaveFile && dialog);
    if (!fits) {
        ADD_FAILURE() << "expected a " << what << ", but a " << kind_name(r.kind) << " \"" << r.title
                      << "\" is shown: " << r.text;
        return shown_of(r);
    }
    // Removed before the threads run, so that a request they raise next is at the front when this
    // returns.
    q.pop_front();
    impl_->rt->answer(r.id, std::move(a));
    run();
    return shown_of(r);
}

// The buttons of a box are bits of one mask, so a button is present if it shares a bit with it. A
// missing button is reported, but the answer is still sent. A request of another kind is left for
// answer() to report.
Shown Driver::answer_message(int button) {
    Answer a;
    a.button = button;
    auto* r = impl_->fe.requests.empty() ? nullptr : &impl_->fe.requests.front();
    if (r && r->kind == Request::Kind::Message && !(r->buttons & button))
        ADD_FAILURE() << "message box \"" << r->title << "\" has no such button: " << r->text;
    return answer(Request::Kind::Message, a, "message box");
}

Shown Driver::answer_popup(int item) {
    Answer a;
    a.item = item;
    return answer(Request::Kind::Popup, a, "pop-up menu");
}

Shown Driver::answer_save_file(const std::string& path) {
    Answer a;
    a.ok = true;
    a.file = path;
    return answer(Request::Kind::SaveFile, a, "save-file dialog");
}

Shown Driver::answer_printer(const std::string& printer, int copies) {
    Answer a;
    a.ok = true;
    a.printer = printer;
    a.copies = copies;
    return answer(Request::Kind::PrinterSelect, a, "printer dialog");
}

Shown Driver::answer_printer_setup(bool ok) {
    Answer a;
    a.ok = ok;
    return answer(Request::Kind::PrinterSetup, a, "printer set-up dialog");
}

// Passes the front request's own kind, so the kind always fits. Message boxes get the Cancel
// button; the other fields of the answer keep their defaults.
Shown Driver::cancel_request() {
    if (impl_->fe.requests.empty()) {
        ADD_FAILURE() << "no request to cancel";
        return {};
    }
    Answer a;
    a.button = button::Cancel;
    return answer(impl_->fe.requests.front().kind, a, "request");
}

// Has to be called before the box appears, since a box already queued is not looked at again.
// Several calls serve the following message boxes in the same order.
void Driver::expect_message(int button) { impl_->fe.expected_buttons.push_back(button); }
std::vector<Shown> Driver::shown() const { return impl_->fe.seen; }
bool Driver::ended() const { return impl_->fe.ended; }
std::optional<std::string> Driver::stopped() const { return impl_->fe.stop; }
const std::vector<Started>& Driver::programs() const { return impl_->fe.programs; }
void Driver::refuse_program_starts(bool refuse) { impl_->fe.refuse_programs = refuse; }
int Driver::beeps() const { return impl_->fe.beeps; }
bool Driver::busy() const { return impl_->fe.busy_on; }
std::vector<std::string> Driver::help_requests() const { return impl_->fe.helps; }
std::vector<StdAction> Driver::help_actions() const { return impl_->fe.help_actions; }
const std::vector<WindowDef>& Driver::opened_windows() const { return impl_->fe.opened; }
void Driver::record_opened_windows(bool on) { impl_->fe.record_opened = on; }
// Starts a new recording and drops the previous one. Nothing is taken down until the window is
// next redisplayed.
void Driver::watch(std::string_view title) {
    impl_->fe.watched_title = title;
    impl_->fe.watched.clear();
}
std::vector<std::string> Driver::watched() const { return impl_->fe.watched; }
std::string Driver::clipboard() const { return impl_->fe.clip; }

// The state of the program as text, added to failure messages so that a test log shows what each
// thread was waiting for.
std::string Driver::describe() const {
    std::ostringstream out;
    out << "open windows:";
    for (Window* w : impl_->rt->windows()) out << " \"" << w->def().title << "\" (thread " << w->thread() << ")";
    out << "\nthreads:";
    for (const auto& t : impl_->rt->threads()) {
        out << "\n  " << t.number << ": ";
        switch (t.state) {
        case ThreadInfo::State::Ready: out << "ready"; break;
        case ThreadInfo::State::Running: out << "running"; break;
        case ThreadInfo::State::Waiting:
            out << "waits for input to \"" << (t.window ? t.window->def().title : std::string("?")) << "\"";
            break;
        case ThreadInfo::State::WaitingRequest: {
            out << "waits for an answer";
            for (const auto& r : impl_->fe.requests)
                if (r.id == t.request) out << " to " << kind_name(r.kind) << " \"" << r.title << "\": " << r.text;
            break;
        }
        case ThreadInfo::State::WaitingOthers: out << "waits for the other threads to close down"; break;
        case ThreadInfo::State::Parked: out << "parked"; break;
        }
    }
    if (impl_->fe.stop) out << "\nstopped: " << *impl_->fe.stop;
    if (impl_->fe.ended) out << "\nthe program has ended";
    return out.str();
}

// WindowHandle

std::string WindowHandle::title() const { return w_ ? w_->def().title : std::string(); }
int WindowHandle::thread() const { return w_ ? w_->thread() : 0; }
bool WindowHandle::usable() const { return w_ && w_->usable(); }
int WindowHandle::focus() const { return w_ ? w_->focus() : 0; }

std::string WindowHandle::text(int control) const {
    if (!w_ || !w_->has(control)) {
        ADD_FAILURE() << "no control " << control << " in \"" << title() << "\"";
        return {};
    }
    return rt::to_utf8(w_->control(control).shown);
}

// Control number 0 means that none was found; the failure is reported here, so callers just skip
// their work on 0.
int WindowHandle::control_of(const Use& var) const {
    int n = w_ ? w_->find(var) : 0;
    if (!n) ADD_FAILURE() << "no control of \"" << title() << "\" uses that variable";
    return n;
}

std::string WindowHandle::text_of(const Use& var) const {
    int n = control_of(var);
    return n ? text(n) : std::string();
}

// Needs a handle that holds a window: a reference leaves no empty result to fall back on, as the
// other queries have.
const Control& WindowHandle::control(int n) const { return static_cast<const Window*>(w_)->control(n); }

// Zones count from 1, so zone 1 is status[0]. A zone outside the range gives an empty text and no
// failure.
std::string WindowHandle::status(int zone) const {
    if (!w_ || zone < 1 || zone > static_cast<int>(w_->def().status.size())) return {};
    return rt::to_utf8(w_->def().status[zone - 1].text);
}

std::string Driver::notice() const { return rt::to_utf8(impl_->rt->notice()); }
std::string WindowHandle::refusal() const { return w_ ? rt::to_utf8(w_->refusal()) : std::string(); }

std::string WindowHandle::cell(int list, int row, int column) const {
    return w_ ? rt::to_utf8(w_->cell(list, row, column)) : std::string();
}
int WindowHandle::rows(int list) const { return w_ ? w_->rows(list) : 0; }

// Finishes a user action. The Window's user_ methods return an error text, empty when the action
// was accepted; only then do the threads run.
void WindowHandle::step(const std::string& error) {
    if (!error.empty()) {
        ADD_FAILURE() << error << "\n" << d_->describe();
        return;
    }
    d_->run();
}

// A macro because it must return from the calling method, and because the call may be evaluated
// only after the checks: w_ can be null until then. The do-while makes it a single statement.
#define VLM_STEP(call)                                                          \
    do {                                                                        \
        if (!d_->before_step()) return;                                         \
        if (!w_ || !w_->is_open()) {                                            \
            ADD_FAILURE() << "window \"" << title() << "\" is not open\n" << d_->describe(); \
            return;                                                             \
        }                                                                       \
        step(call);                                                             \
    } while (0)

// The text is converted before anything is sent, so one bad character means that none of it is
// typed.
void WindowHandle::type(int control, std::string_view text) {
    // Tests write UTF-8; the window holds the code page, as behind any front end.
    auto cp = rt::from_utf8(text);
    if (!cp) {
        ADD_FAILURE() << "\"" << text << "\" holds characters outside the code page";
        return;
    }
    VLM_STEP(w_->user_type(control, *cp));
}
void WindowHandle::type_into(const Use& var, std::string_view text) {
    int n = control_of(var);
    if (n) type(n, text);
}
void WindowHandle::press(int control) { VLM_STEP(w_->user_press(control)); }

// Finds the item by its path of texts and presses it by number. Menu items have negative numbers,
// separators none. With File holding Open, a separator and Exit, followed by Edit, the numbers are
// File -1, Open -2, Exit -3 and Edit -4, so the path File, Exit presses -3. A found of 0 therefore
// means no match.
void WindowHandle::menu(std::initializer_list<std::string_view> path) {
    if (!w_) return;
    int found = 0;
    const std::vector<MenuItemDef>* level = &w_->def().menus;
    int number = 0;
    // Numbers follow the order of Window::menu_item: depth first.
    std::function<bool(const std::vector<MenuItemDef>&, const std::string_view*, const std::string_view*)> walk =
        [&](const std::vector<MenuItemDef>& items, const std::string_view* p, const std::string_view* end) {
            for (const auto& m : items) {
                if (m.separator) continue;
                --number;
                // The text may be given with or without its ampersand: "Exit" finds "E&xit".
                bool match = p != end && (m.text == *p || without_amp(m.text) == without_amp(*p));
                if (match && p + 1 == end) {
                    found = number;
                    return true;
                }
                // Branches off the path are walked too, since their items use up numbers. They get
                // end as their position, which rules out a match below them while the counting
                // goes on.
                if (walk(m.items, match ? p + 1 : end, end)) return true;
            }
            return false;
        };
    walk(*level, path.begin(), path.end());
    if (!found) {
        ADD_FAILURE() << "no such menu item in \"" << title() << "\"";
        return;
    }
    press(found);
}

void WindowHandle::choose(int control, int item) { VLM_STEP(w_->user_choose(control, item)); }
void WindowHandle::select_row(int list, int row) { VLM_STEP(w_->user_choose(list, row)); }
// Row clicks all go through user_choose; the key passed along tells a double or right click from a
// plain selection.
void WindowHandle::double_click_row(int list, int row) { VLM_STEP(w_->user_choose(list, row, key::MouseLeft2)); }
void WindowHandle::right_click_row(int list, int row) { VLM_STEP(w_->user_choose(list, row, key::MouseRight)); }
void WindowHandle::key(int control, int keycode, char character) {
    VLM_STEP(w_->user_key(control, keycode, character));
}
void WindowHandle::step(int spin, int steps) { VLM_STEP(w_->user_step(spin, steps)); }
void WindowHandle::scroll(int list, Event e) { VLM_STEP(w_->user_scroll(list, e)); }
void WindowHandle::drag(int list, int position) { VLM_STEP(w_->user_drag(list, position)); }
void WindowHandle::image_size(int image, int w, int h) { VLM_STEP(w_->user_image_size(image, w, h)); }
void WindowHandle::scroll_image(int image, int hpos, int vpos) { VLM_STEP(w_->user_scroll_image(image, hpos, vpos)); }
void WindowHandle::focus_on(int control) { VLM_STEP(w_->user_focus(control)); }
void WindowHandle::close() { VLM_STEP(w_->user_close()); }
// The comma expression supplies the empty error text that step() takes as success. The extra
// parentheses keep the comma from splitting the macro's argument in two.
void WindowHandle::activate() { VLM_STEP((w_->user_activate(), std::string())); }
void WindowHandle::resize(int w, int h) { VLM_STEP((w_->user_resize(w, h), std::string())); }

}  // namespace rt::testing
