// The internal asset number register: UPDINAST, its view form FORMINAS and
// the report PRTINAST, over entries made by saving workstations through
// their form (so the rows are those the asset forms write).
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "asset_forms/internal_assets.h"
#include "asset_forms/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "common/ui/report.h"
#include "inventory_reports/asset_lists.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

// Control numbers as the windows define them: this group belongs to the register's list, the F
// group below to its view form. A control added or moved in either window shifts them.
constexpr int List = 1, Insert = 2, View = 3, Delete = 4, TabNumber = 6, TabName = 7, TabType = 8, TabAsset = 9,
              Close = 10;
constexpr int FInternal = 4, FDevice = 6, FOk = 21, FCancel = 22;
constexpr const char* kList = "Internal Asset Number Database";
constexpr const char* kView = "Viewing Internal Assets # Database";
constexpr const char* kProgress = "Generating Report";

// Flattens a popup menu into one string for comparison: items joined by a bar, a disabled one
// marked with a tilde, as in "&Insert|~&View|~&Delete".
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

// The workstation form's buttons start lists this test does not need.
const services::Registry& registry() {
    // Built once, on the first call, from the names the program starts procedures by. Both objects
    // are function statics, so the reference handed to services::install stays valid from test to
    // test.
    static const std::vector<services::Placeholder> lists = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name()) names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({}, lists);
    return r;
}

// Gives each test a workspace with a seeded company, hardware item, department and customer, and
// no register entries. Tests add entries with save_workstations, then look at them through open()
// or sql().
class InternalAssets : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        // The view form's Ctrl+quote key fills a field from this history, so a value left by an
        // earlier test would turn up in TheViewFormSavesNothing.
        HISTORY_INA = {};
        // Static, so the array is still there after SetUp returns, whatever install_rules keeps of
        // it.
        static const ri::Rule rules[] = {{&FILEWKST, ri::Delete::plain, WKS_NM_KEY, ri::Update::plain, WKS_NM_KEY}};
        ri::install_rules(rules);
        services::install(registry());
        USER_GROUP.USERID = "BOSS";
        // COUNTAST starts at 100 and the assets saved afterwards are expected to be numbered from
        // 101, which the asset tab's check relies on.
        ASSERT_TRUE(rifix::add(FILESTUP, {{STP.CMPNAME, "Harbour Office"}, {STP.COUNTAST, 100}}));
        ASSERT_TRUE(rifix::add(FILEIVHW, {{IHW.ITMNAME, "Desk 200"},
                                          {IHW.ITMQTY, 500},
                                          {IHW.ATNUM, 3},
                                          {IHW.MAKE, "Acme Systems"},
                                          {IHW.VNAME, "Parts Depot"}}));
        ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 1}, {DEP.DNAME, "Finance"}}));
        ASSERT_TRUE(rifix::add(FILECSDB, {{CDB.CNUM, 1}, {CDB.CNAME, "Ada Moss"}, {CDB.DNUM, 1}}));
    }

    // One person's session at a time: a new one after the last has gone.
    rt::testing::Driver& fresh() {
        // The old driver is destroyed before the next is built. Window handles and references
        // taken from it must not be used afterwards; fetch them again from the new one.
        driver_.reset();
        driver_.emplace();
        // A fixed clock, 09:00 on 4 March 2026, keeps whatever depends on the date the same on
        // each run, as the golden pages need.
        driver_->set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        return *driver_;
    }
    // Gives the current session, or starts one when there is none, as after save_workstations.
    rt::testing::Driver& driver() { return driver_ ? *driver_ : fresh(); }

    // Saves workstations through the register and its form, the n-th with
    // the internal number numbers[n].
    void save_workstations(const std::vector<int>& numbers) {
        // Runs in a session of its own, which ends with the call, so a test that had a list open
        // must open it again.
        rt::testing::Driver& d = fresh();
        d.start(UPDWKSTAT);
        auto list = d.window("Update Workstation Assets");
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            list.press(2);  // Insert
            auto form = d.window("Update Workstations Assets");
            char name[16];
            // Steps of 7 through the alphabet scatter the names: indexes 0 to 4 give PC-A00,
            // PC-H01, PC-O02, PC-V03 and PC-C04, so name order differs from saving order. Letters
            // repeat from index 26 on, but the index at the end keeps the names distinct.
            std::snprintf(name, sizeof name, "PC-%c%02d", static_cast<char>('A' + i * 7 % 26), static_cast<int>(i));
            form.type(4, name);
            form.choose(6, 1);
            form.type(8, std::string("SN-") + name);
            form.type(20, std::to_string(numbers[i]));
            // Workstations with an even index get the customer seeded in SetUp, the others none.
            if (i % 2 == 0) form.type(39, "Ada Moss");
            form.press(51);  // Save
            // A box still waiting means the save was refused or questioned; its text goes into the
            // failure.
            ASSERT_FALSE(d.pending()) << d.pending()->text;
        }
        list.press(list.window()->count() - 1);  // Close
        driver_.reset();
    }
    Handle open() {
        fresh().start(UPDINAST);
        return driver().window(kList);
    }
    // Joins one column of the listed rows with commas, in display order. Rows count from 1, and an
    // empty list gives an empty string.
    static std::string column(Handle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : ",") + trimmed(w.cell(List, r, c));
        return s;
    }
    static std::string trimmed(std::string s) {
        // Only leading blanks go. On an all-blank cell the search returns npos, and erasing that
        // many characters leaves an empty string.
        s.erase(0, s.find_first_not_of(' '));
        return s;
    }
    static std::string selected(Handle& w, int c) { return trimmed(w.cell(List, w.control(List).selected, c)); }
    // Queries the workspace's database file directly, so a check sees what was stored and not what
    // a window shows.
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }

    // Members are destroyed in reverse order: the driver goes first, then the printer and the open
    // tables, and the workspace directory last. Keep that order when adding members.
    testsupport::TempWorkspace ws;
    rifix::Open tables{&FILESTUP, &FILEIVHW, &FILEDEPT, &FILECSDB, &FILEINAS};
    viewertest::RecordingPrinter printer;
    std::optional<rt::testing::Driver> driver_;
};

