#pragma once
// Inside the Qt front end: its state and the view of one window. Not for
// procedures or programs.
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"

class QLabel;
class QMdiArea;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QKeyEvent;
class QPrinter;

namespace rt::gui {

class Canvas;
class HelpWindow;
class PagePrinter;

struct ControlUi {
    QWidget* widget = nullptr;   // null for tabs (they live in their sheet's bar)
    ControlKind kind = ControlKind::Prompt;
    std::string items;           // drop lists and combos: the choices shown
};

// Where a window's client area goes so that the window, with the
// decoration its window manager put round it (`frame` around `client`),
// lies within `room`: moved no further than it must be, made smaller only
// where it is larger than the room and never below `smallest`; one that
// still does not fit keeps its title bar's corner in the room.
QRect fit_framed(const QRect& client, const QRect& frame, const QRect& room, QSize smallest);

class WindowView {
public:
    WindowView(QtFrontEnd::Impl& fe, Window& w);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    Window* window() const { return w_; }
    bool is_frame() const;
    bool built() const { return top_ != nullptr; }
    void build();
    void detach();   // the model's window closed: read it no more, take no input
    void destroy(bool now = false);  // hide and delete the widgets (later, unless now)

    bool dirty_window = true;
    std::vector<int> dirty_controls;
    int dirty_focus = -1;
    void apply();

    QWidget* top() const { return top_.data(); }
    QWidget* canvas() const;
    QWidget* control_widget(int n) const;
    QMdiArea* mdi() const { return mdi_; }
    void activate();
    void repaint_now();
    void arrange(StdAction what);
    void show_hover(const std::string& text);  // frame: zone 1 while the pointer is on something
    void forget_hover();  // a child window: the frame's zone 1 shows it, not the pointer's last text
    void apply_status();
    int control_of(const QWidget* widget) const;  // 0 when none

    // Input from the widgets.
    void input(int control, std::function<std::string(Window&)> f);
    bool window_key(int control, QKeyEvent* e);
    void commit(int control);  // an entry's typed text, when changed
    void editing(int control, const QString& text);  // typed, the field not yet left
    // A pattern field showing its blank value ("(000)000-0000"): what is
    // typed there takes the template's place.
    bool shows_blank_pattern(int control, const QString& text) const;
    std::string scroll_picture(int code);  // "" when an arrow key scrolled a picture
    void resized();
    void closing_by_user();
    void activated_by_user();
    void minimised_by_user(bool on);

private:
    void build_chrome();
    int frame_min_width() const;  // menu bar, toolbar and status zones on one line
    void grow_frame_for(QSize child);
    void build_menus(QMenuBar* bar);
    void list_windows(QMenu* menu);
    void build_toolbar(QToolBar* bar);
    void create_control(int n);
    void apply_window();
    void apply_control(int n);
    void apply_visibility();
    void apply_focus(int n);
    bool reachable(int n) const;
    QPoint place_of(const Rect& r) const;
    QSize size_of(const Rect& r) const;
    const Control& ctl(int n) const { return static_cast<const Window*>(w_)->control(n); }

    QtFrontEnd::Impl& fe_;
    Window* w_;
    fonts::Font font_;
    // Guarded: a frame deleted with its child windows leaves them null.
    QPointer<QWidget> top_;         // QMainWindow, QMdiSubWindow or a top-level widget
    QPointer<Canvas> canvas_;       // where the controls are
    QWidget* body_ = nullptr;       // menus, toolbar and status bar around the canvas, when any
    QMdiArea* mdi_ = nullptr;
    QMenuBar* menubar_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QStatusBar* statusbar_ = nullptr;
    std::vector<QLabel*> zones_;
    std::vector<QObject*> menu_actions_;  // by -number - 1: QAction or QMenu
    std::vector<QWidget*> tool_buttons_;
    std::vector<ControlUi> controls_;
    // The controls' event filters point at this view: they go with it, even
    // when the widgets they watch are deleted later.
    std::vector<QPointer<QObject>> watchers_;
    void drop_watchers();
    Rect shown_rect_{-1, -1, -1, -1};
    bool shown_ = false;
    bool minimised_ = false;
    bool usable_ = true;
    std::string hover_;
    int typing_ = 0;  // the field typed into and not yet committed
};

struct QtFrontEnd::Impl {
    explicit Impl(QtFrontEnd& s);
    ~Impl();

    QtFrontEnd& self;
    std::unique_ptr<Runtime> rt;
    std::vector<std::unique_ptr<WindowView>> views;    // in opening order
    std::vector<std::unique_ptr<WindowView>> closing;
    std::vector<std::unique_ptr<WindowView>> graveyard;  // closed and destroyed
    std::deque<Request> requests;                      // asked, not yet shown
    std::map<int, QPointer<QWidget>> shown;            // shown, not yet answered
    std::vector<StdAction> arranges;
    std::vector<const Window*> activations;
    QObject context;
    QTimer timer;
    std::unique_ptr<PagePrinter> printer;  // the current printer
    QPointer<HelpWindow> help;
    std::string clip;  // the clipboard's text, kept in step on the main stack
    bool scheduled = false, in_pump = false, applying = false, closed_some = false;

    WindowView* find(const Window* w) const;
    WindowView* frame_view() const;
    QWidget* dialog_parent(int thread) const;
    void flush(bool with_requests);
    void schedule();
    void arm_timer();
    void show_request(const Request& r);
    void present(QWidget* request, QWidget* over);
    void answer(int id, Answer a);
    void hover(const std::string& text);
    // The status text of the active window's focused control, else of the
    // window itself.
    std::string active_status() const;
};

}  // namespace rt::gui
