// The customer database: UPDCUSDB and FORMCSDB driven as a person does, on
// the masters' fixture with a third department and its customer.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "masters/customers.h"
#include "common/services/cascade.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/program_data.h"
#include "runtime/core/events.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/assets/masters_fixture.h"

namespace {

namespace button = rt::button;
using mastersfix::put;
using rt::testing::WindowHandle;

// Control numbers are counted per window, so 2 is Insert on the list but Name on the form. A
// constant means something only with the handle of the window it belongs to.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, TabDepartment = 7;
constexpr int Name = 2, Dept = 6, Address = 8, City = 12, Phone = 18;
constexpr int HelpDesk = 34, Support = 35, Assets = 36, Systems = 37, Save = 38, Exit = 39;
// The department list in name order.
constexpr int Annex = 1, Finance = 2, Library = 3;
// The confirmation's radios and button.
constexpr int AssetsYes = 3, AssetsNo = 4, SystemsYes = 6, SystemsNo = 7, Ok = 9;
// The list and the form share this title, so a lookup by title is used only while the list stands
// alone. With the form open, form() takes the active window instead.
constexpr const char* kList = "Update Customer Database";
constexpr const char* kConfirm = "Change Customer Profiles Confirmation";

class CustomerDatabase : public mastersfix::Masters {
protected:
    // The base fixture goes first, since the added rows use today_. Annex has number 3 but comes
    // first in the name-ordered choice list, so a list position mistaken for a department number
    // shows up in the expected values.
    void SetUp() override {
        Masters::SetUp();
        mastersfix::department(3, "Annex", today_);
        mastersfix::customer(3, "Cy Young", 3, "Annex", today_);
    }

    WindowHandle open_list() {
        driver.start(UPDCUSDB);
        return driver.window(kList);
    }
    // The form is the active window of the list's title.
    WindowHandle form() { return driver.active(); }

