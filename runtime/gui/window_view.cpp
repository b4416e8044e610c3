// One window of the model on screen: building its widgets, applying the
// model's changes to them, and handing a person's input to the model.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "runtime/core/describe.h"
#include "runtime/core/layout.h"
#include "runtime/core/placement.h"
#include "runtime/core/runtime.h"
#include "runtime/gui/icons.h"
#include "runtime/gui/list_view.h"
#include "runtime/core/text.h"
#include "runtime/gui/qt_util.h"
#include "runtime/gui/widgets.h"

namespace rt::gui {
namespace {

// These kinds take typing, so window_key leaves ordinary keys to their widget and passes on just
// Enter, Esc, function keys and Ctrl or Alt combinations. A DropList is not among them: its
// letters are offered to the window first and reach the list when the window refuses them.
bool is_editor(ControlKind k) {
    return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Spin || k == ControlKind::Combo;
}

// Qt has no alignment on a decimal point, so Decimal is drawn flush right, which lines up numbers
// that show the same count of decimals.
Qt::Alignment horizontal(Align a) {
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: case Align::Decimal: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Kinds that enclose other controls. Widgets are siblings on the canvas, whatever parent the model
// names, so stacking decides who is seen and clicked: build and apply lower these beneath the
// rest. A new enclosing kind left out here would cover its own contents.
bool is_container(ControlKind k) {
    return k == ControlKind::Sheet || k == ControlKind::Group || k == ControlKind::Box || k == ControlKind::Panel ||
           k == ControlKind::Option;
}

// A dynamic property set by mark_shown_only. The accessibility factory reads it to choose an
// interface, and Watcher reads it to swallow input that would change the choice.
constexpr const char* kShownOnly = "rt_shown_only";

// Tabs with the narrow margins the sheets were drawn for, so that a list's
// tabs fit their sheet side by side instead of the last one showing cut
// beside the scroll arrows.
class NarrowTabs final : public QProxyStyle {
public:
    // Caps the horizontal tab padding without raising it: a base style that answers 24 gives 12,
    // one that answers 8 keeps 8. Other metrics pass through unchanged.
    int pixelMetric(PixelMetric m, const QStyleOption* o, const QWidget* w) const override {
        if (m == PM_TabBarTabHSpace) return std::min(12, QProxyStyle::pixelMetric(m, o, w));
        return QProxyStyle::pixelMetric(m, o, w);
    }
};

// One style object is shared by the sheets' tab bars, because QWidget::setStyle takes no ownership
// and a style per bar would need its own owner. The QPointer turns null when the application
// deletes the style, so a later call makes a new one rather than returning a dangling pointer.
QStyle* narrow_tabs() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new NarrowTabs;
        style->setParent(qApp);  // goes with the application, after the last sheet
    }
    return style;
}

// A check box, radio button or drop list that only shows its value: read-only
// to assistive technology, which is offered nothing that would change it.
class ShownOnly final : public QAccessibleWidget {
public:
    ShownOnly(QWidget* w, QAccessible::Role role) : QAccessibleWidget(w, role) {}
    // Adds to what Qt reports: read-only, and for buttons the checked state read from the widget
    // at the time of the question, so nothing has to be kept in step here.
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        if (auto* b = qobject_cast<QAbstractButton*>(widget())) {
            s.checkable = true;
            s.checked = b->isChecked();
        }
        return s;
    }
    // The chosen item of a drop list is given as its value, since this generic widget interface
    // replaces Qt's own combo box interface for it.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            if (auto* cb = qobject_cast<QComboBox*>(widget())) return cb->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override { return {}; }
};

// Factory that Qt asks when it needs an interface for an object. Null means "not mine" and lets Qt
// go on to its usual one, so unmarked widgets keep their normal interface, and so does a marked
// widget of another class.
QAccessibleInterface* shown_only(const QString&, QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || !w->property(kShownOnly).toBool()) return nullptr;
    if (qobject_cast<QCheckBox*>(w)) return new ShownOnly(w, QAccessible::CheckBox);
    if (qobject_cast<QRadioButton*>(w)) return new ShownOnly(w, QAccessible::RadioButton);
    if (qobject_cast<QComboBox*>(w)) return new ShownOnly(w, QAccessible::ComboBox);
    return nullptr;
}

// Switches a widget between Qt's usual accessibility interface and ShownOnly. The static
// initialiser installs the factory on the first call and not again, however many controls come
// through here.
void mark_shown_only(QWidget* w, bool on) {
    static const bool installed = (QAccessible::installFactory(shown_only), true);
    (void)installed;
    // apply_control calls this at each refresh, so an unchanged state must cost nothing and must
    // not throw away an interface in use. A widget that was not marked before has no such
    // property; it reads as false and matches `on` being false.
    if (w->property(kShownOnly).toBool() == on) return;
    // Set before the interface is dropped, because the factory looks at this property when the
    // next one is made.
    w->setProperty(kShownOnly, on);
    // The toolkit keeps the interface it made first: the next question makes it anew.
    if (QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(i));
}

// What would change a choice: clicks, the wheel, and the keys that toggle,
// step or open it, or find an item by its letters.
bool changes_choice(QEvent* e) {
    // Answers true for events a shown-only control must not receive. Tab, Enter and Esc are not
    // listed and carry no printable text, so a person can still move through such controls and use
    // the window's keys.
    switch (e->type()) {
    case QEvent::MouseButtonPress: case QEvent::MouseButtonRelease: case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress: case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Space: case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_Left: case Qt::Key_Right:
        case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End: case Qt::Key_F4:
        case Qt::Key_Select:
            return true;
        default:
            // A printable character would pick an item by its letters, so it counts as a change;
            // with Ctrl or Alt held it is a shortcut and passes. So "b" is swallowed while Alt+B
            // goes on to the window.
            return !k->text().isEmpty() && k->text().at(0).isPrint() &&
                   !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        }
    }
    default: return false;
    }
}

// Watches a control's widget: focus given by a person raises the model's
// selected event; the pointer over it shows its status text.
class Watcher final : public QObject {
public:
    Watcher(WindowView* v, QObject* parent) : QObject(parent), v_(v) {}
    // Also receives events of inner widgets, such as a scroll area's viewport or a combo box's
    // line edit; control_of climbs from them to the control. Returning true keeps the event from
    // the widget. After detach() the view has no window and events pass through untouched.
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !v_->window()) return false;
        int n = v_->control_of(w);
        if (n <= 0) return false;
        // Checked before the switch, so a swallowed key is not offered to window_key either. The
        // parent is looked at as well because an editable combo's line edit gets the events while
        // the property sits on the combo itself.
        if (w->property(kShownOnly).toBool() || (w->parentWidget() && w->parentWidget()->property(kShownOnly).toBool()))
            if (changes_choice(e)) return true;
        switch (e->type()) {
        case QEvent::FocusIn: {
            // Focus that comes back with window activation, or that apply_focus sets with
            // OtherFocusReason, is not a person's choice. Reporting it would send the model its
            // own focus change back as input.
            auto reason = static_cast<QFocusEvent*>(e)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason) break;
            // A control the model already holds as focused raises nothing, so a repeated FocusIn,
            // for instance after a popup closes, does not run the model's event again.
            if (v_->window()->focus() != n) v_->input(n, [n](Window& win) { return win.user_focus(n); });
            break;
        }
        case QEvent::Enter: {
            const auto& c = static_cast<const Window*>(v_->window())->control(n);
            // A control without status text leaves the hover as it is; it was cleared by the Leave
            // of the control the pointer came from.
            if (!c.def.status_text.empty()) v_->show_hover(c.def.status_text);
            break;
        }
        case QEvent::Leave:
            v_->show_hover({});
            break;
        case QEvent::KeyPress:
            // ListView hands its keys to window_key through the key hook set in create_control.
            // Handling them here too would offer the same press to the window twice.
            if (dynamic_cast<ListView*>(w)) break;  // the list reads its own keys
            if (v_->window_key(n, static_cast<QKeyEvent*>(e))) return true;
            break;
        default:
            break;
        }
        return false;
    }

private:
    WindowView* v_;
};

