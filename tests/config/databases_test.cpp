// The system configuration database (UPDCONFG, FORMCONFG) and the customer
// systems profiles (UPDCSSYS1, UPDCSSYS2), driven as a person does from
// vlmsystm's frame after signing on; the test's own connection plays the
// other station.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "common/services/signon.h"
#include "config/databases.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/config/fixture.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using configfix::popup_text;
using configfix::rows;
using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace button = rt::button;

constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Close = 10;
constexpr int Port = 21, System = 14, Model = 12, Ok = 26;
constexpr const char* kList = "View System Configuration Database";
constexpr const char* kForm = "Viewing System Configuration Database";
constexpr const char* kProfiles = "Customer Systems Profiles";

struct Row {
    const char* name;
    std::int32_t asset;
    std::int32_t hub;
    int port;
};

void assignment(const Row& r) {
    ASSERT_TRUE(testsupport::add_row(FILEHBAS, [&] {
        HBA->DEVNAME = r.name;
        HBA->DEVTYPE = "Workstation";
        HBA->ASSETID = r.asset;
        HBA->SYSID = 10;
        HBA->SYSNAME = "CAMPUS NET";
        HBA->MODEL = "Model of " + std::string(r.name);
        HBA->HUBID = r.hub;
        HBA->HUBNAME = r.hub ? "HUB-" + std::to_string(r.hub) : "";
        HBA->HUBPORT = static_cast<std::uint8_t>(r.port);
        HBA->CNAME = "Cara Wells";
    })) << r.name;
}

void profile(const char* customer, const char* department, std::int16_t sysid, const char* sysname) {
    ASSERT_TRUE(testsupport::add_row(FILECSPF, [&] {
        CPF->CNAME = customer;
        CPF->DNAME = department;
        CPF->SYSID = sysid;
        CPF->SYSNAME = sysname;
    }));
}

class Databases : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        MDICONTROL_UPDCONFG = MDICONTROL_UPDCSSYS1 = MDICONTROL_UPDCSSYS2 = 0;
        seed::first_run();
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d);
    }
    void TearDown() override {
        for (int i = 0; i < 16; ++i) {
            while (d.pending()) d.answer_message(button::No);
            const auto open = d.runtime().windows();
            if (open.size() <= 1) break;  // the frame
            WindowHandle(&d, open.back()).close();
        }
    }
    WindowHandle menu(const char* item) {
        d.window(vlmsystm::kFrameTitle).menu({"Database", item});
        return d.has_window(item == std::string("System Configuration Database") ? kList : kProfiles)
                   ? d.window(item == std::string("System Configuration Database") ? kList : kProfiles)
                   : WindowHandle();
    }
    std::string sql(const std::string& query) { return fixture::rows(ws.path() / "vlman.db", query); }
    int count(const char* title) const {
        int n = 0;
        for (const std::string& t : d.titles()) n += t == title;
        return n;
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// ---------------------------------------------------------------- UPDCONFG

TEST_F(Databases, AnEmptyDatabaseGreysViewAndDeleteAndTheMenuOpensOneWindow) {
    auto list = menu("System Configuration Database");
    ASSERT_TRUE(list);
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(Insert).def.hidden);
    EXPECT_TRUE(list.control(Delete).def.hidden);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&Insert|~&View|~&Delete");
    menu("System Configuration Database");
    EXPECT_EQ(count(kList), 1);
    EXPECT_EQ(MDICONTROL_UPDCONFG, 1);
    list.press(Close);
    EXPECT_EQ(count(kList), 0);
    EXPECT_TRUE(menu("System Configuration Database"));
}

TEST_F(Databases, TheFormRefusesToInsertOrDeleteThroughTheKeysAndThePopUp) {
    assignment({"ALPHA", 1, 500, 3});
    const std::string before = sql("SELECT * FROM FILEHBAS");
    auto list = menu("System Configuration Database");
    list.key(List, rt::key::Insert);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    list.right_click_row(List, 1);
    d.answer_popup(3);  // &Delete
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT * FROM FILEHBAS"), before);
    EXPECT_EQ(list.rows(List), 1);
}

// Ctrl+' recalls the last completed row's port; OK writes it back only
// when something changed, and the other fields stay the row's own.
TEST_F(Databases, TheHistoryKeyCopiesAPortAndOkWritesOnlyAChangedRow) {
    assignment({"ALPHA", 1, 500, 3});
    assignment({"BRAVO", 2, 500, 4});
    assignment({"CHARLIE", 3, 600, 1});
    assignment({"DELTA", 4, 0, 0});
    auto list = menu("System Configuration Database");
    list.select_row(List, 1);
    list.press(Change);
    auto form = d.window(kForm);
    EXPECT_EQ(form.text(4), "ALPHA");
    form.press(Ok);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT \"_ver\" FROM FILEHBAS WHERE DEVNAME = 'ALPHA'"), "1");
    EXPECT_EQ(list.window()->choice(List), 1);

    list.double_click_row(List, 3);
    form = d.window(kForm);
    form.key(System, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(System), "CAMPUS NET");
    form.choose(1, 2);  // Node (cont.)
    form.key(Port, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(Port), "  3");
    form.press(Ok);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT HUBPORT, \"_ver\" FROM FILEHBAS WHERE DEVNAME = 'CHARLIE'"), "3/2");

    // No hub: no port copied onto the row.
    list.double_click_row(List, 4);
    form = d.window(kForm);
    form.choose(1, 2);
    form.key(Port, rt::key::CtrlQuote);
    EXPECT_EQ(form.text(Port), "  0");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT HUBPORT, \"_ver\" FROM FILEHBAS WHERE DEVNAME = 'DELTA'"), "0/1");
}

