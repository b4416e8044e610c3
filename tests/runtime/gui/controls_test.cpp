// Controls and requests through real widgets: what a procedure changes at run
// time shows, keys reach the model, file and printer dialogs answer without
// blocking.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QWheelEvent>

#include <functional>

#include "runtime/core/dialogs.h"
#include "runtime/gui/icons.h"
#include "runtime/gui/list_view.h"
#include "runtime/gui/qt_util.h"
#include "runtime/gui/widgets.h"
#include "runtime/values/picture.h"
#include "tests/runtime/gui/gui_fixture.h"

namespace {

using guitest::Gui;
using rt::Event;
namespace def = rt::def;

// A small window whose procedure logs its events and runs what the test asks
// for on an accepted button.
struct Logged {
    // The controls are bound to these variables, so a test reads here what the person's input has
    // stored and compares it with what the widget shows.
    std::string user = "ABC", password = "secret";
    std::string choice = "Two";
    std::string urgent = "N";
    std::vector<std::string> log;
    // Points at the Window local to run(), so it is set only while that window lives and is null
    // before and after.
    rt::Window* w = nullptr;
    // Runs inside the accept loop, as a procedure's own code would. Tests replace it between
    // clicks, while the procedure waits for input, and may capture their locals by reference as
    // long as no later click on the button calls a stale one.
    std::function<void(rt::Window&)> on_go;

    void run() {
        rt::WindowDef d;
        d.title = "Controls";
        d.at = rt::Rect{0, 0, 200, 110};
        d.add(def::prompt("&User:").place(4, 4, 40, 10));           // 1
        d.add(def::entry("@s8", user).place(48, 4, 60, 10));          // 2
        auto pw = def::entry("@s8", password);
        pw.password = true;
        d.add(pw.place(48, 18, 60, 10));                              // 3
        d.add(def::drop_list("One|Two|Three", choice).place(48, 32, 60, 12));  // 4
        d.add(def::sheet().place(4, 50, 190, 36));                    // 5
        // The number ties the tab to its sheet, control 5. The prompt two lines below names its
        // tab, 7, in the same way, which is why it starts out hidden behind the first tab.
        d.add(def::tab("First", 5));                                  // 6
        d.add(def::tab("Second", 5));                                 // 7
        d.add(def::prompt("On the second tab").place(10, 70, 80, 10).inside(7));  // 8
        auto go = def::button("&Go");
        go.default_button = true;
        d.add(go.place(150, 92, 45, 14));                             // 9
        auto check = def::check("&Urgent", urgent);
        check.true_value = "Y";
        check.false_value = "N";
        d.add(check.place(120, 4, 60, 10));                           // 10
        rt::Window win(d);
        w = &win;
        win.open();
        while (win.accept()) {
            // Each event becomes "event@control", with the event as its number. saw() builds the
            // same text, so the two must change together.
            log.push_back(std::to_string(static_cast<int>(win.event())) + "@" + std::to_string(win.field()));
            // Only the button's own acceptance runs the action. Enter in an entry gets here too,
            // by way of the default button. The last test matters because calling an empty
            // std::function throws.
            if (win.event() == Event::Accepted && win.field() == 9 && on_go) on_go(win);
        }
        win.close();
        w = nullptr;
    }
    // Searches the whole log, which is not cleared between steps, so an event from an earlier step
    // in the same test also counts.
    bool saw(Event e, int control) const {
        std::string s = std::to_string(static_cast<int>(e)) + "@" + std::to_string(control);
        return std::find(log.begin(), log.end(), s) != log.end();
    }
};

class Controls : public Gui {
protected:
    // The base SetUp comes first because fe is used right after it. settle() gives the procedure
    // time to open its window and wait for input; a null proc.w here means that it never got that
    // far, and the assertion stops the test before ctl() could follow the pointer.
    void SetUp() override {
        Gui::SetUp();
        fe->start([this] { proc.run(); });
        settle();
        ASSERT_NE(proc.w, nullptr);
    }
    QWidget* ctl(int n) const { return fe->control_widget(*proc.w, n); }
    Logged proc;
};

TEST_F(Controls, PasswordHidesEnterPressesTheDefaultButtonAndDropListsChoose) {
    auto* pw = static_cast<QLineEdit*>(ctl(3));
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_EQ(pw->text().toStdString(), "secret");
    auto* user = static_cast<QLineEdit*>(ctl(2));
    // The picture "@s8" sets the limit of eight characters.
    EXPECT_EQ(user->maxLength(), 8);
    user->setFocus();
    user->selectAll();
    type(user, "SMITH");
    // One Enter has two effects that are checked below: the entry is accepted, which stores
    // "SMITH" in its variable, and then the default button is pressed as if it had been clicked.
    QTest::keyClick(user, Qt::Key_Return);
    settle();
    EXPECT_EQ(proc.user, "SMITH");
    EXPECT_TRUE(proc.saw(Event::Accepted, 2));
    EXPECT_TRUE(proc.saw(Event::Accepted, 9));  // the default button

    auto* drop = static_cast<QComboBox*>(ctl(4));
    EXPECT_EQ(drop->currentText().toStdString(), "Two");
    // Setting the index from code does not make Qt emit activated, which it keeps for a person's
    // choice, so the test emits it itself. The index counts from 0, so 2 is "Three".
    drop->setCurrentIndex(2);
    emit drop->activated(2);
    settle();
    EXPECT_EQ(proc.choice, "Three");
}

// A field made read-only shows so: the window's background in place of an
// entry's base, read-only to the toolkit (and so to accessibility tools),
// and typing into it changes nothing.
TEST_F(Controls, AReadOnlyFieldLooksReadOnlyAndRefusesTyping) {
    auto* user = static_cast<QLineEdit*>(ctl(2));
    // The two colours must differ at the start, or finding them equal after the change would prove
    // nothing.
    EXPECT_NE(user->palette().color(QPalette::Base), user->palette().color(QPalette::Window));
    proc.on_go = [](rt::Window& w) {
        w.control(2).def.readonly = true;
        w.display(2);
    };
    static_cast<QAbstractButton*>(ctl(9))->click();
    settle();
    EXPECT_TRUE(user->isReadOnly());
    EXPECT_EQ(user->palette().color(QPalette::Base), user->palette().color(QPalette::Window));
    user->setFocus();
    type(user, "SMITH");
    QTest::keyClick(user, Qt::Key_Return);
    settle();
    // Both sides are checked, since the text shown and the variable behind it could change one
    // without the other.
    EXPECT_EQ(proc.user, "ABC");
    EXPECT_EQ(user->text().toStdString(), "ABC");
}

// A check box or drop list made shown-only says so to assistive technology
// (a fresh question after the change, not the answer kept from before), and
// neither clicks nor keys change it.
TEST_F(Controls, AChoiceShownOnlyIsReadOnlyToAssistiveTechnologyAndKeepsItsValue) {
    auto* check = static_cast<QCheckBox*>(ctl(10));
    auto* drop = static_cast<QComboBox*>(ctl(4));
    // Asking once before the change also makes Qt create and keep its accessible interface for
    // each widget, so the questions below show whether a kept interface reports the new state.
    for (QWidget* w : {static_cast<QWidget*>(check), static_cast<QWidget*>(drop)})
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->state().readOnly);
    proc.on_go = [](rt::Window& w) {
        for (int n : {4, 10}) w.control(n).def.readonly = true;
        w.display();
    };
    static_cast<QAbstractButton*>(ctl(9))->click();
    settle();
    struct Case {
        QWidget* widget;
        QAccessible::Role role;
        const char* name;
    };
    for (const Case& c : {Case{check, QAccessible::CheckBox, "Urgent"}, Case{drop, QAccessible::ComboBox, "the drop list"}}) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.widget);
        ASSERT_NE(a, nullptr);
        // The control has to stay what it is, a check box or a combo box, and only report itself
        // read-only. It must offer no action either, because assistive tools could press the
        // control through one.
        EXPECT_TRUE(a->state().readOnly) << c.name;
        EXPECT_EQ(a->role(), c.role) << c.name;
        EXPECT_TRUE(a->actionInterface() == nullptr || a->actionInterface()->actionNames().isEmpty()) << c.name;
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(drop)->text(QAccessible::Value).toStdString(), "Two");

    // Each of these inputs can change a control that is open to change: the click and Space toggle
    // the box, while Down, the letter T and one wheel notch down can move the list from "Two" to
    // "Three". The wheel event is sent straight to the list, so it arrives wherever the real
    // pointer is.
    QTest::mouseClick(check, Qt::LeftButton);
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    drop->setFocus();
    QTest::keyClick(drop, Qt::Key_Down);
    QTest::keyClick(drop, Qt::Key_T);
    QWheelEvent wheel(QPointF(5, 5), drop->mapToGlobal(QPointF(5, 5)), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(drop, &wheel);
    settle();
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(drop->currentText().toStdString(), "Two");
    EXPECT_EQ(proc.urgent, "N");
    EXPECT_EQ(proc.choice, "Two");
    // The model refuses them too, whatever asks.
    EXPECT_EQ(proc.w->user_press(10), "control 10 is read-only");
    // Here the request goes to the model without any widget, and a refusal comes back as a message
    // that names the control.
    EXPECT_EQ(proc.w->user_choose(4, 3), "control 4 is read-only");
}