// Where a window may lie: the room its screen leaves beside panels.
QRect screen_room(const QWidget* w) {
    // Falls back from the widget's screen to the primary one, and to a plain 1024 by 768 rectangle
    // when there is no screen, so callers can compute with the result without a null check.
    QScreen* s = w && w->screen() ? w->screen() : QApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

// The place nearest `at` where a window of `size` lies within `room`; one
// larger than the room keeps its top-left corner, and so its title bar, in it.
QPoint within(QPoint at, QSize size, const QRect& room) {
    // The inner min pulls the far edge in and the outer max then protects the near edge, so the
    // near edge wins. In a room from 0, 1000 wide, a window 300 wide wanted at 900 goes to
    // min(900, 700) = 700; one 1200 wide gives min(900, -200) = -200 and is put at 0.
    return {std::max(room.left(), std::min(at.x(), room.left() + room.width() - size.width())),
            std::max(room.top(), std::min(at.y(), room.top() + room.height() - size.height()))};
}

// Before a top-level window is first shown, its window manager's title bar
// is not known yet and goes above where it is put: room is kept for it.
int title_reserve(const QWidget* w) {
    // Zero once the window is visible, since the real frame can then be measured, and zero on
    // platforms other than xcb. Otherwise the style's title bar height stands in as an estimate,
    // which Fitter corrects after the window is framed.
    if (w->isVisible() || QGuiApplication::platformName() != QLatin1String("xcb")) return 0;
    return w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
}

// The room a top-level window's client area has: its screen's, less the
// decoration its window manager put round it (before that is known, less
// the room kept for a title bar).
QRect client_room(const QWidget* w) {
    // Moves each edge of the room inward by the frame's thickness on that side. With a client area
    // starting 4 pixels right of and 30 below its frame's corner, the room's left edge moves by 4
    // and its top by 30; the right and bottom differences are negative and pull those edges in.
    const QRect room = screen_room(w);
    if (!w->isVisible()) return room.adjusted(0, title_reserve(w), 0, 0);
    const QRect f = w->frameGeometry(), c = w->geometry();
    return room.adjusted(c.left() - f.left(), c.top() - f.top(), c.right() - f.right(), c.bottom() - f.bottom());
}

// The window manager frames a window only after it is shown, and its title
// bar and borders need not be as tall as the style's: the first time they
// are known, a window reaching past its screen's room is brought within it.
// Once only: after that, where the window lies is the person's choice.
class Fitter final : public QObject {
public:
    // Parented to the window it watches, so it is deleted along with it and nobody has to keep a
    // pointer to it.
    explicit Fitter(QWidget* top) : QObject(top) { top->installEventFilter(this); }

    // Observes only: it returns false in every case, so the window still gets its events.
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
        // A manager that leaves the window in place may send no Move or Resize after framing it,
        // so two delayed checks are set as well. The timers have this object as context and lapse
        // if the window is deleted first.
        case QEvent::Show:
            // Not every manager moves the window it frames.
            for (int ms : {300, 1000}) QTimer::singleShot(ms, this, [this] { check(); });
            [[fallthrough]];
        case QEvent::Move:
        case QEvent::Resize:
            // Framing can bring a burst of moves and resizes. The flag folds them into one check
            // that runs when control is back in the event loop, after the geometry has settled.
            if (!pending_) {
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    check();
                });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check() {
        auto* w = static_cast<QWidget*>(parent());
        // A hidden, minimised or maximised window is not judged, and done_ stays false, so a later
        // event tries again. done_ itself is tested because the delayed timers may still fire
        // after the fitting is finished.
        if (done_ || !w->isVisible() || w->isMinimized() || w->isMaximized() || w->isFullScreen()) return;
        const QRect frame = w->frameGeometry(), client = w->geometry();
        if (frame == client) return;  // not framed yet
        // Set before setGeometry, whose own Move and Resize events come back to this filter; the
        // check they queue must find the work done.
        done_ = true;
        const QRect fitted = fit_framed(client, frame, screen_room(w), w->minimumSize());
        // setGeometry takes the client rectangle without its frame, which is the form fit_framed
        // returns.
        if (fitted != client) w->setGeometry(fitted);
        w->removeEventFilter(this);
    }

    bool pending_ = false;
    bool done_ = false;
};

Rect rect_of(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

int title_height(const QWidget* w) { return w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w); }

}  // namespace

// Shrinks, then moves, the client rectangle so that its frame fits the room. Take a room of 1000
// by 800 at 0,0, borders of 4, a title bar making 30 at the top, and a client of 900 by 780 at
// 204,150. The inside is 992 by 766 at 4,30; the size becomes 900 by 766, and the place 96,30.
QRect fit_framed(const QRect& client, const QRect& frame, const QRect& room, QSize smallest) {
    const QRect inside = room.adjusted(client.left() - frame.left(), client.top() - frame.top(),
                                       client.right() - frame.right(), client.bottom() - frame.bottom());
    // The order matters: cut to the room, raise to the minimum size, then cap at the present size.
    // The last step means a minimum larger than the window does not enlarge it, and a window whose
    // minimum exceeds the room stays larger than the room.
    const QSize size = client.size().boundedTo(inside.size()).expandedTo(smallest).boundedTo(client.size());
    return {within(client.topLeft(), size, inside), size};
}

WindowView::WindowView(QtFrontEnd::Impl& fe, Window& w) : fe_(fe), w_(&w), font_(w.def().font) {}

WindowView::~WindowView() { drop_watchers(); }

// Watchers hold a plain pointer to this view, while their widgets can live on until deleteLater
// runs, so they must go before the view does. A watcher already deleted with its widget reads as
// null here, and deleting null does nothing.
void WindowView::drop_watchers() {
    for (QPointer<QObject>& w : watchers_) delete w.data();
    watchers_.clear();
}

// False after detach(), even for a view that was built as a frame.
bool WindowView::is_frame() const { return w_ && (w_->def().flags & MdiFrame); }

QWidget* WindowView::canvas() const { return canvas_; }

// Control numbers start at 1, their slots at 0. Null comes back for a number out of range and also
// for a control without a widget of its own, such as a Tab, so callers must test it.
QWidget* WindowView::control_widget(int n) const {
    if (n < 1 || n > static_cast<int>(controls_.size())) return nullptr;
    return controls_[n - 1].widget;
}

