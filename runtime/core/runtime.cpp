// Fibers, event queues, timers and the thread context.
#include "runtime/core/runtime.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <stdexcept>

#include "runtime/core/detail.h"
#include "runtime/core/invariant.h"
#include "runtime/core/placement.h"
#include "runtime/core/thread_context.h"
#include "runtime/core/window.h"

#if defined(__SANITIZE_ADDRESS__)
#define VLM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VLM_ASAN 1
#endif
#endif
#ifdef VLM_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace ctx = boost::context;

namespace rt {
namespace {

constexpr std::size_t kStackSize = 512 * 1024;

// AddressSanitizer is told of every switch between the main stack and a
// fiber's, so that it checks each frame against the stack it is on.
#ifdef VLM_ASAN
const void* main_bottom = nullptr;
// Both are filled in by FiberLife when a fiber is first entered, which comes before any ToMain
// reads them.
std::size_t main_size = 0;

// Switching from the main stack to a fiber and back.
struct ToFiber {
    // Holds the sanitizer's fake stack of the side being left, from the start of the switch until
    // control returns to it.
    void* fake = nullptr;
    ToFiber(const void* bottom, std::size_t size) { __sanitizer_start_switch_fiber(&fake, bottom, size); }
    ~ToFiber() { __sanitizer_finish_switch_fiber(fake, nullptr, nullptr); }
};
// Switching from a fiber to the main stack and back (also when the fiber is
// unwound from there).
struct ToMain {
    void* fake = nullptr;
    ToMain() { __sanitizer_start_switch_fiber(&fake, main_bottom, main_size); }
    ~ToMain() { __sanitizer_finish_switch_fiber(fake, &main_bottom, &main_size); }
};
// On a fiber's first entry, where it came from; on its way out, its stack is
// left for good.
struct FiberLife {
    FiberLife() { __sanitizer_finish_switch_fiber(nullptr, &main_bottom, &main_size); }
    // The null first argument tells the sanitizer to release this fiber's fake stack instead of
    // saving it for a return.
    ~FiberLife() { __sanitizer_start_switch_fiber(nullptr, main_bottom, main_size); }
};
#else
// Without the sanitizer these do nothing, so the switching code reads the same in both builds.
struct ToFiber {
    ToFiber(const void*, std::size_t) {}
};
struct ToMain {
    ToMain() {}
};
struct FiberLife {
    FiberLife() {}
};
#endif

// Built on first use, so an observer can be registered from another file's static initialiser,
// whatever the order of initialisation.
std::vector<ThreadObserver*>& observers() {
    static std::vector<ThreadObserver*> v;
    return v;
}
std::map<int, SwitchCheck>& checks() {
    static std::map<int, SwitchCheck> m;
    return m;
}
int next_check = 1;

Runtime* the_runtime = nullptr;

// Walks a copy, so a check may add or remove checks while it runs. One removed during the round is
// still called in that round.
void run_checks(int thread) {
    auto copy = checks();
    for (auto& [h, c] : copy) c(thread);
}

// An event with a target is taken only by that window; one without waits for whichever window is
// on top of the thread when it looks.
struct Posted {
    EventInfo ev;
    Window* target;  // null: the thread's current window
};

struct Idle {
    std::function<void()> proc;
    int interval = 0;  // ms
    // The due time in milliseconds, on the same clock as Impl::now().
    std::int64_t next = 0;
};

}  // namespace

// A procedure thread: one fiber with its own event queue and windows. While it is suspended,
// `fiber` holds the way into it; while it runs, `back` holds the way to the main stack.
struct Thread {
    int number = 0;
    std::function<void()> body;
    ctx::fiber fiber;
    ctx::fiber back;
    const void* stack_bottom = nullptr;  // of the fiber's stack, for the sanitizer
    std::size_t stack_size = 0;
    ThreadInfo::State state = ThreadInfo::State::Ready;
    Window* waiting = nullptr;
    int request = 0;
    std::deque<Posted> queue;
    // In opening order, so the last one is the thread's top window.
    std::vector<Window*> windows;
    int keycode = 0;
    bool closing_all = false;  // its windows close one after another, from the top down
};

struct Runtime::Impl {
    FrontEnd* fe = nullptr;
    std::map<int, std::unique_ptr<Thread>> threads;
    // Numbers rather than pointers, because a thread may be gone by its turn; run_once() looks
    // each one up again.
    std::deque<int> ready;
    // Null while the main stack runs. It tells the rest of the code whether it is on a fiber and
    // may suspend.
    Thread* running = nullptr;
    // The thread whose idle procedure is running on the main stack, or 0. current_thread() reports
    // it, so the procedure acts for its owner.
    int idle_as = 0;
    bool in_loop = false;
    std::vector<Window*> windows;
    std::vector<Window*> history;  // activation order, most recent last
    std::string notice;
    std::optional<Road> pressed;                     // the road a window opening now came by
    std::map<std::string, std::vector<Road>> roads;  // by title
    std::map<const Window*, std::string> opened_as;  // the title each open window opened with
    std::function<std::int64_t()> clock;
    std::chrono::steady_clock::time_point epoch = std::chrono::steady_clock::now();
    std::map<int, Idle> idles;     // by thread
    // An entry exists from ask() until its answer is picked up, and is empty until answer() fills
    // it.
    std::map<int, std::optional<Answer>> answers;
    int next_request = 1;
    int next_window = 1;
    // The two `told` flags make sure the front end hears of the end and of a stop once each, from
    // resume().
    bool ended = false, end_told = false, stopped = false, stop_told = false, tearing_down = false;
    std::string stop_message;

