// vlmsystm on the desktop.
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"

int main(int argc, char** argv) {
    vlmsystm::init();
    rt::prepare_databases();  // the owner key is derived while the desktop front end starts
    return rt::gui::run(argc, argv, vlmsystm::_main);
}
