/*
 * Shows the runtime's windows, dialogs and boxes with Qt and passes timers and answers back to it.
 * Most callbacks from the runtime mark a view dirty or queue work, and wake() schedules pump().
 * pump() runs the program's threads in rounds and calls flush() after each to bring the widgets in
 * line with the model. Requests become non-modal widgets held in `shown` by id until answer()
 * hands the result over and pumps again. in_pump and applying keep pump() from being entered
 * twice. run() ties this to Qt's event loop.
 */
#include "runtime/gui/qt_front_end.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFileDialog>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "runtime/core/describe.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/layout.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/help_window.h"
#include "runtime/gui/icons.h"
#include "runtime/gui/impl.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/gui/qt_util.h"
#include "runtime/gui/widgets.h"

namespace rt::gui {
namespace {

constexpr int kRoundsPerPump = 64;  // then the event loop gets its turn

struct ButtonMap {
    int model;
    QMessageBox::StandardButton qt;
};
// Used in both directions by show_request: to add a button for each bit set in the request, and to
// turn the clicked button back into the model's value.
constexpr ButtonMap kButtons[] = {
    {button::Ok, QMessageBox::Ok},         {button::Yes, QMessageBox::Yes},
    {button::No, QMessageBox::No},         {button::Abort, QMessageBox::Abort},
    {button::Retry, QMessageBox::Retry},   {button::Ignore, QMessageBox::Ignore},
    {button::Cancel, QMessageBox::Cancel}, {button::Help, QMessageBox::Help},
};

QString qt_filter(const std::string& filter) {
    // "Text File|*.TXT|All Files|*.*" -> "Text File (*.TXT);;All Files (*.*)"
    QStringList parts = qs(filter).split('|');
    QStringList out;
    // Takes the parts in pairs; a last name without a pattern is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns by spaces: "*.BMP;*.GIF" becomes "*.BMP *.GIF".
        patterns.replace(';', ' ');
        out << parts[i] + " (" + patterns + ")";
    }
    return out.join(";;");
}

// A box as wide as its title needs. A window manager cuts a title its title
// bar cannot hold, and a box sizes itself by its text: its title bar holds
// the title in a bold face beside the box's icon and buttons (five of the
// bar's height leave room for them). Never wider than the screen.
class TitledBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* e) override {
        // The base class goes first, because its layout sets the width that widen() compares with.
        QMessageBox::showEvent(e);
        widen();
    }
    // The box sizes itself again at each layout request.
    bool event(QEvent* e) override {
        const bool done = QMessageBox::event(e);
        if (e->type() == QEvent::LayoutRequest) widen();
        return done;
    }

private:
    void widen() {
        if (!isVisible()) return;
        QFont face = QApplication::font("QMdiSubWindowTitleBar");
        face.setBold(true);
        const int bar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        int need = QFontMetrics(face).horizontalAdvance(windowTitle()) + 5 * bar;
        if (const QScreen* s = screen()) need = std::min(need, s->availableGeometry().width());
        // Grows the box but never narrows it. With a bar of 24 and a title of 400 pixels the need
        // is 520: a box 350 wide becomes 520, one of 600 stays. A fixed size is set because
        // QMessageBox fixes its own.
        if (need > width()) setFixedSize(need, height());
    }
};

}  // namespace

QtFrontEnd::Impl::Impl(QtFrontEnd& s) : self(s) {
    // Fires once for the nearest due time; pump() arms it again for the next one.
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &context, [this] {
        if (!rt) return;
        rt->fire_due();
        self.pump();
    });
}

QtFrontEnd::Impl::~Impl() {
    // The order matters: open boxes and help go first, then the views are detached, the runtime
    // ends, and last the views destroy their widgets. The runtime must go while the views still
    // exist, since its threads may call back while they unwind.
    timer.stop();
    for (auto& [id, w] : shown)
        if (w) delete w.data();
    shown.clear();
    delete help.data();
    // The views let go of their windows before the threads unwind them.
    applying = true;
    for (auto& v : views) v->detach();
    for (auto& v : closing) v->detach();
    rt.reset();
    // Latest opened first, so a window goes before the older ones that may hold it.
    for (auto it = views.rbegin(); it != views.rend(); ++it) (*it)->destroy(true);
    for (auto& v : closing) v->destroy(true);
    graveyard.clear();
}