TEST_F(Controls, TabsShowTheirControlsAndRunTimeChangesShow) {
    auto* sheet = static_cast<rt::gui::SheetWidget*>(ctl(5));
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->bar->count(), 2);
    // isVisibleTo asks whether the widget would show if its parent did, so the answer concerns the
    // control itself and not whether the window is on screen.
    EXPECT_FALSE(ctl(8)->isVisibleTo(ctl(8)->parentWidget()));
    QTest::mouseClick(sheet->bar, Qt::LeftButton, {}, sheet->bar->tabRect(1).center());
    settle();
    EXPECT_TRUE(proc.saw(Event::NewSelection, 5));
    // The tab bar counts from 0 and the model from 1: the click on tab index 1 gives selected 2.
    EXPECT_EQ(proc.w->control(5).selected, 2);
    EXPECT_TRUE(ctl(8)->isVisibleTo(ctl(8)->parentWidget()));

    // The procedure creates a button, hides the entry and renames itself.
    int created = 0;
    // The three changes are made in the procedure with no call to display, and the checks below
    // expect them on screen once the loop is back in accept. create() returns the new control's
    // number, one past the ten that exist.
    proc.on_go = [&](rt::Window& w) {
        created = w.create(def::button("&New").place(100, 92, 45, 14));
        w.control(2).def.hidden = true;
        w.props().title = "Controls changed";
    };
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    settle();
    ASSERT_EQ(created, 11);  // after the check box
    auto* made = qobject_cast<QPushButton*>(ctl(11));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->text().toStdString(), "&New");
    EXPECT_TRUE(made->isVisibleTo(made->parentWidget()));
    EXPECT_FALSE(ctl(2)->isVisibleTo(ctl(2)->parentWidget()));
    EXPECT_EQ(fe->window_widget(*proc.w)->windowTitle().toStdString(), "Controls changed");
    QTest::mouseClick(made, Qt::LeftButton);
    settle();
    // A control made at run time sends its events through the same loop. Its number is not 9, so
    // this click is logged without running on_go again.
    EXPECT_TRUE(proc.saw(Event::Accepted, 11));

    proc.on_go = [](rt::Window& w) { w.destroy(11); };
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    settle();
    // The destroyed control's widget is still looked up by its number here, and it is expected to
    // be hidden.
    EXPECT_FALSE(ctl(11)->isVisibleTo(ctl(11)->parentWidget()));

    // Colours given, then set back to the default.
    QColor text = ctl(1)->palette().color(QPalette::WindowText);
    // Both default colours are noted before any is set, so that the end of the test can compare
    // against the real starting values and not assumed ones.
    QColor base = ctl(2)->palette().color(QPalette::Base);
    proc.on_go = [](rt::Window& w) {
        // The model keeps red in the low byte, then green, then blue. So 0x0000FF is red, and
        // 0x00FFFF on the next line is red plus green, which is yellow.
        w.control(1).def.text_color = 0x0000FF;  // red, as the model counts
        w.control(2).def.fill_color = 0x00FFFF;
    };
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    settle();
    EXPECT_EQ(ctl(1)->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(ctl(2)->palette().color(QPalette::Base), QColor(Qt::yellow));
    proc.on_go = [](rt::Window& w) {
        // -1 stands for no colour of its own, which has to bring back the toolkit's palette colour
        // and not some fixed one.
        w.control(1).def.text_color = -1;
        w.control(2).def.fill_color = -1;
    };
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    settle();
    EXPECT_EQ(ctl(1)->palette().color(QPalette::WindowText), text);
    EXPECT_EQ(ctl(2)->palette().color(QPalette::Base), base);
    // Going back to the default must undo the background filling as well as the palette entry.
    EXPECT_FALSE(ctl(2)->autoFillBackground());
}