    std::int64_t now() const {
        if (clock) return clock();
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - epoch)
            .count();
    }

    Thread* find(int n) {
        auto it = threads.find(n);
        return it == threads.end() ? nullptr : it->second.get();
    }

    // Number 1 is kept for the program's first thread. Others get the lowest free number from 2
    // up, so with 1, 2 and 4 in use the next is 3, and numbers of ended threads come round again.
    int free_number(bool first) const {
        if (first) return 1;
        for (int n = 2;; ++n)
            if (!threads.count(n)) return n;
    }

    void make_ready(Thread& t) {
        // The running thread needs no queueing. This happens when a request is answered before
        // ask() has suspended.
        if (&t == running) {
            t.state = ThreadInfo::State::Running;
            return;
        }
        // A thread already queued is not queued twice, so `ready` holds it at most once.
        if (t.state == ThreadInfo::State::Ready) return;
        t.state = ThreadInfo::State::Ready;
        ready.push_back(t.number);
        // Inside run_once() the thread waits in `ready` for the next pass; only outside it does
        // the front end need waking.
        if (!in_loop && fe) fe->wake();
    }

    // From a fiber: back to the main stack until resumed.
    void suspend() {
        Thread* t = running;
        ToMain to_main;
        // A resume() uses up the continuation and returns that of the side that switched back, so
        // `back` must be stored anew each time. If the fiber is destroyed while suspended here,
        // Boost unwinds its stack from this call and runs the destructors on it.
        t->back = std::move(t->back).resume();
    }

    // Stacks of ended fibers, kept for the next ones: a fresh stack costs a
    // mapping, a page fault for each page it touches and, when unmapped, a
    // flush of every core's address cache. The sanitizer's build maps each
    // afresh, so no frame's marks outlive it.
    struct SpareStacks {
#ifdef VLM_ASAN
        static constexpr std::size_t kMost = 0;
#else
        static constexpr std::size_t kMost = 8;
#endif
        std::array<ctx::stack_context, kMost> kept{};
        std::size_t count = 0;
    };
    static SpareStacks& spare_stacks() {
        static SpareStacks s;
        return s;
    }

