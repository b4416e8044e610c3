// notify on the desktop: one check, at most one pop-up, then the end.
#include "notify/notify.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"

int main(int argc, char** argv) {
    notify::init();
    rt::prepare_databases();
    rt::gui::run(argc, argv, notify::MAIN);
    return 0;
}
