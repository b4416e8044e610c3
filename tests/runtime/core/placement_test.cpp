// Where windows lie on the smallest screen, as both front ends place them:
// a window opened from another below that one's title, a window with a
// place of its own kept there, everything moved only as far as it must be
// to lie whole on the screen, the frame using the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/core/layout.h"
#include "runtime/core/placement.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"

namespace {

using rt::Rect;
using rt::testing::Driver;
namespace def = rt::def;
namespace placement = rt::placement;

TEST(Placement, OpenAtKeepsTheParentsTitleInSightAndStaysOnTheRoom) {
    const Rect room{0, 0, 1024, 768};
    const Rect parent{100, 80, 400, 300};
    struct Case {
        const char* what;
        Rect want;
        placement::How how;
        Rect expected;
    };
    const Case cases[] = {
        {"cascades below and right of the parent", {0, 0, 300, 200}, placement::How::Cascade, {128, 108, 300, 200}},
        {"a given place is kept", {17, 4, 300, 200}, placement::How::Given, {17, 4, 300, 200}},
        {"centred on the room", {0, 0, 200, 100}, placement::How::Centred, {412, 334, 200, 100}},
        {"moved up only as far as the screen asks", {0, 0, 300, 700}, placement::How::Cascade, {128, 68, 300, 700}},
        {"moved left only as far as the screen asks", {900, 0, 300, 200}, placement::How::Given, {724, 0, 300, 200}},
        {"larger than the room keeps its corner on it", {-50, -50, 1200, 900}, placement::How::Given,
         {0, 0, 1200, 900}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placement::open_at(c.want, c.how, &parent, room, room, 24), c.expected) << c.what;
    }
    EXPECT_FALSE(placement::covers_title({128, 108, 300, 200}, parent, 24));
    EXPECT_TRUE(placement::covers_title({100, 80, 300, 200}, parent, 24));
    EXPECT_TRUE(placement::covers_title({128, 68, 300, 700}, parent, 24));
    EXPECT_FALSE(placement::covers_title({600, 80, 100, 100}, parent, 24));  // beside it
    EXPECT_EQ(placement::frame_at(room), room);
}

// A window that opens `next` on its own thread when its button is pressed.
struct Opener {
    rt::WindowDef def;
    std::function<void()> next;
    rt::Window* w = nullptr;
    void run() {
        rt::Window win(def);
        w = &win;
        win.open();
        while (win.accept())
            if (win.event() == rt::Event::Accepted && next) rt::start(next);
        w = nullptr;
    }
};

rt::WindowDef window(std::string title, Rect at, unsigned flags) {
    rt::WindowDef d;
    d.title = std::move(title);
    d.at = at;
    d.flags = flags;
    d.add(def::button("&Open").place(4, 4, 40, 14));
    return d;
}

TEST(Placement, TheModelPlacesWindowsAsTheyOpenFromEachOther) {
    Opener list{window("List", {10, 10, 300, 150}, rt::MdiChild), {}};
    Opener form{window("Form", {10, 10, 300, 150}, rt::MdiChild), {}};
    Opener logon{window("Logon", {17, 4, 144, 76}, rt::Modal | placement::kPlaced), {}};
    Opener tall{window("Tall", {0, 0, 200, 400}, rt::MdiChild), {}};
    list.next = [&] { form.run(); };
    form.next = [&] { logon.run(); };
    logon.next = [&] { tall.run(); };
    Driver d;
    d.start([&] {
        rt::WindowDef f = window("Frame", {0, 2, 310, 235}, rt::MdiFrame);
        f.menus = {def::menu("&File", {def::item("E&xit")})};
        rt::Window frame(f);
        frame.open();
        rt::start([&] { list.run(); });
        while (frame.accept()) {
        }
    });
    d.run();
    ASSERT_NE(list.w, nullptr);
    EXPECT_EQ(placement::of(*d.window("Frame").window()).at, placement::kScreen);

    d.window("List").press(1);
    ASSERT_NE(form.w, nullptr);
    const placement::Placed& l = placement::of(*list.w);
    const placement::Placed& f = placement::of(*form.w);
    EXPECT_EQ(f.opener, list.w->id());
    // The same given place as the list's: cascaded all the same.
    EXPECT_FALSE(placement::covers_title(f.at, l.at, placement::kTitle));
    EXPECT_GT(f.at.x, l.at.x);

    d.window("Form").press(1);
    ASSERT_NE(logon.w, nullptr);
    EXPECT_EQ(placement::how(logon.w->def(), true), placement::How::Given);
    EXPECT_EQ(placement::of(*logon.w).at.x, rt::layout::to_px_x(logon.w->def().font, 17));

    d.window("Logon").press(1);
    ASSERT_NE(tall.w, nullptr);
    const placement::Placed& t = placement::of(*tall.w);
    EXPECT_LE(t.at.y + t.at.h, t.room.y + t.room.h) << "lies whole in the frame's area";
    EXPECT_GE(t.at.y, t.room.y);
}

}  // namespace
