// The archive summaries over a range of closing dates, chosen from
// vlmservc's Reports menu: the options window asks for the range, refuses
// dates after today and a range the wrong way round, and the summary report
// prints the rows closed within it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/services/preview.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/front_end.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/service/site.h"
#include "tests/support/golden.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

// The tests wait for this title to know that a report has come out, and two of them check that no
// window carries it. If the preview's title changed and this text did not, those absence checks
// would still pass but prove nothing.
constexpr const char* kPreview = "Report Preview";
// Control numbers in the plain range options window. The windows that also ask for a person have a
// list as control 2, and there the fields and buttons sit one higher: From is 4, To is 6 and OK is
// 8.
constexpr int kFrom = 3, kTo = 5, kOk = 7, kCancel = 8;

using testsupport::opened;

// Turns a day number into the text a date field shows. The same picture serves for typing dates
// and for the expected texts, so the tests work from today's date and need no fixed days.
std::string shown_date(std::int64_t day) { return rt::format(*rt::Picture::compile("@d2"), static_cast<double>(day)); }

// One archived row in relative terms: days_ago counts back from today, so 1 means closed
// yesterday. days_open is stored as the duration directly and is not worked out from two dates.
struct Closed {
    std::int32_t number;
    int days_ago, days_open, priority, severity;
};

// Writes one closed ticket through the table's record buffer: clear, fill, add. The ASSERT at the
// end leaves only this function, so the caller's loop goes on to the next row although the test is
// already marked as failed.
void add_ticket(const Closed& c) {
    rt::Table& t = opened(FILECLPT);
    // Clearing first keeps the values of the previous row out of the fields that are not assigned
    // here.
    t.clear();
    CLP->SUPNUM = c.number;
    CLP->SDATE = rt::today() - c.days_ago;
    // The casts narrow to the field widths, 16 bits for the duration and 8 for priority and
    // severity; the sample values run from 1 to 10 and fit.
    CLP->CDURAT = static_cast<std::int16_t>(c.days_open);
    CLP->PRIORITY = static_cast<std::uint8_t>(c.priority);
    CLP->SEVERITY = static_cast<std::uint8_t>(c.severity);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}

// The same steps for a closed call. Calls and tickets get equal figures, which is why one set of
// expected counts and averages serves both summaries.
void add_call(const Closed& c) {
    rt::Table& t = opened(FILECLRV);
    t.clear();
    CLV->CALLNUM = c.number;
    CLV->SDATE = rt::today() - c.days_ago;
    CLV->CDURAT = static_cast<std::int16_t>(c.days_open);
    CLV->PRIORITY = static_cast<std::uint8_t>(c.priority);
    CLV->SEVERITY = static_cast<std::uint8_t>(c.severity);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}



// What differs between the ticket summary and the call summary, so that one test body can run over
// both.
struct Member {
    const char* menu;
    const char* item;
    const char* options;  // the options window's title
    const char* title;    // the summary's first title line
    // The label without its number; the test adds the count, as in "Total Tickets: 3".
    const char* total;
};
const Member kTickets{"System Support", "Arch Tickets by Range of Dates - Summary",
                      "Archive Tickets Summary by Range of Dates", "Support Analysis by Range of Dates",
                      "Total Tickets:"};
const Member kCalls{"Help Desk", "Arch Calls by Range of Dates - Summary",
                    "Archive Help Desk Summary by Range of Dates", "Help Desk Analysis by Range of Dates",
                    "Total Calls:"};

// Prepares a site, fills both archives, then starts the program and signs on, so each test begins
// at the frame window. The fixtures derived from this one replace SetUp without calling it: they
// inherit the helpers, the workspace and the driver, but not these four rows.
class RangeSummaries : public ::testing::Test {
protected:
    void SetUp() override {
        site::prepare();
        // Closed yesterday, 3, 5 and 10 days ago.
        for (const Closed& c :
             {Closed{1, 1, 2, 1, 1}, Closed{2, 3, 1, 2, 2}, Closed{3, 5, 4, 2, 3}, Closed{4, 10, 9, 5, 5}}) {
            // The same row goes to both archives under the same number, so neither summary can be
            // told from the other by its figures, only by its titles and labels.
            add_ticket(c);
            add_call(c);
        }
        // The program starts only after the rows are in place, so the tests need not make it
        // notice late additions.
        site::start(d);
        site::enter(d);
    }