TEST_F(Controls, ClipboardCrossesInTheCodePage) {
    std::string read;
    bool set = true;
    // The procedure holds one byte for each character, while Qt's clipboard holds Unicode: byte
    // 0xE9 has to become U+00E9 on the way out and the same byte again on the way in.
    proc.on_go = [&](rt::Window&) {
        if (set) rt::set_clipboard("Caf\xe9");
        read = rt::clipboard();
    };
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    // There is no settle() before this check, so the test also relies on the procedure having
    // finished its turn by the time mouseClick returns.
    EXPECT_EQ(read, "Caf\xe9");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Caf\u00e9"));
    // Another program's text.
    QGuiApplication::clipboard()->setText(QString::fromUtf8("na\u00efve"));
    // Keeps the procedure from overwriting the text just placed on the clipboard, so that this
    // time it only reads.
    set = false;
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    EXPECT_EQ(read, "na\xefve");
}

TEST_F(Controls, FileAndPrinterDialogsAnswerWithoutBlocking) {
    std::string file = "export.txt";
    // Each flag starts as the opposite of the answer expected, so a dialog call that never
    // returned would show in the checks.
    bool saved = false, setup = true;
    // The calls run one after the other on the waiting procedure: the printer dialog is asked for
    // only once the file dialog has been answered. That is why the test finds one open request at
    // a time.
    proc.on_go = [&](rt::Window&) {
        saved = rt::save_file_dialog("Export", file, "Text File|*.TXT|All Files|*.*");
        setup = rt::printer_setup();
    };
    QTest::mouseClick(ctl(9), Qt::LeftButton);
    auto ids = fe->open_requests();
    ASSERT_EQ(ids.size(), 1u);
    auto* dlg = qobject_cast<QFileDialog*>(fe->request_widget(ids[0]));
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->isModal());
    // The filter text is a list of pairs, description then pattern, separated by bars. Each pair
    // becomes one Qt filter with the pattern in brackets.
    EXPECT_EQ(dlg->nameFilters(), QStringList({"Text File (*.TXT)", "All Files (*.*)"}));
    // The dialog is not modal, so the window has to be disabled by other means while the procedure
    // waits. Either the control or its parent being disabled will do.
    EXPECT_FALSE(ctl(2)->isEnabled() && ctl(2)->parentWidget()->isEnabled());  // the thread waits
    QString target = QString::fromStdString((workspace.path() / "out.txt").string());
    dlg->selectFile(target);
    // QFileDialog declares accept() protected, but it is public in QDialog. The call through the
    // base class still reaches the override, as the function is virtual.
    static_cast<QDialog*>(dlg)->accept();
    settle();
    EXPECT_TRUE(saved);
    // The variable went in as the suggested name "export.txt" and comes back as the full path that
    // was chosen.
    EXPECT_EQ(file, target.toStdString());

    ids = fe->open_requests();
    ASSERT_EQ(ids.size(), 1u);
    auto* page = qobject_cast<QDialog*>(fe->request_widget(ids[0]));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->windowTitle().toStdString(), "Print Setup");
    // Cancelling is an answer too: printer_setup() returns false and the procedure goes on, after
    // which the window takes input again.
    page->reject();
    settle();
    EXPECT_FALSE(setup);
    EXPECT_TRUE(fe->open_requests().empty());
    EXPECT_TRUE(ctl(2)->parentWidget()->isEnabled());
}

}  // namespace

namespace {

TEST_F(Gui, StopShowsItsMessageAndRunsNoMore) {
    int after = 0;
    // rt::stop does not return to the loop, so neither the next accept nor the line after the loop
    // runs. The counter shows this, as it would be 1 if the loop had ended in the ordinary way.
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Logon";
        d.add(def::button("Cancel"));
        rt::Window w(d);
        w.open();
        while (w.accept())
            if (w.event() == Event::Accepted) rt::stop("Access Denied - Module Terminated");
        ++after;  // never reached
    });
    settle();
    rt::Window* w = window("Logon");
    ASSERT_NE(w, nullptr);
    QTest::mouseClick(fe->control_widget(*w, 1), Qt::LeftButton);
    settle();
    EXPECT_TRUE(fe->stopped());
    EXPECT_EQ(after, 0);
    QMessageBox* box = nullptr;
    // The box is looked for among Qt's top-level widgets and not through the front end's open
    // requests. Hidden message boxes are passed over.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(t); b && b->isVisible()) box = b;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text().toStdString(), "Access Denied - Module Terminated");
    // Input reaches nobody any more.
    EXPECT_FALSE(w->usable());
}

