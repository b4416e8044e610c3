// The call, ticket, request and purchase lists: every member chosen from
// the frame's menu on the fixture and its pages read back from the viewer;
// each layout's figures on a first page; and, on one member of each call and
// ticket family, the runs that show nothing or only a part.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/ui/report.h"
#include "decision/reports/families.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/decision/figures.h"
#include "tests/decision/fixture.h"
#include "tests/decision/harness.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tables.h"

namespace {

using namespace std::chrono_literals;
using decisiontest::Desk;

constexpr const char* kProgress = "Generating Report";

class Members : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    testsupport::TempWorkspace ws;
};

// One body serves all eight families. The procedure name both starts the run and picks the golden
// grid it is compared with.
TEST_P(Members, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

// The first argument prefixes the test names, which keeps the families apart although they share
// the fixture and the body.
INSTANTIATE_TEST_SUITE_P(OpenCalls, Members, ::testing::ValuesIn(decisiontest::members("PRTOPNCL")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedCalls, Members, ::testing::ValuesIn(decisiontest::members("PRTCLOCL")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(OpenTickets, Members, ::testing::ValuesIn(decisiontest::members("PRTOPNTK")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedTickets, Members, ::testing::ValuesIn(decisiontest::members("PRTCLOTK")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(OpenRequests, Members, ::testing::ValuesIn(decisiontest::members("PRTOPNRQ")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedRequests, Members, ::testing::ValuesIn(decisiontest::members("PRTCLORQ")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(OpenPurchases, Members, ::testing::ValuesIn(decisiontest::members("PRTOPPRQ")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedPurchases, Members, ::testing::ValuesIn(decisiontest::members("PRTARPRQ")),
                         testsupport::row_name);

// The layouts as the reports' figures give them, one member of each on
// its first page: literals, captions and left-aligned fields at their
// places, centred and right-aligned texts inside their boxes.
using decisiontest::Figures;
using decisiontest::Placed;

// One expected first page: the member to run, the heights of its bands and the texts with their
// places. The instantiations below also use procedure as the test's name.
struct Layout {
    const char* procedure;
    decisiontest::Bands bands;
    std::vector<Placed> want;
};

// Joins a header's figures to a column list, so that a layout reads as header plus columns. The
// left side is taken by value, so the header's temporary vector is extended in place of a second
// copy.
std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The header of the open layouts: the date and page lines in 10 point.
std::vector<Placed> open_header(const Figures& f, int date_caption, int date, int page_caption, int page,
                                const char* title, bool page_right) {
    // With page_right the page number is looked for inside a box 313 wide starting at page;
    // without it the box is 0 and the number must stand at page itself. The open calls use the
    // second form, the open tickets the first.
    return {f.header("Date:", date_caption, 104, 10, true),
            f.header("03/04/2026", date, 104, 10),
            f.header("Page:", page_caption, 104, 10, true),
            f.header("1", page, 104, 10, false, false, page_right ? 313 : 0),
            f.header(decisiontest::kCompany, 2698, 208, 14, true, false, 4583),
            f.header(title, 0, 521, 12, true, true, 9990),
            Figures::rule(0, 10000)};
}

// The header of the archived layouts: the date and page lines in the report's size.
std::vector<Placed> archived_header(const Figures& f, int date_caption, int date, int page_caption, int page,
                                    const char* title, int title_x, int title_width) {
    // The size comes from f, so the same header serves the 8 point layouts and the one built on
    // kWithoutCategory. The title's box is passed in because it differs: PRTCLOCL1 centres within
    // 3125 to 6771, PRTCLOTK5 within 0 to 9990.
    return {f.header("Date:", date_caption, 104, f.points, true),
            f.header("03/04/2026", date, 104, f.points),
            f.header("Page:", page_caption, 104, f.points, true),
            f.header("1", page, 104, f.points, false, false, 313),
            f.header(decisiontest::kCompany, 2802, 208, 14, true, false, 4375),
            f.header(title, title_x, 521, 12, true, true, title_width),
            Figures::rule(0, 10000)};
}

// "Date:", the date, "Page:" and the page number on one line; the company
// centred in its box at y 208; the title centred across the band at y 521.
std::vector<Placed> request_header(const Figures& f, int y, int date_caption, const char* date, int date_x,
                                   int page_caption, int page, int company, int company_width, const char* title) {
    // The date is passed as text because the members differ in its form: PRTCLORQ1 expects
    // "03/04/26" where the others expect "03/04/2026". That member also passes 0 for y, which puts
    // its date and page line at the top of the band.
    return {f.header("Date:", date_caption, y, 10, true),
            f.header(date, date_x, y, 10),
            f.header("Page:", page_caption, y, 10, true),
            f.header("1", page, y, 10),
            f.header(decisiontest::kCompany, company, 208, 14, true, false, company_width),
            f.header(title, 0, 521, 12, true, true, 9990),
            Figures::rule(0, 10000)};
}

// The second value goes with the last value of a layout's bands: figures with 938 are paired with
// bands ending in 1146, and figures with 833 with bands ending in 1042. This holds for the request
// layouts too, so a change to one of the pair needs the other checked.
const Figures kOpen{8, 938, 208};
const Figures kArchivedCalls{8, 833, 104};
const Figures kArchivedTickets{8, 833, 104};
const Figures kWithoutCategory{10, 833, 208};
constexpr decisiontest::Bands kOpenBands{500, 500, 500, 1500, 1146};
constexpr decisiontest::Bands kArchivedBands{500, 500, 500, 1500, 1042};
// The ticket bands differ from the call bands in the third value alone, 510 against 500.
constexpr decisiontest::Bands kOpenTicketBands{500, 500, 510, 1500, 1146};
constexpr decisiontest::Bands kArchivedTicketBands{500, 500, 510, 1500, 1042};

// Expected first pages of the call and ticket members. Where two members of a family share
// columns, the figures repeat: PRTOPNTK8 has the same places as PRTOPNTK1 up to the status and
// then moves the issue left, into the place of the support category.
std::vector<Layout> layouts() {
    const Figures& o = kOpen;
    const Figures& a = kArchivedCalls;
    const Figures& t = kArchivedTickets;
    const Figures& w = kWithoutCategory;
    // The texts are what the column shows, so a long one is given as cut: "Workstation will not
    // boot afte" is 30 characters and "Northgate Consolidated Ma" is 25. Days open agree with the
    // dates beside them: 02/20/2026 to 02/23/2026 is 3. An entry may leave captions out, as
    // PRTOPNTK8 does for its first four columns.
    return {
        {"PRTOPNCL1", kOpenBands,
         open_header(o, 219, 625, 9063, 9490, "Open Help Desk Calls - By Priority", false) +
             std::vector<Placed>{o.caption("Priority", 104), o.caption("Call #", 625), o.caption("Open Date", 1042),
                                 o.caption("Open Time", 1771), o.caption("Status", 2510),
                                 o.caption("Support Category", 3240), o.caption("Issue", 4688),
                                 o.caption("Customer", 6677), o.caption("Department", 8344), o.field("1", 104, 313),
                                 o.field("103", 500, 417), o.field("03/02/2026", 1031), o.field("09:00AM", 1844),
                                 o.field("Support", 2500), o.field("Software", 3229),
                                 o.field("Spreadsheet macro fails", 4688)}},
        {"PRTCLOCL1", kArchivedBands,
         archived_header(a, 344, 760, 8906, 9323, "Archived Help Desk Calls List - By Priority", 3125, 3646) +
             std::vector<Placed>{
                 a.caption("Priority", 104), a.caption("Call #", 615), a.caption("Open Date", 1010),
                 a.caption("Close Date", 1688), a.caption("Days Open", 2396), a.caption("Support Category", 3125),
                 a.caption("Issue", 4698), a.caption("Customer", 6677), a.caption("Department", 8344),
                 a.aligned("1", 208, "@n3"), a.field("201", 500, 521), a.aligned("02/20/2026", 1000, "@d2"),
                 a.aligned("02/23/2026", 1688, "@d2"), a.field("3", 2542, 313), a.field("Hardware", 3115),
                 a.field("Keyboard replaced", 4688), a.field("Acme Corp", 6667), a.field("Sales", 8333)}},
        {"PRTOPNTK1", kOpenTicketBands,
         open_header(o, 198, 615, 8948, 9469, "Open Systems Support Tickets - By Priority", true) +
             std::vector<Placed>{
                 o.caption("Priority", 104), o.caption("Ticket #", 625), o.caption("Open Date", 1146),
                 o.caption("Open Time", 1771), o.caption("Status", 2510), o.caption("Support Category", 3250),
                 o.caption("Issue", 4698), o.caption("Customer", 6677), o.caption("Department", 8344),
                 o.aligned("1", 198, "@n3"), o.field("302", 542, 521), o.field("03/02/2026", 1135),
                 o.field("09:15AM", 1844), o.field("Opn Ticket", 2500), o.field("Telecommunications Inf", 3240),
                 o.field("Workstation will not boot afte", 4688), o.field("Northgate Consolidated Ma", 6667),
                 o.field("Facilities Maintenance an", 8333)}},
        {"PRTOPNTK8", kOpenTicketBands,
         open_header(o, 198, 615, 8948, 9469, "Open Systems Support Tickets - By Assignment", true) +
             std::vector<Placed>{o.caption("Status", 2510), o.caption("Issue", 3240), o.caption("Customer", 5219),
                                 o.caption("Department", 6885), o.caption("Technician Assignment", 8552),
                                 o.aligned("1", 198, "@n3"), o.field("303", 542, 521), o.field("03/10/2026", 1135),
                                 o.field("06:00PM", 1844), o.field("Scheduled", 2500),
                                 o.field("Quarterly patch window", 3229)}},
        {"PRTCLOTK1", kArchivedTicketBands,
         archived_header(t, 313, 729, 8938, 9354, "Archived Systems Support Tickets List - By Priority", 2958, 4063) +
             std::vector<Placed>{
                 t.caption("Priority", 104), t.caption("Ticket #", 563), t.caption("Open Date", 1052),
                 t.caption("Close Date", 1677), t.caption("Days Open", 2333), t.caption("Support Category", 3021),
                 t.caption("Issue", 4698), t.caption("Customer", 6677), t.caption("Department", 8344),
                 t.aligned("1", 208, "@n3"), t.field("401", 573, 417), t.aligned("02/20/2026", 1042, "@d2"),
                 t.aligned("02/23/2026", 1677, "@d2"), t.field("3", 2479, 313), t.field("Hardware", 3010),
                 t.field("Disk replaced", 4688), t.field("Acme Corp", 6667), t.field("Sales", 8333)}},
        {"PRTCLOTK5", kArchivedTicketBands,
         archived_header(w, 313, 729, 8938, 9354, "Archived Systems Support Tickets List - By Category", 0, 9990) +
             std::vector<Placed>{w.caption("Priority", 104), w.caption("Ticket #", 625), w.caption("Open Date", 1250),
                                 w.caption("Close Date", 2083), w.caption("Days Open", 2917), w.caption("Issue", 3750),
                                 w.caption("Customer", 6156), w.caption("Department", 8031), w.aligned("3", 198, "@n3"),
                                 w.field("405", 667, 417), w.field("03/01/2026", 1229), w.field("03/03/2026", 2073),
                                 w.field("2", 3115, 313), w.field("Archive mailbox moved", 3750),
                                 w.field("Bolt Ltd", 6042), w.field("Legal", 8021)}},
        {"PRTCLOTK6", kArchivedTicketBands,
         archived_header(t, 313, 729, 8938, 9354, "Archived Systems Support Tickets List - By Assignment", 0, 9990) +
             std::vector<Placed>{t.caption("Days Open", 2333), t.caption("Issue", 3021), t.caption("Customer", 5010),
                                 t.caption("Department", 6677), t.caption("Assignment", 8344),
                                 t.aligned("2", 208, "@n3"), t.field("403", 573, 417), t.field("9", 2479, 313),
                                 t.field("Licence server restarted", 3010)}},
    };
}

// The same kind of table for requests and purchases. It is kept apart from layouts() because its
// members share request_header and their own three sets of figures.
std::vector<Layout> request_layouts() {
    const Figures o{10, 833, 208};  // the open requests
    const Figures a{10, 938, 208};  // the archived requests and the open purchases
    const Figures p{10, 833, 208};  // the archived purchases
    // In two entries the days column is expected as "###": PRTCLORQ1's dates, 10/16/22 to
    // 03/03/26, are 1234 days apart, and PRTARPRQ1's, 01/05/2023 to 01/15/2026, are 1106. Changing
    // those fixture dates to less than a thousand days apart would change what this column has to
    // show.
    return {
        {"PRTOPNRQ1",
         {500, 500, 500, 1500, 1042},
         request_header(o, 104, 208, "03/04/2026", 625, 9063, 9479, 2802, 4375,
                        "Open Resources Requests - By Priority") +
             std::vector<Placed>{
                 o.caption("Priority", 94), o.caption("Request #", 688), o.caption("Open Date", 1448),
                 o.caption("Open Time", 2219), o.caption("Status", 3010), o.caption("Request", 3844),
                 o.caption("Customer", 6344), o.caption("Department", 8115), o.aligned("1", 104, "@n3"),
                 o.aligned("5003", 740, "@n_6"), o.field("03/02/2026", 1458), o.aligned("09:00AM", 2292, "@t3"),
                 o.field("approved", 3021), o.field("Replace the ageing colour laser pri", 3854),
                 o.field("Northgate Consolidated Ma", 6354), o.field("Facilities Maintenance an", 8125)}},
        {"PRTCLORQ1",
         {500, 500, 500, 1500, 1146},
         request_header(a, 0, 323, "03/04/26", 740, 8938, 9354, 2802, 4375,
                        "Archived Resources Requests - By Priority") +
             std::vector<Placed>{a.caption("Priority", 104), a.caption("Req #", 698), a.caption("Open Date", 1250),
                                 a.caption("Close Date", 2073), a.caption("Days", 2906), a.caption("Dispositon", 3323),
                                 a.caption("Request", 4156), a.caption("Customer", 6448), a.caption("Department", 8219),
                                 a.aligned("1", 104, "@n3"), a.field("4005", 625, 521), a.field("10/16/22", 1354),
                                 a.field("03/03/26", 2083), a.field("###", 2906, 313), a.field("Completed", 3333),
                                 a.field("Archive server", 4167), a.field("acme corp", 6458), a.field("SALES", 8229)}},
        {"PRTOPPRQ1",
         {500, 500, 500, 1500, 1146},
         request_header(a, 104, 208, "03/04/2026", 625, 9063, 9490, 2698, 4583, "Open Purchase Requests - By Vendor") +
             std::vector<Placed>{a.caption("Prch Req #", 198), a.caption("Res Req #", 1031),
                                 a.caption("Open Date", 1792), a.caption("Vendor", 2698), a.caption("Customer", 4990),
                                 a.caption("Department", 6969), a.caption("Total", 9219),
                                 a.aligned("9006", 208, "@n_7"), a.field("5001", 1042, 625),
                                 a.field("03/03/2026", 1771), a.field("Bolt Supplies", 2708), a.field("Bolt Ltd", 5000),
                                 a.field("Legal", 6979), a.aligned("$310.00", 8958, "@n$11.2b")}},
        {"PRTARPRQ1",
         {500, 500, 500, 1500, 1042},
         request_header(p, 104, 510, "03/04/2026", 927, 8740, 9156, 2594, 4792,
                        "Archived Purchase Requests - By Vendor") +
             std::vector<Placed>{p.caption("Prch Req", 104), p.caption("Res Req", 927), p.caption("Opn Date", 1729),
                                 p.caption("Cls Date", 2594), p.caption("Days", 3333), p.caption("Vendor", 3844),
                                 p.caption("Customer", 5719), p.caption("Department", 7281), p.caption("Total", 9052),
                                 p.aligned("9005", 73, "@n_7"), p.field("4001", 854, 625), p.field("01/05/2023", 1667),
                                 p.field("01/15/2026", 2500), p.field("###", 3333, 313), p.field("Bolt Supplies", 3854),
                                 p.aligned("$4,567.89", 9063, "@n$11.2b")}},
    };
}

// The workspace belongs to the fixture and the desk to the test body, so the desk is gone before
// its workspace is.
class Layouts : public ::testing::TestWithParam<Layout> {
protected:
    testsupport::TempWorkspace ws;
};

TEST_P(Layouts, FirstPageShowsTheLayoutsFigures) {
    Desk desk;
    // The reference stays good for the whole test, because gtest owns the parameter.
    const Layout& l = GetParam();
    // All the figures of a page are compared in one call, and the procedure is added to the
    // message so that a failure names its member.
    EXPECT_TRUE(decisiontest::shows(desk.first_page(l.procedure), l.bands, l.want)) << l.procedure;
}

// gtest calls layouts() while it registers the tests, before any fixture exists, so the table may
// depend on constants but not on a workspace or a desk.
INSTANTIATE_TEST_SUITE_P(Desk, Layouts, ::testing::ValuesIn(layouts()),
                         [](const auto& i) { return std::string(i.param.procedure); });
// A second prefix on the same fixture; a request layout passes through the same test body as a
// call layout.
INSTANTIATE_TEST_SUITE_P(Requests, Layouts, ::testing::ValuesIn(request_layouts()),
                         [](const auto& i) { return std::string(i.param.procedure); });

// The company name kept from the sign-on, by the call, ticket and request
// lists alike: its first 40 characters. (The
// company renamed after the sign-on is every member's case in company_test.)
class CompanyName : public ::testing::TestWithParam<const char*> {
protected:
    testsupport::TempWorkspace ws;
};

// Checks the cut from both sides: the 40 characters must be there and the 41st must not.
TEST_P(CompanyName, KeptFromTheSignOnIsCutAt40) {
    Desk desk;
    // As a sign-on under a company of 60 characters leaves it.
    const std::string k60 = "Northwind Computing Services of the Greater Harbour District";
    // Set once the desk is up, so that it replaces the name the desk's own start has left and the
    // run reads this one.
    COMPNAME = k60;
    const auto grid = desk.grid(GetParam());
    // The line break after the 40 characters proves that the name ends there; the text expected is
    // "Northwind Computing Services of the Grea".
    EXPECT_NE(grid.text.find(k60.substr(0, 40) + "\n"), std::string::npos) << grid.text;
    // Searches the whole text, so a longer form of the name on any page fails as well.
    EXPECT_EQ(grid.text.find(k60.substr(0, 41)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(OneOfEachFamily, CompanyName,
                         ::testing::Values("PRTOPNCL1", "PRTCLOCL1", "PRTOPNTK8", "PRTCLOTK5", "PRTOPNRQ1", "PRTCLORQ1",
                                           "PRTOPPRQ1", "PRTARPRQ1"));

// One member of each family, the table it reads and a row of that table.
struct Family {
    const char* member;
    const rt::TableDecl* table;
    std::array<const char*, 4> menu;  // the member's item, from the menu bar down
    // Fills the record's fields and nothing more. The caller clears the record before it and adds
    // the row after it, so fields not set here keep their cleared values.
    void (*row)(int number);
    int events_for_two_pages;  // of 25 lines, on its page
};

// gtest finds this through the type's own namespace and prints the member's name in failure
// messages; without it the parameter would be printed as raw bytes.
void PrintTo(const Family& f, std::ostream* os) { *os << f.member; }

// One entry for each call and ticket family, used by the Failures tests and by MissingTable. The
// menu texts serve MissingTable, which drives the frame itself; the Failures tests choose by
// member name. PRTCLOCL4 needs two events because its first 25 lines do not reach a second page,
// while the first 50 do.
const Family kFamilies[] = {
    {"PRTOPNCL4",
     &FILECSRV,
     {"Customer Service", "Help Desk Reports", "Open Calls List Reports", "By Status"},
     [](int n) {
         CSR->CALLNUM = n;
         CSR->STATUS = "Open Call";
     },
     1},
    {"PRTCLOCL4",
     &FILECLRV,
     {"Customer Service", "Help Desk Reports", "Archived Calls List Reports", "By Close Date"},
     [](int n) {
         CLV->CALLNUM = n;
         CLV->SDATE = rt::date(3, 3, 2026);
     },
     2},
    {"PRTOPNTK8",
     &FILECSPT,
     {"Customer Service", "Systems Support Reports", "Open Tickets List Reports", "By Technician"},
     [](int n) {
         CSP->SUPNUM = n;
         CSP->ASNAME = "Tech One";
     },
     1},
    {"PRTCLOTK5",
     &FILECLPT,
     {"Customer Service", "Systems Support Reports", "Archived Tickets List Reports", "By Category"},
     [](int n) {
         CLP->SUPNUM = n;
         CLP->SUPCAT = "Hardware";
     },
     1},
};

// The table holds `rows` rows made by the family's row.
void refill(const Family& f, int rows) {
    rt::Table& t = testsupport::opened(*f.table);
    t.empty();
    // Numbers start at 1 and do not repeat, so each row of a refill has its own call or ticket
    // number.
    for (int n = 1; n <= rows; ++n) {
        t.clear();
        f.row(n);
        t.add();
        // Ends the refill at the first row that cannot be added, but not the calling test, which
        // would go on with fewer rows.
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // Closes the table when its use counter is 0. If something else still counts as a user, the
    // table is left open, because closing it would take it away from that user.
    if (dict::USED(*f.table) == 0) t.close();
}

// Runs that end with nothing shown or with part of a report, on one member of each family in
// kFamilies.
class Failures : public ::testing::TestWithParam<Family> {
protected:
    // Asks for a pages window without giving a title, so the tests that expect nothing need not
    // know the member's caption.
    bool viewer_shown() { return !testsupport::pages_window(desk.d).empty(); }
    testsupport::TempWorkspace ws;
    // Declared after ws, so the workspace exists before the desk starts and is removed after the
    // desk has ended.
    Desk desk;
};

// No viewer and no box: an unexpected box fails the step that shows it.
TEST_P(Failures, AnEmptyTableShowsNothing) {
    refill(GetParam(), 0);
    desk.choose(GetParam().member);
    // Lets the timer events run out. Checking at once could pass simply because the run had not
    // got so far yet.
    desk.d.advance(1s);
    EXPECT_FALSE(desk.d.has_window(kProgress));
    EXPECT_FALSE(viewer_shown());
}

TEST_P(Failures, CancelShowsNothing) {
    desk.choose(GetParam().member);
    // Pressed with no time passed since the choice, so the run is stopped while its progress
    // window is still up. The fixture's rows are left in place, so the missing viewer comes from
    // the cancel and not from an empty table.
    desk.d.window(kProgress).press(ui::progresswindow::CANCEL);
    desk.d.advance(1s);
    EXPECT_FALSE(desk.d.has_window(kProgress));
    EXPECT_FALSE(viewer_shown());
}

// The table is closed under the use counter the test holds, so the run
// finds it taken and reads a closed table: the view cannot open (warning
// 36, set and open), the first read fails (warning 35), and nothing shows.
TEST_P(Failures, AReadErrorOnTheFirstReadWarnsAndShowsNothing) {
    const Family& f = GetParam();
    // Taken before the table is closed; the other way round, the run could find the counter at 0
    // and open the table for itself.
    services::take_use(*f.table);
    rt::table(*f.table).close();
    desk.choose(f.member);
    // The titles are collected until nothing is pending, because the number of view warnings ahead
    // of the last box is not fixed here.
    std::vector<std::string> boxes;
    while (desk.d.pending()) boxes.push_back(desk.d.answer_message(rt::button::Ok).title);
    // Stops the test when no box came, since back() on an empty vector is undefined.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Record Retrieval Error");
    // Every box but the last must be the view's warning. Written as i + 1 < size so that nothing
    // is subtracted from an unsigned size; with a single box the loop does not run.
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_EQ(boxes[i], "View Open Error");
    const auto texts = desk.d.shown();
    // The last text shown must name the table by its label, so the person can tell which one
    // failed.
    EXPECT_NE(texts.back().text.find(f.table->label()), std::string::npos) << texts.back().text;
    desk.d.advance(1s);
    EXPECT_FALSE(viewer_shown());
    // Gives back the use taken at the top, so that the counter is left as it was found.
    services::release_use(*f.table);
}

// On a slow clock each timer event prints 25 lines; the table goes away
// once two pages are made: those pages show, marked incomplete.
TEST_P(Failures, AReadErrorAfterTwoPagesWarnsAndShowsThemMarkedIncomplete) {
    const Family& f = GetParam();
    // A hundred rows leave plenty unread when the table goes: two events of 25 lines have used 50
    // at most.
    refill(f, 100);
    desk.slow_clock(31);
    desk.choose(f.member);
    for (int i = 0; i < f.events_for_two_pages; ++i) desk.tick();
    // Proves that the run is still under way. Had it finished already, closing the table would
    // cause no error and the rest would test nothing.
    ASSERT_TRUE(desk.d.has_window(kProgress));
    rt::table(*f.table).close();
    // The next event meets the closed table and raises the box that is answered below.
    desk.tick();
    const auto box = desk.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find(f.table->label()), std::string::npos) << box.text;
    const std::string viewer = desk.await_viewer();
    // The expected title is the member's own, taken from the report table, with the mark added. A
    // viewer under the plain title fails here.
    ASSERT_EQ(viewer, std::string(testsupport::row(decision::reports::table(), f.member).title) + " (incomplete)");
    // Counts the pages as saved: those made before the error, with no page added for it.
    EXPECT_EQ(desk.save_and_leave(viewer).pages, 2);
}

INSTANTIATE_TEST_SUITE_P(OneOfEachFamily, Failures, ::testing::ValuesIn(kFamilies),
                         [](const auto& p) { return std::string(p.param.member); });

// Given to the desk as its set-up, in place of the usual rows, so that the page can be counted
// line by line.
void one_call() {
    testsupport::add_row(FILECSRV, [] {
        CSR->CALLNUM = 7;
        CSR->PRIORITY = 1;
        CSR->STATUS = "New Call";
        CSR->PROBABST = "Printer offline";
    });
}

TEST(OneCall, IsOnePageWithOneLine) {
    testsupport::TempWorkspace ws;
    Desk desk(one_call);
    const auto grid = desk.grid("PRTOPNCL1");
    EXPECT_EQ(grid.pages, 1);
    // The header's four lines (date and page, company, title, captions), then the call's.
    std::vector<std::string> lines;
    // Splits the page into lines and drops the blank ones, including those that hold a carriage
    // return, so that vertical spacing does not affect the count.
    std::istringstream in(grid.text);
    for (std::string l; std::getline(in, l);)
        if (l.find_first_not_of(" \r") != std::string::npos) lines.push_back(l);
    // Fatal, because the next check indexes the fifth line.
    ASSERT_EQ(lines.size(), 5u) << grid.text;
    EXPECT_NE(lines[4].find("Printer offline"), std::string::npos) << lines[4];
}

// Drops a shared table outside the layer, as if its file had gone.
void drop(std::string_view label) {
    // Lets go of the program's own database connections first; one still open on the file could
    // lock it against the drop or go on working with the old table.
    rt::release_databases();
    sqlite3* h = nullptr;
    ASSERT_EQ(fixture::open_raw("vlman.db", &h), SQLITE_OK);
    // SQLite takes no bound parameter for a table name, so the label is joined into the statement.
    // It comes from the table's declaration.
    const std::string sql = "DROP TABLE " + std::string(label);
    char* error = nullptr;
    // A failed drop is reported but does not return, so the message and the handle below are still
    // released.
    EXPECT_EQ(sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // Does nothing on null, which is what error stays when the statement succeeds.
    sqlite3_free(error);
    sqlite3_close(h);
}

// The table is gone when the run starts: it is created empty, and the run
// finds nothing.
TEST(MissingTable, IsCreatedEmptyAndShowsNothing) {
    // Each family gets its own workspace and driver inside the loop, so a table dropped for one is
    // not missing for the next.
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.member);
        testsupport::TempWorkspace ws;
        // Driven without a Desk, because the table has to go after the first run has made the
        // database and before the program starts.
        rt::testing::Driver d;
        // Makes the database and the user that the sign-on below needs; drop() would otherwise
        // have no table to remove.
        seed::first_run(decisiontest::kCompany, decisiontest::kPassword);
        drop(f.table->label());
        vlmdespt::init();
        d.start(vlmdespt::_main);
        seed::signed_on(d, decisiontest::kUser, decisiontest::kPassword);
        rt::table(*f.table).open();
        // Checks the starting point: neither the program's start nor the sign-on has made the
        // table again, so its creation is the run's doing. Opening it here reports it missing
        // without creating it.
        ASSERT_EQ(rt::table_error(), rt::code::missing);
        // Walks the four menu levels by their texts, from the menu bar down to the member's item.
        d.window(vlmdespt::kFrameTitle).menu({f.menu[0], f.menu[1], f.menu[2], f.menu[3]});
        d.advance(1s);
        EXPECT_FALSE(d.has_window(kProgress));
        // Comparing the whole list of titles rules out a viewer and a message box together: the
        // frame alone may remain.
        EXPECT_EQ(d.titles(), std::vector<std::string>{vlmdespt::kFrameTitle});
        rt::Table& t = testsupport::opened(*f.table);
        EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
        // The open above succeeds because the run has made the table, and a count of 0 shows that
        // no rows came with it.
        EXPECT_EQ(t.records(), 0);
        t.close();
        // Leaves through the frame's own menu, so the program ends before the driver and the
        // workspace of this pass are destroyed.
        d.window(vlmdespt::kFrameTitle).menu({"File", "Exit"});
    }
}

}  // namespace
