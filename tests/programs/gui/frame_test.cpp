// vlmasset through real widgets: the frame with its menus, toolbar and status
// bar, the workstation register and the IP address list on their own
// threads, the workstation form called from the register, message boxes and
// modality per thread.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStatusBar>
#include <QToolBar>

#include "programs/vlmasset/vlmasset.h"
#include "runtime/gui/impl.h"
#include "tests/programs/gui/vlmasset_gui.h"

namespace {

using namespace vlmgui;

// A window manager's decoration as openbox draws it: a border of 1 and a
// title bar of 21 above, a handle of 5 below. The window's client area
// after its decoration is known, so the whole window lies within the room.
TEST(FramedWindow, ComesWithinTheRoomByWhatItsDecorationReachesPast) {
    const auto framed = [](QRect c) { return c.adjusted(-1, -22, 1, 6); };
    const QRect screen(0, 0, 1024, 768), panel(0, 30, 1024, 738);
    struct Case {
        const char* what;
        QRect client, room;
        QSize smallest;
        QRect fitted;
    };
    const Case cases[] = {
        {"a frame sized to the room less the style's title bar", {1, 22, 1024, 750}, screen, {}, {1, 22, 1022, 740}},
        {"a frame whose title bar went above the room", {0, 0, 1024, 768}, screen, {}, {1, 22, 1022, 740}},
        {"below a panel", {1, 22, 1024, 700}, panel, {}, {1, 52, 1022, 700}},
        {"a window lying whole in the room stays", {200, 150, 400, 300}, screen, {}, {200, 150, 400, 300}},
        {"a window past the bottom right moves only", {800, 600, 400, 300}, screen, {}, {623, 462, 400, 300}},
        {"one that cannot shrink keeps its title bar's corner in", {0, 0, 1100, 800}, screen, {1100, 800},
         {1, 22, 1100, 800}},
        {"one that may shrink only so far", {1, 22, 1024, 800}, screen, {600, 760}, {1, 22, 1022, 760}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::gui::fit_framed(c.client, framed(c.client), c.room, c.smallest), c.fitted) << c.what;
}

class QtProgram : public Program {
protected:
    void SetUp() override {
        Program::SetUp();
        ASSERT_NO_FATAL_FAILURE(start(500, true));
        choose({"Hardware", "Workstations"});
        choose({"Databases", "IP Address Database"});
        ASSERT_NE(window(kWorkstations), nullptr);
        ASSERT_NE(window(kAddresses), nullptr);
    }
    QLabel* zone(int n) const { return fe->frame()->statusBar()->findChildren<QLabel*>().at(n - 1); }
    // The row of the register that shows this workstation, 0 when none.
    int row_of(const std::string& name) const {
        rt::Window* w = window(kWorkstations);
        for (int r = 1; w && r <= w->control(list::List).def.rows->rows(); ++r)
            if (cell(kWorkstations, r, 1) == name) return r;
        return 0;
    }
};

TEST_F(QtProgram, ShowsMenusToolbarStatusZonesAndTheListsAsChildWindows) {
    QMainWindow* frame = fe->frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), vlmasset::kFrameTitle);
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Resources", "H&ardware", "&Software", "&Databases", "Re&ports",
                                  "&Windows", "&Help"}));
    EXPECT_EQ(frame->statusBar()->findChildren<QLabel*>().size(), 4);
    EXPECT_TRUE(zone(3)->text().contains(", ")) << zone(3)->text().toStdString();  // "Sunday, January 4, 2026"
    EXPECT_FALSE(zone(4)->text().isEmpty());
    auto* mdi = qobject_cast<QMdiArea*>(frame->centralWidget());
    ASSERT_NE(mdi, nullptr);
    EXPECT_EQ(mdi->subWindowList().size(), 2);

    // A menu item's status text shows in zone 1 while it is under the pointer.
    menu_item(*fe, {"Hardware", "Workstations"})->showStatusText(frame);
    EXPECT_EQ(zone(1)->text().toStdString(), "Update Workstations");
    // So does a control's, under the pointer.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(fe->control_widget(*window(kWorkstations), list::List), &enter);
    EXPECT_EQ(zone(1)->text().toStdString(), "Browsing Records");

    // Cascade acts on the child windows.
    menu_item(*fe, {"Windows", "Cascade"})->trigger();
    settle();
    EXPECT_EQ(mdi->subWindowList().front()->pos(), QPoint(0, 0));

    // Leaving by the frame's close box while the lists are open ends the
    // program; their windows go with the frame.
    frame->close();
    settle();
    EXPECT_TRUE(fe->ended());
}