// Views waiting in `closing` are not searched, so a window that has closed answers null and
// callers have to test for it.
WindowView* QtFrontEnd::Impl::find(const Window* w) const {
    for (auto& v : views)
        if (v->window() == w) return v.get();
    return nullptr;
}

// A frame counts once its widgets are built, because callers use them right away.
WindowView* QtFrontEnd::Impl::frame_view() const {
    for (auto& v : views)
        if (v->is_frame() && v->built()) return v.get();
    return nullptr;
}

// Over the asking thread's own window when that is a window of its own,
// else over the frame.
QWidget* QtFrontEnd::Impl::dialog_parent(int thread) const {
    QWidget* parent = nullptr;
    for (auto& v : views)
        if (v->window() && v->window()->thread() == thread && v->built()) parent = v->top();
    if (parent && parent->isWindow()) return parent;
    auto* f = frame_view();
    return f ? f->top() : parent;
}

// Many calls within one turn lead to a single pump, which runs from the event loop and not inside
// the caller. The flag drops before pump(), so a wake during the pump can schedule the next one.
void QtFrontEnd::Impl::schedule() {
    if (scheduled) return;
    scheduled = true;
    QTimer::singleShot(0, &context, [this] {
        scheduled = false;
        self.pump();
    });
}

void QtFrontEnd::Impl::arm_timer() {
    if (!rt || rt->stopped()) {
        timer.stop();
        return;
    }
    auto due = rt->next_due();
    if (!due) {
        timer.stop();
        return;
    }
    // An overdue time gives 0 and fires on the next turn of the loop.
    auto wait = std::max<std::int64_t>(0, *due - rt->now());
    // The cap of one day, 86,400,000 ms, keeps the wait within an int; 30 days would be
    // 2,592,000,000 and not fit. When the timer fires early, pump() just arms it again.
    timer.start(static_cast<int>(std::min<std::int64_t>(wait, 24 * 3600 * 1000)));
}

// Brings the widgets in line with the model, in this order: closed views go, open ones are built
// and updated, then arranging, activation and the status line. Requests come last, because
// dialog_parent needs built views.
void QtFrontEnd::Impl::flush(bool with_requests) {
    // The old value is put back at the end, not false, so a flush inside another, or during
    // teardown, does not lift the guard too early.
    bool was = applying;
    applying = true;
    // Closed views stay allocated: a widget being deleted later may still
    // hold its view.
    for (auto& v : closing) {
        v->destroy();
        graveyard.push_back(std::move(v));
    }
    closing.clear();
    if (rt)
        for (Window* w : rt->windows()) {
            WindowView* v = find(w);
            if (!v) continue;
            // A new view is built here and not in window_opened, which runs on a procedure thread.
            if (!v->built()) v->build();
            v->apply();
        }
    // Without a frame the queued arrangements are dropped.
    for (StdAction a : arranges)
        if (auto* f = frame_view()) f->arrange(a);
    arranges.clear();
    // The list is emptied before the loop, so an activation queued meanwhile waits for the next
    // flush.
    auto acts = std::move(activations);
    activations.clear();
    // After a close the keyboard has to go to the window the model now calls active. It is added
    // last and so wins over earlier activations.
    if (closed_some && rt && rt->active_window()) acts.push_back(rt->active_window());
    closed_some = false;
    for (const Window* w : acts)
        if (auto* v = find(w)) v->activate();
    if (auto* f = frame_view()) f->apply_status();
    applying = was;
    // Runs with the guard restored. Rounds in the middle of a pump and redisplay() pass false, so
    // their requests stay queued.
    if (with_requests) {
        while (!requests.empty()) {
            Request r = requests.front();
            // Taken off the queue before it is shown, so a nested flush cannot show it twice.
            requests.pop_front();
            show_request(r);
        }
    }
}

// The first text found wins: the runtime's notice, the window's refusal, the focused control's
// text, then the window's own. With the frame itself active there is just the notice.
std::string QtFrontEnd::Impl::active_status() const {
    if (rt && !rt->notice().empty()) return rt->notice();
    Window* w = rt ? rt->active_window() : nullptr;
    if (!w || (w->def().flags & MdiFrame)) return {};
    if (!w->refusal().empty()) return w->refusal();
    int f = w->focus();
    if (f > 0 && w->has(f)) {
        const auto& c = static_cast<const Window*>(w)->control(f);
        if (!c.def.status_text.empty()) return c.def.status_text;
    }
    return w->def().status_text;
}

