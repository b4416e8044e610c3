// Procedure threads, their windows and the events between them, driven the
// way a person would through the headless front end.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/thread_context.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"

namespace {

using rt::Event;
using rt::Window;
using rt::WindowDef;
using rt::testing::Driver;
namespace def = rt::def;

// Controls are numbered from 1 in the order they are added, so field 1 is OK and field 2 is Close
// throughout this file, and a control that a test adds afterwards is field 3.
WindowDef simple(std::string title) {
    WindowDef w;
    w.title = std::move(title);
    w.add(def::button("OK"));      // 1
    w.add(def::button("Close"));   // 2
    return w;
}

// A window whose OK answers `result` and whose Close or close ends it.
int run_simple(const std::string& title, int result = 1, std::vector<rt::EventInfo>* log = nullptr) {
    // The window belongs to whichever thread makes this call. Passed to rt::start the function
    // gets a thread of its own; called straight from another window's loop it opens over that
    // window, which waits until this returns.
    Window w(simple(title));
    w.open();
    int answer = 0;
    while (w.accept()) {
        // Logged before any handling, so the CloseWindow that ends the loop is in the log too. The
        // pointer may be null, and then nothing is kept.
        if (log) log->push_back(w.current());
        if (w.event() == Event::Accepted && w.field() == 1) {
            answer = result;
            // Posting does not leave the loop: the close comes back through accept() as an event
            // of its own, and the loop ends after it. The answer therefore has to be stored first.
            w.post(Event::CloseWindow);
        }
        if (w.event() == Event::Accepted && w.field() == 2) w.post(Event::CloseWindow);
    }
    w.close();
    return answer;
}

TEST(Threads, SeveralThreadsEachWithItsWindowAndNumbersReused) {
    Driver d;
    std::vector<int> numbers;
    d.start([&] {
        WindowDef f = simple("Frame");
        Window w(f);
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted && w.field() == 1)
                numbers.push_back(rt::start([] { run_simple("Child " + std::to_string(rt::current_thread())); }));
        }
    });
    // The procedure given to the driver runs as thread 1, which is why the threads it starts count
    // from 2.
    auto frame = d.window("Frame");
    EXPECT_EQ(frame.thread(), 1);
    frame.press(1);
    frame.press(1);
    frame.press(1);
    EXPECT_EQ(numbers, (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(d.has_window("Child 2"));
    EXPECT_TRUE(d.has_window("Child 4"));
    // Every window takes input at once: each runs on its own thread.
    EXPECT_TRUE(d.window("Child 2").usable());
    EXPECT_TRUE(d.window("Child 3").usable());
    // Close on Child 3 ends its loop and so its thread, freeing number 3 while 2 and 4 are still
    // taken. The next start must then give 3, not 5.
    d.window("Child 3").press(2);
    EXPECT_FALSE(d.has_window("Child 3"));
    frame.press(1);
    EXPECT_EQ(numbers.back(), 3);  // the smallest free number comes back
    EXPECT_TRUE(d.has_window("Child 3"));
}

TEST(Threads, CalledFormReturnsItsResultWhileOtherThreadsStayUsable) {
    Driver d;
    int result = -1;
    d.start([&] {
        Window w(simple("Frame"));
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted && w.field() == 1) {
                rt::start([&] {
                    Window list(simple("List"));
                    list.open();
                    while (list.accept()) {
                        // Called, not started: the form runs on the list's thread and this
                        // statement finishes only when the form has closed. Until then the list's
                        // loop is held here, and result keeps its -1.
                        if (list.event() == Event::Accepted && list.field() == 1) result = run_simple("Form", 7);
                    }
                });
            }
        }
    });
    d.window("Frame").press(1);
    auto list = d.window("List");
    list.press(1);
    auto form = d.window("Form");
    EXPECT_EQ(form.thread(), list.thread());
    EXPECT_FALSE(list.usable());  // the caller's window waits for its form
    EXPECT_TRUE(d.window("Frame").usable());
    // Input to the caller is refused while its form is open.
    EXPECT_NONFATAL_FAILURE(list.press(2), "does not take input");
    // The frame still works while the form is open.
    d.window("Frame").press(1);
    // The second press started another List thread, so the titles are Frame, two of List, and
    // Form.
    EXPECT_EQ(d.titles().size(), 4u);
    // OK sets the form's answer to 7 and posts its close; run_simple then returns into the list's
    // loop, which stores the value and goes on taking events.
    form.press(1);
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(d.has_window("Form"));
    EXPECT_TRUE(d.window("List").usable());
}

