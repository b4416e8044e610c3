// vlmdespt driven as a person uses it: the start-up check, the sign-on with
// its own right and its count of failed attempts, the start from vlmadmin
// with the signed-on user, the report menu and toolbar, and the exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "decision/reports/families.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"
#include "tests/programs/sign_on.h"
#include "tests/programs/handover.h"

namespace {

using seed::sign_on;

using rt::testing::Driver;
using namespace std::chrono_literals;
namespace logon = services::logon;

constexpr const char* kFrame = vlmdespt::kFrameTitle;

using testsupport::add_row;
using testsupport::opened;

// A user whose decision-support right is `flag`.
void user(int number, const char* id, const char* password, const char* flag) {
    seed::user(number, id, password, id, "1");
    rt::Table& t = opened(FILEUSER);
    t.clear();
    USR->USERID = id;
    t.get(USR_UN_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    USR->USRGRP3 = flag;
    t.put();
    ASSERT_EQ(rt::table_error(), 0);
    t.close();
}

// One department, one customer of it, one vendor, one support category, one
// decided request, one open and one archived call and ticket, a server and
// a hub profile: enough for the master lists, the analyses and the profile
// reports to have a page to show.
void masters() {
    ASSERT_TRUE(add_row(FILEDEPT, [] {
        DEP->DNUM = 1;
        DEP->DNAME = "ACCOUNTING";
    }));
    ASSERT_TRUE(add_row(FILECSDB, [] {
        CDB->CNUM = 7;
        CDB->CNAME = "Master Only";
        CDB->DNUM = 1;
        CDB->DNAME = "ACCOUNTING";
    }));
    ASSERT_TRUE(add_row(FILEVNDR, [] {
        VNR->VNUM = 1;
        VNR->VNAME = "Parts Inc";
    }));
    ASSERT_TRUE(add_row(FILECLRQ, [] {
        CLQ->REQNUM = 1;
        CLQ->DEPTID = 1;
        CLQ->DEPTNAME = "ACCOUNTING";
        CLQ->CUSTNAME = "Master Only";
        CLQ->STATUS = "Support";
    }));
    ASSERT_TRUE(add_row(FILECTSS, [] {
        CSS->CATNUM = 1;
        CSS->CATNAME = "HARDWARE";
    }));
    ASSERT_TRUE(add_row(FILECLRV, [] {
        CLV->CALLNUM = 1;
        CLV->DEPTID = 1;
        CLV->DEPTNAME = "ACCOUNTING";
        CLV->CUSTNAME = "Master Only";
        CLV->PROBID = 1;
        CLV->PROBCAT = "HARDWARE";
        CLV->ASSID = 1;
    }));
    ASSERT_TRUE(add_row(FILEPSVR, [] {
        PSV->SVRNAME = "Mercury";
        PSV->ASSETID = 3;
        PSV->SYSID = 1;
        PSV->IPADDRESS = 10001002003;
    }));
    ASSERT_TRUE(add_row(FILEPHUB, [] {
        PHB->HUBNAME = "Core";
        PHB->ASSETID = 4;
        PHB->SYSID = 1;
        PHB->IPADDRESS = 10001002004;
    }));
    ASSERT_TRUE(add_row(FILECSRV, [] {
        CSR->CALLNUM = 2;
        CSR->PROBID = 1;
        CSR->ASSID = 1;
    }));
    ASSERT_TRUE(add_row(FILECSPT, [] {
        CSP->SUPNUM = 2;
        CSP->SUPID = 1;
        CSP->ASSID = 1;
    }));
    ASSERT_TRUE(add_row(FILECLPT, [] {
        CLP->SUPNUM = 1;
        CLP->DEPTID = 1;
        CLP->DEPTNAME = "ACCOUNTING";
        CLP->CUSTNAME = "Master Only";
        CLP->SUPID = 1;
        CLP->SUPCAT = "HARDWARE";
        CLP->ASSID = 1;
    }));
}

bool is_list_report(std::string_view procedure) {
    for (const ui::ListReport& r : decision::reports::table().rows())
        if (r.procedure == procedure) return true;
    return false;
}

void start(Driver& d) {
    vlmdespt::init();
    d.start(vlmdespt::_main);
}



bool menus_enabled(Driver& d) {
    rt::Window* w = d.window(kFrame).window();
    return w->menu_item(-1) && !w->menu_item(-1)->disabled;
}

class Despt : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
    }
    testsupport::TempWorkspace ws;
};

TEST(DesptStartUp, AMissingUserOrCompanyEndsTheProgramBeforeTheSignOn) {
    struct Case {
        void (*prepare)();
        const char* text;
    };
    const Case cases[] = {
        {[] { seed::user_without_id(); }, "User Database Error"},
        // A good user record is tested first, so only the company is named.
        {[] {
             seed::first_run();
             seed::blank_company();
         },
         "Company Database Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        testsupport::TempWorkspace ws;
        c.prepare();
        Driver d;
        start(d);
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.icon, rt::Icon::Information);
        EXPECT_EQ(d.beeps(), 1);
        EXPECT_FALSE(d.pending());
        EXPECT_TRUE(d.ended());
        EXPECT_FALSE(d.has_window(logon::kTitle));
    }
}

