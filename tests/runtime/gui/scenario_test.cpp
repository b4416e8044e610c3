// The demo program driven through real widgets: the frame, two lists on their
// own threads, a form called from one of them, message boxes and per-thread
// modality.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QAbstractSpinBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "programs/demo/demo.h"
#include "runtime/gui/list_view.h"
#include "tests/runtime/gui/gui_fixture.h"

namespace {

using guitest::Gui;
using rt::gui::ListView;
namespace wks = demo::wks;
namespace form = demo::form;

class Demo : public Gui {
protected:
    void SetUp() override {
        Gui::SetUp();
        demo::make_workstations(500);
        fe->start(demo::frame);
        settle();
        ASSERT_NE(window(demo::kWorkstationsTitle), nullptr);
        ASSERT_NE(window(demo::kServersTitle), nullptr);
    }
    // Clicks the list's row (1 = top row shown).
    void click_row(const std::string& title, int row, Qt::MouseButton b = Qt::LeftButton) {
        auto* list = widget<ListView>(title, 1);
        ASSERT_NE(list, nullptr);
        int y = list->heading_height() + (row - 1) * list->row_height() + list->row_height() / 2;
        QTest::mouseClick(list->viewport(), b, {}, QPoint(20, y));
    }
    void press(const std::string& title, int control) {
        auto* b = widget<QAbstractButton>(title, control);
        ASSERT_NE(b, nullptr) << title << " " << control;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    bool enabled(const std::string& title) const {
        rt::Window* w = window(title);
        return w && fe->control_widget(*w, 1) && fe->control_widget(*w, 1)->isEnabled();
    }
    QMessageBox* box() const {
        auto ids = fe->open_requests();
        return ids.empty() ? nullptr : qobject_cast<QMessageBox*>(fe->request_widget(ids.front()));
    }
};

TEST_F(Demo, FrameShowsMenuToolbarStatusZonesAndTheListsAsChildWindows) {
    QMainWindow* frame = fe->frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), demo::kFrameTitle);
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Lists", "&Windows", "&Help"}));
    auto zones = frame->statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(zones.size(), 4);
    EXPECT_TRUE(zones[2]->text().contains(", ")) << zones[2]->text().toStdString();  // "Sunday, January 4, 2026"
    EXPECT_FALSE(zones[3]->text().isEmpty());
    auto* mdi = qobject_cast<QMdiArea*>(frame->centralWidget());
    ASSERT_NE(mdi, nullptr);
    EXPECT_EQ(mdi->subWindowList().size(), 2);

    // A menu item's status text shows in zone 1 while it is under the pointer.
    QAction* lists = frame->menuBar()->actions()[1];
    lists->menu()->actions()[0]->showStatusText(frame);
    EXPECT_EQ(zones[0]->text().toStdString(), "Update Workstations");
    // So does a control's, under the pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(fe->control_widget(*window(demo::kWorkstationsTitle), wks::List), &enter);
    EXPECT_EQ(zones[0]->text().toStdString(), "Browsing Records");

    // Cascade acts on the child windows.
    QAction* windows = frame->menuBar()->actions()[2];
    windows->menu()->actions()[0]->trigger();
    settle();
    EXPECT_EQ(mdi->subWindowList().front()->pos(), QPoint(0, 0));

    // The list read one page of its table, no more.
    EXPECT_EQ(window(demo::kWorkstationsTitle)->control(wks::List).items,
              static_cast<int>(demo::workstations().reads));

    // Leaving by the frame's close box while the lists are open ends the
    // program; their windows go with the frame.
    frame->close();
    settle();
    EXPECT_TRUE(fe->ended());
}

TEST_F(Demo, ChangeCallsTheFormOnTheListsThreadAndTypedValuesReachTheRecord) {
    click_row(demo::kWorkstationsTitle, 3);
    EXPECT_EQ(window(demo::kWorkstationsTitle)->control(wks::List).selected, 3);
    press(demo::kWorkstationsTitle, wks::Change);
    rt::Window* f = window(demo::kFormTitle);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->thread(), window(demo::kWorkstationsTitle)->thread());
    auto* name = widget<QLineEdit>(demo::kFormTitle, form::Name);
    ASSERT_NE(name, nullptr);
    // The active window's status text shows in zone 1.
    EXPECT_EQ(fe->frame()->statusBar()->findChildren<QLabel*>()[0]->text().toStdString(), "Update Workstations");
    EXPECT_EQ(name->text().toStdString(), "WKS000003");

    // The list waits for its form; the other list and the frame do not.
    EXPECT_FALSE(enabled(demo::kWorkstationsTitle));
    EXPECT_TRUE(enabled(demo::kServersTitle));
    EXPECT_TRUE(fe->frame()->menuBar()->isEnabled());

    auto* model = widget<QLineEdit>(demo::kFormTitle, form::Model);
    model->setFocus();
    model->selectAll();
    type(model, QString::fromUtf8("Caf\u00e9 PC"));
    auto* lab = widget<QRadioButton>(demo::kFormTitle, 14);
    QTest::mouseClick(lab, Qt::LeftButton);  // leaving the entry commits it
    EXPECT_TRUE(lab->isChecked());
    auto* ports = widget<QAbstractSpinBox>(demo::kFormTitle, form::Ports);
    ASSERT_NE(ports, nullptr);
    ports->stepUp();
    EXPECT_EQ(ports->text().toStdString(), " 3");
    auto* check = widget<QCheckBox>(demo::kFormTitle, form::InService);
    QTest::mouseClick(check, Qt::LeftButton);
    auto* customer = widget<QComboBox>(demo::kFormTitle, form::Customer);
    ASSERT_GE(customer->count(), 8);
    press(demo::kFormTitle, form::Save);
    settle();

    EXPECT_EQ(window(demo::kFormTitle), nullptr);
    EXPECT_TRUE(enabled(demo::kWorkstationsTitle));
    const auto& rec = demo::workstations().rows[2];
    EXPECT_EQ(rec.model, "Caf\xe9 PC");  // held in the code page
    EXPECT_EQ(rec.location, "Lab");
    EXPECT_EQ(rec.in_service, "N");
    EXPECT_EQ(rec.ports, 3);
}

