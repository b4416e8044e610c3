// The user review and the lists of one user's or one category's calls and
// tickets, driven from vlmservc's frame and the category form.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "service/calls.h"
#include "service/tickets.h"
#include "service/uinfo.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

constexpr const char* kUsers = "Review System User Information";
constexpr const char* kUser = "System User Information";
constexpr const char* kCategories = "Update System Support Categories";
constexpr const char* kCategory = "Update Systems Support Categories and Solutions";
constexpr const char* kCalls = "Update Help Desk";
constexpr const char* kTickets = "Update Systems Support";
constexpr const char* kCallForm = "Update Help Desk Calls";
constexpr const char* kTicketForm = "Update Systems Support Tickets";

// The user list's controls, the user form's and the category form's buttons.
namespace users {
constexpr int List = 1, Insert = 2, View = 3, Delete = 4;
}
namespace user {
constexpr int Id = 4, Name = 8, SupportGroup = 9, OpenCalls = 11, OpenTickets = 12, Cancel = 15;
}
namespace category {
constexpr int OpenCalls = 9, OpenTickets = 10, Ok = 13, Cancel = 14;
}
// The lists of one user or category, calls and tickets alike.
constexpr int kList = 6, kNew = 7, kModify = 8, kClose = 10;
constexpr int kNumberColumn = 2;
// The call form's and the ticket form's.
constexpr int kCallCustomer = 10, kCallDepartment = 14, kCallCategory = 18, kCallIncident = 22, kCallAssign = 33,
              kCallSave = 44;
constexpr int kTicketCategory = 18, kTicketAssign = 33, kTicketSave = 46;

int today() { return static_cast<int>(rt::today()); }

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

rt::Table& opened(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.open();
    return t;
}
void done(rt::Table& t, const rt::TableDecl& d) {
    if (dict::USED(d) == 0) t.close();
}

