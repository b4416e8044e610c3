// The report kind on its canonical member PRTSERVR1, chosen from the frame's
// menu as a person does: the empty table, the pace of the timer events, the
// percentage, records added meanwhile, a read error, two runs at once, the
// viewer after the progress window.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/services/viewer.h"
#include "common/ui/report.h"
#include "decision/reports/families.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "tests/decision/harness.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tables.h"

namespace {

using namespace std::chrono_literals;
using decisiontest::Desk;

constexpr const char* kProgress = "Generating Report";
constexpr const char* kViewer = "Server Assets Report - By Name";  // PRTSERVR1's, its report's title

// Fills one server row, with every field taken from i. For i = 7 the name and the serial are both
// "S0007"; the four digits make name order the same as number order, which the tests on S0026 and
// S0035 rely on.
void add_server(rt::Table& t, int i) {
    char name[16];
    std::snprintf(name, sizeof name, "S%04d", i);
    t.clear();
    t.field(SVR.SVRNAME).set(name);
    t.field(SVR.SERIALID).set(name);
    t.field(SVR.ASSETID).set(i);
    t.field(SVR.IPADDRESS).set(decisiontest::ip(10, 0, i / 250, i % 250 + 1));
    t.add();
    // A fatal failure here leaves this helper alone; the caller's loop goes on with the next row.
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// The row count is a template argument so that each count is a plain function without parameters,
// which is what a Case holds as its pointer.
template <int N>
void servers() {
    rt::Table& t = testsupport::opened(FILESRVR);
    t.empty();
    for (int i = 1; i <= N; ++i) add_server(t, i);
    t.close();
}

void no_rows() {}

class Kind : public ::testing::Test {
protected:
    testsupport::TempWorkspace ws;
    testsupport::RecordingPrinter printer;
};

TEST_F(Kind, AnEmptyTableOpensAndClosesTheProgressWindowWithNoViewerAndNoMessage) {
    Desk desk(no_rows);
    const std::size_t windows = desk.d.opened_windows().size();
    // Cleared first, so that the response checked at the end is the one this run leaves.
    GLOBALRESPONSE = 0;
    desk.choose("PRTSERVR1");
    desk.d.advance(100ms);
    // The list keeps windows that have since closed. Exactly one more than before means that the
    // progress window did open and that no viewer followed it.
    ASSERT_EQ(desk.d.opened_windows().size(), windows + 1);  // it was open
    EXPECT_EQ(desk.d.opened_windows().back().title, "Progress...");
    EXPECT_FALSE(desk.d.has_window(kProgress));
    EXPECT_FALSE(desk.d.has_window(kViewer));
    EXPECT_FALSE(desk.d.pending());
    EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
}

// On a machine where a cycle of records takes the event's whole time.
TEST_F(Kind, TwentyFiveRecordsPrintInOneTimerEventTwentySixTakeASecond) {
    struct Case {
        void (*rows)();
        int events;
    };
    // The two counts sit on either side of the 25-record cycle: 25 rows finish within the first
    // event, while the 26th needs a second one.
    for (const Case& c : {Case{servers<25>, 1}, Case{servers<26>, 2}}) {
        Desk desk(c.rows);
        desk.slow_clock(31);
        desk.choose("PRTSERVR1");
        int events = 0;
        // The bound of ten ends the loop when no viewer appears; the count then differs from the
        // expected 1 or 2 and the test fails instead of hanging.
        while (!desk.d.has_window(kViewer) && events < 10) {
            desk.tick();
            ++events;
        }
        EXPECT_EQ(events, c.events);
        desk.save_and_leave(kViewer);
    }
}

TEST_F(Kind, TheViewerOpensMaximisedAfterTheProgressWindowAndLeavingItPrintsNothing) {
    Desk desk(servers<3>);
    GLOBALRESPONSE = 0;
    desk.choose("PRTSERVR1");
    ASSERT_EQ(desk.await_viewer(), kViewer);
    EXPECT_FALSE(desk.d.has_window(kProgress));
    auto v = desk.d.window(kViewer);
    EXPECT_TRUE(v.window()->def().flags & rt::Maximised);
    v.press(tinreportviewer::EXITBUTTON);
    desk.d.advance(10ms);
    EXPECT_FALSE(desk.d.has_window(kViewer));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
}

// The percentage of each record as the member reads it: the whole number,
// truncated, of the records read over the count.
class Percentages final : public ui::ReportProcedure {
public:
    // Takes the declaration from the member's own row, so the run differs from the menu's in
    // accept() alone. The vector is held by reference and must outlive the run.
    explicit Percentages(std::vector<std::string>& seen)
        : ReportProcedure(ui::declaration(testsupport::row(decision::reports::table(), "PRTSERVR1"))), seen_(seen) {}

protected:
    // Notes the percentage text as it stands for this record, then returns true so that the record
    // stays in the report.
    bool accept() override {
        seen_.push_back(PROGRESS_PCTTEXT);
        return true;
    }

private:
    std::vector<std::string>& seen_;
};

// As the window shows it: unpadded until the first change.
std::string pct(int p) {
    if (p == 0) return "0% Completed";
    char s[24];
    // The number is padded to three places: 1 gives "  1% Completed" and 100 gives "100%
    // Completed".
    std::snprintf(s, sizeof s, "%3d%% Completed", p);
    return s;
}

TEST_F(Kind, ThePercentageGrowsByOneAHundredthOfTheRecords) {
    for (int n : {100, 1000}) {
        SCOPED_TRACE(n);
        // The desk starts without rows, and the table is filled afterwards, because n is known at
        // run time and servers<N> needs a constant.
        Desk desk(no_rows);
        rt::Table& t = testsupport::opened(FILESRVR);
        t.empty();
        for (int i = 1; i <= n; ++i) add_server(t, i);
        t.close();
        std::vector<std::string> seen;
        // Started directly and not from the menu, since the menu would run the member without the
        // accept() that collects the texts.
        rt::start([&] { Percentages(seen).run(); });
        desk.d.run();
        ASSERT_EQ(desk.await_viewer(), kViewer);
        ASSERT_EQ(static_cast<int>(seen.size()), n);
        // Integer division truncates: with 1000 records the 9th gives 900 / 1000 = 0 and the 10th
        // gives 1. With 100 records each one adds a whole percent.
        for (int i = 1; i <= n; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i - 1)], pct(i * 100 / n)) << i;
        desk.d.window(kViewer).press(tinreportviewer::EXITBUTTON);
    }
}