TEST_F(QtProgram, ChangeCallsTheFormOnTheListsThreadAndChosenAndTypedValuesReachTheRecord) {
    click_row(kWorkstations, 3);
    EXPECT_EQ(window(kWorkstations)->control(list::List).selected, 3);
    press(kWorkstations, list::Change);
    rt::Window* f = window(kWorkstationForm);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->thread(), window(kWorkstations)->thread());
    auto* name = widget<QLineEdit>(kWorkstationForm, form::Name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text().trimmed().toStdString(), "WKS000003");
    // The status text of the control with the focus shows in zone 1.
    EXPECT_EQ(zone(1)->text().toStdString(), "Workstation Name");

    // The register waits for its form; the other list and the frame do not.
    EXPECT_FALSE(enabled(kWorkstations));
    EXPECT_TRUE(enabled(kAddresses));
    EXPECT_TRUE(fe->frame()->menuBar()->isEnabled());

    auto* serial = widget<QLineEdit>(kWorkstationForm, form::Serial);
    ASSERT_NE(serial, nullptr);
    serial->setFocus();
    serial->selectAll();
    type(serial, QString::fromUtf8("Caf\u00e9 3"));
    // Choosing another customer brings the customer's department.
    auto* customer = widget<QComboBox>(kWorkstationForm, form::Customer);
    ASSERT_NE(customer, nullptr);
    const int ben = customer->findText("Ben Hale");
    ASSERT_GE(ben, 0);
    customer->setCurrentIndex(ben);  // what was typed into the serial counts first
    emit customer->activated(ben);
    settle();
    auto* dept = widget<QComboBox>(kWorkstationForm, form::Dept);
    ASSERT_NE(dept, nullptr);
    EXPECT_EQ(dept->currentText().toStdString(), "Library");
    press(kWorkstationForm, form::Save);
    settle();

    EXPECT_EQ(window(kWorkstationForm), nullptr);
    EXPECT_TRUE(enabled(kWorkstations));
    // The register read the saved record back from the table.
    const int r = row_of("WKS000003");
    ASSERT_GT(r, 0);
    EXPECT_EQ(cell(kWorkstations, r, 4), "Caf\xe9 3");  // held in the code page
    EXPECT_EQ(cell(kWorkstations, r, 6), "Ben Hale");
    EXPECT_EQ(cell(kWorkstations, r, 7), "Library");
}

TEST_F(QtProgram, RefusedEntryBeepsAndShowsTheFieldAgainAndCharactersOutsideTheCodePageAreNotTaken) {
    press(kWorkstations, list::Change);
    auto* inasset = widget<QLineEdit>(kWorkstationForm, form::Inasset);
    auto* serial = widget<QLineEdit>(kWorkstationForm, form::Serial);
    ASSERT_TRUE(inasset && serial);
    int beeps = fe->beeps();
    inasset->setFocus();
    inasset->selectAll();
    QTest::keyClicks(inasset, "12x");
    leave(inasset);
    settle();
    EXPECT_GT(fe->beeps(), beeps);  // the form beeps at the rejected event
    EXPECT_EQ(window(kWorkstationForm)->control(form::Inasset).def.use.number(), 0);
    EXPECT_EQ(inasset->text().trimmed().toStdString(), "12x");  // left for the person to correct
    EXPECT_EQ(window(kWorkstationForm)->focus(), form::Inasset);
    inasset->setFocus();
    inasset->selectAll();
    QTest::keyClicks(inasset, "12");
    leave(inasset);
    settle();
    EXPECT_EQ(window(kWorkstationForm)->control(form::Inasset).def.use.number(), 12);
    EXPECT_EQ(inasset->text().trimmed().toStdString(), "12");

    serial->setFocus();
    serial->selectAll();
    type(serial, QString::fromUtf8("A\u0416B"));  // a Cyrillic letter between
    EXPECT_EQ(serial->text().toStdString(), "AB");

    // Leaving a changed record asks first.
    press(kWorkstationForm, form::Exit);
    QMessageBox* b = box();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->text().toStdString(), "Are you sure you want to cancel?");
    QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton);
    settle();
    EXPECT_EQ(window(kWorkstationForm), nullptr);
    EXPECT_EQ(cell(kWorkstations, 1, 1), "WKS000001");
}

