// The company asset profiles and the asset summaries driven as a person
// does, from the procedures the menu items start, on small asset tables:
// FORMHWAP's counts, the summary builders behind UPDHWAST and PRTHWAST, the
// summary list and its view form; the workstation's tables are read through
// a connection of their own, and a second process plays the other window.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "assets/summaries.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/preview.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/steps/asset_tables.h"
#include "common/ui/browse.h"
#include "common/ui/report.h"
#include "programs/vlmasset/ri_rules.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
namespace button = rt::button;

constexpr const char* kProfile = "Company Hardware Assets Profile";
constexpr const char* kSummary = "View Hardware Asset Summary";
constexpr const char* kConfirm = "Process Confirmation";
// The profile's controls.
constexpr int Company = 1, Monitors = 3, WksButton = 4, Workstations = 5, Servers = 13, Hubs = 15, Devices = 16,
              Ok = 18, Exit = 19;
// The summary list's.
constexpr int List = 1, Insert = 2, View = 3, Print = 4, Delete = 5, Sheet = 6;

// An asset of one of the hardware tables.
void asset(const rt::TableDecl& t, const char* model, const char* make, double cost, const char* vendor = "Depot") {
    static int id = 0;
    const steps::AssetFields& f = steps::asset_fields(t);
    rt::Table& x = rt::table(t);
    x.clear();
    x.field(f.MODEL).set(model);
    x.field(f.MAKE).set(make);
    x.field(f.COST).set(cost);
    x.field(f.VNAME).set(vendor);
    x.field(f.ASSETID).set(++id);
    x.field(f.SERIALID).set("S" + std::to_string(id));
    x.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

class Summaries : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        ri::install_rules(vlmasset::ri_rules());
        services::install(vlmasset::registry());
    }
    void TearDown() override {
        for (const rt::TableDecl* d : {&FILESTUP, &FILESRVR, &FILEHUBS, &FILEWKST, &FILEMNTR, &FILEMODM, &FILEPRTR,
                                       &FILEDEVC, &FILESWNT, &FILESWWK, &FILETMAS, &FILETMHW, &FILETMSW})
            rt::table(*d).close();
    }

    static void company(const char* name) { ASSERT_TRUE(rifix::add(FILESTUP, {{STP.CMPNAME, name}})); }
    static void summary_row(const char* name, int qty, const char* kind = "Server") {
        ASSERT_TRUE(
            rifix::add(FILETMHW, {{THI.ITMNAME, name}, {THI.ASGNQTY, qty}, {THI.ATNAME, kind}, {THI.MAKE, "Old"}}))
            << rt::table_error() << " " << rt::table_error_text();
    }

    // Each row of the query on this workstation's database.
    std::string local(const std::string& query) {
        return fixture::rows(rt::places::workstation_database(), query);
    }
    std::string summary() {
        return local("SELECT ITMNAME, MAKE, ITMPRICE, ATNAME, ASGNQTY FROM FILETMHW ORDER BY _rid");
    }

    static std::string rows(const rt::testing::WindowHandle& list) {
        std::string s;
        for (int r = 1; r <= list.rows(List); ++r) s += (s.empty() ? "" : ",") + list.cell(List, r, 1);
        return s;
    }

    // The summary list as the menu item starts it; `answer` the refresh
    // question when one is expected.
    rt::testing::WindowHandle summary_list(int answer = 0) {
        driver.start(UPDHWAST);
        if (answer) {
            EXPECT_EQ(driver.window(kConfirm).text(1), "Previous Hardware Summary Found");
            driver.window(kConfirm).press(answer);
        }
        return driver.window(kSummary);
    }

    testsupport::TempWorkspace ws;
    rifix::Open open{&FILESTUP, &FILESRVR, &FILEWKST, &FILETMHW, &FILEMNTR};
    rt::testing::Driver driver;
};

constexpr int Yes = 4, No = 5;  // the confirmation's buttons

TEST_F(Summaries, TheProfileCountsEachTableAndCountsAgainOnReturn) {
    company("Harbour Services");
    asset(FILEWKST, "Desk 200", "Acme", 500);
    asset(FILEWKST, "Desk 200", "Acme", 500);
    asset(FILESRVR, "Rack 1U", "Acme", 2400);
    driver.start(FORMHWAP);
    auto w = driver.window(kProfile);
    EXPECT_EQ(w.text(Company), "Harbour Services");
    EXPECT_EQ(w.text(Workstations), "     2");
    EXPECT_EQ(w.text(Servers), "     1");
    EXPECT_EQ(w.text(Monitors), "     0");  // empty
    EXPECT_EQ(w.text(Hubs), "     0");      // missing until now: created empty
    EXPECT_TRUE(rt::table(FILEHUBS).is_open());
    EXPECT_EQ(local("SELECT CNAME, COUNTWKS, COUNTSVR, COUNTHUB FROM FILETMAS"), "Harbour Services/2/1/0");

    // OK from the menu does nothing.
    w.press(Ok);
    EXPECT_TRUE(driver.has_window(kProfile));

    // A workstation added in the register the button started shows on return;
    // the stored row keeps the opening's count.
    w.press(WksButton);
    EXPECT_TRUE(driver.has_window("Update Workstation Assets"));
    asset(FILEWKST, "Tower 500", "Bolt", 700);
    w.activate();
    EXPECT_EQ(w.text(Workstations), "     3");
    EXPECT_EQ(local("SELECT COUNTWKS FROM FILETMAS"), "2");
    w.press(Exit);
    EXPECT_FALSE(driver.has_window(kProfile));

    // Opened again: one row, this opening's.
    driver.start(FORMHWAP);
    driver.window(kProfile).press(Exit);
    EXPECT_EQ(local("SELECT COUNT(*), COUNTWKS FROM FILETMAS"), "1/3");
}

