// Support categories and their solutions, driven from vlmservc's frame as a
// person uses them.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/signon.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "desk/categories.h"
#include "service/updprobs.h"
#include "service/procedures.h"
#include "service/solutions_cache.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
using namespace std::chrono_literals;
namespace b = rt::button;

// Windows are found by these exact titles. The list says "System Support" and the form "Systems
// Support", so neither can be derived from the other.
constexpr const char* kList = "Update System Support Categories";
constexpr const char* kForm = "Update Systems Support Categories and Solutions";
constexpr const char* kSolutions = "Systems Support Solutions";
constexpr const char* kSolution = "Update Support Solutions";
// The category form's controls.
constexpr int kName = 2, kSolutionsButton = 7, kClosedCalls = 11, kOk = 13, kCancel = 14;
// The lists' buttons.
constexpr int kInsert = 2, kChange = 3, kDelete = 4;

using Categories = std::vector<site::Category>;

// Holds a workspace and a driver for each test, the workspace first so that it outlives the
// driver. Tests enter in one of two ways: open_list goes through the frame's menu, while those
// calling d.start run a single procedure and have to install the registry and the rules
// themselves.
class CategoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clears a variable that the process running the tests may have inherited, so that every
        // test starts from the same environment.
        unsetenv(services::handover::kEnvironment);
        site::prepare();  // HARDWARE is category 1
    }
    // The list, from the frame's menu.
    WindowHandle open_list() {
        site::start(d);
        site::enter(d);
        d.window(vlmservc::kFrameTitle).menu({"Systems Support", "Support Categories"});
        return d.window(kList);
    }
    testsupport::TempWorkspace ws;
    Driver d;
};

TEST_F(CategoryTest, TheFirstCategoryOfAnEmptyTableIsNumberOne) {
    // The prepared site already holds HARDWARE, so the table is emptied to reach the case without
    // a highest number to count from.
    site::empty_table("FILECTSS");
    // Runs the list without the frame. The registry and the rules are installed before UPDPROBS is
    // called, as nothing else does it on this road.
    d.start([] {
        services::install(vlmservc::registry());
        ri::install_rules(vlmservc::ri_rules());
        UPDPROBS();
    });
    d.window(kList).press(kInsert);
    auto form = d.window(kForm);
    form.type(kName, "Network");
    form.press(kOk);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(site::categories(), (Categories{{1, "Network"}}));
}

TEST_F(CategoryTest, AnUntouchedInsertLeavesQuietlyAndFreesItsNumber) {
    auto list = open_list();
    list.press(kInsert);
    // Nothing was typed, so Cancel closes the form without asking, and the row reserved for the
    // new category is gone again.
    d.window(kForm).press(kCancel);  // no question
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE"}}));

    list.press(kInsert);
    auto form = d.window(kForm);
    form.type(kName, "Network");
    form.press(kCancel);
    // Once a name has been typed, leaving asks first, and No drops the row.
    EXPECT_EQ(d.answer_message(b::No).title, "Update Cancelled");
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE"}}));

    list.press(kInsert);
    d.window(kForm).type(kName, "Network");
    d.window(kForm).press(kOk);
    // Number 2 follows HARDWARE's 1 directly: neither of the two abandoned inserts used up a
    // number.
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE"}, {2, "Network"}}));
}

TEST_F(CategoryTest, ABlankOrRepeatedNameIsRefusedAndTheFormStays) {
    auto list = open_list();
    list.press(kInsert);
    auto form = d.window(kForm);
    // The later checks count from here. The blank name beeps once and the refused solutions button
    // once more, so the total is 2; the duplicate name shows a box and adds no beep.
    const int beeps = d.beeps();
    form.press(kOk);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), kName);
    // Differs from HARDWARE in case alone, which the name key does not tell apart.
    form.type(kName, "hardware");
    form.press(kOk);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    EXPECT_TRUE(d.has_window(kForm));
    // The solutions of a category not saved yet cannot be kept.
    form.press(kSolutionsButton);
    EXPECT_EQ(d.beeps(), beeps + 2);
    EXPECT_FALSE(d.has_window(kSolutions));
    form.press(kCancel);
    d.answer_message(b::No);
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE"}}));
}