    // Picks the report from the frame's Reports menu and returns the options window it opens,
    // found by its title.
    rt::testing::WindowHandle options(const Member& m) {
        d.window(vlmservc::kFrameTitle).menu({"Reports", m.menu, m.item});
        return d.window(m.options);
    }
    // OK pressed in the options window, the preview printed.
    std::string printed(rt::testing::WindowHandle w) {
        // OK is pressed inside the callback because print_shown has to be there for the preview
        // that the press raises. The pages are flattened into one text, so a check does not depend
        // on the page a phrase falls on.
        return testsupport::flat_text(testsupport::print_shown(d, [&] { w.press(kOk); }).pages);
    }
    // The box the options window raised, answered; its text.
    std::string refused() {
        // With no box up, the failure is recorded and an empty text returned, so the caller's
        // comparison fails as well and the test carries on instead of reading a missing box.
        const auto box = d.pending();
        if (!box) {
            ADD_FAILURE() << "no box";
            return {};
        }
        EXPECT_EQ(box->title, "Processing Error");
        return d.answer_message(rt::button::Ok).text;
    }

    // Declared before the driver, so it is built first and destroyed last: the driver is gone
    // before the workspace is taken down.
    testsupport::TempWorkspace ws;
    Driver d;
};

// OK at once sums yesterday; a range counts the rows closed on both of its
// ends and its title line names it.
TEST_F(RangeSummaries, TheSummaryCountsTheRowsClosedWithinTheRange) {
    // Both reports run in one session, tickets first. The defaults checked at the top of the
    // second round therefore also show that the range typed in the first round was not carried
    // over.
    for (const Member& m : {kTickets, kCalls}) {
        SCOPED_TRACE(m.item);
        auto w = options(m);
        EXPECT_EQ(w.text(kFrom), shown_date(rt::today() - 1));
        EXPECT_EQ(w.text(kTo), shown_date(rt::today() - 1));
        const std::string yesterday = printed(w);
        // Of the sample rows only number 1 was closed yesterday. It was open for 2 days with
        // priority 1, hence a total of 1, an average of 2.00 and one row under priority 1.
        const std::string day = shown_date(rt::today() - 1);
        for (const std::string& text :
             std::vector<std::string>{std::string(m.title), "From:" + day + " -To:" + day, std::string(m.total) + " 1",
                                      "Avg Days Open: 2.00", "Priority 1: 1"})
            EXPECT_NE(yesterday.find(text), std::string::npos) << text << " in\n" << yesterday;
        // Both shared title fields must be blank again once the report is finished, or its range
        // line could turn up on a later report.
        EXPECT_EQ(RPT_TITLE1.str(), "");
        EXPECT_EQ(RPT_TITLE2.str(), "");

        // The options window is opened anew from the menu for the second run, and the handle is
        // replaced with it.
        w = options(m);
        // From 5 days ago to yesterday takes in rows 1, 2 and 3. Their durations are 2, 1 and 4,
        // so the average is 7 / 3 = 2.33. Rows 2 and 3 have priority 2 and row 3 has severity 3.
        // Row 4, the only one with priority 5, was closed 10 days ago and must not count.
        w.type(kFrom, shown_date(rt::today() - 5));
        w.type(kTo, shown_date(rt::today() - 1));
        const std::string range = printed(w);
        for (const std::string& text : std::vector<std::string>{std::string(m.total) + " 3", "Avg Days Open: 2.33",
                                                                "Priority 2: 2", "Priority 5: 0", "Severity 3: 1"})
            EXPECT_NE(range.find(text), std::string::npos) << text << " in\n" << range;
    }
}