TEST_F(Demo, RefusedEntryRaisesRejectedKeepsTheTypedTextAndCharactersOutsideTheCodePageAreNotTaken) {
    press(demo::kWorkstationsTitle, wks::Change);
    auto* asset = widget<QLineEdit>(demo::kFormTitle, form::AssetId);
    ASSERT_NE(asset, nullptr);
    int beeps = fe->beeps();
    asset->setFocus();
    asset->selectAll();
    QTest::keyClicks(asset, "12x");
    QTest::mouseClick(widget<QRadioButton>(demo::kFormTitle, 15), Qt::LeftButton);  // leaves the entry
    settle();
    EXPECT_GT(fe->beeps(), beeps);  // the form beeps at the rejected event
    EXPECT_EQ(asset->text().toStdString(), "12x");  // left for the person to correct
    asset->setFocus();
    asset->setCursorPosition(3);
    QTest::keyClick(asset, Qt::Key_Backspace);
    QTest::mouseClick(widget<QRadioButton>(demo::kFormTitle, 15), Qt::LeftButton);
    settle();
    EXPECT_EQ(window(demo::kFormTitle)->control(form::AssetId).def.use.number(), 12);
    EXPECT_EQ(asset->text().trimmed().toStdString(), "12");

    auto* serial = widget<QLineEdit>(demo::kFormTitle, form::Serial);
    serial->setFocus();
    serial->selectAll();
    type(serial, QString::fromUtf8("A\u0416B"));  // a Cyrillic letter between
    EXPECT_EQ(serial->text().toStdString(), "AB");
    press(demo::kFormTitle, form::Cancel);
    settle();
    EXPECT_EQ(window(demo::kFormTitle), nullptr);
}

TEST_F(Demo, MessageBoxOnOneListsThreadLeavesTheOtherListAndTheFrameUsable) {
    size_t before = demo::workstations().rows.size();
    click_row(demo::kWorkstationsTitle, 2);
    press(demo::kWorkstationsTitle, wks::Delete);
    QMessageBox* b = box();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text().toStdString(), "Delete workstation WKS000002?");
    EXPECT_EQ(b->defaultButton(), b->button(QMessageBox::No));
    EXPECT_FALSE(b->isModal());

    EXPECT_FALSE(enabled(demo::kWorkstationsTitle));
    EXPECT_TRUE(enabled(demo::kServersTitle));
    EXPECT_TRUE(fe->frame()->menuBar()->isEnabled());
    click_row(demo::kServersTitle, 5);
    EXPECT_EQ(window(demo::kServersTitle)->control(1).selected, 5);

    // A second box on the other thread while the first is still up.
    press(demo::kServersTitle, 2);
    EXPECT_EQ(fe->open_requests().size(), 2u);

    QTest::mouseClick(b->button(QMessageBox::No), Qt::LeftButton);
    settle();
    EXPECT_EQ(demo::workstations().rows.size(), before);
    EXPECT_TRUE(enabled(demo::kWorkstationsTitle));
    EXPECT_FALSE(enabled(demo::kServersTitle));
    auto* other = qobject_cast<QMessageBox*>(fe->request_widget(fe->open_requests().front()));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->text().toStdString(), "SRV-05 runs File server.");
    QTest::mouseClick(other->button(QMessageBox::Ok), Qt::LeftButton);
    settle();
    EXPECT_TRUE(enabled(demo::kServersTitle));
}

TEST_F(Demo, RightClickShowsThePopUpAndClosingWindowsEndsTheirThreads) {
    click_row(demo::kWorkstationsTitle, 1, Qt::RightButton);
    auto ids = fe->open_requests();
    ASSERT_EQ(ids.size(), 1u);
    auto* menu = qobject_cast<QMenu*>(fe->request_widget(ids[0]));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions()[1]->trigger();  // "&Change"
    menu->hide();
    settle();
    EXPECT_NE(window(demo::kFormTitle), nullptr);
    auto* cancel = widget<QAbstractButton>(demo::kFormTitle, form::Cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    settle();

    // Closing a child window by its frame goes through the model.
    auto* servers = fe->window_widget(*window(demo::kServersTitle));
    servers->close();
    settle();
    EXPECT_EQ(window(demo::kServersTitle), nullptr);
    // "Close All Windows" closes what is left; the frame stays.
    QAction* windows = fe->frame()->menuBar()->actions()[2];
    windows->menu()->actions()[2]->trigger();
    settle();
    EXPECT_EQ(window(demo::kWorkstationsTitle), nullptr);
    EXPECT_NE(fe->frame(), nullptr);
    // The toolbar starts a list again.
    QAbstractButton* tool = nullptr;
    for (auto* b : fe->frame()->findChildren<QToolBar*>().front()->findChildren<QAbstractButton*>())
        if (b->toolTip() == "Update Server Assets") tool = b;
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->icon().isNull());
    QTest::mouseClick(tool, Qt::LeftButton);
    settle();
    EXPECT_NE(window(demo::kServersTitle), nullptr);
    // Exit ends the program.
    fe->frame()->menuBar()->actions()[0]->menu()->actions().last()->trigger();
    settle();
    EXPECT_TRUE(fe->ended());
}

}  // namespace