    // The fiber's stack, with its bounds noted for the sanitizer.
    struct Stack {
        ctx::protected_fixedsize_stack inner{kStackSize};
        Thread* thread;
        // Reuses a spare stack when there is one. `sp` is the high end of the stack, so its bottom
        // lies `size` bytes below; resume() passes these bounds to the sanitizer.
        ctx::stack_context allocate() {
            auto& spare = spare_stacks();
            ctx::stack_context sc = spare.count ? spare.kept[--spare.count] : inner.allocate();
            thread->stack_bottom = static_cast<char*>(sc.sp) - sc.size;
            thread->stack_size = sc.size;
            return sc;
        }
        // Keeps the stack while there is room among the spares and unmaps it otherwise. With kMost
        // at 0 each one is unmapped.
        void deallocate(ctx::stack_context& sc) noexcept {
            auto& spare = spare_stacks();
            if (spare.count < SpareStacks::kMost) spare.kept[spare.count++] = sc;
            else inner.deallocate(sc);
        }
    };

    // Registers a thread and queues it; the body does not run before run_once() resumes it. A new
    // thread takes over its creator's keycode, and observers hear of it before it can run.
    int create(std::function<void()> body, bool first) {
        auto t = std::make_unique<Thread>();
        Thread* tp = t.get();
        tp->number = free_number(first);
        tp->body = std::move(body);
        tp->fiber = ctx::fiber(std::allocator_arg, Stack{ctx::protected_fixedsize_stack(kStackSize), tp},
                               [this, tp](ctx::fiber&& back) {
                                   // Must come before any other work on this stack, and is
                                   // destroyed last, after the return value has been taken, so
                                   // that the sanitizer sees the whole stay.
                                   FiberLife life;
                                   tp->back = std::move(back);
                                   tp->body();
                                   tp->state = ThreadInfo::State::Parked;
                                   // Destroys what the procedure captured while still on its own
                                   // fiber, before observers hear of the end.
                                   tp->body = nullptr;
                                   finished(*tp);
                                   return std::move(tp->back);
                               });
        int parent = running ? running->number : (idle_as ? idle_as : 1);
        if (running) tp->keycode = running->keycode;
        int n = tp->number;
        threads[n] = std::move(t);
        // Iterates over a copy, so an observer may register or remove observers from within the
        // call.
        for (auto* o : std::vector<ThreadObserver*>(observers())) o->thread_started(first ? 0 : parent, n);
        // A new Thread starts out as Ready, which make_ready() takes to mean already queued.
        // Without this line it would never enter the queue.
        tp->state = ThreadInfo::State::Parked;
        make_ready(*tp);
        return n;
    }

    // The thread's procedure returned (still on its fiber).
    void finished(Thread& t) {
        for (auto* o : std::vector<ThreadObserver*>(observers())) o->thread_ended(t.number);
        // The program ends with thread 1, whatever other threads remain. Only the flag is set
        // here, on the fiber; resume() tells the front end once back on the main stack.
        if (t.number == 1) ended = true;
        idles.erase(t.number);
    }

    // A frame waiting for the other threads to close down goes on once every
    // other thread has either closed its windows or waits with its
    // close-down handled.
    void check_closing() {
        for (auto& [n, t] : threads) {
            if (t->state != ThreadInfo::State::WaitingOthers) continue;
            bool settled = true;
            for (auto& [m, o] : threads) {
                if (m == n || o->windows.empty()) continue;
                // Any state but Waiting, such as an open request or a place in the ready queue,
                // means this thread may still be dealing with its close-down.
                if (o->state != ThreadInfo::State::Waiting) {
                    settled = false;
                    break;
                }
                for (auto& p : o->queue)
                    if (p.ev.event == Event::CloseDown) settled = false;
            }
            if (settled) make_ready(*t);
        }
    }

    void resume(Thread& t) {
        // Fibers are resumed from the main stack only: one runs at a time.
        if (running)
            broken("fiber runtime", "thread " + std::to_string(t.number) + " resumed while thread " +
                                        std::to_string(running->number) + " runs");
        running = &t;
        t.state = ThreadInfo::State::Running;
        {
            ToFiber to_fiber(t.stack_bottom, t.stack_size);
            // Runs the thread until it suspends or returns. The result is the way back into it, or
            // an empty fiber if its procedure has ended.
            t.fiber = std::move(t.fiber).resume();
        }
        running = nullptr;
        if (!t.fiber) {  // returned
            // Copied first because the erase destroys `t`; nothing below may use it.
            int n = t.number;
            threads.erase(n);
            if (ended && !end_told && fe) {
                end_told = true;
                fe->program_ended();
            }
        }
        if (stopped && !stop_told) {
            stop_told = true;
            if (fe) fe->program_stopped(stop_message);
        }
    }
};

