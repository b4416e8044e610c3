// The call and ticket forms' printouts through the Qt page printer into PDF
// files under the offscreen platform, read back with pdftotext.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/report/print.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "service/calls.h"
#include "service/tickets.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using testsupport::pdf_text;

// A new call and a new ticket, printed from their forms before they are saved.
TEST(PrintsToPdf, ANewCallAndANewTicketPrintedFromTheirFormsArePdfPages) {
    // Without pdftotext the page can't be read back, so the test is skipped before it builds
    // anything.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    // QGuiApplication keeps references to argc and argv for as long as it lives, so they are
    // static and not plain locals of the test.
    static int argc = 1;
    static char name[] = "service_prints_pdf_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process. Whichever test comes first makes it, a later
    // one reuses it, and it is never deleted here.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    testsupport::TempWorkspace ws;
    ui::reset_open_counts();
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
    // The counters hold the last number given: 41 makes the new call 42, and 310 makes the new
    // ticket 311, the numbers looked for in the pages.
    site::set_company(STP.COUNTCSR, "41");
    site::set_company(STP.COUNTGNR, "310");
    rt::gui::PagePrinter printer;
    rt::report::set_current_printer(&printer);
    rt::testing::Driver d;
    site::start(d);
    site::enter(d);
    struct Case {
        const char* menu;
        const char* list;
        int new_button;
        const char* form;
        int print, exit;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {"Help Desk", "Update Help Desk", 10, "Update Help Desk Calls", 42, 45,
         {"Acme Support", "Help Desk Call", "Call #:", "42", "Ada Moss", "ACCOUNTING", "HARDWARE", "Screen flickers",
          "Resolution", "Systems Support", "Close Call"}},
        {"Systems Support", "Update Systems Support", 11, "Update Systems Support Tickets", 44, 47,
         {"Acme Support", "Systems Support Ticket", "Ticket #:", "311", "Ada Moss", "ACCOUNTING", "HARDWARE",
          "Screen flickers", "Assigned To:", "Task Time:", "01:30", "Close Ticket"}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path pdf = ws.path() / (std::string(c.form) + ".pdf");
        // Set before the print button is pressed; each round has its own file, so the second can't
        // pass on the first one's page.
        printer.set_output_file(pdf.string());
        d.window(vlmservc::kFrameTitle).menu({c.menu, c.list});
        d.window(c.list).press(c.new_button);
        auto form = d.window(c.form);
        form.type(10, "Ada Moss");
        form.choose(18, 1);
        form.type(22, "Screen flickers");
        // Print button 44 marks the ticket round. The digits 0130 come back on the page as 01:30.
        if (c.print == 44) form.type(34, "0130");  // the ticket's task time
        form.press(c.print);
        ASSERT_TRUE(std::filesystem::exists(pdf)) << c.form;
        const std::string page = pdf_text(pdf);
        for (const char* text : c.texts) EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
        form.press(c.exit);
        // Leaving the unsaved form asks a question; No lets it go, and closing the list then
        // clears the way to the frame's menu for the next round.
        d.answer_message(rt::button::No);
        d.window(c.list).close();
    }
    // The printer is a local and the current printer a global pointer to it, so the pointer is
    // cleared before the local goes.
    rt::report::set_current_printer(nullptr);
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
    ui::reset_open_counts();
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    rt::testing::Driver d;
    const int today = static_cast<int>(rt::today());
    // Opened three days back, so that the open date and today's print date are two different texts
    // to look for.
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
    // Cleared ahead of the assertions, since a failing ASSERT returns from the test at once and
    // destroys the printer.
    rt::report::set_current_printer(nullptr);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string page = pdf_text(pdf);
    auto date = [](int day, const char* picture) { return rt::format(*rt::Picture::compile(picture), day); };
    const std::string opened = date(today - 3, "@d2"), printed = date(today, "@d2");
    // Ten characters, as in 03/04/2020, show that @d2 writes the year in full.
    ASSERT_EQ(opened.size(), 10u);
    for (const std::string& text : {opened, printed, std::string("Help Desk Call")})
        EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
    // The blank matters: a short date such as 03/04/20 is also the start of 03/04/2020, and only
    // the blank after it tells them apart.
    EXPECT_EQ(page.find(date(today - 3, "@d1") + ' '), std::string::npos) << page;
    call.press(45);
}

}  // namespace
