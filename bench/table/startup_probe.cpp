// vlmasset started as its entry point starts it, on the desktop front end,
// for the start-up bench: once the sign-on's OK can be pressed (the window
// shown, OK enabled, no thread with work left, so the data is checked) it
// writes that moment, its processor time and its key derivations to the
// descriptor its first argument names, and ends.
#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "common/services/signon.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/table.h"

namespace {

bool ok_pressable(rt::gui::QtFrontEnd& fe) {
    rt::Runtime& r = fe.runtime();
    if (r.has_ready()) return false;
    for (rt::Window* w : r.windows()) {
        if (w->def().title != services::logon::kTitle) continue;
        QWidget* shown = fe.window_widget(*w);
        if (!shown || !shown->isVisible()) return false;
        for (QPushButton* b : shown->findChildren<QPushButton*>())
            if (b->text().remove('&') == "OK" && b->isEnabled() && b->isVisible()) return true;
    }
    return false;
}

void report(int fd) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    const double figures[3] = {
        static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9,
        static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
            static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e6,
        static_cast<double>(rt::crypt::derivations())};
    (void)!write(fd, figures, sizeof figures);
}

}  // namespace

int main(int argc, char** argv) {
    const int fd = argc > 1 ? std::atoi(argv[1]) : -1;
    vlmasset_init();
    rt::prepare_databases();
    QApplication app(argc, argv);
    rt::gui::QtFrontEnd fe;
    fe.start(_main);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!ok_pressable(fe)) return;
        report(fd);
        _exit(0);
    });
    poll.start(1);
    return QApplication::exec();
}