namespace detail {
namespace {
Runtime::Impl* impl() { return the_runtime ? &the_runtime->impl() : nullptr; }
// For calls that must be able to suspend. On the main stack there is no thread to suspend, so they
// throw.
Thread& current_rec() {
    auto* r = impl();
    if (!r || !r->running) throw std::logic_error("a window loop or request outside a procedure thread");
    return *r->running;
}
}  // namespace

// Null during teardown, so windows destroyed while the stacks unwind do not call into the front
// end.
FrontEnd* front() { return impl() && !impl()->tearing_down ? impl()->fe : nullptr; }
bool running() { return impl() != nullptr; }
int this_thread() { return current_thread(); }

void window_opened(Window& w) {
    auto* r = impl();
    if (!r) return;
    const Window* frame = nullptr;
    for (Window* o : r->windows)
        if (o->def().flags & MdiFrame) frame = o;
    // Must run before set_active() below adds the new window to the history, so that the last
    // entry is still the window it was opened from.
    placement::opened(w, r->history.empty() ? nullptr : r->history.back(), frame);
    r->opened_as[&w] = w.def().title;
    if (r->pressed) {
        auto& known = r->roads[w.def().title];
        // A title collects each road once, however often its window is opened that way.
        if (std::find(known.begin(), known.end(), *r->pressed) == known.end()) known.push_back(*r->pressed);
    }
    r->windows.push_back(&w);
    if (r->running) r->running->windows.push_back(&w);
    if (r->fe) r->fe->window_opened(w);
    usability_changed(w.thread());
    set_active(w, false);
    timer_changed(w);
}

void window_closed(Window& w) {
    // Done before the runtime is looked up, so no placement stays behind under the address of a
    // dead window.
    placement::closed(w);
    auto* r = impl();
    if (!r) return;
    r->pressed.reset();
    r->opened_as.erase(&w);
    auto drop = [&](std::vector<Window*>& v) { v.erase(std::remove(v.begin(), v.end(), &w), v.end()); };
    drop(r->windows);
    // Read before the window leaves the history; afterwards it could no longer be told.
    bool was_active = !r->history.empty() && r->history.back() == &w;
    drop(r->history);
    if (Thread* t = r->find(w.thread())) {
        drop(t->windows);
        auto& q = t->queue;
        // Events aimed at this window go with it, since their target pointer would dangle. Those
        // without a target stay for the thread's next top window.
        q.erase(std::remove_if(q.begin(), q.end(), [&](const Posted& p) { return p.target == &w; }), q.end());
    }
    if (r->tearing_down) return;
    if (r->fe) r->fe->window_closed(w);
    usability_changed(w.thread());
    if (Thread* t = r->find(w.thread()); t && t->closing_all) {
        // Carries on what close_windows() began: with A, B and C open, closing C posts to B,
        // closing B posts to A, and closing A ends the run.
        if (Window* below = top_window(t->number)) post_to(*below, {Event::CloseWindow, 0, 0, 0});
        else t->closing_all = false;
    }
    if (was_active) {
        // Prefers a window of the same thread, then the most recently active one of any thread.
        Window* next = top_window(w.thread());
        if (!next && !r->history.empty()) next = r->history.back();
        if (next) {
            // With the closed window gone, `next` may already be last in the history, and
            // set_active() would then see no change and post nothing. So the focus event is posted
            // separately.
            set_active(*next, false);
            post_to(*next, {Event::GainFocus, 0, 0, 0});
        }
    }
}

void road_taken(std::optional<Road> road) {
    if (auto* r = impl()) r->pressed = std::move(road);
}

Window* top_window(int thread) {
    auto* r = impl();
    if (!r) return nullptr;
    Thread* t = r->find(thread);
    if (!t || t->windows.empty()) return nullptr;
    return t->windows.back();
}

// Takes the oldest event this window may have and leaves the others queued in order. Events
// without a target go only to the top window.
bool take_event(Window& w, EventInfo& out) {
    auto* r = impl();
    if (!r) return false;
    Thread* t = r->find(w.thread());
    if (!t) return false;
    bool top = top_window(w.thread()) == &w;
    for (auto it = t->queue.begin(); it != t->queue.end(); ++it) {
        if (it->target == &w || (it->target == nullptr && top)) {
            out = it->ev;
            t->queue.erase(it);
            return true;
        }
    }
    return false;
}

// Suspends the thread until post_to() queues something for this very window. It returns no event
// itself; take_event() fetches it.
void wait_event(Window& w) {
    auto* r = impl();
    Thread& t = current_rec();
    // Waiting for input with the close taken: the window stayed open, so
    // the windows below it stay too.
    t.closing_all = false;
    run_checks(t.number);
    // State and window must be set before suspending, as post_to() wakes the thread only when both
    // match.
    t.state = ThreadInfo::State::Waiting;
    t.waiting = &w;
    r->suspend();
    t.waiting = nullptr;
}

void post_to(Window& w, const EventInfo& e) {
    auto* r = impl();
    if (!r || !w.is_open()) return;
    Thread* t = r->find(w.thread());
    if (!t) return;
    if (e.event == Event::Timer) {
        for (auto& p : t->queue)
            if (p.target == &w && p.ev.event == Event::Timer) return;  // one pending tick is enough
    }
    t->queue.push_back({e, &w});
    // A thread waiting on another of its windows sleeps on; the event stays queued until `w` asks
    // for it.
    if (t->state == ThreadInfo::State::Waiting && t->waiting == &w) r->make_ready(*t);
}

// Raises the window together with those above it, so the thread's stacking order holds. With A, B,
// C open, raising A activates A, B and C in turn, and only C, the top one, may gain focus.
void bring_forward(Window& w) {
    auto* r = impl();
    if (!r) return;
    Thread* t = r->find(w.thread());
    // A copy, so the calls in the loop cannot invalidate its iterators.
    const std::vector<Window*> stack = t ? t->windows : std::vector<Window*>{};
    auto at = std::find(stack.begin(), stack.end(), &w);
    if (at == stack.end() || at + 1 == stack.end()) {
        set_active(w, true);
        return;
    }
    set_active(w, false);
    for (auto above = at + 1; above != stack.end(); ++above) {
        Window& o = **above;
        if (o.minimised()) o.set_minimised(false);
        set_active(o, above + 1 == stack.end());
        if (r->fe) r->fe->activate(o);
    }
}

// Moves the window to the end of the history, where it appears once. The focus event is posted
// only if another window was active before.
void set_active(Window& w, bool gain_focus) {
    auto* r = impl();
    if (!r) return;
    bool changed = r->history.empty() || r->history.back() != &w;
    r->history.erase(std::remove(r->history.begin(), r->history.end(), &w), r->history.end());
    r->history.push_back(&w);
    if (changed && gain_focus) post_to(w, {Event::GainFocus, 0, 0, 0});
}

void timer_changed(Window& w) {
    auto* r = impl();
    if (!r) return;
    // Timers count in hundredths of a second: a value of 50 puts the next tick 500 ms from now.
    if (w.timer() > 0) w.state().next_tick = r->now() + std::int64_t(w.timer()) * 10;
    if (!r->in_loop && r->fe && !r->tearing_down) r->fe->wake();
}

void usability_changed(int thread) {
    auto* r = impl();
    if (!r || !r->fe || r->tearing_down) return;
    Thread* t = r->find(thread);
    if (!t) return;
    for (Window* w : t->windows) r->fe->window_changed(*w);
}

Answer ask(Request rq) {
    auto* r = impl();
    Thread& t = current_rec();
    rq.id = r->next_request++;
    rq.thread = t.number;
    // The entry must exist before the front end sees the request, because answer() ignores ids it
    // does not know.
    r->answers[rq.id] = std::nullopt;
    t.request = rq.id;
    t.state = ThreadInfo::State::WaitingRequest;
    usability_changed(t.number);
    run_checks(t.number);
    r->fe->request(rq);
    // A front end may answer inside request(); then the thread goes straight on. Otherwise it
    // sleeps until answer() makes it ready.
    if (!r->answers[rq.id]) r->suspend();
    t.request = 0;
    t.state = ThreadInfo::State::Running;
    Answer a = r->answers[rq.id].value_or(Answer{});
    r->answers.erase(rq.id);
    usability_changed(t.number);
    return a;
}

void set_keycode(int keycode) {
    auto* r = impl();
    if (r && r->running) r->running->keycode = keycode;
}

// Asks the windows of the other threads to close and waits until check_closing() finds them
// settled. Returns true if no other thread has a window left, also when there was none to begin
// with.
bool close_down_others(Window& frame) {
    auto* r = impl();
    if (!r || !r->running) return true;
    Thread& me = *r->running;
    bool any = false;
    for (Window* w : std::vector<Window*>(r->windows))
        if (w->thread() != me.number) {
            post_to(*w, {Event::CloseDown, 0, 0, 0});
            any = true;
        }
    if (!any) return true;
    me.state = ThreadInfo::State::WaitingOthers;
    run_checks(me.number);
    r->suspend();
    bool all_closed = true;
    for (auto& [n, t] : r->threads) {
        if (n == me.number || t->windows.empty()) continue;
        all_closed = false;
        auto& q = t->queue;
        // Takes back any close-down still queued, so none reaches a window that stays open.
        q.erase(std::remove_if(q.begin(), q.end(), [](const Posted& p) { return p.ev.event == Event::CloseDown; }),
                q.end());
    }
    (void)frame;
    return all_closed;
}

}  // namespace detail

