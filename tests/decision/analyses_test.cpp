// vlmdespt's analyses as a person runs them: each menu entry runs its
// builder, which starts this program's report in the viewer; and each report
// printed over fixture work tables, compared with its golden grid.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/services/viewer.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/decision/harness.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/support/golden.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;
using testsupport::add_row;
using testsupport::opened;

constexpr const char* kFrame = vlmdespt::kFrameTitle;

// 40 characters each.
constexpr const char* kLongUser = "Representative Whose Name Is Forty Chars";
constexpr const char* kLongCategory = "Category Name Of Exactly Forty Character";
constexpr const char* kLongCustomer = "Cornelius Bartholomew-Fitzgerald Junior";
constexpr const char* kLongDepartment = "Department Of Forty Characters Long Name";

// Gives the date text both for typing into the range windows and for the "From: -To:" line
// expected on the page, so the two agree whatever day the tests run on.
std::string shown_date(std::int64_t day) { return rt::format(*rt::Picture::compile("@d2"), static_cast<double>(day)); }

// The open and archived calls, tickets and requests the builders count.
void sources() {
    // The numbers 2 and 3 are what the ASSID of each call and ticket below refers to. Reports are
    // expected to print the names, Tina Tech and Ray Rep, in their place.
    seed::user(2, "TECH", "Tech1", "Tina Tech", "1");
    seed::user(3, "REP", "Rep1", "Ray Rep", "1");
    // The bindings are copied with init-captures because a C++17 lambda cannot capture a
    // structured binding by its name.
    for (auto [n, name] : {std::pair{1, "HARDWARE"}, std::pair{2, "SOFTWARE"}})
        ASSERT_TRUE(add_row(FILECTSS, [n = n, name = name] {
            CSS->CATNUM = static_cast<std::int16_t>(n);
            CSS->CATNAME = name;
        }));
    for (auto [n, name] : {std::pair{1, "ACCOUNTING"}, std::pair{2, "FINANCE"}})
        ASSERT_TRUE(add_row(FILEDEPT, [n = n, name = name] {
            DEP->DNUM = n;
            DEP->DNAME = name;
        }));
    for (auto [n, name] : {std::pair{1, "Ada Moss"}, std::pair{2, "Ben Hale"}})
        ASSERT_TRUE(add_row(FILECSDB, [n = n, name = name] {
            CDB->CNUM = n;
            CDB->CNAME = name;
            // Customer n belongs to department n. The archived rows below rely on this when they
            // use one number for both the customer and DEPTID.
            CDB->DNUM = n;
        }));
    // Three open calls and tickets: two of Tina's in hardware, one of Ray's in software.
    for (int i = 1; i <= 3; ++i) {
        // User and category move together: rows 1 and 2 are user 2 in category 1, and row 3 is
        // user 3 in category 2. Either grouping therefore splits 2 to 1, which the reports show as
        // 66.67 and 33.33.
        const int user = i < 3 ? 2 : 3, category = i < 3 ? 1 : 2;
        ASSERT_TRUE(add_row(FILECSRV, [&] {
            CSR->CALLNUM = i;
            CSR->ASSID = static_cast<std::int16_t>(user);
            CSR->PROBID = static_cast<std::int16_t>(category);
            // One row of each priority and a single severity give the open summary "Priority 1: 1
            // Priority 2: 1 Priority 3: 1" and "Severity 1: 3".
            CSR->PRIORITY = static_cast<std::uint8_t>(i);
            CSR->SEVERITY = 1;
        }));
        ASSERT_TRUE(add_row(FILECSPT, [&] {
            CSP->SUPNUM = i;
            CSP->ASSID = static_cast<std::int16_t>(user);
            CSP->SUPID = static_cast<std::int16_t>(category);
            CSP->PRIORITY = static_cast<std::uint8_t>(i);
            // Differs from the calls' severity of 1, so a summary that counted the wrong table
            // would show it: the tickets' page is expected to say "Severity 2: 3".
            CSP->SEVERITY = 2;
        }));
    }
    // Four archived calls and tickets, closed 2 and 20 days ago: Ada's
    // department 1, Ben's 2; three of Tina's, one of Ray's.
    for (int i = 1; i <= 4; ++i) {
        // Rows 1 to 3 are customer 1 with user 2, and row 4 is customer 2 with user 3. By
        // customer, department or user the split is 3 to 1, or 75.00 and 25.00.
        const int customer = i == 4 ? 2 : 1, user = i == 4 ? 3 : 2;
        const char* name = customer == 1 ? "Ada Moss" : "Ben Hale";
        ASSERT_TRUE(add_row(FILECLRV, [&] {
            CLV->CALLNUM = i;
            CLV->DEPTID = static_cast<std::int16_t>(customer);
            CLV->CUSTNAME = name;
            CLV->ASSID = static_cast<std::int16_t>(user);
            CLV->PROBID = 1;
            CLV->PRIORITY = 1;
            CLV->SEVERITY = 3;
            // Durations 1, 2, 3 and 4 average 2.50 over the whole archive. Rows 1 and 3 alone, the
            // ones closed recently, average 2.00, so the two summaries can be told apart.
            CLV->CDURAT = static_cast<std::int16_t>(i);
            // Odd rows closed 2 days ago and even rows 20 days ago. A range over the last five
            // days takes rows 1 and 3 and leaves 2 and 4.
            CLV->SDATE = rt::today() - (i % 2 ? 2 : 20);
        }));
        ASSERT_TRUE(add_row(FILECLPT, [&] {
            CLP->SUPNUM = i;
            CLP->DEPTID = static_cast<std::int16_t>(customer);
            CLP->CUSTNAME = name;
            CLP->ASSID = static_cast<std::int16_t>(user);
            // The archived ticket carries its category as text, not as a number, and in lower
            // case. The category report is still expected to print it as "SOFTWARE", with all four
            // tickets under it.
            CLP->SUPCAT = "software";
            CLP->PRIORITY = 2;
            CLP->SEVERITY = 4;
            // Durations 2, 4, 6 and 8 average 5.00, twice the calls' 2.50, so figures taken from
            // the wrong archive would not match.
            CLP->CDURAT = static_cast<std::int16_t>(2 * i);
            CLP->SDATE = rt::today() - (i % 2 ? 2 : 20);
        }));
    }
    // Requests: Ada's supported and declined, Ben's bought.
    const char* outcomes[] = {"Support", "Declined", "Purchase"};
    // Three requests with durations 1, 2 and 3 average 2.00. The first two fall to department 1,
    // which gives it 66.67 percent against 33.33 for department 2.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(add_row(FILECLRQ, [&] {
            CLQ->REQNUM = i;
            CLQ->DEPTID = static_cast<std::int16_t>(i == 3 ? 2 : 1);
            CLQ->CUSTNAME = i == 3 ? "Ben Hale" : "Ada Moss";
            CLQ->STATUS = outcomes[i - 1];
            CLQ->PRIORITY = static_cast<std::uint8_t>(i);
            CLQ->CDURAT = static_cast<std::int16_t>(i);
        }));
}

