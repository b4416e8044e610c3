// One printed page of the workstation list as PNG, for a person to look at:
// report_page_png <file.png> runs PRTWKSTAT headless over a few workstations,
// prints from the preview and paints the first page.
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/list_reports.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

// Stores one workstation through the table's field references; main must have taken FILEWKST into
// use before the first call.
void add(const char* name, const char* model, int asset, const char* serial, double ip, const char* customer,
         const char* department) {
    rt::Table& t = rt::table(FILEWKST);
    t.clear();
    t.field(WKS.WKSNAME).set(name);
    t.field(WKS.MODEL).set(model);
    t.field(WKS.ASSETID).set(asset);
    t.field(WKS.SERIALID).set(serial);
    t.field(WKS.IPADDRESS).set(ip);
    t.field(WKS.CUSTNAME).set(customer);
    t.field(WKS.DEPTNAME).set(department);
    t.add();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: report_page_png <file.png>\n");
        return 2;
    }
    // Made absolute before the temporary workspace exists, so a later change of working directory
    // cannot move the output.
    const std::string out = std::filesystem::absolute(argv[1]).string();
    // Qt needs a QGuiApplication before text can be painted into an image.
    QGuiApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::PngPrinter printer({out});
    {
        // The driver lives only in this block, while the printer outlives it so that its saved
        // flag can be read afterwards.
        rt::testing::Driver d;
        services::take_use(FILESTUP);
        services::take_use(FILEWKST);
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        stp.field(STP.CMPNAME).set("Harbour Services");
        stp.add();
        const char* customers[] = {"Gomez", "Harper", "Ito", "Okafor", "Lindqvist"};
        const char* departments[] = {"Sales", "Finance", "Legal", "Engineering", "Support"};
        for (int i = 1; i <= 18; ++i) {
            char name[16], serial[16], model[24];
            std::snprintf(name, sizeof name, "WS-%03d", i);
            // For i = 1 this is SN004711 and for i = 18 SN084798; the remainder keeps the number
            // to six digits if more rows are added.
            std::snprintf(serial, sizeof serial, "SN%06d", 4711 * i % 999983);
            std::snprintf(model, sizeof model, i % 3 ? "Desk Tower %d" : "Compact %d", 100 + i % 7);
            // Rows 5, 10 and 15 get asset id 0, the others 1000 + i; the address of row 18 is
            // 10001000018, that is 10.1.0.18.
            add(name, model, i % 5 ? 1000 + i : 0, serial, 10001000000.0 + i, customers[i % 5], departments[i % 5]);
        }
        d.start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTWKSTAT")); });
        // The report works from timer events, so the clock has to move before the preview can be
        // there.
        d.advance(std::chrono::milliseconds(10));
        if (d.has_window("Report Preview")) d.window("Report Preview").press(reportpreview::PRINTBUTTON);
        services::release_use(FILEWKST);
        services::release_use(FILESTUP);
    }
    std::printf("%s %s\n", printer.saved ? "wrote" : "failed to write", out.c_str());
    return printer.saved ? 0 : 1;
}