// A date after today goes back to yesterday when its field is left; OK
// with From after To puts both back; today itself is allowed.
TEST_F(RangeSummaries, TheOptionsWindowRefusesFutureDatesAndAReversedRange) {
    auto w = options(kTickets);
    const std::string yesterday = shown_date(rt::today() - 1);
    // OK is not pressed here: typing tomorrow's date is enough to raise the box, so the refusal
    // comes from the field itself.
    w.type(kFrom, shown_date(rt::today() + 1));
    EXPECT_EQ(refused(), "Invalid From Date - Please Re-Enter");
    EXPECT_EQ(w.text(kFrom), yesterday);
    EXPECT_EQ(w.focus(), kFrom);

    w.type(kTo, shown_date(rt::today() + 3));
    EXPECT_EQ(refused(), "Invalid To Date - Please Re-Enter");
    EXPECT_EQ(w.text(kTo), yesterday);

    // Each of these dates is allowed on its own, so no box appears until OK compares the two. That
    // makes this refusal a test of the order alone.
    w.type(kFrom, shown_date(rt::today()));
    w.type(kTo, shown_date(rt::today() - 3));
    w.press(kOk);
    EXPECT_EQ(refused(), "Invalid Range of Dates - Please Re-Enter");
    EXPECT_EQ(w.text(kFrom), yesterday);
    EXPECT_EQ(w.text(kTo), yesterday);
    EXPECT_EQ(w.focus(), kFrom);

    // From was put back to yesterday by the refusal, so the range is now yesterday to today. Row 1
    // is the only one closed in it, and the total is 1.
    w.type(kTo, shown_date(rt::today()));
    const std::string text = printed(w);
    EXPECT_NE(text.find("Total Tickets: 1"), std::string::npos) << text;
}

// Cancel starts nothing and leaves no summary behind to print.
TEST_F(RangeSummaries, CancelLeavesTheSummaryTableEmpty) {
    // A finished report comes first, because an empty summary table after Cancel means something
    // only if the table held a row before.
    printed(options(kCalls));
    ASSERT_EQ(testsupport::row_count(FILETMSM), 1u);
    // The leftover row came from the call summary and the window cancelled is the one for tickets:
    // both work on the same summary table, so either must clear what the other left.
    options(kTickets).press(kCancel);
    // A hundred steps of 10 ms give a preview one second of driver time to appear. Checking for
    // its absence straight after the press would prove little.
    for (int i = 0; i < 100; ++i) d.advance(10ms);
    EXPECT_FALSE(d.has_window(kTickets.options));
    EXPECT_FALSE(d.has_window(kPreview));
    EXPECT_EQ(testsupport::row_count(FILETMSM), 0u);
}

// ------------------------------------------------------------ the reports

struct Archived {
    std::int32_t number;
    int days_ago, priority, severity;
    // Compared by the per-user report as it is spelled here, so the lower-case "technician" of row
    // 2 is deliberate test data and must not be tidied up.
    const char* assignee;
    const char* customer;
};

