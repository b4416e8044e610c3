// Asset reports printed into a PDF file through the Qt page printer under
// the offscreen platform: the internal asset numbers from their preview, a
// department's workstations straight from their driver.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "desk/desk_pages.h"
#include "assets/reports.h"
#include "assets/workstation_reports.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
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

std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

bool ready() {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return false;
    static int argc = 1;
    static char name[] = "assets_print_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    return true;
}

TEST(InternalAssetsReport, PrintInThePreviewWritesThePagesToThePdfFile) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";

    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    services::TableUses uses{&FILESTUP, &FILEINAS};
    rt::table(FILESTUP).clear();
    STP->CMPNAME = "Harbour Office";
    rt::table(FILESTUP).add();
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
    const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const char* seen : {"Internal Assets Number Report", "Harbour Office", "NODE-101", "5040", "NODE-140"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
}

TEST(WorkstationsByDepartment, ADepartmentsPassIsOneJobInThePdfFile) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    {
        services::TableUses uses{&FILESTUP, &FILEDEPT, &FILEWKST};
        rt::table(FILESTUP).clear();
        STP->CMPNAME = "Harbour Office";
        rt::table(FILESTUP).add();
        rt::table(FILEDEPT).clear();
        DEP->DNUM = 4;
        DEP->DNAME = "Finance";
        rt::table(FILEDEPT).add();
        for (int i = 1; i <= 5; ++i) {
            rt::table(FILEWKST).clear();
            WKS->WKSNAME = "DESK-" + std::to_string(i);
            WKS->ASSETID = i;
            WKS->DEPTID = static_cast<std::int16_t>(i <= 3 ? 4 : 5);
            rt::table(FILEWKST).add();
        }
    }
    const std::string pdf = (ws.path() / "department.pdf").string();
    rt::gui::PagePrinter printer;
    printer.set_output_file(pdf);
    rt::report::set_current_printer(&printer);
    {
        rt::testing::Driver d;
        d.start(BLDDPWKST);
        for (int i = 0; i < 20 && !d.titles().empty(); ++i) d.advance(std::chrono::milliseconds(10));
        EXPECT_TRUE(d.titles().empty());
    }
    rt::report::set_current_printer(nullptr);
    const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const char* seen : {"Assets Report By Department", "DESK-1", "DESK-2", "DESK-3"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
    EXPECT_EQ(text.find("DESK-4"), std::string::npos);
}

// An archived ticket's one page, in both programs' layouts.
TEST(ArchivedTicket, EachLayoutPrintsOnePageIntoThePdfFile) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    COMPNAME = "Harbour Office";
    {
        services::TableUses uses{&FILECLPT};
        rt::table(FILECLPT).clear();
        CLP->SUPNUM = 4711;
        CLP->CUSTNAME = "Ada Moss";
        CLP->SUPABST = "Backup of the shared folder fails";
        rt::table(FILECLPT).add();
    }
    SUPTHOLD = 4711;
    for (const assets::PageLook* look : {&assets::kAssetsLook, &assets::kDecisionSupportLook}) {
        const bool assets_look = look == &assets::kAssetsLook;
        const std::string pdf = (ws.path() / (assets_look ? "ticket.pdf" : "ticket-decision.pdf")).string();
        rt::gui::PagePrinter printer;
        printer.set_output_file(pdf);
        rt::report::set_current_printer(&printer);
        {
            rt::testing::Driver d;
            d.start([look] { assets::print_desk_page(assets::DeskPage::ArchivedTicket, *look); });
            EXPECT_TRUE(d.titles().empty());
        }
        rt::report::set_current_printer(nullptr);
        const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
        for (const char* seen : {"Harbour Office", "Archive Systems Support Ticket", "4711", "Ada Moss",
                                 "Backup of the shared folder fails", assets_look ? "Incident:" : "Issue:"})
            EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
        EXPECT_EQ(text.find('\f'), text.rfind('\f')) << "one page";
    }
}

}  // namespace
