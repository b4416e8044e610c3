// The first printed page of the hub profile report as PNG, for a person to
// look at: hub_report_png <file.png> runs PRTPHUB headless over hubs of
// several systems, prints from the preview and paints the first page.
#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <string>

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "config/system_reports.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/list_reports.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

// Fills a scratch workspace with one company row and fourteen hub rows, runs PRTPHUB on the
// headless driver and presses the preview's print button, so that the printer object paints the
// page into the given file. Both tables are taken into use before their rows are added and
// released once the report has run. The exit status is 2 without an argument, 1 when nothing was
// saved and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: hub_report_png <file.png>\n");
        return 2;
    }
    // Resolved before the workspace is set up, so a later change of the current directory cannot
    // move the output.
    const std::string out = std::filesystem::absolute(argv[1]).string();
    QGuiApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::PngPrinter printer({out});
    {
        rt::testing::Driver d;
        services::take_use(FILESTUP);
        services::take_use(FILEPHUB);
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        STP->CMPNAME = "Harbour Services";
        stp.add();
        const char* systems[] = {"Payroll Net", "Campus", "Lab Network"};
        rt::Table& t = rt::table(FILEPHUB);
        for (int i = 1; i <= 14; ++i) {
            t.clear();
            PHB->ASSETID = 100 + i;
            PHB->HUBNAME = "HUB-" + std::to_string(100 + i);
            // The remainder of i by 3 picks model, capacity and system together: hub 3 gives 0, so
            // a core switch of 48 in system 1, Payroll Net; hub 4 gives 1, so 24 and system 2,
            // Campus.
            PHB->MODEL = i % 3 ? "Switch 24" : "Core Switch 48";
            PHB->HUBCAP = static_cast<std::uint8_t>(i % 3 ? 24 : 48);
            PHB->SERIALID = "SN" + std::to_string(4711 * i);
            PHB->SYSID = static_cast<std::int16_t>(i % 3 + 1);
            PHB->SYSNAME = systems[i % 3];
            PHB->LOCATION = i % 2 ? "Floor " + std::to_string(i) : "Second Floor Network Cupboard West Wing";
            t.add();
        }
        d.start([] { ui::run(testsupport::row(config::system_lists(), "PRTPHUB")); });
        d.advance(std::chrono::milliseconds(10));
        if (d.has_window("Report Preview")) d.window("Report Preview").press(reportpreview::PRINTBUTTON);
        services::release_use(FILEPHUB);
        services::release_use(FILESTUP);
    }
    std::printf("%s %s\n", printer.saved ? "wrote" : "failed to write", out.c_str());
    return printer.saved ? 0 : 1;
}