TEST_F(Databases, ADuplicateKeyFailsTheWriteAndAnotherStationsVersionIsShown) {
    assignment({"ALPHA", 1, 500, 3});
    assignment({"BRAVO", 2, 500, 4});
    assignment({"CHARLIE", 3, 600, 1});
    auto list = menu("System Configuration Database");
    list.double_click_row(List, 1);
    d.window(kForm).press(Ok);

    // BRAVO on port 3 of ALPHA's hub.
    list.double_click_row(List, 2);
    auto form = d.window(kForm);
    form.choose(1, 2);
    form.key(Port, rt::key::CtrlQuote);
    form.press(Ok);
    auto box = d.answer_message(button::Ok);
    EXPECT_NE(box.text.find("HBA:HB_KEY"), std::string::npos) << box.text;
    box = d.answer_message(button::No);
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT HUBPORT FROM FILEHBAS WHERE DEVNAME = 'BRAVO'"), "4");

    // CHARLIE changed by the other station after it was read.
    list.double_click_row(List, 3);
    form = d.window(kForm);
    sql("UPDATE FILEHBAS SET MODEL = 'Theirs', \"_ver\" = \"_ver\" + 1 WHERE DEVNAME = 'CHARLIE'");
    form.choose(1, 2);
    form.key(Port, rt::key::CtrlQuote);
    form.press(Ok);
    box = d.answer_message(button::Ok);
    EXPECT_NE(box.text.find("changed by another station"), std::string::npos) << box.title << ": " << box.text;
    ASSERT_TRUE(d.has_window(kForm));
    EXPECT_EQ(form.text(Model), "Theirs");
    EXPECT_EQ(sql("SELECT HUBPORT, MODEL FROM FILEHBAS WHERE DEVNAME = 'CHARLIE'"), "1/Theirs");
}

// ---------------------------------------------------------------- UPDCSSYS1, UPDCSSYS2

class CustomerSystems : public Databases {
protected:
    void SetUp() override {
        Databases::SetUp();
        profile("Zeta Corp", "Accounting", 10, "CAMPUS NET");
        profile("Ada Moss", "Sales", 11, "LAB NET");
        profile("Cara Wells", "Billing", 10, "CAMPUS NET");
        profile("Ben Hale", "Admin", 12, "ANNEX NET");
        profile("Ada Moss", "Sales", 10, "CAMPUS NET");
        profile("Dora Finch", "Bookings", 11, "LAB NET");
    }
    // As FORMSYSTM calls it: its system in FILESYSM's buffer, on its thread.
    WindowHandle of_system(std::int16_t sysid) {
        rt::start([sysid] {
            SYS->SYSID = sysid;
            UPDCSSYS2();
        });
        d.run();
        return WindowHandle(&d, d.runtime().windows().back());
    }
};

TEST_F(CustomerSystems, OneSystemsListShowsExactlyItsProfilesInEachOrder) {
    auto list = of_system(10);
    EXPECT_EQ(rows(list, List), "Ada Moss Cara Wells Zeta Corp");
    list.choose(5, 2);
    EXPECT_EQ(rows(list, List, 1, 2), "Zeta Corp/Accounting Cara Wells/Billing Ada Moss/Sales");
    list.choose(5, 3);  // one system name: as added
    EXPECT_EQ(rows(list, List), "Zeta Corp Cara Wells Ada Moss");
    // A profile opened in FORMCSPF reads every system: the list stays on its own.
    list.choose(5, 1);
    list.double_click_row(List, 2);
    auto form = d.window("Update Customer System Profiles");
    form.press(24);  // Exit
    if (d.pending()) d.answer_message(button::No);
    EXPECT_FALSE(d.has_window("Update Customer System Profiles"));
    EXPECT_EQ(rows(list, List), "Ada Moss Cara Wells Zeta Corp");
    list.choose(5, 2);
    EXPECT_EQ(rows(list, List), "Zeta Corp Cara Wells Ada Moss");
}

TEST_F(CustomerSystems, ASystemWithoutProfilesOffersOnlyInsert) {
    auto list = of_system(42);
    EXPECT_EQ(list.rows(List), 0);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&Insert|~&Change|~&Delete");
}

TEST_F(CustomerSystems, TypingOnTheDepartmentTabFindsTheFirstProfileOfTheDepartment) {
    auto list = menu("Customer Systems &Profiles");
    ASSERT_TRUE(list);
    list.choose(5, 2);
    list.key(List, rt::key::of_char('B'), 'B');
    const int row = list.window()->choice(List);
    ASSERT_GT(row, 0);
    EXPECT_EQ(list.cell(List, row, 2), "Billing");
    EXPECT_EQ(list.cell(List, row, 1), "Cara Wells");
}

TEST_F(CustomerSystems, TheWholeListOpensOnceAndBesideOneSystemsList) {
    auto all = menu("Customer Systems &Profiles");
    EXPECT_EQ(all.rows(List), 6);
    menu("Customer Systems &Profiles");
    EXPECT_EQ(MDICONTROL_UPDCSSYS1, 1);
    auto one = of_system(11);
    EXPECT_EQ(rows(one, List), "Ada Moss Dora Finch");
    EXPECT_EQ(count(kProfiles), 2);
    all.press(9);
    EXPECT_EQ(count(kProfiles), 1);
    EXPECT_TRUE(menu("Customer Systems &Profiles"));
    EXPECT_EQ(count(kProfiles), 2);
}

}  // namespace
