// The analyses of the call and ticket archives, chosen from vlmservc's
// Reports menu as a person does: the process counts the archive into its
// work table, its report previews the table and prints it on Print.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/preview.h"
#include "common/ui/analysis.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/front_end.h"
#include "runtime/core/runtime.h"
#include "runtime/core/threads.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/service/site.h"
#include "tests/support/golden.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

constexpr const char* kPreview = "Report Preview";
constexpr const char* kProgress = "Progress...";

using testsupport::opened;

struct Archived {
    std::int32_t number;
    int dept;
    const char* customer;
    int assid;
    const char* category;  // tickets: the name they carry
    int probid;            // calls: the number they carry
    int priority, severity, days;
};

void add_ticket(const Archived& a) {
    rt::Table& t = opened(FILECLPT);
    t.clear();
    CLP->SUPNUM = a.number;
    CLP->DEPTID = static_cast<std::int16_t>(a.dept);
    CLP->CUSTNAME = a.customer;
    CLP->ASSID = static_cast<std::int16_t>(a.assid);
    CLP->SUPCAT = a.category;
    CLP->PRIORITY = static_cast<std::uint8_t>(a.priority);
    CLP->SEVERITY = static_cast<std::uint8_t>(a.severity);
    CLP->CDURAT = static_cast<std::int16_t>(a.days);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}

void add_call(const Archived& a) {
    rt::Table& t = opened(FILECLRV);
    t.clear();
    CLV->CALLNUM = a.number;
    CLV->DEPTID = static_cast<std::int16_t>(a.dept);
    CLV->CUSTNAME = a.customer;
    CLV->ASSID = static_cast<std::int16_t>(a.assid);
    CLV->PROBID = static_cast<std::int16_t>(a.probid);
    CLV->PROBCAT = a.category;
    CLV->PRIORITY = static_cast<std::uint8_t>(a.priority);
    CLV->SEVERITY = static_cast<std::uint8_t>(a.severity);
    CLV->CDURAT = static_cast<std::int16_t>(a.days);
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
}

// Each work-table row as "name count percent".
std::vector<std::string> rows_of(const rt::TableDecl& d, rt::FieldRef name, rt::FieldRef count, rt::FieldRef percent) {
    std::vector<std::string> out;
    rt::Table& t = opened(d);
    t.clear();
    t.set();
    for (t.next(); rt::table_error() == 0; t.next())
        out.push_back(rt::field(name).text() + " " + std::to_string(rt::field(count).integer()) + " " +
                      std::to_string(rt::field(percent).integer()));
    return out;
}

