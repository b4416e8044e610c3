// One printed page of the customer master listing as PNG, for a person to
// look at: customer_listing_png <file.png> runs PRTCUSTM headless over a few
// customers, prints from the preview and paints the first page.
#include <QGuiApplication>
#include <QImage>

#include <chrono>
#include <cstdio>
#include <string>

#include "admin/listings.h"
#include "tests/support/list_reports.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

}  // namespace

// Fills an empty workspace with a company, five departments and eight customers, runs the customer
// listing under the Driver, and presses the preview's print button so that PngPrinter paints the
// page. The data must be stored before the report starts, and the tables stay in use until it has
// ended. The exit code is 0 when the image was saved, 1 when it was not, and 2 when no file name
// was given.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: customer_listing_png <file.png>\n");
        return 2;
    }
    // Resolved before the workspace exists, so a relative name refers to the caller's directory.
    const std::string out = std::filesystem::absolute(argv[1]).string();
    QGuiApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    // Declared outside the block, so its result can still be read after the driver has gone.
    testsupport::PngPrinter printer({out});
    {
        rt::testing::Driver d;
        for (const rt::TableDecl* t : {&FILESTUP, &FILEDEPT, &FILECSDB}) services::take_use(*t);
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        STP->CMPNAME = "Harbour Services";
        stp.add();
        const char* departments[] = {"Sales", "Finance", "Legal", "Engineering", "Support"};
        for (int i = 0; i < 5; ++i) {
            rt::Table& dep = rt::table(FILEDEPT);
            dep.clear();
            DEP->DNUM = i + 1;
            DEP->DNAME = departments[i];
            dep.add();
        }
        const char* names[] = {"Gomez", "Harper", "Ito", "Okafor", "Lindqvist", "Abara", "Berg", "Chen"};
        int i = 0;
        for (const char* name : names) {
            rt::Table& c = rt::table(FILECSDB);
            c.clear();
            CDB->CNUM = ++i;
            CDB->CNAME = name;
            // `i` was already raised for CNUM, so it runs from 1 to 8. The sixth customer, Abara,
            // gets 0; the seventh and eighth get departments 1 and 2.
            CDB->DNUM = i % 6;  // one in six has no department
            // The ten-digit number does not fit into 32 bits, so it is computed and passed as a
            // 64-bit value.
            rt::field(CDB.CPHONE).set(static_cast<std::int64_t>(3125550100LL + i));
            c.add();
        }
        d.start([] { ui::run(testsupport::row(admin::listings(), "PRTCUSTM")); });
        d.advance(std::chrono::milliseconds(10));
        if (d.has_window("Report Preview")) d.window("Report Preview").press(reportpreview::PRINTBUTTON);
        // Releases the tables in the reverse of the order in which they were taken.
        for (const rt::TableDecl* t : {&FILECSDB, &FILEDEPT, &FILESTUP}) services::release_use(*t);
    }
    std::printf("%s %s\n", printer.saved ? "wrote" : "failed to write", out.c_str());
    return printer.saved ? 0 : 1;
}
