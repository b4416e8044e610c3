// Asset reports printed into a PDF file through the Qt page printer under
// the offscreen platform: the internal asset numbers from their preview, a
// department's workstations straight from their driver.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/workstation_reports.h"
#include "assets/requests/request_reports.h"
#include "common/dictionary/requests.h"
#include "runtime/report/page_image.h"
#include "runtime/report/report.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "desk/desk_pages.h"
#include "inventory_reports/asset_lists.h"
#include "programs/vlmdespt/choices.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

// Returns what the command writes to its standard output. The exit status is dropped and a failed
// popen gives an empty string, so a conversion that goes wrong shows up in the callers as expected
// text that isn't found.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        // pclose waits for the command to end; the loop above has already read up to the end of
        // its output.
        pclose(p);
    }
    return out;
}

// Tells whether a test can run. The tool is looked up first, so a skipped test makes no
// application object; once made, the object is kept for the tests after it.
bool ready() {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) return false;
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so all
    // three variables have to be static rather than locals of this call.
    static int argc = 1;
    static char name[] = "assets_print_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, hence the instance check before creating it.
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
        // The first pass stores 5001 with NODE-101 and the last 5040 with NODE-140, which are the
        // values looked for in the PDF.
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
        d.start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTINAST")); });
        // Gives the report time to come up to its preview, which the next line requires before its
        // button can be pressed.
        d.advance(std::chrono::milliseconds(10));
        ASSERT_TRUE(d.has_window("Report Preview"));
        d.window("Report Preview").press(reportpreview::PRINTBUTTON);
        // Printing from the preview has to end it, leaving no window of the report open.
        EXPECT_TRUE(d.titles().empty());
    }
    rt::report::set_current_printer(nullptr);
    // The final dash sends the text to standard output, where run_cmd reads it; the tool's
    // messages are thrown away.
    const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    // NODE-140 and 5040 both come from the fortieth record, so finding them shows that the list
    // was printed to its end and not just its first page.
    for (const char* seen : {"Internal Assets Number Report", "Harbour Office", "NODE-101", "5040", "NODE-140"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
}

TEST(WorkstationsByDepartment, ADepartmentsPassIsOneJobInThePdfFile) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    {
        // This block ends before the driver starts, so the report runs without the test's own
        // table uses in scope.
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
            // DESK-1 to DESK-3 go to department 4, the only one stored; DESK-4 and DESK-5 go to 5
            // and must stay out of the report.
            WKS->DEPTID = static_cast<std::int16_t>(i <= 3 ? 4 : 5);
            rt::table(FILEWKST).add();
        }
    }
    const std::string pdf = (ws.path() / "department.pdf").string();
    rt::gui::PagePrinter printer;
    printer.set_output_file(pdf);
    // The printer is passed as a pointer to a local object, so it's set back to null below, once
    // the driver is gone and before the object ends.
    rt::report::set_current_printer(&printer);
    {
        rt::testing::Driver d;
        d.start(BLDDPWKST);
        // Waits in steps of 10 ms, at most 20 of them, and stops as soon as no window is open. A
        // report that never ends fails the check below instead of hanging the test.
        for (int i = 0; i < 20 && !d.titles().empty(); ++i) d.advance(std::chrono::milliseconds(10));
        EXPECT_TRUE(d.titles().empty());
    }
    rt::report::set_current_printer(nullptr);
    const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    for (const char* seen : {"Assets Report By Department", "DESK-1", "DESK-2", "DESK-3"})
        EXPECT_NE(text.find(seen), std::string::npos) << seen;
    // Empty output would pass this check too; it counts only because the loop above found the
    // other three names in the same text.
    EXPECT_EQ(text.find("DESK-4"), std::string::npos);
}

// An archived ticket's one page, in both programs' layouts.
TEST(ArchivedTicket, EachLayoutPrintsOnePageIntoThePdfFile) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    // No FILESTUP record is stored in this test, so the company name is set directly.
    COMPNAME = "Harbour Office";
    {
        services::TableUses uses{&FILECLPT};
        rt::table(FILECLPT).clear();
        CLP->SUPNUM = 4711;
        CLP->CUSTNAME = "Ada Moss";
        CLP->SUPABST = "Backup of the shared folder fails";
        rt::table(FILECLPT).add();
    }
    // The same number as the stored SUPNUM. print_desk_page is passed no ticket number, so it's
    // set here before either pass.
    SUPTHOLD = 4711;
    for (const desk::PageLook* look : {&desk::kWithoutResolution, &vlmdespt::Choices::kArchivedPages}) {
        // The looks are told apart by address, not content. The result picks the file name, so the
        // second pass can't read the first one's PDF, and the label expected: Incident: or Issue:.
        const bool assets_look = look == &desk::kWithoutResolution;
        const std::string pdf = (ws.path() / (assets_look ? "ticket.pdf" : "ticket-decision.pdf")).string();
        rt::gui::PagePrinter printer;
        printer.set_output_file(pdf);
        rt::report::set_current_printer(&printer);
        {
            rt::testing::Driver d;
            d.start([look] { desk::print_desk_page(desk::DeskPage::ArchivedTicket, *look); });
            EXPECT_TRUE(d.titles().empty());
        }
        rt::report::set_current_printer(nullptr);
        const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
        for (const char* seen : {"Harbour Office", "Archive Systems Support Ticket", "4711", "Ada Moss",
                                 "Backup of the shared folder fails", assets_look ? "Incident:" : "Issue:"})
            EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
        // pdftotext ends each page with a form feed. With one page the first and last are the
        // same; with two they differ. Text without any would pass as well, but the searches above
        // rule out empty output.
        EXPECT_EQ(text.find('\f'), text.rfind('\f')) << "one page";
    }
}

