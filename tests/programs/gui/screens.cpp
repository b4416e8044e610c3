// Screenshots of vlmasset on a real X server (run under Xvfb by CTest): the
// frame with the workstation register and the IP address list, the register,
// the workstation form and a message box, saved as PNG files into the
// directory given, for a person to look at. Fails when a window is missing.
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/list_view.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/programs/gui/vlmasset_gui.h"

namespace {

bool save(QWidget* w, const QDir& dir, const char* name) {
    if (!w) {
        std::fprintf(stderr, "no window for %s\n", name);
        return false;
    }
    QString path = dir.filePath(name);
    bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "could not save", path.toLocal8Bit().constData());
    return ok;
}

void screen(const QDir& dir, const char* name) {
    if (auto* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(dir.filePath(name));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    vlmgui::fresh_data(dir);
    if (const std::string failed = vlmgui::seed(2000, true); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }

    rt::gui::QtFrontEnd fe;
    if (const std::string failed = vlmgui::start_signed_on(fe); !failed.empty()) {
        std::fprintf(stderr, "%s\n", failed.c_str());
        return 1;
    }
    QMainWindow* frame = fe.frame();
    if (frame) frame->resize(1120, 720);
    rt::Window* list = vlmgui::open(fe, {"Hardware", "Workstations"}, vlmgui::kWorkstations);
    rt::Window* addresses = vlmgui::open(fe, {"Databases", "IP Address Database"}, vlmgui::kAddresses);
    if (!list || !addresses) {
        std::fprintf(stderr, "the lists did not open\n");
        return 1;
    }
    if (QWidget* w = fe.window_widget(*addresses)) w->move(556, 200);
    // The register on top, a few steps down, so the page and the thumb have moved.
    if (QWidget* w = fe.window_widget(*list)) w->move(0, 0);
    auto* view = dynamic_cast<rt::gui::ListView*>(fe.control_widget(*list, vlmgui::list::List));
    view->setFocus();
    for (int k = 0; k < 3; ++k) QTest::keyClick(view, Qt::Key_PageDown);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::qWait(100);
    bool ok = true;
    ok &= save(frame, dir, "frame.png");
    ok &= save(fe.window_widget(*list), dir, "list.png");

    QTest::mouseClick(fe.control_widget(*list, vlmgui::list::Change), Qt::LeftButton);
    rt::Window* form = nullptr;
    vlmgui::wait_until([&] { return (form = vlmgui::titled(fe, vlmgui::kWorkstationForm)) != nullptr; });
    QTest::qWait(200);
    ok &= save(form ? fe.window_widget(*form) : nullptr, dir, "form.png");
    screen(dir, "screen-form.png");
    if (form) QTest::mouseClick(fe.control_widget(*form, vlmgui::form::Exit), Qt::LeftButton);
    vlmgui::wait_until([&] { return !vlmgui::titled(fe, vlmgui::kWorkstationForm); });

    QTest::mouseClick(fe.control_widget(*list, vlmgui::list::Delete), Qt::LeftButton);
    vlmgui::wait_until([&] { return !fe.open_requests().empty(); });
    QTest::qWait(200);
    auto ids = fe.open_requests();
    QWidget* box = ids.empty() ? nullptr : fe.request_widget(ids.front());
    ok &= save(box, dir, "message.png");
    screen(dir, "screen-message.png");
    if (auto* b = qobject_cast<QMessageBox*>(box)) QTest::mouseClick(b->button(QMessageBox::Cancel), Qt::LeftButton);
    QTest::qWait(100);
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}
