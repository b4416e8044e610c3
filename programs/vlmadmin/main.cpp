// vlmadmin on the desktop.
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/core/arguments.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"

int main(int argc, char** argv) {
    if (const int rc = rt::args::check(argc, argv, rt::args::desktop("vlmadmin")); rc >= 0) return rc;
    vlmadmin::init();
    rt::prepare_databases();  // the owner key is derived while the desktop front end starts
    return rt::gui::run(argc, argv, vlmadmin::_main);
}