// A seeded call or ticket given its assignee and category.
void own_call(int number, int assid, const char* assignee, int probid, const char* category) {
    rt::Table& t = opened(FILECSRV);
    t.clear();
    CSR->CALLNUM = number;
    t.get(CSR_CL_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    CSR->ASSID = static_cast<std::int16_t>(assid);
    CSR->ASNAME = assignee;
    CSR->PROBID = static_cast<std::int16_t>(probid);
    CSR->PROBCAT = category;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    done(t, FILECSRV);
}
void own_ticket(int number, int probid, const char* category) {
    rt::Table& t = opened(FILECSPT);
    t.clear();
    CSP->SUPNUM = number;
    t.get(CSP_CL_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    CSP->SUPID = static_cast<std::int16_t>(probid);
    CSP->SUPCAT = category;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    done(t, FILECSPT);
}

struct UserRow {
    std::string id, sysgrp;
    bool operator==(const UserRow&) const = default;
};
std::vector<UserRow> stored_users() {
    std::vector<UserRow> out;
    rt::Table& t = opened(FILEUSER);
    t.clear();
    t.set(USR_UN_KEY);
    for (t.next(); rt::table_error() == 0; t.next())
        out.push_back({std::string(USR->USERID.str()), std::string(USR->SYSGRP.str())});
    done(t, FILEUSER);
    return out;
}
std::int64_t users_written() {
    rt::Table& t = opened(FILEUSER);
    const std::int64_t at = t.file_date();
    done(t, FILEUSER);
    return at;
}

// The shown numbers of a list of calls or tickets.
std::vector<int> numbers(const WindowHandle& list) {
    std::vector<int> out;
    for (int r = 1; r <= list.rows(kList); ++r) out.push_back(std::stoi(trimmed(list.cell(kList, r, kNumberColumn))));
    return out;
}
using Numbers = std::vector<int>;

int windows_titled(const Driver& d, const char* title) {
    int n = 0;
    for (const auto& t : d.titles()) n += t == title;
    return n;
}

// Users 1 System Manager (signed on), 2 Technician, 3 Clerk (nothing
// assigned), 4 Helper; categories 1 HARDWARE, 2 PRINTING and 40000 BIG,
// whose number a short field holds as -25536.
// Calls: 10 System Manager's HARDWARE, 11 Technician's PRINTING, 12
// Technician's HARDWARE, 13 Helper's under -25536, 14 Helper's PRINTING.
// Tickets: 20 System Manager's HARDWARE, 21 Technician's PRINTING, 22
// Technician's PRINTING due tomorrow, 23 Helper's by number but named
// Technician, in HARDWARE by number but named PRINTING, 24 Helper's under
// -25536, 25 Technician's HARDWARE, 26 Helper's PRINTING.
class UserLists : public ::testing::Test {
protected:
    void SetUp() override {
        ui::reset_open_counts();  // lists an earlier case left open
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        site::add_department(2, "SHIPPING", "1 Dock Road", 5550002000LL);
        site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
        site::add_master_customer(1, "Ada Moss", 1, "ACCOUNTING", 5551234567LL);
        site::add_category(2, "PRINTING");
        site::add_category(40000, "BIG");
        site::user(2, "TECH", "Tech1", "Technician", "1");
        site::user(3, "CLERK", "Clerk1", "Clerk", " ");
        site::user(4, "HELP", "Help1", "Helper", "1");
        site::session("VLMAN");
        for (int n : {10, 11, 12, 13, 14}) site::add_call(n, "Open Call", today() - 1);
        own_call(11, 2, "Technician", 2, "PRINTING");
        own_call(12, 2, "Technician", 1, "HARDWARE");
        own_call(13, 4, "Helper", -25536, "BIG");
        own_call(14, 4, "Helper", 2, "PRINTING");
        site::add_ticket(20, today(), 1, "System Manager");
        site::add_ticket(21, today() - 1, 2, "Technician");
        site::add_ticket(22, today() + 1, 2, "Technician");
        site::add_ticket(23, today(), 4, "Technician");
        site::add_ticket(24, today(), 4, "Helper");
        site::add_ticket(25, today(), 2, "Technician");
        site::add_ticket(26, today(), 4, "Helper");
        own_ticket(21, 2, "PRINTING");
        own_ticket(22, 2, "PRINTING");
        own_ticket(23, 1, "PRINTING");
        own_ticket(24, -25536, "BIG");
        own_ticket(26, 2, "PRINTING");
    }
    // Every list and form left open is closed, innermost first, so no table
    // stays in use into the next case.
    void TearDown() override {
        for (const char* t : {kCallForm, kTicketForm, kCalls, kTickets, kUser, kUsers, kCategory, kCategories})
            while (d.has_window(t)) {
                while (d.pending()) d.answer_message(b::No);
                d.window(t).close();
                while (d.pending()) d.answer_message(b::No);
            }
    }
    WindowHandle user_list() {
        start();
        d.window(vlmservc::kFrameTitle).menu({"File", "System User Information"});
        return d.window(kUsers);
    }
    // The user form on the user of a row of the list (by name: Clerk,
    // Helper, System Manager, Technician).
    WindowHandle user_form(int row) {
        if (!d.has_window(kUsers)) users_ = user_list();
        users_.select_row(users::List, row);
        users_.press(users::View);
        return d.window(kUser);
    }
    WindowHandle category_form(int row) {  // BIG, HARDWARE, PRINTING
        start();
        d.window(vlmservc::kFrameTitle).menu({"Systems Support", "Support Categories"});
        auto list = d.window(kCategories);
        list.select_row(1, row);
        list.press(3);
        return d.window(kCategory);
    }
    void start() {
        if (started_) return;
        site::start(d);
        site::enter(d);
        started_ = true;
    }
    testsupport::TempWorkspace ws;
    Driver d;
    WindowHandle users_;
    bool started_ = false;
};

// ---- the user review ------------------------------------------------------

TEST_F(UserLists, EveryUserIsListedAndViewAndTheKeysShowTheSameView) {
    auto list = user_list();
    ASSERT_EQ(list.rows(users::List), 4);
    EXPECT_EQ(list.cell(users::List, 1, 1), "Clerk");
    EXPECT_EQ(list.cell(users::List, 4, 1), "Technician");
    EXPECT_EQ(list.cell(users::List, 4, 2), "TECH");
    EXPECT_TRUE(list.control(users::Insert).def.hidden);
    EXPECT_TRUE(list.control(users::Delete).def.hidden);

    struct Way {
        const char* name;
        std::function<void()> open;
        const char* id;
    };
    const Way ways[] = {
        {"View", [&] { list.press(users::View); }, "TECH"},
        {"Ctrl+Enter", [&] { list.key(users::List, rt::key::CtrlEnter); }, "TECH"},
        {"Delete key", [&] { list.key(users::List, rt::key::Delete); }, "TECH"},
        {"Insert key", [&] { list.key(users::List, rt::key::Insert); }, ""},  // the list clears the buffer first
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.name);
        list.select_row(users::List, 4);
        w.open();
        ASSERT_FALSE(d.pending()) << d.pending()->text;
        auto form = d.window(kUser);
        EXPECT_EQ(form.text(user::Id), w.id);
        EXPECT_TRUE(form.control(user::Id).def.readonly);
        EXPECT_TRUE(form.control(user::Name).def.readonly);
        form.press(user::Cancel);
        EXPECT_FALSE(d.has_window(kUser));
        EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    }
    EXPECT_EQ(list.rows(users::List), 4);
}

TEST_F(UserLists, NoPathWritesAUser) {
    const auto before = stored_users();
    const std::int64_t written = users_written();
    d.set_now(rt::now() + std::chrono::hours(1));  // a write now would stamp another time
    auto form = user_form(1);                      // Clerk
    // The form views: its check boxes are shown only and take no press.
    EXPECT_TRUE(form.control(user::SupportGroup).def.readonly);
    EXPECT_FALSE(form.window()->user_press(user::SupportGroup).empty());
    form.press(user::OpenCalls);
    d.window(kCalls).press(kClose);
    form.press(user::Cancel);
    EXPECT_FALSE(d.pending());
    users_.key(users::List, rt::key::Delete);
    d.window(kUser).press(user::Cancel);
    users_.key(users::List, rt::key::Insert);
    d.window(kUser).press(user::Cancel);
    users_.close();
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(stored_users(), before);
    EXPECT_EQ(users_written(), written);
}

TEST_F(UserLists, AUserWithNothingAssignedGetsEmptyListsWithModifyGreyed) {
    auto form = user_form(1);  // Clerk
    for (int button : {user::OpenCalls, user::OpenTickets}) {
        SCOPED_TRACE(button);
        form.press(button);
        auto list = d.window(button == user::OpenCalls ? kCalls : kTickets);
        EXPECT_EQ(list.rows(kList), 0);
        EXPECT_TRUE(list.control(kModify).def.disabled);
        EXPECT_FALSE(list.control(kNew).def.disabled);
        list.press(kClose);
        EXPECT_EQ(form.text(user::Name), "Clerk");
    }
}

// ---- the lists of one user --------------------------------------------------

TEST_F(UserLists, AUsersCallsStayHisAfterASaveAndANewCallGoesToTheSignedOnUser) {
    auto form = user_form(4);  // Technician
    form.press(user::OpenCalls);
    auto list = d.window(kCalls);
    EXPECT_EQ(numbers(list), (Numbers{11, 12}));

    // Call 11 handed to System Manager as a ticket: the call form reads
    // that user into the user buffer, and the call leaves the list.
    list.select_row(kList, 1);
    list.press(kModify);
    d.window(kCallForm).choose(kCallAssign, 2);
    d.window(kCallForm).press(kCallSave);
    ASSERT_FALSE(d.has_window(kCallForm));
    EXPECT_EQ(numbers(list), (Numbers{12}));

    site::set_company(STP.COUNTCSR, "40");
    list.press(kNew);
    auto call = d.window(kCallForm);
    call.type(kCallCustomer, "Ada Moss");
    if (call.text(kCallDepartment).empty()) call.choose(kCallDepartment, 1);
    call.choose(kCallCategory, 2);  // HARDWARE
    call.type(kCallIncident, "New screen");
    call.press(kCallSave);
    ASSERT_FALSE(d.has_window(kCallForm));
    EXPECT_EQ(numbers(list), (Numbers{12}));
    list.press(kClose);
    EXPECT_EQ(form.text(user::Name), "Technician");
    form.press(user::Cancel);

    form = user_form(3);  // System Manager
    form.press(user::OpenCalls);
    EXPECT_EQ(numbers(d.window(kCalls)), (Numbers{10, 41}));
}

TEST_F(UserLists, AUsersTicketsAreHisDueOnesByNumberAndStayHisAfterASave) {
    auto form = user_form(4);  // Technician
    form.press(user::OpenTickets);
    auto list = d.window(kTickets);
    EXPECT_EQ(numbers(list), (Numbers{21, 25}));  // not 22 before tomorrow, not 23 only named his

    // Ticket 21 handed to System Manager: the save looks that user up.
    list.select_row(kList, 1);
    list.press(kModify);
    d.window(kTicketForm).choose(kTicketAssign, 2);
    d.window(kTicketForm).press(kTicketSave);
    ASSERT_FALSE(d.has_window(kTicketForm));
    EXPECT_EQ(numbers(list), (Numbers{25}));

    d.set_now(rt::now() + std::chrono::hours(24));
    list.choose(1, 2);  // "By Customer": read again
    EXPECT_EQ(numbers(list), (Numbers{22, 25}));
    list.press(kClose);
    EXPECT_EQ(form.text(user::Name), "Technician");
    form.press(user::Cancel);

    form = user_form(2);  // Helper
    form.press(user::OpenTickets);
    EXPECT_EQ(numbers(d.window(kTickets)), (Numbers{23, 24, 26}));
}

// ---- the lists of one category ----------------------------------------------

TEST_F(UserLists, ACategorysCallsAndTicketsAreMatchedByNumberAndKeptAfterASave) {
    auto form = category_form(3);  // PRINTING
    form.press(category::OpenCalls);
    auto calls = d.window(kCalls);
    EXPECT_EQ(numbers(calls), (Numbers{11, 14}));
    // Call 11 moved to HARDWARE: the call form reads that category into the
    // category buffer.
    calls.select_row(kList, 1);
    calls.press(kModify);
    d.window(kCallForm).choose(kCallCategory, 2);
    d.window(kCallForm).press(kCallSave);
    ASSERT_FALSE(d.has_window(kCallForm));
    EXPECT_EQ(numbers(calls), (Numbers{14}));
    calls.press(kClose);

    form.press(category::OpenTickets);
    auto tickets = d.window(kTickets);
    EXPECT_EQ(numbers(tickets), (Numbers{21, 26}));  // not 22 before tomorrow, not 23 only named PRINTING
    tickets.select_row(kList, 1);
    tickets.press(kModify);
    d.window(kTicketForm).choose(kTicketCategory, 2);  // HARDWARE
    d.window(kTicketForm).press(kTicketSave);
    ASSERT_FALSE(d.has_window(kTicketForm));
    EXPECT_EQ(numbers(tickets), (Numbers{26}));
    tickets.press(kClose);
    EXPECT_EQ(form.text(2), "PRINTING");
    form.press(category::Cancel);
    EXPECT_FALSE(d.pending());
}

TEST_F(UserLists, ACategoryNumberedPastAShortListsNothing) {
    auto form = category_form(1);  // BIG, 40000
    for (int button : {category::OpenCalls, category::OpenTickets}) {
        SCOPED_TRACE(button);
        form.press(button);
        auto list = d.window(button == category::OpenCalls ? kCalls : kTickets);
        EXPECT_EQ(list.rows(kList), 0);
        EXPECT_TRUE(list.control(kModify).def.disabled);
        list.press(kClose);
    }
}

// ---- one instance -----------------------------------------------------------

TEST_F(UserLists, ASecondCallOfAnOpenListFromAnotherThreadShowsNothing) {
    struct Case {
        bool from_user;
        int button;
        const char* title;
        void (*list)();
    };
    const Case cases[] = {{true, user::OpenCalls, kCalls, UPDHDESK2},
                          {true, user::OpenTickets, kTickets, UPDSSPRT2},
                          {false, category::OpenCalls, kCalls, UPDHDESK3},
                          {false, category::OpenTickets, kTickets, UPDSSPRT3}};
    auto users = user_form(4);
    WindowHandle categories;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        if (!c.from_user && !categories) categories = category_form(3);
        WindowHandle form = c.from_user ? users : categories;
        form.press(c.button);
        ASSERT_EQ(windows_titled(d, c.title), 1);
        rt::start(c.list);
        d.run();
        EXPECT_EQ(windows_titled(d, c.title), 1);
        EXPECT_FALSE(d.pending());
        d.window(c.title).press(kClose);
        EXPECT_EQ(windows_titled(d, c.title), 0);
    }
}

}  // namespace
