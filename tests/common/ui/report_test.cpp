// The report procedure engine on small fixture reports over FILEIPAD (and
// FILECSRV for a memo), declared as real reports are and driven through the
// headless front end: the progress window on the virtual clock, Cancel, the
// preview and the viewer, and the pages read back as text.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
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
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"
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
    rt::Table& t = dict::table(FILEIPAD);
    detail.field([&t] { return t.field("DEVNAME").text(); }, "@s20", 100, 0);
    detail.field([&t] { return static_cast<double>(t.field("ASSETID").integer()); }, "@n_6", 3000, 0);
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

class FixtureReport final : public ui::ReportProcedure {
public:
    FixtureReport(ui::ReportDecl d, Hooks h, std::vector<int>* printed)
        : ReportProcedure(std::move(d)), h_(std::move(h)), printed_(printed) {}

protected:
    void before_open() override {
        if (h_.before_open) h_.before_open(*this);
    }
    void after_read() override {
        if (h_.after_read) h_.after_read(*this);
    }
    bool accept() override { return h_.accept ? h_.accept(*this) : true; }
    void print_detail() override {
        if (printed_) printed_->push_back(static_cast<int>(table().field("ASSETID").integer()));
        ReportProcedure::print_detail();
    }

private:
    Hooks h_;
    std::vector<int>* printed_;
};