TEST_F(InternalAssets, TheListInEachOrderWithItsLocatorsAndThumb) {
    save_workstations({4711, 12, 305, 9000, 77});
    ASSERT_EQ(sql("SELECT COUNT(*) FROM FILEINAS WHERE DEVTYPE = 'Workstation'"), "5");
    auto w = open();
    EXPECT_EQ(w.window()->def().font.face, "Times New Roman");
    // Numeric order. Sorted as text, 305 and 4711 would come before 77.
    EXPECT_EQ(column(w, 1), "12,77,305,4711,9000");
    w.press(TabName);
    EXPECT_EQ(column(w, 2), "PC-A00,PC-C04,PC-H01,PC-O02,PC-V03");
    w.press(TabType);
    EXPECT_EQ(column(w, 3), "Workstation,Workstation,Workstation,Workstation,Workstation");
    w.press(TabAsset);
    // Asset numbers follow saving order, so row 1 is the workstation saved first, whose even index
    // gave it the customer checked next.
    EXPECT_EQ(column(w, 6), "101,102,103,104,105");
    EXPECT_EQ(w.cell(List, 1, 8), "Ada Moss");
    w.press(TabNumber);
    // Starting on the last but one row shows that the locator can also move the selection
    // backwards.
    w.select_row(List, 4);
    w.key(List, '5', '5');  // the first number not below 5
    EXPECT_EQ(selected(w, 1), "12");
    w.press(TabName);
    w.select_row(List, 1);
    w.key(List, 'P', 'p');  // the next entry begins with the letter too: one row down
    EXPECT_EQ(selected(w, 2), "PC-C04");
    w.key(List, 'Q', 'q');  // past every name: the last page
    EXPECT_EQ(selected(w, 2), "PC-V03");
}

TEST_F(InternalAssets, TheThumbOfALongRegister) {
    std::vector<int> numbers;
    // Forty numbers from 1000 to 1390 in tens, so a selected number tells its row: 1200 is row 21.
    for (int i = 0; i < 40; ++i) numbers.push_back(1000 + i * 10);
    save_workstations(numbers);
    auto w = open();
    w.drag(List, 100);
    EXPECT_EQ(selected(w, 1), "1390");
    w.drag(List, 50);
    // The middle is checked loosely, within five rows either side of 1200, while both ends of the
    // thumb's travel must hit the exact first and last entry.
    EXPECT_GE(std::stoi(selected(w, 1)), 1150);
    EXPECT_LE(std::stoi(selected(w, 1)), 1250);
    w.drag(List, 1);
    EXPECT_EQ(selected(w, 1), "1000");
}

TEST_F(InternalAssets, AnEmptyRegisterAndTheRefusedInsertAndDelete) {
    auto w = open();
    EXPECT_EQ(w.rows(List), 0);
    for (int b : {Insert, View, Delete}) EXPECT_TRUE(w.control(b).def.disabled) << b;
    w.right_click_row(List, 0);
    // The popup still offers Insert although the button is disabled, and the Insert key gets
    // through as well; the refusal then comes as a message.
    EXPECT_EQ(popup_text(driver().answer_popup(0)), "&Insert|~&View|~&Delete");
    w.key(List, rt::key::Insert);
    EXPECT_NE(driver().answer_message(button::Ok).text.find("inserts are not allowed"), std::string::npos);
    w.press(Close);
    save_workstations({4711});
    // The earlier handle belonged to a session that save_workstations replaced, so the list is
    // opened anew.
    w = open();
    w.key(List, rt::key::Delete);
    auto box = driver().answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("deletions are not allowed"), std::string::npos);
    EXPECT_EQ(w.rows(List), 1);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "1");
    // One window at a time.
    rt::start(UPDINAST);
    driver().run();
    EXPECT_EQ(driver().titles().size(), 1u);
    w.press(Close);
    // Closing must bring the open count back to zero, since the start that follows is expected to
    // show the window again.
    EXPECT_EQ(ui::open_count("UPDINAST"), 0);
    rt::start(UPDINAST);
    driver().run();
    EXPECT_TRUE(driver().has_window(kList));
}

