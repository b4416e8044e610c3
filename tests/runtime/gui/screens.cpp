// Screenshots of the demo on a real X server (run under Xvfb by CTest): the
// frame, a list window, a form and a message box, saved as PNG files into the
// directory given, for a person to look at. Fails when a window is missing.
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cstdio>

#include "programs/demo/demo.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/list_view.h"
#include "runtime/gui/qt_front_end.h"

namespace {

rt::Window* find(rt::gui::QtFrontEnd& fe, const char* title) {
    for (rt::Window* w : fe.runtime().windows())
        if (w->def().title == title) return w;
    return nullptr;
}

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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    demo::make_workstations(100000);
    rt::gui::QtFrontEnd fe;
    fe.start(demo::frame);
    QTest::qWait(300);
    bool ok = true;
    QMainWindow* frame = fe.frame();
    if (frame) frame->resize(1100, 720);
    QTest::qWait(200);
    rt::Window* list = find(fe, demo::kWorkstationsTitle);
    rt::Window* servers = find(fe, demo::kServersTitle);
    if (!list || !servers) {
        std::fprintf(stderr, "the lists did not open\n");
        return 1;
    }
    // A row chosen, a few steps down, so the page and the thumb have moved.
    auto* view = dynamic_cast<rt::gui::ListView*>(fe.control_widget(*list, demo::wks::List));
    view->setFocus();
    for (int k = 0; k < 3; ++k) QTest::keyClick(view, Qt::Key_PageDown);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::qWait(100);
    ok &= save(frame, dir, "frame.png");
    ok &= save(fe.window_widget(*list), dir, "list.png");

    QTest::mouseClick(fe.control_widget(*list, demo::wks::Change), Qt::LeftButton);
    QTest::qWait(200);
    rt::Window* form = find(fe, demo::kFormTitle);
    ok &= save(form ? fe.window_widget(*form) : nullptr, dir, "form.png");
    if (auto* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(dir.filePath("screen-form.png"));
    if (form) QTest::mouseClick(fe.control_widget(*form, demo::form::Cancel), Qt::LeftButton);
    QTest::qWait(100);

    QTest::mouseClick(fe.control_widget(*list, demo::wks::Delete), Qt::LeftButton);
    QTest::qWait(200);
    auto ids = fe.open_requests();
    QWidget* box = ids.empty() ? nullptr : fe.request_widget(ids.front());
    ok &= save(box, dir, "message.png");
    if (auto* s = QGuiApplication::primaryScreen()) s->grabWindow(0).save(dir.filePath("screen-message.png"));
    if (auto* b = qobject_cast<QMessageBox*>(box)) QTest::mouseClick(b->button(QMessageBox::No), Qt::LeftButton);
    QTest::qWait(100);
    return ok ? 0 : 1;
}
