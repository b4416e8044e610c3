// The archive summaries over a range of closing dates, chosen from
// vlmservc's Reports menu: the options window asks for the range, refuses
// dates after today and a range the wrong way round, and the summary report
// prints the rows closed within it.
#include <gtest/gtest.h>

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
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/service/site.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

constexpr const char* kPreview = "Report Preview";
constexpr int kFrom = 3, kTo = 5, kOk = 7, kCancel = 8;

rt::Table& opened(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.open();
    if (rt::table_error() == rt::code::missing) {
        t.create();
        t.open();
    }
    return t;
}

std::string shown_date(std::int64_t day) { return rt::format(*rt::Picture::compile("@d2"), static_cast<double>(day)); }

struct Closed {
    std::int32_t number;
    int days_ago, days_open, priority, severity;
};

void add_ticket(const Closed& c) {
    rt::Table& t = opened(FILECLPT);
    t.clear();
    CLP->SUPNUM = c.number;
    CLP->SDATE = rt::today() - c.days_ago;
    CLP->CDURAT = static_cast<std::int16_t>(c.days_open);
    CLP->PRIORITY = static_cast<std::uint8_t>(c.priority);
    CLP->SEVERITY = static_cast<std::uint8_t>(c.severity);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}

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

std::string flat(const std::vector<testsupport::PageText>& pages) {
    std::string out;
    for (const auto& page : pages)
        for (const std::string& row : page) {
            std::string r;
            for (char c : row)
                if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
            out += r + "\n";
        }
    return out;
}

std::size_t rows_in(const rt::TableDecl& d) {
    rt::Table& t = opened(d);
    std::size_t n = 0;
    t.clear();
    t.set();
    for (t.next(); rt::table_error() == 0; t.next()) ++n;
    return n;
}

struct Member {
    const char* menu;
    const char* item;
    const char* options;  // the options window's title
    const char* title;    // the summary's first title line
    const char* total;
};
const Member kTickets{"System Support", "Arch Tickets by Range of Dates - Summary",
                      "Archive Tickets Summary by Range of Dates", "Support Analysis by Range of Dates",
                      "Total Tickets:"};
const Member kCalls{"Help Desk", "Arch Calls by Range of Dates - Summary",
                    "Archive Help Desk Summary by Range of Dates", "Help Desk Analysis by Range of Dates",
                    "Total Calls:"};

class RangeSummaries : public ::testing::Test {
protected:
    void SetUp() override {
        site::prepare();
        // Closed yesterday, 3, 5 and 10 days ago.
        for (const Closed& c :
             {Closed{1, 1, 2, 1, 1}, Closed{2, 3, 1, 2, 2}, Closed{3, 5, 4, 2, 3}, Closed{4, 10, 9, 5, 5}}) {
            add_ticket(c);
            add_call(c);
        }
        site::start(d);
        site::enter(d);
    }

    rt::testing::WindowHandle options(const Member& m) {
        d.window(vlmservc::kFrameTitle).menu({"Reports", m.menu, m.item});
        return d.window(m.options);
    }
    // OK pressed in the options window, the preview printed.
    std::string printed(rt::testing::WindowHandle w) {
        testsupport::RecordingPrinter printer;
        w.press(kOk);
        for (int i = 0; i < 3000 && !d.has_window(kPreview); ++i) d.advance(10ms);
        if (!d.has_window(kPreview)) {
            ADD_FAILURE() << "no preview:\n" << d.describe();
            return {};
        }
        d.window(kPreview).press(reportpreview::PRINTBUTTON);
        if (printer.jobs.size() != 1) {
            ADD_FAILURE() << printer.jobs.size() << " jobs";
            return {};
        }
        return flat(printer.jobs.front());
    }
    // The box the options window raised, answered; its text.
    std::string refused() {
        const auto box = d.pending();
        if (!box) {
            ADD_FAILURE() << "no box";
            return {};
        }
        EXPECT_EQ(box->title, "Processing Error");
        return d.answer_message(rt::button::Ok).text;
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// OK at once sums yesterday; a range counts the rows closed on both of its
// ends and its title line names it.
TEST_F(RangeSummaries, TheSummaryCountsTheRowsClosedWithinTheRange) {
    for (const Member& m : {kTickets, kCalls}) {
        SCOPED_TRACE(m.item);
        auto w = options(m);
        EXPECT_EQ(w.text(kFrom), shown_date(rt::today() - 1));
        EXPECT_EQ(w.text(kTo), shown_date(rt::today() - 1));
        const std::string yesterday = printed(w);
        const std::string day = shown_date(rt::today() - 1);
        for (const std::string& text :
             std::vector<std::string>{std::string(m.title), "From:" + day + " -To:" + day, std::string(m.total) + " 1",
                                      "Avg Days Open: 2.00", "Priority 1: 1"})
            EXPECT_NE(yesterday.find(text), std::string::npos) << text << " in\n" << yesterday;
        EXPECT_EQ(RPT_TITLE1.str(), "");
        EXPECT_EQ(RPT_TITLE2.str(), "");

        w = options(m);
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
    w.type(kFrom, shown_date(rt::today() + 1));
    EXPECT_EQ(refused(), "Invalid From Date - Please Re-Enter");
    EXPECT_EQ(w.text(kFrom), yesterday);
    EXPECT_EQ(w.focus(), kFrom);

    w.type(kTo, shown_date(rt::today() + 3));
    EXPECT_EQ(refused(), "Invalid To Date - Please Re-Enter");
    EXPECT_EQ(w.text(kTo), yesterday);

    w.type(kFrom, shown_date(rt::today()));
    w.type(kTo, shown_date(rt::today() - 3));
    w.press(kOk);
    EXPECT_EQ(refused(), "Invalid Range of Dates - Please Re-Enter");
    EXPECT_EQ(w.text(kFrom), yesterday);
    EXPECT_EQ(w.text(kTo), yesterday);
    EXPECT_EQ(w.focus(), kFrom);

    w.type(kTo, shown_date(rt::today()));
    const std::string text = printed(w);
    EXPECT_NE(text.find("Total Tickets: 1"), std::string::npos) << text;
}

// Cancel starts nothing and leaves no summary behind to print.
TEST_F(RangeSummaries, CancelLeavesTheSummaryTableEmpty) {
    printed(options(kCalls));
    ASSERT_EQ(rows_in(FILETMSM), 1u);
    options(kTickets).press(kCancel);
    for (int i = 0; i < 100; ++i) d.advance(10ms);
    EXPECT_FALSE(d.has_window(kTickets.options));
    EXPECT_FALSE(d.has_window(kPreview));
    EXPECT_EQ(rows_in(FILETMSM), 0u);
}

}  // namespace
