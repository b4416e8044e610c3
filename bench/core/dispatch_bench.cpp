// Cost of event dispatch between procedure threads (fibers): events posted by
// one thread's handler to another thread by number, each delivered by the
// scheduler on the main stack.
#include <benchmark/benchmark.h>

#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace {

class NullFrontEnd final : public rt::FrontEnd {
public:
    void window_opened(rt::Window&) override {}
    void window_closed(rt::Window&) override {}
    void window_changed(rt::Window&) override {}
    void control_changed(rt::Window&, int) override {}
    void focus_changed(rt::Window&, int) override {}
    void redisplay(rt::Window&) override {}
    void activate(rt::Window&) override {}
    void request(const rt::Request&) override {}
    void beep(int, int) override {}
    void busy(bool) override {}
    bool run_program(const std::string&, const rt::Environment&) override { return true; }
    void help(const std::string&, const std::string&, rt::StdAction) override {}
    void arrange(rt::StdAction) override {}
    std::string clipboard() override { return {}; }
    void set_clipboard(const std::string&) override {}
    void wake() override {}
    void program_stopped(const std::string&) override {}
    void program_ended() override {}
};

rt::WindowDef window(const char* title) {
    rt::WindowDef f;
    f.title = title;
    f.add(rt::def::button("&Go"));
    return f;
}

// Two threads bounce an event between them `hops` times per iteration.
void BM_PingPong(benchmark::State& state) {
    const long hops = state.range(0);
    NullFrontEnd fe;
    rt::Runtime runtime(fe);
    long left = 0;
    int other = 0;
    runtime.start_program([&] {
        other = rt::start([&] {
            rt::Window w(window("B"));
            w.open();
            while (w.accept())
                if (w.event() == rt::Event::Accepted && --left > 0) rt::post(rt::Event::Accepted, 1, 1);
        });
        rt::Window w(window("A"));
        w.open();
        while (w.accept())
            if (w.event() == rt::Event::Accepted && --left > 0) rt::post(rt::Event::Accepted, 1, other);
    });
    while (runtime.run_once()) {
    }
    for (auto _ : state) {
        left = hops;
        rt::post(rt::Event::Accepted, 1, 1);
        while (runtime.run_once()) {
        }
    }
    state.SetItemsProcessed(state.iterations() * hops);
}
BENCHMARK(BM_PingPong)->Arg(1000);

// One person's input: a press on a window whose handler posts to another thread.
void BM_InputToTwoThreads(benchmark::State& state) {
    NullFrontEnd fe;
    rt::Runtime runtime(fe);
    long seen = 0;
    rt::Window* a = nullptr;
    runtime.start_program([&] {
        int b = rt::start([&] {
            rt::Window w(window("B"));
            w.open();
            while (w.accept())
                if (w.event() == rt::Event::Accepted) ++seen;
        });
        rt::Window w(window("A"));
        a = &w;
        w.open();
        while (w.accept())
            if (w.event() == rt::Event::Accepted) rt::post(rt::Event::Accepted, 1, b);
    });
    while (runtime.run_once()) {
    }
    for (auto _ : state) {
        a->user_press(1);
        while (runtime.run_once()) {
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_InputToTwoThreads);

// A keystroke's round in a form of 40 entries: the accepted event, its
// handler, and the redisplay of every use variable at the next wait.
void BM_FormEntry(benchmark::State& state) {
    NullFrontEnd fe;
    rt::Runtime runtime(fe);
    std::vector<std::string> fields(40, "VALUE");
    rt::Window* form = nullptr;
    runtime.start_program([&] {
        rt::WindowDef f;
        f.title = "Form";
        for (auto& v : fields) {
            f.add(rt::def::prompt("Field:"));
            f.add(rt::def::entry("@s20", v));
        }
        rt::Window w(f);
        form = &w;
        w.open();
        while (w.accept()) {
        }
    });
    while (runtime.run_once()) {
    }
    for (auto _ : state) {
        form->user_type(2, "TYPED");
        while (runtime.run_once()) {
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormEntry);

}  // namespace