// A window that waits on windows its thread opened over it never covers
// them: activated (a click, the Windows menu, the keyboard), it brings them
// forward, the one that takes input last and with the focus.
TEST(Threads, ActivatingAWindowThatWaitsBringsItsCalledWindowsForward) {
    Driver d;
    int form_gained = 0;
    d.start([&] {
        Window w(simple("Frame"));
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted && w.field() == 1)
                rt::start([&] {
                    Window list(simple("List"));
                    list.open();
                    while (list.accept()) {
                        if (list.event() != Event::Accepted || list.field() != 1) continue;
                        Window form(simple("Form"));
                        form.open();
                        while (form.accept()) {
                            // Counts what the form itself receives, so the test can tell focus
                            // really arriving from the window merely being in front.
                            if (form.event() == Event::GainFocus) ++form_gained;
                            if (form.event() == Event::Accepted && form.field() == 1) run_simple("Look-up");
                            if (form.event() == Event::Accepted && form.field() == 2) form.post(Event::CloseWindow);
                        }
                        form.close();
                    }
                });
            if (w.event() == Event::Accepted && w.field() == 2) rt::start([] { run_simple("Other"); });
        }
    });
    auto frame = d.window("Frame");
    frame.press(1);
    frame.press(2);
    d.window("List").press(1);
    // One thread now holds three windows, List under Form under Look-up, and the lower two wait
    // inside their own event loops for the call above to return.
    d.window("Form").press(1);
    // Another thread's window goes in front first; otherwise Look-up would already be active and
    // the next activation would prove nothing.
    d.window("Other").activate();
    EXPECT_EQ(d.active().title(), "Other");
    d.window("List").activate();
    EXPECT_EQ(d.active().title(), "Look-up");
    EXPECT_TRUE(d.active().usable());
    d.window("Other").activate();
    // The same from the middle of the stack: activating Form also ends at the window above it, not
    // at Form.
    d.window("Form").activate();
    EXPECT_EQ(d.active().title(), "Look-up");

    // The look-up gone, the form is the one the list brings forward.
    d.window("Look-up").press(2);
    d.window("Other").activate();
    // The form may have gained focus before this point, so the check below compares with this
    // count and asks for exactly one more.
    const int gained = form_gained;
    d.window("List").activate();
    EXPECT_EQ(d.active().title(), "Form");
    EXPECT_EQ(form_gained, gained + 1);
    // A window on top of its thread comes forward alone, as before.
    d.window("Other").activate();
    EXPECT_EQ(d.active().title(), "Other");
}