// Climbs from the widget towards the canvas until it meets the number create_control left on a
// control's widget. An inner editor or viewport thus answers for its control; 0 means the widget
// belongs to none.
int WindowView::control_of(const QWidget* widget) const {
    for (const QWidget* x = widget; x && x != canvas_; x = x->parentWidget()) {
        QVariant v = x->property("rt_control");
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

QPoint WindowView::place_of(const Rect& r) const {
    return {layout::to_px_x(font_, r.x), layout::to_px_y(font_, r.y)};
}

// A negative model size becomes 0, so the widgets are not handed an invalid size.
QSize WindowView::size_of(const Rect& r) const {
    return {std::max(0, layout::to_px_x(font_, r.w)), std::max(0, layout::to_px_y(font_, r.h))};
}

// Makes the widgets without filling or showing them: it ends by marking the window and its
// controls dirty, and apply() then sets contents, geometry and visibility. State left from an
// earlier build is reset first, since it may refer to widgets that went with their frame.
void WindowView::build() {
    const auto& d = w_->def();
    // Built again when the frame that held the window went first.
    controls_.clear();
    menu_actions_.clear();
    tool_buttons_.clear();
    zones_.clear();
    menubar_ = nullptr;
    toolbar_ = nullptr;
    statusbar_ = nullptr;
    body_ = nullptr;
    mdi_ = nullptr;
    shown_ = false;
    // An impossible rectangle, so that apply_window takes the model's first real one as a change
    // and places the window.
    shown_rect_ = Rect{-1, -1, -1, -1};
    bool frame = d.flags & MdiFrame;
    if (frame) {
        auto* fw = new FrameWindow(this);
        top_ = fw;
        mdi_ = new QMdiArea(fw);
        mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        fw->setCentralWidget(mdi_);
        // Having no parent, this canvas is not deleted with the frame; destroy() finds it by that
        // and deletes it separately.
        canvas_ = new Canvas(this, nullptr);  // a frame holds no controls of its own
        canvas_->hide();
        QObject::connect(mdi_, &QMdiArea::subWindowActivated, mdi_, [this](QMdiSubWindow* sub) {
            // The area sends null when no child is active, and also reports activations made while
            // the model's changes are being applied. Neither is a person's act.
            if (!sub || fe_.applying) return;
            for (auto& v : fe_.views)
                if (v->top() == sub) v->activated_by_user();
            // Qt raises a window activated by a click only after telling of
            // it: the one the model made active instead (the window the
            // clicked one waits on) comes over it again then.
            QTimer::singleShot(0, mdi_, [this] {
                const Window* active = fe_.rt ? fe_.rt->active_window() : nullptr;
                if (WindowView* v = active ? fe_.find(active) : nullptr; v && qobject_cast<QMdiSubWindow*>(v->top()))
                    v->activate();
            });
        });
        if (!d.menus.empty()) build_menus(fw->menuBar());
        if (!d.toolbar.empty()) {
            toolbar_ = new QToolBar(fw);
            fw->addToolBar(Qt::TopToolBarArea, toolbar_);
            build_toolbar(toolbar_);
        }
        if (!d.status.empty()) statusbar_ = fw->statusBar();
        fw->setFont(qfont(font_));
        // The bar would otherwise inherit the frame's model font set just above. frame_min_width
        // measures the items in the bar's own font.
        fw->menuBar()->setFont(QApplication::font());
    } else {
        // Without menus, toolbar or status the canvas itself serves as the window's body; with any
        // of them a Body stacks them round the canvas. Code after this point must therefore allow
        // for canvas_ and top_ being the same widget.
        bool chrome = !d.menus.empty() || !d.toolbar.empty() || !d.status.empty();
        WindowView* frame_view = fe_.frame_view();
        // A child opens inside the frame only if a frame with an MDI area exists; without one it
        // falls through to a window of its own.
        bool in_mdi = (d.flags & MdiChild) && frame_view && frame_view->mdi();
        QWidget* body = nullptr;
        Body* b = nullptr;
        if (chrome) {
            b = new Body(this, nullptr);
            body = b;
            body_ = b;
            auto* lay = new QVBoxLayout(body);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(0);
            if (!d.menus.empty()) {
                menubar_ = new QMenuBar(body);
                build_menus(menubar_);
                lay->addWidget(menubar_);
            }
            if (!d.toolbar.empty()) {
                toolbar_ = new QToolBar(body);
                build_toolbar(toolbar_);
                lay->addWidget(toolbar_);
            }
            canvas_ = new Canvas(this, body);
            lay->addWidget(canvas_, 1);
            if (!d.status.empty()) {
                statusbar_ = new QStatusBar(body);
                // The size grip would take room at the end of the bar.
                statusbar_->setSizeGripEnabled(false);
                lay->addWidget(statusbar_);
            }
        } else {
            canvas_ = new Canvas(this, nullptr);
            body = canvas_;
        }
        canvas_->setFont(qfont(font_));
        body->setFont(qfont(font_));
        if (in_mdi) {
            auto* sub = new SubWindow(this);
            // The widgets must outlast a close: the view still points to them, and destroy() is
            // what deletes them.
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            sub->setWidget(body);
            if (d.flags & NoTitleBar) sub->setWindowFlags(Qt::FramelessWindowHint);
            frame_view->mdi()->addSubWindow(sub);
            top_ = sub;
        } else {
            QWidget* parent = frame_view ? frame_view->top() : nullptr;
            // The `||` binds before the `?`, so a modal window or one with a parent becomes a
            // Dialog and others a Window. Passing the flags along with the parent keeps it a
            // separate window; setParent with a parent alone would embed it.
            Qt::WindowFlags flags = (d.flags & Modal) || parent ? Qt::Dialog : Qt::Window;
            if (d.flags & NoTitleBar) flags |= Qt::FramelessWindowHint;
            body->setParent(parent, flags);
            // Marks the widget that is itself the window. A body inside a SubWindow, or a canvas
            // inside a Body, keeps the flag false.
            if (b) b->top_level = true;
            else canvas_->top_level = true;
            top_ = body;
        }
    }
    // True for the frame and for separate windows, but not for a child in the MDI area, which the
    // window manager does not frame.
    if (top_->isWindow()) new Fitter(top_);
    canvas_->setProperty("rt_view", QVariant::fromValue<void*>(this));
    // A window without a picture of its own shows the program's.
    if (QIcon icon = icon_named(d.icon); !icon.isNull()) {
        top_->setWindowIcon(icon);
        if (frame) QApplication::setWindowIcon(icon);
    }

    if (statusbar_) {
        for (const auto& z : d.status) {
            auto* l = new QLabel(statusbar_);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setFont(qfont(font_));
            if (z.width < 0) {
                // The stretching zone gives up room, cutting its text, so
                // that the fixed zones never lie over each other.
                l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                statusbar_->addWidget(l, 1);
            } else {
                // A starting width; apply_status widens the zone when a longer text arrives.
                l->setFixedWidth(layout::to_px_x(font_, z.width));
                statusbar_->addWidget(l, 0);
            }
            // Zones are kept in the order of d.status; apply_status pairs the two by index.
            zones_.push_back(l);
        }
    }

    // Made in ascending order because a Tab is added to its sheet's bar and so needs the sheet,
    // which has a lower number, to exist already.
    controls_.resize(w_->count());
    for (int n = 1; n <= w_->count(); ++n) create_control(n);
    // Containers below what they hold; the first declared lowest.
    for (int n = w_->count(); n >= 1; --n)
        if (controls_[n - 1].widget && is_container(controls_[n - 1].kind)) controls_[n - 1].widget->lower();

    dirty_window = true;
    for (int n = 1; n <= w_->count(); ++n) dirty_controls.push_back(n);
    dirty_focus = w_->focus();
}

// Numbers the items the way the model does: counting down from -1, depth first, submenus included
// and separators left out. File with Open, a separator and Exit, followed by Edit, gives File -1,
// Open -2, Exit -3, Edit -4. Item k is stored at -k - 1, where apply_window finds it again, so a
// change in the walk breaks the match with menu_item().
void WindowView::build_menus(QMenuBar* bar) {
    int number = 0;
    menu_actions_.assign(w_->menu_count(), nullptr);
    QMenu* windows = nullptr;
    std::function<void(const std::vector<MenuItemDef>&, QMenu*)> walk = [&](const std::vector<MenuItemDef>& items,
                                                                             QMenu* menu) {
        for (const auto& m : items) {
            if (m.separator) {
                if (menu) menu->addSeparator();
                else bar->addSeparator();
                continue;
            }
            int k = --number;
            if (!m.items.empty()) {
                QMenu* sub = menu ? menu->addMenu(caption(m.text)) : bar->addMenu(caption(m.text));
                sub->menuAction()->setStatusTip(qs(m.status_text));
                // A submenu's own action takes a slot too, so the model can rename or disable it
                // like an item.
                menu_actions_[-k - 1] = sub->menuAction();
                walk(m.items, sub);
                continue;
            }
            // The menu that holds the Cascade item is taken for the window menu. It stays null if
            // that item stands directly on the bar, and then no window list is added.
            if (m.action == StdAction::Cascade) windows = menu;
            QAction* a = menu ? menu->addAction(caption(m.text)) : bar->addAction(caption(m.text));
            a->setStatusTip(qs(m.status_text));
            a->setCheckable(m.check);
            // Control number 0 means no widget needs refreshing afterwards; input still commits a
            // field with typing pending before the menu item runs.
            QObject::connect(a, &QAction::triggered, a, [this, k] {
                input(0, [k](Window& w) { return w.user_press(k); });
            });
            menu_actions_[-k - 1] = a;
        }
    };
    walk(w_->def().menus, nullptr);
    // A frame's window menu lists its open windows below its own items.
    if (windows && is_frame())
        QObject::connect(windows, &QMenu::aboutToShow, windows, [this, windows] { list_windows(windows); });
}

// Runs each time the menu is about to open. The entries of the last opening, their separator
// included, are recognised by a property and deleted, then the list is made afresh from the views,
// so titles and the check mark are current.
void WindowView::list_windows(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (a->property("rt_window_list").toBool()) delete a;
    const Window* active = Runtime::current() ? Runtime::current()->active_window() : nullptr;
    bool first = true;
    for (const auto& v : fe_.views) {
        const Window* w = v->window();
        if (v.get() == this || !w || !w->is_open() || !v->top() || !v->top()->isVisible() ||
            (w->def().flags & NoTitleBar) || w->def().title.empty())
            continue;
        // Added with the first window that qualifies, so a menu without open windows does not end
        // in a bare separator.
        if (first) menu->addSeparator()->setProperty("rt_window_list", true);
        first = false;
        // A single & would mark an access key: "R&D" is passed as "R&&D" and shows as R&D.
        QAction* a = menu->addAction(qs(w->def().title).replace('&', QLatin1String("&&")));
        a->setProperty("rt_window_list", true);
        a->setCheckable(true);
        a->setChecked(w == active);
        // Found again when chosen: the window may have closed meanwhile.
        QObject::connect(a, &QAction::triggered, a, [this, id = w->id()] {
            for (const auto& shown : fe_.views)
                if (shown->window() && shown->window()->id() == id && shown->window()->is_open()) {
                    shown->activate();
                    shown->activated_by_user();
                }
        });
    }
}

// The buttons sit on a plain holder at the model's own x positions, because a QToolBar's layout
// would space them its own way. The bar receives just the holder, fixed to the size the buttons
// need.
void WindowView::build_toolbar(QToolBar* bar) {
    const auto& d = w_->def();
    bar->setMovable(false);
    bar->setFloatable(false);
    auto* holder = new QWidget(bar);
    int height = layout::to_px_y(font_, d.toolbar_height > 0 ? d.toolbar_height : 26);
    int right = 0;
    // Buttons carry on where the menu items stop: with 12 menu items the first button is -13 and
    // the next -14. menu_actions_ is sized by the same count, so the two ranges do not meet.
    int first = -w_->menu_count() - 1;
    for (size_t i = 0; i < d.toolbar.size(); ++i) {
        const auto& t = d.toolbar[i];
        auto* b = new QToolButton(holder);
        b->setAutoRaise(false);
        // A button whose picture is missing is never blank: its text, else its tip.
        QIcon icon = icon_named(t.icon);
        if (!icon.isNull()) b->setIcon(icon);
        else b->setText(caption(t.text.empty() ? t.tip : t.text));
        QSize sz(layout::to_px_x(font_, t.w), layout::to_px_y(font_, t.h));
        // Centred in the bar's height: a button 24 high in a bar of 40 starts at (40 - 24) / 2 =
        // 8. One taller than the bar starts at 0 rather than above it.
        b->setGeometry(layout::to_px_x(font_, t.x), std::max(0, (height - sz.height()) / 2), sz.width(), sz.height());
        b->setIconSize(QSize(std::min(sz.width(), sz.height()) - 8, std::min(sz.width(), sz.height()) - 8));
        b->setToolTip(qs(t.tip));
        b->setStatusTip(qs(t.tip));
        // An icon has no name of its own: assistive technology reads the tip.
        b->setAccessibleName(qs(without_amp(t.tip.empty() ? t.text : t.tip)));
        int k = first - static_cast<int>(i);
        QObject::connect(b, &QToolButton::clicked, b, [this, k] {
            input(0, [k](Window& w) { return w.user_press(k); });
        });
        // The furthest right edge counts, whatever order the buttons are declared in, with a few
        // pixels to spare; it becomes the holder's width.
        right = std::max(right, b->geometry().right() + 4);
        tool_buttons_.push_back(b);
    }
    holder->setFixedSize(right, height);
    bar->addWidget(holder);
}

// Makes the widget for control n and wires its signals, leaving contents to apply_control. The
// slot in controls_ must exist beforehand. Handlers capture the number rather than the Control,
// and report through input, commit or editing, so the guards against echo and re-entry are in one
// place.
void WindowView::create_control(int n) {
    const Control& c = ctl(n);
    auto& ui = controls_[n - 1];
    ui.kind = c.def.kind;
    QWidget* wdg = nullptr;
    auto press = [this, n] { input(n, [n](Window& w) { return w.user_press(n); }); };
    switch (c.def.kind) {
    case ControlKind::Prompt: case ControlKind::String: {
        auto* l = new QLabel(canvas_);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        wdg = l;
        break;
    }
    case ControlKind::Entry: {
        auto* e = new EntryEdit(this, n, canvas_);
        // Only characters of the code page can be typed.
        QObject::connect(e, &QLineEdit::textEdited, e, [this, n, e](const QString& t) {
            // Remembers the field being typed in, so that input can commit it first when the next
            // act concerns something else, such as a menu item that takes no focus.
            typing_ = n;
            if (!cp(t)) {
                QString clean;
                for (QChar ch : t)
                    if (cp(QString(ch))) clean += ch;
                // Read before setText, which moves the cursor to the end, and limited afterwards
                // to the shorter text.
                int pos = e->cursorPosition();
                e->setText(clean);
                e->setCursorPosition(std::min<int>(pos, static_cast<int>(clean.size())));
                QApplication::beep();
            }
            editing(n, e->text());
        });
        wdg = e;
        break;
    }
    case ControlKind::Text: {
        auto* t = new TextEdit(this, n, canvas_);
        QObject::connect(t, &QPlainTextEdit::textChanged, t, [this, n, t] {
            // textChanged also fires for setPlainText, unlike a line edit's textEdited. Without
            // this test, showing the model's own value would mark the field as typed into.
            if (!fe_.applying) {
                t->modified = true;
                typing_ = n;
                editing(n, t->toPlainText());
            }
        });
        wdg = t;
        break;
    }
    case ControlKind::Spin: {
        auto* sp = new SpinEdit(this, n, canvas_);
        QObject::connect(sp->editor(), &QLineEdit::textEdited, sp, [this, n](const QString& t) {
            typing_ = n;
            editing(n, t);
        });
        wdg = sp;
        break;
    }
    case ControlKind::Check: {
        auto* b = new QCheckBox(canvas_);
        QObject::connect(b, &QCheckBox::clicked, b, press);
        wdg = b;
        break;
    }
    case ControlKind::Option: case ControlKind::Group:
        wdg = new QGroupBox(canvas_);
        break;
    case ControlKind::Radio: {
        auto* r = new QRadioButton(canvas_);
        // Qt would otherwise group the radio buttons by parent widget, and they share the canvas:
        // choosing one in one Option would clear those of another. The model decides which is set,
        // in apply_control.
        r->setAutoExclusive(false);
        QObject::connect(r, &QRadioButton::clicked, r, press);
        wdg = r;
        break;
    }
    case ControlKind::Button: {
        auto* b = new QPushButton(canvas_);
        // The default button is the one the model names, set in apply_control; it must not move to
        // a button because that button has the focus.
        b->setAutoDefault(false);
        QObject::connect(b, &QPushButton::clicked, b, press);
        wdg = b;
        break;
    }
    case ControlKind::List: {
        ListView::Hooks h;
        h.choose = [this, n](int row, int keycode) {
            // Without a row a choice has no meaning, except for a right click, which is passed on
            // as row 0 so that the empty part of a list can respond too.
            if (row < 1 && keycode != key::MouseRight) return;
            input(n, [=](Window& w) { return w.user_choose(n, std::max(row, 0), keycode); });
        };
        h.scroll = [this, n](Event e) { input(n, [=](Window& w) { return w.user_scroll(n, e); }); };
        h.drag = [this, n](int pos) { input(n, [=](Window& w) { return w.user_drag(n, pos); }); };
        h.key = [this, n](QKeyEvent* e) { return window_key(n, e); };
        // The list asks for its control each time rather than keeping a pointer. Null tells it
        // that the window is detached or the control is gone.
        wdg = new ListView(
            canvas_, [this, n]() -> const Control* { return w_ && w_->has(n) ? &ctl(n) : nullptr; }, font_,
            std::move(h));
        break;
    }
    case ControlKind::DropList: case ControlKind::Combo: {
        auto* cb = new QComboBox(canvas_);
        cb->setEditable(c.def.kind == ControlKind::Combo);
        // Typed text goes to the model through commit; Enter must not also add it to the list as a
        // new item.
        cb->setInsertPolicy(QComboBox::NoInsert);
        // activated is sent for a person's choice, not for setCurrentIndex. Qt counts items from
        // 0, the model from 1.
        QObject::connect(cb, &QComboBox::activated, cb, [this, n](int i) {
            input(n, [=](Window& w) { return w.user_choose(n, i + 1); });
        });
        if (cb->lineEdit()) {
            QObject::connect(cb->lineEdit(), &QLineEdit::editingFinished, cb, [this, n] { commit(n); });
            QObject::connect(cb->lineEdit(), &QLineEdit::textEdited, cb, [this, n](const QString& t) {
                typing_ = n;
                editing(n, t);
            });
        }
        wdg = cb;
        break;
    }
    case ControlKind::Sheet: {
        auto* s = new SheetWidget(canvas_);
        s->strip = layout::to_px_y(font_, layout::kTabStrip);
        s->bar->setStyle(narrow_tabs());
        // currentChanged fires for changes made in code too; those happen with fe_.applying set,
        // and input drops them. An index of -1 means that no tab is left.
        QObject::connect(s->bar, &QTabBar::currentChanged, s, [this, n](int i) {
            if (i >= 0) input(n, [=](Window& w) { return w.user_choose(n, i + 1); });
        });
        wdg = s;
        break;
    }
    case ControlKind::Tab: {
        // A Tab has no widget: it is an entry in its sheet's bar. Its index is the number of
        // earlier Tabs with the same sheet, so with Tabs 4 and 9 on sheet 3, control 9 goes to
        // index 1. apply_control and apply_visibility count the same way and must agree with this.
        int sheet = c.def.parent;
        if (sheet >= 1 && sheet < n && controls_[sheet - 1].widget) {
            auto* s = static_cast<SheetWidget*>(controls_[sheet - 1].widget);
            int index = 0;
            for (int t = 1; t < n; ++t)
                if (ctl(t).def.kind == ControlKind::Tab && ctl(t).def.parent == sheet) ++index;
            bool was = fe_.applying;
            // Inserting the first tab makes it current and sends currentChanged, which must not
            // reach the model as a choice. The earlier value is restored instead of false because
            // apply() may be running around this call.
            fe_.applying = true;
            s->bar->insertTab(index, caption(c.def.text));
            fe_.applying = was;
        }
        break;
    }
    case ControlKind::Box: case ControlKind::Panel: {
        auto* f = new QFrame(canvas_);
        f->setFrameStyle(c.def.kind == ControlKind::Box ? (QFrame::Box | QFrame::Plain)
                                                        : (QFrame::Panel | QFrame::Sunken));
        wdg = f;
        break;
    }
    case ControlKind::Line: {
        auto* f = new QFrame(canvas_);
        f->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        wdg = f;
        break;
    }
    case ControlKind::Image: case ControlKind::Region:
        wdg = new ClickArea(this, n, canvas_);
        break;
    case ControlKind::Progress: {
        auto* p = new QProgressBar(canvas_);
        p->setRange(0, 100);
        p->setTextVisible(false);
        wdg = p;
        break;
    }
    }
    ui.widget = wdg;
    if (!wdg) return;
    wdg->setProperty("rt_control", n);
    // Skipped controls are left out of the Tab order but still take a click.
    // A read-only one takes no focus at all: there is nothing to type into it.
    if (c.def.skip && wdg->focusPolicy() != Qt::NoFocus)
        wdg->setFocusPolicy(c.def.readonly ? Qt::NoFocus : Qt::ClickFocus);
    // The widget owns its watcher, and watchers_ keeps a guarded pointer as well, so drop_watchers
    // can cut the link while the widget still lives.
    auto* watcher = new Watcher(this, wdg);
    watchers_.emplace_back(watcher);
    wdg->installEventFilter(watcher);
    if (auto* cb = qobject_cast<QComboBox*>(wdg); cb && cb->lineEdit()) {
        // In an editable combo the inner line edit is what gets the keys and the focus, so
        // filtering the combo alone would miss them.
        cb->lineEdit()->installEventFilter(watcher);
    }
    if (auto* sp = dynamic_cast<SpinEdit*>(wdg)) sp->editor()->installEventFilter(watcher);
    // Mouse, wheel and pointer events of a scroll area arrive at its viewport, not at the area
    // itself.
    if (auto* lv = qobject_cast<QAbstractScrollArea*>(wdg)) lv->viewport()->installEventFilter(watcher);
    // A child made while its parent is already on screen stays hidden until it is shown;
    // apply_visibility hides it again if it is not reachable.
    if (built() || shown_) wdg->show();
}

// Brings the widgets in line with the model, in a fixed order: missing widgets, the window, the
// dirty controls, visibility, the first showing, and last the focus. fe_.applying is set
// throughout, so the signals this causes are not taken for a person's input; the old value is put
// back at the end because calls can nest.
void WindowView::apply() {
    if (!w_ || !built()) return;
    bool was = fe_.applying;
    fe_.applying = true;
    // Controls added to the model since build() get their widgets here, with new containers
    // lowered beneath what is already there.
    if (static_cast<int>(controls_.size()) < w_->count()) {
        int old = static_cast<int>(controls_.size());
        controls_.resize(w_->count());
        for (int n = old + 1; n <= w_->count(); ++n) {
            create_control(n);
            if (controls_[n - 1].widget && is_container(controls_[n - 1].kind)) controls_[n - 1].widget->lower();
            dirty_controls.push_back(n);
        }
    }
    if (dirty_window) {
        dirty_window = false;
        apply_window();
    }
    // An option's radios follow it in a second pass.
    bool any = false;
    // Applying an Option marks its radio buttons dirty, so one pass may not be enough. The limit
    // ends the loop even if controls go on marking others; what is left waits for the next
    // apply().
    for (int pass = 0; pass < 3 && !dirty_controls.empty(); ++pass) {
        // Taken out first, because apply_control adds to dirty_controls while this list is being
        // walked. The clear() makes sure that the moved-from vector really is empty.
        auto dirty = std::move(dirty_controls);
        dirty_controls.clear();
        // A control can be marked several times between two calls. Sorting puts repeats side by
        // side for unique, and has lower numbers applied first.
        std::sort(dirty.begin(), dirty.end());
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
        for (int n : dirty) {
            if (n < 1 || n > static_cast<int>(controls_.size())) continue;
            apply_control(n);
            any = true;
            // A prompt gives its access key to the field it labels.
            if (const int label = label_of(*w_, n))
                if (auto* l = qobject_cast<QLabel*>(controls_[label - 1].widget)) l->setBuddy(controls_[n - 1].widget);
        }
    }
    // Needed after any control changed, since a sheet's choice or a parent's hidden flag affects
    // controls that were not marked dirty themselves.
    if (any) apply_visibility();
    // The first showing waits until size, contents and visibility are set, so the window does not
    // appear half filled.
    if (!shown_) {
        shown_ = true;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(top_)) {
            sub->show();
            if (w_->def().flags & Maximised) sub->showMaximized();
        } else {
            if (w_->def().flags & Maximised) {
                // Without a window manager the state alone moves nothing: the screen's room is given too.
                if (auto* screen = QApplication::primaryScreen()) top_->setGeometry(screen->availableGeometry());
                top_->showMaximized();
            } else {
                top_->show();
            }
        }
        activate();
    }
    // After showing, because apply_focus skips a widget that is not visible in the window. -1
    // means no request is pending; it is reset before the call so that the request is used once.
    if (dirty_focus >= 0) {
        int f = dirty_focus;
        dirty_focus = -1;
        apply_focus(f);
    }
    fe_.applying = was;
}

void WindowView::apply_window() {
    const auto& d = w_->def();
    QString title = qs(d.title);
    if (top_->windowTitle() != title) top_->setWindowTitle(title);

    Rect r = w_->rect();
    // Compares with the rectangle last applied, not with the widget's geometry. A change of title
    // or menu state therefore does not undo a move or resize the person made.
    if (!(r == shown_rect_)) {
        const Rect previous = shown_rect_;
        shown_rect_ = r;
        QSize sz = size_of(r);
        QSize min = size_of(Rect{0, 0, d.min_w, d.min_h});
        if (is_frame()) {
            // A frame uses the screen: its whole room, whatever size it was
            // drawn for, its title bar and borders included.
            const QRect room = screen_room(top_), inside = client_room(top_);
            if (!shown_) {
                const Rect at = placement::frame_at(rect_of(room));
                top_->resize(QSize(at.w, at.h).boundedTo(inside.size()));
                top_->move(at.x, at.y);  // where its title bar's corner goes
            } else {
                // Later sizes from the model are kept wide enough for the menu bar, toolbar and
                // status bar, then limited to the screen, which has the last word.
                sz.setWidth(std::max(sz.width(), frame_min_width()));
                top_->resize(sz.boundedTo(inside.size()));
                top_->move(within(room.topLeft() + place_of(r), top_->frameGeometry().size(), room));
            }
        } else {
            // The canvas reports this as its size hint, and the adjustSize and sizeHint calls
            // below build the outer sizes on it, so it has to come first.
            canvas_->set_model_size(sz);
            if (d.flags & Resizable) {
                canvas_->setMinimumSize(min.width() > 0 ? min.width() : 0, min.height() > 0 ? min.height() : 0);
                // Lifts the limit that setFixedSize leaves behind if the window was not resizable
                // before.
                canvas_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
                canvas_->resize(sz);
            } else {
                canvas_->setFixedSize(sz);
            }
            // The body takes up the new canvas size before the window around it asks for its hint.
            if (body_) body_->adjustSize();
            if (top_->isMaximized()) {
                // A maximised window keeps the room it was given; its size is its content's.
            } else if (auto* sub = qobject_cast<QMdiSubWindow*>(top_)) {
                sub->resize(sub->sizeHint());
                QMdiArea* area = sub->mdiArea();
                // Places of MDI children are relative to the area's viewport, so the room starts
                // at 0,0 and not at a screen position.
                const QRect room(QPoint(), area ? area->viewport()->size() : QSize());
                // The present place is kept unless the window is opening or the model's x or y
                // changed; a change of size alone leaves the window where the person put it.
                QPoint at = sub->pos();
                if (!shown_) {
                    QMdiSubWindow* parent = area ? area->activeSubWindow() : nullptr;
                    // The window being opened may already be the active one, and it cannot be
                    // placed relative to itself.
                    if (parent == sub) parent = nullptr;
                    const Rect outer = rect_of(QRect(place_of(r), sub->size()));
                    const Rect p = parent ? rect_of(parent->geometry()) : Rect{};
                    const Rect placed = placement::open_at(outer, placement::how(d, parent != nullptr),
                                                           parent ? &p : nullptr, rect_of(room), rect_of(room),
                                                           title_height(sub));
                    at = QPoint(placed.x, placed.y);
                } else if (r.x != previous.x || r.y != previous.y) {
                    at = place_of(r);
                }
                sub->move(within(at, sub->size(), room));
                // QRect's bottom right is the last pixel inside: a child at x 10, 100 wide, ends
                // at 109 and needs an area 110 wide, hence the added 1.
                const QPoint corner = sub->geometry().bottomRight();
                grow_frame_for(QSize(corner.x() + 1, corner.y() + 1));
            } else {
                top_->adjustSize();
                QWidget* frame = fe_.frame_view() ? fe_.frame_view()->top() : nullptr;
                const int reserve = title_reserve(top_);
                // Measured on the frame's screen where there is a frame, so a new window opens on
                // the monitor the program is on.
                const QRect room = screen_room(frame ? frame : top_.data()).adjusted(0, reserve, 0, 0);
                const QRect around = frame ? frame->frameGeometry() : room;
                // A window larger than the screen keeps its title bar and
                // toolbar on it; a resizable one is made to fit.
                if (d.flags & Resizable) top_->resize(top_->size().boundedTo(client_room(top_).size()));
                QPoint at = top_->pos();
                if (!shown_) {
                    // Opened from a child of the frame, it lies below that child's title.
                    QWidget* active = QApplication::activeWindow();
                    // With the frame active, the window was opened from one of its children, and
                    // that child's client area counts as the parent. Otherwise the active window
                    // does, unless it is the frame or this window itself.
                    QMdiSubWindow* child = active && active == frame && fe_.frame_view()->mdi()
                                               ? fe_.frame_view()->mdi()->activeSubWindow()
                                               : nullptr;
                    std::optional<Rect> parent;
                    if (child) parent = rect_of(QRect(child->mapToGlobal(QPoint()), child->size()));
                    else if (active && active != top_ && active != frame)
                        parent = rect_of(active->frameGeometry());
                    const Rect outer = rect_of(QRect(place_of(r), top_->frameGeometry().size()));
                    const Rect placed = placement::open_at(outer, placement::how(d, parent.has_value()),
                                                           parent ? &*parent : nullptr, rect_of(around),
                                                           rect_of(room), title_height(top_));
                    // Below a parent's title, the place is moved down by the room kept for this
                    // window's own title bar, which goes above the position given to move(). Once
                    // the window is visible the reserve is 0.
                    at = QPoint(placed.x, placed.y + (parent ? reserve : 0));
                } else if (r.x != previous.x || r.y != previous.y) {
                    // The model's place for a separate window counts from the frame's corner, or
                    // from the screen room's when there is no frame.
                    at = around.topLeft() + place_of(r);
                }
                top_->move(within(at, top_->frameGeometry().size(), room));
            }
        }
    }

    // Menus and toolbar.
    for (int k = 1; k <= static_cast<int>(menu_actions_.size()); ++k) {
        // Slot k - 1 belongs to the item the model numbers -k, as build_menus stored it. A slot
        // without an action, or a number without an item, is passed over.
        auto* a = qobject_cast<QAction*>(menu_actions_[k - 1]);
        const MenuItemDef* m = w_->menu_item(-k);
        if (!a || !m) continue;
        a->setText(caption(m->text));
        a->setEnabled(!m->disabled);
        a->setCheckable(m->check);
        if (m->check) a->setChecked(m->checked);
    }
    bool usable = w_->usable();
    if (is_frame()) {
        // Per-thread modality: the frame's own parts only, never its children.
        if (auto* fw = qobject_cast<QMainWindow*>(top_)) fw->menuBar()->setEnabled(usable);
        if (toolbar_) toolbar_->setEnabled(usable);
    } else {
        if (menubar_) menubar_->setEnabled(usable);
        if (toolbar_) toolbar_->setEnabled(usable);
        canvas_->setEnabled(usable);
    }
    // Disabling took the keyboard from the window's controls: usable again,
    // the control the model names has it back.
    if (usable && !usable_ && dirty_focus < 0) dirty_focus = w_->focus();
    usable_ = usable;
    apply_status();

    // minimised_ holds the state last shown or reported. minimised_by_user updates it together
    // with the model, so a person's own minimising is not applied a second time here.
    if (w_->minimised() != minimised_) {
        minimised_ = w_->minimised();
        if (minimised_) top_->showMinimized();
        else top_->showNormal();
    }
}

// Fills the zones from the model's texts. The first one can show something else: the hover text if
// there is one and no notice or refusal stands, otherwise, in a frame, whatever the front end
// gives as the active status, and failing that its own text.
void WindowView::apply_status() {
    if (!w_) return;
    const auto& d = w_->def();
    for (size_t i = 0; i < zones_.size(); ++i) {
        std::string t = i < d.status.size() ? d.status[i].text : std::string();
        if (i == 0) {
            // Zone 1: what is under the pointer, else what has the focus; a
            // notice (where a report printed) or a refusal's reason stays
            // over both until the person's next action.
            const Window* top = fe_.rt ? fe_.rt->active_window() : nullptr;
            const bool reason = fe_.rt && (!fe_.rt->notice().empty() || (top && !top->refusal().empty()));
            if (!hover_.empty() && !reason) t = hover_;
            else if (is_frame()) {
                std::string active = fe_.active_status();
                if (!active.empty()) t = active;
            }
        }
        QString q = qs(t);
        // An unchanged text ends the work for this zone, so its width is not measured again at
        // each refresh.
        if (zones_[i]->text() == q) continue;
        zones_[i]->setText(q);
        // A zone of fixed width grows to its longest text: nothing is cut
        // and no zone runs into the next.
        if (i < d.status.size()) {
            QLabel* z = zones_[i];
            // Text width plus the frame and margin on both sides, and 8 pixels of slack. A text
            // 100 wide in a zone with frame 1 and margin 0 needs 110. Zones grow to this and do
            // not shrink back when a shorter text follows.
            int need = z->fontMetrics().horizontalAdvance(q) + 2 * z->frameWidth() + 2 * z->margin() + 8;
            if (d.status[i].width >= 0 && need > z->width()) z->setFixedWidth(need);
            // The stretching zone is never squeezed below its own text (a
            // passing hover's text does not make the window grow).
            else if (d.status[i].width < 0 && t == d.status[i].text) z->setMinimumWidth(need);
        }
    }
}

// A child window reaching past the frame's area (`child`: its far corner):
// the frame grows to show it whole, as far as the screen allows.
void WindowView::grow_frame_for(QSize child) {
    WindowView* f = fe_.frame_view();
    if (!f || !f->mdi_ || !f->top_) return;
    const QSize area = f->mdi_->viewport()->size();
    // What is lacking in each direction, nothing where the child already fits: an area of 800 by
    // 500 and a far corner at 850 by 480 give 50 by 0.
    const QSize more(std::max(0, child.width() - area.width()), std::max(0, child.height() - area.height()));
    if (more.isNull() || f->top_->isMaximized()) return;
    QSize want = f->top_->size() + more;
    if (auto* screen = QApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        // The frame grows to the right and downwards and is not moved, so the limit is the room
        // between its position and the screen's far edges.
        want = want.boundedTo(QSize(room.right() - f->top_->x(), room.bottom() - f->top_->y()));
    }
    // The screen limit can make `want` smaller than the frame in one direction while the other
    // still grows; expandedTo keeps the growth from shrinking the first.
    if (want.width() > f->top_->width() || want.height() > f->top_->height())
        f->top_->resize(want.expandedTo(f->top_->size()));
}

// The width at which the menu items fit in one row and the toolbar and status bar are not cut,
// whichever is largest. 0 for a window that is not a main window, which then imposes no minimum.
int WindowView::frame_min_width() const {
    auto* fw = qobject_cast<QMainWindow*>(top_.data());
    if (!fw) return 0;
    // The menu bar's items side by side, measured as the bar lays them out.
    QMenuBar* bar = fw->menuBar();
    QStyle* st = bar->style();
    int w = 2 * (st->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar) +
                 st->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar));
    const int spacing = st->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, bar);
    const QFontMetrics fm(bar->font());
    for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        QStyleOptionMenuItem opt;
        opt.initFrom(bar);
        opt.menuItemType = QStyleOptionMenuItem::Normal;
        opt.text = a->text();
        const QSize text = fm.size(Qt::TextShowMnemonic, a->text());
        // Asks the style for the item's full size, padding included, since the width of the text
        // alone would come out too small.
        w += st->sizeFromContents(QStyle::CT_MenuBarItem, &opt, text, bar).width() + spacing;
    }
    w += 16;
    if (toolbar_) w = std::max(w, toolbar_->sizeHint().width() + 16);
    if (statusbar_) w = std::max(w, statusbar_->sizeHint().width());
    return w;
}

