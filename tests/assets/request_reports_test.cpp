// The request and purchase request lists, run as the Reports menu starts
// them: every row of the table printed on its fixture and compared with its
// golden page; an empty list, the percentage, and leaving without printing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/procedures.h"
#include "assets/procedures.h"
#include "assets/requests/request_reports.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/registry.h"
#include "common/ui/report.h"
#include "programs/vlmasset/choices.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kProgress = "Generating Report";
constexpr const char* kPreview = "Report Preview";

// Counts jobs without rendering anything. It remembers the printer it replaces and puts it back,
// so it can be nested inside another printer's lifetime.
class CountingPrinter : public rt::report::Printer {
public:
    CountingPrinter() : previous_(rt::report::current_printer()) { rt::report::set_current_printer(this); }
    ~CountingPrinter() override { rt::report::set_current_printer(previous_); }
    CountingPrinter(const CountingPrinter&) = delete;
    CountingPrinter& operator=(const CountingPrinter&) = delete;
    // Counts the job and reports success in one expression: the first call makes jobs 1, and 1 > 0
    // is true.
    bool print(const rt::report::PrintJob&) override { return ++jobs > 0; }
    std::string device_name() const override { return "Counting"; }
    int jobs = 0;

private:
    rt::report::Printer* previous_;
};

rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

// SetUp and TearDown both walk this array, so each use taken on a table is matched by one release.
// A table added for a new list belongs here.
const rt::TableDecl* const kTables[] = {&FILESTUP, &FILERQST, &FILECLRQ, &FILEPRSM};

