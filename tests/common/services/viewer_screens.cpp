// Pictures of the report preview and the report viewer as the Qt front end
// draws them, for a person to look at: viewer_screens <directory> writes PNG
// files there.
#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <filesystem>
#include <string>

#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "tests/common/services/viewer_fixture.h"

namespace {

rt::gui::QtFrontEnd* fe = nullptr;
std::filesystem::path out;
int failures = 0;

rt::Window* top() {
    auto ws = fe->runtime().windows();
    return ws.empty() ? nullptr : ws.back();
}

void settle() {
    for (int i = 0; i < 5; ++i) {
        fe->pump();
        QApplication::processEvents();
    }
}

void shoot(const std::string& name) {
    settle();
    rt::Window* w = top();
    QWidget* widget = w ? fe->window_widget(*w) : nullptr;
    std::string file = (out / (name + ".png")).string();
    if (!widget || !widget->grab().save(QString::fromStdString(file))) {
        std::fprintf(stderr, "no picture of %s\n", name.c_str());
        ++failures;
        return;
    }
    std::printf("%s: \"%s\"\n", file.c_str(), w->def().title.c_str());
}

void input(const std::string& error) {
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        ++failures;
    }
    settle();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory for the PNG files>\n", argv[0]);
        return 2;
    }
    out = argv[1];
    std::filesystem::create_directories(out);

    QApplication app(argc, argv);
    rt::gui::QtFrontEnd front;
    fe = &front;

    viewertest::Pages preview_pages(6), viewer_pages(12);
    TINREPORTVIEWER viewer;
    front.start([&] {
        REPORTPREVIEW(preview_pages.list);
        viewer.DISPLAY(*viewer_pages.run, viewer_pages.list, "Server Assets Report - By Name", "No Zoom", false);
    });
    settle();

    namespace rp = reportpreview;
    shoot("preview-page-1");
    input(top()->user_type(rp::PAGESACROSS, "3"));
    input(top()->user_type(rp::PAGESDOWN, "2"));
    shoot("preview-grid-3x2");
    input(top()->user_press(rp::ZOOM100));
    shoot("preview-zoom-100");
    input(top()->user_press(rp::EXIT));

    namespace tv = tinreportviewer;
    shoot("viewer-page-1");
    input(top()->user_press(tv::CHANGEDISPLAY));
    input(top()->user_type(3, "4"));
    input(top()->user_type(5, "3"));
    input(top()->user_press(6));
    shoot("viewer-thumbnails-4x3");
    input(top()->user_choose(tv::ZOOMSTATUS, 6));
    shoot("viewer-zoom-200");
    input(top()->user_press(tv::PRINTBUTTON));
    shoot("viewer-print-options");
    input(top()->user_press(tv::PRINTCANCEL));
    input(top()->user_press(tv::SAVEALL));
    shoot("viewer-save-all");
    input(top()->user_press(tv::SAVECANCEL));
    input(top()->user_press(tv::EXITBUTTON));

    fe = nullptr;
    return failures == 0 ? 0 : 1;
}
