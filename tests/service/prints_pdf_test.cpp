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
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "service/calls.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using testsupport::pdf_text;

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

// The user's own call prints its dates with four-digit years: the report's
// (today) and the call's open date.
TEST(PrintsToPdf, MyCallPrintsFourDigitYears) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    static int argc = 1;
    static char name[] = "service_prints_pdf_tests";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    testsupport::TempWorkspace ws;
    MDICONTROL_UPDMYCAL = 0;
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    rt::testing::Driver d;
    const int today = static_cast<int>(rt::today());
    site::add_call(5, "Open Call", today - 3);
    rt::gui::PagePrinter printer;
    const std::filesystem::path pdf = ws.path() / "mine.pdf";
    printer.set_output_file(pdf.string());
    rt::report::set_current_printer(&printer);
    site::start(d);
    site::enter(d);
    d.window(vlmservc::kFrameTitle).menu({"Help Desk", "My Help Desk Calls"});
    d.window("My Help Desk Call").press(11);  // Modify
    auto call = d.window("Update My Help Desk Calls");
    call.press(42);
    rt::report::set_current_printer(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string page = pdf_text(pdf);
    auto date = [](int day, const char* picture) { return rt::format(*rt::Picture::compile(picture), day); };
    const std::string opened = date(today - 3, "@d2"), printed = date(today, "@d2");
    ASSERT_EQ(opened.size(), 10u);
    for (const std::string& text : {opened, printed, std::string("Help Desk Call")})
        EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
    EXPECT_EQ(page.find(date(today - 3, "@d1") + ' '), std::string::npos) << page;
    call.press(45);
}

}  // namespace
