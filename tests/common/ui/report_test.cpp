// The report procedure engine on small fixture reports over FILEIPAD (and
// FILECSRV for a memo, FILEWKST for a list printed straight to the printer),
// declared as real reports are and driven through the headless front end:
// the progress window's pacing on a clock the test moves (and once on the
// real clock), Cancel, the preview, the viewer and the printer, and the pages
// read back as text.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "common/services/wmftotext.h"
#include "common/ui/report.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"
#include "tests/common/ui/report_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace pw = ui::progresswindow;
namespace rr = rt::report;

constexpr const char* kProgress = "Generating Report";
constexpr const char* kPreview = "Report Preview";

// A page image's text rows.
std::vector<std::string> page_rows(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return WMFTOTEXT_ROWS(s.str());
}

bool has_row_with(const std::vector<std::string>& rows, const std::string& text) {
    for (const auto& r : rows)
        if (r.find(text) != std::string::npos) return true;
    return false;
}

// Keeps each job's pages as text: the files go with the run.
class TextPrinter : public rr::Printer {
public:
    TextPrinter() { rr::set_current_printer(this); }
    ~TextPrinter() override { rr::set_current_printer(nullptr); }
    bool print(const rr::PrintJob& job) override {
        Job j{job.title, {}};
        for (const auto& f : job.pages) j.pages.push_back(page_rows(f));
        jobs.push_back(std::move(j));
        return true;
    }
    std::string device_name() const override { return "Office Laser"; }
    struct Job {
        std::string title;
        std::vector<std::vector<std::string>> pages;
    };
    std::vector<Job> jobs;
};

// Five lines a page: the company name, the title and the page number on top,
// then the name and asset number of each entry.
rr::Report fixture_layout(const ui::PageBindings& b, const char* title = "Fixture Report") {
    rr::Report r;
    r.title = title;
    r.orientation = rr::Orientation::Landscape;
    r.area_x = 1000;
    r.area_y = 1500;
    r.area_width = 9000;
    r.area_height = 1000;
    r.header = rr::Band{1000, 500, 9000, 1000, {}, {}};
    r.header.field(b.company, "@s40", 2000, 100);
    r.header.string(title, 2000, 400);
    r.header.string("Page:", 7000, 100);
    r.header.page_number("@n_3", 7600, 100);
    rr::Band detail{0, 0, 9000, 200, {}, {}};
    rt::Table& t = rt::table(FILEIPAD);
    detail.field([&t] { return t.field(IPA.DEVNAME).text(); }, "@s20", 100, 0);
    detail.field([&t] { return static_cast<double>(t.field(IPA.ASSETID).integer()); }, "@n_6", 3000, 0);
    r.details.push_back(detail);
    return r;
}

ui::ReportDecl fixture_decl() {
    ui::ReportDecl d;
    d.table = &FILEIPAD;
    d.key = IPA_NM_KEY;
    d.fields = {IPA.DEVNAME, IPA.ASSETID};
    d.progress_text = "Fixture Assets Report";
    d.layout = [](const ui::PageBindings& b) { return fixture_layout(b); };
    return d;
}

struct Hooks {
    std::function<void(ui::ReportProcedure&)> before_open, after_read;
    std::function<bool(ui::ReportProcedure&)> accept;
};

Hooks accepting(std::function<bool(ui::ReportProcedure&)> f) {
    Hooks h;
    h.accept = std::move(f);
    return h;
}

// The clock the runtime reads in these tests: it moves by 10 ms between
// timer events and, within one, by `record_ms` for every record printed.
struct TestClock {
    std::int64_t now = 0;
    int record_ms = 0;
};

class FixtureReport final : public ui::ReportProcedure {
public:
    FixtureReport(ui::ReportDecl d, Hooks h, std::vector<int>* printed, TestClock* clock = nullptr)
        : ReportProcedure(std::move(d)), h_(std::move(h)), printed_(printed), clock_(clock) {}

protected:
    void before_open() override {
        if (h_.before_open) h_.before_open(*this);
    }
    void after_read() override {
        if (h_.after_read) h_.after_read(*this);
    }
    bool accept() override { return h_.accept ? h_.accept(*this) : true; }
    void print_detail() override {
        if (printed_) printed_->push_back(static_cast<int>(table().field(IPA.ASSETID).integer()));
        if (clock_) clock_->now += clock_->record_ms;
        ReportProcedure::print_detail();
    }

private:
    Hooks h_;
    std::vector<int>* printed_;
    TestClock* clock_;
};

