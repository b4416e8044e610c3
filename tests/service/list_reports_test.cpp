// The call, ticket, worksheet and active-customer list reports, chosen from
// the frame's Reports menu as a person does: every row of the table printed
// on its fixture, the pages the preview prints read back through the page
// reader, against their golden files in golden/ (tests/support/golden.h
// says how to rewrite them); and the runs that find nothing to print.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/preview.h"
#include "common/services/signon.h"
#include "common/ui/report.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/service/site.h"
#include "service/list_reports.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/tables.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

constexpr const char* kPreview = "Report Preview";
constexpr const char* kProgress = "Generating Report";

// Adds one record that `fill` writes into the table's cleared buffer.
void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    EXPECT_TRUE(testsupport::add_row(table, fill)) << rt::table_error_text();
}

const rt::Date kToday = rt::date(3, 4, 2026);

// The fixtures. Rows are added out of key order; the longest texts show
// where a picture or its column cuts them; one name has a character beyond
// ASCII.

struct Work {
    int number, priority, severity;
    const char* status;
    int opened_days_ago;  // negative: scheduled for a later day
    int closed_days_ago;
    const char* incident;
    const char* customer;
    const char* department;
    int assid;
    const char* assignee;
};

// Within one priority by severity, then by number: 3 and 15 before 7.
const Work kCalls[] = {
    {12, 2, 1, "New Call", 2, 0, "Printer offline", "Gomez", "SALES", 1, "System Manager"},
    {7, 1, 2, "Open", 5, 1, "Screen flickers", "M\xFCller", "ACCOUNTING", 2, "Technician"},
    {15, 1, 1, "Transferred", 0, 0, "Keyboard keys stick after the coffee spill on Monday", "Bartholomew Featherstonehaugh",
     "Engineering Services Department West", 2, "Technician"},
    {3, 1, 1, "Open", 40, 12, "Cannot log on", "Ito", "LEGAL", 1, "System Manager"},
    {4, 3, 1, "Closed", 1, 1, "Mouse missing", "Harper", "FINANCE", 2, "Technician"},
};

void open_calls() {
    for (const Work& w : kCalls)
        add(FILECSRV, [&] {
            CSR->CALLNUM = w.number;
            CSR->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CSR->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CSR->STATUS = w.status;
            CSR->OPNDATE = kToday - w.opened_days_ago;
            CSR->OPNTIME = rt::time_of(8 + w.number % 9, 5 * w.number % 60);
            CSR->PROBABST = w.incident;
            CSR->CUSTNAME = w.customer;
            CSR->DEPTNAME = w.department;
            CSR->ASSID = static_cast<std::int16_t>(w.assid);
            CSR->ASNAME = w.assignee;
        });
}

void archived_calls() {
    for (const Work& w : kCalls)
        add(FILECLRV, [&] {
            CLV->CALLNUM = w.number;
            CLV->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CLV->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CLV->OPNDATE = kToday - w.opened_days_ago;
            CLV->SDATE = kToday - w.closed_days_ago;
            CLV->CDURAT = static_cast<std::int16_t>(w.opened_days_ago - w.closed_days_ago);
            CLV->PROBABST = w.incident;
            CLV->CUSTNAME = w.customer;
            CLV->DEPTNAME = w.department;
        });
}

// Tickets of two users; ticket 30 is scheduled for a later day.
const Work kTickets[] = {
    {31, 2, 2, "Open", 3, 0, "Replace toner in the second floor printer room", "Gomez", "SALES", 2, "Technician"},
    {30, 1, 1, "Scheduled", -6, 0, "Quarterly backup check", "Ito", "LEGAL", 2, "Technician"},
    {28, 1, 1, "New Ticket", 0, 0, "Install the accounting update", "M\xFCller", "ACCOUNTING", 1, "System Manager"},
    {26, 1, 3, "Open", 9, 2, "Network drop in room 4", "Bartholomew Featherstonehaugh",
     "Engineering Services Department West", 2, "Technician"},
    {27, 1, 1, "Open", 4, 4, "Laptop battery swells", "Harper", "FINANCE", 2, "Technician"},
};

void open_tickets() {
    for (const Work& w : kTickets)
        add(FILECSPT, [&] {
            CSP->SUPNUM = w.number;
            CSP->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CSP->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CSP->STATUS = w.status;
            CSP->OPNDATE = kToday - w.opened_days_ago;
            CSP->OPNTIME = rt::time_of(9, w.number);
            CSP->SUPABST = w.incident;
            CSP->CUSTNAME = w.customer;
            CSP->DEPTNAME = w.department;
            CSP->ASSID = static_cast<std::int16_t>(w.assid);
            CSP->ASNAME = w.assignee;
        });
}

void archived_tickets() {
    for (const Work& w : kTickets)
        add(FILECLPT, [&] {
            CLP->SUPNUM = w.number;
            CLP->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CLP->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CLP->OPNDATE = kToday - w.opened_days_ago - 10;
            CLP->SDATE = kToday - w.closed_days_ago;
            CLP->CDURAT = static_cast<std::int16_t>(w.opened_days_ago + 10 - w.closed_days_ago);
            CLP->SUPABST = w.incident;
            CLP->CUSTNAME = w.customer;
            CLP->DEPTNAME = w.department;
            CLP->ASSID = static_cast<std::int16_t>(w.assid);
            CLP->ASNAME = w.assignee;
        });
}