// Adds named staff and rows with customers, for the reports that print rows instead of sums. Its
// options() takes plain strings and hides the inherited one that takes a Member, so tests of this
// fixture must use the three-argument form.
class RangeReports : public RangeSummaries {
protected:
    void SetUp() override {
        site::prepare();
        site::user(2, "TECH", "Tech1", "Technician", " ");
        // Technician gets the mark through the support group, and Sam Service through the last
        // argument of his own entry. Nina None has neither, so the list of names must leave her
        // out.
        site::set_support_group("TECH", "1");
        site::user(3, "SVC", "Svc1", "Sam Service", "1");
        site::user(4, "NONE", "None1", "Nina None", " ");
        // In the range: 1 and 3 on its ends, 2; out of it: 4 and 5.
        for (const Archived& a :
             {Archived{3, 1, 1, 2, "Technician", "Cora Ends"}, Archived{1, 5, 2, 1, "Technician", "Abe Starts"},
              Archived{2, 3, 1, 1, "technician", "Bea Between"}, Archived{4, 6, 1, 1, "Technician", "Dan Before"},
              Archived{5, 0, 1, 1, "Technician", "Eve Today"}})
            for (const rt::TableDecl* table : {&FILECLPT, &FILECLRV}) {
                // The rows go in as 3, 1, 2, 4, 5, which is not the order of the report. The
                // expected order is 2 (priority 1, severity 1), 3 (priority 1, severity 2), then 1
                // (priority 2), so a report that printed in order of entry or of number would
                // fail.
                rt::Table& t = opened(*table);
                t.clear();
                const bool call = table == &FILECLRV;
                if (call) {
                    CLV->CALLNUM = a.number;
                    CLV->SDATE = rt::today() - a.days_ago;
                    CLV->OPNDATE = rt::today() - a.days_ago - 2;
                    CLV->PRIORITY = static_cast<std::uint8_t>(a.priority);
                    CLV->SEVERITY = static_cast<std::uint8_t>(a.severity);
                    CLV->ASNAME = a.assignee;
                    CLV->CUSTNAME = a.customer;
                } else {
                    CLP->SUPNUM = a.number;
                    CLP->SDATE = rt::today() - a.days_ago;
                    CLP->OPNDATE = rt::today() - a.days_ago - 2;
                    CLP->PRIORITY = static_cast<std::uint8_t>(a.priority);
                    CLP->SEVERITY = static_cast<std::uint8_t>(a.severity);
                    CLP->ASNAME = a.assignee;
                    CLP->CUSTNAME = a.customer;
                }
                t.add();
                // This ASSERT stands in SetUp itself, so a failed add ends the setup and
                // GoogleTest then skips the test body.
                ASSERT_EQ(rt::table_error(), 0);
            }
        site::start(d);
        site::enter(d);
    }

    rt::testing::WindowHandle options(const char* menu, const char* item, const char* title) {
        d.window(vlmservc::kFrameTitle).menu({"Reports", menu, item});
        return d.window(title);
    }
    // The range typed, OK pressed, the preview printed: each page's rows.
    std::vector<std::string> pages(rt::testing::WindowHandle w, int from, int to, int ok) {
        // The recorder must exist before the print button is pressed, and it must outlive the
        // reading of its jobs below.
        testsupport::RecordingPrinter printer;
        w.type(from, shown_date(rt::today() - 5));
        w.type(to, shown_date(rt::today() - 1));
        w.press(ok);
        // Up to 3000 steps of 10 ms, that is 30 seconds of driver time, but the loop ends as soon
        // as the preview is there.
        for (int i = 0; i < 3000 && !d.has_window(kPreview); ++i) d.advance(10ms);
        // No preview gives no pages. The callers assert the number of pages first, so this shows
        // up there as a size of 0.
        if (!d.has_window(kPreview)) return {};
        d.window(kPreview).press(reportpreview::PRINTBUTTON);
        std::vector<std::string> out;
        // Only a single print job is split into pages; none or several leave the result empty.
        // Each page is flattened on its own, so the size of the result is the number of pages.
        if (printer.jobs.size() == 1)
            for (const auto& page : printer.jobs.front()) out.push_back(testsupport::flat_text({page}));
        return out;
    }
};

// The list: the rows closed within the range, its ends included, by
// priority, then severity, then number; the range in the header.
TEST_F(RangeReports, TheListsPrintTheRangeInPriorityOrder) {
    struct Case {
        const char* menu;
        const char* item;
        const char* options;
        const char* title;
        const char* captions;
    };
    for (const Case& c :
         {Case{"System Support", "Arch Tickets by Range of Dates - List", "Archive Tickets by Range of Dates",
               "Archived Systems Support Tickets by Range of Dates",
               "Priority Ticket # Opn Date Close Date Days Opn Incident Customer Department"},
          Case{"Help Desk", "Arch Calls by Range of Dates - List", "Archive Help Desk Calls by Range of Dates",
               "Archived Help Desk Calls by Range of Dates",
               "Priority Call # Opn Date Close Date Days Opn Incident Customer Department"}}) {
        SCOPED_TRACE(c.item);
        // Three rows fit on one page, so the checks below can rely on positions within a single
        // text.
        const auto printed = pages(options(c.menu, c.item, c.options), kFrom, kTo, kOk);
        ASSERT_EQ(printed.size(), 1u);
        const std::string& text = printed.front();
        // Each search starts where the last match began, so the lines must come in this order to
        // be found. A missing line leaves the position alone, and the lines after it are still
        // checked.
        std::size_t at = 0;
        for (const std::string& line :
             {"From: " + shown_date(rt::today() - 5) + " To: " + shown_date(rt::today() - 1), std::string(c.captions),
              std::string("Bea Between"), std::string("Cora Ends"), std::string("Abe Starts")}) {
            const std::size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " in\n" << text;
            at = found == std::string::npos ? at : found;
        }
        // The two neighbours of the range: one closed 6 days ago, a day before From, the other
        // closed today, a day after To.
        for (const char* out : {"Dan Before", "Eve Today"}) EXPECT_EQ(text.find(out), std::string::npos) << text;
    }
}

