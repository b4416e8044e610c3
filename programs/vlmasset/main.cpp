// vlmasset on the desktop.
#include "programs/vlmasset/vlmasset.h"
#include "runtime/gui/qt_front_end.h"

int main(int argc, char** argv) {
    vlmasset_init();
    rt::gui::run(argc, argv, _main);
    return 0;  // whatever way the program ended
}