class RequestLists : public ::testing::Test {
public:
    void SetUp() override {
        dict::clear_program_data();
        COMPNAME = "Harbour Office Ltd";
        for (const rt::TableDecl* d : kTables) {
            fresh(*d);
            services::take_use(*d);  // as the frame holds them
        }
        // Deliberately different from COMPNAME, so a printed heading shows which of the two names
        // it was taken from.
        STP->CMPNAME = "Not This Name";
        rt::table(FILESTUP).add();
        // A fixed clock keeps any date or time on the pages the same from run to run, which the
        // golden comparison depends on.
        driver.set_now(std::chrono::system_clock::from_time_t(1718373600));  // 14 June 2024
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) {
            services::release_use(*d);
            rt::table(*d).close();
        }
    }
    // Adds one row to the open or the archived request table. Dates follow from the number so that
    // rows differ predictably: request 7 opens on 81007 and has SDATE 81107, a hundred days later,
    // in step with CDURAT.
    void request(const rt::TableDecl& table, std::int32_t number, int priority, const char* customer,
                 const char* abstract = "A request whose abstract is longer than the thirty-five characters printed") {
        rt::Table& t = rt::table(table);
        t.clear();
        // The table's address picks the record buffer. Anything other than FILERQST falls through
        // to the archive's buffer, so callers may pass only FILERQST or FILECLRQ.
        FILERQST_Record& r = &table == &FILERQST ? *RQT : *CLQ;  // one layout
        r.REQNUM = number;
        r.PRIORITY = static_cast<std::uint8_t>(priority);
        r.OPNDATE = 81000 + number;
        // The remainder keeps the time within range for large numbers: request 12 gives 3672000,
        // while 40000 gives 3600000 again. At most 594000 is added.
        r.OPNTIME = 3600000 + number % 100 * 6000;
        r.SDATE = 81100 + number;
        r.CDURAT = static_cast<std::int16_t>(100);
        r.STATUS = &table == &FILERQST ? "Open" : "Purchase";
        r.REQABST = abstract;
        r.CUSTNAME = customer;
        r.DEPTNAME = "Library";
        t.add();
        // A fatal assertion in a helper returns from the helper only; the calling test is marked
        // failed but carries on.
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // Adds one purchase request. Only a status beginning with 'A' gets a closing date, twelve days
    // after opening, and 12 open days: opened on 81020, it closes on 81032. Otherwise both fields
    // are zero.
    void purchase(std::int32_t number, const char* vendor, std::int32_t opened, const char* status, double total) {
        rt::Table& t = rt::table(FILEPRSM);
        t.clear();
        PSM->PRNUM = number;
        PSM->RRNUM = 9000 + number;
        PSM->ODATE = opened;
        PSM->CDATE = *status == 'A' ? opened + 12 : 0;
        PSM->OPNDAYS = static_cast<std::int16_t>(*status == 'A' ? 12 : 0);
        PSM->VNAME = vendor;
        PSM->CNAME = "Ada Moss";
        PSM->DNAME = "Finance";
        PSM->GTOTAL = total;
        PSM->STATUS = status;
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // Entered out of print order on purpose. By vendor without regard to case, then by opening
    // date, the rows run Acme 5 and 6, Byte Barn 3, then 2 and 4 on the same day, and zenith parts
    // 1 last. A case-sensitive sort would put BYTE BARN before Byte Barn and give the same order
    // for these, but would still place zenith last.
    void seed_purchases() {
        purchase(1, "zenith parts", 81010, "O", 120);
        purchase(2, "Byte Barn", 81020, "A", 0);  // a zero total prints blank
        purchase(3, "BYTE BARN", 81005, "O", 99.5);
        purchase(4, "Byte Barn", 81020, "O", 10);  // the same vendor and day as 2
        purchase(5, "Acme", 81030, "", 55);        // neither open nor archived: in both lists
        purchase(6, "Acme", 81031, "A", 7);
    }
    // By priority and then number these run 40000, 7, 12, 3, which is neither the order of entry
    // nor plain number order. The number 40000 also lies beyond a signed 16-bit integer.
    void open_requests() {
        request(FILERQST, 12, 2, "Ben Hale");
        request(FILERQST, 7, 2, "Ada Moss");
        request(FILERQST, 40000, 1, "Cy New");
        request(FILERQST, 3, 5, "Dan Dee");
    }
    void archived_requests() {
        request(FILECLRQ, 12, 2, "Ben Hale");
        request(FILECLRQ, 7, 2, "Ada Moss");
        request(FILECLRQ, 4, 1, "Cy New");
    }
    // Started by name, as the Reports menu starts it.
    static std::function<void()> by_name(std::string_view procedure) {
        // Built on the first call and shared by later tests. It holds only the request lists'
        // procedures, so a name from another program area is not registered here.
        static const services::Registry registry({assets::request_lists().procedures()}, {});
        return registry.find(procedure, "");
    }

    // Declared before the driver, so it is destroyed after it and the workspace outlasts the
    // driver.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(RequestLists, NoOpenRequestsShowsOnlyTheProgressBriefly) {
    CountingPrinter printer;
    driver.start(by_name("PRTOPNRQ"));
    driver.advance(100ms);
    EXPECT_TRUE(driver.titles().empty());
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(printer.jobs, 0);
    // The titles above are of windows still open, while this list also keeps those already closed,
    // which is how the brief progress window can be seen after it has gone.
    const auto& opened = driver.opened_windows();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].title, "Progress...");
}

// Each table's fixture, for every row over it. The requests print by
// priority, then number; the purchase requests by vendor whatever its case,
// then by opening date.
struct Fixture {
    const rt::TableDecl* table;
    // A pointer to a member function, so the table of fixtures can be a constant and each test
    // calls the filler on its own object.
    void (RequestLists::*fill)();
};
const Fixture kFixtures[] = {
    {&FILERQST, &RequestLists::open_requests},
    {&FILECLRQ, &RequestLists::archived_requests},
    {&FILEPRSM, &RequestLists::seed_purchases},
};

class RequestListPages : public RequestLists, public ::testing::WithParamInterface<const ui::ListReport*> {
public:
    // Looks up the fixture for the table this report row reads and runs its filler. The assertion
    // returns before a null fixture could be dereferenced.
    void fill(const ui::ListReport& row) {
        const Fixture* f = testsupport::fixture_for(row, kFixtures);
        ASSERT_TRUE(f) << row.procedure << ": no fixture fills " << row.key.table->label();
        (this->*(f->fill))();
    }
};