// A page per row in the range; the per-user page offers only the staff of
// its kind and prints only the rows assigned to that name, letter case
// included.
TEST_F(RangeReports, ThePagesPrintOneRowEachAndOfOneUserOnlyTheirs) {
    // Three rows lie in the range, so three pages are due, in the same order as the list: Bea
    // Between first and Abe Starts last.
    const auto calls = pages(
        options("Help Desk", "Arch Calls by Range of Dates - Detail", "Archive Help Desk Calls by Range of Dates"),
        kFrom, kTo, kOk);
    ASSERT_EQ(calls.size(), 3u);
    for (const std::string& page : calls) EXPECT_NE(page.find("Archived Help Desk Call"), std::string::npos) << page;
    EXPECT_NE(calls[0].find("Bea Between"), std::string::npos) << calls[0];
    EXPECT_NE(calls[2].find("Abe Starts"), std::string::npos) << calls[2];

    auto w = options("System Support", "Arch Tickets by Range of Dates - By Tech",
                     "Archive Support Tickets by Dates and Tech");
    std::vector<std::string> offered;
    // The list numbers its rows and columns from 1, while the vector counts from 0; the choice
    // made further down adds the 1 back.
    for (int r = 1; r <= w.rows(2); ++r) offered.push_back(w.cell(2, r, 1));
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Nina None"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Sam Service"), 1);
    const auto tech = std::find(offered.begin(), offered.end(), "Technician");
    ASSERT_NE(tech, offered.end());
    // OK without a chosen name must be refused before any report starts. Control 8 is the OK
    // button of this window, and the focus stays on it.
    w.press(8);
    EXPECT_EQ(refused(), "Invalid Entry - Please Select Name");
    EXPECT_EQ(w.focus(), 8);
    w.choose(2, static_cast<int>(tech - offered.begin()) + 1);
    // The same control numbers shifted by one for the list of names. Row 2 lies in the range but
    // belongs to "technician" in small letters, so only rows 3 and 1 remain, in order of priority.
    const auto mine = pages(w, 4, 6, 8);
    ASSERT_EQ(mine.size(), 2u);
    EXPECT_NE(mine[0].find("Cora Ends"), std::string::npos) << mine[0];
    EXPECT_NE(mine[1].find("Abe Starts"), std::string::npos) << mine[1];
}

// ------------------------------------------------------------ their pages

// Rows as people type them: every field at its picture's length in wide
// and accented capitals, a short row in mixed case, a row of zeros and
// blanks; one assignee of each kind.
class RangePages : public RangeSummaries {
protected:
    // One archived item with text at the extremes of its fields. The same values are written to
    // the ticket archive and the call archive.
    struct Row {
        std::int32_t number;
        int days_ago, priority, severity;
        const char* customer;
        const char* department;
        const char* system;
        const char* category;
        const char* incident;
        const char* assignee;
        const char* solution;
        const char* memo;
        // Ten digits such as 9999999999 do not fit in 32 bits, hence the long long.
        long long phone;
        // Stored in the status number of both archives and, for calls, in the support field as
        // well.
        int closed_flag;
    };