int keycode() {
    auto* r = the_runtime ? &the_runtime->impl() : nullptr;
    return r && r->running ? r->running->keycode : 0;
}

void forget_keycode() { detail::set_keycode(0); }

Runtime::Runtime(FrontEnd& front_end) : impl_(std::make_unique<Impl>()) {
    if (the_runtime) throw std::logic_error("a runtime is already running");
    impl_->fe = &front_end;
    the_runtime = this;
}

Runtime::~Runtime() {
    // Set first: from here on front() gives null and window_closed() only tidies its lists.
    impl_->tearing_down = true;
    // Unwind what is left of every thread, newest first.
    while (!impl_->threads.empty()) {
        auto it = std::prev(impl_->threads.end());
        Thread& t = *it->second;
        if (t.fiber) {
            // Makes current_thread() give this thread's number to the destructors that run while
            // its stack unwinds.
            impl_->running = &t;
            {
                ToFiber to_fiber(t.stack_bottom, t.stack_size);  // unwound there
                // Replacing a suspended fiber with an empty one destroys it, which unwinds its
                // stack.
                t.fiber = ctx::fiber();
            }
            impl_->running = nullptr;
            for (auto* o : std::vector<ThreadObserver*>(observers())) o->thread_ended(t.number);
        }
        impl_->threads.erase(it);
    }
    // Cleared last, as destructors run by the unwinding still reach the runtime through it.
    the_runtime = nullptr;
}