// A refusal's reason stays while what is typed is still no value the field
// takes, and goes as soon as it is one, before the field is left; the value
// reaches the record when the field is left, as always.
TEST_F(QtProgram, ARefusalsReasonGoesOnceTheFieldHoldsAValueItTakes) {
    press(kWorkstations, list::Change);
    auto* inasset = widget<QLineEdit>(kWorkstationForm, form::Inasset);
    ASSERT_TRUE(inasset);
    const rt::Use& value = window(kWorkstationForm)->control(form::Inasset).def.use;
    inasset->setFocus();
    inasset->selectAll();
    QTest::keyClicks(inasset, "12x");
    leave(inasset);
    settle();
    const std::string reason = zone(1)->text().toStdString();
    EXPECT_EQ(reason, "Not a number: 12x");
    inasset->setFocus();
    inasset->selectAll();
    QTest::keyClicks(inasset, "x");
    settle();
    EXPECT_EQ(zone(1)->text().toStdString(), reason);  // still no number
    inasset->selectAll();
    QTest::keyClicks(inasset, "1");
    settle();
    EXPECT_NE(zone(1)->text().toStdString(), reason);
    EXPECT_EQ(value.number(), 0);  // typed, not yet taken
    QTest::keyClicks(inasset, "2");
    leave(inasset);
    settle();
    EXPECT_EQ(value.number(), 12);
    EXPECT_NE(zone(1)->text().toStdString(), reason);
    press(kWorkstationForm, form::Exit);
    if (QMessageBox* b = box()) QTest::mouseClick(b->button(QMessageBox::Yes), Qt::LeftButton);
    settle();
}

TEST_F(QtProgram, MessageBoxOnOneListsThreadLeavesTheOtherListAndTheFrameUsable) {
    click_row(kWorkstations, 2);
    press(kWorkstations, list::Delete);
    QMessageBox* b = box();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->windowTitle().toStdString(), "Confirm Delete");
    EXPECT_EQ(b->defaultButton(), b->button(QMessageBox::Cancel));
    EXPECT_FALSE(b->isModal());

    EXPECT_FALSE(enabled(kWorkstations));
    EXPECT_TRUE(enabled(kAddresses));
    EXPECT_TRUE(fe->frame()->menuBar()->isEnabled());
    click_row(kAddresses, 5);
    EXPECT_EQ(window(kAddresses)->control(list::List).selected, 5);

    // A second box on the other thread while the first is still up: the
    // registry's entries are not deleted from its list.
    press(kAddresses, list::Delete);
    ASSERT_EQ(fe->open_requests().size(), 2u);

    QTest::mouseClick(b->button(QMessageBox::Cancel), Qt::LeftButton);
    settle();
    EXPECT_EQ(cell(kWorkstations, 2, 1), "WKS000002");  // not deleted
    EXPECT_TRUE(enabled(kWorkstations));
    EXPECT_FALSE(enabled(kAddresses));
    QMessageBox* other = box();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->windowTitle().toStdString(), "Invalid Request");
    QTest::mouseClick(other->button(QMessageBox::Ok), Qt::LeftButton);
    settle();
    EXPECT_TRUE(enabled(kAddresses));
}

TEST_F(QtProgram, RightClickShowsThePopUpAndClosingWindowsEndsTheirThreads) {
    click_row(kWorkstations, 1, Qt::RightButton);
    auto ids = fe->open_requests();
    ASSERT_EQ(ids.size(), 1u);
    auto* menu = qobject_cast<QMenu*>(fe->request_widget(ids[0]));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->actions()[1]->text().toStdString(), "&Change");
    menu->actions()[1]->trigger();
    menu->hide();
    settle();
    ASSERT_NE(window(kWorkstationForm), nullptr);
    press(kWorkstationForm, form::Exit);  // nothing changed: no question
    EXPECT_EQ(window(kWorkstationForm), nullptr);

    // Closing a child window by its frame goes through the model.
    fe->window_widget(*window(kAddresses))->close();
    settle();
    EXPECT_EQ(window(kAddresses), nullptr);
    // "Close All Windows" closes what is left; the frame stays.
    menu_item(*fe, {"Windows", "Close All Windows"})->trigger();
    settle();
    EXPECT_EQ(window(kWorkstations), nullptr);
    EXPECT_NE(fe->frame(), nullptr);
    // The toolbar starts a list again.
    QAbstractButton* tool = nullptr;
    for (auto* b : fe->frame()->findChildren<QToolBar*>().front()->findChildren<QAbstractButton*>())
        if (b->toolTip() == "Update Workstation Assets") tool = b;
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(tool->icon().isNull());
    QTest::mouseClick(tool, Qt::LeftButton);
    settle();
    EXPECT_NE(window(kWorkstations), nullptr);
    // Exit ends the program.
    menu_item(*fe, {"File", "Exit"})->trigger();
    settle();
    EXPECT_TRUE(fe->ended());
}

