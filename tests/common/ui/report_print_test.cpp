// A list report printed straight to the printer, into a PDF file through the
// Qt page printer under the offscreen platform: one job, its pages in order,
// and nothing shown on the way.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/testing/driver.h"
#include "tests/common/ui/report_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;

// Returns what the command writes to standard output. A failed start gives an empty string and the
// exit status is dropped, so a failing tool shows up only as text the caller doesn't find.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The workstation names on each printed page, in order.
std::vector<std::vector<std::string>> names_by_page(const std::string& pdf) {
    std::vector<std::vector<std::string>> out;
    // pdftotext ends each page with a form feed, which is what splits the output into pages below.
    std::stringstream ss(run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null"));
    for (std::string page; std::getline(ss, page, '\f');) {
        std::vector<std::string> names;
        for (auto at = page.find("WS-"); at != std::string::npos; at = page.find("WS-", at + 1))
            names.push_back(page.substr(at, 6));
        // A page without a workstation name is left out, so the result counts only pages that
        // carry list lines.
        if (!names.empty()) out.push_back(names);
    }
    return out;
}

TEST(ReportToPdf, AListStraightToThePrinterIsOneJobInTheFile) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    static int argc = 1;
    static char name[] = "report_print_tests";
    // QGuiApplication keeps referring to argc and argv for as long as it lives, and it is never
    // deleted here, so all three are static.
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);

    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    services::take_use(FILEWKST);
    services::take_use(FILESTUP);
    reporttest::add_workstations(60);
    const std::string pdf = (ws.path() / "department.pdf").string();
    rt::gui::PagePrinter printer;
    printer.set_output_file(pdf);
    rt::report::set_current_printer(&printer);
    {
        rt::testing::Driver d;
        d.start([] {
            // The report's record filter compares against this buffer. Workstation i is in
            // department 2 - i % 2, so 2 selects the 30 even ones of 60.
            DEP->DNUM = 2;
            reporttest::WorkstationsByDepartment().run();
        });
        d.advance(10ms);
        // No window is left: the progress window has closed and no preview took its place.
        EXPECT_TRUE(d.titles().empty());
        EXPECT_EQ(GLOBALRESPONSE, 1);
    }
    // The current printer is a plain pointer to a local, so it is cleared before that local goes.
    rt::report::set_current_printer(nullptr);

    const auto pages = names_by_page(pdf);
    ASSERT_EQ(pages.size(), 2u);
    std::vector<std::string> names;
    for (const auto& p : pages) names.insert(names.end(), p.begin(), p.end());
    ASSERT_EQ(names.size(), 30u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        char want[16];
        // Runs from WS-002 at i = 0 to WS-060 at i = 29. The records were added in reverse, so
        // this order comes from the name key.
        std::snprintf(want, sizeof want, "WS-%03d", static_cast<int>(2 * i + 2));
        EXPECT_EQ(names[i], want);
    }
    EXPECT_NE(run_cmd("pdfinfo '" + pdf + "'").find("Workstation  Assets Report By Department"), std::string::npos);
    services::release_use(FILESTUP);
    services::release_use(FILEWKST);
}

}  // namespace