// A box's title is never cut where the screen has room: the box is as wide
// as a title bar needs for it, the title in a bold face beside the bar's
// icon and buttons.
TEST_F(Gui, ABoxIsAsWideAsItsTitleNeeds) {
    const QString title = QStringLiteral("Marlo/VelmoraOne Resources & Assets Management");
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Logon";
        d.add(def::button("OK"));
        rt::Window w(d);
        w.open();
        while (w.accept())
            if (w.event() == Event::Accepted)
                rt::message("Access Denied - Module Terminated", title.toStdString(), rt::Icon::Exclamation);
    });
    settle();
    ASSERT_NE(window("Logon"), nullptr);
    QTest::mouseClick(fe->control_widget(*window("Logon"), 1), Qt::LeftButton);
    settle();
    const auto ids = fe->open_requests();
    ASSERT_EQ(ids.size(), 1u);
    auto* box = qobject_cast<QMessageBox*>(fe->request_widget(ids[0]));
    ASSERT_NE(box, nullptr);
    // Qt keeps a separate font for the title bars of MDI windows. Measuring with it in bold gives
    // the width that the title is expected to need.
    QFont face = QApplication::font("QMdiSubWindowTitleBar");
    face.setBold(true);
    const int bar = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    // Four squares as wide as the bar is high are allowed for the icon and the buttons, on top of
    // the title's own width.
    EXPECT_GE(box->width(), QFontMetrics(face).horizontalAdvance(title) + 4 * bar);
    EXPECT_LE(box->width(), box->screen()->availableGeometry().width());
    // Answering the box lets rt::message return, so the test does not end with the procedure still
    // waiting in it.
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    settle();
    EXPECT_TRUE(fe->open_requests().empty());
}

TEST_F(Gui, ImageShowsItsFileAtTheModelsSizeAgainWhenRewrittenAndTakesClicks) {
    std::string file = (workspace.path() / "page.png").string();
    // Writes a picture of 40 by 30 pixels in one colour over the same file. A failed save is
    // reported, but the assertion leaves only this lambda and not the test.
    auto paint = [&](QColor c) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(c);
        ASSERT_TRUE(img.save(QString::fromStdString(file)));
    };
    paint(Qt::red);
    int clicks = 0;
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Image";
        d.at = rt::Rect{0, 0, 120, 80};
        d.add(def::image(file).place(4, 4, 100, 60));
        rt::Window w(d);
        win = &w;
        w.open();
        w.control(1).display_w = 150;  // larger than the control: it scrolls
        // With 150 by 90 shown in a control of 100 by 60, there are 50 units to scroll across and
        // 30 down. The wheel checks at the end rest on these numbers.
        w.control(1).display_h = 90;
        while (w.accept())
            if (w.event() == Event::Accepted && w.field() == 1) ++clicks;
        w.close();
    });
    settle();
    QWidget* image = fe->control_widget(*win, 1);
    ASSERT_NE(image, nullptr);
    // grab() makes the widget paint itself into a picture, so the pixel shows what is really drawn
    // and not only what was loaded.
    QImage shot = image->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::red));
    paint(Qt::blue);
    QTest::qWait(20);  // a newer time on the file
    // The file is written again after the wait because the first blue version may carry the same
    // time as the red one, in which case the change could go unseen.
    paint(Qt::blue);
    shot = image->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(Qt::blue));
    QTest::mouseClick(image, Qt::LeftButton);
    // A left click on the picture counts as accepting the control, just as with a button.
    EXPECT_EQ(clicks, 1);
    // The model learns the picture's size from the front end that read it.
    EXPECT_EQ(win->control(1).natural_w, 40);
    EXPECT_EQ(win->control(1).natural_h, 30);
    // The wheel scrolls it, down and with Shift across, no further than its edge.
    auto wheel = [&](int notches, Qt::KeyboardModifiers mods) {
        QPoint at(10, 10);
        // Qt counts 120 for one wheel notch, and a negative value turns towards the person, which
        // scrolls down. The turn is given as vertical even with Shift, so it is the widget that
        // has to make it a sideways move.
        QWheelEvent e(at, image->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(image, &e);
        settle(5);
    };
    wheel(-1, Qt::NoModifier);
    // One notch moves 24 units. Three more would reach 96, but the edge is at 90 - 60 = 30, so the
    // position stops there. Across, one notch gives 24, well inside the 50 available.
    EXPECT_EQ(win->control(1).vpos, 24);
    wheel(-3, Qt::NoModifier);
    EXPECT_EQ(win->control(1).vpos, 30);
    wheel(-1, Qt::ShiftModifier);
    EXPECT_EQ(win->control(1).hpos, 24);
    // Scrolling must not reach the procedure as a click.
    EXPECT_EQ(clicks, 1);
}