    void SetUp() override {
        site::prepare();
        // The account name matches the assignee of the widest row letter for letter, because the
        // one-user reports are chosen by this name.
        site::user(2, "WILMA", "Wilma1", "WILHELMINA VAN DER MERWE", "1");
        const char* const kMemo =
            "Écran noir après la coupure de courant; the switch's power supply was replaced and every port "
            "of the east wing tested again.";
        // Row 42 has the assignee's name in mixed case, row 7 has no assignee at all, and row 8
        // was closed 6 days ago, just outside the five days asked for. The rows thus differ in
        // whether a range or a one-user report takes them.
        const Row rows[] = {
            {999999, 1, 2, 3, "ÉCOLE NATIONALE DES MÉTIERS DU BÂTIMENT", "DÉPARTEMENT DES ÉQUIPEMENTS MÉDICAUX",
             "WIDE AREA NETWORK - WAREHOUSES", "MONITORS, WORKSTATIONS AND WIDE PRINTERS",
             "WHOLE EAST WING LOSES THE NETWORK WHEN THE MAIN SWITCH BOOTS", "WILHELMINA VAN DER MERWE",
             "REPLACED THE SWITCH'S POWER SUPPLY UNIT", kMemo, 9999999999LL, 1},
            {42, 3, 1, 1, "Ana Ruiz", "Accounting", "Lan", "Hardware", "Mouse wheel sticks", "Wilhelmina van der Merwe",
             "Advice", "", 2175550100LL, 0},
            {7, 5, 0, 0, "", "", "", "", "", "", "", "", 0, 0},
            {8, 6, 1, 1, "Out Of Range", "", "", "", "", "WILHELMINA VAN DER MERWE", "", "", 0, 0},
        };
        for (const Row& r : rows)
            for (const rt::TableDecl* table : {&FILECLPT, &FILECLRV}) {
                rt::Table& t = opened(*table);
                t.clear();
                const bool call = table == &FILECLRV;
                const int closed = rt::today() - r.days_ago;
                // The literals are UTF-8 and are converted before they are stored, because
                // accented capitals such as É need it. The result is dereferenced unchecked, so a
                // literal added here has to be convertible.
                auto put = [](rt::FieldRef f, const char* utf8) { rt::field(f).set(*rt::from_utf8(utf8)); };
                auto number = [](rt::FieldRef f, double v) { rt::field(f).set(v); };
                // The conditional picks a field reference of one archive or the other, so a single
                // line writes both. The two operands must be fields with the same meaning, even
                // where the names differ, as with the category.
                number(call ? CLV.CALLNUM : CLP.SUPNUM, r.number);
                number(call ? CLV.PRIORITY : CLP.PRIORITY, r.priority);
                number(call ? CLV.SEVERITY : CLP.SEVERITY, r.severity);
                // 123 days before closing, in step with the duration of 123 stored below. Row 7
                // keeps zeros here to show how the pages print a blank date and time.
                number(call ? CLV.OPNDATE : CLP.OPNDATE, r.number == 7 ? 0 : closed - 123);
                number(call ? CLV.OPNTIME : CLP.OPNTIME, r.number == 7 ? 0 : rt::time_of(23, 59));
                // Set for row 7 too, unlike its other dates and times: the range is tested against
                // this field, and without it the blank row would not be printed.
                number(call ? CLV.SDATE : CLP.SDATE, closed);
                number(call ? CLV.CLSTIME : CLP.CLSTIME, r.number == 7 ? 0 : rt::time_of(10, 8));
                number(call ? CLV.CDURAT : CLP.CDURAT, r.number == 7 ? 0 : 123);
                number(call ? CLV.STATNUM : CLP.STATNUM, r.closed_flag);
                put(call ? CLV.CUSTNAME : CLP.CUSTNAME, r.customer);
                put(call ? CLV.DEPTNAME : CLP.DEPTNAME, r.department);
                put(call ? CLV.SYSNAME : CLP.SYSNAME, r.system);
                put(call ? CLV.PROBCAT : CLP.SUPCAT, r.category);
                put(call ? CLV.PROBABST : CLP.SUPABST, r.incident);
                put(call ? CLV.ASNAME : CLP.ASNAME, r.assignee);
                put(call ? CLV.SOLUTYPE : CLP.SOLUTYPE, r.solution);
                put(call ? CLV.PROBDESC : CLP.SUPDESC, r.memo);
                if (call) {
                    CLV->SUPPORT = static_cast<std::uint8_t>(r.closed_flag);
                    CLV->CPHONE.set_units(r.phone);
                    CLV->DPHONE.set_units(r.phone);
                } else {
                    // The originator and the task time are filled for tickets only; calls get the
                    // support field instead.
                    put(CLP.ORNAME, r.assignee);
                    number(CLP.TSKTIME, r.number == 7 ? 0 : rt::time_of(12, 34));
                    CLP->CPHONE.set_units(r.phone);
                    CLP->DPHONE.set_units(r.phone);
                }
                t.add();
                ASSERT_EQ(rt::table_error(), 0);
            }
        site::start(d);
        site::enter(d);
    }
};