// Closing a thread's windows: the top one first, each by its own close; one
// that stays open at its close keeps the windows below it open.
TEST(Threads, ClosingAThreadsWindowsGoesDownFromTheTopAndStopsAtOneKeptOpen) {
    Driver d;
    std::vector<int> threads;
    d.start([&] {
        WindowDef f = simple("Frame");
        f.add(def::button("Close All"));  // 3
        Window w(f);
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted && w.field() == 1)
                threads.push_back(rt::start([] {
                    // List and the form it opens share this thread. The list skips whatever is not
                    // its OK button, including its own close, so it never objects to closing.
                    Window list(simple("List"));
                    list.open();
                    while (list.accept()) {
                        if (list.event() != Event::Accepted || list.field() != 1) continue;
                        Window form(simple("Changed Form"));
                        form.open();
                        // An answer other than Yes cycles the close event, which cancels it and
                        // keeps the form, and with it the list that waits below. Yes lets the
                        // event through and the loop ends.
                        while (form.accept())
                            if (form.event() == Event::CloseWindow &&
                                rt::message("Are you sure?", "Close", rt::Icon::Question, rt::button::YesNo) != rt::button::Yes)
                                form.cycle();
                        form.close();
                    }
                    list.close();
                }));
            if (w.event() == Event::Accepted && w.field() == 2)
                threads.push_back(rt::start([] { run_simple("Alone"); }));
            // The numbers were gathered from rt::start: first the thread with List and its form,
            // then the one with Alone. A refusal on the first does not spare the second, as the
            // checks after the No answer show.
            if (w.event() == Event::Accepted && w.field() == 3)
                for (int t : threads) rt::close_windows(t);
        }
    });
    auto frame = d.window("Frame");
    frame.press(1);
    frame.press(2);
    d.window("List").press(1);

    frame.press(3);
    EXPECT_EQ(d.answer_message(rt::button::No).text, "Are you sure?");
    EXPECT_TRUE(d.has_window("Changed Form"));
    EXPECT_TRUE(d.has_window("List"));
    EXPECT_FALSE(d.has_window("Alone"));
    // Kept open, the form's own close later leaves its list alone.
    d.window("Changed Form").close();
    d.answer_message(rt::button::Yes);
    EXPECT_FALSE(d.has_window("Changed Form"));
    EXPECT_TRUE(d.window("List").usable());

    // List survived the refusal and can open the form afresh. This time Yes closes the form, and
    // the same request then carries on down to the list.
    d.window("List").press(1);
    frame.press(3);
    d.answer_message(rt::button::Yes);
    EXPECT_FALSE(d.has_window("Changed Form"));
    EXPECT_FALSE(d.has_window("List"));
    EXPECT_EQ(d.titles(), std::vector<std::string>{"Frame"});
}

TEST(Threads, EventsPostedToAThreadByNumber) {
    Driver d;
    std::vector<rt::EventInfo> got;
    d.start([&] {
        Window w(simple("Frame"));
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted && w.field() == 1)
                rt::start([&] { run_simple("Child", 1, &got); });
            if (w.event() == Event::Accepted && w.field() == 2) {
                // "Close All Windows": threads 2 to 64, most of them absent.
                for (int t = 2; t <= 64; ++t) rt::post(Event::CloseWindow, 0, t);
            }
        }
    });
    auto frame = d.window("Frame");
    frame.press(1);
    ASSERT_TRUE(d.has_window("Child"));
    frame.press(2);
    EXPECT_FALSE(d.has_window("Child"));
    // The posts begin at thread 2, so the frame, on thread 1, is not closed by its own loop, and
    // numbers without a thread do no harm.
    EXPECT_TRUE(d.has_window("Frame"));
    // The child saw its opening and then the posted close, nothing else: the event posted by
    // thread number arrives in the window's loop like one of its own.
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].event, Event::OpenWindow);
    EXPECT_EQ(got[1].event, Event::CloseWindow);
}

TEST(Threads, CycledCloseKeepsTheWindowOpen) {
    Driver d;
    int closes = 0;
    d.start([&] {
        Window w(simple("Form"));
        w.open();
        while (w.accept()) {
            // The count goes up on close events alone, since the left side is tested first. Close
            // 1 is cycled and the window stays; close 2 makes the count 2, is not cycled, and ends
            // the loop.
            if (w.event() == Event::CloseWindow && ++closes == 1) w.cycle();
        }
    });
    auto form = d.window("Form");
    form.close();
    EXPECT_TRUE(d.has_window("Form"));
    form.close();
    EXPECT_FALSE(d.has_window("Form"));
    EXPECT_TRUE(d.ended());
}