TEST_F(Kind, RecordsAddedAfterTheCountStillPrintAndThePercentageStopsAtAHundred) {
    Desk desk(servers<30>);
    desk.slow_clock(31);
    // The watch is set before the run is chosen, so that the progress window's texts are collected
    // from its opening.
    desk.d.watch("Generating Report");
    desk.choose("PRTSERVR1");  // the count is taken: 30
    {
        // Another connection adds five, after the thirty in name order.
        rt::Table other(FILESRVR);
        other.open();
        for (int i = 31; i <= 35; ++i) add_server(other, i);
        other.close();
    }
    for (int events = 0; !desk.d.has_window(kViewer) && events < 10; ++events) desk.tick();
    ASSERT_TRUE(desk.d.has_window(kViewer));
    const auto watched = desk.d.watched();
    ASSERT_FALSE(watched.empty());
    // Thirty-five records read over a count of 30 would come to 116 percent; the last text seen
    // must stay at 100.
    EXPECT_NE(watched.back().find("100% Completed"), std::string::npos) << watched.back();
    const auto grid = desk.save_and_leave(kViewer);
    EXPECT_NE(grid.text.find("S0030"), std::string::npos);
    EXPECT_NE(grid.text.find("S0035"), std::string::npos);
}

TEST_F(Kind, AReadErrorAfterTwoPagesWarnsAndShowsThoseTwoPagesAsIncomplete) {
    Desk desk(servers<40>);  // 18 lines a page
    desk.slow_clock(31);
    desk.choose("PRTSERVR1");
    desk.tick();  // 25 lines: two pages begun
    // Closes the table under the running report, so that a later read fails while lines already
    // made are waiting to be shown.
    rt::table(FILESRVR).close();
    desk.tick();
    auto box = desk.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILESRVR"), std::string::npos) << box.text;
    const std::string caption = std::string(kViewer) + " (incomplete)";
    ASSERT_TRUE(desk.d.has_window(caption));
    const auto grid = desk.save_and_leave(caption);
    EXPECT_EQ(grid.pages, 2);
    // The shown pages reach one record past the first event's 25 lines: 26 lines at 18 a page are
    // one full page and eight lines of the second.
    EXPECT_NE(grid.text.find("S0026"), std::string::npos);
    EXPECT_EQ(grid.text.find("S0027"), std::string::npos);
    // Makes up for the close above, so that the table is open again when the desk goes.
    rt::table(FILESRVR).open();
}

TEST_F(Kind, TwoRunsAtOnceEachShowTheirOwnViewer) {
    Desk desk(servers<3>);
    desk.choose("PRTSERVR1");
    desk.choose("PRTSERVR1");
    desk.d.advance(100ms);
    int viewers = 0;
    for (const std::string& t : desk.d.titles()) viewers += t == kViewer;
    EXPECT_EQ(viewers, 2);
    for (int i = 0; i < 2; ++i) {
        // Both viewers carry the same title, so each pass closes whichever one the title finds;
        // the short advance lets it go before the next search.
        desk.d.window(kViewer).press(tinreportviewer::EXITBUTTON);
        desk.d.advance(10ms);
    }
    EXPECT_FALSE(desk.d.has_window(kViewer));
    EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
