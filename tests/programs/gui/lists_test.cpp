// The workstation register over 100,000 workstations on screen: the list
// holds one page, turns each scroll of a person into one event of the model,
// and the register reads no more than a page for any of them.
#include <QScrollBar>
#include <QTabBar>
#include <QWheelEvent>

#include <cstdint>
#include <functional>

#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "runtime/gui/list_view.h"
#include "runtime/gui/widgets.h"
#include "runtime/table/testing.h"
#include "tests/programs/gui/vlmasset_gui.h"

namespace {

using namespace vlmgui;
using rt::gui::ListView;

constexpr int kWorkstationCount = 100000;

void wheel(QWidget* w, int notches) {
    QPoint at(10, 30);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

std::int64_t reads() { return rt::detail::testing::view_reads(rt::table(FILEWKST)); }

class QtRegister : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        ASSERT_NO_FATAL_FAILURE(start(kWorkstationCount, false));
        opening_reads = reads();
        choose({"Hardware", "Workstations"});
        opening_reads = reads() - opening_reads;
        w = window(kWorkstations);
        ASSERT_NE(w, nullptr);
        list = dynamic_cast<ListView*>(fe->control_widget(*w, list::List));
        ASSERT_NE(list, nullptr);
        items = w->control(list::List).items;
        ASSERT_GT(items, 5);
    }
    std::int64_t reads_during(const std::function<void()>& step) {
        std::int64_t before = reads();
        step();
        settle(5);
        return reads() - before;
    }
    std::string first_row() const { return cell(kWorkstations, 1, 1); }

    std::int64_t opening_reads = 0;
    rt::Window* w = nullptr;
    ListView* list = nullptr;
    int items = 0;
};

// A step of one row reads the row it continues from and the next one; a page
// step the row it continues from and a page.
TEST_F(QtRegister, EachScrollStepReadsAtMostOnePage) {
    // Opening: a page, and the first and last rows for the thumb's stops.
    EXPECT_LE(opening_reads, items + 2);
    EXPECT_FALSE(list->self_scrolling());  // the list holds one page
    list->setFocus();
    // Keys, wheel, scroll bar arrows and pages: each one step of the model.
    for (int k = 0; k < items + 2; ++k) EXPECT_LE(reads_during([&] { QTest::keyClick(list, Qt::Key_Down); }), 2);
    EXPECT_EQ(first_row(), "WKS000004");  // the selection went down the page, then three rows
    EXPECT_LE(reads_during([&] { wheel(list->viewport(), -1); }), 2);
    EXPECT_EQ(first_row(), "WKS000005");
    auto page = [&](const std::function<void()>& step) {
        std::int64_t n = reads_during(step);
        EXPECT_GE(n, items);
        EXPECT_LE(n, items + 1);
    };
    page([&] { QTest::keyClick(list, Qt::Key_PageDown); });
    page([&] { list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); });
    EXPECT_EQ(first_row(), workstation_name(5 + 2 * items));
    EXPECT_LE(reads_during([&] { list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }),
              2);
    EXPECT_LE(reads_during([&] { QTest::keyClick(list, Qt::Key_End); }), items);
    EXPECT_EQ(first_row(), workstation_name(kWorkstationCount - items + 1));
    EXPECT_EQ(w->control(list::List).scroll, 100);
    EXPECT_EQ(list->verticalScrollBar()->value(), 100);  // the thumb shows the model's position
}

TEST_F(QtRegister, TheListShowsTheModelsRowCountAlsoAfterTheWindowIsResized) {
    auto shown = [&] { return (list->viewport()->height() - list->heading_height()) / list->row_height(); };
    EXPECT_EQ(shown(), items);
    auto* sub = fe->window_widget(*w);
    sub->resize(sub->width() + 60, sub->height() + 120);
    settle();
    int more = w->control(list::List).items;
    EXPECT_GT(more, items);
    EXPECT_EQ(shown(), more);
    EXPECT_EQ(w->control(list::List).def.rows->rows(), more);
}

TEST_F(QtRegister, DraggingTheThumbIsOneDragEventAndTheThumbStaysWhereTheModelPutsIt) {
    // In asset id order, whose stops spread evenly over the table.
    auto* sheet = widget<rt::gui::SheetWidget>(kWorkstations, list::Sheet);
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->bar, Qt::LeftButton, {}, sheet->bar->tabRect(1).center());
    settle();
    ASSERT_EQ(w->control(list::Sheet).selected, 2);
    auto* sb = list->verticalScrollBar();
    std::int64_t n = reads_during([&] {
        sb->setSliderDown(true);
        sb->setSliderPosition(50);
        sb->setSliderDown(false);
    });
    EXPECT_LE(n, items + 2);  // the row found at the thumb's stop, then its page
    EXPECT_EQ(w->control(list::List).scroll, 50);
    EXPECT_EQ(first_row().substr(0, 5), "WKS04");  // about half way through the names
    // Page up moves the page, not the thumb by itself.
    sb->triggerAction(QAbstractSlider::SliderPageStepSub);
    settle(5);
    EXPECT_EQ(sb->value(), w->control(list::List).scroll);
}

}  // namespace
