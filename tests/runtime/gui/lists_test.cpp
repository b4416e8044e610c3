// Lists on screen: a whole queue scrolls by itself and asks only for the rows
// in view; a page leaves every scroll to the procedure; a long step repaints
// without input.
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "runtime/core/runtime.h"
#include "runtime/gui/list_view.h"
#include "tests/runtime/gui/gui_fixture.h"

namespace {

using guitest::Gui;
using rt::Event;
using rt::gui::ListView;

void wheel(QWidget* w, int notches) {
    QPoint at(10, 30);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

// A whole queue of 100,000 rows: the list scrolls by itself, asks the rows
// only for what it shows, and still raises the scroll events.
struct Counting final : rt::RowSource {
    mutable long asked = 0;
    mutable int highest = 0, lowest = 1 << 30;
    int rows() const override { return 100000; }
    int columns() const override { return 2; }
    bool numeric(int c) const override { return c == 2; }
    std::string text(int r, int) const override {
        note(r);
        std::string t = "Row ";
        t += std::to_string(r);
        return t;
    }
    double number(int r, int) const override {
        note(r);
        return r;
    }
    void note(int r) const {
        ++asked;
        highest = std::max(highest, r);
        lowest = std::min(lowest, r);
    }
    void reset() const {
        asked = 0;
        highest = 0;
        lowest = 1 << 30;
    }
};

TEST_F(Gui, WholeQueueScrollsByItselfAndAsksOnlyForTheRowsInView) {
    auto rows = std::make_shared<Counting>();
    std::vector<Event> events;
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Queue";
        d.at = rt::Rect{0, 0, 200, 120};
        auto l = rt::def::list(rows, {{"Text", "@s12", 80}, {"Number", "@n_8", 60, rt::Align::Right}});
        d.add(l.place(4, 4, 192, 112));
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept())
            if (w.field() == 1) events.push_back(w.event());
        w.close();
    });
    settle();
    auto* list = dynamic_cast<ListView*>(fe->control_widget(*win, 1));
    ASSERT_NE(list, nullptr);
    int items = win->control(1).items;
    EXPECT_TRUE(list->self_scrolling());

    rows->reset();
    list->grab();  // one paint
    EXPECT_LE(rows->highest - rows->lowest + 1, items);
    EXPECT_LE(rows->asked, 2L * items);

    wheel(list->viewport(), -2);
    settle(5);
    EXPECT_EQ(list->top_row(), 6);
    EXPECT_EQ(std::count(events.begin(), events.end(), Event::ScrollDown), 2);
    rows->reset();
    list->grab();
    EXPECT_EQ(rows->lowest, 7);
    EXPECT_LE(rows->highest, 6 + items);

    // Keys move the selection; the list follows it.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_End);
    settle(5);
    EXPECT_EQ(win->control(1).selected, 100000);
    EXPECT_EQ(list->top_row(), 100000 - items);
    EXPECT_EQ(events.back(), Event::ScrollBottom);
}

// The list's definition alone says whether it is a page: a page holding more
// rows than it shows still leaves every scroll to the procedure, and a short
// whole queue still scrolls itself.
TEST_F(Gui, PageFlagAloneDecidesWhoScrolls) {
    auto many = std::make_shared<Counting>();
    std::vector<std::string> few{"A", "B", "C"};
    using Rows = rt::QueueRows<std::vector<std::string>>;
    auto short_queue = std::make_shared<Rows>(few, std::vector<Rows::Column>{{[](const std::string& s) { return s; }, {}}});
    std::vector<Event> events;
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Lists";
        d.at = rt::Rect{0, 0, 200, 120};
        auto page = rt::def::list(many, {{"Text", "@s12", 80}, {"Number", "@n_8", 60}});
        page.page = true;
        d.add(page.place(4, 4, 192, 50));
        d.add(rt::def::list(short_queue, {{"Text", "@s12", 80}}).place(4, 60, 192, 50));
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept())
            if (w.field() == 1) events.push_back(w.event());
        w.close();
    });
    settle();
    auto* page = dynamic_cast<ListView*>(fe->control_widget(*win, 1));
    auto* queue = dynamic_cast<ListView*>(fe->control_widget(*win, 2));
    ASSERT_TRUE(page && queue);
    EXPECT_FALSE(page->self_scrolling());
    EXPECT_TRUE(queue->self_scrolling());
    wheel(page->viewport(), -2);
    page->setFocus();
    QTest::keyClick(page, Qt::Key_PageDown);
    settle(5);
    EXPECT_EQ(page->top_row(), 0);
    EXPECT_EQ(events, (std::vector<Event>{Event::ScrollDown, Event::ScrollDown, Event::PageDown}));
    // Keys in a short queue move its selection without running past its end.
    queue->setFocus();
    QTest::keyClick(queue, Qt::Key_End);
    QTest::keyClick(queue, Qt::Key_Down);
    settle(5);
    EXPECT_EQ(win->control(2).selected, 3);
    EXPECT_EQ(queue->top_row(), 0);
}

// A long step: the window repaints at display() while the thread runs on;
// no input is delivered and no other thread runs meanwhile.
TEST_F(Gui, RedisplayDuringALongStepPaintsWithoutInputOrOtherThreads) {
    int other_events = 0;
    int progress = 0;
    std::vector<int> painted;
    std::vector<int> others_seen;
    rt::Window* other = nullptr;
    rt::Window* busy = nullptr;
    fe->start([&] {
        rt::start([&] {
            rt::WindowDef d;
            d.title = "Other";
            d.add(rt::def::button("Press"));
            rt::Window w(d);
            other = &w;
            w.open();
            while (w.accept())
                if (w.event() == Event::Accepted) ++other_events;
            w.close();
        });
        rt::WindowDef d;
        d.title = "Processing Request";
        d.add(rt::def::progress(progress));
        d.add(rt::def::button("Go"));
        rt::Window w(d);
        busy = &w;
        w.open();
        while (w.accept()) {
            if (w.event() != Event::Accepted || w.field() != 2) continue;
            other->post(Event::Accepted, 1);  // the other thread becomes ready
            for (int k = 1; k <= 3; ++k) {
                progress = k * 30;
                w.display();
                painted.push_back(static_cast<QProgressBar*>(fe->control_widget(w, 1))->value());
                // A click meanwhile is not input for anybody.
                QTest::mouseClick(fe->control_widget(*other, 1), Qt::LeftButton);
                others_seen.push_back(other_events);
            }
        }
        w.close();
    });
    settle();
    ASSERT_NE(busy, nullptr);
    QTest::mouseClick(fe->control_widget(*busy, 2), Qt::LeftButton);
    settle();
    EXPECT_EQ(painted, (std::vector<int>{30, 60, 90}));
    EXPECT_EQ(others_seen, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(other_events, 1);  // the posted one, after the step
}

}  // namespace