void add_entry(int asset, const char* type = "Workstation") {
    rt::Table& t = rt::table(FILEIPAD);
    t.clear();
    char name[16];
    std::snprintf(name, sizeof name, "N%03d", asset);
    t.field(IPA.DEVNAME).set(name);
    t.field(IPA.DEVTYPE).set(type);
    t.field(IPA.ASSETID).set(asset);
    t.field(IPA.IPADDRESS).set(static_cast<double>(asset) * 1e9 + 1);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

void add_company(const char* name) {
    rt::Table& t = rt::table(FILESTUP);
    t.clear();
    t.field(STP.CMPNAME).set(name);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver.runtime().set_clock([this] { return clock.now; });
        dict::clear_program_data();
        GLOBALRESPONSE = 0;
        services::take_use(FILEIPAD);
        services::take_use(FILESTUP);
        add_company("Alpha Company");
        add_company("Beta Company");
    }
    void TearDown() override {
        services::release_use(FILEIPAD);
        services::release_use(FILESTUP);
    }
    void fill(int n, int from = 1) {
        for (int i = from; i < from + n; ++i) add_entry(i);
    }

    // Starts the report; the progress window is open when anything is to print.
    void start(ui::ReportDecl d = fixture_decl(), Hooks h = {}) {
        driver.start([this, d, h] {
            FixtureReport r(d, h, &printed, &clock);
            engine = &r;
            r.run();
            engine = nullptr;
            returned = true;
        });
    }
    std::string pct() { return driver.window(kProgress).text(pw::PCTTEXT); }
    // The next timer event.
    void tick() {
        clock.now += 10;
        driver.runtime().fire_due();
        driver.run();
    }
    // The lines each timer event printed, until the progress window closes.
    std::vector<int> batches() {
        std::vector<int> out;
        while (driver.has_window(kProgress) && !driver.has_window(kPreview)) {
            const auto before = printed.size();
            tick();
            out.push_back(static_cast<int>(printed.size() - before));
        }
        return out;
    }
    // The pages of the open preview or viewer, as text.
    std::vector<std::vector<std::string>> pages() {
        std::vector<std::vector<std::string>> out;
        for (const auto& f : engine->PRINTPREVIEWQUEUE) out.push_back(page_rows(f));
        return out;
    }

    testsupport::TempWorkspace ws;
    TextPrinter printer;
    Driver driver;
    TestClock clock;
    ui::ReportProcedure* engine = nullptr;
    std::vector<int> printed;
    bool returned = false;
};

TEST_F(ReportTest, SixtyRecordsPrintInOneTimerEventAndLeavingThePreviewPrintsNothing) {
    fill(60);
    start();
    auto w = driver.window(kProgress);
    EXPECT_EQ(w.text(pw::USERSTRING), "Fixture Assets Report");
    EXPECT_EQ(engine->RECORDSTOPROCESS, 60);
    EXPECT_TRUE(printed.empty());  // the first record is read on opening, printed on the first event
    EXPECT_EQ(batches(), (std::vector<int>{60}));  // well within the event's time
    ASSERT_TRUE(driver.has_window(kPreview));
    EXPECT_EQ(engine->PROGRESS_PCTTEXT, "100% Completed");
    EXPECT_TRUE(driver.has_window(kProgress));  // the preview kind leaves it open meanwhile
    EXPECT_EQ(engine->PRINTPREVIEWQUEUE.size(), 12u);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(driver.has_window(kProgress));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(GLOBALRESPONSE, 1);
    EXPECT_EQ(dict::USED(FILEIPAD), 1);  // the report's own uses given back
    EXPECT_EQ(dict::USED(FILESTUP), 1);
}

