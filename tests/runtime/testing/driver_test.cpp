// The driver reports what a test did not expect instead of hanging.
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <stdexcept>
#include <string>

#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/thread_context.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"

namespace {

using rt::Event;
using rt::Window;
using rt::WindowDef;
using rt::testing::Driver;
namespace def = rt::def;

// Opens a window whose single control is a button, so that button is field 1, and calls on_press
// from inside the event loop. The loop ends when accept() returns false, so a body passed to
// start() stays in here, waiting for input, while the test drives the window.
void window_with_button(const char* title, std::function<void(Window&)> on_press) {
    WindowDef f;
    f.title = title;
    f.add(def::button("&Go"));
    Window w(f);
    w.open();
    while (w.accept())
        if (w.event() == Event::Accepted && w.field() == 1) on_press(w);
}

// The first press leaves the callback inside rt::message, which waits for an answer, so the second
// press meets the box instead of the window. The macro wants exactly one non-fatal failure holding
// the given text. The driver is created and destroyed inside its statement, so whatever its
// destructor reports counts too: the box still open at the end must not be reported again.
TEST(Driver, UnexpectedMessageBoxFailsWithItsTitleAndText) {
    EXPECT_NONFATAL_FAILURE(
        {
            Driver d;
            d.start([] {
                window_with_button("Frame", [](Window&) {
                    rt::message("Invalid User/Password", "Access Error", rt::Icon::Exclamation);
                });
            });
            d.window("Frame").press(1);
            d.window("Frame").press(1);  // the box is still up
        },
        "unexpected message box \"Access Error\": Invalid User/Password");
}

// No call touches the menu after start(), so the failure has to come by the time the driver is
// destroyed at the end of the block. A driver declared outside the macro would report too late to
// be caught.
TEST(Driver, UnansweredRequestFailsAtTheEnd) {
    EXPECT_NONFATAL_FAILURE(
        {
            Driver d;
            d.start([] { rt::popup("&Insert|&Change"); });
        },
        "unanswered pop-up menu");
}

TEST(Driver, ExpectedAnswersAreGivenAsTheBoxesCome) {
    Driver d;
    std::vector<int> answers;
    d.start([&] {
        window_with_button("Form", [&](Window&) {
            answers.push_back(rt::message("Confirm Delete", "Confirm", rt::Icon::Question, rt::button::OkCancel));
            answers.push_back(rt::message("Deleted", "Done"));
        });
    });
    // Both answers are queued before the press, in the order the boxes will come, because one
    // press runs the whole callback: the second box opens as soon as the first is answered.
    d.expect_message(rt::button::Cancel);
    d.expect_message(rt::button::Ok);
    d.window("Form").press(1);
    // rt::message returns the value of the chosen button, here 64 for Cancel and then 1 for Ok, so
    // the vector also proves that the queue is used first in, first out.
    EXPECT_EQ(answers, (std::vector<int>{64, 1}));
    // Fatal on purpose, since the next line indexes shown().
    ASSERT_EQ(d.shown().size(), 2u);
    EXPECT_EQ(d.shown()[0].text, "Confirm Delete");
}

// Thread 1 waits in the frame's event loop while the thread begun with rt::start waits in a
// message box. Asking for a title that is not open must list both, with their numbers and what
// they wait for.
TEST(Driver, MissingWindowIsReportedWithWhatEveryThreadWaitsFor) {
    Driver d;
    d.start([] {
        rt::start([] { rt::message("Record Retrieval Error", "Error"); });
        window_with_button("Frame", [](Window&) {});
    });
    EXPECT_NONFATAL_FAILURE(d.window("Update Workstation Assets"),
                            "1: waits for input to \"Frame\"\n  2: waits for an answer to message box \"Error\"");
    // The box of thread 2 still needs its answer, or the driver would report an unanswered request
    // when it is destroyed.
    d.answer_message(rt::button::Ok);
}

// The body gives up its turn again and again but never waits for input, so start() cannot reach
// the point where all threads are waiting. It has to give up with a failure, or the test run would
// hang.
TEST(Driver, ThreadsThatNeverWaitAreReportedNotHung) {
    Driver d;
    EXPECT_NONFATAL_FAILURE(d.start([] {
        for (;;) rt::yield_busy();
    }),
                            "threads keep running without waiting");
}

// A second first thread would replace the running frame; the test starts
// one beside it with rt::start instead. Once the program ended, start begins
// another.
TEST(Driver, StartWhileThreadOneRunsIsRefusedAndTheFrameGoesOn) {
    Driver d;
    int presses = 0;
    d.start([&] { window_with_button("Frame", [&](Window&) { ++presses; }); });
    bool started = false;
    // The refusal comes as a thrown std::logic_error and not as a test failure, so it is caught
    // here. Its text must name rt::start, the call to use instead.
    try {
        d.start([&] { started = true; });
        ADD_FAILURE() << "no refusal";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("rt::start"), std::string::npos) << e.what();
    }
    // The refused body must not have run at all, and the frame must still be thread 1 and answer
    // presses.
    EXPECT_FALSE(started);
    auto frame = d.window("Frame");
    EXPECT_EQ(frame.thread(), 1);
    frame.press(1);
    EXPECT_EQ(presses, 1);

    // Closing the window ends the event loop, and with it the only thread, which is what lets
    // start() accept another body.
    frame.close();
    ASSERT_TRUE(d.ended());
    d.start([&] { started = true; });
    EXPECT_TRUE(started);
}