// Zone 1 of the frame shows hover texts, so another window passes its text to the front end and
// the frame stores it. An empty text clears the hover and brings back what lay under it.
void WindowView::show_hover(const std::string& text) {
    if (!is_frame()) {
        fe_.hover(text);
        return;
    }
    hover_ = text;
    if (w_ && !zones_.empty()) apply_status();
}

// A window that opens or comes forward shows its own text in zone 1, not
// what the pointer last passed over (the pointer may never leave it: the
// window came up under it).
void WindowView::forget_hover() {
    if (!is_frame()) fe_.hover({});
}

// Says whether control n can be seen: neither it nor a control enclosing it may be hidden or
// missing, and a Tab on the way up must be the chosen one. Needed because the widgets are siblings
// on the canvas, so hiding a container's widget does not hide its contents.
bool WindowView::reachable(int n) const {
    const Control& c = ctl(n);
    if (!c.exists || c.def.hidden) return false;
    int p = c.def.parent;
    int guard = 0;
    // The counter ends the climb if parents are declared in a circle.
    while (p > 0 && w_->has(p) && ++guard < 64) {
        const Control& pc = ctl(p);
        if (!pc.exists || pc.def.hidden) return false;
        if (pc.def.kind == ControlKind::Tab) {
            int sheet = pc.def.parent;
            if (!w_->has(sheet)) return false;
            // Finds the Tab's position among those of its sheet, as `selected` is a position and
            // not a control number. With Tabs 4, 9 and 15, a control on Tab 9 has position 2 and
            // shows while 2 is selected. Nothing selected counts as the first.
            int k = 0, mine = 0;
            for (int t = 1; t <= w_->count(); ++t)
                if (ctl(t).def.kind == ControlKind::Tab && ctl(t).def.parent == sheet) {
                    ++k;
                    if (t == p) mine = k;
                }
            int chosen = ctl(sheet).selected ? ctl(sheet).selected : 1;
            if (mine != chosen) return false;
        }
        p = pc.def.parent;
    }
    return true;
}

