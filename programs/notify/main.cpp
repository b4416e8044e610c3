// notify on the desktop: one check, at most one pop-up, then the end.
#include "notify/notify.h"
#include "runtime/core/arguments.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"

int main(int argc, char** argv) {
    if (const int rc = rt::args::check(argc, argv, rt::args::desktop("notify")); rc >= 0) return rc;
    notify::init();
    rt::prepare_databases();
    rt::gui::run(argc, argv, notify::MAIN);
    return 0;
}
