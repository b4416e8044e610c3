// vlmasset on the desktop.
#include "programs/vlmasset/vlmasset.h"
#include "runtime/gui/qt_front_end.h"

int main(int argc, char** argv) {
    vlmasset_init();
    return rt::gui::run(argc, argv, _main);
}