void WindowView::apply_visibility() {
    for (int n = 1; n <= static_cast<int>(controls_.size()); ++n) {
        QWidget* wdg = controls_[n - 1].widget;
        bool on = reachable(n);
        // A Tab has no widget to hide, so its entry in the sheet's bar is hidden instead. Hidden
        // entries keep their index, so the counting stays right for the Tabs after them.
        if (!wdg) {
            const Control& c = ctl(n);
            if (c.def.kind == ControlKind::Tab && w_->has(c.def.parent) && controls_[c.def.parent - 1].widget) {
                auto* s = static_cast<SheetWidget*>(controls_[c.def.parent - 1].widget);
                int index = 0;
                for (int t = 1; t < n; ++t)
                    if (ctl(t).def.kind == ControlKind::Tab && ctl(t).def.parent == c.def.parent) ++index;
                if (index < s->bar->count()) s->bar->setTabVisible(index, c.exists && !c.def.hidden);
            }
            continue;
        }
        // A disabled container disables what it encloses. Qt would do this for child widgets, but
        // these are siblings, so the chain of model parents is followed here, starting with the
        // control itself.
        bool enabled = true;
        for (int p = n, guard = 0; p > 0 && w_->has(p) && ++guard < 64; p = ctl(p).def.parent)
            if (ctl(p).def.disabled) enabled = false;
        if (wdg->isEnabled() != enabled) wdg->setEnabled(enabled);
        // isVisibleTo tells whether the widget would show if the canvas did. Plain isVisible is
        // false for everything before the first showing and would make the comparison useless.
        if (wdg->isVisibleTo(canvas_) != on) wdg->setVisible(on);
    }
}