// An answer of the wrong kind is reported but does not use up the request: the box is still there
// and takes the right answer afterwards.
TEST(Driver, WrongAnswerKindIsReported) {
    Driver d;
    d.start([] { rt::message("Text", "Title"); });
    EXPECT_NONFATAL_FAILURE(d.answer_popup(1), "expected a pop-up menu, but a message box \"Title\"");
    d.answer_message(rt::button::Ok);
}

TEST(Driver, FixesTodayForTheProgram) {
    Driver d;
    // Set before start() so that the body already sees the fixed clock. 30 * 365 = 10950 days
    // after 1 January 1970 is 25 December 1999 in UTC.
    d.set_now(std::chrono::system_clock::from_time_t(0) + std::chrono::hours(24 * 365 * 30));
    // -1 is no date, so a body that did not run would show up in the comparison.
    rt::Date seen = -1;
    d.start([&] { seen = rt::today(); });
    EXPECT_EQ(seen, rt::today());
    d.advance(std::chrono::hours(24));
    EXPECT_EQ(rt::today(), seen == 0 ? 0 : seen + 1);
}

TEST(Driver, CalledFormClosingGivesTheCallerFocusAgain) {
    Driver d;
    std::vector<Event> list_events;
    d.start([&] {
        WindowDef f;
        f.title = "List";
        f.add(def::button("&Change"));
        Window w(f);
        w.open();
        while (w.accept()) {
            list_events.push_back(w.event());
            // The form runs its own loop inside the list's handling of Accepted, so the list does
            // not call accept() again until the form has closed. Its next event is then GainFocus.
            if (w.event() == Event::Accepted) window_with_button("Form", [](Window& form) { form.post(Event::CloseWindow); });
        }
    });
    d.window("List").press(1);
    EXPECT_TRUE(d.has_window("Form"));
    d.window("Form").press(1);
    EXPECT_FALSE(d.has_window("Form"));
    EXPECT_EQ(list_events, (std::vector<Event>{Event::OpenWindow, Event::Accepted, Event::GainFocus}));
}

// A small sign-on of the usual shape, to drive as a person would.
void logon_fixture() {
    std::string user, pass;
    int attempts = 0;
    WindowDef f;
    f.title = "Login";
    f.alerts = {rt::key::Esc};
    // Fields are numbered in the order they are added, prompts and the line included: user entry
    // 2, password entry 4, OK 6, Cancel 7. The numbers in the loop below and in the tests depend
    // on this order.
    f.add(def::prompt("User ID:"));
    f.add(def::entry("@s8", user));
    f.add(def::prompt("Password:"));
    auto p = def::entry("@s8", pass);
    p.password = true;
    f.add(p);
    f.add(def::line());
    auto ok = def::button("OK");
    ok.default_button = true;
    f.add(ok);
    f.add(def::button("Cancel"));
    Window w(f);
    w.open();
    while (w.accept()) {
        if (w.event() == Event::AlertKey && w.keycode() == rt::key::Esc) rt::stop("Access Denied - Module Terminated");
        if (w.event() != Event::Accepted) continue;
        if (w.field() == 7) {
            rt::beep(150, 16);
            rt::stop("Access Denied - Module Terminated");
        }
        if (w.field() != 6) continue;
        if (user == "SMITH" && pass == "secret") {
            // The posted event closes the window through the next accept(); continue keeps a good
            // sign-on out of the failure steps below.
            w.post(Event::CloseWindow);
            continue;
        }
        rt::beep(150, 16);
        rt::message("Invalid User/Password", "Access Error", rt::Icon::Exclamation);
        if (++attempts == 3) rt::stop("Access Denied - Module Terminated");
        // The entries show these variables, so clearing them empties the fields on screen, and
        // select(2) puts the focus back on the user ID. The test checks both.
        user.clear();
        pass.clear();
        w.select(2);
    }
}

TEST(Driver, SignOnReadsLikeAPersonsSteps) {
    Driver d;
    d.start(logon_fixture);
    auto login = d.window("Login");
    for (int attempt = 1; attempt <= 2; ++attempt) {
        login.type(2, "SMITH");
        // The password is compared with its case kept, so "SECRET" fails where "secret" succeeds
        // below.
        login.type(4, "SECRET");
        login.press(6);
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, "Invalid User/Password");
        EXPECT_EQ(box.icon, rt::Icon::Exclamation);
        EXPECT_EQ(login.text(2), "");
        EXPECT_EQ(login.focus(), 2);
    }
    login.type(2, "SMITH");
    login.type(4, "secret");
    login.key(4, rt::key::Enter);  // the default button
    // The window is gone without a stop message, so the program ended by itself. The two beeps are
    // those of the two failed attempts.
    EXPECT_FALSE(d.has_window("Login"));
    EXPECT_FALSE(d.stopped());
    EXPECT_EQ(d.beeps(), 2);
}

TEST(Driver, ThirdFailureStopsTheProgram) {
    Driver d;
    d.start(logon_fixture);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        d.window("Login").type(2, "NOBODY");
        // The password stays empty, so the attempt fails. The count is raised after the box is
        // answered, so the third answer is what leads to the stop.
        d.window("Login").press(6);
        d.answer_message(rt::button::Ok);
    }
    EXPECT_EQ(d.stopped().value_or(""), "Access Denied - Module Terminated");
}

}  // namespace