// Each of the six as this program prints it, over the last five days, the
// one-user members for the assignee whose name is typed in capitals.
TEST_F(RangePages, EachReportPrintsItsGoldenPages) {
    struct Case {
        // Names the golden file and marks the trace, so a failure tells which of the reports is at
        // fault.
        const char* procedure;
        const char* menu;
        const char* item;
        const char* options;
        bool one_user;
    };
    const Case cases[] = {
        {"PRTRGTK1", "System Support", "Arch Tickets by Range of Dates - List", "Archive Tickets by Range of Dates",
         false},
        {"PRTRGTK2", "System Support", "Arch Tickets by Range of Dates - Detail", "Archive Tickets by Range of Dates",
         false},
        {"PRTRGTK4", "System Support", "Arch Tickets by Range of Dates - By Tech",
         "Archive Support Tickets by Dates and Tech", true},
        {"PRTRGCL1", "Help Desk", "Arch Calls by Range of Dates - List", "Archive Help Desk Calls by Range of Dates",
         false},
        {"PRTRGCL2", "Help Desk", "Arch Calls by Range of Dates - Detail", "Archive Help Desk Calls by Range of Dates",
         false},
        {"PRTRGCL4", "Help Desk", "Arch Calls by Range of Dates - By HD Rep",
         "Archive Help Desk Calls by Dates and Rep", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        d.window(vlmservc::kFrameTitle).menu({"Reports", c.menu, c.item});
        auto w = d.window(c.options);
        // The list of names pushes the controls up by one: 3, 5 and 7 become 4, 6 and 8.
        const int shift = c.one_user ? 1 : 0;
        if (c.one_user) {
            // Rows count from 1, so 0 can stand for "not found" and the assertion below catches
            // it. The comparison is exact, letter case included.
            int row = 0;
            for (int r = 1; r <= w.rows(2); ++r)
                if (w.cell(2, r, 1) == "WILHELMINA VAN DER MERWE") row = r;
            ASSERT_GT(row, 0);
            w.choose(2, row);
        }
        w.type(kFrom + shift, shown_date(rt::today() - 5));
        w.type(kTo + shift, shown_date(rt::today() - 1));
        const auto pages = testsupport::print_shown(d, [&] { w.press(kOk + shift); }).pages;
        // An EXPECT, so a report that differs from its file does not keep the remaining ones from
        // being compared.
        EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/" + std::string(c.procedure) + ".txt", pages));
    }
}

// Nothing in the range: no preview and no box.
TEST_F(RangeReports, AnEmptyRangePreviewsNothing) {
    auto w = options("Help Desk", "Arch Calls by Range of Dates - List", "Archive Help Desk Calls by Range of Dates");
    // The rows of this fixture were closed between 0 and 6 days ago, so a range from 30 to 20 days
    // ago holds none of them.
    w.type(kFrom, shown_date(rt::today() - 30));
    w.type(kTo, shown_date(rt::today() - 20));
    w.press(kOk);
    // Two seconds of driver time in steps of 10 ms, so that a preview or a box raised late would
    // still be noticed.
    for (int i = 0; i < 200; ++i) d.advance(10ms);
    EXPECT_FALSE(d.has_window(kPreview));
    EXPECT_FALSE(d.pending());
    // The options window must be gone as well: an empty range counts as a finished run, not as an
    // entry to correct.
    EXPECT_FALSE(d.has_window("Archive Help Desk Calls by Range of Dates"));
}

}  // namespace