TEST_P(RequestListPages, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    fill(row);
    const auto printed = testsupport::print_report(driver, by_name(row.procedure));
    EXPECT_EQ(printed.title, row.title);
    // The golden file takes the procedure's name, so PRTOPNRQ is compared with PRTOPNRQ.txt.
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            printed.pages));
}

// One test is made for each row of the list definitions. A new list therefore needs a golden file
// of its own, and a fixture too if it reads a table not yet in kFixtures.
INSTANTIATE_TEST_SUITE_P(Golden, RequestListPages,
                         ::testing::ValuesIn(testsupport::rows_of(assets::request_lists())), testsupport::row_name);

// A text of wide letters, its first 35 characters no wider than 35 average
// letters: the request column prints all that its picture gives.
TEST_F(RequestLists, ARequestsTextPrintsEveryCharacterItsPictureGives) {
    const char* abstract = "UPGRADE Memory In MAPLE HALL Workstations";
    request(FILERQST, 1, 1, "Ada Moss", abstract);
    request(FILECLRQ, 1, 1, "Ada Moss", abstract);
    for (const char* report : {"PRTOPNRQ", "PRTCLORQ"}) {
        const auto printed = testsupport::print_report(driver, by_name(report));
        const std::string text = testsupport::flat_text(printed.pages);
        // The searched text is the first 35 characters followed by a space. The space proves the
        // cut: had more been printed, "Workst" would be followed by "ations".
        EXPECT_NE(text.find("UPGRADE Memory In MAPLE HALL Workst "), std::string::npos) << report << "\n" << text;
    }
}

// The percentage counts every header read, the skipped ones too.
TEST_F(RequestLists, ThePercentageReachesAHundredOnlyAtTheEndOfTheTable) {
    {
        // The rows are added in one transaction, committed before the report starts so that it
        // finds all 3000.
        rt::Transaction tx({&rt::table(FILEPRSM)});
        // The first 1500 rows are open and the rest archived. With one vendor and rising dates,
        // the open rows also come first in print order, so the early ticks meet only rows the
        // report admits.
        for (int i = 1; i <= 3000; ++i) purchase(i, "Acme", 81000 + i, i <= 1500 ? "O" : "A", 1);
        ASSERT_TRUE(tx.commit());
    }
    driver.start(by_name("PRTOPPRQ"));
    auto progress = driver.window(kProgress);
    std::vector<std::string> seen;
    // Samples the percentage before each 10 ms step until the preview appears. The bound of 1000
    // steps, ten seconds of driver time, stops a report that never finishes from hanging the test.
    for (int i = 0; i < 1000 && !driver.has_window(kPreview); ++i) {
        const std::string now = progress.text(ui::progresswindow::PCTTEXT);
        // Keeps only changes, so `seen` holds the sequence of distinct texts rather than one entry
        // per tick.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
        driver.advance(10ms);
    }
    ASSERT_FALSE(seen.empty());
    // A thousand lines printed by the first tick: a third of the headers read.
    EXPECT_NE(std::find(seen.begin(), seen.end(), " 33% Completed"), seen.end());
    // A thousand lines against the 1500 open rows would read 66%; against all 3000 headers they
    // read 33%.
    EXPECT_EQ(std::find(seen.begin(), seen.end(), " 66% Completed"), seen.end());  // not of the admitted
    // The last sample was taken before the step that opened the preview, so a hundred here would
    // mean it was shown while rows were still to be read.
    EXPECT_NE(seen.back(), "100% Completed");
    EXPECT_TRUE(driver.has_window(kPreview));
}

TEST_F(RequestLists, CancelOrLeavingThePreviewPrintsNothing) {
    CountingPrinter printer;
    for (int i = 1; i <= 200; ++i) request(FILECLRQ, i, 1 + i % 5, "Ada Moss");
    driver.start(by_name("PRTCLORQ"));
    // Pressed before any time is advanced, while the progress window is still up with 200 rows to
    // print.
    driver.window(kProgress).press(ui::progresswindow::CANCEL);
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_TRUE(driver.titles().empty());

    // The second start also shows that a cancelled run does not block the next one. This time the
    // report reaches its preview and is left without pressing print.
    driver.start(by_name("PRTCLORQ"));
    for (int i = 0; i < 1000 && !driver.has_window(kPreview); ++i) driver.advance(10ms);
    ASSERT_TRUE(driver.has_window(kPreview));
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
    EXPECT_TRUE(driver.titles().empty());
    EXPECT_EQ(printer.jobs, 0);
}

}  // namespace