// Text sits where the definition says, and moves when the procedure says so.
TEST_F(Gui, TextControlsTakeTheirAlignment) {
    std::string value = "12.5";
    int ports = 3;
    std::string notes = "a note";
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Aligned";
        d.at = rt::Rect{0, 0, 200, 100};
        auto display = def::string("@s16", value);
        display.align = rt::Align::Right;
        d.add(display.place(4, 4, 100, 10));                            // 1
        auto entry = def::entry("@s16", value);
        entry.align = rt::Align::Right;
        d.add(entry.place(4, 16, 100, 12));                             // 2
        auto spin = def::spin("@n3", ports, 0, 10);
        spin.align = rt::Align::Center;
        d.add(spin.place(4, 30, 40, 12));                               // 3
        auto text = def::text(notes);
        text.align = rt::Align::Right;
        d.add(text.place(4, 44, 100, 30));                              // 4
        d.add(def::prompt("Left").place(110, 4, 60, 10));                 // 5
        d.add(def::button("Go").place(150, 80, 40, 14));                  // 6
        rt::Window w(d);
        win = &w;
        w.open();
        // Changing the definition inside the loop is all the procedure does; the new alignment of
        // the display string is expected on screen without a call to display.
        while (w.accept())
            if (w.event() == Event::Accepted && w.field() == 6) w.control(1).def.align = rt::Align::Left;
        w.close();
    });
    settle();
    // Each kind of widget keeps its alignment in a class of its own, so the casts are tried in
    // turn. The mask drops the vertical part, which the test does not care about. An unknown
    // widget gives an empty value, which matches none of the expected ones.
    auto h = [&](int n) -> Qt::Alignment {
        QWidget* x = fe->control_widget(*win, n);
        if (auto* l = qobject_cast<QLabel*>(x)) return l->alignment() & Qt::AlignHorizontal_Mask;
        if (auto* e = qobject_cast<QLineEdit*>(x)) return e->alignment() & Qt::AlignHorizontal_Mask;
        if (auto* s = qobject_cast<QAbstractSpinBox*>(x)) return s->alignment() & Qt::AlignHorizontal_Mask;
        // QPlainTextEdit has no alignment of its own, so it is read from the default text option
        // of its document.
        if (auto* t = qobject_cast<QPlainTextEdit*>(x))
            return t->document()->defaultTextOption().alignment() & Qt::AlignHorizontal_Mask;
        return {};
    };
    EXPECT_EQ(h(1), Qt::AlignRight);
    EXPECT_EQ(h(2), Qt::AlignRight);
    EXPECT_EQ(h(3), Qt::AlignHCenter);
    EXPECT_EQ(h(4), Qt::AlignRight);
    // No alignment was given for this prompt, so it shows the default.
    EXPECT_EQ(h(5), Qt::AlignLeft);
    QTest::mouseClick(fe->control_widget(*win, 6), Qt::LeftButton);
    settle(5);
    EXPECT_EQ(h(1), Qt::AlignLeft);
}

// What a screen reader hears: each field the prompt on its row, wherever the
// form declares it; a button its caption, an icon-only one its tip; a
// prompt's access key reaches its own field. A shown-only count skipped by
// the keyboard takes no focus at all.
TEST_F(Gui, FieldsAreNamedByTheirRowsPromptAndIconButtonsByTheirTips) {
    std::string asset = "100001", name = "WKS1", port = "3", count = "12";
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Named";
        d.at = rt::Rect{0, 0, 220, 100};
        d.add(def::prompt("&Asset:").place(4, 4, 40, 10));          // 1: before its field
        d.add(def::entry("@s10", asset).place(50, 4, 60, 10));       // 2
        d.add(def::entry("@s10", name).place(50, 18, 60, 10));       // 3
        d.add(def::prompt("&Name:").place(4, 18, 40, 10));           // 4: after its field
        // Two prompts share this row. The field at 150 has to take "Port:", which ends at 148 just
        // beside it, and not "Name:" at the far left.
        d.add(def::entry("@s3", port).place(150, 18, 20, 10));       // 5
        d.add(def::prompt("Port:").place(120, 18, 28, 10));          // 6
        auto shown = def::entry("@s3", count).place(150, 32, 20, 10);
        // Both flags are set: the field refuses typing and is passed over by the keyboard.
        // Together they are expected to give a widget that takes no focus at all.
        shown.readonly = shown.skip = true;
        d.add(shown);                                                // 7
        d.add(def::icon_button("VLMCLOSE.ICO", "Exit").place(190, 80, 22, 16));  // 8
        d.add(def::button("&Save").place(140, 80, 45, 14));          // 9
        rt::Window w(d);
        win = &w;
        w.open();
        // The empty body is enough, because the loop is there only to keep the window open while
        // the test looks at its widgets.
        while (w.accept()) {
        }
        w.close();
    });
    settle();
    auto name_of = [&](int n) { return fe->control_widget(*win, n)->accessibleName().toStdString(); };
    // The ampersand marks the access key and is not part of the name, so "&Asset:" is read as
    // "Asset:".
    EXPECT_EQ(name_of(2), "Asset:");
    EXPECT_EQ(name_of(3), "Name:");
    EXPECT_EQ(name_of(5), "Port:");
    EXPECT_EQ(name_of(8), "Exit");
    EXPECT_EQ(name_of(9), "Save");
    // The buddy is the widget that a QLabel's access key moves to. Prompt 4 is declared after its
    // field, so the link cannot depend on the order of declaration.
    EXPECT_EQ(static_cast<QLabel*>(fe->control_widget(*win, 4))->buddy(), fe->control_widget(*win, 3));
    EXPECT_EQ(static_cast<QLabel*>(fe->control_widget(*win, 1))->buddy(), fe->control_widget(*win, 2));
    EXPECT_EQ(fe->control_widget(*win, 7)->focusPolicy(), Qt::NoFocus);
}

// Opens the window on the program's thread, where it waits for input until
// the test ends; answers it.
rt::Window* shown(rt::gui::QtFrontEnd& fe, const rt::WindowDef& d,
                  const std::function<void(rt::Window&)>& accepted = {}) {
    rt::Window* win = nullptr;
    // The definition and the callback are copied because the procedure goes on using them after
    // this function has returned. The copied definition is still bound to the caller's variables,
    // so these must live as long as the window does.
    fe.start([&win, d, accepted] {
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept())
            if (w.event() == Event::Accepted && accepted) accepted(w);
        w.close();
    });
    // Gives the procedure time to open the window. If it has not, the result is null, so callers
    // assert on it before use.
    QTest::qWait(20);
    return win;
}