TEST_F(Summaries, AProfileWithoutACompanyRecordCountsAsUsual) {
    asset(FILESRVR, "Rack 1U", "Acme", 2400);
    driver.start(FORMHWAP);
    auto w = driver.window(kProfile);
    EXPECT_EQ(w.text(Company), "");
    EXPECT_EQ(w.text(Servers), "     1");
    EXPECT_EQ(w.text(Devices), "     0");
    w.activate();
    w.press(Exit);
    EXPECT_EQ(local("SELECT COUNT(*) FROM FILETMAS"), "1");
}

TEST_F(Summaries, ANameMakesOneRowWhateverItsKindOrCase) {
    asset(FILEWKST, "Desk 200", "Acme", 500, "Depot");
    asset(FILEWKST, "Desk 200", "Acme", 500, "Depot");
    asset(FILESRVR, "Desk 200", "Zeta", 900, "Direct");  // servers are read first
    asset(FILEMNTR, "Flat 19", "Acme", 150);
    asset(FILEMNTR, "FLAT 19", "Bolt", 160);
    asset(FILEMNTR, "", "Acme", 10);
    asset(FILEMNTR, "", "Acme", 10);
    auto list = summary_list();  // no summary yet: no question
    EXPECT_EQ(summary(),
              "Desk 200/Zeta/900.0/Server/3 Flat 19/Acme/150.0/Monitor/2 /Acme/10.0/Monitor/1 "
              "/Acme/10.0/Monitor/1");
    EXPECT_EQ(rows(list), "Desk 200,Flat 19");  // blank names are in no order
    EXPECT_EQ(list.cell(List, 1, 5), "     3");

    // "By Make": by make, then name.
    list.choose(Sheet, 2);
    EXPECT_EQ(rows(list), "Flat 19,Desk 200");
}

TEST_F(Summaries, AnEarlierSummaryIsKeptOnNoAndRebuiltOnYes) {
    summary_row("Old Model", 4);
    asset(FILEWKST, "Desk 200", "Acme", 500);
    auto list = summary_list(No);
    EXPECT_EQ(summary(), "Old Model/Old/0.0/Server/4");
    EXPECT_EQ(rows(list), "Old Model");

    // A second start while it is open asks nothing.
    rt::start(UPDHWAST);
    driver.run();
    EXPECT_FALSE(driver.has_window(kConfirm));

    // Print asks again, on the report's thread; the list goes on after Yes.
    list.press(Print);
    auto confirm = driver.window(kConfirm);
    EXPECT_NE(confirm.thread(), list.thread());
    confirm.press(Yes);
    driver.advance(10ms);
    driver.window("Report Preview").press(reportpreview::EXITBUTTON);
    EXPECT_EQ(summary(), "Desk 200/Acme/500.0/Workstation/1");
    list.choose(Sheet, 3);  // "By Type": every row has type 0, so by name
    EXPECT_EQ(rows(list), "Desk 200");
}

TEST_F(Summaries, EmptySourcesGiveAnEmptySummaryAndTheNextRunAsksNothing) {
    auto list = summary_list();
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_EQ(summary(), "");
    list.press(Print);
    EXPECT_FALSE(driver.has_window(kConfirm));  // still no summary
    driver.advance(10ms);
    EXPECT_FALSE(driver.has_window("Report Preview"));
}

TEST_F(Summaries, ASummaryWhoseFirstRowHasABlankNameCountsAsNone) {
    summary_row("", 1);
    summary_row("Later", 1);
    asset(FILEWKST, "Desk 200", "Acme", 500);
    summary_list();
    EXPECT_EQ(summary(), "Desk 200/Acme/500.0/Workstation/1");
}

TEST_F(Summaries, InsertAndDeleteOnlyRefuseAndViewChangesNothing) {
    asset(FILEWKST, "Desk 200", "Acme", 500);
    auto list = summary_list();
    list.press(Insert);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Invalid Request");
    list.key(List, rt::key::Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).text.find("deletions are not allowed") != std::string::npos, true);
    list.right_click_row(List, 1);
    std::string items;
    for (const auto& item : driver.answer_popup(0).items) items += (items.empty() ? "" : "|") + item.text;
    EXPECT_EQ(items, "&Insert|&View|&Delete");
    list.press(View);
    auto form = driver.window("Hardware Asset Summary Information");
    EXPECT_EQ(form.text(2), "Desk 200");
    EXPECT_EQ(form.text(8), "     1");
    form.press(12);
    EXPECT_FALSE(driver.has_window("Hardware Asset Summary Information"));
    EXPECT_EQ(summary(), "Desk 200/Acme/500.0/Workstation/1");
}

// Another process holds the workstation database's write lock past the
// time-out: the build fails with the message and the earlier summary stays.
TEST_F(Summaries, ABuildThatCannotWriteLeavesTheEarlierSummaryWhole) {
    summary_row("Old Model", 4);
    asset(FILEWKST, "Desk 200", "Acme", 500);
    rt::table(FILETMHW).close();  // the other process must see the table
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILETMHW", "4000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    driver.start(UPDHWAST);
    driver.window(kConfirm).press(Yes);
    auto box = driver.answer_message(button::Ok);
    rifix::wait_peer(holder);
    EXPECT_EQ(box.text.rfind("Error with FILETMHW", 0), 0u) << box.text;
    EXPECT_EQ(summary(), "Old Model/Old/0.0/Server/4");
    EXPECT_EQ(rows(driver.window(kSummary)), "Old Model");
}

}  // namespace
