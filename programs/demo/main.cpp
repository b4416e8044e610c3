// vlmdemo: the window model on the desktop, until vlmasset takes its place.
#include "programs/demo/demo.h"
#include "runtime/gui/qt_front_end.h"

int main(int argc, char** argv) { return rt::gui::run(argc, argv, demo::frame); }
