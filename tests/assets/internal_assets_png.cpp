// The internal asset number register as a person sees it: internal_assets_png
// <dir> opens the list and its view form on the Qt front end (under Xvfb)
// and saves internal-list.png and internal-form.png, then prints the report
// and paints its first page into internal-report.png.
#include <QApplication>
#include <QDir>
#include <QTest>

#include <chrono>
#include <cstdio>

#include "asset_forms/internal_assets.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/list_reports.h"
#include "tests/support/png_printer.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

// Makes three pictures: the asset list, its view form, and the first page of the printed report.
// seed() stores a company name and 24 assets, then closes both tables. The screens run on the Qt
// front end inside a block of their own, and the report runs afterwards on the headless driver
// with a printer that paints to a PNG file. The exit code is 0 only when the windows and the page
// were all saved.
void seed() {
    rt::Table& stp = rt::table(FILESTUP);
    stp.create();
    stp.open();
    stp.clear();
    STP->CMPNAME = "Harbour Office";
    stp.add();
    rt::Table& t = rt::table(FILEINAS);
    t.create();
    t.open();
    const char* types[] = {"Workstation", "Printer", "Server", "Monitor"};
    const char* customers[] = {"Ada Moss", "Ben Hale", "", "Cy Ames"};
    for (int i = 1; i <= 24; ++i) {
        t.clear();
        // Multiplication and remainder go left to right: i = 13 gives 1481 and i = 14 gives 1018.
        // The 24 numbers are distinct, but their order is not the order of insertion.
        INA->INASSET = 1000 + i * 37 % 500;
        INA->ASSETID = 100 + i;
        char name[16];
        std::snprintf(name, sizeof name, "DEV-%02d", i);
        INA->DEVNAME = name;
        // The same i % 4 picks type and customer, so the Server rows, at i = 2, 6 and so on, have
        // an empty customer name.
        INA->DEVTYPE = types[i % 4];
        INA->MODEL = i % 3 ? "Desk 200" : "Tower 500";
        INA->MAKE = "Acme Systems";
        INA->SERIALID = std::string("SN-") + name;
        INA->CNAME = customers[i % 4];
        INA->DNAME = i % 2 ? "Finance" : "Library";
        t.add();
    }
    t.close();
    stp.close();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    dir.mkpath(".");
    testsupport::TempWorkspace ws;
    seed();
    bool ok = true;
    {
        rt::gui::QtFrontEnd fe;
        fe.start(UPDINAST);
        QTest::qWait(300);
        rt::Window* list = testsupport::find_window(fe, "Internal Asset Number Database");
        ok &= testsupport::save_window(fe, list, dir, "internal-list.png");
        if (list) QTest::mouseClick(fe.control_widget(*list, 3), Qt::LeftButton);  // View
        QTest::qWait(300);
        rt::Window* form = testsupport::find_window(fe, "Viewing Internal Assets # Database");
        ok &= testsupport::save_window(fe, form, dir, "internal-form.png");
        if (form) QTest::mouseClick(fe.control_widget(*form, 22), Qt::LeftButton);  // Cancel
        QTest::qWait(100);
        // Closes the list so that UPDINAST can end before the block destroys the front end.
        if (list) QTest::mouseClick(fe.control_widget(*list, 10), Qt::LeftButton);  // Close
        QTest::qWait(100);
    }
    // Set up before the report starts, so that it is in place when the pages are printed.
    testsupport::PngPrinter printer({dir.filePath("internal-report.png").toStdString()});
    {
        rt::testing::Driver d;
        d.start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTINAST")); });
        d.advance(std::chrono::milliseconds(10));
        // If the report stops at its preview, this press is what sends it to the printer.
        if (d.has_window("Report Preview")) d.window("Report Preview").press(reportpreview::PRINTBUTTON);
    }
    std::printf("%s internal-report.png\n", printer.saved ? "saved" : "could not save");
    // Read as (ok && printer.saved) ? 0 : 1, since && binds tighter than the conditional.
    return ok && printer.saved ? 0 : 1;
}