// What assistive technology reads through the toolkit: a field labelled by a
// fixed string is named by it, not by the prompt further left on its row; a
// drop list and a check box without caption by their labels, never by the
// value they show, which stays their value; a toolbar button by its tip.
TEST_F(Gui, AssistiveTechnologyReadsEachFieldsOwnLabelAndEachToolbarButtonsTip) {
    std::string estimated = "1200", actual = "1350", model = "Velmo Desk 7000", urgent = "Y";
    rt::WindowDef d;
    {
        d.title = "Costs";
        d.at = rt::Rect{0, 0, 240, 80};
        rt::ToolButtonDef print;
        print.icon = "VLMPRINT.ICO";
        print.tip = "Print Report";
        d.toolbar = {print};
        d.add(def::prompt("Est Cost:").place(4, 4, 40, 10));                                // 1
        d.add(def::entry("@s8", estimated).place(46, 4, 40, 10));                           // 2
        // This fixed string stands between the prompt at 4 and the field at 142, so the field must
        // take its name from here and not from "Est Cost:".
        d.add(def::string("Act Cost:").place(100, 4, 40, 10));                              // 3
        d.add(def::entry("@s8", actual).place(142, 4, 40, 10));                             // 4
        d.add(def::prompt("&Model:").place(4, 20, 40, 10));                                 // 5
        d.add(def::drop_list("Velmo Desk 7000|Velmo Desk 9000", model).place(46, 20, 80, 12));  // 6
        d.add(def::prompt("Urgent:").place(4, 36, 40, 10));                                 // 7
        // With an empty caption the box has no name of its own and must take one from the prompt
        // on its row.
        auto check = def::check("", urgent);
        check.true_value = "Y";
        check.false_value = "N";
        d.add(check.place(46, 36, 12, 10));  // 8
    }
    rt::Window* win = shown(*fe, d);
    ASSERT_NE(win, nullptr);
    auto read = [](QWidget* w, QAccessible::Text t) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A missing interface gives "(none)", so the comparison fails with a readable message and
        // no null pointer is followed.
        return a ? a->text(t).toStdString() : std::string("(none)");
    };
    auto control = [&](int n) { return fe->control_widget(*win, n); };
    EXPECT_EQ(read(control(2), QAccessible::Name), "Est Cost:");
    EXPECT_EQ(read(control(4), QAccessible::Name), "Act Cost:");
    EXPECT_EQ(read(control(6), QAccessible::Name), "Model:");
    EXPECT_EQ(read(control(6), QAccessible::Value), "Velmo Desk 7000");
    EXPECT_EQ(read(control(8), QAccessible::Name), "Urgent:");
    QWidget* top = control(2)->window();
    int buttons = 0;
    // The window may hold other tool buttons, so they are picked out by their tip. The count
    // afterwards makes sure that the loop really checked one.
    for (QToolButton* b : top->findChildren<QToolButton*>()) {
        if (b->toolTip() != "Print Report") continue;
        EXPECT_EQ(read(b, QAccessible::Name), "Print Report");
        ++buttons;
    }
    EXPECT_EQ(buttons, 1);
}

// A pattern field showing its blank template takes digits typed after a
// click anywhere in it as it takes them after Tab: from its first place.
TEST_F(Gui, DigitsTypedIntoABlankPatternAfterAClickOrTabFillItFromItsFirstPlace) {
    struct Case {
        const char* picture;
        const char* typed;
        const char* saved;
    };
    // The fields are bound to numbers, so a leading zero typed cannot be stored: 037551234 is held
    // as 37551234, and the picture puts the zero back when it formats. In the last case the dots
    // typed end a group early, so 10, 1 and 20 are set to the right of their three places with
    // blanks in front.
    const Case cases[] = {{"@P(###)###-####P", "6035550199", "(603)555-0199"},
                          {"@P#####-####P", "037551234", "03755-1234"},
                          {"@P<<#.<<#.<<#.<<#P", "10.1.20.254", " 10.  1. 20.254"}};
    // 1 a number to Tab from; 2-4 the patterns, clicked; 5-7 the same, reached by Tab; 8 Save.
    double lead = 0, values[6] = {};
    bool saved = false;
    rt::WindowDef d;
    d.title = "Patterns";
    d.at = rt::Rect{0, 0, 200, 120};
    d.add(def::entry("@n5", lead).place(4, 4, 60, 10));
    // The remainder repeats the three pictures, so the fields for i from 0 to 2 are clicked and
    // those from 3 to 5 are reached by Tab, each with a variable of its own.
    for (int i = 0; i < 6; ++i) d.add(def::entry(cases[i % 3].picture, values[i]).place(4, 18 + 12 * i, 80, 10));
    d.add(def::button("&Save").place(100, 100, 45, 14));
    rt::Window* win = shown(*fe, d, [&saved](rt::Window& w) { saved = saved || w.field() == 8; });
    ASSERT_NE(win, nullptr);
    auto entry = [&](int n) { return qobject_cast<QLineEdit*>(fe->control_widget(*win, n)); };
    for (int i = 0; i < 6; ++i) {
        const Case& k = cases[i % 3];
        const bool click = i < 3;
        SCOPED_TRACE(std::string(k.picture) + (click ? " after a click" : " after Tab"));
        QLineEdit* e = entry(2 + i);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->text().trimmed().isEmpty());  // its blank template shows
        if (click) {
            QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(e->width() / 2, e->height() / 2));
            // The click must only place the cursor. The digits then have to start at the first
            // place, although the click landed in the middle of the template.
            EXPECT_FALSE(e->hasSelectedText());
        } else {
            // Control 1 + i is the one just before this field, so a single Tab from it has to land
            // here. For the first of the Tab cases it is control 4, the last of the clicked
            // patterns.
            QWidget* before = fe->control_widget(*win, 1 + i);
            before->setFocus();
            QTest::keyClick(before, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), e);
        }
        QTest::keyClicks(e, k.typed);
        // The event is sent by hand, so the typing is committed whether or not the focus really
        // moves.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);  // moving on commits the typing
        QApplication::sendEvent(e, &out);
        settle(5);
    }
    QTest::mouseClick(fe->control_widget(*win, 8), Qt::LeftButton);
    settle();
    EXPECT_TRUE(saved);
    for (int i = 0; i < 6; ++i) {
        const Case& k = cases[i % 3];
        // The number stored is formatted with the same picture and has to give the same text as
        // the widget shows on the next line, so a display that looks right over a wrong value
        // would still fail.
        EXPECT_EQ(rt::format(*rt::Picture::compile(k.picture), values[i]), k.saved) << k.picture << " " << i;
        EXPECT_EQ(entry(2 + i)->text().toStdString(), k.saved) << k.picture << " " << i;
    }
}

