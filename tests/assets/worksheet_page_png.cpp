// One printed server worksheet as PNG, for a person to look at:
// worksheet_page_png <file.png> prints one server worksheet headless and
// paints its page.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

#include "asset_forms/prtasswk.h"
#include "common/dictionary/program_data.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/testing/driver.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: worksheet_page_png <file.png>\n");
        return 2;
    }
    const std::string out = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(std::filesystem::absolute(argv[1]).parent_path());
    QGuiApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::PngPrinter printer({out});
    {
        rt::testing::Driver d;
        COMPNAME = "Harbour Services";
        d.start(PRTASSWK);
        auto w = d.window("Assets Management Worksheets");
        w.press(2);   // Servers
        w.press(13);  // OK
    }
    std::printf("%s %s\n", printer.saved ? "wrote" : "failed to write", out.c_str());
    return printer.saved ? 0 : 1;
}