// Windows as a person meets them: the frame uses the screen; each window
// opened from another lies below that one's title; a menu item whose window
// is open brings it forward; the Windows menu lists the open windows below
// its own items, the active one checked, and brings the one chosen forward.
TEST_F(QtProgram, WindowsStayInSightAndTheMenuBringsThemForward) {
    QMainWindow* frame = fe->frame();
    const QRect room = frame->screen()->availableGeometry();
    EXPECT_GE(frame->frameGeometry().width(), room.width() - 2);
    EXPECT_GE(frame->frameGeometry().height(), room.height() * 9 / 10);

    auto* mdi = qobject_cast<QMdiArea*>(frame->centralWidget());
    ASSERT_NE(mdi, nullptr);
    auto sub = [&](const char* title) { return qobject_cast<QMdiSubWindow*>(fe->window_widget(*window(title))); };
    QMdiSubWindow* registers = sub(kWorkstations);
    QMdiSubWindow* addresses = sub(kAddresses);
    ASSERT_TRUE(registers && addresses);
    const int title = registers->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, registers);
    EXPECT_GE(addresses->y() - registers->y(), title) << "the second list hides the first one's title";

    // The register's form opens below the register's title.
    mdi->setActiveSubWindow(registers);
    settle();
    press(kWorkstations, list::Change);
    ASSERT_NE(window(kWorkstationForm), nullptr);
    QWidget* form = fe->window_widget(*window(kWorkstationForm));
    ASSERT_NE(form, nullptr);
    const QPoint form_at = form->mapToGlobal(QPoint()), register_at = registers->mapToGlobal(QPoint());
    EXPECT_GE(form_at.y() - register_at.y(), title);
    EXPECT_GT(form_at.x(), register_at.x());
    press(kWorkstationForm, form::Exit);
    ASSERT_EQ(window(kWorkstationForm), nullptr);

    // The register's menu item again: no second register, the open one comes forward.
    mdi->setActiveSubWindow(addresses);
    settle();
    choose({"Hardware", "Workstations"});
    EXPECT_EQ(mdi->subWindowList().size(), 2);
    EXPECT_EQ(mdi->activeSubWindow(), registers);

    // The Windows menu: its own three items, then the open windows by title.
    QAction* windows_menu = menu_item(*fe, {"Windows"});
    ASSERT_TRUE(windows_menu && windows_menu->menu());
    QMenu* windows = windows_menu->menu();
    emit windows->aboutToShow();
    QStringList texts;
    QAction* address_item = nullptr;
    for (QAction* a : windows->actions()) {
        if (a->isSeparator()) continue;
        texts << a->text();
        if (a->text().toStdString() == kAddresses) address_item = a;
        if (a->text().toStdString() == kWorkstations) {
            EXPECT_TRUE(a->isChecked());
        }
    }
    EXPECT_EQ(texts, QStringList({"&Cascade", "&Arrange Icons", "Close All &Windows", kWorkstations, kAddresses}));
    ASSERT_NE(address_item, nullptr);
    EXPECT_FALSE(address_item->isChecked());
    address_item->trigger();
    settle();
    EXPECT_EQ(mdi->activeSubWindow(), addresses);
    // Shown again, the list follows what is open now.
    emit windows->aboutToShow();
    int listed = 0;
    for (QAction* a : windows->actions()) listed += a->text().toStdString() == kAddresses ? 1 : 0;
    EXPECT_EQ(listed, 1);
}

