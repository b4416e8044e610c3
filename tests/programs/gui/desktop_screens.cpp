// Pictures of the desktop as a person meets it, on a real X server with a
// window manager (run under Xvfb and openbox by CTest): the help at each
// program's contents, the workstation form opened over its register, the
// frame's status bar saying why a typed date was refused, the customer form
// still on top after a click on its list, a phone number typed after a click
// into its blank field, the help page made for that form, and the report
// preview at 100 %. Saved as PNG files into the directory given; fails when a
// window is missing, when the frame reaches past the screen, or when a click
// on a list leaves its form behind.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/describe.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/help_window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/gui/qt_util.h"
#include "tests/programs/gui/vlmasset_gui.h"

namespace {

bool save(QWidget* w, const QDir& dir, const char* name) {
    if (!w) {
        std::fprintf(stderr, "no window for %s\n", name);
        return false;
    }
    const QString path = dir.filePath(name);
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "could not save", path.toLocal8Bit().constData());
    return ok;
}

// The whole screen, window manager's frames included.
bool screen(const QDir& dir, const char* name) {
    QScreen* s = QGuiApplication::primaryScreen();
    const QString path = dir.filePath(name);
    const bool ok = s && s->grabWindow(0).save(path);
    std::printf("%s %s\n", ok ? "saved" : "could not save", path.toLocal8Bit().constData());
    return ok;
}

// A menu item of a window of its own (the preview's), by its text.
QAction* item_of(QWidget* window, const QString& text) {
    if (window)
        for (QAction* a : window->findChildren<QAction*>())
            if (a->text() == text) return a;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    vlmgui::fresh_data(dir);
    if (const std::string failed = vlmgui::seed(60, true); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    bool ok = true;

    // The help each program opens at its contents.
    for (const char* program : {"vlmasset", "vlmservc", "vlmadmin", "vlmsystm", "vlmdespt"}) {
        rt::gui::HelpWindow help(rt::gui::help_folder("VLMGUIDE.HLP"), nullptr);
        help.resize(900, 560);
        help.show_topic(program);
        help.show();
        QTest::qWait(300);
        ok &= save(&help, dir, ("help-" + std::string(program) + ".png").c_str());
    }

    rt::gui::QtFrontEnd fe;
    if (const std::string failed = vlmgui::start_signed_on(fe); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    QMainWindow* frame = fe.frame();
    // The frame uses the screen, the window manager's title bar and borders
    // included: none of it, the status bar least, lies past the screen.
    QTest::qWait(1200);
    if (frame) {
        const QRect room = frame->screen()->availableGeometry(), outer = frame->frameGeometry();
        if (!room.contains(outer)) {
            std::fprintf(stderr, "the frame at %d,%d %dx%d reaches past the screen's room %dx%d\n", outer.x(),
                         outer.y(), outer.width(), outer.height(), room.width(), room.height());
            ok = false;
        }
    }
    if (frame) frame->resize(1120, 720);
    rt::Window* list = vlmgui::open(fe, {"Hardware", "Workstations"}, vlmgui::kWorkstations);
    if (!list) {
        std::fprintf(stderr, "the register did not open\n");
        return 1;
    }

    // The form opens below its register's title.
    QTest::mouseClick(fe.control_widget(*list, vlmgui::list::Change), Qt::LeftButton);
    rt::Window* form = nullptr;
    vlmgui::wait_until([&] { return (form = vlmgui::titled(fe, vlmgui::kWorkstationForm)) != nullptr; });
    QTest::qWait(400);
    ok &= form != nullptr;
    ok &= screen(dir, "child-over-parent.png");

    // A date that does not exist is refused, and the status bar says why.
    if (form) {
        auto* install = qobject_cast<QLineEdit*>(fe.control_widget(*form, 10));
        if (install) {
            install->setFocus();
            install->selectAll();
            QTest::keyClicks(install, "2/30/26");
            vlmgui::leave(install);
        }
        QTest::qWait(300);
        ok &= save(frame, dir, "form-refusal.png");
    }

    // A click on the customer list while its form is open: the form stays
    // on top of it, the one that takes input.
    constexpr const char* kCustomers = "Update Customer Database";  // the list's title and its form's
    if (rt::Window* customers = vlmgui::open(fe, {"Databases", "Customer Database"}, kCustomers)) {
        QTest::mouseClick(fe.control_widget(*customers, 2), Qt::LeftButton);  // Insert
        rt::Window* customer = nullptr;
        vlmgui::wait_until([&] {
            for (rt::Window* w : fe.runtime().windows())
                if (w != customers && w->def().title == kCustomers) customer = w;
            return customer != nullptr;
        });
        QTest::qWait(400);
        auto* clicked = fe.window_widget(*customers);
        if (customer && clicked) {
            // The frame takes the click as a person's would reach it: active.
            frame->activateWindow();
            if (!QTest::qWaitForWindowActive(frame, 2000)) std::fprintf(stderr, "the frame did not become active\n");
            const int title = clicked->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, clicked);
            QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(clicked->width() / 3, title / 2));
            QTest::qWait(600);
            if (fe.runtime().active_window() != customer) {
                std::fprintf(stderr, "a click on the customer list left its form behind\n");
                ok = false;
            }
            ok &= screen(dir, "customer-form-over-clicked-list.png");
            // The phone clicked into and typed, formatted once left; then the
            // page F1 would make for the form, naming how it is reached.
            int phone_at = 0;
            for (int n = 1; n < customer->count() && !phone_at; ++n)
                if (customer->control(n).def.text == "Phone:") phone_at = n + 1;
            if (auto* phone = qobject_cast<QLineEdit*>(fe.control_widget(*customer, phone_at))) {
                QTest::mouseClick(phone, Qt::LeftButton, {}, QPoint(phone->width() / 2, phone->height() / 2));
                QTest::keyClicks(phone, "6035550199");
                vlmgui::leave(phone);
            }
            QTest::qWait(300);
            ok &= save(fe.window_widget(*customer), dir, "phone-typed-after-click.png");
            rt::gui::HelpWindow help(rt::gui::help_folder("VLMGUIDE.HLP"), nullptr);
            help.resize(900, 560);
            help.show_page(rt::gui::qs(customer->def().title), rt::gui::qs(rt::window_page(*customer)));
            help.show();
            QTest::qWait(300);
            ok &= save(&help, dir, "help-made-page.png");
        } else {
            std::fprintf(stderr, "the customer form did not open\n");
            ok = false;
        }
    } else {
        std::fprintf(stderr, "the customer list did not open\n");
        ok = false;
    }

    // The preview of a report, zoomed to 100 %.
    rt::Window* preview = vlmgui::open(fe, {"Reports", "Hardware Reports", "Workstation By Name"}, "Report Preview", 20000);
    QWidget* shown = preview ? fe.window_widget(*preview) : nullptr;
    if (QAction* zoom = item_of(shown, "&100 Percent")) {
        zoom->trigger();
        QTest::qWait(600);
    } else {
        std::fprintf(stderr, "no preview or no 100 %% zoom\n");
        ok = false;
    }
    ok &= screen(dir, "preview-100.png");
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}
