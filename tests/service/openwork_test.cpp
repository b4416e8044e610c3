// The analyses of the open calls and tickets, chosen from vlmservc's Reports
// menu as a person does: each counts every open row, whatever its status or
// date, and its report previews the work table and prints it on Print.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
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
#include "tests/service/site.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"
#include "tests/support/tables.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

constexpr const char* kPreview = "Report Preview";

using testsupport::opened;

struct Open {
    std::int32_t number;
    int assid, category, priority, severity;
    int days_ahead = 0;  // a scheduled ticket opens in the future
};

void add_ticket(const Open& o) {
    rt::Table& t = opened(FILECSPT);
    t.clear();
    CSP->SUPNUM = o.number;
    CSP->OPNDATE = rt::today() + o.days_ahead;
    CSP->STATUS = o.days_ahead > 0 ? "Scheduled" : "Open";
    CSP->ASSID = static_cast<std::int16_t>(o.assid);
    CSP->SUPID = static_cast<std::int16_t>(o.category);
    CSP->PRIORITY = static_cast<std::uint8_t>(o.priority);
    CSP->SEVERITY = static_cast<std::uint8_t>(o.severity);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}

void add_call(const Open& o) {
    rt::Table& t = opened(FILECSRV);
    t.clear();
    CSR->CALLNUM = o.number;
    CSR->OPNDATE = rt::today();
    CSR->STATUS = "Open";
    CSR->ASSID = static_cast<std::int16_t>(o.assid);
    CSR->PROBID = static_cast<std::int16_t>(o.category);
    CSR->PRIORITY = static_cast<std::uint8_t>(o.priority);
    CSR->SEVERITY = static_cast<std::uint8_t>(o.severity);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}

// The pages' rows joined by newlines, runs of blanks made one.


class OpenWork : public ::testing::Test {
protected:
    void SetUp() override {
        site::prepare();  // category 1 HARDWARE
        site::user(2, "TECH", "Tech1", "Technician", "1");
        site::user(4, "ALICE", "Alice1", "Alice Archer", "1");
        site::add_category(2, "SOFTWARE");
        site::add_category(3, "NETWORK");  // no open work: absent
        // Assignee 99 and category 77 are of no master row: counted only in
        // the summaries. The second ticket is scheduled a month ahead.
        for (const Open& o : {Open{1, 2, 1, 1, 1}, Open{2, 2, 2, 2, 2, 30}, Open{3, 4, 1, 0, 6}, Open{4, 99, 77, 3, 3}})
            add_ticket(o);
        for (const Open& o : {Open{1, 4, 2, 1, 1}, Open{2, 4, 2, 5, 5}, Open{3, 2, 1, 5, 5}, Open{4, 99, 77, 2, 2}})
            add_call(o);
        site::start(d);
        site::enter(d);
    }