void add_entry(int asset, const char* type = "Workstation") {
    rt::Table& t = dict::table(FILEIPAD);
    t.clear();
    char name[16];
    std::snprintf(name, sizeof name, "N%03d", asset);
    t.field("DEVNAME").set(name);
    t.field("DEVTYPE").set(type);
    t.field("ASSETID").set(asset);
    t.field("IPADDRESS").set(static_cast<double>(asset) * 1e9 + 1);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

void add_company(const char* name) {
    rt::Table& t = dict::table(FILESTUP);
    t.clear();
    t.field("CMPNAME").set(name);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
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
            FixtureReport r(d, h, &printed);
            engine = &r;
            r.run();
            engine = nullptr;
            returned = true;
        });
    }
    std::string pct() { return driver.window(kProgress).text(pw::PCTTEXT); }
    // The lines each timer event printed, until the progress window closes.
    std::vector<int> batches() {
        std::vector<int> out;
        while (driver.has_window(kProgress) && !driver.has_window(kPreview)) {
            const auto before = printed.size();
            driver.advance(10ms);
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
    ui::ReportProcedure* engine = nullptr;
    std::vector<int> printed;
    bool returned = false;
};

TEST_F(ReportTest, SixtyRecordsPrintInThreeTimerEventsAndLeavingThePreviewPrintsNothing) {
    fill(60);
    start();
    auto w = driver.window(kProgress);
    EXPECT_EQ(w.text(pw::USERSTRING), "Fixture Assets Report");
    EXPECT_EQ(engine->RECORDSTOPROCESS, 60);
    EXPECT_TRUE(printed.empty());  // the first record is read on opening, printed on the first event
    EXPECT_EQ(batches(), (std::vector<int>{25, 25, 10}));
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

TEST_F(ReportTest, PercentagesOfFourRecordsAndOfRecordsAddedAfterTheCount) {
    {
        fill(4);
        std::vector<std::string> shown;
        start(fixture_decl(), accepting([&](ui::ReportProcedure& r) {
                                   shown.push_back(r.PROGRESS_PCTTEXT);
                                   return true;
                               }));
        EXPECT_EQ(pct(), " 25% Completed");
        driver.advance(10ms);
        EXPECT_EQ(shown, (std::vector<std::string>{" 25% Completed", " 50% Completed", " 75% Completed",
                                                   "100% Completed"}));
        driver.window(kPreview).press(reportpreview::EXITBUTTON);
    }
    // Counted 30; ten more come after the first event: the bar stays at 100
    // and every record is printed.
    printed.clear();
    fill(26, 5);
    start();
    driver.advance(10ms);
    fill(10, 31);
    EXPECT_EQ(batches(), (std::vector<int>{15}));
    EXPECT_EQ(printed.size(), 40u);
    EXPECT_EQ(engine->PERCENTPROGRESS, 100);
    EXPECT_EQ(engine->RECORDSPROCESSED, 40);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
}

TEST_F(ReportTest, ACountOfZeroWithRecordsReadShowsAHundred) {
    fill(3);
    // As if the table had been counted empty before another station filled it.
    start(fixture_decl(), accepting([](ui::ReportProcedure& r) {
                               r.RECORDSTOPROCESS = 0;
                               return true;
                           }));
    driver.advance(10ms);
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
    start();
    driver.advance(10ms);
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
    driver.advance(10ms);
    driver.advance(10ms);
    ASSERT_EQ(driver.titles().size(), 4u);  // each its progress window and its preview
    for (auto* r : runs) {
        EXPECT_EQ(r->RECORDSPROCESSED, 30);
        ASSERT_EQ(r->PRINTPREVIEWQUEUE.size(), 6u);
        EXPECT_TRUE(has_row_with(page_rows(r->PRINTPREVIEWQUEUE.back()), "N030"));
    }
    EXPECT_NE(runs[0]->PRINTPREVIEWQUEUE[0], runs[1]->PRINTPREVIEWQUEUE[0]);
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
}

TEST_F(ReportTest, ARecordFilterSkipsButCountsAndAViewFilterReadsOnlyWhatMatches) {
    for (int i = 1; i <= 8; ++i) add_entry(i, i % 2 ? "Printer" : "Workstation");
    // Record filter: the odd ones are read and skipped, the bar still reaches 100.
    start(fixture_decl(), accepting([](ui::ReportProcedure& r) {
                               return r.table().field("ASSETID").integer() % 2 == 0;
                           }));
    batches();
    EXPECT_EQ(printed, (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(engine->RECORDSPROCESSED, 8);
    EXPECT_EQ(engine->PERCENTPROGRESS, 100);
    driver.window(kPreview).press(reportpreview::EXITBUTTON);

    // View filter: the view delivers only the printers; the count was the whole table.
    printed.clear();
    auto d = fixture_decl();
    d.filter = [] { return rt::where::eq(dict::field(IPA.DEVTYPE), "Printer"); };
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
    const std::int64_t length = dict::table(FILEIPAD).record_length();
    EXPECT_EQ(engine->RECORDSTOPROCESS, 1500 * length);
    EXPECT_EQ(engine->RECORDSPERCYCLE, 1000);
    EXPECT_EQ(engine->RECORDSPROCESSED, length);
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
        looked_up = "Type of " + r.table().field("DEVNAME").text();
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
    rt::Table& calls = dict::table(FILECSRV);
    for (int n = 1; n <= 2; ++n) {
        calls.clear();
        calls.field("CALLNUM").set(n);
        calls.field("PROBDESC").set(n == 1 ? "Printer jams on tray two" : "Screen flickers");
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
        r.details[0].field([&calls] { return static_cast<double>(calls.field("CALLNUM").integer()); }, "@n_6", 100, 0);
        r.details[0].memo([&calls] { return calls.field("PROBDESC").text(); }, 1500, 0, 5000, 200);
        return r;
    };
    driver.start([this, d] {
        ui::ReportProcedure r(d);
        engine = &r;
        r.run();
    });
    driver.advance(10ms);
    auto p = pages();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(has_row_with(p[0], "Printer jams on tray two"));
    EXPECT_TRUE(has_row_with(p[0], "Screen flickers"));
    driver.window(kPreview).press(reportpreview::EXITBUTTON);
    services::release_use(FILECSRV);
}

TEST_F(ReportTest, TheViewerVariantClosesTheProgressWindowAndOpensMaximised) {
    fill(7);
    auto d = fixture_decl();
    d.output = ui::Output::ViewerMaximised;
    start(d);
    batches();
    ASSERT_TRUE(driver.has_window(kPreview));
    EXPECT_FALSE(driver.has_window(kProgress));
    auto v = driver.window(kPreview);
    EXPECT_TRUE(v.window()->def().flags & rt::Maximised);
    EXPECT_EQ(pages().size(), 2u);
    v.press(tinreportviewer::EXITBUTTON);
    EXPECT_TRUE(returned);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(GLOBALRESPONSE, 1);

    // Not maximised; with another preview option the pages go straight to the printer.
    returned = false;
    d.output = ui::Output::Viewer;
    Hooks h;
    h.before_open = [](ui::ReportProcedure& r) { r.TINTRPTVIEWER->PREVIEWOPTION = 2; };
    start(d, h);
    batches();
    EXPECT_TRUE(returned);
    EXPECT_FALSE(driver.has_window(kPreview));
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].pages.size(), 2u);
}

TEST_F(ReportTest, AReadErrorWhileGeneratingWarnsAndPreviewsThePagesSoFarAsIncomplete) {
    fill(60);
    start();
    driver.advance(10ms);
    // The table goes away under the report between two events.
    dict::table(FILEIPAD).close();
    driver.advance(10ms);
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
    dict::table(FILEIPAD).open();
}

}  // namespace