TEST_F(Despt, AUserWithTheRightSignsOnAndTheMenusOpen) {
    Driver d;
    start(d);
    EXPECT_FALSE(menus_enabled(d));
    EXPECT_EQ(d.window(logon::kTitle).window()->def().icon, "VLMDESPT.ICO");
    auto frame = d.window(kFrame);
    EXPECT_EQ(frame.window()->timer(), 100);
    EXPECT_NE(frame.status(3).find(", "), std::string::npos);  // weekday, date
    EXPECT_FALSE(frame.status(4).empty());                     // time
    seed::signed_on(d);
    EXPECT_TRUE(menus_enabled(d));
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
    EXPECT_EQ(COMPNAME.str(), "Acme Support");
    const auto sessions = seed::sessions();
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0].userid, "VLMAN");
    EXPECT_TRUE(d.window(kFrame).usable());
}

// A refused right is said as often as it is tried; only wrong user ids and
// passwords count towards the three that end the program.
TEST_F(Despt, ARefusedRightDoesNotCountButTheThirdWrongPasswordEndsTheProgram) {
    user(2, "CLERK", "Clerk1", " ");
    user(3, "TRAINEE", "Train1", "0");
    Driver d;
    start(d);
    struct Attempt {
        const char* id;
        const char* password;
        const char* text;
    };
    const Attempt attempts[] = {
        {"VLMAN", "wrong", "Invalid User/Password"},   {"NOBODY", "Secret1", "Invalid User/Password"},
        {"CLERK", "Clerk1", "Unauthorized Access"},    {"TRAINEE", "Train1", "Unauthorized Access"},
        {"CLERK", "Clerk1", "Unauthorized Access"},    {"CLERK", "Clerk1", "Unauthorized Access"},
        {"vlman", "Secret1", "Invalid User/Password"},  // the user id's case matters
    };
    for (const Attempt& a : attempts) {
        SCOPED_TRACE(std::string(a.id) + " " + a.password);
        ASSERT_FALSE(d.stopped());
        sign_on(d, a.id, a.password);
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, a.text);
        EXPECT_EQ(box.icon, rt::Icon::Information);
    }
    EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
    EXPECT_TRUE(seed::sessions().empty());
    EXPECT_NE(ACCESS, "Y");
}

TEST_F(Despt, CancelOrEscapeAtTheSignOnEndsTheProgram) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        Driver d;
        start(d);
        auto w = d.window(logon::kTitle);
        if (escape) w.key(logon::UserId, rt::key::Esc);
        else w.press(seed::ok_button(d) + 1);  // Cancel
        EXPECT_EQ(d.stopped().value_or(""), logon::kDenied);
        EXPECT_EQ(d.beeps(), escape ? 0 : 1);
    }
}

// vlmadmin's Modules menu runs this program beside itself, which takes the
// signed-on user over without a dialogue.
TEST_F(Despt, VlmadminsModuleStartsThisProgramWhichSignsTheHandedOverUserOn) {
    const std::string token = seed::token_from_modules("Decision Support Reporting", VLMDESPT_FILE_NAME);
    ASSERT_FALSE(token.empty());
    setenv(services::handover::kEnvironment, token.c_str(), 1);
    Driver d;
    start(d);
    EXPECT_FALSE(d.has_window(logon::kTitle));
    d.advance(5000ms);
    EXPECT_TRUE(menus_enabled(d));
    EXPECT_EQ(UGP.USERID.str(), "VLMAN");
    ASSERT_EQ(seed::sessions().size(), 1u);
    EXPECT_EQ(seed::sessions()[0].usrgrp2, "N");
}

// Each menu item and toolbar button starts its procedure or names the
// report that is still to come; none needs more than the sign-on.
TEST_F(Despt, EveryItemAndButtonStartsItsProcedureOrSaysItIsToCome) {
    user(2, "CLERK", "Clerk1", "1");  // no supervisor flag
    masters();
    Driver d;
    start(d);
    seed::signed_on(d, "CLERK", "Clerk1");
    auto frame = d.window(kFrame);
    rt::Window* w = frame.window();
    const auto actions = vlmdespt::actions();
    int placeholders = 0, started = 0;
    for (int n = -1; w->menu_item(n) || w->tool_button(n); --n) {
        auto* m = w->menu_item(n);
        if (m && (!m->items.empty() || m->action != rt::StdAction::None)) continue;
        const services::FrameAction& a = actions[static_cast<std::size_t>(-n - 1)];
        if (!a.procedure || std::string_view(a.procedure) == services::kCloseAll) continue;
        SCOPED_TRACE(a.procedure);
        const std::size_t before = d.titles().size();
        frame.press(n);
        if (vlmdespt::registry().is_placeholder(a.procedure)) {
            auto box = d.answer_message(rt::button::Ok);
            EXPECT_EQ(box.title, "Not Available");
            EXPECT_EQ(box.text, a.title + " is not available yet.");
            ++placeholders;
        } else {
            // A list report on these tables, empty of its own, opens and closes its
            // progress window at once; its golden test shows its pages.
            if (!is_list_report(a.procedure)) {
                EXPECT_GT(d.titles().size(), before);
            }
            ++started;
        }
        for (const std::string& t : d.titles())
            if (t != kFrame) d.window(t).close();
        ASSERT_FALSE(d.pending()) << d.pending()->title << ": " << d.pending()->text;
    }
    EXPECT_GT(started, 0);
    int expected = 0;
    for (const services::FrameAction& a : actions)
        if (a.procedure && vlmdespt::registry().is_placeholder(a.procedure)) ++expected;
    EXPECT_EQ(placeholders, expected);
    EXPECT_TRUE(frame.usable());
}

