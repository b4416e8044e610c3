// Open and archived calls and tickets. Within a priority the severity
// orders before the number; customers and departments differ in case only,
// or are blank; the longest texts show where each picture cuts; one archived
// call keeps days open that its dates do not give, another more than three
// places hold; one ticket is scheduled for a later day.
#include <cstdint>

#include "common/dictionary/helpdesk.h"
#include "runtime/values/datetime.h"
#include "tests/decision/fixture.h"
#include "tests/support/tables.h"

namespace decisiontest {

namespace {

// The number in each of these names is the text's exact length. Keep it when rewording, since rows
// use these texts to fill a column to that width.
constexpr const char* kCategory40 = "Telecommunications Infrastructure Wiring";
constexpr const char* kIssue60 = "Workstation will not boot after the overnight update, again!";
constexpr const char* kCustomer40 = "Northgate Consolidated Manufacturing Inc";
constexpr const char* kDepartment40 = "Facilities Maintenance and Grounds Works";
constexpr const char* kAssignee40 = "Alexandria Featherstonehaugh-Whitmoreton";

// One shape for calls and tickets, open and archived. Open rows leave the closing fields at their
// defaults, and calls() never reads assignee.
struct Work {
    int number, priority, severity;
    const char* status;
    const char* category;
    const char* issue;
    const char* customer;
    const char* department;
    rt::Date opened;
    rt::Time open_time;
    // Archived calls still pass an empty text here, because the closing fields after it are filled
    // by position.
    const char* assignee = "";
    rt::Date closed = 0;
    rt::Time close_time = 0;
    // Copied to the archive as given, never worked out from opened and closed, so a row can
    // disagree with its own dates.
    int days = 0;  // as stored when archived
};

// The year comes last so that most rows can leave it out; only the rows opened in 2022 pass one.
rt::Date day(int month, int d, int year = 2026) { return rt::date(month, d, year); }
rt::Time at(int h, int m) { return rt::time_of(h, m); }

// Written out of every key's order.
const Work kOpenCalls[] = {
    {108, 1, 2, "New Call", "Hardware", "Monitor flickers", "Acme Corp", "Sales", day(3, 3), at(14, 0)},
    {105, 2, 1, "Open Call", "hardware", "Printer jams on tray two", "acme corp", "sales", day(2, 27), at(16, 45)},
    {120, 3, 3, "Support", "Software", "Licence renewal question", "Bolt Ltd", "Legal", day(1, 15), at(11, 20)},
    {111, 1, 1, "Open Call", kCategory40, kIssue60, kCustomer40, kDepartment40, day(3, 2), at(9, 0)},
    {103, 1, 1, "Support", "Software", "Spreadsheet macro fails", "", "", day(3, 2), at(9, 0)},
    {102, 2, 1, "New Call", "Email", "Mailbox full", "ACME CORP", "SALES", day(3, 4), at(8, 5)},
};

// The days of the other rows do follow from their dates: call 201 runs from February 20 to 23 and
// keeps 3, and call 204 runs from October 16, 2022 to March 3, 2026, which is exactly 1234 days.
// Calls 201 and 204 share priority and severity, so the number puts 201 first although 204 was
// opened years earlier.
const Work kArchivedCalls[] = {
    {201, 1, 1, "Closed", "Hardware", "Keyboard replaced", "Acme Corp", "Sales", day(2, 20), at(9, 0), "", day(2, 23),
     at(10, 0), 3},
    {205, 3, 1, "Closed", "Email", "Mail rule fixed", "Bolt Ltd", "Legal", day(3, 1), at(11, 0), "", day(3, 3),
     at(14, 0), 2},
    {202, 1, 2, "Closed", kCategory40, kIssue60, kCustomer40, kDepartment40, day(2, 20), at(15, 30), "", day(2, 23),
     at(16, 0), 3},
    // Its dates give one day; it was archived with nine.
    {203, 2, 1, "Closed", "software", "Password reset", "", "", day(2, 25), at(8, 0), "", day(2, 26), at(9, 0), 9},
    // Open for longer than three places hold.
    {204, 1, 1, "Closed", "Network", "Old cabling retired", "acme corp", "SALES", day(10, 16, 2022), at(7, 30), "",
     day(3, 3), at(8, 0), 1234},
};

// Tickets 302 and 303 have severity 1 and 301 has severity 2, all at priority 1, so the order by
// priority, severity and number is 302, 303, 301, then 304 and 305. The assignee "Tech One"
// appears in three spellings that differ only in case.
const Work kOpenTickets[] = {
    {301, 1, 2, "New Ticket", "Hardware", "Replace failed disk", "Acme Corp", "Sales", day(3, 3), at(10, 0),
     "Tech One"},
    {304, 2, 1, "Opn Ticket", "hardware", "Printer driver update", "acme corp", "SALES", day(2, 26), at(13, 30),
     "tech one"},
    {302, 1, 1, "Opn Ticket", kCategory40, kIssue60, kCustomer40, kDepartment40, day(3, 2), at(9, 15), kAssignee40},
    // Scheduled for a later day: listed like any other.
    {303, 1, 1, "Scheduled", "Software", "Quarterly patch window", "", "", day(3, 10), at(18, 0), ""},
    {305, 2, 1, "New Ticket", "Network", "Switch port flapping", "ACME CORP", "sales", day(3, 4), at(8, 45),
     "TECH ONE"},
};

// Tickets 401 to 405 match calls 201 to 205 in priority, severity, dates, times and days, so both
// archives meet the same duration cases: 403 keeps nine days for a one-day span and 404 keeps
// 1234. Change the two lists together to keep them parallel.
const Work kArchivedTickets[] = {
    {401, 1, 1, "Closed", "Hardware", "Disk replaced", "Acme Corp", "Sales", day(2, 20), at(9, 0), "Tech One",
     day(2, 23), at(10, 0), 3},
    {402, 1, 2, "Closed", kCategory40, kIssue60, kCustomer40, kDepartment40, day(2, 20), at(15, 30), kAssignee40,
     day(2, 23), at(16, 0), 3},
    {405, 3, 1, "Closed", "Email", "Archive mailbox moved", "Bolt Ltd", "Legal", day(3, 1), at(11, 0), "tech one",
     day(3, 3), at(14, 0), 2},
    {403, 2, 1, "Closed", "software", "Licence server restarted", "", "", day(2, 25), at(8, 0), "", day(2, 26),
     at(9, 0), 9},
    {404, 1, 1, "Closed", "Network", "Core switch replaced", "acme corp", "SALES", day(10, 16, 2022), at(7, 30),
     "TECH ONE", day(3, 3), at(8, 0), 1234},
};

}  // namespace

// Open calls go to one table and archived calls to another. The archive row takes the same ten
// fields and adds closing date, closing time and days open.
void calls() {
    for (const Work& w : kOpenCalls)
        testsupport::add_row(FILECSRV, [&] {
            CSR->CALLNUM = w.number;
            // Priority and severity are int in Work and one byte in the table, so a value must
            // stay within 0 to 255.
            CSR->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CSR->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CSR->STATUS = w.status;
            CSR->PROBCAT = w.category;
            CSR->PROBABST = w.issue;
            CSR->CUSTNAME = w.customer;
            CSR->DEPTNAME = w.department;
            CSR->OPNDATE = w.opened;
            CSR->OPNTIME = w.open_time;
        });
    for (const Work& w : kArchivedCalls)
        testsupport::add_row(FILECLRV, [&] {
            CLV->CALLNUM = w.number;
            CLV->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CLV->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CLV->STATUS = w.status;
            CLV->PROBCAT = w.category;
            CLV->PROBABST = w.issue;
            CLV->CUSTNAME = w.customer;
            CLV->DEPTNAME = w.department;
            CLV->OPNDATE = w.opened;
            CLV->OPNTIME = w.open_time;
            // SDATE receives the closing date and pairs with CLSTIME below.
            CLV->SDATE = w.closed;
            CLV->CLSTIME = w.close_time;
            // A 16-bit field: 1234 fits, and nothing above 32767 would.
            CLV->CDURAT = static_cast<std::int16_t>(w.days);
        });
}

// Works like calls() on the two ticket tables, but also stores the assignee, in open and archived
// rows alike.
void tickets() {
    for (const Work& w : kOpenTickets)
        testsupport::add_row(FILECSPT, [&] {
            CSP->SUPNUM = w.number;
            CSP->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CSP->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CSP->STATUS = w.status;
            CSP->SUPCAT = w.category;
            CSP->SUPABST = w.issue;
            CSP->CUSTNAME = w.customer;
            CSP->DEPTNAME = w.department;
            CSP->OPNDATE = w.opened;
            CSP->OPNTIME = w.open_time;
            // Stays blank for ticket 303, the one open ticket that nobody is assigned to.
            CSP->ASNAME = w.assignee;
        });
    for (const Work& w : kArchivedTickets)
        testsupport::add_row(FILECLPT, [&] {
            CLP->SUPNUM = w.number;
            CLP->PRIORITY = static_cast<std::uint8_t>(w.priority);
            CLP->SEVERITY = static_cast<std::uint8_t>(w.severity);
            CLP->STATUS = w.status;
            CLP->SUPCAT = w.category;
            CLP->SUPABST = w.issue;
            CLP->CUSTNAME = w.customer;
            CLP->DEPTNAME = w.department;
            CLP->OPNDATE = w.opened;
            CLP->OPNTIME = w.open_time;
            CLP->ASNAME = w.assignee;
            CLP->SDATE = w.closed;
            CLP->CLSTIME = w.close_time;
            // Taken from the row, so ticket 403 is stored with 9 although its dates are one day
            // apart.
            CLP->CDURAT = static_cast<std::int16_t>(w.days);
        });
}

}  // namespace decisiontest
