// The customer master: UPDCUSTM opened from the department form's
// "Customers" and FORMCUST, driven as a person does, on the masters'
// fixture with a second Finance customer, a workstation and a profile of
// Finance's customer in Library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "masters/customers.h"
#include "masters/upddepts.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/cascade.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/assets/masters_fixture.h"

namespace {

namespace button = rt::button;
using mastersfix::put;
using rt::testing::WindowHandle;

// Control numbers on the list window, by which the driver addresses it. They hold for that window
// alone: open_customers presses 3 on two other windows, where it is not Change.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Select = 5;
// Field numbers on the customer form, with its buttons on the next line. Name and Insert are both
// 2 because they belong to different windows.
constexpr int Name = 2, Account = 4, Address = 6, City = 10, Zip = 12, Phone = 17, Ext = 18, Fax = 19;
constexpr int Systems = 29, Assets = 30, Save = 31, Exit = 32;
constexpr const char* kList = "Customer Master";
constexpr const char* kForm = "Update Customer Master";

// Drives the program through its windows and then checks what reached the tables with sql() and
// the customer cache, FILECUST, with cache(). The helpers open the Customers list by way of the
// department form, and copies() turns a customer's rows into one string that tests compare before
// and after an action.
class Customers : public mastersfix::Masters {
protected:
    // The base fixture comes first, and these rows join its two customers. Cy takes number 3, so
    // the next new customer gets 4, as several tests expect. He is put in FILECSDB but not in the
    // cache, which therefore still counts two rows.
    void SetUp() override {
        Masters::SetUp();
        put(FILECSDB, {{CDB.CNUM, 3}, {CDB.CNAME, "Cy Young"}, {CDB.DNUM, 1}, {CDB.DNAME, "Finance"}});
        // Ada's, kept in Library.
        put(FILEWKST, {{WKS.ASSETID, 50},
                       {WKS.WKSNAME, "PC50"},
                       {WKS.DEPTID, 2},
                       {WKS.DEPTNAME, "Library"},
                       {WKS.CUSTID, 1},
                       {WKS.CUSTNAME, "Ada Moss"}});
        // Ada belongs to Finance, so this profile and PC50 lie outside her own department. They
        // let the rename show what becomes of rows that disagree with her record.
        put(FILECSPF, {{CPF.CNAME, "Ada Moss"}, {CPF.CNUM, 1}, {CPF.SYSID, 2}, {CPF.DNUM, 2}, {CPF.DNAME, "Library"}});
    }

