// The one-page printouts of a call, a ticket and a scheduled ticket, from
// the forms' print buttons as a person presses them; each printed job is read
// back through the page reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/signon.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "service/prints.h"
#include "runtime/testing/driver.h"
#include "service/calls.h"
#include "service/tickets.h"
#include "tests/service/site.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

using testsupport::RecordingPrinter;

// The page's rows joined by newlines, runs of blanks made one.
std::string flat(const testsupport::PageText& page) {
    std::string out;
    for (const std::string& row : page) {
        std::string r;
        for (char c : row)
            if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
        out += r + "\n";
    }
    return out;
}

// The row of the page holding `text`, -1 when none.
int row_of(const testsupport::PageText& page, const std::string& text) {
    for (std::size_t i = 0; i < page.size(); ++i)
        if (page[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

class Prints : public ::testing::Test {
protected:
    void SetUp() override {
        MDICONTROL_UPDHDESK = MDICONTROL_UPDSSPRT = MDICONTROL_UPDSSCHD = 0;
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
        site::user(2, "TECH", "Tech1", "Technician", "1");
        site::start(d);
        site::enter(d);
    }
    // A new record's form, from the list of the frame's menu item.
    WindowHandle form(const char* menu, const char* item, int new_button, const char* form_title) {
        d.window(vlmservc::kFrameTitle).menu({menu, item});
        d.window(item).press(new_button);
        return d.window(form_title);
    }
    testsupport::TempWorkspace ws;
    RecordingPrinter printer;
    Driver d;
};

TEST_F(Prints, ANewCallPrintsWhatIsTypedWithItsNumberBeforeItIsSaved) {
    site::set_company("COUNTCSR", "41");
    auto call = form("Help Desk", "Update Help Desk", 10, "Update Help Desk Calls");
    call.press(42);  // Print Call, incomplete: nothing printed
    EXPECT_EQ(d.answer_message(b::Ok).text, "Help Desk Call is Incomplete");
    EXPECT_TRUE(printer.jobs.empty());
    call.type(10, "Ada Moss");
    call.choose(18, 1);
    call.type(22, "Screen flickers");
    call.press(42);
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].size(), 1u);
    const std::string page = flat(printer.jobs[0][0]);
    for (const char* text : {"Acme Support", "Help Desk Call", "Call #: 42", "Customer: Ada Moss",
                             "Department: ACCOUNTING", "Supt Catgy: HARDWARE", "Incident: Screen flickers",
                             "Opened By: System Manager", "Systems Support", "Close Call"})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
    EXPECT_TRUE(site::calls().empty());  // printing saves nothing
    call.press(45);
    d.answer_message(b::No);
}

TEST_F(Prints, ATicketAndAScheduledTicketPrintTheirOwnLayouts) {
    site::set_company("COUNTGNR", "310");
    auto ticket = form("Systems Support", "Update Systems Support", 11, "Update Systems Support Tickets");
    ticket.type(10, "Ada Moss");
    ticket.choose(18, 1);
    ticket.type(22, "Printer jams");
    ticket.type(34, "0130");
    ticket.press(44);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const testsupport::PageText& one = printer.jobs[0][0];
    const std::string page = flat(one);
    for (const char* text : {"Systems Support Ticket", "Ticket #: 311", "Open Date:", "Customer: Ada Moss",
                             "Incident: Printer jams", "Assigned To: System Manager", "Close Ticket",
                             "Task Time: 01:30", "Solution:"})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
    // The header above the customer lines, the resolution below the comments.
    EXPECT_LT(row_of(one, "Ticket #:"), row_of(one, "Customer:"));
    EXPECT_LT(row_of(one, "Customer:"), row_of(one, "Supt Catgy:"));
    EXPECT_LT(row_of(one, "Comments:"), row_of(one, "Opened By:"));
    EXPECT_EQ(row_of(one, "Opened By:"), row_of(one, "Close Ticket"));
    ticket.press(47);
    d.answer_message(b::No);
    d.window("Update Systems Support").close();

    d.window(vlmservc::kFrameTitle).menu({"Systems Support", "Update Support Schedule"});
    d.window("Update Systems Support Schedule").press(10);
    auto scheduled = d.active();
    scheduled.type(9, "Ada Moss");
    scheduled.choose(17, 1);
    scheduled.type(21, "Replace the toner");
    scheduled.choose(30, 2);
    scheduled.press(37);
    ASSERT_EQ(printer.jobs.size(), 2u);
    const std::string plan = flat(printer.jobs[1][0]);
    for (const char* text : {"Scheduled Systems Support Ticket", "Ticket #: 312", "Scheduled Date:",
                             "Assigned To: Technician"})
        EXPECT_NE(plan.find(text), std::string::npos) << text << " in\n" << plan;
    for (const char* text : {"Close Ticket", "Task Time", "Solution"})
        EXPECT_EQ(plan.find(text), std::string::npos) << text << " in\n" << plan;
    scheduled.press(40);
    d.answer_message(b::No);
}

// The archive's pages, started as the archive views start them: the number
// is read once at the start, and a row gone from the archive beeps three
// times and prints nothing.
TEST_F(Prints, AnArchivedCallAndTicketPrintWithTheirClosingFacts) {
    {
        rt::Table& calls = rt::table(FILECLRV);
        calls.open();
        calls.clear();
        CLV->CALLNUM = 77;
        CLV->CUSTNAME = "Ada Moss";
        CLV->PROBABST = "Screen flickers";
        CLV->SOLUTYPE = "Cable replaced";
        CLV->SUPPORT = 1;
        CLV->STATNUM = 1;
        CLV->CDURAT = 4;
        calls.add();
        ASSERT_EQ(rt::table_error(), 0);
        rt::Table& tickets = rt::table(FILECLPT);
        tickets.open();
        tickets.clear();
        CLP->SUPNUM = 88;
        CLP->CUSTNAME = "Ada Moss";
        CLP->SUPABST = "Printer jams";
        CLP->ORNAME = "System Manager";
        CLP->CDURAT = 0;  // closed on its opening day
        CLP->TSKTIME = 3 * 360000 + 1;
        tickets.add();
        ASSERT_EQ(rt::table_error(), 0);
    }
    struct Case {
        void (*print)();
        std::int32_t* hold;
        std::int32_t number;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {service::PRTACALL, &CALNHOLD, 77,
         {"Archived Help Desk Call", "Call #: 77", "Close Date:", "Days Open: 4", "Customer: Ada Moss",
          "Incident: Screen flickers", "Systems Support", "Close Call", "Solution: Cable replaced"}},
        {service::PRTASUPT, &SUPTHOLD, 88,
         {"Archive Systems Support Ticket", "Ticket #: 88", "Task Time: 03:00", "Days Opn: 0",
          "Opened By: System Manager", "Close Ticket", "Incident: Printer jams"}},
    };
    for (const Case& c : cases) {
        printer.jobs.clear();
        *c.hold = c.number;
        rt::start(c.print);  // beside the frame, as a view starts it
        d.run();
        *c.hold = 1;  // a later view's number does not reach this print
        d.run();
        ASSERT_EQ(printer.jobs.size(), 1u) << c.texts[0];
        const std::string page = flat(printer.jobs[0][0]);
        for (const char* text : c.texts) EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;

        const int beeps = d.beeps();
        *c.hold = c.number + 1;
        rt::start(c.print);
        d.run();
        EXPECT_EQ(d.beeps(), beeps + 3) << c.texts[0];
        EXPECT_EQ(printer.jobs.size(), 1u) << c.texts[0];
    }
}

}  // namespace