TEST_F(ReportTest, ATimerEventPrintsItsCycleAtLeastAndGoesOnWhileItsTimeLasts) {
    struct Case {
        int record_ms;  // what printing a record takes on the clock
        int records;
        std::vector<int> batches;
    };
    const Case cases[] = {
        {2, 60, {25, 25, 10}},  // the first cycle outlasts the event's time: the least
        {1, 60, {50, 10}},      // 25 ms after the first cycle: one more
        // The clock stands still, as the driver's does within a step: the
        // count of cycles bounds the event.
        {0, ui::kMostCyclesPerEvent * 25 + 30, {ui::kMostCyclesPerEvent * 25, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record_ms);
        rt::table(FILEIPAD).empty();
        printed.clear();
        fill(c.records);
        clock.record_ms = c.record_ms;
        start();
        EXPECT_EQ(batches(), c.batches);
        EXPECT_EQ(static_cast<int>(printed.size()), c.records);
        EXPECT_EQ(engine->PROGRESS_PCTTEXT, "100% Completed");
        driver.window(kPreview).press(reportpreview::EXITBUTTON);
    }
}

TEST_F(ReportTest, PercentagesOfFourRecordsAndOfRecordsAddedAfterTheCount) {
    {
        fill(4);
        std::vector<std::string> shown;
        start(fixture_decl(), accepting([&](ui::ReportProcedure& r) {
                                   shown.push_back(r.PROGRESS_PCTTEXT);
                                   return true;
                               }));
        EXPECT_EQ(pct(), " 25% Completed");
        tick();
        EXPECT_EQ(shown, (std::vector<std::string>{" 25% Completed", " 50% Completed", " 75% Completed",
                                                   "100% Completed"}));
        driver.window(kPreview).press(reportpreview::EXITBUTTON);
    }
    // Counted 30; ten more come after the first event, which the clock cut
    // at 25: the bar stays at 100 and every record is printed.
    printed.clear();
    fill(26, 5);
    clock.record_ms = 2;
    start();
    tick();
    fill(10, 31);
    EXPECT_EQ(batches(), (std::vector<int>{15}));
    EXPECT_EQ(printed.size(), 40u);
    EXPECT_EQ(engine->PERCENTPROGRESS, 100);
    EXPECT_EQ(engine->RECORDSPROCESSED, 40);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

// Rows as at the start, with either journal (the parameter: rollback): a
// table emptied and refilled here, then rebuilt by another station, while
// the report runs changes neither what it prints nor its percentages.
class RowsAtStart : public ReportTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        rt::TableSettings s;
        s.rollback_journal = GetParam();
        rt::configure_tables(s);
        ReportTest::SetUp();
    }
    void TearDown() override {
        ReportTest::TearDown();
        rt::configure_tables({});
    }
};

INSTANTIATE_TEST_SUITE_P(Journals, RowsAtStart, ::testing::Bool());

