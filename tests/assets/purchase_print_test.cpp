// The purchase request printed from its form, each job into a PDF file of
// its own through the Qt page printer under the offscreen platform, read
// back with pdftotext.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/requests/requests.h"
#include "common/dictionary/program_data.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/report/print.h"
#include "tests/assets/purchase_fixture.h"

namespace {

using namespace purchase_fixture;

// Returns what the command writes to standard output. The exit status is dropped and a pipe that
// cannot be opened gives an empty string, so a failed pdftotext shows up in pages() as a file of
// no pages.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Each job into job-1.pdf, job-2.pdf ... in `folder`.
class PdfPerJob final : public rt::report::Printer {
public:
    // The object registers itself for as long as it lives, so a test declares it before the first
    // print starts and keeps it in scope until the driver has run the last one.
    explicit PdfPerJob(std::filesystem::path folder) : folder_(std::move(folder)) {
        rt::report::set_current_printer(this);
    }
    // Leaves no current printer at all; one that was registered earlier is not put back.
    ~PdfPerJob() override { rt::report::set_current_printer(nullptr); }
    // The runtime is given this object's address, and a copy's destructor would take the
    // registration away from the original.
    PdfPerJob(const PdfPerJob&) = delete;
    PdfPerJob& operator=(const PdfPerJob&) = delete;

    // The file and the thread are noted before the job is painted, so the two lists count the jobs
    // that were tried, whether or not they succeeded.
    bool print(const rt::report::PrintJob& job) override {
        // The name is built before the element is added: an empty list gives job-1.pdf, a list of
        // one gives job-2.pdf.
        files.push_back(folder_ / ("job-" + std::to_string(files.size() + 1) + ".pdf"));
        // Taken on the calling side, so this is the runtime thread that the print procedure runs
        // on.
        threads.push_back(rt::current_thread());
        // Set anew for each job, or the second would go to the first one's file.
        inner_.set_output_file(files.back().string());
        return inner_.print(job);
    }
    std::string device_name() const override { return inner_.device_name(); }
    std::string error() const override { return inner_.error(); }

    std::vector<std::filesystem::path> files;
    // threads[i] made files[i].
    std::vector<int> threads;

private:
    std::filesystem::path folder_;
    rt::gui::PagePrinter inner_;
};

// The pages of a PDF file as text, runs of blanks made one.
std::vector<std::string> pages(const std::filesystem::path& pdf) {
    std::vector<std::string> out;
    const std::string text = run_cmd("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
    std::size_t from = 0;
    // pdftotext ends each page with a form feed, so "A\fB\f" gives two pages and empty output
    // gives none. Text after the last form feed is not taken.
    for (std::size_t at; (at = text.find('\f', from)) != std::string::npos; from = at + 1) {
        std::string page;
        // A blank is kept only after a character that is not a blank, and none is kept at the
        // start of the page. "Internal Account:    4242" becomes "Internal Account: 4242", so the
        // tests need not know the column widths. Line ends stay as they are.
        for (char c : text.substr(from, at - from))
            if (c != ' ' || (!page.empty() && page.back() != ' ')) page += c;
        out.push_back(page);
    }
    return out;
}

bool has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

class PurchasePrint : public PurchaseRequests {
protected:
    void SetUp() override {
        // The skip returns from SetUp at once, before the application and the tables are made, and
        // the test body does not run.
        if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
        // QGuiApplication keeps references to argc and argv for its whole life, so they must
        // outlast this call.
        static int argc = 1;
        static char name[] = "purchase_print_tests";
        static char* argv[] = {name, nullptr};
        // A process may hold one application object only. The first test makes it and the later
        // ones find it through instance().
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        PurchaseRequests::SetUp();
        // With no due date the form fills in today's, which counts as a change, and Exit would
        // then stop at a question. The order number is the 4455 looked for on the page.
        sql("UPDATE FILEPRSM SET PDATE = ODATE + 9, IORDER = 4455");  // no change made at opening
    }
};

// Printing reads the stored row, not the form: the order typed but not saved stays off both pages,
// while the invoice stored between the two presses is on the second one.
TEST_F(PurchasePrint, EachPressPrintsTheStoredRequestOnAThreadOfItsOwn) {
    PdfPerJob printer(ws.path());
    auto f = open_form(1);
    f.press(Print);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    f.type(Order, "1234");                                                              // not saved: not printed
    // Raising _ver with the edit makes the row look as another writer leaves it.
    sql("UPDATE FILEPRSM SET VORDER = 9001, \"_ver\" = \"_ver\" + 1 WHERE PRNUM = 1");  // another station's
    f.press(Print);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    ASSERT_EQ(printer.files.size(), 2u);
    // The print runs beside the form, so neither job may carry the form's thread number.
    EXPECT_NE(printer.threads[0], f.thread());
    EXPECT_NE(printer.threads[1], f.thread());
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto p = pages(printer.files[i]);
        ASSERT_EQ(p.size(), 1u);
        for (const char* text : {"Harbour Office", "Purchase Request", "Prch Req: 1", "Res Req: 8", "$55.00", "Desk",
                                 "Office", "Vendor Information", "Acme Supply", "9 Dock Street", "Contact: Olga",
                                 "Customer Information", "Ben Hale", "Library", "Internal Account: 4242",
                                 "Purchase Order: 4455", "Signatures", "Information Services", "Executive Management"})
            EXPECT_TRUE(has(p[0], text)) << text << "\n" << p[0];
        EXPECT_FALSE(has(p[0], "1234"));
        EXPECT_FALSE(has(p[0], "Cable"));  // purchase request 2's
        // 9001 was stored after the first job, so only the job with index 1 shows it.
        EXPECT_EQ(has(p[0], "Invoice: 9001"), i == 1) << p[0];
    }
    EXPECT_TRUE(form_open());
}

TEST_F(PurchasePrint, APrintWhoseFormClosedBeforeItRanStillPrints) {
    PdfPerJob printer(ws.path());
    auto f = open_form(2);
    // Two presses of Print and Exit reach the form before either print's
    // thread first runs; the list closes too, so no one else holds the tables.
    f.window()->post(rt::Event::Accepted, Print);
    f.window()->post(rt::Event::Accepted, Print);
    f.window()->post(rt::Event::Accepted, Exit);
    list.window()->post(rt::Event::CloseWindow);
    // The posted events are worked off here, so both presses of Print, the Exit and the closing of
    // the list come in one run.
    driver.run();
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kList));
    ASSERT_EQ(printer.files.size(), 2u);
    // Two presses make two threads, even for the same request.
    EXPECT_NE(printer.threads[0], printer.threads[1]);
    for (const auto& file : printer.files) {
        const auto p = pages(file);
        ASSERT_EQ(p.size(), 1u);
        EXPECT_TRUE(has(p[0], "Parts Depot")) << p[0];
        EXPECT_TRUE(has(p[0], "Cable")) << p[0];
    }
}