// Capitals as long as their pictures print whole, narrowed into their boxes:
// in the page image the viewer shows, and in the PDF file the printer writes.
class WholeCapitals : public ::testing::Test {
protected:
    // Prints the row to the PDF file through its preview; the page images'
    // texts, each within its box, as the job had them.
    std::vector<std::string> print(const ui::ListReport& row, const std::string& pdf) {
        // Stands between the preview and the real printer: it collects the job's text items first,
        // then hands the same job on, so both checks look at one print.
        struct Reading : rt::gui::PagePrinter {
            std::vector<std::string> texts;
            bool print(const rt::report::PrintJob& job) override {
                for (const std::string& f : job.pages) {
                    const auto page = rt::report::read_page_file(f);
                    // A page that can't be read is skipped; its texts are then missing from the
                    // result and the callers' checks fail.
                    if (!page) continue;
                    for (const rt::report::PageItem& it : page->items) {
                        if (it.kind != rt::report::PageItem::Kind::Text) continue;
                        texts.push_back(it.text);
                        if (it.clipped) {
                            // One unit over the right edge is allowed: text starting at 100 in a
                            // box ending at 149 may be 50 wide, but not 51.
                            EXPECT_LE(it.x + rt::report::text_width(it.font, it.text), it.clip.right + 1) << it.text;
                        }
                    }
                }
                return rt::gui::PagePrinter::print(job);
            }
        } printer;
        printer.set_output_file(pdf);
        rt::report::set_current_printer(&printer);
        {
            rt::testing::Driver d;
            d.start([&row] { ui::run(row); });
            d.advance(std::chrono::milliseconds(10));
            EXPECT_TRUE(d.has_window("Report Preview"));
            // The window is tested again because gtest's ASSERT macros can't be used in a function
            // that returns a value.
            if (d.has_window("Report Preview")) d.window("Report Preview").press(reportpreview::PRINTBUTTON);
        }
        rt::report::set_current_printer(nullptr);
        return printer.texts;
    }
    // Compares whole items, so a text cut short or split in two doesn't count as found.
    static bool has(const std::vector<std::string>& texts, const std::string& t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    }
    testsupport::TempWorkspace ws;
};

TEST_F(WholeCapitals, AWorkstationsNameAndItsCustomersPictureLength) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";
    dict::clear_program_data();
    const std::string customer = "NORTHERN REGIONAL HOSPITAL TRUST - WARDS";  // 40: the column keeps 25
    {
        services::TableUses uses{&FILESTUP, &FILEWKST};
        rt::table(FILESTUP).clear();
        STP->CMPNAME = "Harbour Office";
        rt::table(FILESTUP).add();
        // The names differ only in their twentieth and last character, so a name cut by even one
        // letter would match neither.
        for (const char* name : {"WORKSTATION-NUMBER-7", "WORKSTATION-NUMBER-8"}) {
            rt::table(FILEWKST).clear();
            WKS->WKSNAME = name;
            WKS->CUSTNAME = customer;
            rt::table(FILEWKST).add();
        }
    }
    const std::string pdf = (ws.path() / "workstations.pdf").string();
    const auto texts = print(testsupport::row(inventory_reports::asset_lists(), "PRTWKSTAT"), pdf);
    const std::string text = run_cmd("pdftotext -raw '" + pdf + "' - 2>/dev/null");
    // The customer is expected as its first 25 characters, NORTHERN REGIONAL HOSPITA.
    for (const std::string& seen : {std::string("WORKSTATION-NUMBER-7"), std::string("WORKSTATION-NUMBER-8"),
                                    customer.substr(0, 25)}) {
        EXPECT_TRUE(has(texts, seen)) << seen;
        EXPECT_NE(text.find(seen), std::string::npos) << seen << "\n" << text;
    }
}

TEST_F(WholeCapitals, AnOpenRequestsTextOf35) {
    if (!ready()) GTEST_SKIP() << "pdftotext is not installed";
    dict::clear_program_data();
    const std::string request = "REPLACE THE DAMAGED MONITOR AT DESK";  // 35
    // Guards the test data: a shorter text would fit without testing the full length.
    ASSERT_EQ(request.size(), 35u);
    {
        services::TableUses uses{&FILERQST};
        rt::table(FILERQST).clear();
        RQT->REQNUM = 7;
        RQT->PRIORITY = 1;
        RQT->REQABST = request;
        RQT->CUSTNAME = "ADA MOSS";
        rt::table(FILERQST).add();
    }
    const std::string pdf = (ws.path() / "requests.pdf").string();
    const auto texts = print(testsupport::row(assets::request_lists(), "PRTOPNRQ"), pdf);
    EXPECT_TRUE(has(texts, request));
    EXPECT_NE(run_cmd("pdftotext -raw '" + pdf + "' - 2>/dev/null").find(request), std::string::npos);
}

}  // namespace