Runtime* Runtime::current() { return the_runtime; }
FrontEnd& Runtime::front_end() { return *impl_->fe; }

void Runtime::start_program(std::function<void()> first) { impl_->create(std::move(first), true); }

bool Runtime::run_once() {
    auto& r = *impl_;
    if (r.stopped || r.ready.empty()) return false;
    std::deque<int> batch;
    // Threads made ready during this pass go to the emptied queue and wait for the next one, so a
    // thread that keeps yielding cannot hold the front end here.
    batch.swap(r.ready);
    r.in_loop = true;
    for (int n : batch) {
        if (r.stopped) break;
        Thread* t = r.find(n);
        // Looked up and checked again, since the number was queued earlier and the thread may have
        // ended or changed state.
        if (t && t->state == ThreadInfo::State::Ready) r.resume(*t);
        // After each turn a thread may have closed its windows or gone back to waiting, which can
        // release a frame in close_down_others().
        r.check_closing();
    }
    r.in_loop = false;
    return true;
}

bool Runtime::has_ready() const { return !impl_->stopped && !impl_->ready.empty(); }

void Runtime::set_clock(std::function<std::int64_t()> now_ms) {
    impl_->clock = std::move(now_ms);
    // Ticks already set were reckoned on the old clock, so each window's timer starts afresh on
    // the new one.
    for (Window* w : impl_->windows) detail::timer_changed(*w);
}