class DesptAnalyses : public ::testing::Test {
protected:
    // Prepares the data and the clock but does not start the program. Each test writes its own
    // rows first and then calls start(), except where a change after the sign-on is the point of
    // the test.
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run("Harbour Office Ltd");
        d.set_now(std::chrono::system_clock::from_time_t(1718373600));  // 14 June 2024
    }
    // The program started and signed on, once the test's data is written.
    void start() {
        vlmdespt::init();
        d.start(vlmdespt::_main);
        seed::signed_on(d);
    }

    // Shares in hundredths, written as the builders leave them.
    static void per_key(const rt::TableDecl& t, rt::FieldRef name, rt::FieldRef count, rt::FieldRef share,
                        const char* text, std::int64_t n, std::int64_t units) {
        // A failed assertion here returns from per_key alone, not from its caller, so a test goes
        // on with the row missing and the failure recorded.
        ASSERT_TRUE(add_row(t, [&] {
            rt::field(name).set(text);
            rt::field(count).set(n);
            rt::field(share).set_units(units);
        }));
    }

    // Equal shares, a share of 100, names of 40, a count of 40,000 and a
    // summary with nothing counted.
    static void fixture_tables() {
        // The counts 2, 4 and 2 make 8, so the shares are 25.00, 50.00 and 25.00, given in
        // hundredths as 2500, 5000 and 2500. The two equal shares and the lower-case name put the
        // order of the rows to the test.
        per_key(FILETMUS, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT, "Ada Archer", 2, 2500);
        per_key(FILETMUS, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT, kLongUser, 4, 5000);
        per_key(FILETMUS, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT, "ben brook", 2, 2500);
        // 40000 is more than a signed 16-bit number can hold, so a count narrowed to that size
        // anywhere on its way to the page would come out wrong.
        per_key(FILETMCT, TCT.CATNAME, TCT.CLO_ISSUE, TCT.CLO_PRCNT, kLongCategory, 40000, 10000);
        ASSERT_TRUE(add_row(FILETMDP, [] {
            TDP->DNUM = 1;
            TDP->DNAME = "accounting";  // every request declined
            TDP->DISP4 = 4;
            TDP->CLO_ISSUE = 4;
            TDP->CLO_PRCNT.set_units(5000);
        }));
        ASSERT_TRUE(add_row(FILETMDP, [] {
            TDP->DNUM = 2;
            TDP->DNAME = kLongDepartment;
            // The outcomes add up to 3 while the total is 4, so a report that worked out its total
            // from the outcome columns would print the wrong figure.
            TDP->DISP3 = 2;
            TDP->DISP5 = 1;
            TDP->CLO_ISSUE = 4;  // one of another outcome
            TDP->CLO_PRCNT.set_units(5000);
        }));
        // The two customers share four requests, 3 and 1, which makes 75.00 and 25.00. The second
        // name is in lower case although it would sort ahead of the first.
        ASSERT_TRUE(add_row(FILETMCS, [] {
            TCS->CNUM = 1;
            TCS->CNAME = kLongCustomer;
            TCS->DNAME = kLongDepartment;
            TCS->DISP3 = 1;
            TCS->DISP5 = 2;
            TCS->CLO_ISSUE = 3;
            TCS->CLO_PRCNT.set_units(7500);
        }));
        ASSERT_TRUE(add_row(FILETMCS, [] {
            TCS->CNUM = 2;
            TCS->CNAME = "ada moss";
            TCS->DNAME = "FINANCE";
            TCS->DISP4 = 1;
            TCS->CLO_ISSUE = 1;
            TCS->CLO_PRCNT.set_units(2500);
        }));
        // The filler sets nothing, but the row still has to exist: a report over a table with no
        // rows opens no viewer and so would have no pages to compare.
        ASSERT_TRUE(add_row(FILETMSM, [] {}));
    }

    // The report started as its builder starts it, by name; its pages.
    std::vector<testsupport::PageText> report(const char* name) {
        // print_shown is given the action that brings the viewer up and returns what was printed
        // from it. The inner closure takes the name by value because it is started as a procedure
        // of its own and run by d.run().
        return testsupport::print_shown(d,
                                        [&] {
                                            rt::start([name] { services::start(name, name); });
                                            d.run();
                                        })
            .pages;
    }
    // An entry of the frame's menu chosen, three or four levels deep.
    void menu(const std::vector<std::string_view>& path) {
        // The driver's menu call is given a braced list, whose length is fixed when the code is
        // compiled, so each depth needs its own call. Any path that does not have three entries is
        // read as four and must have that many.
        if (path.size() == 3) d.window(kFrame).menu({path[0], path[1], path[2]});
        else d.window(kFrame).menu({path[0], path[1], path[2], path[3]});
    }

    // A range-of-dates summary chosen and its range entered; the options window.
    rt::testing::WindowHandle range(const char* reports, const char* group, const char* options) {
        // Leaves the window open with OK not yet pressed, so that the caller can press it inside
        // print_shown or on its own. Of the rows in sources(), the five-day range holds those
        // closed 2 days ago and not those closed 20 days ago.
        d.window(kFrame).menu({"Customer Service", reports, group, "Summary"});
        auto w = d.window(options);
        w.type(kFrom, shown_date(rt::today() - 5));
        w.type(kTo, shown_date(rt::today()));
        return w;
    }
    // Control numbers in the range windows. The windows that also ask for a user have each of
    // these one higher, which the range reports' test allows for with its shift.
    static constexpr int kFrom = 3, kTo = 5, kOk = 7;
    int viewers() { return static_cast<int>(testsupport::pages_windows(d).size()); }
    bool viewer_open() { return viewers() > 0; }
    // The oldest viewer's pages printed from it, and the viewer left.
    std::string print_first_viewer() {
        // Must be in place before the print button is pressed, since it is what collects the job.
        // It goes out of scope on return, so each call sees only its own print.
        testsupport::RecordingPrinter printer;
        const int before = viewers();
        const std::string viewer = testsupport::pages_window(d);
        d.window(viewer).press(tinreportviewer::PRINTBUTTON);
        if (d.has_window("Print Options")) d.window("Print Options").press(tinreportviewer::PRINTOK);
        // Printing may already have closed the viewer. Exit is pressed only if the count has not
        // dropped, so that the press cannot fall on a window that has gone.
        if (viewers() == before) d.window(viewer).press(tinreportviewer::EXITBUTTON);
        // Anything but exactly one job gives an empty string, which makes the caller's search for
        // its expected text fail.
        return printer.jobs.size() == 1 ? testsupport::flat_text(printer.jobs.front()) : std::string();
    }

    // Declared before the driver so that it is destroyed after it: members go in reverse order,
    // and the program's files must outlast the program.
    testsupport::TempWorkspace ws;
    Driver d;
};