void QtFrontEnd::Impl::hover(const std::string& text) {
    if (auto* f = frame_view()) f->show_hover(text);
}

void QtFrontEnd::Impl::answer(int id, Answer a) {
    // Removed before the pump, so the request no longer counts as open when the program goes on.
    // The widget deletes itself on closing.
    shown.erase(id);
    if (!rt) return;
    rt->answer(id, std::move(a));
    // Pumps at once, so the thread that asked goes on without waiting for a timer.
    self.pump();
}

// A box or dialog comes to the front and takes the keyboard; once it has
// gone, the window it was asked over has the keyboard again (without a
// window manager nothing else would give it back), unless another window
// has taken it meanwhile.
void QtFrontEnd::Impl::present(QWidget* request, QWidget* over) {
    // The window beneath may be gone before the box is; the QPointer then reads null.
    QPointer<QWidget> back(over);
    QObject::connect(request, &QObject::destroyed, &context, [back] {
        if (back && back->isVisible() && !QApplication::activeWindow()) {
            back->raise();
            back->activateWindow();
        }
    });
    request->show();
    request->raise();
    request->activateWindow();
}

void QtFrontEnd::Impl::show_request(const Request& r) {
    QWidget* parent = dialog_parent(r.thread);
    // Copied for the handlers below, since r no longer exists when the user answers.
    int id = r.id;
    switch (r.kind) {
    case Request::Kind::Message: {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        switch (r.icon) {
        case Icon::Question: icon = QMessageBox::Question; break;
        case Icon::Exclamation: icon = QMessageBox::Warning; break;
        case Icon::Information: icon = QMessageBox::Information; break;
        default: break;
        }
        auto* box = new TitledBox(icon, qs(r.title), qs(r.text), QMessageBox::NoButton, parent);
        if (QIcon themed = box_icon(r.icon); !themed.isNull())
            box->setIconPixmap(themed.pixmap(box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box)));
        box->setWindowModality(Qt::NonModal);  // modality is per thread, by the model
        // The widget frees itself when closed; `shown` watches it through a QPointer that turns
        // null.
        box->setAttribute(Qt::WA_DeleteOnClose);
        for (const auto& b : kButtons)
            if (r.buttons & b.model) {
                QAbstractButton* qb = box->addButton(b.qt);
                if (b.model == r.default_button) box->setDefaultButton(static_cast<QPushButton*>(qb));
            }
        QObject::connect(box, &QMessageBox::buttonClicked, &context, [this, id, box](QAbstractButton* qb) {
            Answer a;
            a.ok = true;
            for (const auto& b : kButtons)
                if (box->standardButton(qb) == b.qt) a.button = b.model;
            answer(id, a);
        });
        shown[id] = box;
        present(box, parent);
        break;
    }
    case Request::Kind::Popup: {
        auto* menu = new QMenu(parent);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Shared by the handlers, which outlive this call. 0 stands for nothing chosen, so an item
        // numbered 0 would read as a cancel.
        auto chosen = std::make_shared<int>(0);
        for (const auto& item : r.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(caption(item.text));
            a->setEnabled(item.enabled);
            if (item.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            int number = item.number;
            QObject::connect(a, &QAction::triggered, &context, [chosen, number] { *chosen = number; });
        }
        // The chosen item is known only after the menu has hidden.
        QObject::connect(menu, &QMenu::aboutToHide, &context, [this, id, chosen] {
            // Qt emits aboutToHide before triggered, so reading the number here would still give
            // 0. The zero timer lets triggered run first.
            QTimer::singleShot(0, &context, [this, id, chosen] {
                Answer a;
                a.ok = *chosen != 0;
                a.item = *chosen;
                answer(id, a);
            });
        });
        shown[id] = menu;
        // popup() returns at once, unlike exec(), so no second event loop runs inside the pump.
        menu->popup(QCursor::pos());
        break;
    }
    case Request::Kind::SaveFile: case Request::Kind::OpenFile: {
        auto* dlg = new QFileDialog(parent, qs(r.title), QString(), qt_filter(r.filter));
        dlg->setOption(QFileDialog::DontUseNativeDialog);
        dlg->setWindowModality(Qt::NonModal);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        bool save = r.kind == Request::Kind::SaveFile;
        dlg->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!r.file.empty()) dlg->selectFile(qs(r.file));
        // finished comes for a cancel as well, so the waiting thread gets its answer either way.
        QObject::connect(dlg, &QFileDialog::finished, &context, [this, id, dlg](int result) {
            Answer a;
            if (result == QDialog::Accepted && !dlg->selectedFiles().isEmpty()) {
                // A name the code page cannot hold is refused like a cancel.
                if (auto f = cp(dlg->selectedFiles().first())) {
                    a.ok = true;
                    a.file = *f;
                } else {
                    QApplication::beep();
                }
            }
            answer(id, a);
        });
        shown[id] = dlg;
        present(dlg, parent);
        break;
    }
    case Request::Kind::PrinterSetup: {
        // Without a native printer (no print system) the print dialog's own
        // set-up stands in: it also offers printing to a PDF file.
        QDialog* dlg = nullptr;
        // Both dialogs work on the current printer itself, so the choice stays for later jobs and
        // the answer carries just ok.
        if (self.printer().outputFormat() == QPrinter::NativeFormat) dlg = new QPageSetupDialog(&self.printer(), parent);
        else dlg = new QPrintDialog(&self.printer(), parent);
        dlg->setWindowTitle(qs(r.title));
        dlg->setWindowModality(Qt::NonModal);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dlg, &QDialog::finished, &context, [this, id](int result) {
            Answer a;
            a.ok = result == QDialog::Accepted;
            answer(id, a);
        });
        shown[id] = dlg;
        present(dlg, parent);
        break;
    }
    case Request::Kind::PrinterSelect: {
        // The choice is the job's, not the current printer's: the dialog
        // works on a printer of its own.
        auto chosen = std::make_shared<QPrinter>(QPrinter::HighResolution);
        select_device(*chosen, r.printer);  // else the desktop's default
        chosen->setCopyCount(std::max(1, r.copies));
        auto* dlg = new QPrintDialog(chosen.get(), parent);
        if (!r.title.empty()) dlg->setWindowTitle(qs(r.title));
        dlg->setWindowModality(Qt::NonModal);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        // The dialog holds a bare pointer to the printer; the copy of `chosen` in this handler
        // keeps it alive until the dialog is gone.
        QObject::connect(dlg, &QDialog::finished, &context, [this, id, chosen](int result) {
            Answer a;
            a.ok = result == QDialog::Accepted;
            // Filled in after a cancel too, so ok has to be looked at first. The name has the form
            // select_device takes.
            a.printer = device_name_of(*chosen);
            a.copies = chosen->copyCount();
            answer(id, a);
        });
        shown[id] = dlg;
        present(dlg, parent);
        break;
    }
    }
}