    // The department's form opened from its list, and its Customers.
    WindowHandle open_customers(int department_row) {
        // The row is a position in the list's name order: 1 is Finance and 2 is Library on the
        // fixture's departments.
        driver.start(UPDDEPTS);
        auto departments = driver.window("Update Department Master Database");
        departments.select_row(List, department_row);
        departments.press(3);  // &View
        driver.window("Update System Department Master").press(3);  // Customers
        return driver.window(kList);
    }
    // A double click on a row opens the form for that customer. With Finance's list, row 1 is Ada
    // Moss and row 2 is Cy Young.
    WindowHandle change(WindowHandle& list, int row) {
        list.double_click_row(List, row);
        return driver.window(kForm);
    }
    // What Ada's rows carry, table by table.
    std::string copies(const std::string& name) {
        // The name goes between the quotes as it stands, so it must not contain an apostrophe.
        const std::string n = "'" + name + "'";
        std::string s;
        // Each query gives one bracket, with columns split by "/" and rows by a space. A query
        // without rows gives "[]", while a count gives "[0]". FILECSDB itself is not among them,
        // so changes to the master record must be checked separately.
        for (const std::string q :
             {"SELECT CUSTID, CPHONE, DEPTID FROM FILECSRV WHERE CUSTNAME=", "SELECT CUSTID FROM FILECSPT WHERE CUSTNAME=",
              "SELECT CUSTID FROM FILERQST WHERE CUSTNAME=", "SELECT CPHONE, DNUM FROM FILEPRSM WHERE CNAME=",
              "SELECT ASSETID, CUSTID, DEPTID FROM FILEWKST WHERE CUSTNAME=",
              "SELECT count(*) FROM FILEPRTR WHERE CUSTNAME=", "SELECT count(*) FROM FILEMODM WHERE CUSTNAME=",
              "SELECT count(*) FROM FILEMNTR WHERE CUSTNAME=", "SELECT count(*) FROM FILEDEVC WHERE CUSTNAME=",
              "SELECT CNUM, DNUM FROM FILEHBAS WHERE CNAME=", "SELECT SYSID, DNUM FROM FILECSPF WHERE CNAME=",
              "SELECT DNUM FROM FILECSAS WHERE CNAME=", "SELECT CNUM FROM FILEIPAD WHERE CNAME=",
              "SELECT CNUM FROM FILEINAS WHERE CNAME="})
            s += "[" + sql(q + n + " ORDER BY 1") + "]";
        // The cache is read through its own helper and forms the fifteenth and last bracket. Its
        // columns are number, phone, fax and extension.
        return s + "[" + cache("SELECT CNUM, CPHONE, CFAX, CEXTEND FROM FILECUST WHERE CNAME=" + n) + "]";
    }
};

TEST_F(Customers, TheListShowsTheDepartmentsCustomersInNameOrderWithoutSelect) {
    auto list = open_customers(1);
    EXPECT_EQ(list.rows(List), 2);
    EXPECT_EQ(list.cell(List, 1, 1), "Ada Moss");
    EXPECT_EQ(list.cell(List, 2, 1), "Cy Young");
    EXPECT_EQ(list.cell(List, 1, 2), "(000)555-1001");
    EXPECT_TRUE(list.control(Select).def.hidden);
    EXPECT_TRUE(list.control(Select).def.disabled);
    // The popup has to agree with the buttons: Change can be chosen, while Select is listed but
    // disabled, just as its button is hidden and disabled.
    list.right_click_row(List, 2);
    auto popup = driver.answer_popup(0);
    ASSERT_EQ(popup.items.size(), 5u);
    EXPECT_EQ(popup.items[1].text, "&Change");
    EXPECT_TRUE(popup.items[1].enabled);
    EXPECT_EQ(popup.items[4].text, "&Select");
    EXPECT_FALSE(popup.items[4].enabled);
    auto form = change(list, 2);
    EXPECT_EQ(form.text(Name), "Cy Young");
    // Opening the form also sets these program-wide names, here from row 2.
    EXPECT_EQ(CUSTNAME.str(), "Cy Young");
    EXPECT_EQ(DEPTNAME.str(), "Finance");
}

// Row 2 is Library, whose address and account number the form must offer before anything is typed.
TEST_F(Customers, ANewCustomerTakesItsDepartmentsAddressAndJoinsTheCache) {
    auto list = open_customers(2);
    list.press(Insert);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Address), "2 Hill Road");
    EXPECT_EQ(form.text(City), "Springfield");
    // The account is shown right-aligned in ten columns, so 9002 has six blanks before it. The
    // table holds the bare number, as the query after Save shows.
    EXPECT_EQ(form.text(Account), "      9002");
    EXPECT_TRUE(form.control(Address).def.readonly);
    // Nothing follows the slash because the name is still blank. The row already exists at this
    // point, so Save fills it in and Exit has to remove it.
    EXPECT_EQ(sql("SELECT CNUM, CNAME FROM FILECSDB WHERE CNUM=4"), "4/");  // numbered at opening
    form.type(Name, "Dee Kay");
    form.type(Phone, "5550001234");
    form.type(Ext, "42");
    form.type(Fax, "5550005678");
    form.press(Save);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT CNUM, DNUM, DNAME, CADDR1, CZIP, CACCTNUM, CEXTEND, CFAX, USRID FROM FILECSDB "
                  "WHERE CNAME='Dee Kay'"),
              "4/2/Library/2 Hill Road/62703/9002/42/5550005678/BOSS");
    // The cache row appears with Save and must carry the same number, department and phones as the
    // master record.
    EXPECT_EQ(cache("SELECT CNUM, DNUM, CEXTEND, CFAX, CPHONE FROM FILECUST WHERE CNAME='Dee Kay'"),
              "4/2/42/5550005678/5550001234");
    // The list is refreshed after the save, and Dee Kay sorts after Ben Hale.
    EXPECT_EQ(list.cell(List, 2, 1), "Dee Kay");
}