// Every member over the fixture tables: its golden grid. The company renamed
// after the sign-on, each prints the name it signed on with.
TEST_F(DesptAnalyses, EveryReportMatchesItsGoldenGrid) {
    fixture_tables();
    start();
    // Rewrites the company name in the setup row while the program is signed on: set and next
    // bring in the first row, and put writes it back. A report that read the table again would
    // print "Renamed Since" and differ from its golden grid.
    rt::Table& stp = opened(FILESTUP);
    stp.set();
    stp.next();
    STP->CMPNAME = "Renamed Since";
    stp.put();
    ASSERT_EQ(rt::table_error(), 0);
    RPT_TITLE1 = "Support Analysis by Range of Dates";
    RPT_TITLE2 = "From:06/01/2024 -To:06/13/2024";
    // The order of the names matters because the titles are shared. The pair set above has to be
    // taken by an earlier report before PRTHSMAL's turn, which sets only the first line and needs
    // the second to be blank by then.
    for (const char* name : {"PRTOHASN", "PRTOHCAT", "PRTOHSUM", "PRTHURAN", "PRTHCTAN", "PRTHCSAN", "PRTHDPAN",
                             "PRTASANL", "PRTHSMAL", "PRTOPASN", "PRTOPCAT", "PRTOSANL", "PRTARASN", "PRTARCAT",
                             "PRTDPANL", "PRTCSANL", "PRTRSMAL", "PRTDPANL2", "PRTCSANL2"}) {
        SCOPED_TRACE(name);
        // As its builder sets it: the first line alone.
        if (std::string_view(name) == "PRTHSMAL") RPT_TITLE1 = "Help Desk Summary Analysis";
        // All the reports run one after another in the same signed-on program, so something left
        // behind by one would show in the grid of the next.
        EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/" + std::string(name) + ".txt", report(name)));
    }
    // Each summary took its titles and blanked them.
    EXPECT_EQ(RPT_TITLE1.str(), "");
    EXPECT_EQ(RPT_TITLE2.str(), "");
}

