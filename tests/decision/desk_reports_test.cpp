// The open and archived call and ticket lists: every member chosen from the
// frame's menu on the fixture and its pages read back from the viewer; and,
// on one member of each family, the runs that show nothing or only a part.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/services/checkopen.h"
#include "common/ui/report.h"
#include "runtime/values/datetime.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/table.h"
#include "tests/decision/fixture.h"
#include "tests/decision/harness.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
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

TEST_P(Members, MatchTheirGoldenGrids) {
    Desk desk;
    const ui::ListReport& row = *GetParam();
    const auto grid = desk.grid(row.procedure);
    EXPECT_TRUE(grid.maximised);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, row.procedure, grid));
}

INSTANTIATE_TEST_SUITE_P(OpenCalls, Members, ::testing::ValuesIn(decisiontest::members("PRTOPNCL")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedCalls, Members, ::testing::ValuesIn(decisiontest::members("PRTCLOCL")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(OpenTickets, Members, ::testing::ValuesIn(decisiontest::members("PRTOPNTK")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(ArchivedTickets, Members, ::testing::ValuesIn(decisiontest::members("PRTCLOTK")),
                         testsupport::row_name);

// One member of each family, the table it reads and a row of that table.
struct Family {
    const char* member;
    const rt::TableDecl* table;
    std::array<const char*, 4> menu;  // the member's item, from the menu bar down
    void (*row)(int number);
};

void PrintTo(const Family& f, std::ostream* os) { *os << f.member; }

const Family kFamilies[] = {
    {"PRTOPNCL4", &FILECSRV, {"Customer Service", "Help Desk Reports", "Open Calls List Reports", "By Status"},
     [](int n) {
         CSR->CALLNUM = n;
         CSR->STATUS = "Open Call";
     }},
    {"PRTCLOCL4", &FILECLRV, {"Customer Service", "Help Desk Reports", "Archived Calls List Reports", "By Close Date"},
     [](int n) {
         CLV->CALLNUM = n;
         CLV->SDATE = rt::date(3, 3, 2026);
     }},
    {"PRTOPNTK8", &FILECSPT,
     {"Customer Service", "Systems Support Reports", "Open Tickets List Reports", "By Technician"},
     [](int n) {
         CSP->SUPNUM = n;
         CSP->ASNAME = "Tech One";
     }},
    {"PRTCLOTK5", &FILECLPT,
     {"Customer Service", "Systems Support Reports", "Archived Tickets List Reports", "By Category"},
     [](int n) {
         CLP->SUPNUM = n;
         CLP->SUPCAT = "Hardware";
     }},
};

// The table holds `rows` rows made by the family's row.
void refill(const Family& f, int rows) {
    rt::Table& t = testsupport::opened(*f.table);
    t.empty();
    for (int n = 1; n <= rows; ++n) {
        t.clear();
        f.row(n);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    t.close();
}

class Failures : public ::testing::TestWithParam<Family> {
protected:
    bool viewer_shown() {
        for (const std::string& t : desk.d.titles())
            if (t.starts_with("Report Preview")) return true;
        return false;
    }
    testsupport::TempWorkspace ws;
    Desk desk;
};

// No viewer and no box: an unexpected box fails the step that shows it.
TEST_P(Failures, AnEmptyTableShowsNothing) {
    refill(GetParam(), 0);
    desk.choose(GetParam().member);
    desk.d.advance(1s);
    EXPECT_FALSE(desk.d.has_window(kProgress));
    EXPECT_FALSE(viewer_shown());
}

TEST_P(Failures, CancelShowsNothing) {
    desk.choose(GetParam().member);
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
    services::take_use(*f.table);
    rt::table(*f.table).close();
    desk.choose(f.member);
    std::vector<std::string> boxes;
    while (desk.d.pending()) boxes.push_back(desk.d.answer_message(rt::button::Ok).title);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back(), "Record Retrieval Error");
    for (std::size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_EQ(boxes[i], "View Open Error");
    const auto texts = desk.d.shown();
    EXPECT_NE(texts.back().text.find(f.table->label()), std::string::npos) << texts.back().text;
    desk.d.advance(1s);
    EXPECT_FALSE(viewer_shown());
    services::release_use(*f.table);
}

// More rows than the first timer event prints; the table goes away before
// the next: the pages made so far show, marked incomplete.
TEST_P(Failures, AReadErrorAfterSomePagesWarnsAndShowsThemMarkedIncomplete) {
    const Family& f = GetParam();
    refill(f, 1500);
    desk.choose(f.member);
    desk.d.advance(10ms);
    ASSERT_TRUE(desk.d.has_window(kProgress));
    rt::table(*f.table).close();
    desk.d.advance(10ms);
    const auto box = desk.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find(f.table->label()), std::string::npos) << box.text;
    const std::string viewer = desk.await_viewer();
    EXPECT_EQ(viewer, "Report Preview (incomplete)");
    if (!viewer.empty()) {
        const auto grid = desk.save_and_leave(viewer);
        EXPECT_GE(grid.pages, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(OneOfEachFamily, Failures, ::testing::ValuesIn(kFamilies),
                         [](const auto& p) { return std::string(p.param.member); });

// On a fresh workspace the table does not exist until the run creates it
// empty; then the run finds nothing.
TEST(MissingTable, IsCreatedEmptyAndShowsNothing) {
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.member);
        testsupport::TempWorkspace ws;
        rt::testing::Driver d;
        seed::first_run(decisiontest::kCompany, decisiontest::kPassword);
        vlmdespt::init();
        d.start(vlmdespt::_main);
        seed::signed_on(d, decisiontest::kUser, decisiontest::kPassword);
        d.window(vlmdespt::kFrameTitle).menu({f.menu[0], f.menu[1], f.menu[2], f.menu[3]});
        d.advance(1s);
        EXPECT_FALSE(d.has_window(kProgress));
        EXPECT_EQ(d.titles(), std::vector<std::string>{vlmdespt::kFrameTitle});
        rt::Table& t = testsupport::opened(*f.table);
        EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
        EXPECT_EQ(t.records(), 0);
        t.close();
        d.window(vlmdespt::kFrameTitle).menu({"File", "Exit"});
    }
}

}  // namespace