    void choose(const char* menu, const char* item) { d.window(vlmservc::kFrameTitle).menu({"Reports", menu, item}); }
    // Runs the virtual clock until the preview shows; false when it never does.
    bool previewed() {
        for (int i = 0; i < 3000 && !d.has_window(kPreview); ++i) d.advance(10ms);
        return d.has_window(kPreview);
    }
    // The analysis chosen from the menu, printed from its preview.
    testsupport::PrintedReport printed(const char* menu, const char* item) {
        return testsupport::print_shown(d, [&] { choose(menu, item); });
    }
    void empty_sources() {
        opened(FILECSPT).empty();
        opened(FILECSRV).empty();
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// Each analysis: the first line of its process window, then its page in the
// order its report reads the rows. The per-key reports list by name whatever
// the counts; rows of no master count nowhere, not even in the total.
TEST_F(OpenWork, EachAnalysisCountsTheOpenWorkAndPrintsIt) {
    struct Case {
        const char* menu;
        const char* item;
        const char* process;
        const char* golden;              // the per-key pages'
        std::vector<const char*> lines;  // in this order on the page
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {"System Support",
         "Open Tickets by Assignment",
         "Open Support Analysis by Assignment",
         "PRTOPASN",
         {"Open Support Analysis by Assignment", "Assignee Tickets Percent", "Alice Archer 1 33.33",
          "Technician 2 66.67"},
         {"NETWORK"}},
        {"System Support",
         "Open Tickets by Category",
         "Open Support Analysis by Category",
         "PRTOPCAT",
         {"Open Systems Support Analysis by Category", "Category Tickets Percent", "HARDWARE 2 66.67",
          "SOFTWARE 1 33.33"},
         {"NETWORK"}},
        // A priority 0 and a severity 6 count in the total only.
        {"System Support",
         "Open Support Summary",
         "Open Summary Support Analysis",
         nullptr,
         {"Open Support Summary Analysis", "Total Tickets: 4 Priority 1: 1 Priority 2: 1 Priority 3: 1 Priority 4: 0",
          "Severity 1: 1 Severity 2: 1 Severity 3: 1 Severity 4: 0 Severity 5: 0"},
         {"Avg Days Open", "Total Calls"}},
        {"Help Desk",
         "Open Calls by HD Rep",
         "Open Help Desk Analysis by CS Rep",
         "PRTOHASN",
         {"Open Help Desk Analysis by Representative", "Representative Calls Percent", "Alice Archer 2 66.67",
          "Technician 1 33.33"},
         {}},
        {"Help Desk",
         "Open Calls by Category",
         "Open Help Desk Analysis by Category",
         "PRTOHCAT",
         {"Open Help Desk Analysis by Category", "Category Calls Percent", "HARDWARE 1 33.33", "SOFTWARE 2 66.67"},
         {"NETWORK"}},
        {"Help Desk",
         "Open Calls Summary",
         "Open Help Desk Summary Analysis",
         nullptr,
         {"Open Help Desk Summary Analysis", "Total Calls: 4 Priority 1: 1 Priority 2: 1", "Priority 5: 2",
          "Severity 1: 1 Severity 2: 1", "Severity 5: 2"},
         {"Avg Days Open"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        d.watch("Processing Request");
        const auto report = printed(c.menu, c.item);
        if (c.golden) {
            EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + c.golden + ".txt", report.pages));
        }
        const std::string text = testsupport::flat_text(report.pages);
        std::string steps;
        for (const std::string& w : d.watched()) steps += w + "\n";
        EXPECT_NE(steps.find(c.process), std::string::npos) << steps;
        EXPECT_FALSE(d.has_window("Processing Request"));
        std::size_t at = 0;
        for (const char* line : c.lines) {
            const std::size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " in\n" << text;
            at = found == std::string::npos ? at : found;
        }
        for (const char* line : c.absent) EXPECT_EQ(text.find(line), std::string::npos) << line << " in\n" << text;
    }
}

// The summary's page: the per-key reports' header with its own title, no
// days and no title lines another process left.
TEST_F(OpenWork, TheSummaryPrintsItsOwnTitleAndNoDays) {
    RPT_TITLE1 = "Left by another run";
    RPT_TITLE2 = "From 01/01/2026 to 01/31/2026";
    const auto report = printed("System Support", "Open Support Summary");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTOSANL.txt", report.pages));
    EXPECT_EQ(RPT_TITLE1.str(), "Left by another run");
}

// Nothing open: the per-key tables end empty and preview nothing, while the
// summaries still write their one row of zeros and print it.
TEST_F(OpenWork, NoOpenWorkPreviewsNoListButASummaryOfZeros) {
    printed("System Support", "Open Tickets by Assignment");
    printed("Help Desk", "Open Calls by Category");
    ASSERT_GT(testsupport::row_count(FILETMUS), 0u);
    ASSERT_GT(testsupport::row_count(FILETMCT), 0u);
    empty_sources();
    for (const auto& [menu, item, table] : {std::tuple{"System Support", "Open Tickets by Assignment", &FILETMUS},
                                            std::tuple{"System Support", "Open Tickets by Category", &FILETMCT},
                                            std::tuple{"Help Desk", "Open Calls by HD Rep", &FILETMUS},
                                            std::tuple{"Help Desk", "Open Calls by Category", &FILETMCT}}) {
        SCOPED_TRACE(item);
        choose(menu, item);
        EXPECT_FALSE(previewed());
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(testsupport::row_count(*table), 0u);
    }
    for (const auto& [menu, item, total] : {std::tuple{"System Support", "Open Support Summary", "Total Tickets: 0"},
                                            std::tuple{"Help Desk", "Open Calls Summary", "Total Calls: 0"}}) {
        SCOPED_TRACE(item);
        const std::string text = testsupport::flat_text(printed(menu, item).pages);
        EXPECT_NE(text.find(total), std::string::npos) << text;
        EXPECT_NE(text.find("Severity 5: 0"), std::string::npos) << text;
        EXPECT_EQ(testsupport::row_count(FILETMSM), 1u);
    }
}

}  // namespace