// The window numbers the menu's entries, separators among them, from -1
// on; the toolbar's buttons take the ten numbers after the last, each once,
// in an order of their own (the workstation report first).
TEST_F(Despt, TheToolbarsButtonsTakeTheTenNumbersAfterTheMenus) {
    Driver d;
    start(d);
    std::function<int(const std::vector<rt::MenuItemDef>&)> entries = [&](const std::vector<rt::MenuItemDef>& items) {
        int n = 0;
        for (const rt::MenuItemDef& m : items) n += 1 + entries(m.items);
        return n;
    };
    const int last = -entries(d.window(kFrame).window()->def().menus);
    EXPECT_EQ(last, -272);
    std::vector<int> numbers;
    for (const services::ToolEntry& t : vlmdespt::toolbar()) {
        numbers.push_back(t.control);
        if (t.control == last - 1) {
            EXPECT_STREQ(t.procedure, "PRTWKSTAT1");
        }
    }
    std::sort(numbers.begin(), numbers.end(), std::greater<>());
    std::vector<int> expected;
    for (int n = last - 1; n >= last - 10; --n) expected.push_back(n);
    EXPECT_EQ(numbers, expected);
}

// Reports run on threads of their own: a second choice while the first
// still shows its pages starts a second one, and the frame stays usable.
TEST_F(Despt, ASecondChoiceOfAReportStartsASecondOne) {
    masters();
    Driver d;
    start(d);
    seed::signed_on(d);
    auto frame = d.window(kFrame);
    frame.menu({"Customer Service", "Department Master Report"});
    const std::vector<std::string> first = d.titles();
    ASSERT_EQ(first.size(), 2u);
    frame.menu({"Customer Service", "Department Master Report"});
    const std::vector<std::string> both = d.titles();
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[1], both[2]);
    EXPECT_TRUE(frame.usable());
}

// The first "By Name" item still to come: its box names it by its status text.
TEST_F(Despt, AReportItemNamesItsOrderInThePlaceholdersBox) {
    Driver d;
    start(d);
    seed::signed_on(d);
    rt::Window* w = d.window(kFrame).window();
    const auto actions = vlmdespt::actions();
    for (int n = -1; w->menu_item(n); --n) {
        const services::FrameAction& a = actions[static_cast<std::size_t>(-n - 1)];
        if (!a.procedure || !vlmdespt::registry().is_placeholder(a.procedure) || w->menu_item(n)->text != "By &Name")
            continue;
        d.window(kFrame).press(n);
        EXPECT_EQ(d.answer_message(rt::button::Ok).text, a.title + " is not available yet.");
        EXPECT_NE(a.title.find("By Name"), std::string::npos) << a.title;
        return;
    }
    GTEST_SKIP() << "every By Name item is built";
}

// The program keeps no customer cache: neither the sign-on builds it nor the
// exit merges it into the master.
TEST_F(Despt, ARunLeavesTheCustomerCacheAndTheMasterAsTheyWere) {
    masters();
    ASSERT_TRUE(add_row(FILECUST, [] {
        CUS->CNAME = "Typed Here";
        CUS->SWITCH01 = "Add Record";
    }));
    Driver d;
    start(d);
    seed::signed_on(d);
    d.window(kFrame).menu({"File", "Exit"});
    ASSERT_TRUE(d.ended());

    auto names = [](const rt::TableDecl& decl, rt::FieldRef name, rt::FieldRef mark) {
        std::vector<std::string> out;
        rt::Table& t = opened(decl);
        t.set();
        for (t.next(); rt::table_error() == 0; t.next())
            out.push_back(rt::field(name).text() + "|" + rt::field(mark).text());
        t.close();
        return out;
    };
    EXPECT_EQ(names(FILECSDB, CDB.CNAME, CDB.SWITCH01), std::vector<std::string>{"Master Only|"});
    EXPECT_EQ(names(FILECUST, CUS.CNAME, CUS.SWITCH01), std::vector<std::string>{"Typed Here|Add Record"});
}

}  // namespace