QtFrontEnd::QtFrontEnd() : impl_(std::make_unique<Impl>(*this)) {
    impl_->rt = std::make_unique<Runtime>(*this);
    impl_->printer = std::make_unique<PagePrinter>();
    rt::report::set_current_printer(impl_->printer.get());
    // The program may go on with no window open; program_ended() and program_stopped() end the
    // process instead.
    QApplication::setQuitOnLastWindowClosed(false);
    name_controls_by_their_labels();
    // The model keeps a list's horizontal scroll bar's room: as high as this style draws it.
    layout::set_scroll_bar_px(QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    QClipboard* cb = QGuiApplication::clipboard();
    // Seeds the copy with what is there already; the signal below reports later changes alone.
    impl_->clip = cp_lossy(cb->text());
    QObject::connect(cb, &QClipboard::dataChanged, &impl_->context,
                     [this, cb] { impl_->clip = cp_lossy(cb->text()); });
}

QtFrontEnd::~QtFrontEnd() {
    // Runs before impl_ is destroyed, so no pointer to a dead printer stays registered. One
    // registered by somebody else is left alone.
    if (rt::report::current_printer() == impl_->printer.get()) rt::report::set_current_printer(nullptr);
}

Runtime& QtFrontEnd::runtime() { return *impl_->rt; }

void QtFrontEnd::start(std::function<void()> first) {
    impl_->rt->start_program(std::move(first));
    pump();
}

void QtFrontEnd::pump() {
    auto& m = *impl_;
    // A nested call is dropped: either the running pump goes on with its rounds or the flush is
    // still changing widgets.
    if (m.in_pump || m.applying || !m.rt) return;
    m.in_pump = true;
    // Each run_once is one round, and its changes are shown before the next. The loop ends when
    // there is nothing left to run.
    for (int round = 0; m.rt->run_once(); ++round) {
        // flush() raises applying, which keeps pump() out while in_pump is down.
        m.in_pump = false;
        m.flush(false);
        m.in_pump = true;
        // After the 64th round with threads still ready, the rest is left to a scheduled pump, so
        // that painting and input get a turn.
        if (round + 1 >= kRoundsPerPump && m.rt->has_ready()) {
            m.schedule();
            break;
        }
    }
    m.in_pump = false;
    // Requests are shown here, once per pump. The timer is armed afterwards, when the rounds have
    // settled what is due next.
    m.flush(true);
    m.arm_timer();
}

QMainWindow* QtFrontEnd::frame() const {
    auto* f = impl_->frame_view();
    return f ? qobject_cast<QMainWindow*>(f->top()) : nullptr;
}

QWidget* QtFrontEnd::window_widget(const Window& w) const {
    auto* v = impl_->find(&w);
    return v ? v->top() : nullptr;
}

QWidget* QtFrontEnd::control_widget(const Window& w, int control) const {
    auto* v = impl_->find(&w);
    return v ? v->control_widget(control) : nullptr;
}

std::vector<int> QtFrontEnd::open_requests() const {
    std::vector<int> out;
    // A request whose widget has been destroyed is left out, even if its entry remains.
    for (auto& [id, w] : impl_->shown)
        if (w) out.push_back(id);
    return out;
}

QWidget* QtFrontEnd::request_widget(int request) const {
    auto it = impl_->shown.find(request);
    return it == impl_->shown.end() ? nullptr : it->second.data();
}

QPrinter& QtFrontEnd::printer() { return impl_->printer->qprinter(); }

// FrontEnd: called from the procedure threads. Nothing here touches a widget
// except redisplay(); the changes are applied once the threads wait.

void QtFrontEnd::window_opened(Window& w) {
    // A second call for the same window adds no second view.
    if (!impl_->find(&w)) impl_->views.push_back(std::make_unique<WindowView>(*impl_, w));
    wake();
}

void QtFrontEnd::window_closed(Window& w) {
    auto& views = impl_->views;
    for (auto it = views.begin(); it != views.end(); ++it) {
        if ((*it)->window() != &w) continue;
        (*it)->detach();
        // The view is only parked here; flush() destroys its widgets on the main stack.
        impl_->closing.push_back(std::move(*it));
        views.erase(it);
        break;
    }
    // The queue holds bare pointers; one left behind could match a later window at the same
    // address.
    impl_->activations.erase(std::remove(impl_->activations.begin(), impl_->activations.end(), &w),
                             impl_->activations.end());
    impl_->closed_some = true;
    wake();
}

void QtFrontEnd::window_changed(Window& w) {
    // No wake is needed: a change made during a round is applied by the flush that follows it.
    if (auto* v = impl_->find(&w)) v->dirty_window = true;
}

void QtFrontEnd::control_changed(Window& w, int control) {
    if (auto* v = impl_->find(&w)) v->dirty_controls.push_back(control);
}

void QtFrontEnd::focus_changed(Window& w, int control) {
    if (auto* v = impl_->find(&w)) v->dirty_focus = control;
}

void QtFrontEnd::redisplay(Window& w) {
    // During a long step: show the model now, paint, deliver no input.
    impl_->flush(false);
    if (auto* v = impl_->find(&w)) v->repaint_now();
}

void QtFrontEnd::activate(Window& w) {
    impl_->activations.push_back(&w);
    wake();
}

void QtFrontEnd::request(const Request& r) {
    // A copy is queued, as the caller's request may not outlive this call.
    impl_->requests.push_back(r);
    wake();
}

void QtFrontEnd::beep(int, int) {
    ++beeps_;
    QApplication::beep();
}

void QtFrontEnd::busy(bool on) {
    if (on) QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

bool QtFrontEnd::run_program(const std::string& path, const Environment& env) {
    return spawn_detached(path, env);
}

void QtFrontEnd::help(const std::string& file, const std::string& keyword, StdAction what) {
    if (file.empty()) return;
    const auto folder = help_folder(file);
    // One help window serves one folder. For another folder it is deleted, the QPointer turns
    // null, and the next test builds a new one.
    if (impl_->help && impl_->help->property("rt_folder").toString().toStdString() != folder.string())
        delete impl_->help;
    if (!impl_->help) {
        impl_->help = new HelpWindow(folder, frame());
        impl_->help->setProperty("rt_folder", QString::fromStdString(folder.string()));
    }
    HelpWindow* h = impl_->help;
    switch (what) {
    case StdAction::HelpContents: h->show_contents(); break;
    case StdAction::HelpSearch: h->show_search(); break;
    case StdAction::HelpOnHelp: h->show_how_to_use(); break;
    default: {
        // A window whose help names no page of the document shows one of its own.
        const Window* active = Runtime::current() ? Runtime::current()->active_window() : nullptr;
        if (!h->has_topic(keyword) && active && active->def().title == keyword)
            h->show_page(qs(keyword), qs(window_page(*active)));
        else
            h->show_topic(keyword);
        break;
    }
    }
    // show() would leave a minimized window minimized.
    if (h->isMinimized()) h->showNormal();
    h->show();
    h->raise();
    h->activateWindow();
}

HelpWindow* QtFrontEnd::help_window() const { return impl_->help; }

void QtFrontEnd::arrange(StdAction what) {
    impl_->arranges.push_back(what);
    wake();
}

// Reading another program's clipboard can wait on the display server, so it
// is read on the main stack whenever it changes; a procedure gets the copy.
std::string QtFrontEnd::clipboard() { return impl_->clip; }

void QtFrontEnd::set_clipboard(const std::string& text) {
    // Set at once, so a procedure that reads straight after writing gets its own text.
    impl_->clip = text;
    QGuiApplication::clipboard()->setText(qs(text));
}

// Just a zero timer is started, so the work happens later on the main stack.
void QtFrontEnd::wake() { impl_->schedule(); }

void QtFrontEnd::program_stopped(const std::string& message) {
    stopped_ = true;
    impl_->timer.stop();
    // Above the program's windows, titled with the program's name.
    QMainWindow* parent = frame();
    auto* box = new TitledBox(QMessageBox::Critical,
                                parent ? parent->windowTitle() : QGuiApplication::applicationDisplayName(), qs(message),
                                QMessageBox::Ok, parent);
    if (QIcon themed = icon_named("BOX:STOP"); !themed.isNull())
        box->setIconPixmap(themed.pixmap(box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box)));
    // Inside a stopped runtime the event loop lives on, so the box below is non-blocking. In the
    // other case exec() holds the caller until the user has read it.
    if (!impl_->rt || !impl_->rt->stopped()) {
        // Stopped outside a procedure thread, on the main stack: the process
        // ends as soon as this returns.
        box->exec();
        delete box;
        return;
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Ends the event loop, so run() returns 1.
    QObject::connect(box, &QMessageBox::finished, &impl_->context, [] { QCoreApplication::exit(1); });
    // Kept among the open requests, so teardown deletes it too.
    impl_->shown[-1] = box;
    box->show();
    box->raise();
    box->activateWindow();
}

void QtFrontEnd::program_ended() {
    ended_ = true;
    // Deferred to the next turn of the loop, since this is called from within the running program.
    // A program that ends before the loop has started is caught by ended() in run().
    QTimer::singleShot(0, &impl_->context, [] { QCoreApplication::exit(0); });
}

namespace {

std::string g_program;

// Without a display Qt gives up with advice about reinstalling; the user is
// told what is missing instead.
void no_desktop(QtMsgType type, const QMessageLogContext&, const QString& text) {
    // Swallowed here, because the fatal message that follows prints the clearer text.
    if (text.contains("could not connect to display") || text.contains("Could not load the Qt platform plugin")) return;
    if (type == QtFatalMsg && text.contains("platform plugin")) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s needs a graphical desktop, and none could be reached (DISPLAY is %s). Start it from a "
                     "desktop session, or under Xvfb (xvfb-run %s).\n",
                     g_program.c_str(), display && *display ? display : "not set", g_program.c_str());
        std::fflush(stderr);
        // Leaves at once with status 1; returning would let Qt abort the process after a fatal
        // message.
        std::_Exit(1);
    }
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

}  // namespace

int run(int argc, char** argv, std::function<void()> first) {
    // Set before the handler is installed, because the handler prints it.
    g_program = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "the program";
    qInstallMessageHandler(no_desktop);
    QApplication app(argc, argv);
    // The special handler covers just the construction of QApplication, where a missing display
    // shows up; afterwards Qt's own is back.
    qInstallMessageHandler(nullptr);
    // Declared after app so that it is destroyed first: its widgets need a living QApplication.
    QtFrontEnd fe;
    fe.start(std::move(first));
    // start() pumps, so a short program may be over before the event loop begins.
    if (fe.ended()) return 0;
    return QApplication::exec();
}

}  // namespace rt::gui
