// Pictures of the report preview and the report viewer as the Qt front end
// draws them, for a person to look at: viewer_screens <directory> writes PNG
// files there.
#include <QApplication>

#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/screens.h"

// Draws the report preview and then the report viewer, sending each the input of a person and
// taking a picture at each stage. Both run in one start body, so the viewer comes up only when the
// preview's EXIT is pressed, and the inputs have to keep to that order. The page lists and the
// viewer are locals of main, used by reference from the start body, so they are made before it
// runs.
int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);

    viewertest::Pages preview_pages(6), viewer_pages(12);
    TINREPORTVIEWER viewer;
    front.start([&] {
        REPORTPREVIEW(preview_pages.list);
        viewer.DISPLAY(*viewer_pages.run, viewer_pages.list, "Server Assets Report - By Name", "No Zoom", false);
    });
    screens.settle();

    namespace rp = reportpreview;
    screens.shoot("preview-page-1");
    screens.input(screens.top()->user_type(rp::PAGESACROSS, "3"));
    screens.input(screens.top()->user_type(rp::PAGESDOWN, "2"));
    screens.shoot("preview-grid-3x2");
    screens.input(screens.top()->user_press(rp::ZOOM100));
    screens.shoot("preview-zoom-100");
    screens.input(screens.top()->user_press(rp::EXIT));

    namespace tv = tinreportviewer;
    screens.shoot("viewer-page-1");
    screens.input(screens.top()->user_press(tv::CHANGEDISPLAY));
    // In the window CHANGEDISPLAY opens, control 3 takes the pages across, 5 the pages down, and 6
    // confirms. 4 by 3 shows all 12 pages at once.
    screens.input(screens.top()->user_type(3, "4"));
    screens.input(screens.top()->user_type(5, "3"));
    screens.input(screens.top()->user_press(6));
    screens.shoot("viewer-thumbnails-4x3");
    // Item 6, counted from 1, is "Zoom (200%)".
    screens.input(screens.top()->user_choose(tv::ZOOMSTATUS, 6));
    screens.shoot("viewer-zoom-200");
    screens.input(screens.top()->user_press(tv::PRINTBUTTON));
    screens.shoot("viewer-print-options");
    screens.input(screens.top()->user_press(tv::PRINTCANCEL));
    screens.input(screens.top()->user_press(tv::SAVEALL));
    screens.shoot("viewer-save-all");
    screens.input(screens.top()->user_press(tv::SAVECANCEL));
    screens.input(screens.top()->user_press(tv::EXITBUTTON));

    return screens.exit_status();
}
