// The workstations-by-department driver as a person sees it:
// workstation_reports_png <dir> runs BLDDPWKST on the Qt front end (under
// Xvfb), saves its "Processing Request" window while a pass prints, and
// paints the first printed page into department-page.png.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

#include "assets/workstation_reports.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/users.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

// Two departments; the first has enough workstations for its pass to last.
void seed() {
    // Fills a company record, two departments and 1500 workstations, then runs the department
    // report on the Qt front end and takes two pictures. One is a grab of the processing window
    // during a pass, the other the first printed page, painted by PngPrinter. The many rows keep
    // the first pass going long enough for the main loop to catch the window. The workspace must
    // exist before the seeding, and the printer must be made after the front end so that it takes
    // over.
    rt::Table& stp = rt::table(FILESTUP);
    stp.create();
    stp.open();
    stp.clear();
    STP->CMPNAME = "Harbour Office";
    stp.add();
    rt::Table& dep = rt::table(FILEDEPT);
    dep.create();
    dep.open();
    for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}}) {
        dep.clear();
        DEP->DNUM = n;
        DEP->DNAME = name;
        dep.add();
    }
    rt::Table& w = rt::table(FILEWKST);
    w.create();
    w.open();
    // One transaction around all the adds, so the 1500 rows are written together at the commit.
    rt::Transaction tx({&w}, 10);
    const char* customers[] = {"Ada Moss", "Ben Hale", "Cy Ames"};
    for (int i = 1; i <= 1500; ++i) {
        w.clear();
        char name[16];
        std::snprintf(name, sizeof name, "WS-%04d", i);
        WKS->WKSNAME = name;
        WKS->WKSID = name;
        // Every third row is a Tower 500: rows 1 and 2 are Desk 200, row 3 is not.
        WKS->MODEL = i % 3 ? "Desk 200" : "Tower 500";
        WKS->ASSETID = 1000 + i;
        WKS->SERIALID = std::string("SN-") + name;
        WKS->IPADDRESS = 10000001000.0 + i;
        // Every fiftieth row goes to department 2, which gives 30 in Library and 1470 in Finance.
        // The name on the next line uses the same test and must keep doing so.
        WKS->DEPTID = static_cast<std::int16_t>(i % 50 ? 1 : 2);
        WKS->DEPTNAME = i % 50 ? "Finance" : "Library";
        WKS->CUSTNAME = customers[i % 3];
        w.add();
    }
    // A failed commit is reported and the run goes on, so the message on stderr explains an empty
    // report.
    if (!tx.commit()) std::fprintf(stderr, "the fixture was not written: %s\n", rt::table_error_text().c_str());
    for (rt::Table* t : {&w, &dep, &stp}) t->close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    bool shot = false, page = false;
    {
        rt::gui::QtFrontEnd fe;
        testsupport::PngPrinter printer({dir.filePath("department-page.png").toStdString()});  // in place of the front end's
        fe.start(BLDDPWKST);
        QElapsedTimer t;
        t.start();
        // An upper limit of 20 seconds, in case the report does not finish.
        while (t.elapsed() < 20000) {
            rt::Window* w = testsupport::find_window(fe, "Processing Request");
            // Both windows must be up, which means that a pass is printing; after one good picture
            // this is skipped.
            if (!shot && w && testsupport::find_window(fe, "Printing Report")) {
                QTest::qWait(20);
                if (QWidget* widget = fe.window_widget(*w))
                    shot = widget->grab().save(dir.filePath("processing-request.png"));
            }
            // Ends once the processing window is gone. Without a picture it waits at least 2
            // seconds, as the window may not have opened yet.
            if (!w && (shot || t.elapsed() > 2000)) break;
            // Runs the event loop, which lets the windows update between two looks.
            QTest::qWait(5);
        }
        // Read inside the block, while the printer still exists.
        page = printer.saved;
    }
    std::printf("%s processing-request.png\n%s department-page.png\n", shot ? "saved" : "could not save",
                page ? "saved" : "could not save");
    return shot && page ? 0 : 1;
}
