// The signed-on user's own calls, driven from vlmservc's frame: the list
// shows no one else's calls, its form only works a stored call, and what a
// save there stores, closes or transfers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "service/calls.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

constexpr const char* kList = "My Help Desk Call";
constexpr const char* kForm = "Update My Help Desk Calls";
// The list's controls and the form's.
constexpr int kRows = 1, kSheet = 2, kNew = 10, kModify = 11, kDelete = 12;
constexpr int kCallNumber = 2, kIncident = 22, kAssign = 33, kSupport = 36, kClose = 37, kSave = 44, kExit = 45;

int today() { return static_cast<int>(rt::today()); }

// Users 1 System Manager (VLMAN), 2 Technician (TECH, may take tickets) and
// 3 Clerk (CLERK, may not); calls 5 and 7 are the manager's, 6 the
// technician's.
void seed() {
    ui::reset_open_counts();  // lists an earlier case's driver left open
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
    site::user(2, "TECH", "Tech1", "Technician", "1");
    site::user(3, "CLERK", "Clerk1", "Clerk", " ");
    site::add_call(5, "New Call", today() - 3);
    site::add_call(6, "Open Call", today() - 1, "Bo Lind");
    site::assign_call(6, 2, "Technician");
    site::add_call(7, "Open Call", today() - 2);
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

// The call numbers the list shows, top to bottom.
std::vector<int> shown(WindowHandle& list) {
    std::vector<int> out;
    for (int r = 1; r <= list.rows(kRows); ++r) out.push_back(std::stoi(trimmed(list.cell(kRows, r, 2))));
    return out;
}

// The frame's number for its toolbar button of that title.
int toolbar_button(const char* title) {
    const auto list = vlmservc::actions();
    int found = 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].title == title) found = -static_cast<int>(i + 1);  // the toolbar's comes after the menu's
    return found;
}

class MyCalls : public ::testing::Test {
protected:
    void SetUp() override { seed(); }
    WindowHandle open_list() {
        site::start(d);
        site::enter(d);
        d.window(vlmservc::kFrameTitle).menu({"Help Desk", "My Help Desk Calls"});
        return d.window(kList);
    }
    WindowHandle modify(WindowHandle& list, int call) {
        const std::vector<int> rows = shown(list);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r] == call) list.select_row(kRows, static_cast<int>(r + 1));
        list.press(kModify);
        auto form = d.window(kForm);
        EXPECT_EQ(trimmed(form.text(kCallNumber)), std::to_string(call));
        return form;
    }
    testsupport::TempWorkspace ws;
    Driver d;
};

// Each user sees exactly the calls assigned to him, whatever the tab; the
// toolbar button opens the same list as the menu item.
TEST(MyCallList, ShowsOnlyTheSignedOnUsersCallsInEveryTab) {
    struct Case {
        const char* user;
        const char* password;
        std::vector<int> calls;
        bool toolbar;
    };
    for (const Case& c : {Case{"VLMAN", "Secret1", {5, 7}, false}, Case{"TECH", "Tech1", {6}, true},
                          Case{"HELP", "Help1", {}, false}}) {
        SCOPED_TRACE(c.user);
        testsupport::TempWorkspace here;
        Driver d;
        seed();
        site::user(4, "HELP", "Help1", "Helper", "1");
        site::start(d);
        site::enter(d, c.user, c.password);
        auto frame = d.window(vlmservc::kFrameTitle);
        if (c.toolbar) frame.press(toolbar_button("My Help Desk Calls"));
        else frame.menu({"Help Desk", "My Help Desk Calls"});
        auto list = d.window(kList);
        for (int tab = 1; tab <= 7; ++tab) {
            SCOPED_TRACE(list.control(kSheet + tab).def.text);
            list.choose(kSheet, tab);
            std::vector<int> numbers = shown(list);
            std::sort(numbers.begin(), numbers.end());
            EXPECT_EQ(numbers, c.calls);
        }
        EXPECT_TRUE(list.control(kNew).def.hidden);
        EXPECT_TRUE(list.control(kDelete).def.hidden);
        EXPECT_FALSE(list.control(kModify).def.hidden);
        if (c.calls.empty()) {
            list.right_click_row(kRows, 0);
            auto popup = d.pending();
            ASSERT_TRUE(popup);
            EXPECT_FALSE(popup->items.at(1).enabled);  // Modify
            d.cancel_request();
        }
    }
}