TEST_F(CategoryTest, ACategoryIsDeletedWithItsSolutionsOnlyOnceConfirmed) {
    site::add_category(2, "PRINTING");
    site::add_solution(2, "NEW TONER", 0);
    site::add_solution(2, "CLEAR THE JAM", 0);
    // The same text as one of PRINTING's solutions but under HARDWARE, so deleting by text instead
    // of by category would be noticed.
    site::add_solution(1, "NEW TONER", 0);
    auto list = open_list();
    list.select_row(1, 2);  // PRINTING
    list.press(kDelete);
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Confirm Delete");
    EXPECT_EQ(site::solutions().size(), 3u);
    EXPECT_EQ(site::categories().size(), 2u);
    // The row is selected again after the cancelled attempt, so that the second Delete surely
    // meets PRINTING.
    list.select_row(1, 2);
    list.press(kDelete);
    d.answer_message(b::Ok);
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE"}}));
    EXPECT_EQ(site::solutions(), (std::vector<site::Solution>{{1, "NEW TONER", 0, 0, "TECH"}}));
}

// Each station's reservation has a blank name, which no key holds: both save.
TEST_F(CategoryTest, AnotherStationsUnsavedReservationDoesNotStopAnInsert) {
    site::add_category(2, "");  // the other station's, still being typed
    auto list = open_list();
    list.press(kInsert);
    d.window(kForm).type(kName, "Network");
    d.window(kForm).press(kOk);
    // The other station's row keeps number 2 and its blank name, and ours takes the next number,
    // 3.
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE"}, {2, ""}, {3, "Network"}}));
}

// A procedure the form calls reads another category into the buffer.
void read_other_category() {
    // Clears the shared record, sets the key field and reads by the name key, so that the buffer
    // the form also uses now holds PRINTING. It writes nothing to the table.
    rt::Table& css = rt::table(FILECTSS);
    css.clear();
    CSS->CATNAME = "PRINTING";
    css.get(CSS_NM_KEY);
}

TEST_F(CategoryTest, WhatACalledProcedureReadsDoesNotChangeWhatTheFormSaves) {
    site::add_category(2, "PRINTING");
    // The archives the form's buttons call, in place of the program's own.
    static const services::Procedure readers[] = {{"ARCHHPDK5", read_other_category},
                                                  {"ARCHSSPT5", read_other_category}};
    // Both the readers and the registry are static: the lambda below can name them without
    // capturing them, and they last as long as the program that uses them.
    static const services::Registry registry({services::procedures(), service::procedures(), readers}, {});
    d.start([] {
        services::install(registry);
        ri::install_rules(vlmservc::ri_rules());
        UPDPROBS();
    });
    auto list = d.window(kList);
    list.select_row(1, 1);  // HARDWARE
    list.press(kChange);
    auto form = d.window(kForm);
    form.type(kName, "HARDWARE FAULTS");
    // Pressed with an unsaved name in the form, so the reader replaces the buffer between the
    // typing and the save.
    form.press(kClosedCalls);
    EXPECT_EQ(form.text(kName), "HARDWARE FAULTS");
    form.press(kOk);
    // HARDWARE takes the new name and PRINTING is untouched. Had the save relied on what the
    // buffer last held, the edit could have landed on the wrong category.
    EXPECT_EQ(site::categories(), (Categories{{1, "HARDWARE FAULTS"}, {2, "PRINTING"}}));
}

TEST_F(CategoryTest, TheViewOnlyFormEditsNothingButItsSolutionsList) {
    d.start([] {
        services::install(vlmservc::registry());
        ri::install_rules(vlmservc::ri_rules());
        rt::Table& css = rt::table(FILECTSS);
        // The caller's part for this form: open the table, read the category into the record and
        // set the request, all before FORMPROB2 runs. The form shows the record it finds there.
        css.open();
        css.clear();
        CSS->CATNAME = "HARDWARE";
        css.get(CSS_NM_KEY);
        GLOBALREQUEST = request::Change;
        FORMPROB2();
    });
    auto form = d.window(kForm);
    // This form numbers its controls differently from the editing one: 11 is Save here but the
    // closed-calls button there, and Exit is 12.
    for (int c : {2, 4, 6}) EXPECT_TRUE(form.control(c).def.readonly) << c;
    EXPECT_TRUE(form.control(11).def.disabled);  // Save
    form.press(kSolutionsButton);
    auto list = d.window(kSolutions);
    list.press(kInsert);
    d.window(kSolution).type(2, "Reseat the card");
    d.window(kSolution).press(3);
    list.close();
    form.press(12);  // Exit, without a question
    EXPECT_FALSE(d.has_window(kForm));
    ASSERT_EQ(site::solutions().size(), 1u);
    EXPECT_EQ(site::solutions()[0].text, "Reseat the card");
    // The category was not entered with the solution; it comes from the category the form is
    // showing.
    EXPECT_EQ(site::solutions()[0].category, 1);
}