// A list waiting on its form never covers it: a click on the list, its entry
// in the Windows menu and the keyboard's next-window key each bring the form
// forward over it, on top of the frame's windows and with the focus.
TEST_F(QtProgram, AListWaitingOnItsFormBringsTheFormForwardByEveryRoad) {
    auto* mdi = qobject_cast<QMdiArea*>(fe->frame()->centralWidget());
    ASSERT_NE(mdi, nullptr);
    auto sub = [&](const char* title) { return qobject_cast<QMdiSubWindow*>(fe->window_widget(*window(title))); };
    press(kWorkstations, list::Change);
    ASSERT_NE(window(kWorkstationForm), nullptr);
    QMdiSubWindow* registers = sub(kWorkstations);
    QMdiSubWindow* addresses = sub(kAddresses);
    QMdiSubWindow* form = sub(kWorkstationForm);
    ASSERT_TRUE(registers && addresses && form);
    const auto on_top = [&] { return mdi->subWindowList(QMdiArea::StackingOrder).back(); };
    const auto other_in_front = [&] {
        mdi->setActiveSubWindow(addresses);
        settle();
        ASSERT_EQ(on_top(), addresses);
    };
    const auto form_in_front = [&](const char* road) {
        settle();
        EXPECT_EQ(on_top(), form) << road;
        EXPECT_EQ(mdi->activeSubWindow(), form) << road;
        EXPECT_EQ(fe->runtime().active_window(), window(kWorkstationForm)) << road;
        QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(focused && form->isAncestorOf(focused)) << road;
        EXPECT_FALSE(enabled(kWorkstations)) << road;
    };

    ASSERT_NO_FATAL_FAILURE(other_in_front());
    const int title = registers->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, registers);
    QTest::mouseClick(registers, Qt::LeftButton, {}, QPoint(registers->width() / 2, title / 2));
    form_in_front("a click on the list's title");

    ASSERT_NO_FATAL_FAILURE(other_in_front());
    QMenu* windows = menu_item(*fe, {"Windows"})->menu();
    emit windows->aboutToShow();
    QAction* entry = nullptr;
    for (QAction* a : windows->actions())
        if (a->text().toStdString() == kWorkstations) entry = a;
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    form_in_front("the Windows menu");

    ASSERT_NO_FATAL_FAILURE(other_in_front());
    QWidget* from = QApplication::focusWidget();
    ASSERT_NE(from, nullptr);
    QTest::keyPress(from, Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyRelease(from, Qt::Key_Control);
    form_in_front("the keyboard");

    press(kWorkstationForm, form::Exit);
    EXPECT_EQ(window(kWorkstationForm), nullptr);
    EXPECT_TRUE(enabled(kWorkstations));
}

// A window that opens or comes forward shows its own status text in zone 1,
// not that of the button or control the pointer passed over before.
TEST_F(QtProgram, AWindowThatOpensOrComesForwardShowsItsOwnStatusText) {
    const auto own_text = [&](const char* title) {
        const rt::Window* w = window(title);
        const int f = w->focus();
        if (f > 0 && !w->control(f).def.status_text.empty()) return w->control(f).def.status_text;
        return w->def().status_text;
    };
    QAbstractButton* tool = nullptr;
    for (auto* b : fe->frame()->findChildren<QToolBar*>().front()->findChildren<QAbstractButton*>())
        if (b->toolTip() == "Update Customers") tool = b;
    ASSERT_NE(tool, nullptr);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(tool, &enter);
    ASSERT_EQ(zone(1)->text().toStdString(), "Update Customers");
    QTest::mouseClick(tool, Qt::LeftButton);
    settle();
    constexpr const char* kCustomers = "Update Customer Database";
    ASSERT_NE(window(kCustomers), nullptr);
    EXPECT_EQ(zone(1)->text().toStdString(), own_text(kCustomers));

    // Over a menu item, then another list comes forward.
    menu_item(*fe, {"Hardware", "Servers"})->showStatusText(fe->frame());
    ASSERT_EQ(zone(1)->text().toStdString(), "Update File Servers");
    auto* mdi = qobject_cast<QMdiArea*>(fe->frame()->centralWidget());
    mdi->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(fe->window_widget(*window(kAddresses))));
    settle();
    EXPECT_EQ(zone(1)->text().toStdString(), own_text(kAddresses));
}

}  // namespace