// Copies one control's model state to its widget. It runs with fe_.applying set, after input as
// well as after model changes, so a refused value is replaced by the model's. Contents are
// compared before they are set where setting would disturb a cursor, selection or open list.
void WindowView::apply_control(int n) {
    const Control& c = ctl(n);
    const auto& d = c.def;
    auto& ui = controls_[n - 1];
    if (!ui.widget) {
        if (d.kind == ControlKind::Tab && w_->has(d.parent) && controls_[d.parent - 1].widget) {
            auto* s = static_cast<SheetWidget*>(controls_[d.parent - 1].widget);
            int index = 0;
            for (int t = 1; t < n; ++t)
                if (ctl(t).def.kind == ControlKind::Tab && ctl(t).def.parent == d.parent) ++index;
            if (index < s->bar->count()) {
                s->bar->setTabText(index, caption(d.text));
                s->bar->setTabEnabled(index, !d.disabled);
                s->bar->setTabToolTip(index, qs(d.tip));
                if (auto f = qcolor(d.fill_color)) s->bar->fill[index] = *f;
                else s->bar->fill.erase(index);
                if (auto t = qcolor(d.text_color)) s->bar->text[index] = *t;
                else s->bar->text.erase(index);
                s->bar->update();
            }
        }
        return;
    }
    QWidget* wdg = ui.widget;
    wdg->setGeometry(QRect(place_of(c.pos), size_of(c.pos)));
    if (d.font) wdg->setFont(qfont(*d.font));
    wdg->setToolTip(qs(d.tip));
    // Named as the model names it, never by whichever label Qt finds nearby.
    if (const QString name = qs(accessible_name(*w_, n)); wdg->accessibleName() != name) wdg->setAccessibleName(name);
    // Lists are left out: ListView does its own drawing from the control when refreshed.
    if (ui.kind != ControlKind::List) {
        // Only the colours the model gives; the rest (a colour set back to
        // -1 included) come from the window again.
        QPalette pal;
        auto t = qcolor(d.text_color);
        auto f = qcolor(d.fill_color);
        if (t) {
            pal.setColor(QPalette::WindowText, *t);
            pal.setColor(QPalette::Text, *t);
            pal.setColor(QPalette::ButtonText, *t);
        }
        if (f) {
            pal.setColor(QPalette::Window, *f);
            pal.setColor(QPalette::Base, *f);
        } else if (d.readonly) {
            // What cannot be typed into is drawn on the window's background,
            // not an entry's base, so typing that vanishes is no surprise.
            pal.setColor(QPalette::Base, pal.color(QPalette::Window));
        }
        // Without this a widget such as a label would not paint its fill colour, as it normally
        // lets the window show through.
        wdg->setAutoFillBackground(f.has_value());
        wdg->setPalette(pal);
    }
    QString shown = qs(c.shown);
    // The control's own font decides, or else the window's. In a symbol face texts go through
    // symbol_text, and the local caption below hides the general one so that the cases need not
    // ask each time.
    bool symbol = symbol_face(d.font.value_or(font_));
    auto caption = [symbol](std::string_view text) { return symbol ? symbol_text(text) : gui::caption(text); };
    if (symbol && ui.kind == ControlKind::String) shown = symbol_text(c.shown);
    switch (ui.kind) {
    case ControlKind::Prompt:
        static_cast<QLabel*>(wdg)->setText(caption(d.text));
        static_cast<QLabel*>(wdg)->setAlignment(horizontal(d.align) | Qt::AlignVCenter);
        break;
    case ControlKind::String:
        static_cast<QLabel*>(wdg)->setText(shown);
        static_cast<QLabel*>(wdg)->setAlignment(horizontal(d.align) | Qt::AlignVCenter);
        break;
    case ControlKind::Entry: {
        auto* e = static_cast<EntryEdit*>(wdg);
        e->setAlignment(horizontal(d.align) | Qt::AlignVCenter);
        // Setting the same text again would move the cursor and drop the selection.
        if (e->text() != shown) e->setText(shown);
        // From here on the field counts as unchanged, so commit sends just what is typed after
        // this point.
        e->setModified(false);
        e->setReadOnly(d.readonly);
        e->setEchoMode(d.password ? QLineEdit::Password : QLineEdit::Normal);
        if (c.picture && c.picture->kind() == Picture::Kind::String && c.picture->width() > 0)
            e->setMaxLength(c.picture->width());
        break;
    }
    case ControlKind::Text: {
        auto* t = static_cast<TextEdit*>(wdg);
        // setPlainText clears the undo history and the cursor's place, so it is kept for a text
        // that really differs.
        if (t->toPlainText() != shown) t->setPlainText(shown);
        QTextOption option = t->document()->defaultTextOption();
        if (option.alignment() != horizontal(d.align)) {
            option.setAlignment(horizontal(d.align));
            t->document()->setDefaultTextOption(option);
        }
        t->modified = false;
        t->setReadOnly(d.readonly);
        break;
    }
    case ControlKind::Spin: {
        auto* s = static_cast<SpinEdit*>(wdg);
        s->setAlignment(horizontal(d.align) | Qt::AlignVCenter);
        if (s->editor()->text() != shown) s->editor()->setText(shown);
        s->editor()->setModified(false);
        s->setReadOnly(d.readonly);
        break;
    }
    case ControlKind::Check: {
        auto* b = static_cast<QCheckBox*>(wdg);
        b->setText(caption(d.text));
        // The model holds a check box's value as text; whatever is not "1" shows as unchecked.
        b->setChecked(c.shown == "1");
        mark_shown_only(b, d.readonly);
        break;
    }
    case ControlKind::Option: case ControlKind::Group:
        static_cast<QGroupBox*>(wdg)->setTitle(caption(d.text));
        if (ui.kind == ControlKind::Option)
            for (int r = 1; r <= w_->count(); ++r)
                if (ctl(r).def.kind == ControlKind::Radio && ctl(r).def.parent == n) dirty_controls.push_back(r);
        break;
    case ControlKind::Radio: {
        auto* r = static_cast<QRadioButton*>(wdg);
        r->setText(caption(d.text));
        // The Option stores the position of the chosen radio button among its existing ones, not
        // the control number. With radios 5, 6 and 8, a selection of 3 checks control 8. `mine`
        // stays 0 for one that does not exist, and the test for it keeps that from matching an
        // Option with nothing selected.
        int k = 0, mine = 0;
        for (int t = 1; t <= w_->count(); ++t)
            if (ctl(t).def.kind == ControlKind::Radio && ctl(t).def.parent == d.parent && ctl(t).exists) {
                ++k;
                if (t == n) mine = k;
            }
        r->setChecked(w_->has(d.parent) && ctl(d.parent).selected == mine && mine > 0);
        // A read-only Option makes its radio buttons read-only too, whatever they say themselves.
        mark_shown_only(r, d.readonly || (w_->has(d.parent) && ctl(d.parent).def.readonly));
        break;
    }
    case ControlKind::Button: {
        auto* b = static_cast<QPushButton*>(wdg);
        QIcon icon = d.icon.empty() ? QIcon() : icon_named(d.icon);
        // An icon-only button whose picture is missing shows its tip.
        b->setText(caption(!d.text.empty() || !icon.isNull() || d.icon.empty() ? d.text : d.tip));
        b->setIcon(icon);
        b->setFlat(d.flat);
        b->setDefault(d.default_button);
        break;
    }
    case ControlKind::List:
        static_cast<ListView*>(wdg)->refresh();
        break;
    case ControlKind::DropList: case ControlKind::Combo: {
        auto* cb = static_cast<QComboBox*>(wdg);
        std::string items;
        std::vector<std::string> list;
        if (d.rows) {
            for (int r = 1; r <= d.rows->rows(); ++r) list.push_back(d.rows->text(r, 1));
        } else {
            list = split_choices(d.text);
        }
        // Joins the items into one string to compare with what the widget was last filled with.
        // The separator after each item keeps a single "ab" apart from "a" followed by "b".
        for (auto& s : list) items += s + '\x1f';
        // Refilling clears the choice and the edit text, so it is done when the items differ and
        // not at each refresh.
        if (items != ui.items) {
            ui.items = items;
            cb->clear();
            for (auto& s : list) cb->addItem(qs(s));
        }
        // The model's 0, for nothing chosen, becomes -1, which is Qt's index for no item.
        cb->setCurrentIndex(c.selected - 1);
        // A combo's value may be missing from its list, so the text is set after the index, which
        // would otherwise overwrite it.
        if (cb->isEditable() && cb->currentText() != shown) cb->setEditText(shown);
        if (cb->lineEdit()) cb->lineEdit()->setReadOnly(d.readonly);
        mark_shown_only(cb, d.readonly);
        if (cb->maxVisibleItems() != (d.drop > 0 ? d.drop : 10)) cb->setMaxVisibleItems(d.drop > 0 ? d.drop : 10);
        break;
    }
    case ControlKind::Sheet: {
        auto* s = static_cast<SheetWidget*>(wdg);
        // A sheet with nothing selected shows its first tab, the same reading of 0 that
        // reachable() uses; the two must agree or the tab and the controls shown would differ.
        int want = (c.selected > 0 ? c.selected : 1) - 1;
        if (want < s->bar->count() && s->bar->currentIndex() != want) s->bar->setCurrentIndex(want);
        break;
    }
    case ControlKind::Line: {
        auto* f = static_cast<QFrame*>(wdg);
        // The longer side gives the direction; equal sides make a horizontal line.
        f->setFrameShape(c.pos.w >= c.pos.h ? QFrame::HLine : QFrame::VLine);
        break;
    }
    case ControlKind::Image: {
        auto* a = static_cast<ClickArea*>(wdg);
        // Compared before a->file is updated below, so the file is opened to read its size when
        // the name changes and not at every refresh.
        if (a->file != d.text && !d.text.empty() && c.natural_w == 0 && c.natural_h == 0) {
            // A picture file the model has no reader for: its size as read here.
            QSize natural = QImageReader(qs(d.text)).size();
            if (natural.isValid()) w_->user_image_size(n, natural.width(), natural.height());
        }
        a->file = d.text;
        a->display_w = c.display_w > 0 ? layout::to_px_x(font_, c.display_w) : 0;
        a->display_h = c.display_h > 0 ? layout::to_px_y(font_, c.display_h) : 0;
        a->hpos = layout::to_px_x(font_, c.hpos);
        a->vpos = layout::to_px_y(font_, c.vpos);
        if (c.display_w > 0 && c.display_h > 0)
            a->set_scroll(c.display_w, c.display_h, c.pos.w, c.pos.h, c.hpos, c.vpos);
        else a->set_scroll(0, 0, 0, 0, 0, 0);
        a->update();
        break;
    }
    case ControlKind::Progress:
        static_cast<QProgressBar*>(wdg)->setValue(c.progress);
        break;
    default:
        break;
    }
}