class ArchiveAnalyses : public ::testing::Test {
protected:
    void SetUp() override {
        site::prepare();  // department 1 ACCOUNTING, category 1 HARDWARE
        site::add_department(2, "FINANCE", "", 0);
        site::add_department(3, "LIBRARY", "", 0);
        site::add_master_customer(1, "Ada Moss", 1, "ACCOUNTING", 0);
        site::add_master_customer(2, "Ben Hale", 2, "FINANCE", 0);
        site::add_master_customer(3, "Cornelius Bartholomew-Fitzgerald", 3, "LIBRARY", 0);
        site::user(2, "TECH", "Tech1", "Technician", "1");
        site::user(3, "TECH2", "Tech2", "technician", "1");  // the same name but for case: no row
        site::user(4, "ALICE", "Alice1", "Alice Archer", "1");
        site::add_category(2, "SOFTWARE");
        // Tickets match their category by name, calls by number; department 0,
        // 9 (removed), unknown customers, users and categories count nowhere.
        for (const Archived& a : {Archived{1, 2, "ada moss", 2, "HARDWARE", 0, 1, 1, 1},
                                  Archived{2, 2, "Ben Hale", 2, "hardware", 0, 2, 2, 2},
                                  Archived{3, 1, "Ada Moss", 4, "SOFTWARE", 0, 0, 6, 4},
                                  Archived{4, 0, "Nobody", 3, "FORMER NAME", 0, 3, 3, -2}})
            add_ticket(a);
        for (const Archived& a :
             {Archived{1, 3, "Cornelius Bartholomew-Fitzgerald", 2, "FORMER NAME", 1, 1, 1, 1},
              Archived{2, 3, "CORNELIUS BARTHOLOMEW-FITZGERALD", 2, "", 1, 1, 1, 2},
              Archived{3, 1, "Ada Moss", 4, "", 2, 5, 5, 2}, Archived{4, 9, "Zed", 99, "", 77, 5, 5, 0}})
            add_call(a);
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

    testsupport::TempWorkspace ws;
    Driver d;
};

TEST_F(ArchiveAnalyses, TicketsByDepartmentRunTheStepsAndPrintEachCountedDepartmentsShare) {
    d.watch("Processing Request");
    const auto report = printed("System Support", "Arch Tickets by Department");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTDPANL.txt", report.pages));
    std::string steps;
    for (const std::string& w : d.watched()) steps += w + "\n";
    std::size_t at = 0;
    for (const char* step : {"Archive Support Analysis by Department", "Clear Sort File", "Building Sort File",
                             "Calculate Totals", "Calculate Percentages"}) {
        const std::size_t found = steps.find(step, at);
        EXPECT_NE(found, std::string::npos) << step << "\n" << steps;
        at = found == std::string::npos ? at : found;
    }
    EXPECT_FALSE(d.has_window("Processing Request"));
    // The ticket of no department is in no row and not in the total.
    EXPECT_EQ(rows_of(FILETMDP, TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT),
              (std::vector<std::string>{"ACCOUNTING 1 3333", "FINANCE 2 6667"}));
}

TEST_F(ArchiveAnalyses, CallsByCustomerCutBothNamesTo25) {
    const auto report = printed("Help Desk", "Archive Calls by Customer");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTHCSAN.txt", report.pages));
}

// Each analysis of the family: its title, its captions and its rows in the
// order its report reads them, and its page as a whole.
TEST_F(ArchiveAnalyses, EachAnalysisCountsItsArchiveAgainstItsMaster) {
    struct Case {
        const char* menu;
        const char* item;
        const char* golden;
        std::vector<const char*> lines;  // in this order on the page
        const char* absent = nullptr;
    };
    const Case cases[] = {
        {"System Support",
         "Arch Tickets by Customer",
         "PRTCSANL",
         {"Archive Support Analysis by Customer", "Customer Department Tickets Percent", "Ada Moss ACCOUNTING 2 66.67",
          "Ben Hale FINANCE 1 33.33"}},
        // By name, alphabetically; the second "technician" has no row.
        {"System Support",
         "Arch Tickets by Assignment",
         "PRTARASN",
         {"Archive Support Analysis by Assignment", "Assignee Tickets Percent", "Alice Archer 1 33.33",
          "Technician 2 66.67"},
         "technician"},
        // By the name the ticket carries: the former name counts nowhere.
        {"System Support",
         "Arch Tickets by Category",
         "PRTARCAT",
         {"Archive Systems Support Analysis by Category", "Category Tickets Percent", "HARDWARE 2 66.67",
          "SOFTWARE 1 33.33"}},
        {"Help Desk",
         "Archive Calls by Department",
         "PRTHDPAN",
         {"Archive Help Desk Analysis by Department", "Department Calls Percent", "LIBRARY 2 66.67",
          "ACCOUNTING 1 33.33"}},
        // Highest share first.
        {"Help Desk",
         "Archive Calls by HD Rep",
         "PRTHURAN",
         {"Archive Help Desk Analysis by Representative", "Representative Calls Percent", "Technician 2 66.67",
          "Alice Archer 1 33.33"}},
        // By the number the call carries: under the category's current name.
        {"Help Desk",
         "Archive Calls by Category",
         "PRTHCTAN",
         {"Archive Help Desk Analysis by Category", "Category Calls Percent", "HARDWARE 2 66.67", "SOFTWARE 1 33.33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const auto report = printed(c.menu, c.item);
        EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + c.golden + ".txt", report.pages));
        const std::string text = testsupport::flat_text(report.pages);
        std::size_t at = 0;
        for (const char* line : c.lines) {
            const std::size_t found = text.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << " in\n" << text;
            at = found == std::string::npos ? at : found;
        }
        if (c.absent) {
            EXPECT_EQ(text.find(c.absent), std::string::npos) << text;
        }
    }
}

TEST_F(ArchiveAnalyses, AnEmptyArchiveLeavesAnEmptyTableAndPreviewsNothing) {
    printed("System Support", "Arch Tickets by Department");
    ASSERT_EQ(rows_of(FILETMDP, TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT).size(), 2u);
    opened(FILECLPT).empty();
    choose("System Support", "Arch Tickets by Department");
    EXPECT_FALSE(previewed());
    EXPECT_FALSE(d.pending());
    EXPECT_TRUE(rows_of(FILETMDP, TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT).empty());
}

// The user and category tables count past what 16 bits hold.
TEST_F(ArchiveAnalyses, ThirtyFiveThousandCallsOfOneCategoryCountInFull) {
    {
        rt::Transaction tx({&opened(FILECLRV)});
        for (int i = 10; i < 35010; ++i) add_call({i, 1, "Ada Moss", 2, "", 1, 3, 3, 1});
        ASSERT_TRUE(tx.commit());
    }
    printed("Help Desk", "Archive Calls by Category");
    EXPECT_EQ(rows_of(FILETMCT, TCT.CATNAME, TCT.CLO_ISSUE, TCT.CLO_PRCNT),
              (std::vector<std::string>{"HARDWARE 35002 10000", "SOFTWARE 1 0"}));
}

// A count of several slices lets the other threads and the front end run
// between them: a thread beside the build sees its window counting, and the
// build counts every call all the same.
TEST_F(ArchiveAnalyses, ALongCountGivesTheFrontEndTurnsBetweenItsSlices) {
    {
        rt::Transaction tx({&opened(FILECLRV)});
        for (int i = 10; i < 10 + 3 * ui::kAnalysisSlice; ++i) add_call({i, 1, "Ada Moss", 2, "", 1, 3, 3, 1});
        ASSERT_TRUE(tx.commit());
    }
    int counting = 0;  // turns that found the window showing the count
    rt::start([&] {
        bool seen = false;
        for (int turn = 0; turn < 100000; ++turn) {
            const bool open = d.has_window("Processing Request");
            if (open && d.window("Processing Request").text(1) == "Calculate Totals") ++counting;
            if (seen && !open) return;
            seen = seen || open;
            rt::yield_busy();
        }
    });
    printed("Help Desk", "Archive Calls by HD Rep");
    EXPECT_GE(counting, 3);
    EXPECT_EQ(rows_of(FILETMUS, TUS.UNAME, TUS.CLO_ISSUE, TUS.CLO_PRCNT),
              (std::vector<std::string>{"Technician 3002 9997", "Alice Archer 1 3"}));
}

// Another station holds the workstation database past the time-out: the box
// names the work table, no report starts, and the last build stays whole.
TEST_F(ArchiveAnalyses, ARunThatCannotWriteItsTableSaysSoAndKeepsTheLastBuild) {
    printed("System Support", "Arch Tickets by Department");
    const auto before = rows_of(FILETMDP, TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT);
    add_ticket({5, 3, "Ben Hale", 2, "HARDWARE", 0, 1, 1, 1});
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILETMDP", "8000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    choose("System Support", "Arch Tickets by Department");
    for (int i = 0; i < 2000 && !d.pending(); ++i) d.advance(10ms);
    ASSERT_TRUE(d.pending());
    const auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.text.rfind("Error with FILETMDP", 0), 0u) << box.text;
    for (int i = 0; i < 100; ++i) d.advance(10ms);
    EXPECT_FALSE(d.has_window(kPreview));
    EXPECT_FALSE(d.has_window(kProgress));
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    EXPECT_EQ(rows_of(FILETMDP, TDP.DNAME, TDP.CLO_ISSUE, TDP.CLO_PRCNT), before);
}

// The summary prints the title its process set and blanks it when it ends;
// priorities and severities outside 1 to 5 count in the total only.
TEST_F(ArchiveAnalyses, TheSummariesCountByPriorityAndSeverityAndBlankTheirTitles) {
    const auto tickets = printed("System Support", "Archive Support Summary");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTASANL.txt", tickets.pages));
    EXPECT_EQ(RPT_TITLE1.str(), "");
    const std::string calls = testsupport::flat_text(printed("Help Desk", "Archive Calls Summary").pages);
    for (const char* text : {"Help Desk Summary Analysis", "Total Calls: 4", "Avg Days Open: 1.25", "Priority 1: 2",
                             "Priority 5: 2", "Severity 5: 2"})
        EXPECT_NE(calls.find(text), std::string::npos) << text << " in\n" << calls;
    EXPECT_EQ(RPT_TITLE1.str(), "");
    opened(FILECLRV).empty();
    const std::string none = testsupport::flat_text(printed("Help Desk", "Archive Calls Summary").pages);
    EXPECT_NE(none.find("Avg Days Open: 0.00"), std::string::npos) << none;
}

}  // namespace