TEST_F(PurchasePrint, ARequestGoneMeanwhileBeepsThreeTimesAndPrintsNothing) {
    PdfPerJob printer(ws.path());
    sql("DELETE FROM FILEPRSM WHERE PRNUM = 2");
    // The counter runs on through the test, so the beeps are compared as a difference.
    const int beeps = driver.beeps();
    // PRQTHOLD carries the request's number to the print procedure and has to be set before the
    // start. Here it names the row just deleted.
    PRQTHOLD = 2;
    rt::start(PRTPRQST);
    driver.run();
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(driver.beeps() - beeps, 3);
    EXPECT_TRUE(printer.files.empty());
}

// ---- the archived purchase request's print, from its view

class ArchivedPrint : public PurchasePrint {
protected:
    // The view of archived purchase request `number`, from the archive list.
    rt::testing::WindowHandle view(int number) {
        // A second call finds the archive list still open and uses it again.
        if (!driver.has_window(kArchive)) {
            rt::start(ARCHPRRQ);
            driver.run();
        }
        auto a = driver.window(kArchive);
        // stoi skips the padding in the cell, so "     1" matches 1. If no row matches, the
        // selection stays where it was and View opens that row, so the request must have been
        // archived first.
        for (int r = 1; r <= a.rows(ListControl); ++r)
            if (std::stoi(a.cell(ListControl, r, 1)) == number) a.select_row(ListControl, r);
        a.press(2);  // View
        return driver.window(kView);
    }
    static constexpr int ViewPrint = 46, ViewExit = 48;
};

TEST_F(ArchivedPrint, EachPrintIsOfTheRequestItWasStartedWithAndShowsTheClosing) {
    archive(1);
    archive(2);
    // Comes after the archiving, because closing a request writes its own day counts over these
    // columns.
    sql("UPDATE FILEPRSM SET WAITDAYS = 0, OPNDAYS = 4, USRNAME = 'Bo Boss'");
    PdfPerJob printer(ws.path());
    auto v = view(1);
    v.press(ViewPrint);
    // The first view is gone and another request is on screen by the time the jobs are compared,
    // so each page must show the request its own print was started with.
    v.press(ViewExit);
    v = view(2);
    v.press(ViewPrint);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    ASSERT_EQ(printer.files.size(), 2u);
    const auto first = pages(printer.files[0]), second = pages(printer.files[1]);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    for (const char* text : {"Archived Purchase Request", "Prch Req: 1", "Desk", "Office",
                             "Received:", "Closing Information", "Close Date:", "Open Days: 4", "Closed By: Bo Boss"})
        EXPECT_TRUE(has(first[0], text)) << text << "\n" << first[0];
    EXPECT_TRUE(has(first[0], "Wait Days:\n")) << first[0];  // a wait of 0 is blank
    EXPECT_FALSE(has(first[0], "Signatures"));
    EXPECT_TRUE(has(second[0], "Prch Req: 2")) << second[0];
    EXPECT_TRUE(has(second[0], "Cable")) << second[0];
}

TEST_F(ArchivedPrint, APrintWhoseViewClosedFirstStillPrintsAndOneGoneBeeps) {
    archive(1);
    PdfPerJob printer(ws.path());
    auto v = view(1);
    v.window()->post(rt::Event::Accepted, ViewPrint);
    v.window()->post(rt::Event::Accepted, ViewExit);
    driver.window(kArchive).window()->post(rt::Event::CloseWindow);
    driver.run();
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kArchive));
    ASSERT_EQ(printer.files.size(), 1u);
    // at() throws when the file has no page, which fails the test instead of reading past the end.
    EXPECT_TRUE(has(pages(printer.files[0]).at(0), "Prch Req: 1"));

    sql("DELETE FROM FILEPRSM WHERE PRNUM = 1");
    const int beeps = driver.beeps();
    PRQTHOLD = 1;
    rt::start(PRTAPRQT);
    driver.run();
    EXPECT_EQ(driver.beeps() - beeps, 3);
    // Still the one job from the first half: the print of the deleted request added none.
    EXPECT_EQ(printer.files.size(), 1u);
}

}  // namespace