TEST(Threads, PostedAcceptReachesAHiddenDisabledButton) {
    Driver d;
    int pressed = 0;
    d.start([&] {
        Window w(simple("List"));
        w.hide(1);
        w.disable(1);
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Accepted && w.field() == 1) ++pressed;
            // Close here stands in for code that presses field 1 itself. The posted event goes
            // through the same loop and is counted by the line above, though field 1 is hidden and
            // disabled.
            if (w.event() == Event::Accepted && w.field() == 2) w.post(Event::Accepted, 1);
        }
    });
    auto list = d.window("List");
    // The driver refuses what a person could not do and reports it as a test failure, which this
    // macro expects and absorbs. The count staying at 0 shows that no event slipped through.
    EXPECT_NONFATAL_FAILURE(list.press(1), "hidden");
    EXPECT_EQ(pressed, 0);
    list.press(2);
    EXPECT_EQ(pressed, 1);
}

TEST(Threads, ObserversSeeStartBeforeTheChildRunsAndEnd) {
    struct Log : rt::ThreadObserver {
        std::vector<std::string> lines;
        void thread_started(int parent, int child) override {
            lines.push_back("start " + std::to_string(parent) + ">" + std::to_string(child));
        }
        void thread_ended(int t) override { lines.push_back("end " + std::to_string(t)); }
    } log;
    // Added before the driver exists and removed after its scope, so the log covers the first
    // start, whose parent is given as 0, and the last end. The log object must outlive the
    // registration.
    rt::add_thread_observer(&log);
    {
        Driver d;
        d.start([&] {
            // Starting only makes the thread ready; the starter keeps running until it waits,
            // yields or ends. Here it ends first, so "end 1" is logged before the child's own
            // line.
            rt::start([&] { log.lines.push_back("child runs on " + std::to_string(rt::current_thread())); });
            log.lines.push_back("frame goes on");
        });
    }
    rt::remove_thread_observer(&log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start 0>1", "start 1>2", "frame goes on", "end 1",
                                                    "child runs on 2", "end 2"}));
}

TEST(Threads, YieldBusyLetsOthersRunAndSwitchChecksRunOnEveryWait) {
    Driver d;
    std::vector<std::string> order;
    int checks = 0;
    // The check holds a reference to a local, so it is taken off again by this handle before the
    // test returns.
    int handle = rt::add_switch_check([&](int) { ++checks; });
    d.start([&] {
        rt::start([&] { order.push_back("other"); });
        order.push_back("before");
        // Without this call "other" would come after "after", because a started thread gets its
        // turn only when the running one gives way.
        rt::yield_busy();
        order.push_back("after");
    });
    rt::remove_switch_check(handle);
    EXPECT_EQ(order, (std::vector<std::string>{"before", "other", "after"}));
    EXPECT_GE(checks, 1);
}

TEST(Threads, StopFromAThreadEndsEverythingAtOnce) {
    Driver d;
    // Shared by both procedures: stop() must leave them without running the statements after their
    // loops, so either one setting this fails the test.
    bool return_step = false;
    d.start([&] {
        rt::start([&] {
            Window w(simple("Login"));
            w.open();
            while (w.accept()) {
                if (w.event() == Event::Accepted && w.field() == 2) rt::stop("Access Denied - Module Terminated");
            }
            return_step = true;
        });
        Window f(simple("Frame"));
        f.open();
        while (f.accept()) {
        }
        return_step = true;
    });
    d.window("Login").press(2);
    EXPECT_EQ(d.stopped().value_or(""), "Access Denied - Module Terminated");
    EXPECT_FALSE(return_step);
    EXPECT_NONFATAL_FAILURE(d.window("Frame").press(1), "stopped");
}

