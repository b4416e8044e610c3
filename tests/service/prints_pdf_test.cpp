// The call form's printout through the Qt page printer into a PDF file
// under the offscreen platform, read back with pdftotext.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/dictionary/program_data.h"
#include "common/services/signon.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/report/print.h"
#include "runtime/testing/driver.h"
#include "service/calls.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

std::string pdf_text(const std::filesystem::path& pdf) {
    std::string out;
    if (FILE* p = popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

TEST(PrintsToPdf, ANewCallPrintedFromItsFormIsAPdfPage) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    static int argc = 1;
    static char name[] = "service_prints_pdf_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    testsupport::TempWorkspace ws;
    MDICONTROL_UPDHDESK = 0;
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
    site::set_company("COUNTCSR", "41");
    rt::gui::PagePrinter printer;
    const std::filesystem::path pdf = ws.path() / "call.pdf";
    printer.set_output_file(pdf.string());
    rt::report::set_current_printer(&printer);
    rt::testing::Driver d;
    site::start(d);
    site::enter(d);
    d.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
    d.window("Update Help Desk").press(10);
    auto call = d.window("Update Help Desk Calls");
    call.type(10, "Ada Moss");
    call.choose(18, 1);
    call.type(22, "Screen flickers");
    call.press(42);
    rt::report::set_current_printer(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string page = pdf_text(pdf);
    for (const char* text : {"Acme Support", "Help Desk Call", "Call #:", "42", "Ada Moss", "ACCOUNTING",
                             "HARDWARE", "Screen flickers", "Resolution", "Systems Support", "Close Call"})
        EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
    call.press(45);
    d.answer_message(rt::button::No);
}

}  // namespace