// Typed text, checks, radios and spins reach their variables: text in the
// code page, committed when the person moves on.
TEST_F(Gui, TypedTextChecksRadiosAndSpinsReachTheirVariables) {
    std::string model = "PC", in_service = "Y", location = "Office";
    int ports = 2;
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Choices";
        d.at = rt::Rect{0, 0, 200, 100};
        d.add(def::entry("@s20", model).place(4, 4, 90, 10));              // 1
        auto check = def::check("In &service", in_service);
        check.true_value = "Y";
        check.false_value = "N";
        d.add(check.place(4, 18, 80, 10));                                 // 2
        // The group holds the variable, and the two radio buttons name it by its number, 3. The
        // value stored is the caption of the button without its ampersand, so "&Lab" gives "Lab".
        d.add(def::option("Location", location).place(4, 30, 150, 24));    // 3
        d.add(def::radio("&Office", 3).place(10, 40, 40, 10));             // 4
        d.add(def::radio("&Lab", 3).place(56, 40, 40, 10));                // 5
        d.add(def::spin("@n2", ports, 0, 48).place(4, 60, 30, 11));        // 6
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept()) {
        }
        w.close();
    });
    settle();
    ASSERT_NE(win, nullptr);
    auto* entry = qobject_cast<QLineEdit*>(fe->control_widget(*win, 1));
    ASSERT_NE(entry, nullptr);
    entry->setFocus();
    entry->selectAll();
    // The accented letter is typed as one Unicode character and must be stored as the single byte
    // 0xE9, not as the two bytes of UTF-8.
    type(entry, QString::fromUtf8("Caf\u00e9 PC"));
    auto* lab = qobject_cast<QRadioButton*>(fe->control_widget(*win, 5));
    ASSERT_NE(lab, nullptr);
    QTest::mouseClick(lab, Qt::LeftButton);  // leaving the entry commits it
    settle(5);
    EXPECT_EQ(model, "Caf\xe9 PC");  // held in the code page
    EXPECT_TRUE(lab->isChecked());
    EXPECT_EQ(location, "Lab");
    QTest::mouseClick(fe->control_widget(*win, 2), Qt::LeftButton);
    settle(5);
    // The variable starts as "Y", so the box opens checked, and one click stores the false value.
    EXPECT_EQ(in_service, "N");
    auto* spin = qobject_cast<QAbstractSpinBox*>(fe->control_widget(*win, 6));
    ASSERT_NE(spin, nullptr);
    // Steps the spin as its up arrow would, from 2 to 3. The picture "@n2" has two places, so the
    // text shows a blank before the digit.
    spin->stepUp();
    settle(5);
    EXPECT_EQ(spin->text().toStdString(), " 3");
    EXPECT_EQ(ports, 3);
}

// In the symbol face 'p' shows as pi and 0xD6 as a root sign; other faces
// show the code page's characters.
TEST_F(Gui, SymbolFaceShowsItsSigns) {
    std::string pi = "p";
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Signs";
        d.at = rt::Rect{0, 0, 120, 60};
        rt::fonts::Font symbol{"Symbol", 10, false, false};
        auto root = def::button("\xD6");
        root.font = symbol;
        d.add(root.place(4, 4, 20, 14));                 // 1
        auto shown = def::string("@s1", pi);
        shown.font = symbol;
        d.add(shown.place(30, 4, 20, 10));               // 2
        // The same byte 0xD6 without the symbol face has to stay the letter of the code page, so
        // the face decides and not the character alone.
        d.add(def::button("\xD6p").place(60, 4, 30, 14));  // 3
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept()) {
        }
        w.close();
    });
    settle();
    // The sign is in the widget's text as its Unicode character, so showing it does not depend on
    // a symbol font with its own encoding being installed.
    EXPECT_EQ(qobject_cast<QPushButton*>(fe->control_widget(*win, 1))->text(), QString(QChar(0x221A)));
    EXPECT_EQ(qobject_cast<QLabel*>(fe->control_widget(*win, 2))->text(), QString(QChar(0x03C0)));
    EXPECT_EQ(qobject_cast<QPushButton*>(fe->control_widget(*win, 3))->text(), QString::fromUtf8("\u00d6p"));
}

