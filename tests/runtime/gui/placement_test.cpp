// Where windows open: a window opened from another lies offset from it, so
// its parent's title stays in sight; nothing lies beyond the room it is
// shown in, whatever size it grows to; a click on a picture takes the
// keyboard.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>

#include "runtime/core/runtime.h"
#include "tests/runtime/gui/gui_fixture.h"

namespace {

using guitest::Gui;
using rt::Event;
namespace def = rt::def;

// A window that opens `next` on a thread of its own when its button is
// pressed, and grows to `grow` dialog units when its second one is.
struct Opener {
    Opener(std::string t, rt::Rect a, unsigned f) : title(std::move(t)), at(a), flags(f) {}
    std::string title;
    rt::Rect at;
    unsigned flags = 0;
    std::function<void()> next;
    rt::Rect grow;
    rt::Window* w = nullptr;
    int pressed_keys = 0;

    void run() {
        rt::WindowDef d;
        d.title = title;
        d.at = at;
        d.flags = flags;
        d.alerts = {rt::key::PageDown};
        d.add(def::button("&Open").place(4, 4, 40, 14));    // 1
        d.add(def::button("&Grow").place(48, 4, 40, 14));   // 2
        d.add(def::image("").place(4, 22, 60, 30));         // 3
        rt::Window win(d);
        w = &win;
        win.open();
        while (win.accept()) {
            if (win.event() == Event::AlertKey) ++pressed_keys;
            if (win.event() != Event::Accepted) continue;
            if (win.field() == 1 && next) rt::start(next);
            if (win.field() == 2) {
                win.props().at = grow;
                win.relayout();
            }
        }
        w = nullptr;
    }
};

class Placement : public Gui {
protected:
    void SetUp() override {
        Gui::SetUp();
        fe->start([this] {
            rt::WindowDef d;
            d.title = "Frame";
            d.at = rt::Rect{0, 0, 300, 200};
            d.flags = rt::MdiFrame;
            d.menus = {def::menu("&File", {def::item("E&xit")})};
            rt::Window frame(d);
            frame.open();
            rt::start([this] { parent.run(); });
            while (frame.accept()) {
            }
        });
        settle();
        ASSERT_NE(parent.w, nullptr);
    }
    QWidget* top(const Opener& o) const {
        QWidget* w = fe->control_widget(*o.w, 1);
        while (w && !w->isWindow() && !qobject_cast<QMdiSubWindow*>(w)) w = w->parentWidget();
        return w;
    }
    void press(const Opener& o, int control) {
        QTest::mouseClick(fe->control_widget(*o.w, control), Qt::LeftButton);
        settle();
    }
    Opener parent{"Parent", rt::Rect{0, 0, 120, 60}, rt::MdiChild};
};

TEST_F(Placement, AChildWithoutAPlaceOpensBelowItsParentsTitleAndWithinTheFrame) {
    Opener child{"Child", rt::Rect{0, 0, 120, 60}, rt::MdiChild};
    Opener far{"Far", rt::Rect{4000, 3000, 100, 50}, rt::MdiChild};
    parent.next = [&] { child.run(); };
    child.next = [&] { far.run(); };
    press(parent, 1);
    ASSERT_NE(child.w, nullptr);
    auto* p = qobject_cast<QMdiSubWindow*>(top(parent));
    auto* c = qobject_cast<QMdiSubWindow*>(top(child));
    ASSERT_TRUE(p && c);
    const int title = c->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, c);
    EXPECT_GE(c->y() - p->y(), title);
    EXPECT_GT(c->x(), p->x());

    press(child, 1);
    ASSERT_NE(far.w, nullptr);
    auto* f = qobject_cast<QMdiSubWindow*>(top(far));
    ASSERT_TRUE(f);
    EXPECT_TRUE(QRect(QPoint(), f->mdiArea()->viewport()->size()).contains(f->geometry())) << f->x() << "," << f->y();
}

// A window centred when it opens stays where it is when it grows (a zoom of
// the preview), and never lies beyond the screen: its title bar and the top
// of its client area stay on it.
TEST_F(Placement, ACentredWindowThatGrowsStaysOnTheScreen) {
    Opener preview{"Preview", rt::Rect{0, 0, 120, 60}, rt::Resizable | rt::Centered};
    preview.grow = rt::Rect{0, 0, 1400, 1000};
    parent.next = [&] { preview.run(); };
    press(parent, 1);
    ASSERT_NE(preview.w, nullptr);
    QWidget* t = top(preview);
    ASSERT_TRUE(t && t->isWindow());
    const QRect room = t->screen()->availableGeometry();
    const QPoint opened = t->pos();
    EXPECT_TRUE(room.contains(t->frameGeometry()));

    press(preview, 2);
    EXPECT_TRUE(room.contains(t->frameGeometry().topLeft()));
    EXPECT_LE(t->frameGeometry().width(), room.width());
    EXPECT_LE(t->x(), opened.x());  // moved only as far as the screen asks

    // A click on its picture gives it the keyboard, though no control had it
    // (the zoom menu's choice replaced the page): Page Down reaches it.
    if (QWidget* had = QApplication::focusWidget()) had->clearFocus();
    press(preview, 3);
    QWidget* keys = QApplication::focusWidget();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->window(), t);
    QTest::keyClick(keys, Qt::Key_PageDown);
    settle();
    EXPECT_EQ(preview.pressed_keys, 1);
}

}  // namespace