    // Where Ada's copies stand: each table's rows of her number or name.
    std::string ada(const std::string& name = "Ada Moss") {
        // The name is pasted between quotes without escaping, so a name containing an apostrophe
        // would break every statement below.
        const std::string n = "'" + name + "'";
        std::string s;
        // The order of these queries fixes the order of the brackets in the result, and
        // Answer::copies relies on it: the first four are the copies that always move, and
        // FILEWKST starts the part that varies. A table without a matching row still adds "[]", so
        // positions never shift.
        for (const std::string q :
             {"SELECT CUSTID, DEPTID, DEPTNAME FROM FILECSRV WHERE CUSTNAME=",
              "SELECT CUSTID, DEPTID FROM FILECSPT WHERE CUSTNAME=", "SELECT CUSTID, DEPTID FROM FILERQST WHERE CUSTNAME=",
              "SELECT DNUM, DNAME FROM FILEPRSM WHERE CNAME=", "SELECT DEPTID, DEPTNAME FROM FILEWKST WHERE CUSTNAME=",
              "SELECT DEPTID FROM FILEPRTR WHERE CUSTNAME=", "SELECT DNUM FROM FILEHBAS WHERE CNAME=",
              "SELECT DNUM FROM FILECSPF WHERE CNAME=", "SELECT DNUM FROM FILECSAS WHERE CNAME=",
              "SELECT DNUM FROM FILEIPAD WHERE CNAME=", "SELECT DNUM FROM FILEINAS WHERE CNAME="})
            s += "[" + sql(q + n) + "]";
        // The cache is read through its own helper and comes last, as the twelfth bracket. The
        // expected strings therefore end with the department the cache holds.
        return s + "[" + cache("SELECT DNUM, DNAME FROM FILECUST WHERE CNAME=" + n) + "]";
    }
    // Ada moved to Library, the confirmation answered with the radios given
    // (0: none), and saved.
    void move_ada(int assets, int systems) {
        // Ada is row 1 because the list opens in name order. A test that adds an earlier name,
        // such as Abe Lane, cannot use this helper as it stands.
        auto list = open_list();
        list.select_row(List, 1);
        list.press(Change);
        auto f = form();
        f.choose(Dept, Library);
        auto confirm = driver.window(kConfirm);
        // A zero leaves that radio group untouched, which is how the tests submit the confirmation
        // without an answer.
        if (assets) confirm.press(assets);
        if (systems) confirm.press(systems);
        confirm.press(Ok);
        EXPECT_FALSE(driver.has_window(kConfirm));
        f.press(Save);
        EXPECT_FALSE(driver.pending());
        const auto titles = driver.titles();
        // The form carries the same title, so has_window(kList) would be true even if the form had
        // stayed open. A count of one shows that Save closed it.
        EXPECT_EQ(std::count(titles.begin(), titles.end(), kList), 1);  // the list alone
    }
};

TEST_F(CustomerDatabase, TheDepartmentTabOrdersByDepartmentThenNameAndLocatesOnTheDepartment) {
    // Abe's number 4 is above Ben's 2 in the same department, so listing Abe before Ben proves
    // that ties are ordered by name and not by customer number.
    put(FILECSDB, {{CDB.CNUM, 4}, {CDB.CNAME, "Abe Lane"}, {CDB.DNUM, 2}, {CDB.DNAME, "Library"}});
    auto list = open_list();
    EXPECT_EQ(list.cell(List, 1, 1), "Abe Lane");
    list.press(TabDepartment);
    std::string rows;
    for (int r = 1; r <= list.rows(List); ++r) rows += list.cell(List, r, 3) + "/" + list.cell(List, r, 1) + " ";
    EXPECT_EQ(rows, "Annex/Cy Young Finance/Ada Moss Library/Abe Lane Library/Ben Hale ");
    list.select_row(List, 1);
    // L lands on Abe, the first of the two Library rows, though neither customer's name begins
    // with L. The F that follows has to move back up the list, so the search is not limited to
    // rows below the selection.
    list.key(List, 'L', 'L');
    EXPECT_EQ(list.cell(List, list.control(List).selected, 1), "Abe Lane");
    list.key(List, 'F', 'F');
    EXPECT_EQ(list.cell(List, list.control(List).selected, 1), "Ada Moss");
}

TEST_F(CustomerDatabase, MovingACustomerWithBothProfilesRetainedCarriesEverything) {
    move_ada(AssetsYes, SystemsYes);
    // Address and account number are department 2's, so the move rewrites the customer's own row
    // beyond the department number and name.
    EXPECT_EQ(sql("SELECT DNUM, DNAME, CADDR1, CACCTNUM FROM FILECSDB WHERE CNAME='Ada Moss'"),
              "2/Library/2 Hill Road/9002");
    EXPECT_EQ(ada(), "[1/2/Library][1/2][1/2][2/Library][2/Library][2][2][2][2][2][2][2/Library]");
}

// The radios are handed to move_ada as they are, 0 meaning not pressed. The string holds seven
// brackets, FILEWKST to FILEINAS.
struct Answer {
    int assets, systems;
    const char* copies;  // from the assets on, as ada() shows them
};
class Retaining : public CustomerDatabase, public ::testing::WithParamInterface<Answer> {};

// Calls, tickets, requests, purchases and the cache row always go along.
// Without the assets: they stay in Finance without her, her asset profile
// goes, her registry entries lose her. Without the systems: her system
// profiles go. Without either: her hub assignments lose her.
TEST_P(Retaining, WhatIsNotRetainedIsLeftOrDropped) {
    move_ada(GetParam().assets, GetParam().systems);
    EXPECT_EQ(ada(), std::string("[1/2/Library][1/2][1/2][2/Library]") + GetParam().copies + "[2/Library]");
}

// In the first case only FILECSPF keeps her, giving the lone "[2]" in fourth place. In the second,
// FILEHBAS and FILECSPF are empty while the other five follow her. FILEHBAS is empty in all three
// cases, so a hub assignment needs both answers to be Yes. The last case shows that an unanswered
// radio counts as No.
INSTANTIATE_TEST_SUITE_P(Answers, Retaining,
                         ::testing::Values(Answer{AssetsNo, SystemsYes, "[][][][2][][][]"},
                                           Answer{AssetsYes, SystemsNo, "[2/Library][2][][][2][2][2]"},
                                           Answer{0, 0, "[][][][][][][]"}));

TEST_F(CustomerDatabase, NotRetainedAssetsKeepTheirDepartmentAndTheRegistriesLoseTheCustomer) {
    move_ada(AssetsNo, SystemsYes);
    // ada() searches by name and cannot tell a cleared row from a deleted one. Looking the asset
    // up by its own number shows that the row survives with customer 0, a blank name and its old
    // department 1.
    EXPECT_EQ(sql("SELECT CUSTID, CUSTNAME, DEPTID FROM FILEWKST WHERE ASSETID=1"), "0//1");
    EXPECT_EQ(sql("SELECT CNUM, CNAME, DNUM FROM FILEIPAD WHERE IPADDRESS=1"), "0//1");
    EXPECT_EQ(sql("SELECT CNUM, CNAME FROM FILEINAS WHERE INASSET=1"), "0/");
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSAS WHERE CNUM=1"), "0");
}

TEST_F(CustomerDatabase, ChoosingTheConfirmedDepartmentAgainResetsBothToRetaining) {
    auto list = open_list();
    list.select_row(List, 1);
    list.press(Change);
    auto f = form();
    f.choose(Dept, Library);
    driver.window(kConfirm).press(Ok);  // no radio: neither retained
    f.choose(Dept, Annex);
    driver.window(kConfirm).press(Ok);
    // Both earlier confirmations retained nothing, yet choosing Annex a second time turns both
    // answers back to retaining. That is why all twelve brackets below are filled with department
    // 3.
    f.choose(Dept, Annex);  // the held department again: no question
    EXPECT_FALSE(driver.has_window(kConfirm));
    f.press(Save);
    EXPECT_EQ(ada(), "[1/3/Annex][1/3][1/3][3/Annex][3/Annex][3][3][3][3][3][3][3/Annex]");
}

TEST_F(CustomerDatabase, TheDepartmentChoiceFillsTheAddressAndAnInsertNeedsANameAndADepartment) {
    auto list = open_list();
    list.press(Insert);
    auto f = form();
    const int beeps = driver.beeps();
    // The checks run in order and stop at the first failure: a missing name takes the focus, then,
    // once it is typed, a missing department. Each refused Save beeps once, hence two in all.
    f.press(Save);
    EXPECT_EQ(f.focus(), Name);
    f.type(Name, "Dee Kay");
    f.press(Save);
    EXPECT_EQ(f.focus(), Dept);
    EXPECT_EQ(driver.beeps(), beeps + 2);
    f.choose(Dept, Annex);
    // An insert has no earlier department to move from, so the choice raises no question about
    // profiles.
    EXPECT_FALSE(driver.has_window(kConfirm));
    EXPECT_EQ(f.text(Address), "3 Hill Road");
    EXPECT_EQ(f.text(City), "Springfield");
    f.type(Phone, "5550004444");
    f.press(Save);
    // The new customer gets number 4, following the three in the fixture, and account 9003 comes
    // with department 3.
    EXPECT_EQ(sql("SELECT CNUM, DNUM, DNAME, CADDR1, CZIP, CACCTNUM FROM FILECSDB WHERE CNAME='Dee Kay'"),
              "4/3/Annex/3 Hill Road/62704/9003");
    EXPECT_EQ(cache("SELECT CNUM, DNUM FROM FILECUST WHERE CNAME='Dee Kay'"), "4/3");
}

TEST_F(CustomerDatabase, WithoutDepartmentsTheListIsEmptyAndAnInsertCannotBeSaved) {
    // The departments must go before the window opens, so that the form finds none to offer.
    sql("DELETE FROM FILEDEPT");
    auto list = open_list();
    list.press(Insert);
    auto f = form();
    EXPECT_EQ(f.rows(Dept), 0);
    f.type(Name, "Dee Kay");
    f.press(Save);
    EXPECT_EQ(f.focus(), Dept);
    EXPECT_EQ(sql("SELECT CNAME FROM FILECSDB WHERE CNUM=4"), "");
}

TEST_F(CustomerDatabase, AChangeRefusedBecauseAnotherStationChangedTheCustomerChangesNoRow) {
    const std::string before = ada();
    auto list = open_list();
    list.select_row(List, 1);
    list.press(Change);
    auto f = form();
    f.choose(Dept, Library);
    driver.window(kConfirm).press(Ok);
    // The other station's edit lands after the form has read the record and before Save. It
    // touches only the e-mail, which ada() does not show, so the snapshot taken earlier can still
    // be compared.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CDB.CNAME, "Ada Moss", CDB.EMAIL, "ada@example.org")), 0);
    f.press(Save);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    // The refusal covers the dependent tables too: no copy moves to Library ahead of the failed
    // customer update.
    EXPECT_EQ(ada(), before);
}

TEST_F(CustomerDatabase, DeletePurgesAsTheCustomerMasterDoes) {
    // The list of shown steps keeps growing, so its length is taken first and only the steps added
    // by this delete are examined.
    const std::size_t shown = cascade::shown_steps().size();
    auto list = open_list();
    list.select_row(List, 1);
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSDB WHERE CNAME='Ada Moss'"), "0");
    // Only the fourth bracket, FILEPRSM, still names her, and with her old department. The call in
    // FILECLRV also survives, and the asset stays in department 1 with its customer number cleared
    // to 0.
    EXPECT_EQ(ada(), "[][][][1/Finance][][][][][][][][]");
    EXPECT_EQ(sql("SELECT CALLNUM FROM FILECLRV"), "11");
    EXPECT_EQ(sql("SELECT CUSTID, DEPTID FROM FILEWKST WHERE ASSETID=1"), "0/1");
    // The master's Delete words its profile step its own way.
    const std::vector<std::string> steps(cascade::shown_steps().begin() + static_cast<std::ptrdiff_t>(shown),
                                         cascade::shown_steps().end());
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Delete Customer Profiles"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "Delete System Customer Profiles"), steps.end());
}

TEST_F(CustomerDatabase, TheFourButtonsBeepOnAnInsertAndOtherwiseReachTheirProceduresWithTheHolds) {
    auto list = open_list();
    list.press(Insert);
    auto f = form();
    const int beeps = driver.beeps();
    // An unsaved customer has no history or profiles to open, so each of the four presses gives
    // one beep and no window.
    for (int b : {HelpDesk, Support, Assets, Systems}) f.press(b);
    EXPECT_EQ(driver.beeps(), beeps + 4);
    EXPECT_FALSE(driver.pending());
    f.press(Exit);
    list.select_row(List, 2);
    list.press(Change);
    // The earlier handle belonged to the insert form that Exit closed, so it has to be fetched
    // again.
    f = form();
    f.press(HelpDesk);
    driver.window("Help Desk Archive").press(10);  // Close
    f.press(Support);
    driver.window("Systems Support Archive").press(11);
    EXPECT_FALSE(driver.pending());
    f.press(Systems);
    driver.window("Customer System Profiles").press(6);  // Close
    // The form passes its customer through these globals. Ben's values show that they were set
    // from the form now open and not left over from the abandoned insert.
    EXPECT_EQ(CUSTNAME.str(), "Ben Hale");
    EXPECT_EQ(DEPTNUM, 2);
    f.press(Assets);
    auto profile = driver.window("Customer Assets Profiles");
    EXPECT_EQ(profile.text(2), "Ben Hale");
    // The counts are read while the profile window is still open, so the row already holds one
    // asset of each kind before anything is closed or saved there.
    EXPECT_EQ(sql("SELECT COUNTWKS, COUNTMTR, COUNTPRT, COUNTMOD, COUNTDEV FROM FILECSAS WHERE CNUM = 2"),
              "1/1/1/1/1");
    EXPECT_EQ(CUSTNUM, 2);
    EXPECT_EQ(DEPTNAME.str(), "Library");
    profile.close();
    EXPECT_FALSE(driver.pending());
}

}  // namespace
