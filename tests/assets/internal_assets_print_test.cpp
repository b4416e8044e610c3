// The internal asset number report printed from its preview into a PDF file
// through the Qt page printer under the offscreen platform.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/reports.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/tempdir.h"

namespace {

// Returns all that the command writes to standard output, read in blocks until fread gives zero.
// The exit status is dropped and a popen that fails gives an empty string, so a caller sees a
// failure only as missing text.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(InternalAssetsReport, PrintInThePreviewWritesThePagesToThePdfFile) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    // Static because Qt keeps referring to argc and argv for as long as the application object
    // lives, and that object is not deleted here.
    static int argc = 1;
    static char name[] = "internal_assets_print_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);

    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    services::TableUses uses{&FILESTUP, &FILEINAS};
    rt::table(FILESTUP).clear();
    STP->CMPNAME = "Harbour Office";
    rt::table(FILESTUP).add();
    // Forty entries: i = 1 makes 5001 and NODE-101, i = 40 makes 5040 and NODE-140. The search at
    // the end looks for both ends of this range.
    for (int i = 1; i <= 40; ++i) {
        rt::table(FILEINAS).clear();
        INA->INASSET = 5000 + i;
        INA->ASSETID = i;
        INA->DEVNAME = "NODE-" + std::to_string(100 + i);
        INA->DEVTYPE = "Workstation";
        rt::table(FILEINAS).add();
    }
    const std::string pdf = (ws.path() / "internal.pdf").string();
    rt::gui::PagePrinter printer;
    printer.set_output_file(pdf);
    // Installed by address, so the printer is declared outside the block below and outlives the
    // driver that prints through it.
    rt::report::set_current_printer(&printer);
    {
        rt::testing::Driver d;
        d.start(PRTINAST);
        d.advance(std::chrono::milliseconds(10));
        ASSERT_TRUE(d.has_window("Report Preview"));
        d.window("Report Preview").press(reportpreview::PRINTBUTTON);
        EXPECT_TRUE(d.titles().empty());
    }
    rt::report::set_current_printer(nullptr);
    // The lone dash sends the extracted text to standard output, where run_cmd collects it. Error
    // output is discarded, so an unreadable PDF shows up as the strings not being found.
    const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const char* seen : {"Internal Assets Number Report", "Harbour Office", "NODE-101", "5040", "NODE-140"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
}

}  // namespace