TEST_F(Customers, ARepeatedNameIsRefusedAndLeavingRemovesTheNumberedRecord) {
    auto list = open_customers(1);
    list.press(Insert);
    auto form = driver.window(kForm);
    // A blank name is refused without a message box; the focus simply goes to the field.
    form.press(Save);  // no name
    EXPECT_EQ(form.focus(), Name);
    form.type(Name, "Ada Moss");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_EQ(box.text, "Adding this record creates a duplicate entry for the key:Name Key");
    // The refused name is cleared from the field and has not reached the numbered record, which
    // still has a blank name.
    EXPECT_EQ(form.text(Name), "");
    EXPECT_EQ(sql("SELECT CNAME FROM FILECSDB WHERE CNUM=4"), "");
    // The typed phone leaves the form with a change to lose, so Exit asks first. An insert left
    // untouched closes without a question, as the profile buttons' test relies on.
    form.type(Phone, "5550001111");
    form.press(Exit);
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
    EXPECT_FALSE(driver.has_window(kForm));
    // Rows are counted here because a blank name and an absent record would both read as an empty
    // string.
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSDB WHERE CNUM=4"), "0");
    EXPECT_EQ(cache("SELECT count(*) FROM FILECUST"), "2");
}

TEST_F(Customers, PastTheHighestShortNumberANewCustomerIsRefused) {
    // 32767 is the highest number a signed 16-bit field holds, so the next would be 32768. This
    // customer is Library's while the insert is made from Finance, which shows that numbering runs
    // across departments.
    put(FILECSDB, {{CDB.CNUM, 32767}, {CDB.CNAME, "Last"}, {CDB.DNUM, 2}});
    auto list = open_customers(1);
    list.press(Insert);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Customer Number Error");
    EXPECT_FALSE(driver.has_window(kForm));
    // Four are the three customers of the fixture and "Last", so the refusal added no row.
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSDB"), "4");
}

// A department that cannot be found primes nothing.
TEST_F(Customers, InADepartmentThatCannotBeFoundTheAddressStaysBlank) {
    // UPDCUSTM takes its department from DEPTHOLD, so the test sets it and calls the procedure
    // directly, without the department form. The fixture has no department 9.
    driver.start([] {
        DEPTHOLD = 9;
        UPDCUSTM();
    });
    driver.window(kList).press(Insert);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Address), "");
    EXPECT_EQ(form.text(Account), "         0");
    // The new record keeps the number it was given, 9, with a blank department name.
    EXPECT_EQ(sql("SELECT DNUM, DNAME FROM FILECSDB WHERE CNUM=4"), "9/");
}

TEST_F(Customers, ARenameCarriesTheNameNumberPhoneAndDepartmentIntoEveryCopy) {
    // Ben's rows are kept as a baseline, to prove that the rename touches no other customer.
    const std::string ben = copies("Ben Hale");
    auto list = open_customers(1);
    auto form = change(list, 1);
    form.type(Name, "Ada Stone");
    form.type(Phone, "5550009999");
    form.press(Save);
    EXPECT_FALSE(driver.has_window(kForm));
    // Nothing is left under the old name: the four counted tables show 0 and the other brackets,
    // the cache's included, are empty.
    EXPECT_EQ(copies("Ada Moss"), "[][][][][][0][0][0][0][][][][][][]");
    // Calls and the rest carry the phone and department; PC50, in Library,
    // loses its customer; Ada's profile in Library is gone.
    EXPECT_EQ(copies("Ada Stone"), "[1/5550009999/1][1][1][5550009999/1][1/1/1][1][1][1][1][1/1][1/1][1][1][1]"
                                   "[1/5550009999/0/0]");
    // The workstation stays in department 2 with customer number 0 and a blank name; it does not
    // follow Ada to Finance.
    EXPECT_EQ(sql("SELECT CUSTID, CUSTNAME, DEPTID FROM FILEWKST WHERE ASSETID=50"), "0//2");
    EXPECT_EQ(copies("Ben Hale"), ben);
    EXPECT_EQ(list.cell(List, 1, 1), "Ada Stone");
}