// Each entry runs its builder over the sources and ends in this program's
// report in the viewer: its title and its rows in the order it prints them.
TEST_F(DesptAnalyses, EachEntryRunsItsBuilderAndShowsThisProgramsReport) {
    sources();
    start();
    struct Case {
        std::vector<std::string_view> path;
        std::vector<const char*> lines;  // in this order
    };
    const std::string_view calls = "Help Desk Reports", tickets = "Systems Support Reports";
    const std::string_view open_calls = "Open Calls Summary Analyses",
                           archived_calls = "Archived Calls Summary Analyses";
    const std::string_view open_tickets = "Open Tickets Summary Analyses",
                           archived_tickets = "Archived Tickets Summary Analyses";
    // Columns with nothing in them leave no trace in the flat text. "ACCOUNTING 1 1 2 66.67" is
    // one supported, one declined and a total of 2, with the empty purchase column missing. Row
    // order differs between reports: archived calls expect Tina's 3 before Ray's 1, while archived
    // tickets expect Ray first.
    const Case cases[] = {
        {{"Resources", "Resources Requests Reports", "Department Analysis"},
         {"Request Analysis by Department", "Department Support Purchase Declined Total Percent",
          "ACCOUNTING 1 1 2 66.67", "FINANCE 1 1 33.33"}},
        {{"Resources", "Resources Requests Reports", "Customer Analysis"},
         {"Request Analysis by Customer", "Ada Moss ACCOUNTING 1 1 2 66.67", "Ben Hale FINANCE 1 1 33.33"}},
        {{"Resources", "Resources Requests Reports", "Summary Analysis"},
         {"Resources Request Summary Analysis", "Total Requests: 3 Priority 1: 1 Priority 2: 1 Priority 3: 1",
          "Avg Days Open: 2.00 Support: 1 Declined: 1 Purchase: 1"}},
        {{"Customer Service", calls, open_calls, "Analysis - By HD Representative"},
         {"Open Help Desk Analysis - By Representative", "Ray Rep 1 33.33", "Tina Tech 2 66.67"}},
        {{"Customer Service", calls, open_calls, "Analysis - By Category"},
         {"Open Help Desk Analysis - By Category", "HARDWARE 2 66.67", "SOFTWARE 1 33.33"}},
        {{"Customer Service", calls, open_calls, "Summary"},
         {"Open Help Desk Summary Analysis", "Total Calls: 3 Priority 1: 1 Priority 2: 1 Priority 3: 1",
          "Severity 1: 3 Severity 2: 0"}},
        {{"Customer Service", calls, archived_calls, "Analysis - By HD Representative"},
         {"Archive Help Desk Analysis - By Representative", "Tina Tech 3 75.00", "Ray Rep 1 25.00"}},
        {{"Customer Service", calls, archived_calls, "Analysis - By Category"},
         {"Archive Help Desk Analysis - By Category", "HARDWARE 4 100.00"}},
        {{"Customer Service", calls, archived_calls, "Analysis - By Customer"},
         {"Archive Help Desk Analysis - By Customer", "Ada Moss ACCOUNTING 3 75.00", "Ben Hale FINANCE 1 25.00"}},
        {{"Customer Service", calls, archived_calls, "Analysis - By Department"},
         {"Archive Help Desk Analysis - By Department", "ACCOUNTING 3 75.00", "FINANCE 1 25.00"}},
        {{"Customer Service", calls, archived_calls, "Summary"},
         {"Help Desk Summary Analysis", "Total Calls: 4 Priority 1: 4", "Avg Days Open: 2.50", "Severity 3: 4"}},
        {{"Customer Service", tickets, open_tickets, "Analysis - By Technician"},
         {"Open Support Analysis - By Assignment", "Ray Rep 1 33.33", "Tina Tech 2 66.67"}},
        {{"Customer Service", tickets, open_tickets, "Analysis - By Category"},
         {"Open Systems Support Analysis - By Category", "HARDWARE 2 66.67", "SOFTWARE 1 33.33"}},
        {{"Customer Service", tickets, open_tickets, "Summary"},
         {"Open Support Summary Analysis", "Total Tickets: 3", "Severity 2: 3"}},
        {{"Customer Service", tickets, archived_tickets, "Analysis - By Technician"},
         {"Archive Support Analysis by Assignment", "Ray Rep 1 25.00", "Tina Tech 3 75.00"}},
        {{"Customer Service", tickets, archived_tickets, "Analysis - By Category"},
         {"Archive Systems Support Analysis by Category", "SOFTWARE 4 100.00"}},
        {{"Customer Service", tickets, archived_tickets, "Analysis - By Customer"},
         {"Archive Support Analysis by Customer", "Ada Moss ACCOUNTING 3 75.00", "Ben Hale FINANCE 1 25.00"}},
        {{"Customer Service", tickets, archived_tickets, "Analysis - By Department"},
         {"Archive Support Analysis by Department", "Department Tickets Percent", "ACCOUNTING 3 75.00"}},
        {{"Customer Service", tickets, archived_tickets, "Summary"},
         {"Archive Support Summary Analysis", "Total Tickets: 4 Priority 1: 0 Priority 2: 4", "Avg Days Open: 5.00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.back());
        const std::string text = testsupport::flat_text(testsupport::print_shown(d, [&] { menu(c.path); }).pages);
        // Each search starts where the previous line was found, so a line that appears only
        // earlier on the page counts as missing. A missing line leaves the position alone, and the
        // lines after it are still checked.
        std::size_t at = 0;
        for (const char* line : c.lines) {
            const std::size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " in\n" << text;
            at = found == std::string::npos ? at : found;
        }
        // The next entry must start with no viewer open, or its pages could be confused with those
        // of the one before.
        EXPECT_FALSE(viewer_open());
    }
}

// A range summary prints its title with the range under it; a plain summary
// started while it is still open prints its own title over a blank line,
// and each keeps its titles when the other ends.
TEST_F(DesptAnalyses, TwoSummariesOpenAtOnceKeepTheirOwnTitles) {
    sources();
    start();
    range("Systems Support Reports", "Archived Tickets Range of Dates Reports",
          "Archive Tickets Summary by Range of Dates")
        .press(kOk);
    // Steps the clock by 10 ms up to 300 times, three seconds at most, and stops as soon as the
    // viewer appears. The assertion after it matters because the second summary must start while
    // this one is open.
    for (int i = 0; i < 300 && !viewer_open(); ++i) d.advance(10ms);
    ASSERT_TRUE(viewer_open());
    d.window(kFrame).menu({"Customer Service", "Help Desk Reports", "Archived Calls Summary Analyses", "Summary"});
    for (int i = 0; i < 300 && viewers() < 2; ++i) d.advance(10ms);
    ASSERT_EQ(viewers(), 2);
    // The first viewer is the range's; it ends first.
    const std::string ranged = print_first_viewer();
    // Only tickets 1 and 3 were closed within the five days, hence a total of 2 out of 4. The
    // newlines in the expected text also fix the range directly under the title.
    EXPECT_NE(ranged.find("Support Analysis by Range of Dates\nFrom:" + shown_date(rt::today() - 5) +
                          " -To:" + shown_date(rt::today()) + "\nTotal Tickets: 2"),
              std::string::npos)
        << ranged;
    const std::string plain = print_first_viewer();
    // The total must follow the title directly in the flat text, so a range line left over from
    // the first summary would come between them and fail the search. All four archived calls count
    // here.
    EXPECT_NE(plain.find("Help Desk Summary Analysis\nTotal Calls: 4"), std::string::npos) << plain;
    EXPECT_FALSE(viewer_open());
}

// The archive of the range reports: a technician's two tickets and a help
// desk representative's two calls closed in the range, one each before it.
void range_sources() {
    // The two users differ in the group field they have set. The windows that ask for a user must
    // offer Tina for tickets and Ray for calls.
    ASSERT_TRUE(add_row(FILEUSER, [] {
        USR->USRNUM = 4;
        USR->UNAME = "TINA TECHNICIAN";
        USR->SUPGRP = "1";
    }));
    ASSERT_TRUE(add_row(FILEUSER, [] {
        USR->USRNUM = 5;
        USR->UNAME = "RAY REPRESENTATIVE";
        USR->HLPGRP = "1";
    }));
    for (int i = 1; i <= 3; ++i) {
        // Rows 1 and 2 closed one and two days ago, inside the five-day range entered later. Row 3
        // closed 30 days ago and must not reach any of the printed pages.
        const int closed = rt::today() - (i == 3 ? 30 : i);
        ASSERT_TRUE(add_row(FILECLPT, [&] {
            CLP->SUPNUM = 700 + i;
            CLP->PRIORITY = static_cast<std::uint8_t>(i);
            CLP->SEVERITY = 2;
            // The opening day is set back by the same number of days as CDURAT, 4 here and 2 for
            // the calls, so the dates and the duration on a printed ticket agree.
            CLP->OPNDATE = closed - 4;
            CLP->SDATE = closed;
            CLP->CDURAT = 4;
            CLP->CUSTNAME = "NORTHERN REGIONAL HOSPITAL TRUST - WARDS";
            CLP->DEPTNAME = "FACILITIES AND ESTATES";
            CLP->SYSNAME = "ALPHA-NET";
            CLP->SUPCAT = "NETWORK HARDWARE";
            CLP->SUPABST = "SWITCH IN THE EAST WING DROPS LINKS";
            CLP->ORNAME = "TINA TECHNICIAN";
            CLP->ASNAME = "TINA TECHNICIAN";
            CLP->SOLUTYPE = "REPLACED";
        }));
        ASSERT_TRUE(add_row(FILECLRV, [&] {
            // Calls are numbered from 801 and tickets from 701, so a row from the wrong archive is
            // plain to see in a golden grid.
            CLV->CALLNUM = 800 + i;
            CLV->PRIORITY = static_cast<std::uint8_t>(i);
            CLV->SEVERITY = 1;
            CLV->OPNDATE = closed - 2;
            CLV->SDATE = closed;
            CLV->CDURAT = 2;
            CLV->CUSTNAME = "NORTHERN REGIONAL HOSPITAL TRUST - WARDS";
            CLV->DEPTNAME = "FACILITIES AND ESTATES";
            CLV->SYSNAME = "ALPHA-NET";
            CLV->PROBCAT = "PRINTING";
            CLV->PROBABST = "LABEL PRINTER FEEDS TWO AT ONCE";
            CLV->ASNAME = "RAY REPRESENTATIVE";
            CLV->SOLUTYPE = "ADVICE";
        }));
    }
}

// The six range reports chosen from this program's menu, each printed in
// this program's own layout over the range entered.
TEST_F(DesptAnalyses, TheRangeReportsPrintThisProgramsLayouts) {
    range_sources();
    start();
    struct Case {
        const char* procedure;
        bool calls;
        const char* item;
        const char* options;
        bool by_user;
    };
    const Case cases[] = {
        {"PRTRGTK1", false, "List - By Priority", "Archive Tickets by Range of Dates", false},
        {"PRTRGTK2", false, "Detail - By Priority", "Archive Tickets by Range of Dates", false},
        {"PRTRGTK4", false, "Detail - By Technician", "Archive Support Tickets by Dates and Tech", true},
        {"PRTRGCL1", true, "List - By Priority", "Archive Help Desk Calls by Range of Dates", false},
        {"PRTRGCL2", true, "Detail - By Priority", "Archive Help Desk Calls by Range of Dates", false},
        {"PRTRGCL4", true, "Detail - By HD Representative", "Archive Help Desk Calls by Dates and Rep", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.procedure);
        d.window(kFrame).menu({"Customer Service", c.calls ? "Help Desk Reports" : "Systems Support Reports",
                               c.calls ? "Archived Calls Range of Dates Reports"
                                       : "Archived Tickets Range of Dates Reports",
                               c.item});
        auto w = d.window(c.options);
        // Windows that ask for a user have the list as control 2, and their later controls move up
        // by one: the dates are 4 and 6 and OK is 8, instead of 3, 5 and 7.
        const int shift = c.by_user ? 1 : 0;
        if (c.by_user) {
            const std::string who = c.calls ? "RAY REPRESENTATIVE" : "TINA TECHNICIAN";
            int row = 0;
            // Rows and columns of the list count from 1, so 0 can stand for "not found" and the
            // assertion below catches a name that is not offered.
            for (int r = 1; r <= w.rows(2); ++r)
                if (w.cell(2, r, 1) == who) row = r;
            ASSERT_GT(row, 0) << who << " is offered";
            w.choose(2, row);
        }
        w.type(kFrom + shift, shown_date(rt::today() - 5));
        w.type(kTo + shift, shown_date(rt::today()));
        // OK is pressed inside print_shown so that the viewer it brings up is the one printed. The
        // dates and the user have to be entered before that.
        const auto pages = testsupport::print_shown(d, [&] { w.press(kOk + shift); }).pages;
        EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/" + std::string(c.procedure) + ".txt", pages));
    }
}

// The calls' range summary, from its entry, in this program's PRTHSMAL.
TEST_F(DesptAnalyses, TheCallsRangeSummaryPrintsItsRange) {
    sources();
    start();
    auto w = range("Help Desk Reports", "Archived Calls Range of Dates Reports",
                   "Archive Help Desk Summary by Range of Dates");
    const std::string text = testsupport::flat_text(testsupport::print_shown(d, [&] { w.press(kOk); }).pages);
    // Calls 1 and 3 were closed 2 days ago and fall in the range; calls 2 and 4, closed 20 days
    // ago, do not.
    EXPECT_NE(text.find("Help Desk Analysis by Range of Dates\nFrom:" + shown_date(rt::today() - 5) +
                        " -To:" + shown_date(rt::today()) + "\nTotal Calls: 2"),
              std::string::npos)
        << text;
    // Durations 1 and 3 average 2.00. Averaging all four calls would give 2.50, so this shows that
    // the range also limits the average and not just the count.
    EXPECT_NE(text.find("Avg Days Open: 2.00"), std::string::npos) << text;
}

// A table with no rows shows nothing and says nothing.
TEST_F(DesptAnalyses, AnEmptyTableShowsNoViewer) {
    start();
    rt::start([] { services::start("PRTOHASN", ""); });
    d.run();
    // Runs the full second with no early way out, because the test is that nothing appears. A loop
    // that stopped on some condition could end before a late viewer or message.
    for (int i = 0; i < 100; ++i) d.advance(10ms);
    EXPECT_FALSE(viewer_open());
    EXPECT_FALSE(d.pending());
    // The frame must be the only window left, which also rules out a progress window that never
    // closed.
    EXPECT_EQ(d.titles(), std::vector<std::string>{kFrame});
}

// A summary's one row is read by bytes: its first read takes the bar to 100
// and one timer event prints it.
TEST_F(DesptAnalyses, ASummarysOneRowPrintsInOneEventWithTheBarAtAHundred) {
    ASSERT_TRUE(add_row(FILETMSM, [] { TSM->CLO_ISSUE = 3; }));
    start();
    // Watching has to begin before the report starts, since the text wanted is the very first one
    // the progress window shows.
    d.watch("Generating Report");
    report("PRTOSANL");
    // The first read, before the first event, already shows 100.
    EXPECT_EQ(d.watched(), std::vector<std::string>{"Open Support Summary Analysis / 100% Completed"});
}

// A report prints the rows it took at its start, whatever a second builder
// does to the table meanwhile.
TEST_F(DesptAnalyses, AReportPrintsTheRowsItStartedWith) {
    // Sixty rows, "User 100" to "User 159", are enough to keep the report from finishing in its
    // first run, which the test needs so that it can change the table midway. A share of 100
    // hundredths prints as 1.00.
    for (int i = 0; i < 60; ++i)
        per_key(FILETMUS, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT, ("User " + std::to_string(100 + i)).c_str(), 1, 100);
    start();
    const std::string text =
        testsupport::flat_text(testsupport::print_shown(d, [&] {
                                   rt::start([] { services::start("PRTHURAN", ""); });
                                   d.run();
                                   // The table is replaced only while the report is still at work.
                                   // Were the viewer already up, the change would come too late to
                                   // prove anything. The assertion leaves the lambda, not the
                                   // test.
                                   ASSERT_FALSE(viewer_open());
                                   rt::Table& t = opened(FILETMUS);
                                   // Every row the report started with is removed and one stranger
                                   // added, so rows read from the table after this point could not
                                   // be the expected ones.
                                   t.empty();
                                   per_key(FILETMUS, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT, "Someone Else", 9, 10000);
                               }).pages);
    // The first and last users are both looked for, so a report that kept only the rows it had
    // printed before the change would fail on "User 159".
    EXPECT_NE(text.find("User 100 1 1.00"), std::string::npos) << text;
    EXPECT_NE(text.find("User 159 1 1.00"), std::string::npos) << text;
    EXPECT_EQ(text.find("Someone Else"), std::string::npos) << text;
}

// The layouts as the analyses' figures give them, on the first page of a
// report its builder started from the menu: literals, captions and
// left-aligned fields at their places; centred and right-aligned texts
// inside their boxes.
using decisiontest::Placed;
using B = Placed::Band;

// What the first page of one builder's report must show. The builder's name both starts the report
// and names the test case.
struct Layout {
    const char* builder;
    decisiontest::Bands bands;
    std::vector<Placed> want;
};

Placed bold(B band, const char* text, int x, int y) { return {band, text, x, y, 10, true}; }
// The box is left at 0 for text expected at an exact place. Figures are given a width, since where
// they begin inside it depends on how many digits they have.
Placed text(B band, const char* text, int x, int y, int box = 0) { return {band, text, x, y, 10, false, false, box}; }
Placed company(int x, int y, int width) { return {B::Header, decisiontest::kCompany, x, y, 14, true, false, width}; }
Placed title(const char* text, int x, int y, int width) { return {B::Header, text, x, y, 12, true, true, width}; }
// A rule has no text, so the pointer is null and the two numbers are its left and right ends, not
// a position across and down.
Placed rule(int from, int to) { return {B::Rule, nullptr, from, to}; }

// The figures follow from sources(): three of four archived calls are Tina's, hence "3" and
// "75.00". These cases do not use the DesptAnalyses fixture, so the date expected is not its day
// in June 2024. The lists name selected items, such as the first detail row only, and not
// everything on the page.
const Layout kLayouts[] = {
    {"BLDHPUSR",
     {.rule_y = 1146},
     {bold(B::Header, "Date:", 427, 104), text(B::Header, "03/04/2026", 844, 104), company(1313, 313, 4375),
      bold(B::Header, "Page:", 5844, 104), text(B::Header, "1", 6260, 104, 313),
      title("Archive Help Desk Analysis - By Representative", 1573, 625, 3854),
      bold(B::Header, "Representative", 427, 938), bold(B::Header, "Calls", 4906, 938),
      bold(B::Header, "Percent", 5938, 938), rule(427, 6573), text(B::Detail, "Tina Tech", 417, 208),
      text(B::Detail, "3", 4896, 208, 600), text(B::Detail, "75.00", 5927, 208, 700)}},
    {"BLDHPSUM",
     {.rule_y = 1042},
     {bold(B::Header, "Date:", 406, 0), text(B::Header, "03/04/2026", 823, 0), company(2438, 104, 4792),
      bold(B::Header, "Page:", 8531, 0), text(B::Header, "1", 8948, 0, 313),
      title("Help Desk Summary Analysis", 2854, 417, 3958), rule(302, 9365), bold(B::Detail, "Total Calls:", 396, 104),
      text(B::Detail, "4", 1563, 104, 600), bold(B::Detail, "Priority 1:", 2292, 104),
      text(B::Detail, "4", 3021, 104, 600), bold(B::Detail, "Avg Days Open:", 396, 521),
      text(B::Detail, "2.50", 1563, 521, 700), bold(B::Detail, "Severity 3:", 5208, 521),
      text(B::Detail, "4", 5938, 521, 600)}},
    {"BLDTMDPT",
     {.rule_y = 1146},
     {bold(B::Header, "Date:", 510, 0), text(B::Header, "03/04/2026", 927, 0), company(2698, 208, 4583),
      bold(B::Header, "Page:", 8740, 0), text(B::Header, "1", 9156, 0, 313),
      title("Request Analysis by Department", 3583, 521, 2813), bold(B::Header, "Department", 542, 938),
      bold(B::Header, "Support", 4604, 938), bold(B::Header, "Purchase", 5646, 938),
      bold(B::Header, "Declined", 6583, 938), bold(B::Header, "Total", 7729, 938),
      bold(B::Header, "Percent", 8771, 938), rule(521, 9584), text(B::Detail, "ACCOUNTING", 542, 208),
      text(B::Detail, "1", 4604, 208, 521), text(B::Detail, "1", 6583, 208, 521), text(B::Detail, "2", 7625, 208, 600),
      text(B::Detail, "66.67", 8771, 208, 700)}},
    {"BLDRQSUM",
     {.rule_y = 833},
     {bold(B::Header, "Date:", 281, 0), text(B::Header, "03/04/2026", 729, 0), company(2698, 208, 4583),
      bold(B::Header, "Page:", 8854, 0), text(B::Header, "1", 9375, 0, 313),
      title("Resources Request Summary Analysis", 3375, 521, 3229), rule(313, 9688),
      bold(B::Detail, "Total Requests:", 292, 104), text(B::Detail, "3", 1438, 104, 600),
      bold(B::Detail, "Priority 1:", 2167, 104), text(B::Detail, "1", 2896, 104, 600),
      bold(B::Detail, "Avg Days Open:", 292, 521), text(B::Detail, "2.00", 1500, 521, 700),
      bold(B::Detail, "Support:", 2167, 521), text(B::Detail, "1", 2896, 521, 600)}},
};

class Layouts : public ::testing::TestWithParam<const Layout*> {
protected:
    // The desk is a local of the test body, so it is destroyed before this member and the
    // workspace outlasts it.
    testsupport::TempWorkspace ws;
};

TEST_P(Layouts, FirstPageShowsTheAnalysisFigures) {
    // sources is handed over as a function, so the desk can run it to fill the tables as part of
    // its own preparation.
    decisiontest::Desk desk(sources);
    const Layout& l = *GetParam();
    const auto page = desk.first_page(l.builder);
    EXPECT_TRUE(decisiontest::shows(page, l.bands, l.want)) << l.builder;
}

// Hands out pointers into kLayouts instead of copies. The array has static storage, so they stay
// valid for as long as the tests run.
std::vector<const Layout*> layouts() {
    std::vector<const Layout*> out;
    for (const Layout& l : kLayouts) out.push_back(&l);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Analyses, Layouts, ::testing::ValuesIn(layouts()),
                         [](const ::testing::TestParamInfo<const Layout*>& i) {
                             // GoogleTest wants a unique name made of letters and digits for each
                             // case, and the builders' names are that already. A second layout for
                             // the same builder would need another name.
                             return std::string(i.param->builder);
                         });

}  // namespace
