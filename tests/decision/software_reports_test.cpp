// The server and workstation software reports and the asset summaries, each
// member chosen from the frame's menu on the fixture and its pages read back
// from the viewer; each layout's first page against its figures. A summary
// member builds its summary first (the first run on the workstation asks
// nothing); over a summary the test writes, the person keeps it (No) and
// the member prints it as it stood when the run began.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/dictionary/network_assets.h"
#include "common/dictionary/work_tables.h"
#include "runtime/table/table.h"
#include "tests/decision/family_tests.h"
#include "tests/support/tables.h"

namespace {

using namespace std::chrono_literals;
using decisiontest::Desk;
using decisiontest::Layouts;
using decisiontest::Members;
using namespace decisiontest::layout;

INSTANTIATE_TEST_SUITE_P(ServerSoftware, Members, ::testing::ValuesIn(decisiontest::members("PRTSVRSW")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(WorkstationSoftware, Members, ::testing::ValuesIn(decisiontest::members("PRTWKSSW")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(HardwareSummary, Members, ::testing::ValuesIn(decisiontest::members("PRTHWAST")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(SoftwareSummary, Members, ::testing::ValuesIn(decisiontest::members("PRTSWAST")),
                         testsupport::row_name);

const std::vector<Layout> kLayouts = {
    {"PRTSVRSW1", header({469, 833, 8750, 9219, 2646, 4688, "Network Server Software - By Title", 2646, 4688}) +
                      std::vector<Placed>{caption("Title", 469), caption("Version", 3385), caption("Asset #", 4615),
                                          caption("License", 5781), caption("Server", 7656), rule(469, 9521),
                                          field("Backup Vault", 458), field("0", 4583, 521), field("LIC-B-1", 5771),
                                          field("Files", 7646)}},
    {"PRTWKSSW1",
     header({208, 625, 8438, 8854, 2698, 4583, "Workstation Software  Assets Report - By Title", 2698, 4583}) +
         std::vector<Placed>{caption("Name", 198), caption("Version", 2802), caption("Asset #", 3990),
                             caption("License", 4781), caption("Workstation", 6135), caption("Department", 7906),
                             rule(219, 9761), field("Enterprise Resource Planning S", 208), field("2024", 2813, 833),
                             field("6003", 3958, 521), field("ERP-1", 4792), field("pc-c", 6146),
                             field("Accounting", 7917)}},
    {"PRTHWAST2",
     header({438, 958, 8813, 9229, 2646, 4688, "Hardware Assets Summary - By Make", 2646, 4688}) +
         std::vector<Placed>{caption("Asset", 438, 833), caption("Make", 3635, 833), caption("Type", 6031, 833),
                             caption("Price", 7760, 833), caption("Quantity", 8750, 833), rule(417, 9521),
                             field("imageCLASS", 448), field("Acer", 3646), field("Monitor", 6042),
                             field("$0.00", 7500, 1000), field("4", 8760)},
     {.rule_y = 1042}},
    {"PRTSWAST2",
     header({490, 938, 8750, 9167, 2698, 4583, "Software Assets Summary - By Publisher", 2698, 4583}) +
         std::vector<Placed>{caption("Title", 490), caption("Publisher", 3698), caption("Type", 6135),
                             caption("Price", 7948), caption("Quantity", 8896), rule(500, 9490),
                             field("Enterprise Resource Planning Suite Prof.", 500), field("Ledger Soft", 3708),
                             field("Server", 6146), field("$0.00", 7688, 1000), field("2", 8938)}},
};

INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

constexpr const char* kConfirm = "Process Confirmation";
constexpr int kNo = 5, kYes = 4;  // its buttons

void no_rows() {}

struct Row {
    const char* name;
    int type;
    int quantity;
};

// An earlier hardware summary, as a build leaves it on the workstation.
void summary_rows(std::initializer_list<Row> rows) {
    for (const Row& r : rows)
        decisiontest::add(FILETMHW, [&] {
            THI->ITMNAME = r.name;
            THI->MAKE = "Make";
            THI->ATNAME = "Server";
            THI->ATNUM = static_cast<std::uint8_t>(r.type);
            THI->ASGNQTY = static_cast<std::int16_t>(r.quantity);
        });
}

// Out of name order; equal type numbers; the last rows in name order out of stock.
void earlier_summary() {
    summary_rows({{"Kappa", 2, 1},
                  {"mid", 0, 3},
                  {"Alpha", 0, 1},
                  {"beta", 0, 2},
                  {"Gamma", 1, 5},
                  {"Omega", 0, 0},
                  {"Xi", 3, 0},
                  {"Psi", 1, 0}});
}

// The person keeps the earlier summary; the member's viewer then shows.
decisiontest::Grid kept(Desk& desk, const char* procedure) {
    desk.choose(procedure);
    desk.d.window(kConfirm).press(kNo);
    const std::string viewer = desk.await_viewer();
    if (viewer.empty()) {
        ADD_FAILURE() << procedure << " showed no viewer";
        return {};
    }
    return desk.save_and_leave(viewer);
}

std::vector<std::string> names_in_order(const std::string& text, const std::vector<std::string>& names) {
    std::vector<std::pair<std::size_t, std::string>> at;
    for (const std::string& n : names)
        if (const auto p = text.find("  " + n + "  "); p != std::string::npos) at.emplace_back(p, n);
    std::sort(at.begin(), at.end());
    std::vector<std::string> out;
    for (auto& [p, n] : at) out.push_back(n);
    return out;
}

const std::vector<std::string> kNames = {"Alpha", "beta", "mid", "Omega", "Gamma", "Psi", "Kappa", "Xi"};

TEST(Summaries, AnEmptySummaryShowsNoViewerAndNoMessageAndTheFirstRunAsksNothing) {
    testsupport::TempWorkspace ws;
    Desk desk(no_rows);
    desk.choose("PRTHWAST1");
    EXPECT_FALSE(desk.d.has_window(kConfirm));
    EXPECT_EQ(desk.await_viewer(), "");
    EXPECT_FALSE(desk.d.pending());
}

TEST(Summaries, RowsOutOfStockAreSkippedWhileTheBarReachesAHundred) {
    testsupport::TempWorkspace ws;
    Desk desk(earlier_summary);
    desk.d.watch("Generating Report");
    const auto grid = kept(desk, "PRTHWAST1");
    // In stock, by name; the last three rows read are out of stock.
    EXPECT_EQ(names_in_order(grid.text, kNames), (std::vector<std::string>{"Alpha", "beta", "Gamma", "Kappa", "mid"}));
    const auto shown = desk.d.watched();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& s) {
        return s.find("100% Completed") != std::string::npos;
    })) << ::testing::PrintToString(shown);
}

TEST(Summaries, EqualTypeNumbersPrintInItemNameOrder) {
    testsupport::TempWorkspace ws;
    Desk desk(earlier_summary);
    const auto grid = kept(desk, "PRTHWAST3");
    EXPECT_EQ(names_in_order(grid.text, kNames), (std::vector<std::string>{"Alpha", "beta", "mid", "Gamma", "Kappa"}));
}

// As a second run's builder does: the summary emptied and written anew while
// the first run prints.
TEST(Summaries, ARunPrintsTheRowsItStartedWithWhileTheSummaryIsRecreated) {
    testsupport::TempWorkspace ws;
    Desk desk(earlier_summary);
    desk.choose("PRTHWAST1");
    desk.d.window(kConfirm).press(kNo);
    ASSERT_TRUE(desk.d.has_window("Generating Report"));
    {
        rt::Table& t = testsupport::opened(FILETMHW);
        rt::Transaction tx({&t});
        t.empty();
        ASSERT_EQ(rt::table_error(), 0);
        for (const char* n : {"Beta Two", "Delta", "Epsilon"}) {
            t.clear();
            THI->ITMNAME = n;
            THI->ASGNQTY = 9;
            t.add();
            ASSERT_EQ(rt::table_error(), 0);
        }
        ASSERT_TRUE(tx.commit());
    }
    const std::string viewer = desk.await_viewer();
    ASSERT_FALSE(viewer.empty());
    const auto grid = desk.save_and_leave(viewer);
    EXPECT_EQ(names_in_order(grid.text, kNames), (std::vector<std::string>{"Alpha", "beta", "Gamma", "Kappa", "mid"}));
    EXPECT_EQ(grid.text.find("Delta"), std::string::npos);
}

constexpr const char* kMake40 = "Consolidated Hardware and Software Works";  // 40 characters

void long_makes() {
    decisiontest::add(FILETMHW, [] {
        THI->ITMNAME = "Rack Server";
        THI->MAKE = kMake40;
        THI->ASGNQTY = 1;
    });
    decisiontest::add(FILETMSW, [] {
        TSI->ITMNAME = "Office Suite";
        TSI->MAKE = kMake40;
        TSI->ASGNQTY = 1;
    });
}

// The software make's picture takes all 40; its box as the layout gives it
// holds some 33 characters of the detail font.
TEST(Summaries, MakesAreCutTo30OnTheHardwareSummaryAndNotByThePictureOnTheSoftware) {
    testsupport::TempWorkspace ws;
    Desk desk(long_makes);
    const std::string make(kMake40);
    const auto hardware = kept(desk, "PRTHWAST1").text;
    EXPECT_NE(hardware.find(make.substr(0, 30) + " "), std::string::npos) << hardware;
    EXPECT_EQ(hardware.find(make), std::string::npos);
    const auto software = kept(desk, "PRTSWAST1").text;
    EXPECT_NE(software.find(make.substr(0, 33)), std::string::npos) << software;
}

// Through the builder on the fixture's assets: the first run builds without
// asking; after an asset of a new model is added, No prints the earlier
// summary as it was, Yes the new one.
TEST(Summaries, NoToTheRefreshPrintsThePreviousSummaryUnchanged) {
    testsupport::TempWorkspace ws;
    Desk desk;
    const auto first = desk.grid("PRTHWAST1");
    ASSERT_NE(first.text.find("ThinkCentre M70"), std::string::npos);
    decisiontest::add(FILEWKST, [] {
        WKS->WKSNAME = "NEW-PC";
        WKS->MODEL = "Brand New Model";
        WKS->MAKE = "Newco";
        WKS->ASSETID = 9999;
    });
    EXPECT_EQ(kept(desk, "PRTHWAST1").text, first.text);

    desk.choose("PRTHWAST1");
    desk.d.window(kConfirm).press(kYes);
    const std::string viewer = desk.await_viewer();
    ASSERT_FALSE(viewer.empty());
    EXPECT_NE(desk.save_and_leave(viewer).text.find("Brand New Model"), std::string::npos);
}

}  // namespace