TEST_F(Customers, ARenameRefusedBecauseAnotherStationChangedTheCustomerChangesNothing) {
    const std::string ada = copies("Ada Moss");
    auto list = open_customers(1);
    auto form = change(list, 1);
    form.type(Name, "Ada Stone");
    // The other station writes after the form has read the record. It alters an address that
    // copies() does not read, so the before and after strings can still be compared.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CDB.CNAME, "Ada Moss", CDB.CADDR1, "Elsewhere")), 0);
    form.press(Save);
    // The reason is told first, then the question whether to try again. Cancel returns to the open
    // form.
    EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    EXPECT_TRUE(driver.has_window(kForm));
    // Every copy, the cache's included, must be as before, so a refused master record leaves no
    // half-done rename behind.
    EXPECT_EQ(copies("Ada Moss"), ada);
    EXPECT_EQ(copies("Ada Stone"), "[][][][][][0][0][0][0][][][][][][]");
}

TEST_F(Customers, DeletePurgesTheCustomerAndItsCacheRow) {
    auto list = open_customers(1);
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT CNAME FROM FILECSDB ORDER BY CNUM"), "Ben Hale Cy Young");
    EXPECT_EQ(cache("SELECT CNAME FROM FILECUST"), "Ben Hale");
    // Call 11 has moved to the archive with today as its date, hence a difference of 0, and with a
    // closing time set.
    EXPECT_EQ(sql("SELECT CALLNUM, SDATE - " + std::to_string(today_) + ", CLSTIME > 0 FROM FILECLRV"), "11/0/1");
    EXPECT_EQ(sql("SELECT SUPNUM FROM FILECLPT"), "1");
    EXPECT_EQ(sql("SELECT REQNUM, STATNUM FROM FILECLRQ"), "1/1");
    // The lines still there belong to request 2; those of the archived request 1 are gone.
    EXPECT_EQ(sql("SELECT REQNUM FROM FILERRHW UNION ALL SELECT REQNUM FROM FILERRSW"), "2 2");
    // Both workstations survive without a customer, and each keeps its own department, 1 and 2.
    EXPECT_EQ(sql("SELECT ASSETID, CUSTID, DEPTID FROM FILEWKST WHERE CUSTNAME='' ORDER BY ASSETID"), "1/0/1 50/0/2");
    // Purchases untouched.
    EXPECT_EQ(copies("Ada Moss"), "[][][][0/1][][0][0][0][0][][][][][][]");
    EXPECT_EQ(sql("SELECT count(*) FROM FILEHBAS"), "1");
    EXPECT_EQ(list.rows(List), 1);
}

// The failed step's table is told first, then warning 18.
TEST_F(Customers, APurgeCutShortKeepsTheCustomerAndYesCompletesIt) {
    // Ticket 1 is already in the archive under another name, so archiving Ada's ticket 1 clashes.
    // The message nevertheless names FILECSPT, the table being purged.
    put(FILECLPT, {{CLP.SUPNUM, 1}, {CLP.CUSTNAME, "Someone"}});
    auto list = open_customers(1);
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    const auto failed = driver.answer_message(button::Ok);
    EXPECT_EQ(failed.title, "Process DELETE Error");
    EXPECT_NE(failed.text.find("deleting a record from the FILECSPT file"), std::string::npos) << failed.text;
    ASSERT_TRUE(driver.pending());
    EXPECT_EQ(driver.pending()->title, "Record Update Error");
    // The calls come before the tickets and stay archived when the later step fails. The ticket,
    // the customer and her cache row remain, so the purge can be taken up again.
    EXPECT_EQ(sql("SELECT count(*) FROM FILECLRV"), "1");
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSPT WHERE CUSTNAME='Ada Moss'"), "1");
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSDB WHERE CNAME='Ada Moss'"), "1");
    EXPECT_EQ(cache("SELECT count(*) FROM FILECUST WHERE CNAME='Ada Moss'"), "1");
    sql("DELETE FROM FILECLPT");
    // With the clash removed, Yes runs the purge again to its end. The one ticket left in FILECSPT
    // is another customer's.
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSPT"), "1");
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSDB WHERE CNAME='Ada Moss'"), "0");
    EXPECT_EQ(cache("SELECT count(*) FROM FILECUST WHERE CNAME='Ada Moss'"), "0");
}

