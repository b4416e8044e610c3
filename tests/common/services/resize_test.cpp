// Window resize: the spread strategy on a list window, driven through the
// headless front end.
#include <gtest/gtest.h>

#include "common/services/resize.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"

namespace {

using rt::Rect;
namespace def = rt::def;

rt::Rect pos(rt::testing::WindowHandle& w, int n) { return w.control(n).pos; }

// A window of 200 x 100: list, an entry, a spin, a check, and buttons left,
// right and exactly in the middle.
void resizable_window() {
    rt::WindowDef d;
    d.title = "Resize";
    d.at = Rect{0, 0, 200, 100};
    d.flags = rt::Resizable;
    std::string text;
    int number = 0;
    d.add(def::list(nullptr, {def::column("Name", "@s20", 80)}).place(10, 10, 120, 60));  // 1
    d.add(def::button("&Left").place(10, 80, 40, 14));                                    // 2
    d.add(def::button("&Right").place(150, 80, 40, 14));                                  // 3
    d.add(def::button("&Middle").place(80, 80, 40, 14));                                  // 4
    d.add(def::entry("@s20", text).place(140, 10, 50, 10));                               // 5
    d.add(def::spin("@n3", number, 0, 100).place(140, 30, 30, 10));                      // 6
    d.add(def::check("&Check", text).place(140, 50, 40, 10));                             // 7
    rt::Window w(d);
    w.open();
    WINDOWRESIZETYPE r;
    r.INITIALIZE(w, WINDOWRESIZETYPE::SpreadStrategy);
    while (w.accept())
        if (w.event() == rt::Event::Sized) r.RESIZE();
    r.DESTROY();
}

TEST(WindowResize, DoublingTheWidthSpreadsTheControls) {
    rt::testing::Driver d;
    d.start(resizable_window);
    auto w = d.window("Resize");
    w.resize(400, 100);
    EXPECT_EQ(pos(w, 1), (Rect{20, 10, 240, 60}));   // list: x and width doubled
    EXPECT_EQ(pos(w, 2), (Rect{10, 80, 40, 14}));    // nearer the left: stays
    EXPECT_EQ(pos(w, 3), (Rect{350, 80, 40, 14}));   // nearer the right: follows it
    EXPECT_EQ(pos(w, 4), (Rect{80, 80, 40, 14}));    // equal gaps: the left edge
    EXPECT_EQ(pos(w, 5), (Rect{280, 10, 100, 10}));  // entry wider, same height
    EXPECT_EQ(pos(w, 6).h, 10);
    EXPECT_EQ(pos(w, 6).w, 60);
    EXPECT_EQ(pos(w, 7), (Rect{280, 50, 40, 10}));   // check keeps its size
}

TEST(WindowResize, BackToTheOpeningSizeRestoresEveryControl) {
    rt::testing::Driver d;
    d.start(resizable_window);
    auto w = d.window("Resize");
    w.resize(333, 171);
    w.resize(251, 77);
    w.resize(200, 100);
    EXPECT_EQ(pos(w, 1), (Rect{10, 10, 120, 60}));
    EXPECT_EQ(pos(w, 3), (Rect{150, 80, 40, 14}));
    EXPECT_EQ(pos(w, 5), (Rect{140, 10, 50, 10}));
}

TEST(WindowResize, TallerWindowMovesBottomButtonsDownAndAMoveChangesNothing) {
    rt::testing::Driver d;
    d.start(resizable_window);
    auto w = d.window("Resize");
    w.resize(200, 200);
    EXPECT_EQ(pos(w, 1), (Rect{10, 20, 120, 120}));
    EXPECT_EQ(pos(w, 2), (Rect{10, 180, 40, 14}));  // bottom gap kept
    w.window()->user_move(50, 50);
    d.run();
    EXPECT_EQ(pos(w, 2), (Rect{10, 180, 40, 14}));
}

}  // namespace
