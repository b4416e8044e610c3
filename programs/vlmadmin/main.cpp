// vlmadmin on the desktop.
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"

int main(int argc, char** argv) {
    vlmadmin::init();
    rt::prepare_databases();  // the owner key is derived while the desktop front end starts
    return rt::gui::run(argc, argv, vlmadmin::_main);
}