// A purge step the database refuses names its table and the database's
// own words, as the asset forms do.
TEST_F(Customers, AFailedPurgeStepTellsTheDatabasesReason) {
    // The trigger makes SQLite abort the delete of Ada's FILECSAS row. 1811 is SQLite's extended
    // code for a constraint raised by a trigger.
    sql("CREATE TRIGGER held BEFORE DELETE ON FILECSAS BEGIN SELECT RAISE(ABORT, 'injected'); END");
    auto list = open_customers(1);
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    const auto failed = driver.answer_message(button::Ok);
    EXPECT_EQ(failed.title, "Process DELETE Error");
    EXPECT_NE(failed.text.find("from the FILECSAS file.  Error: Database error: injected (1811)"), std::string::npos)
        << failed.text;
    // No gives up the delete without a further message, and the customer's record stays.
    EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT count(*) FROM FILECSDB WHERE CNAME='Ada Moss'"), "1");
}

TEST_F(Customers, TheProfileButtonsBeepOnAnInsertAndOtherwiseHandOverTheCustomer) {
    auto list = open_customers(1);
    list.press(Insert);
    auto form = driver.window(kForm);
    // The beep count runs on through the test, so the two refused presses are measured against
    // this value.
    const int beeps = driver.beeps();
    form.press(Systems);
    form.press(Assets);
    EXPECT_EQ(driver.beeps(), beeps + 2);
    EXPECT_FALSE(driver.pending());
    form.press(Exit);
    // Cy is at row 2 again only because Exit removed the unsaved record; its blank name would have
    // sorted first.
    form = change(list, 2);
    form.press(Systems);
    driver.window("Customer System Profiles").press(6);  // Close
    EXPECT_EQ(CUSTNAME.str(), "Cy Young");
    EXPECT_EQ(CUSTNUM, 3);
    form.press(Assets);
    auto profile = driver.window("Customer Assets Profiles");
    EXPECT_EQ(profile.text(2), "Cy Young");
    EXPECT_EQ(profile.text(4), "Finance");
    // Assets hands over the department as well as the customer, and the profile window shows both.
    EXPECT_EQ(DEPTNAME.str(), "Finance");
    EXPECT_EQ(DEPTNUM, 1);
    profile.close();
    EXPECT_FALSE(driver.pending());
}

// The hold is program-wide: Library's "Customers" while Finance's list is
// open sets it, opens nothing, and Finance's list keeps its department.
TEST_F(Customers, TheListKeepsItsDepartmentWhenAnotherDepartmentsCustomersIsRefused) {
    auto list = open_customers(1);
    // The second department form runs on a thread of its own beside the open list. FORMDEPT works
    // on the record in the table's buffer, so department 2 is read and the request set before the
    // call.
    rt::start([] {
        rt::table(FILEDEPT).clear();
        DEP->DNUM = 2;
        rt::table(FILEDEPT).get(DEP_DP_KEY);
        GLOBALREQUEST = request::Change;
        FORMDEPT();
    });
    driver.run();
    auto library = driver.active();
    EXPECT_EQ(library.text(5), "Library");
    library.press(3);  // Customers
    EXPECT_EQ(DEPTHOLD, 2);
    const auto titles = driver.titles();
    // One window with this title means that the second press opened no other list.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), kList), 1);
    list.press(Insert);
    auto form = driver.window(kForm);
    form.type(Name, "Eve Finch");
    form.press(Save);
    // DEPTHOLD is 2 by now, yet the record is saved under 1, so the list must work from the
    // department it was opened with.
    EXPECT_EQ(sql("SELECT DNUM, DNAME FROM FILECSDB WHERE CNAME='Eve Finch'"), "1/Finance");
    EXPECT_EQ(list.rows(List), 3);
}

}  // namespace