TEST_P(RowsAtStart, PrintWhateverTheTableBecomesMeanwhile) {
    fill(60);
    ui::ReportDecl d = fixture_decl();
    d.rows_at_start = true;
    d.filter = [] { return rt::where::eq(rt::field(IPA.DEVTYPE), "Workstation"); };
    add_entry(70, "Printer");
    start(d);
    EXPECT_EQ(engine->RECORDSTOPROCESS, 60);
    clock.record_ms = 2;  // one cycle an event
    tick();
    EXPECT_EQ(printed.size(), 25u);
    rt::table(FILEIPAD).empty();
    fill(5, 100);
    tick();
    EXPECT_EQ(printed.size(), 50u);
    EXPECT_EQ(fixture::rows(rt::places::shared_database(),
                            "DELETE FROM FILEIPAD; INSERT INTO FILEIPAD (DEVNAME, DEVTYPE, ASSETID) "
                            "VALUES ('N\xc9W', 'Workstation', 900); SELECT count(*) FROM FILEIPAD"),
              "1");
    EXPECT_EQ(batches(), (std::vector<int>{10}));
    EXPECT_EQ(printed.back(), 60);
    EXPECT_EQ(engine->PROGRESS_PCTTEXT, "100% Completed");
    EXPECT_EQ(pages().size(), 12u);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, ACountOfZeroWithRecordsReadShowsAHundred) {
    fill(3);
    // As if the table had been counted empty before another station filled it.
    start(fixture_decl(), accepting([](ui::ReportProcedure& r) {
                               r.RECORDSTOPROCESS = 0;
                               return true;
                           }));
    tick();
    EXPECT_EQ(engine->PERCENTPROGRESS, 100);
    EXPECT_EQ(engine->PROGRESS_PCTTEXT, "100% Completed");
    EXPECT_EQ(printed.size(), 3u);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, AnEmptyTableOpensAndClosesTheProgressWindowWithoutPreview) {
    start();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(driver.has_window(kProgress));
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_TRUE(driver.shown().empty());
    EXPECT_EQ(GLOBALRESPONSE, 2);
    // A filter that skips every record is an empty table too.
    fill(5);
    returned = false;
    start(fixture_decl(), accepting([](ui::ReportProcedure&) { return false; }));
    EXPECT_TRUE(returned);
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_EQ(GLOBALRESPONSE, 2);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(ReportTest, CancelWhileGeneratingShowsAndPrintsNothing) {
    fill(60);
    clock.record_ms = 2;
    start();
    tick();
    driver.window(kProgress).press(pw::CANCEL);
    EXPECT_TRUE(returned);
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(printed.size(), 25u);
    EXPECT_EQ(GLOBALRESPONSE, 2);
}

TEST_F(ReportTest, ClosingTheProgressWindowBeforeTheFirstEventIsACancel) {
    fill(3);
    start();
    driver.window(kProgress).close();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(GLOBALRESPONSE, 2);
}

TEST_F(ReportTest, TwoRunsAtOnceEachShowTheirOwnPages) {
    fill(30);
    std::vector<ui::ReportProcedure*> runs;
    driver.start([&] {
        for (int i = 0; i < 2; ++i)
            rt::start([&] {
                FixtureReport r(fixture_decl(), {}, nullptr);
                runs.push_back(&r);
                r.run();
            });
    });
    ASSERT_EQ(runs.size(), 2u);
    tick();
    tick();
    ASSERT_EQ(driver.titles().size(), 4u);  // each its progress window and its preview
    for (auto* r : runs) {
        EXPECT_EQ(r->RECORDSPROCESSED, 30);
        ASSERT_EQ(r->PRINTPREVIEWQUEUE.size(), 6u);
        EXPECT_TRUE(has_row_with(page_rows(r->PRINTPREVIEWQUEUE.back()), "N030"));
    }
    EXPECT_NE(runs[0]->PRINTPREVIEWQUEUE[0], runs[1]->PRINTPREVIEWQUEUE[0]);
    // Both left, so both runs end and give their tables back.
    for (int i = 0; i < 2; ++i) driver.window(kPreview).press(reportpreview::EXITBUTTON);
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_EQ(dict::USED(FILESTUP), 1);
}

TEST_F(ReportTest, PrintFromThePreviewPrintsEveryPageOnceUnderTheFirstCompanyName) {
    fill(12);
    start();
    batches();
    driver.window(kPreview).press(reportpreview::PRINTBUTTON);
    EXPECT_TRUE(returned);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto& job = printer.jobs[0];
    EXPECT_EQ(job.title, "Fixture Report");
    ASSERT_EQ(job.pages.size(), 3u);
    for (std::size_t p = 0; p < job.pages.size(); ++p) {
        EXPECT_TRUE(has_row_with(job.pages[p], "Alpha Company")) << "page " << p + 1;
        EXPECT_FALSE(has_row_with(job.pages[p], "Beta Company"));
        for (const auto& row : job.pages[p])
            if (row.find("Page:") != std::string::npos) {
                EXPECT_EQ(row.back(), static_cast<char>('1' + p)) << row;
            }
    }
    EXPECT_TRUE(has_row_with(job.pages[2], "N012"));
    EXPECT_EQ(GLOBALRESPONSE, 1);
    EXPECT_EQ(driver.notice(), "Printed \"Fixture Report\" to Office Laser");
}

TEST_F(ReportTest, ARecordFilterSkipsButCountsAndAViewFilterReadsOnlyWhatMatches) {
    for (int i = 1; i <= 8; ++i) add_entry(i, i % 2 ? "Printer" : "Workstation");
    // Record filter: the odd ones are read and skipped, the bar still reaches 100.
    start(fixture_decl(), accepting([](ui::ReportProcedure& r) {
                               return r.table().field(IPA.ASSETID).integer() % 2 == 0;
                           }));
    batches();
    EXPECT_EQ(printed, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(engine->RECORDSPROCESSED, 8);
    EXPECT_EQ(engine->PERCENTPROGRESS, 100);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);

    // View filter: the view delivers only the printers; the count was the whole table.
    printed.clear();
    auto d = fixture_decl();
    d.filter = [] { return rt::where::eq(rt::field(IPA.DEVTYPE), "Printer"); };
    start(d);
    batches();
    EXPECT_EQ(printed, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(engine->PERCENTPROGRESS, 50);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, CompanyNameFromTheSignOnInsteadOfTheProfile) {
    fill(2);
    COMPNAME = "Signed-On Company";
    auto d = fixture_decl();
    d.company = ui::Company::SignOn;
    start(d);
    batches();
    auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has_row_with(p[0], "Signed-On Company"));
    EXPECT_FALSE(has_row_with(p[0], "Alpha Company"));
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, RecordOrderMeasuresProgressInBytesAThousandAtATime) {
    // Added in reverse name order: record order prints them as stored.
    for (int i = 1500; i >= 1; --i) add_entry(i);
    auto d = fixture_decl();
    d.key.reset();
    start(d);
    const std::int64_t length = rt::table(FILEIPAD).record_length();
    EXPECT_EQ(engine->RECORDSTOPROCESS, 1500 * length);
    EXPECT_EQ(engine->RECORDSPERCYCLE, 1000);
    EXPECT_EQ(engine->RECORDSPROCESSED, length);
    clock.record_ms = 1;  // a cycle outlasts the event's time: one per event
    EXPECT_EQ(batches(), (std::vector<int>{1000, 500}));
    EXPECT_EQ(printed.front(), 1500);
    EXPECT_EQ(printed.back(), 1);
    EXPECT_EQ(engine->PROGRESS_PCTTEXT, "100% Completed");
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, AProcessBeforeOpeningAndALookUpAfterEachRead) {
    std::string looked_up;
    auto d = fixture_decl();
    d.layout = [&looked_up](const ui::PageBindings& b) {
        rr::Report r = fixture_layout(b);
        r.details[0].field(rr::bind_text(looked_up), "@s20", 5000, 0);
        return r;
    };
    Hooks h;
    // The process fills the table the report prints; the count comes after it.
    h.before_open = [](ui::ReportProcedure&) {
        for (int i = 1; i <= 3; ++i) add_entry(i);
    };
    h.after_read = [&looked_up](ui::ReportProcedure& r) {
        looked_up = "Type of " + r.table().field(IPA.DEVNAME).text();
    };
    start(d, h);
    EXPECT_EQ(engine->RECORDSTOPROCESS, 3);
    batches();
    auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    for (const char* row : {"N001", "N002", "N003"}) {
        EXPECT_TRUE(has_row_with(p[0], row));
        EXPECT_TRUE(has_row_with(p[0], std::string("Type of ") + row));
    }
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, AMemoOfTheTableIsReadWithTheView) {
    services::take_use(FILECSRV);
    rt::Table& calls = rt::table(FILECSRV);
    for (int n = 1; n <= 2; ++n) {
        calls.clear();
        calls.field(CSR.CALLNUM).set(n);
        calls.field(CSR.PROBDESC).set(n == 1 ? "Printer jams on tray two" : "Screen flickers");
        calls.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    ui::ReportDecl d;
    d.table = &FILECSRV;
    d.key = CSR_CL_KEY;
    d.fields = {CSR.CALLNUM};
    d.memo = CSR.PROBDESC;
    d.progress_text = "Calls";
    d.layout = [&calls](const ui::PageBindings& b) {
        rr::Report r = fixture_layout(b);
        r.details[0].elements.clear();
        r.details[0].field([&calls] { return static_cast<double>(calls.field(CSR.CALLNUM).integer()); }, "@n_6", 100, 0);
        r.details[0].memo([&calls] { return calls.field(CSR.PROBDESC).text(); }, 1500, 0, 5000, 200);
        return r;
    };
    driver.start([this, d] {
        ui::ReportProcedure r(d);
        engine = &r;
        r.run();
    });
    tick();
    auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has_row_with(p[0], "Printer jams on tray two"));
    EXPECT_TRUE(has_row_with(p[0], "Screen flickers"));
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
    services::release_use(FILECSRV);
}

// The viewer is captioned with the report's title (its pages', the declaration giving none).
TEST_F(ReportTest, TheViewerVariantClosesTheProgressWindowAndOpensMaximised) {
    constexpr const char* kViewer = "Fixture Report";
    fill(7);
    auto d = fixture_decl();
    d.output = ui::Output::ViewerMaximised;
    start(d);
    batches();
    ASSERT_TRUE(driver.has_window(kViewer));
    EXPECT_FALSE(driver.has_window(kProgress));
    auto v = driver.window(kViewer);
    EXPECT_TRUE(v.window()->def().flags & rt::Maximised);
    EXPECT_EQ(pages().size(), 2u);
    v.press(tinreportviewer::EXITBUTTON);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(GLOBALRESPONSE, 1);

    returned = false;
    d.output = ui::Output::Viewer;
    start(d);
    batches();
    ASSERT_TRUE(driver.has_window(kViewer));
    EXPECT_FALSE(driver.window(kViewer).window()->def().flags & rt::Maximised);
    driver.window(kViewer).press(tinreportviewer::EXITBUTTON);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(ReportTest, AListStraightToThePrinterPrintsItsPagesOnceWithoutShowingThem) {
    services::take_use(FILEWKST);
    reporttest::add_workstations(60);  // 30 in each department: two pages
    auto run = [this](int department) {
        returned = false;
        driver.start([this, department] {
            DEP->DNUM = department;  // the department the driver has read
            reporttest::WorkstationsByDepartment r;
            engine = &r;
            r.run();
            engine = nullptr;
            returned = true;
        });
    };
    run(1);
    EXPECT_EQ(driver.window("Printing Report").text(pw::USERSTRING), "Print Workstations by Department");
    tick();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(driver.titles().empty());  // the progress window closed, nothing shown
    EXPECT_EQ(GLOBALRESPONSE, 1);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const auto& job = printer.jobs[0];
    EXPECT_EQ(job.title, "Workstation  Assets Report By Department");
    ASSERT_EQ(job.pages.size(), 2u);
    // Every workstation of department 1 (the odd ones) once, in name order.
    std::vector<std::string> names;
    for (const auto& page : job.pages) {
        EXPECT_TRUE(has_row_with(page, "Alpha Company"));
        for (const auto& row : page)
            if (auto at = row.find("WS-"); at != std::string::npos) names.push_back(row.substr(at, 6));
    }
    ASSERT_EQ(names.size(), 30u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        char want[16];
        std::snprintf(want, sizeof want, "WS-%03d", static_cast<int>(2 * i + 1));
        EXPECT_EQ(names[i], want);
    }

    // A department without workstations prints no job; Cancel before the first line prints nothing.
    run(3);
    EXPECT_TRUE(returned);
    EXPECT_EQ(GLOBALRESPONSE, 2);
    run(2);
    driver.window("Printing Report").press(pw::CANCEL);
    EXPECT_TRUE(returned);
    EXPECT_EQ(GLOBALRESPONSE, 2);
    EXPECT_EQ(printer.jobs.size(), 1u);
    services::release_use(FILEWKST);
}

// Printed straight, pages whose header holds a page counter have it filled
// before the job; pages without one go as they were made.
TEST_F(ReportTest, PagesPrintedStraightHaveTheirCountersFilled) {
    fill(8);  // five lines a page: two pages
    for (bool counter : {true, false}) {
        ui::ReportDecl d = fixture_decl();
        d.output = ui::Output::Printer;
        d.layout = [counter](const ui::PageBindings& b) {
            rr::Report r = fixture_layout(b);
            if (counter) r.header.string(std::string(rr::kPagePlaceholder), 4000, 700);
            return r;
        };
        printer.jobs.clear();
        returned = false;
        start(d);
        for (int i = 0; i < 10 && !returned; ++i) tick();
        ASSERT_TRUE(returned);
        ASSERT_EQ(printer.jobs.size(), 1u);
        const auto& pages = printer.jobs[0].pages;
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(has_row_with(pages[0], "Page 1 of 2"), counter);
        EXPECT_EQ(has_row_with(pages[1], "Page 2 of 2"), counter);
        EXPECT_FALSE(has_row_with(pages[1], "Page xxxxx"));
        EXPECT_TRUE(has_row_with(pages[1], "N008"));
    }
}

// On the desktop's pacing: the runtime's own clock, each timer event fired
// when it is due. The timer alone held the old pacing of 25 records an
// event to 4,000 events and 40 s for these 100,000 records.
TEST_F(ReportTest, AHundredThousandRecordsOnTheRealClockFinishInSecondsAndCancelStillStops) {
    constexpr int kRecords = 100000;
    {
        rt::Table& t = rt::table(FILEIPAD);
        rt::Transaction tx({&t}, 10);
        for (int i = 1; i <= kRecords; ++i) {
            t.clear();
            char name[16];
            std::snprintf(name, sizeof name, "N%06d", i);
            IPA->DEVNAME = name;
            IPA->ASSETID = i;
            IPA->IPADDRESS = i * 1e3 + 1;
            t.add();
        }
        ASSERT_TRUE(tx.commit());
    }
    driver.runtime().set_clock({});
    rt::Runtime& r = driver.runtime();
    // Runs as the desktop's loop does until `done` or the time is up; answers the timer events given.
    auto run_until = [&](const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        int events = 0;
        while (!done() && std::chrono::steady_clock::now() < until) {
            if (auto due = r.next_due(); due && *due > r.now())
                std::this_thread::sleep_for(std::chrono::milliseconds(*due - r.now()));
            r.fire_due();
            driver.run();
            ++events;
        }
        return events;
    };
    auto previewed = [this] { return driver.has_window(kPreview); };

    // The event count is what fails a fixed 25 records per event; the time
    // limit only stops a hung run, and instrumented builds run several times slower.
#if defined(__SANITIZE_ADDRESS__)
    const std::chrono::seconds limit(180);
#else
    const std::chrono::seconds limit(30);
#endif
    start();
    const auto began = std::chrono::steady_clock::now();
    const int events = run_until(previewed, limit);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    ASSERT_TRUE(previewed()) << "not done after " << seconds << " s and " << events << " timer events, "
                             << printed.size() << " records printed";
    EXPECT_LT(events, kRecords / 25);
    EXPECT_EQ(static_cast<int>(printed.size()), kRecords);
    EXPECT_EQ(engine->PROGRESS_PCTTEXT, "100% Completed");
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
    EXPECT_EQ(GLOBALRESPONSE, 1);

    // Cancel halfway: the press waits for the event under way, then nothing more is printed.
    printed.clear();
    returned = false;
    start();
    run_until([this] { return printed.size() >= kRecords / 2; }, limit);
    ASSERT_GE(printed.size(), static_cast<std::size_t>(kRecords / 2));
    const std::string shown = engine->PROGRESS_PCTTEXT;
    EXPECT_NE(shown, "100% Completed");
    EXPECT_EQ(driver.window(kProgress).text(pw::PCTTEXT), shown);  // the window shows where the run is
    driver.window(kProgress).press(pw::CANCEL);
    EXPECT_TRUE(returned);
    EXPECT_LT(printed.size(), static_cast<std::size_t>(kRecords));
    EXPECT_FALSE(driver.has_window(kPreview));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(GLOBALRESPONSE, 2);
}

TEST_F(ReportTest, AReadErrorWhileGeneratingWarnsAndPreviewsThePagesSoFarAsIncomplete) {
    fill(60);
    clock.record_ms = 2;
    start();
    tick();
    // The table goes away under the report between two events.
    rt::table(FILEIPAD).close();
    tick();
    auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEIPAD"), std::string::npos) << box.text;
    const std::string preview = std::string(kPreview) + " (incomplete)";
    ASSERT_TRUE(driver.has_window(preview));
    EXPECT_TRUE(engine->INCOMPLETE);
    EXPECT_EQ(pages().size(), 6u);  // 26 lines: the 25 of the first event and the one read before it
    driver.window(preview).press(reportpreview::PRINTBUTTON);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, "Fixture Report (incomplete)");
    rt::table(FILEIPAD).open();
}

}  // namespace