// ---- solutions --------------------------------------------------------------

class SolutionTest : public CategoryTest {
protected:
    // Goes through Change on a stored category, since the solutions button is refused for one not
    // saved yet. The row is the category's place in the list, with HARDWARE first by default.
    WindowHandle open_solutions(int row = 1) {
        auto list = open_list();
        list.select_row(1, row);
        list.press(kChange);
        d.window(kForm).press(kSolutionsButton);
        return d.window(kSolutions);
    }
};

TEST_F(SolutionTest, ACategoryWithoutSolutionsShowsAnEmptyListAndOnlyInsertWorks) {
    // A solution of another category, so that an empty list proves the rows are limited to the
    // chosen category and not that the table is empty.
    site::add_solution(2, "OTHER CATEGORY", 0);
    auto list = open_solutions();
    EXPECT_EQ(list.rows(1), 0);
    EXPECT_TRUE(list.control(kChange).def.disabled);
    EXPECT_TRUE(list.control(kDelete).def.disabled);
    EXPECT_TRUE(list.control(5).def.hidden);  // Select
}

TEST_F(SolutionTest, ATextIsOncePerCategoryInAnyCaseAndNeverBlank) {
    site::add_category(2, "PRINTING");
    site::add_solution(1, "Reboot", 0);
    site::add_solution(2, "Clear the jam", 0);
    auto list = open_solutions(1);  // HARDWARE
    EXPECT_EQ(list.rows(1), 1);
    EXPECT_EQ(list.cell(1, 1, 1), "Reboot");
    list.press(kInsert);
    auto form = d.window(kSolution);
    const int beeps = d.beeps();
    form.press(3);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), 2);
    // The same text as "Reboot" but for its case, so the key refuses it within this category. The
    // other category's text further down is accepted, because the key includes the category.
    form.type(2, "REBOOT");
    form.press(3);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Type Key"), std::string::npos) << box.text;
    form.type(2, "CLEAR THE JAM");  // the other category's text
    form.press(3);
    EXPECT_FALSE(d.has_window(kSolution));
    EXPECT_EQ(list.rows(1), 2);
    const auto all = site::solutions();
    ASSERT_EQ(all.size(), 3u);
    // The rows come by category and then by text: "CLEAR THE JAM" sorts before "Reboot" in
    // category 1, and category 2 follows.
    EXPECT_EQ(all[0].category, 1);
    EXPECT_EQ(all[0].text, "CLEAR THE JAM");
    EXPECT_EQ(all[1].category, 2);
}

TEST_F(SolutionTest, LeavingANewSolutionAlwaysAsksAndNoWritesNothing) {
    auto list = open_solutions();
    list.press(kInsert);
    // Nothing was typed, yet the question comes, unlike an untouched new category, which closes
    // quietly.
    d.window(kSolution).press(4);
    EXPECT_EQ(d.answer_message(b::No).title, "Update Cancelled");
    EXPECT_FALSE(d.has_window(kSolution));
    EXPECT_TRUE(site::solutions().empty());
}

// A new solution counts as used today: the next rebuild keeps it, purge or not.
TEST_F(SolutionTest, ANewSolutionShowsTodayAndSurvivesAPurgingRebuild) {
    // Set before the program starts, so that the rebuild at the end runs with purging on.
    site::set_auto_purge("1");
    auto list = open_solutions();
    list.press(kInsert);
    d.window(kSolution).type(2, "Replace the fan");
    d.window(kSolution).press(3);
    EXPECT_EQ(list.cell(1, 1, 2), "01/05/26");
    // The windows are closed from the innermost outwards, so that the frame's menu is free for the
    // rebuild.
    list.close();
    d.window(kForm).press(kCancel);
    d.window(kList).close();
    d.window(vlmservc::kFrameTitle).menu({"File", "Build Support Solutions"});
    const auto all = site::solutions();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].last_use, rt::today());
    EXPECT_EQ(all[0].user, "VLMAN");
    // The rebuild also put the solution into the cache, once.
    ASSERT_EQ(site::cached().size(), 1u);
}

}  // namespace