TEST(Threads, TimersAndIdleProcedureRunOnTheVirtualClock) {
    Driver d;
    int ticks = 0, idles = 0;
    d.start([&] {
        // Both intervals are in hundredths of a second, so 6000 is 60 seconds. The idle procedure
        // is set apart from the window's timer and goes on when that is switched off.
        rt::set_idle([&] { ++idles; }, 6000);  // every 60 seconds
        WindowDef f = simple("Frame");
        f.timer = 100;  // one tick a second
        Window w(f);
        w.open();
        while (w.accept()) {
            if (w.event() == Event::Timer) ++ticks;
            if (w.event() == Event::Accepted && w.field() == 1) w.set_timer(0);
        }
    });
    // The clock moves only by these calls. At 999 ms nothing has fired, at 1000 ms one tick, at 60
    // s sixty ticks and the first idle run. OK then sets the timer to 0, so the next 60 s add an
    // idle run but no tick.
    d.advance(std::chrono::milliseconds(999));
    EXPECT_EQ(ticks, 0);
    d.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(ticks, 1);
    d.advance(std::chrono::seconds(59));
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(idles, 1);
    d.window("Frame").press(1);
    d.advance(std::chrono::seconds(60));
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(idles, 2);
}

TEST(Threads, RunningAnotherProgramIsCaptured) {
    Driver d;
    bool refused = true;
    d.start([&] {
        rt::run_program("NOTIFY.EXE", {{"VLMAN_USER", "SMITH"}});
        // Despite its name, the variable takes the call's return value, so false means refused. It
        // starts as true so that the check fails if this line is never reached.
        refused = rt::run_program("../etc/passwd");
    });
    // A single entry: the refused path left no record. The accepted name is recorded in lower case
    // without its extension.
    ASSERT_EQ(d.programs().size(), 1u);
    EXPECT_EQ(d.programs()[0].program(), "notify");
    EXPECT_EQ(d.programs()[0].env_value("VLMAN_USER"), "SMITH");
    EXPECT_FALSE(refused);
}

TEST(Threads, ActivatingAThreadRestoresItsWindowAndGivesItFocus) {
    Driver d;
    int gained = 0;
    d.start([&] {
        rt::start([&] {
            Window w(simple("Review"));
            w.open();
            while (w.accept())
                if (w.event() == Event::GainFocus) ++gained;
        });
        Window f(simple("Frame"));
        f.open();
        while (f.accept())
            if (f.event() == Event::Accepted && f.field() == 1) rt::activate_thread(2);
    });
    // Minimised and then put behind the frame, so both the restoring and the activation have
    // something to undo.
    d.window("Review").window()->set_minimised(true);
    d.window("Frame").activate();
    EXPECT_EQ(d.active().title(), "Frame");
    d.window("Frame").press(1);
    EXPECT_EQ(d.active().title(), "Review");
    EXPECT_FALSE(d.window("Review").window()->minimised());
    // The count runs from the window's opening, so it also shows that opening gave no GainFocus of
    // its own.
    EXPECT_EQ(gained, 1);
}

}  // namespace

namespace {

TEST(Threads, StartedThreadKeepsTheStartersKeyCodeUntilForgotten) {
    Driver d;
    int inherited = -1, after = -1;
    d.start([&] {
        WindowDef f = simple("Frame");
        // The array counts from 0 and fields from 1: controls[0] is field 1, and controls[2] below
        // is field 3, the list that gets the key.
        f.controls[0].alerts = {rt::key::MouseRight};
        f.add(rt::def::list(nullptr, {}));  // 3
        f.controls[2].alerts = {rt::key::MouseRight};
        Window w(f);
        w.open();
        while (w.accept()) {
            if (w.event() == Event::AlertKey)
                rt::start([&] {
                    // Both results start at -1, so a child that never ran cannot be mistaken for
                    // one that read a key code of 0.
                    inherited = rt::keycode();
                    rt::forget_keycode();
                    after = rt::keycode();
                });
        }
    });
    d.window("Frame").key(3, rt::key::MouseRight);
    EXPECT_EQ(inherited, rt::key::MouseRight);
    EXPECT_EQ(after, 0);
}

TEST(Threads, ThreadsThatNeverRanAreUnwoundWithTheRuntime) {
    bool ran = false;
    struct Ends : rt::ThreadObserver {
        std::vector<int> ended;
        void thread_started(int, int) override {}
        void thread_ended(int t) override { ended.push_back(t); }
    } ends;
    rt::add_thread_observer(&ends);
    {
        Driver d;
        d.start([&] {
            // The starter does not wait before it stops the runtime, so this thread never gets a
            // turn, yet it has a number and must be reported as ended.
            rt::start([&] { ran = true; });
            rt::stop("Access Denied - Module Terminated");
        });
        EXPECT_TRUE(d.stopped());
    }
    rt::remove_thread_observer(&ends);
    EXPECT_FALSE(ran);
    // Their per-thread state is released all the same.
    EXPECT_EQ(ends.ended, (std::vector<int>{2, 1}));
}

}  // namespace