TEST_F(InternalAssets, TheViewFormSavesNothing) {
    save_workstations({4711});
    // A snapshot of whole rows, compared at the end, so a change to any column would be noticed
    // and not just one to the device name.
    const std::string before = sql("SELECT * FROM FILEINAS");
    auto w = open();
    w.press(View);
    auto f = driver().window(kView);
    EXPECT_EQ(trimmed(f.text(FInternal)), "4711");
    EXPECT_TRUE(f.control(FOk).def.disabled);
    // The field accepts typing even though OK is disabled. Leaving by Cancel, and later by closing
    // the window, must then drop the text without asking.
    f.type(FDevice, "RENAMED");
    f.key(FDevice, rt::key::CtrlQuote);  // nothing was ever completed: the cleared history
    EXPECT_EQ(f.text(FDevice), "");
    f.type(FDevice, "RENAMED");
    f.press(FCancel);
    EXPECT_FALSE(driver().pending());
    EXPECT_FALSE(driver().has_window(kView));
    w.press(View);
    f = driver().window(kView);
    f.type(FDevice, "RENAMED");
    f.close();
    EXPECT_FALSE(driver().pending());
    EXPECT_FALSE(driver().has_window(kView));
    EXPECT_EQ(sql("SELECT * FROM FILEINAS"), before);
    EXPECT_EQ(selected(w, 2), "PC-A00");
}

TEST_F(InternalAssets, TheDecisionSupportLookOfTheViewForm) {
    save_workstations({4711});
    // Runs the form without the list, so the procedure does the preparation itself: the entry is
    // read into the record buffer and the request set before the form starts.
    driver().start([] {
        rifix::find(FILEINAS, INA.INASSET, 4711);
        GLOBALREQUEST = request::Change;
        ui::Form(asset_forms::internal_asset_form(true)).run();
    });
    auto f = driver().window(kView);
    EXPECT_EQ(f.window()->def().at->w, 259);
    EXPECT_EQ(f.window()->def().font.face, "Arial");
    EXPECT_EQ(f.control(5).def.text, "Device Name:");
    EXPECT_TRUE(f.control(5).def.font && f.control(5).def.font->bold);
    // Hidden here, where the form opened from the register shows the button disabled.
    EXPECT_TRUE(f.control(FOk).def.hidden);
    f.press(FCancel);
    EXPECT_EQ(GLOBALRESPONSE, 2);
}

TEST_F(InternalAssets, TheReportPagesOfSixtyEntries) {
    std::vector<int> numbers;
    // Runs from 780 down to 13 in steps of 13, so saving order is the exact reverse of number
    // order.
    for (int i = 0; i < 60; ++i) numbers.push_back(60 * 13 - i * 13);
    save_workstations(numbers);
    driver().start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTINAST")); });
    auto p = driver().window(kProgress);
    EXPECT_EQ(p.text(ui::progresswindow::USERSTRING), "Internal Assets Number Report");
    // One entry of sixty is 1.67 per cent, and the expected text shows 1.
    EXPECT_EQ(p.text(ui::progresswindow::PCTTEXT), "  1% Completed");  // the first entry is read on opening
    // Cancelling while the report is still being generated must leave no preview and no print job,
    // and a response of 2.
    driver().window(kProgress).press(ui::progresswindow::CANCEL);
    EXPECT_FALSE(driver().has_window("Report Preview"));
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(GLOBALRESPONSE, 2);

    // A new session repeats the report, this time to the end, so nothing of the cancelled run
    // carries over into the pages compared.
    const auto printed = testsupport::print_report(
        fresh(), [] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTINAST")); });
    EXPECT_EQ(printed.title, "Internal Assets Number Report");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTINAST.txt", printed.pages));
}

TEST_F(InternalAssets, AnEmptyRegisterPrintsNothing) {
    // With no entries the run ends with the same response as a cancelled one, and with neither a
    // preview nor a message.
    driver().start([] { ui::run(testsupport::row(inventory_reports::asset_lists(), "PRTINAST")); });
    driver().advance(10ms);
    EXPECT_TRUE(driver().titles().empty());
    EXPECT_FALSE(driver().pending());
    EXPECT_EQ(GLOBALRESPONSE, 2);
}

}  // namespace