// The hidden buttons' keys reach the form, which refuses before it takes a
// number or opens: the call list's next new call gets the next number.
TEST_F(MyCalls, InsertAndDeleteRequestsAreRefusedAndChangeNothing) {
    site::set_company(STP.COUNTCSR, "41");
    auto list = open_list();
    list.key(kRows, rt::key::Insert);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("inserts are not allowed"), std::string::npos) << box.text;
    list.key(kRows, rt::key::Delete);
    box = d.answer_message(b::Ok);
    EXPECT_NE(box.text.find("deletions are not allowed"), std::string::npos) << box.text;
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(site::calls().size(), 3u);
    EXPECT_EQ(shown(list), (std::vector<int>{5, 7}));

    d.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
    d.window("Update Help Desk").press(10);  // New
    EXPECT_EQ(trimmed(d.window("Update Help Desk Calls").text(kCallNumber)), "42");
    d.window("Update Help Desk Calls").press(kExit);
    d.answer_message(b::No);
}

// Any assignee, or none, transfers here: without a name the ticket goes to
// the help desk; a name is looked up without asking whether its user may
// take tickets.
TEST_F(MyCalls, ATransferGivesANewTicketToTheNamedUserOrToTheHelpDesk) {
    site::add_call(8, "Open Call", today());
    auto list = open_list();
    struct Case {
        int call;
        const char* assign;  // nullptr: none; "": the list's second name
        const char* assignee;
        int assid;
    };
    for (const Case& c :
         {Case{5, nullptr, "Help Desk Transfer", 0}, Case{7, "", "Technician", 2}, Case{8, "Clerk", "Clerk", 3}}) {
        SCOPED_TRACE(c.assignee);
        auto form = modify(list, c.call);
        if (!c.assign) {
            form.press(kSupport);  // no box: a transfer needs no assignee here
        } else if (*c.assign == '\0') {
            form.choose(kAssign, 2);
        } else {
            ASSIGN_HLD = c.assign;
            form.focus_on(kAssign);
        }
        EXPECT_EQ(form.text(kSupport), "1");
        form.press(kSave);
        EXPECT_FALSE(d.has_window(kForm));
        const auto tickets = site::tickets();
        ASSERT_FALSE(tickets.empty());
        EXPECT_EQ(tickets.back().call, c.call);
        EXPECT_EQ(tickets.back().status, "New Ticket");
        EXPECT_EQ(tickets.back().assignee, c.assignee);
        EXPECT_EQ(tickets.back().assid, c.assid);
        EXPECT_EQ(tickets.back().originator, "System Manager");
        EXPECT_EQ(site::archived().back().status, "Support");
        for (int n : shown(list)) EXPECT_NE(n, c.call);
    }
    EXPECT_TRUE(shown(list).empty());
    EXPECT_EQ(site::calls().size(), 1u);  // the technician's
}

TEST_F(MyCalls, ASavedCallIsOpenAndAClosedOneStandsInTheArchiveWithItsDaysOpen) {
    auto list = open_list();
    auto form = modify(list, 5);
    form.type(kIncident, "Screen flickers after lunch");
    form.press(kSave);
    EXPECT_EQ(GLOBALRESPONSE, 2);
    ASSERT_EQ(shown(list), (std::vector<int>{5, 7}));
    EXPECT_EQ(list.cell(kRows, 1, 6), "Open Call");  // was "New Call"
    EXPECT_EQ(site::calls()[0].incident, "Screen flickers after lunch");

    form = modify(list, 7);
    form.press(kClose);
    form.press(kSave);
    const int now = static_cast<int>(rt::clock());
    EXPECT_EQ(shown(list), (std::vector<int>{5}));
    const auto archive = site::archived();
    ASSERT_EQ(archive.size(), 1u);
    EXPECT_EQ(archive[0].number, 7);
    EXPECT_EQ(archive[0].status, "Closed");
    EXPECT_EQ(archive[0].closed, today());
    EXPECT_EQ(archive[0].days_open, 2);
    EXPECT_GT(archive[0].closed_at, 0);
    EXPECT_LE(archive[0].closed_at, now);
    EXPECT_GT(archive[0].closed_at, now - 6000);  // within the minute
    EXPECT_TRUE(site::tickets().empty());
}

}  // namespace