std::int64_t Runtime::now() const { return impl_->now(); }

// The earliest window tick or idle call, or nothing if none is set. It may already lie in the
// past, which means due now.
std::optional<std::int64_t> Runtime::next_due() const {
    std::optional<std::int64_t> due;
    auto take = [&](std::int64_t t) {
        if (!due || t < *due) due = t;
    };
    for (Window* w : impl_->windows)
        if (w->timer() > 0) take(w->state().next_tick);
    for (auto& [n, idle] : impl_->idles) take(idle.next);
    return due;
}

void Runtime::fire_due() {
    auto& r = *impl_;
    if (r.stopped) return;
    std::int64_t now = r.now();
    for (Window* w : std::vector<Window*>(r.windows)) {
        if (w->timer() <= 0 || now < w->state().next_tick) continue;
        detail::post_to(*w, {Event::Timer, 0, 0, 0});
        // Counted from now, not from the missed tick, so a delay does not cause a burst: a 1000 ms
        // timer due at 1000 but fired at 3500 is next due at 4500.
        w->state().next_tick = now + std::int64_t(w->timer()) * 10;
    }
    for (auto& [n, idle] : std::map<int, Idle>(r.idles)) {
        if (now < idle.next) continue;
        // Set before the procedure runs, so a set_idle() call inside it has the last word.
        r.idles[n].next = now + idle.interval;
        r.idle_as = n;
        idle.proc();
        r.idle_as = 0;
    }
}

void Runtime::answer(int request, Answer a) {
    auto& r = *impl_;
    auto it = r.answers.find(request);
    // Unknown requests and second answers are ignored; the first answer counts.
    if (it == r.answers.end() || it->second) return;
    it->second = std::move(a);
    for (auto& [n, t] : r.threads)
        if (t->request == request && t->state == ThreadInfo::State::WaitingRequest) r.make_ready(*t);
}

bool Runtime::ended() const { return impl_->ended; }
bool Runtime::stopped() const { return impl_->stopped; }
const std::string& Runtime::stop_message() const { return impl_->stop_message; }
void Runtime::set_notice(std::string text) { impl_->notice = std::move(text); }
const std::string& Runtime::notice() const { return impl_->notice; }
std::vector<Window*> Runtime::windows() const { return impl_->windows; }
std::vector<Road> roads_to(const Window& w) {
    auto* r = detail::impl();
    if (!r) return {};
    const auto as = r->opened_as.find(&w);
    // Roads are filed under the title a window opened with, which its present title may no longer
    // match.
    auto it = r->roads.find(as == r->opened_as.end() ? w.def().title : as->second);
    return it == r->roads.end() ? std::vector<Road>{} : it->second;
}

Window* Runtime::active_window() const { return impl_->history.empty() ? nullptr : impl_->history.back(); }

std::vector<ThreadInfo> Runtime::threads() const {
    std::vector<ThreadInfo> out;
    for (auto& [n, t] : impl_->threads) out.push_back({n, t->state, t->waiting, t->request});
    return out;
}

int start(std::function<void()> proc) {
    if (!the_runtime) throw std::logic_error("no runtime to start a thread on");
    // Only a start with no threads left and thread 1 not yet ended makes the program's first
    // thread.
    return the_runtime->impl().create(std::move(proc), the_runtime->impl().threads.empty() && !the_runtime->impl().ended);
}