void WindowView::apply_focus(int n) {
    if (n <= 0) return;
    QWidget* wdg = control_widget(n);
    // A control on a tab that is not chosen, or hidden in another way, is passed over, and the
    // focus stays where it is.
    if (!wdg || !wdg->isVisibleTo(top_)) return;
    if (auto* sp = dynamic_cast<SpinEdit*>(wdg)) sp->setFocus(Qt::OtherFocusReason);
    else wdg->setFocus(Qt::OtherFocusReason);
}

// Brings the window forward on screen without telling the model; activated_by_user does that part.
// A minimised window is restored first.
void WindowView::activate() {
    if (!top_) return;
    forget_hover();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top_)) {
        if (sub->isMinimized()) sub->showNormal();
        if (sub->mdiArea()) sub->mdiArea()->setActiveSubWindow(sub);
        // Also when it was the active one already: a window it waits on
        // may have come over it meanwhile.
        sub->raise();
    } else {
        if (top_->isMinimized()) top_->showNormal();
        top_->raise();
        top_->activateWindow();
    }
}

void WindowView::repaint_now() {
    if (top_ && top_->isVisible()) top_->repaint();
}

void WindowView::arrange(StdAction what) {
    // Only a frame has an MDI area, so in other windows these actions do nothing.
    if (!mdi_) return;
    switch (what) {
    case StdAction::Cascade: mdi_->cascadeSubWindows(); break;
    case StdAction::Tile: mdi_->tileSubWindows(); break;
    case StdAction::ArrangeIcons: {
        // Minimised windows in a row along the bottom of the area.
        int x = 0;
        int bottom = mdi_->viewport()->height();
        for (auto* sub : mdi_->subWindowList()) {
            if (!sub->isMinimized()) continue;
            // Each one is put to the right of the last: with widths of 150 they stand at 0, 150
            // and 300.
            sub->move(x, bottom - sub->height());
            x += sub->width();
        }
        break;
    }
    default: break;
    }
}