namespace {

// The setup record, the archive, departments and customers are what the builders read; the last
// three are the work tables they fill. SetUp takes a use on each and TearDown releases it.
const rt::TableDecl* const kAnalysisTables[] = {&FILESTUP, &FILECLRQ, &FILEDEPT, &FILECSDB,
                                                &FILETMDP, &FILETMCS, &FILETMSM};

// The builders, by the names the asset program runs them under.
using Process = std::function<void()>;
// The registry is looked up when the process runs, not when this constant is initialised.
// Namespace-scope constants are set up before SetUp has installed a registry, so an earlier lookup
// would come too soon.
const Process BLDTMDPT = [] { services::running().find("BLDTMDPT", "")(); };
const Process BLDTMCUS = [] { services::running().find("BLDTMCUS", "")(); };
const Process BLDRQSUM = [] { services::running().find("BLDRQSUM", "")(); };

class Analyses : public ::testing::Test {
protected:
    void SetUp() override {
        // The builders start their reports by name.
        static const services::Registry registry(
            {assets::procedures(), analyses::procedures(vlmasset::Choices::kAnalyses)}, {});
        services::install(registry);
        dict::clear_program_data();
        COMPNAME = "Harbour Office Ltd";
        for (const rt::TableDecl* d : kAnalysisTables) {
            fresh(*d);
            services::take_use(*d);  // as the frame holds them
        }
        rt::table(FILESTUP).add();
        driver.set_now(std::chrono::system_clock::from_time_t(1718373600));  // 14 June 2024
        for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}, std::pair{3, "Stores"}}) {
            rt::Table& d = rt::table(FILEDEPT);
            d.clear();
            DEP->DNUM = static_cast<std::int16_t>(n);
            DEP->DNAME = name;
            d.add();
        }
        // Customer and request departments are separate values: Ben Hale belongs to department 7,
        // which has no row, while his seeded requests carry department 2.
        for (auto [n, name, d] :
             {std::tuple{1, "Ada Moss", 1}, std::tuple{2, "Ben Hale", 7}, std::tuple{3, "Cy New", 2}}) {
            rt::Table& c = rt::table(FILECSDB);
            c.clear();
            CDB->CNUM = n;
            CDB->CNAME = name;
            CDB->DNUM = d;
            c.add();
        }
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kAnalysisTables) {
            services::release_use(*d);
            rt::table(*d).close();
        }
    }
    // Adds one archived request with just the fields the analyses use here. The default of four
    // days matters to the totals: the large test expects 40000 times 4.
    void archived(std::int32_t number, int dept, const char* customer, const char* status, int priority = 3,
                  int days = 4) {
        rt::Table& t = rt::table(FILECLRQ);
        t.clear();
        CLQ->REQNUM = number;
        CLQ->DEPTID = static_cast<std::int16_t>(dept);
        CLQ->CUSTNAME = customer;
        CLQ->STATUS = status;
        CLQ->PRIORITY = static_cast<std::uint8_t>(priority);
        CLQ->CDURAT = static_cast<std::int16_t>(days);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // Departments 1 and 2 get three and two requests, so by department the base is five and the
    // shares are 60.00 and 40.00. Requests 6 and 7 have no department row and stay out of that
    // base. Tests below rely on these counts, so a changed row changes their figures and the
    // golden pages.
    void seed() {
        archived(1, 1, "Ada Moss", "Support", 1, 2);
        archived(2, 1, "ADA MOSS", "Aprv/Spt", 0, 3);  // no priority column
        archived(3, 1, "Ada Moss", "Purchase", 6, 4);  // nor this one
        archived(4, 2, "Ben Hale", "Closed", 5, 1);    // no disposition class
        archived(5, 2, "Ben Hale", "support", 2, 1);   // letter case matters
        archived(6, 0, "Nobody", "Declined", 2, 1);    // no department: only in the summary
        archived(7, 9, "Cy New", "Declined", 4, 2);    // a deleted department
    }
    // Each work table's rows, raw and in key order, as the last run left them.
    static std::map<const rt::TableDecl*, std::vector<std::string>> work_tables() {
        std::map<const rt::TableDecl*, std::vector<std::string>> rows;
        for (auto [d, size] : {std::pair{&FILETMDP, sizeof(FILETMDP_Record)},
                               std::pair{&FILETMCS, sizeof(FILETMCS_Record)},
                               std::pair{&FILETMSM, sizeof(FILETMSM_Record)}}) {
            rt::Table& t = rt::table(*d);
            t.open();
            t.clear();
            t.set();
            // Copies the whole record by size, zero bytes included, because the next read reuses
            // the same buffer. Two tables compare equal only if their rows match byte for byte.
            for (t.next(); rt::table_error() == 0; t.next()) rows[d].emplace_back(t.record(), size);
            // Sorting makes the comparison independent of reading order. Using rows[d] here also
            // creates an entry for a table with no rows, so callers can use at() and count on
            // three entries.
            std::sort(rows[d].begin(), rows[d].end());
        }
        return rows;
    }
    // Starts the processes together and runs until each report is previewed,
    // then leaves the previews.
    void run_together(std::initializer_list<Process> processes) {
        // All are started before any time is advanced, so their work overlaps instead of running
        // in turn.
        for (const Process& process : processes) driver.start(process);
        // Counts preview windows afresh at each call, since all of them share one title and
        // has_window could not tell one from three.
        const auto previews = [&] {
            const auto t = driver.titles();
            return static_cast<std::size_t>(std::count(t.begin(), t.end(), kPreview));
        };
        for (int i = 0; i < 2000 && previews() < processes.size(); ++i) driver.advance(10ms);
        ASSERT_EQ(previews(), processes.size());
        while (driver.has_window(kPreview)) driver.window(kPreview).press(reportpreview::EXITBUTTON);
    }
    // Joins the watched texts into one string, so a single search position can move through the
    // steps in order.
    std::string watched_steps() {
        std::string s;
        for (const std::string& w : driver.watched()) s += w + "\n";
        return s;
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(Analyses, ByDepartmentCountsTheMatchedRequestsAndTheirShares) {
    seed();
    // The watch must be set before the run, or the earliest steps would go by unrecorded.
    driver.watch("Processing Request");
    const auto printed = testsupport::print_report(driver, BLDTMDPT);
    EXPECT_EQ(printed.title, "Request Analysis by Department");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTDPANL.txt", printed.pages));
    const std::string steps = watched_steps();
    std::size_t at = 0;
    for (const char* step : {"Clear Sort File", "Building Sort File", "Calculate Totals", "Calculate Percentages"}) {
        // Each search starts where the previous step was found, so the steps must occur in the
        // listed order. A missing step leaves the position alone, so the later ones are still
        // checked.
        const std::size_t found = steps.find(step, at);
        EXPECT_NE(found, std::string::npos) << step << "\n" << steps;
        at = found == std::string::npos ? at : found;
    }
}

// Request 2 is stored as ADA MOSS while the customer table has Ada Moss, so the golden page
// depends on both spellings counting for one customer.
TEST_F(Analyses, ByCustomerMatchesNamesWhateverTheirCase) {
    seed();
    const auto printed = testsupport::print_report(driver, BLDTMCUS);
    EXPECT_EQ(printed.title, "Request Analysis by Customer");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTCSANL.txt", printed.pages));
}

TEST_F(Analyses, TheSummaryCountsEveryArchivedRequest) {
    seed();
    const auto printed = testsupport::print_report(driver, BLDRQSUM);
    EXPECT_EQ(printed.title, "Resources Request Summary Analysis");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTRSMAL.txt", printed.pages));
}

TEST_F(Analyses, AnEmptyArchivePreviewsNothingByDepartmentOrCustomerAndZerosInTheSummary) {
    for (const Process& process : {BLDTMDPT, BLDTMCUS}) {
        driver.start(process);
        driver.advance(100ms);
        EXPECT_TRUE(driver.titles().empty());
        EXPECT_FALSE(driver.pending());
    }
    // Unlike the two analyses above, the summary still produces a page for an empty archive, held
    // in a golden file of its own.
    const auto printed = testsupport::print_report(driver, BLDRQSUM);
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTRSMAL-empty.txt", printed.pages));
}

TEST_F(Analyses, FortyThousandRequestsOfOneDepartmentCountInFull) {
    {
        rt::Transaction tx({&rt::table(FILECLRQ)});
        // 40000 is more than a signed 16-bit counter can hold (32767), so a narrow count anywhere
        // in the totals would show. The defaults give each request priority 3 and four days.
        for (int i = 1; i <= 40000; ++i) archived(i, 2, "Cy New", "Support");
        ASSERT_TRUE(tx.commit());
    }
    CountingPrinter printer;
    for (const Process& process : {BLDTMDPT, BLDRQSUM}) {
        driver.start(process);
        for (int i = 0; i < 1000 && !driver.has_window(kPreview); ++i) driver.advance(10ms);
        ASSERT_TRUE(driver.has_window(kPreview));
        // Closed before the next process starts, or the wait for its preview would be satisfied by
        // this one.
        driver.window(kPreview).press(reportpreview::EXITBUTTON);
    }
    rt::Table& tdp = rt::table(FILETMDP);
    tdp.open();
    tdp.set();
    tdp.next();
    ASSERT_EQ(rt::table_error(), 0);
    EXPECT_EQ(TDP->CLO_ISSUE, 40000);
    EXPECT_EQ(TDP->DISP3, 40000);
    // units() gives the number without its decimal point: 100.00 percent is 10000.
    EXPECT_EQ(TDP->CLO_PRCNT.units(), 10000);
    rt::Table& tsm = rt::table(FILETMSM);
    tsm.open();
    tsm.set();
    tsm.next();
    ASSERT_EQ(rt::table_error(), 0);
    EXPECT_EQ(TSM->CLO_ISSUE, 40000);
    EXPECT_EQ(TSM->DISP3, 40000);
    // 40000 requests of four days each, a sum beyond even an unsigned 16-bit field.
    EXPECT_EQ(TSM->TOTAL_DAYS, 160000);
}

// Each report takes its rows at its start: a later run's rebuild of the work
// table leaves the earlier report's pages as they were.
TEST_F(Analyses, ASecondRunLeavesTheFirstReportsPagesAsTheyWere) {
    seed();
    driver.start(BLDTMDPT);
    // Taken while the first run's progress window is the only one. Both previews will carry the
    // same title, so the thread is what later tells them apart.
    const int first = driver.window(kProgress).thread();
    // These two raise department 2 from two requests to four and the base from five to seven, so
    // the second build has different shares from the first.
    archived(20, 2, "Cy New", "Purchase");
    archived(21, 2, "Cy New", "Purchase");
    driver.start(BLDTMDPT);
    // Waits until no progress window is left, which means both runs have finished building and the
    // table can be read.
    for (int i = 0; i < 1000 && driver.has_window(kProgress); ++i) driver.advance(10ms);
    rt::Table& tdp = rt::table(FILETMDP);
    // A keyed read: the buffer is cleared, the key field filled, and get() fetches the row for
    // department 2.
    tdp.clear();
    TDP->DNUM = 2;
    tdp.get(TDP_DP_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    EXPECT_EQ(TDP->CLO_ISSUE, 4);  // the table holds the second build
    // Keeps the text of the printed pages instead of drawing them, so the percentages can be
    // searched for.
    struct Recording : rt::report::Printer {
        Recording() : previous(rt::report::current_printer()) { rt::report::set_current_printer(this); }
        ~Recording() override { rt::report::set_current_printer(previous); }
        bool print(const rt::report::PrintJob& job) override {
            for (const auto& f : job.pages)
                for (const auto& row : testsupport::page_text(f)) text += row + "\n";
            return true;
        }
        std::string device_name() const override { return "Recording"; }
        rt::report::Printer* previous;
        std::string text;
    } printer;
    auto preview = driver.window_of_thread(first);
    ASSERT_EQ(preview.title(), kPreview);
    preview.press(reportpreview::PRINTBUTTON);
    EXPECT_NE(printer.text.find("60.00"), std::string::npos) << printer.text;  // Finance's 3 of 5
    EXPECT_NE(printer.text.find("40.00"), std::string::npos) << printer.text;  // Library's 2 of 5
    // Four of seven is 57.14. Finding it would mean the first report had read the table again
    // after the rebuild.
    EXPECT_EQ(printer.text.find("57.14"), std::string::npos) << printer.text;  // not the second build's 4 of 7
}

// The grand totals and buffers belong to each run: analyses started at once
// build what they build one after the other.
TEST_F(Analyses, AnalysesAtOnceOnTwoThreadsBuildWhatTheyBuildOneAfterTheOther) {
    seed();
    // Adds 292 requests spread over departments, customers, statuses and priorities. For example,
    // 8 gives department 3, ben hale, Support, priority 2, and 9 gives department 1, Cy New,
    // Purchase, priority 3.
    for (int i = 8; i < 300; ++i)
        archived(i, 1 + i % 3, i % 2 ? "Cy New" : "ben hale", i % 3 ? "Support" : "Purchase", i % 6);
    // Each builder runs alone first; the tables it leaves are the reference for the overlapping
    // runs.
    for (const Process& process : {BLDTMDPT, BLDTMCUS, BLDRQSUM}) run_together({process});
    const auto apart = work_tables();
    ASSERT_EQ(apart.size(), 3u);
    struct Run {
        Process start;
        const rt::TableDecl* table;
    };
    const Run dpt{BLDTMDPT, &FILETMDP}, cus{BLDTMCUS, &FILETMCS}, sum{BLDRQSUM, &FILETMSM};
    // The last pair starts the same builder twice on one table, where rows doubled or mixed
    // between the runs would show as a difference.
    const std::pair<Run, Run> pairs[] = {{dpt, cus}, {dpt, sum}, {cus, sum}, {dpt, dpt}};
    for (auto [a, b] : pairs) {
        // Emptied before each pair, so rows left by an earlier run cannot pass for this one's
        // result.
        for (const rt::TableDecl* d : {&FILETMDP, &FILETMCS, &FILETMSM}) rt::table(*d).empty();
        run_together({a.start, b.start});
        const auto together = work_tables();
        EXPECT_EQ(together.at(a.table), apart.at(a.table)) << a.table->label();
        EXPECT_EQ(together.at(b.table), apart.at(b.table)) << b.table->label();
    }
    run_together({BLDTMDPT, BLDTMCUS, BLDRQSUM});
    EXPECT_EQ(work_tables(), apart);
}

// Another station holding the workstation database's write lock past the
// time-out: the message, no report, and the last build whole.
TEST_F(Analyses, ARunThatCannotWriteItsTableShowsWhyAndKeepsTheLastBuild) {
    seed();
    run_together({BLDTMDPT});
    const auto before = work_tables();
    // An empty reference would make the final comparison meaningless, so the first build must have
    // left rows.
    ASSERT_FALSE(before.at(&FILETMDP).empty());
    archived(30, 3, "Cy New", "Purchase");  // a new build would differ
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILETMDP", "8000"});
    // The run may start only once the peer has signalled that it holds the lock; otherwise the
    // builder could get in first and succeed.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    driver.start(BLDTMDPT);
    for (int i = 0; i < 2000 && !driver.pending(); ++i) driver.advance(10ms);
    ASSERT_TRUE(driver.pending());
    const auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Request Analysis Error");
    EXPECT_NE(box.text.find("FILETMDP"), std::string::npos) << box.text;
    // Another second of driver time, to let a late preview or a second message show itself before
    // the checks.
    for (int i = 0; i < 100; ++i) driver.advance(10ms);
    EXPECT_FALSE(driver.pending());
    EXPECT_TRUE(driver.titles().empty());
    // The peer must have ended, and with it the lock, before the tables are read back for the
    // comparison.
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    EXPECT_EQ(work_tables(), before);
}

}  // namespace