// A right click goes as the right-click key: on a region, and on a list off
// its rows (an empty page), so the procedure can open its pop-up menu.
TEST_F(Gui, RightClicksGoAsTheRightClickKey) {
    std::vector<rt::EventInfo> events;
    rt::Window* win = nullptr;
    std::vector<std::string> none;
    using Rows = rt::QueueRows<std::vector<std::string>>;
    // The list reads its rows from an empty vector, so the whole of its area lies off the rows.
    // The function given for the column would return a row's text.
    auto empty = std::make_shared<Rows>(none, std::vector<Rows::Column>{{[](const std::string& s) { return s; }, {}}});
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Clicks";
        d.at = rt::Rect{0, 0, 200, 100};
        auto region = def::region();
        // The region has to ask for the right button in order to receive it. The list below sets
        // no alert and still gets its right click, as a new selection.
        region.alerts = {rt::key::MouseRight};
        d.add(region.place(4, 4, 40, 20));                                   // 1
        auto list = def::list(empty, {def::column("Name", "@s10", 60)});
        list.page = true;
        d.add(list.place(50, 4, 140, 80));                                   // 2
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept()) events.push_back(w.current());
        w.close();
    });
    settle();
    QWidget* region = fe->control_widget(*win, 1);
    auto* list = dynamic_cast<rt::gui::ListView*>(fe->control_widget(*win, 2));
    ASSERT_TRUE(region && list);
    // Drops the events that came with the opening of the window, so that only the four clicks are
    // compared.
    events.clear();
    QTest::mouseClick(region, Qt::RightButton);
    QTest::mouseClick(region, Qt::LeftButton);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 40));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 40));  // nothing to choose
    settle(5);
    std::vector<std::tuple<Event, int, int>> got;
    for (const auto& e : events)
        if (e.event != Event::Selected) got.emplace_back(e.event, e.control, e.keycode);
    // Four clicks give three events. The left click on the empty list leaves no trace, while the
    // right click there arrives with the key code set, which is how the procedure can tell it from
    // a choice of row.
    EXPECT_EQ(got, (std::vector<std::tuple<Event, int, int>>{{Event::AlertKey, 1, rt::key::MouseRight},
                                                             {Event::Accepted, 1, 0},
                                                             {Event::NewSelection, 2, rt::key::MouseRight}}));
}

// Keypad keys have codes of their own; one that nothing asks for does what
// the main keyboard's key would.
TEST_F(Gui, KeypadKeysHaveTheirOwnCodesAndFallBackToTheMainKeys) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* text;
        int code;
    };
    // The modifier alone tells the two fives apart: with it the code is Pad0 + 5, without it the
    // character '5'. The arrow keeps its ordinary code even when it comes from the keypad.
    for (auto c : {Case{Qt::Key_5, Qt::KeypadModifier, "5", rt::key::Pad0 + 5},
                   Case{Qt::Key_5, Qt::NoModifier, "5", '5'},
                   Case{Qt::Key_Asterisk, Qt::KeypadModifier, "*", rt::key::PadMultiply},
                   Case{Qt::Key_Plus, Qt::KeypadModifier, "+", rt::key::PadAdd},
                   Case{Qt::Key_Minus, Qt::KeypadModifier, "-", rt::key::PadSubtract},
                   Case{Qt::Key_Period, Qt::KeypadModifier, ".", rt::key::PadPoint},
                   Case{Qt::Key_Slash, Qt::KeypadModifier, "/", rt::key::PadDivide},
                   Case{Qt::Key_Left, Qt::KeypadModifier, "", rt::key::Left}}) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromLatin1(c.text));
        EXPECT_EQ(rt::gui::key_code(e), c.code) << c.text;
    }
    std::vector<rt::EventInfo> events;
    rt::Window* win = nullptr;
    fe->start([&] {
        rt::WindowDef d;
        d.title = "Keys";
        // The window asks for the main keyboard's 7 only, and the button for the keypad's 5, so
        // that one key is matched directly and the other has to fall back.
        d.alerts = {'7'};
        auto five = def::button("5");
        five.key = rt::key::Pad0 + 5;
        d.add(five.place(4, 4, 30, 14));
        rt::Window w(d);
        win = &w;
        w.open();
        while (w.accept()) events.push_back(w.current());
        w.close();
    });
    settle();
    QWidget* button = fe->control_widget(*win, 1);
    ASSERT_NE(button, nullptr);
    button->setFocus();
    events.clear();
    QTest::keyClick(button, Qt::Key_5, Qt::KeypadModifier);
    QTest::keyClick(button, Qt::Key_7, Qt::KeypadModifier);
    settle(5);
    // Two keys, two events. Keypad 5 presses the button through its own code; nothing asks for
    // keypad 7, so it is tried again as '7' and meets the window's alert. An extra event would
    // mean that a key had been handled twice.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, Event::Accepted);
    EXPECT_EQ(events[1].event, Event::AlertKey);
    EXPECT_EQ(events[1].keycode, '7');
}

TEST(Boundary, FacesMapToTheInstalledMetricCompatibleFamiliesAndIconsByName) {
    // This test does not use the Gui fixture, so the application object has to be set up here,
    // before the first font or icon is made.
    guitest::app();
    struct Case {
        const char* face;
        const char* family;
    };
    for (auto c : {Case{"Times New Roman", "Liberation Serif"}, Case{"MS Sans Serif", "Liberation Sans"},
                   Case{"Arial", "Liberation Sans"}, Case{"Courier New", "Liberation Mono"}}) {
        rt::fonts::Font f;
        f.face = c.face;
        f.points = 10;
        // QFontInfo describes the font that Qt really found, not the one asked for. The test
        // therefore fails where the Liberation fonts are not installed, or where the size differs
        // from the one that the layout reckons with.
        QFontInfo info(rt::gui::qfont(f));
        EXPECT_EQ(info.family().toStdString(), c.family) << c.face;
        EXPECT_EQ(info.pixelSize(), rt::fonts::em_pixels(f)) << c.face;
    }
    EXPECT_FALSE(rt::gui::icon_named("VLMSERV1.ICO").isNull());
    EXPECT_FALSE(rt::gui::icon_named("COPY.ICO").isNull());
    EXPECT_FALSE(rt::gui::icon_named("VLMCLOSE.ICO").isNull());
    EXPECT_TRUE(rt::gui::icon_named("Blank.ico").isNull());       // no picture
    EXPECT_FALSE(rt::gui::icon_named("Vlmreqst.ico").isNull());  // names in any case
    EXPECT_TRUE(rt::gui::icon_named("NOSUCH.ICO").isNull());     // a plain button, not an error
    // Text crosses in the code page both ways.
    EXPECT_EQ(rt::gui::qs("Caf\xe9 \x80"), QString::fromUtf8("Caf\u00e9 \u20ac"));
    EXPECT_EQ(rt::gui::cp(QString::fromUtf8("\u0416")), std::nullopt);
}

}  // namespace