namespace {

TEST(Threads, ClosingTheFrameClosesDownEveryOtherThreadFirst) {
    Driver d;
    bool frame_returned = false;
    d.start([&] {
        rt::start([] {
            Window w(simple("Form"));
            w.open();
            while (w.accept()) {
                // The frame's closing reaches this window as CloseDown, not CloseWindow. Cancel
                // cycles it and the form stays; Yes or No lets the window go.
                if (w.event() == Event::CloseDown &&
                    rt::message("Do you want to save the changes to this record?", "Update Cancelled",
                                rt::Icon::Question, rt::button::YesNoCancel) == rt::button::Cancel)
                    w.cycle();
            }
        });
        rt::start([] { run_simple("List"); });
        WindowDef f = simple("Frame");
        f.flags = rt::MdiFrame;
        Window w(f);
        w.open();
        while (w.accept()) {
        }
        frame_returned = true;
    });
    d.window("Frame").close();
    // run_simple does nothing with CloseDown, so its loop simply ends, even while the form's
    // question is still unanswered.
    EXPECT_FALSE(d.has_window("List"));  // closed down at once
    d.answer_message(rt::button::Cancel);
    EXPECT_TRUE(d.has_window("Form"));
    EXPECT_TRUE(d.has_window("Frame"));  // one window stayed, so the frame stays
    EXPECT_FALSE(frame_returned);
    // The refused attempt left the frame open and closable again. No does not cycle the event, so
    // the form goes, and only then does the frame's loop end and its procedure return.
    d.window("Frame").close();
    d.answer_message(rt::button::No);
    EXPECT_FALSE(d.has_window("Form"));
    EXPECT_TRUE(frame_returned);
    EXPECT_TRUE(d.ended());
}

}  // namespace

#include <fstream>
#include <thread>

#include "tests/support/tempdir.h"

namespace {

TEST(Programs, SpawnedProgramRunsDetachedWithItsEnvironment) {
    testsupport::TempDir dir;
    auto script = dir / "notify";
    auto out = dir / "out.txt";
    {
        // The inner scope closes the stream before the script is run: its text must be on disk,
        // and Linux refuses to execute a file still open for writing.
        std::ofstream s(script);
        s << "#!/bin/sh\necho \"$VLMAN_TEST_VALUE\" > \"$VLMAN_TEST_OUT\"\n";
    }
    // A newly written file is not executable, and without this the spawn could not run it.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    ASSERT_TRUE(rt::spawn_detached(script.string(), {{"VLMAN_TEST_VALUE", "hello"}, {"VLMAN_TEST_OUT", out.string()}}));
    std::string line;
    // A detached program gives nothing to wait on, so the test polls, 500 times 10 ms, about 5
    // seconds at most. It looks for text and not for the file, because the shell creates the file
    // before echo fills it.
    for (int i = 0; i < 500 && line.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(out);
        std::getline(in, line);
    }
    EXPECT_EQ(line, "hello");
    EXPECT_FALSE(rt::spawn_detached((dir / "missing").string(), {}));
    // Program names resolve to the directory of the running executable, in lower case and without
    // the extension. The expected path is read from /proc, which ties this check to Linux.
    EXPECT_EQ(rt::program_path("VLMSERVC.EXE"),
              (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vlmservc").string());
    EXPECT_EQ(rt::program_path("../x"), "");
}

}  // namespace