// The workstation's customers, by name whatever the case. Beta follows a
// customer whose department was found, and has none of its own; a customer
// written to the master after the sign-on is not the workstation's.
void active_customers() {
    site::add_department(2, "SALES", "1 Main Street", 5550001111LL);
    site::add_master_customer(9, "Master Only", 1, "ACCOUNTING", 5559990000LL);
    struct Row {
        int number;
        const char* name;
        int department;
        long long phone;
    };
    const Row rows[] = {
        {1, "Zeta Corp", 1, 5551234567LL},
        {2, "alpha labs", 2, 2125550000LL},
        {3, "Beta Ltd", 0, 3135550123LL},
        {4, "Gamma M\xFCller", 99, 8005550199LL},
    };
    for (const Row& r : rows)
        add(FILECUST, [&] {
            CUS->CNUM = r.number;
            CUS->CNAME = r.name;
            CUS->DNUM = r.department;
            CUS->CPHONE.set_units(r.phone);
        });
}

void nothing() {}

// The worksheet's other user's tickets only.
void others_tickets() {
    add(FILECSPT, [] {
        CSP->SUPNUM = 1;
        CSP->PRIORITY = 1;
        CSP->ASSID = 1;
        CSP->ASNAME = "System Manager";
    });
}

struct MenuItem {
    const char* submenu;  // under Reports; nullptr: the item is Reports' own
    const char* item;
};

class ListReports : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 10h);
        site::prepare();
        site::user(2, "TECH", "Tech1", "Technician", "1");
    }
    // Signs on as the technician; the active customers are written after the
    // sign-on, which rebuilds them from the master.
    void open_frame(void (*fill)(), bool after_sign_on) {
        if (!after_sign_on) fill();
        site::start(d);
        site::enter(d, "TECH", "Tech1");
        if (after_sign_on) fill();
    }
    void choose(const MenuItem& m) {
        auto frame = d.window(vlmservc::kFrameTitle);
        if (m.submenu) frame.menu({"Reports", m.submenu, m.item});
        else frame.menu({"Reports", m.item});
    }
    // Runs the virtual clock until the preview shows, then prints from it.
    std::vector<testsupport::PageText> print_previewed() {
        for (int i = 0; i < 1000 && !d.has_window(kPreview); ++i) d.advance(10ms);
        if (!d.has_window(kPreview)) {
            ADD_FAILURE() << "no preview; threads:\n" << d.describe();
            return {};
        }
        d.window(kPreview).press(reportpreview::PRINTBUTTON);
        if (printer.jobs.size() != 1) {
            ADD_FAILURE() << printer.jobs.size() << " jobs printed, not one";
            return {};
        }
        return printer.jobs.front();
    }

    testsupport::TempWorkspace ws;
    testsupport::RecordingPrinter printer;
    Driver d;
};

// Each row's menu item and fixture.
struct Fixture {
    std::string_view report;
    MenuItem menu;
    void (*fill)();
    bool after_sign_on = false;
};

const Fixture kFixtures[] = {
    {"PRTOPNCL", {"Help Desk", "Open Calls"}, open_calls},
    {"PRTCLOCL", {"Help Desk", "Archived Calls"}, archived_calls},
    {"PRTOPNTK", {"System Support", "Open Tickets"}, open_tickets},
    {"PRTCLOTK", {"System Support", "Archived Tickets"}, archived_tickets},
    // The same tickets: only the signed-on technician's, the scheduled one among them.
    {"PRTWKSHT", {nullptr, "My Support Tickets"}, open_tickets},
    {"PRTACUST", {nullptr, "Active Customers Report"}, active_customers, true},
};

class ListReportPages : public ListReports, public ::testing::WithParamInterface<const ui::ListReport*> {};

TEST_P(ListReportPages, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    const Fixture* f = nullptr;
    for (const Fixture& x : kFixtures)
        if (x.report == row.procedure) f = &x;
    ASSERT_TRUE(f) << row.procedure << " has no fixture";
    open_frame(f->fill, f->after_sign_on);
    choose(f->menu);
    EXPECT_EQ(d.window(kProgress).text(ui::progresswindow::USERSTRING), row.progress_text);
    const auto pages = print_previewed();
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            pages));
    EXPECT_FALSE(d.has_window(kPreview));
}

INSTANTIATE_TEST_SUITE_P(Golden, ListReportPages, ::testing::ValuesIn(testsupport::rows_of(service::list_reports())),
                         testsupport::row_name);

struct EmptyCase {
    const char* report;
    MenuItem menu;
    void (*fill)();
};

const EmptyCase kEmptyCases[] = {
    {"PRTOPNCL", {"Help Desk", "Open Calls"}, nothing},
    {"PRTCLOCL", {"Help Desk", "Archived Calls"}, nothing},
    {"PRTOPNTK", {"System Support", "Open Tickets"}, nothing},
    {"PRTCLOTK", {"System Support", "Archived Tickets"}, nothing},
    {"PRTWKSHT", {nullptr, "My Support Tickets"}, others_tickets},
    {"PRTACUST", {nullptr, "Active Customers Report"}, nothing},
};

void PrintTo(const EmptyCase& c, std::ostream* os) { *os << c.report; }

class NothingToList : public ListReports, public ::testing::WithParamInterface<EmptyCase> {};

// The progress window runs through the table and closes: no preview, no box
// (an unexpected box fails the step), nothing printed.
TEST_P(NothingToList, ClosesItsProgressWindowWithoutAPreviewOrAMessage) {
    const EmptyCase& c = GetParam();
    open_frame(c.fill, false);
    choose(c.menu);
    d.advance(1s);
    EXPECT_FALSE(d.has_window(kProgress));
    EXPECT_FALSE(d.has_window(kPreview));
    EXPECT_TRUE(printer.jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(Empty, NothingToList, ::testing::ValuesIn(kEmptyCases),
                         [](const auto& p) { return std::string(p.param.report); });

}  // namespace