// Cuts the view off from a window that is going away while the widgets may still exist. The tests
// for a null w_ in input, apply, commit and the watchers then turn late events into nothing.
void WindowView::detach() { w_ = nullptr; }

// Takes the widgets down, at once or when control returns to the event loop; the latter is needed
// when the call comes from inside one of these widgets' own handlers. Watchers go first, so hiding
// the window does not reach the model. A second call finds top_ null and returns.
void WindowView::destroy(bool now) {
    drop_watchers();
    if (!top_) return;
    top_->hide();
    // Taken out of the area first, so the area no longer counts it among its windows or owns it
    // when it is deleted.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(top_); sub && sub->mdiArea()) sub->mdiArea()->removeSubWindow(sub);
    // Worked out before anything is deleted. It is true for a frame's canvas, which has no parent;
    // a canvas inside a Body goes with its parent, and one that is top_ itself must not be deleted
    // twice.
    bool own_canvas = canvas_ && canvas_.data() != top_.data() && !canvas_->parentWidget();
    if (now) {
        delete top_.data();
        if (own_canvas) delete canvas_.data();
    } else {
        top_->deleteLater();
        if (own_canvas) canvas_->deleteLater();
    }
    top_ = nullptr;
    canvas_ = nullptr;
    controls_.clear();
}

// Input.

void WindowView::input(int control, std::function<std::string(Window&)> f) {
    // The common way in for a person's acts. It drops what comes from the view's own updates
    // (applying), what arrives while the model is already being pumped, and what comes after
    // detach().
    if (fe_.applying || fe_.in_pump || !w_) return;
    // What was typed into the field being left counts first, as when it
    // loses the focus.
    if (typing_ > 0 && typing_ != control) {
        // commit resets typing_ before it calls input again, so this does not recurse further.
        // That inner call pumps as well, and the window may be detached by the time it returns.
        commit(typing_);
        if (!w_) return;
    }
    std::string err = f(*w_);
    // The widget shows the model again, whether the input was taken or not.
    if (control > 0) dirty_controls.push_back(control);
    QtFrontEnd& self = fe_.self;
    self.pump();  // may close this window; nothing below touches it
}

// Offers a key to the model and returns true if it was used, in which case the widget must not see
// it. Called by Watcher and, for lists, through the list's key hook.
bool WindowView::window_key(int control, QKeyEvent* e) {
    if (!w_ || fe_.applying || fe_.in_pump) return false;
    int code = key_code(*e);
    if (!code) return false;
    // The low byte is the key and the bits above it are modifiers. Shift is left out of `mods`, so
    // Shift+Tab counts as moving between controls just as Tab does.
    int plain = code & 0xFF;
    bool mods = code & (key::Ctrl | key::Alt);
    bool fkey = e->key() >= Qt::Key_F1 && e->key() <= Qt::Key_F12;
    if (plain == key::Tab && !mods) return false;  // moving between controls
    ControlKind kind = control > 0 && w_->has(control) ? ctl(control).def.kind : ControlKind::Prompt;
    if (control > 0 && is_editor(kind)) {
        bool enter = plain == key::Enter;
        if (!mods && !fkey && !enter && plain != key::Esc) return false;  // typing
        // In a Text control plain Enter starts a new line; Ctrl+Enter goes on to the window.
        if (enter && kind == ControlKind::Text && !mods) return false;
        // Pressing Enter leaves the focus in the field, so the typed value must be handed over
        // here for what the key sets off to work with it. If the commit ended the window, the key
        // counts as used.
        if (enter) commit(control);
        if (!w_) return true;
    }
    char ch = key_char(*e);
    // An empty string means that the key was taken; a text is the reason it was not.
    std::string err = w_->user_key(control, code, ch);
    // A keypad key nothing asked for does what the main keyboard's would.
    if (!err.empty() && key::main_of_pad(code) != code) err = w_->user_key(control, key::main_of_pad(code), ch);
    if (!err.empty() && !mods) err = scroll_picture(key::main_of_pad(code));
    if (!err.empty()) return false;
    fe_.self.pump();
    return true;
}

// Arrow keys the window does not take scroll a picture shown larger than
// its control, as its scroll bars do.
std::string WindowView::scroll_picture(int code) {
    // Any text returned means that the key was not used, which window_key checks in the same way
    // as the result of user_key.
    if (code != key::Left && code != key::Right && code != key::Up && code != key::Down) return "not an arrow key";
    for (int n = 1; n <= w_->count(); ++n) {
        const Control& c = ctl(n);
        if (c.def.kind != ControlKind::Image || !reachable(n) || c.def.text.empty()) continue;
        const bool across = code == key::Left || code == key::Right;
        // How far the picture reaches beyond the control in the key's direction. Zero or less
        // means there is nothing to scroll that way, and the search goes on to the next image.
        const int room = across ? c.display_w - c.pos.w : c.display_h - c.pos.h;
        if (room <= 0) continue;
        // A tenth of the control's size, but at least 1: a control 200 wide moves by 20, while one
        // 5 wide would get 0 and stand still. Left and Up count downwards.
        const int step =
            std::max(1, (across ? c.pos.w : c.pos.h) / 10) * (code == key::Left || code == key::Up ? -1 : 1);
        std::string err = w_->user_scroll_image(n, across ? c.hpos + step : c.hpos, across ? c.vpos : c.vpos + step);
        w_->sync();
        return err;
    }
    return "no picture to scroll";
}

// Hands a field's typed text to the model, if it was typed into since the model last showed its
// value there. Enter, leaving the field and input can all ask for the same text; after the first,
// apply_control has cleared the modified state and the others send nothing.
void WindowView::commit(int control) {
    if (!w_ || fe_.applying || fe_.in_pump || !w_->has(control)) return;
    QWidget* wdg = control_widget(control);
    QString text;
    bool changed = false;
    // Entry fields are found as QLineEdit. TextEdit and SpinEdit declare no Q_OBJECT, so
    // qobject_cast cannot tell them apart and dynamic_cast is used for them.
    if (auto* e = qobject_cast<QLineEdit*>(wdg)) {
        changed = e->isModified();
        text = e->text();
    } else if (auto* t = dynamic_cast<TextEdit*>(wdg)) {
        changed = t->modified;
        text = t->toPlainText();
    } else if (auto* s = dynamic_cast<SpinEdit*>(wdg)) {
        changed = s->editor()->isModified();
        text = s->editor()->text();
    } else if (auto* cb = qobject_cast<QComboBox*>(wdg); cb && cb->lineEdit()) {
        changed = cb->lineEdit()->isModified();
        text = cb->lineEdit()->text();
    }
    // Cleared even when nothing changed, so input does not come back for this field.
    if (typing_ == control) typing_ = 0;
    if (!changed) return;
    std::string typed = cp_lossy(text);
    input(control, [control, typed](Window& w) { return w.user_type(control, typed); });
}

// A refusal's reason goes as soon as the field holds a value it takes, not
// only once the field is left; the value itself still counts on leaving.
void WindowView::editing(int control, const QString& text) {
    if (!w_ || fe_.applying || fe_.in_pump || !fe_.rt) return;
    // With no notice or refusal on display there is nothing to take away, so most keystrokes end
    // here without asking the model.
    if (fe_.rt->notice().empty() && w_->refusal().empty()) return;
    w_->user_editing(control, cp_lossy(text));
    if (!fe_.rt->notice().empty() || !w_->refusal().empty()) return;
    apply_status();
    // The reason can stand in this window's zone and in the frame's, so both are refreshed.
    if (WindowView* f = fe_.frame_view(); f && f != this) f->apply_status();
}

// True when the text is exactly what a pattern picture gives for zero, that is, an entry showing
// its bare pattern with no value in it.
bool WindowView::shows_blank_pattern(int control, const QString& text) const {
    if (!w_ || !w_->has(control)) return false;
    const auto& pic = ctl(control).picture;
    return pic && pic->kind() == Picture::Kind::Pattern && text == qs(format(*pic, 0.0));
}

void WindowView::resized() {
    if (!w_ || fe_.applying || is_frame() || !canvas_) return;
    // A resize that came from the model ends here, as the canvas already has the size the model's
    // rectangle works out to.
    if (canvas_->size() == size_of(w_->rect())) return;
    const auto& base = fonts::dialog_base(font_);
    // Turns pixels back into the model's units, a quarter of the base width and an eighth of the
    // base height. With a base of 6 by 13, a canvas of 300 by 260 becomes 200 by 160.
    int du_w = static_cast<int>(std::lround(canvas_->width() * 4.0 / base.cx));
    int du_h = static_cast<int>(std::lround(canvas_->height() * 8.0 / base.cy));
    Rect r = w_->rect();
    // Several pixel sizes round to the same units, so a small drag may leave the model's size as
    // it was and need no input.
    if (du_w == r.w && du_h == r.h) return;
    input(0, [du_w, du_h, this](Window& w) {
        w.user_resize(du_w, du_h);
        // Records the model's new rectangle as already shown. Otherwise apply_window would see a
        // change and set the canvas back to the rounded size while the person is still dragging.
        shown_rect_ = w.rect();
        return std::string();
    });
}

void WindowView::closing_by_user() {
    // Asks the model; the widgets stay as they are until it decides, and a typed field is
    // committed first.
    input(0, [](Window& w) { return w.user_close(); });
}

void WindowView::activated_by_user() {
    forget_hover();
    input(0, [](Window& w) {
        w.user_activate();
        return std::string();
    });
}

// Called when the window's state changed on screen. It tells the model directly, without input, so
// nothing is committed or pumped. minimised_ is updated along with it, which keeps apply_window
// from answering with the same change.
void WindowView::minimised_by_user(bool on) {
    if (!w_ || fe_.applying || on == w_->minimised()) return;
    minimised_ = on;
    w_->set_minimised(on);
}

}  // namespace rt::gui
