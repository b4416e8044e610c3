// A discovered client's printed profile as PNG, for a person to look at:
// profile_page_png <file.png> prints a workstation with two monitors and a
// printer headless and paints the page.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <string>

#include "asset_forms/asset_forms.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

// Stores one record in whichever asset table is given. Fields are reached by name because the
// tables share most of them but each has its own name field. The fixed WKSID gives the peripherals
// the same client id as the workstation.
void add(const rt::TableDecl& d, int id, const char* name_field, const char* name, const char* model) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    t.field("ASSETID").set(id);
    t.field(name_field).set(name);
    t.field("WKSID").set("CLIENT-0042");
    t.field("MODEL").set(model);
    t.field("MAKE").set("Acme Devices");
    t.field("VNAME").set("Parts Depot");
    // Id 7 gives SN-32977 here and a cost of 875 below.
    t.field("SERIALID").set(std::string("SN-") + std::to_string(4711 * id));
    t.field("COST").set(125.0 * id);
    // Odd ids get an internal number, 21 becoming 9021; even ones such as 22 get 0, so the page
    // shows both cases.
    t.field("INASSET").set(id % 2 ? 9000 + id : 0);
    t.field("CUSTNAME").set("Ada Moss");
    t.field("DEPTNAME").set("Finance");
    // The address is packed with three digits for each part: id 7 gives 10000001007, that is
    // 10.0.1.7.
    if (d.field("IPADDRESS")) t.field("IPADDRESS").set(10000001000.0 + id);
    t.add();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: profile_page_png <file.png>\n");
        return 2;
    }
    // Made absolute before the workspace exists, so a relative argument is resolved against the
    // directory the program was started in.
    const std::string out = std::filesystem::absolute(argv[1]).string();
    QGuiApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::PngPrinter printer({out});
    // An empty procedure takes the software list's place, so only the profile is printed.
    static const services::Procedure software[] = {{"PRTCLNTSW", [] {}}};
    static const services::Registry registry({software}, {});
    services::install(registry);
    {
        rt::testing::Driver d;
        add(FILEWKST, 7, "WKSNAME", "PC-ADA", "Desk Tower 300");
        add(FILEMNTR, 21, "MTRNAME", "MON-LEFT", "Flat 24");
        add(FILEMNTR, 22, "MTRNAME", "MON-RIGHT", "Flat 24");
        add(FILEPRTR, 31, "PRTNAME", "PRT-DESK", "Laser 9");
        // No modem or device is stored, but both tables exist and are open when the profile runs.
        for (const rt::TableDecl* t : {&FILEMODM, &FILEDEVC}) {
            rt::table(*t).create();
            rt::table(*t).open();
        }
        COMPNAME = "Harbour Services";
        d.start([] {
            rt::Table& w = rt::table(FILEWKST);
            w.clear();
            // Steps to the first record, the only workstation stored, because the profile is
            // started from the record in the buffer and the globals copied from it.
            w.set();
            w.next();
            CLIENTID = WKS->WKSID;
            CLIENTHLD = WKS->WKSNAME;
            ASTYHOLD = 8;
            PRTASPRF();
        });
    }
    std::printf("%s %s\n", printer.saved ? "wrote" : "failed to write", out.c_str());
    return printer.saved ? 0 : 1;
}