void post(Event e, int control, int thread) {
    if (!the_runtime) return;
    auto& r = the_runtime->impl();
    // Thread 0 stands for the calling thread.
    int n = thread ? thread : current_thread();
    Thread* t = r.find(n);
    if (!t) return;
    if (Window* w = detail::top_window(n)) {
        detail::post_to(*w, {e, control, 0, 0});
        return;
    }
    // Without an open window the event waits untargeted, until a window on top of this thread asks
    // for events.
    t->queue.push_back({{e, control, 0, 0}, nullptr});
}

// Each thread has one idle procedure, and a new one replaces it. An empty procedure or an interval
// of 0 or less removes it; 25 hundredths become 250 ms.
void set_idle(std::function<void()> proc, int hundredths) {
    if (!the_runtime) return;
    auto& r = the_runtime->impl();
    int n = current_thread();
    if (!proc || hundredths <= 0) {
        r.idles.erase(n);
        return;
    }
    r.idles[n] = Idle{std::move(proc), hundredths * 10, r.now() + hundredths * 10};
    if (!r.in_loop && r.fe) r.fe->wake();
}

void close_windows(int thread) {
    if (!the_runtime) return;
    auto& r = the_runtime->impl();
    Thread* t = r.find(thread);
    Window* top = detail::top_window(thread);
    if (!t || !top) {
        post(Event::CloseWindow, 0, thread);
        return;
    }
    // Only the top window is asked now. window_closed() passes the request down, and wait_event()
    // drops it if a window stays open.
    t->closing_all = true;
    detail::post_to(*top, {Event::CloseWindow, 0, 0, 0});
}

void activate_thread(int thread) {
    Window* w = detail::top_window(thread);
    if (!w) return;
    if (w->minimised()) w->set_minimised(false);
    detail::set_active(*w, true);
    if (auto* fe = detail::front()) fe->activate(*w);
}

void stop(std::string_view message) {
    auto* rt = the_runtime;
    // Outside a fiber there is nothing to suspend, so the process ends at once, after flushing its
    // output and without running destructors.
    if (!rt || !rt->impl().running) {
        if (rt && rt->impl().fe) rt->impl().fe->program_stopped(std::string(message));
        std::fflush(nullptr);
        std::_Exit(1);
    }
    auto& r = rt->impl();
    r.stopped = true;
    r.stop_message = std::string(message);
    r.running->state = ThreadInfo::State::Parked;
    // Back on the main stack, resume() sees `stopped` and tells the front end, and run_once()
    // resumes nobody any more.
    r.suspend();
    // A stopped program's threads are never resumed; unwinding ends this one.
    std::abort();
}

// thread_context.h

int current_thread() {
    // Falls back to 1, the first thread's number, when there is no runtime or neither a fiber nor
    // an idle procedure is running.
    if (!the_runtime) return 1;
    auto& r = the_runtime->impl();
    if (r.running) return r.running->number;
    return r.idle_as ? r.idle_as : 1;
}

void add_thread_observer(ThreadObserver* observer) { observers().push_back(observer); }

void remove_thread_observer(ThreadObserver* observer) {
    auto& v = observers();
    v.erase(std::remove(v.begin(), v.end(), observer), v.end());
}

// Handles count up from 1 and are not given out again after a removal.
int add_switch_check(SwitchCheck check) {
    checks()[next_check] = std::move(check);
    return next_check++;
}

void remove_switch_check(int handle) { checks().erase(handle); }

// Lets other threads have a turn: the caller goes to the end of the ready queue and continues in a
// later pass. On the main stack only the checks run.
void yield_busy() {
    int n = current_thread();
    run_checks(n);
    if (!the_runtime || !the_runtime->impl().running) return;
    auto& r = the_runtime->impl();
    Thread& t = *r.running;
    t.state = ThreadInfo::State::Parked;
    r.running = nullptr;  // so make_ready queues it
    r.make_ready(t);
    // Put back because suspend() finds the thread to leave through `running`.
    r.running = &t;
    r.suspend();
}

}  // namespace rt
