// The department master: UPDDEPTS and FORMDEPT driven as a person does, on
// the two departments of the masters' fixture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masters/customers.h"
#include "masters/upddepts.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/services/cascade.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/assets/masters_fixture.h"

namespace {

namespace button = rt::button;
using rt::testing::WindowHandle;

// Control numbers on the department list. Those on the next line belong to the form, so 3 is View
// here and Customers there.
constexpr int List = 1, Insert = 2, View = 3, Delete = 4;
constexpr int Save = 1, Exit = 2, Customers = 3, Assets = 4, Name = 5, Phone = 17;
constexpr const char* kList = "Update Department Master Database";
constexpr const char* kForm = "Update System Department Master";

using mastersfix::put;

// Two ways lead to the form: open_list goes through the program's own list, which views a
// department read-only, and open_editable calls the form in which a department can be changed. The
// tests then compare dependents() and single queries before and after, and count the cascade's
// steps.
class Departments : public mastersfix::Masters {
protected:
    // Call 12 is 40000 days old, more than the 32767 a signed 16-bit field holds, so archiving it
    // has to limit the duration. System 3 differs from Finance in letter case alone and must come
    // through both purge and rename untouched.
    void SetUp() override {
        Masters::SetUp();
        // A second call of Finance's, open for longer than 16 bits of days.
        put(FILECSRV, {{CSR.CALLNUM, 12}, {CSR.DEPTID, 1}, {CSR.DEPTNAME, "Finance"}, {CSR.OPNDATE, today_ - 40000}});
        // A system whose primary department only resembles Finance's name.
        put(FILESYSM, {{SYS.SYSID, 3}, {SYS.SYSNAME, "SYS3"}, {SYS.PRIMDEPT, "FINANCE"}});
    }

    WindowHandle open_list() {
        driver.start(UPDDEPTS);
        return driver.window(kList);
    }
    // The editable form a second program declares, called on department d
    // as its list would.
    WindowHandle open_editable(int d) {
        // The department number is captured by value because the procedure runs on a thread the
        // driver starts. The form is given no number, so the record must be in the table's buffer,
        // and the request set, before run_form is called.
        driver.start([d] {
            rt::Table& t = rt::table(FILEDEPT);
            t.clear();
            DEP->DNUM = d;
            t.get(DEP_DP_KEY);
            t.watch();
            GLOBALREQUEST = request::Change;
            departments::run_form(departments::asset_form(true));
        });
        return driver.window(kForm);
    }
    // Everything the purge or the change writes, department by department.
    std::string dependents(int d) {
        // Seventeen brackets come out, one for each table: the first three are counts and the
        // others list names, so a table without rows gives "[]". FILESYSM is left out because it
        // refers to a department by name, not number; tests query it on their own.
        const std::string n = std::to_string(d);
        std::string s;
        for (const char* q :
             {"SELECT count(*) FROM FILECSRV WHERE DEPTID=", "SELECT count(*) FROM FILECSPT WHERE DEPTID=",
              "SELECT count(*) FROM FILERQST WHERE DEPTID=", "SELECT DNAME FROM FILEPRSM WHERE DNUM=",
              "SELECT DEPTNAME, CUSTNAME FROM FILEWKST WHERE DEPTID=", "SELECT DEPTNAME FROM FILEPRTR WHERE DEPTID=",
              "SELECT DEPTNAME FROM FILEMODM WHERE DEPTID=", "SELECT DEPTNAME FROM FILEMNTR WHERE DEPTID=",
              "SELECT DEPTNAME FROM FILEDEVC WHERE DEPTID=", "SELECT DEPTNAME, WKSID FROM FILESWWK WHERE DEPTID=",
              "SELECT DNAME FROM FILEHBAS WHERE DNUM=", "SELECT DNAME FROM FILECSPF WHERE DNUM=",
              "SELECT DNAME FROM FILECSAS WHERE DNUM=", "SELECT DNAME FROM FILEDPAS WHERE DNUM=",
              "SELECT DNAME FROM FILECSDB WHERE DNUM=", "SELECT DNAME FROM FILEIPAD WHERE DNUM=",
              "SELECT DNAME FROM FILEINAS WHERE DNUM="})
            s += "[" + sql(q + n) + "]";
        return s;
    }
};

TEST_F(Departments, TheListViewsADepartmentReadOnlyAndSavingItUnchangedRunsNoCascade) {
    auto list = open_list();
    EXPECT_EQ(list.cell(List, 1, 1), "Finance");
    EXPECT_EQ(list.cell(List, 2, 1), "Library");
    EXPECT_EQ(list.cell(List, 1, 2), "Head Finance");
    EXPECT_EQ(list.cell(List, 1, 7), "(000)555-0001");
    EXPECT_TRUE(list.control(Insert).def.hidden);
    EXPECT_TRUE(list.control(Delete).def.hidden);
    EXPECT_EQ(list.control(View).def.text, "&View");
    EXPECT_EQ(list.control(List).def.tip, "Browsing Department Master");
    // The version and the user date change when the record is written, so they can show whether a
    // plain view wrote anything.
    const std::string before = sql("SELECT _ver, USRDATE FROM FILEDEPT WHERE DNUM=1");
    // The list of shown steps keeps growing, so tests note its size first and look at the
    // difference.
    const std::size_t shown = cascade::shown_steps().size();
    list.press(View);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Name), "Finance");
    // The fields from 5 to 25 carry odd numbers; a failure prints the number of the one concerned.
    for (int c : {5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25}) EXPECT_TRUE(form.control(c).def.readonly) << c;
    form.press(Save);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(cascade::shown_steps().size(), shown);
    // A view writes nothing.
    EXPECT_EQ(sql("SELECT _ver, USRDATE FROM FILEDEPT WHERE DNUM=1"), "1/0");
    EXPECT_EQ(before, "1/0");
}

TEST_F(Departments, AnInsertIsNumberedShownNeverSavedAndRemovedWhenLeft) {
    auto list = open_list();
    const int beeps = driver.beeps();
    list.key(List, rt::key::Insert);
    auto form = driver.window(kForm);
    // The record is added as the form opens, numbered one above the highest, 2, and before any
    // name is entered.
    EXPECT_EQ(sql("SELECT DNUM FROM FILEDEPT ORDER BY DNUM"), "1 2 3");
    form.press(Save);  // the name is blank
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), Name);
    EXPECT_EQ(driver.notice(), "Name: a department needs a name");
    // The buttons refuse to open their windows until the record is saved. Each gives a beep and a
    // notice in place of a message box.
    form.press(Customers);
    EXPECT_EQ(driver.notice(), "Customers: save the new record first");
    form.press(Assets);
    EXPECT_EQ(driver.notice(), "Assets: save the new record first");
    // Three beeps: one for the blank name at Save, one for Customers and one for Assets.
    EXPECT_EQ(driver.beeps(), beeps + 3);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(DEPTHOLD, 3);  // set on any press of Customers, as its list would read it
    // Assets was refused before it handed over the department, so this number is still 0.
    EXPECT_EQ(DEPTNUM, 0);
    // Nothing was typed, so Exit asks no question, and the record added at opening is removed.
    form.press(Exit);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT DNUM FROM FILEDEPT ORDER BY DNUM"), "1 2");
}

TEST_F(Departments, PastTheHighestShortNumberANewDepartmentIsRefusedAndNothingAdded) {
    // With 32767 taken, the next number would not fit a signed 16-bit field. The check comes
    // before the record is added, so the count stays at the fixture's two departments and this
    // one.
    put(FILEDEPT, {{DEP.DNUM, 32767}, {DEP.DNAME, "Top"}});
    auto list = open_list();
    list.key(List, rt::key::Insert);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Department Number Error");
    EXPECT_EQ(box.text, "The department cannot be added: department numbers go no higher than 32767.");
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT count(*) FROM FILEDEPT"), "3");
}

TEST_F(Departments, CustomersAndAssetsHandTheDepartmentToTheirProcedures) {
    auto list = open_list();
    list.select_row(List, 2);
    list.press(View);
    auto form = driver.window(kForm);
    form.press(Customers);
    auto customers = driver.window("Customer Master");
    // The customer list has its own thread, which leaves the department form usable: Assets is
    // pressed next while the list is still open.
    EXPECT_NE(customers.thread(), form.thread());
    EXPECT_EQ(customers.cell(1, 1, 1), "Ben Hale");
    EXPECT_EQ(DEPTHOLD, 2);
    form.press(Assets);
    auto profile = driver.window("Department Assets Profiles");
    EXPECT_NE(profile.thread(), form.thread());
    EXPECT_EQ(profile.text(2), "Library");
    // The count is shown right-aligned in six columns, so 1 has five blanks before it.
    EXPECT_EQ(profile.text(6), "     1");  // the department's one workstation, counted and stored
    // Opening the profile has also written the counts to FILEDPAS, one for each of the five kinds
    // of asset.
    EXPECT_EQ(sql("SELECT COUNTWKS, COUNTMTR, COUNTPRT, COUNTMOD, COUNTDEV FROM FILEDPAS WHERE DNUM = 2"),
              "1/1/1/1/1");
    EXPECT_EQ(DEPTNAME.str(), "Library");
    EXPECT_EQ(DEPTNUM, 2);
    EXPECT_TRUE(form.usable());
    profile.close();
    EXPECT_FALSE(driver.pending());
}

TEST_F(Departments, DeleteAsksThenPurgesEveryTableThatCopiesTheDepartment) {
    // Library's rows serve as a baseline: the purge of Finance must leave them exactly as they
    // are.
    const std::string library = dependents(2);
    auto list = open_list();
    list.key(List, rt::key::Delete);
    // Cancel comes first, to show that the question stands before any work: no department is gone
    // and no call is archived.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Confirm Delete");
    EXPECT_EQ(sql("SELECT count(*) FROM FILEDEPT"), "2");
    EXPECT_EQ(sql("SELECT count(*) FROM FILECLRV"), "0");

    const std::size_t shown = cascade::shown_steps().size();
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(list.cell(List, 1, 1), "Library");
    EXPECT_EQ(sql("SELECT DNAME FROM FILEDEPT"), "Library");
    // Calls archived today, the old one with the most days 16 bits hold;
    // the ticket likewise; the request with status 1 and without its lines.
    EXPECT_EQ(sql("SELECT CALLNUM, SDATE - " + std::to_string(today_) +
                  ", CDURAT, CLSTIME > 0, STATUS, PROBDESC FROM FILECLRV ORDER BY CALLNUM"),
              "11/0/5/1/Open/No sound 12/0/32767/1//");
    EXPECT_EQ(sql("SELECT SUPNUM, CDURAT, CLSTIME > 0 FROM FILECLPT"), "1/3/1");
    EXPECT_EQ(sql("SELECT REQNUM, STATNUM, CDURAT FROM FILECLRQ"), "1/1/2");
    // The lines left are those of request 2; request 1 went to the archive without its own.
    EXPECT_EQ(sql("SELECT REQNUM FROM FILERRHW UNION ALL SELECT REQNUM FROM FILERRSW"), "2 2");
    // The one bracket still filled is FILEPRSM's: purchases keep the name of the deleted
    // department.
    EXPECT_EQ(dependents(1), "[0][0][0][Finance][][][][][][][][][][][][][]");
    // The workstation itself stays but loses both department and customer, since Finance's
    // customers are deleted too.
    EXPECT_EQ(sql("SELECT CUSTID, CUSTNAME, DEPTID, DEPTNAME FROM FILEWKST WHERE ASSETID=1"), "0//0/");
    // In each of these tables one asset is now assigned to nobody. The table name is printed on
    // failure because the loop shares one check.
    for (const char* t : {"FILEPRTR", "FILEMODM", "FILEMNTR", "FILEDEVC"})
        EXPECT_EQ(sql(std::string("SELECT count(*) FROM ") + t + " WHERE DEPTID=0 AND CUSTNAME=''"), "1") << t;
    // The software row is kept as well, but is cut loose from its workstation as well as its
    // department.
    EXPECT_EQ(sql("SELECT WKSID, WKSNAME, DEPTID FROM FILESWWK WHERE ASSETID=1"), "0//0");
    // The primary department is matched exactly: system 1 is cleared, while FINANCE in capitals
    // stays.
    EXPECT_EQ(sql("SELECT SYSID, PRIMDEPT FROM FILESYSM ORDER BY SYSID"), "1/ 2/Library 3/FINANCE");
    // Here only the department is blanked and the customer's name stays, unlike on the
    // workstation. FILEIPAD is treated the same way further down.
    EXPECT_EQ(sql("SELECT DNUM, DNAME, CNAME FROM FILEHBAS WHERE ASSETID=1"), "0//Ada Moss");
    EXPECT_EQ(sql("SELECT CNAME FROM FILECSPF UNION ALL SELECT CNAME FROM FILECSAS"), "Ben Hale Ben Hale");
    EXPECT_EQ(sql("SELECT DNAME FROM FILEDPAS"), "Library");
    EXPECT_EQ(sql("SELECT CNAME FROM FILECSDB"), "Ben Hale");
    // The cache must lose Finance's customers along with FILECSDB, or it would still offer
    // customers that no longer exist.
    EXPECT_EQ(cache("SELECT CNAME FROM FILECUST"), "Ben Hale");
    EXPECT_EQ(sql("SELECT DNUM, DNAME, CNAME FROM FILEIPAD WHERE IPADDRESS=1"), "0//Ada Moss");
    EXPECT_EQ(sql("SELECT DNUM, DNAME FROM FILEINAS WHERE INASSET=1"), "0/");
    EXPECT_EQ(sql("SELECT DNUM, DNAME FROM FILEPRSM ORDER BY PRNUM"), "1/Finance 2/Library");
    EXPECT_EQ(dependents(2), library);
    // Copies the steps shown since the count was taken, so that they can be checked by position.
    // The cast is there because iterators are moved by a signed distance.
    const std::vector<std::string> steps(cascade::shown_steps().begin() + static_cast<std::ptrdiff_t>(shown),
                                         cascade::shown_steps().end());
    EXPECT_EQ(steps.size(), 18u);
    EXPECT_EQ(steps.front(), "Change Help Desk Database");
    EXPECT_EQ(steps[8], "Change Workstation Software Database");
    EXPECT_EQ(steps.back(), "Delete Active Customers");
}

TEST_F(Departments, ADepartmentWithoutDependentsStillPassesThroughEveryStep) {
    put(FILEDEPT, {{DEP.DNUM, 3}, {DEP.DNAME, "Annex"}});
    const std::size_t shown = cascade::shown_steps().size();
    auto list = open_list();
    // Annex sorts before Finance and Library, so it is at row 1 although its number is 3.
    list.select_row(List, 1);
    EXPECT_EQ(list.cell(List, 1, 1), "Annex");
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    // The same eighteen steps as for Finance: a step is shown whether or not its table has rows
    // for the department.
    EXPECT_EQ(cascade::shown_steps().size() - shown, 18u);
    bool progress = false;
    // The progress window has closed by now, so it is looked for among the windows opened during
    // the test. Its position is optional and is checked before the width is read.
    for (const rt::WindowDef& w : driver.opened_windows())
        if (w.title == "Processing Request" && w.at && w.at->w == 180) progress = true;
    EXPECT_TRUE(progress);
    EXPECT_EQ(sql("SELECT DNAME FROM FILEDEPT ORDER BY DNUM"), "Finance Library");
}

// The archive already holds Finance's second call: the first is archived,
// the second stays open, the department stays. The failed step's table is
// told first; with the clash gone, Yes to warning 18 completes the purge.
TEST_F(Departments, AnArchiveFailureMidwayLosesNothingAndYesFinishesThePurge) {
    // Call 12 is taken in the archive. Call 11 is handled before it and goes through, so the
    // failure falls in the middle of the first table.
    put(FILECLRV, {{CLV.CALLNUM, 12}, {CLV.CUSTNAME, "Someone"}});
    auto list = open_list();
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    const auto failed = driver.answer_message(button::Ok);
    EXPECT_EQ(failed.title, "Process DELETE Error");
    EXPECT_NE(failed.text.find("deleting a record from the FILECSRV file"), std::string::npos) << failed.text;
    auto box = driver.pending();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, "Record Update Error");
    // Call 11 has left the open calls, 12 is still there, and 21 is Library's. A call whose
    // archiving fails is not deleted.
    EXPECT_EQ(sql("SELECT CALLNUM FROM FILECSRV ORDER BY CALLNUM"), "12 21");
    EXPECT_EQ(sql("SELECT CALLNUM, CUSTNAME FROM FILECLRV ORDER BY CALLNUM"), "11/Ada Moss 12/Someone");
    EXPECT_EQ(sql("SELECT count(*) FROM FILEDEPT WHERE DNUM=1"), "1");
    // Removes just the row in the way; call 11, archived before the failure, must stay.
    sql("DELETE FROM FILECLRV WHERE CUSTNAME='Someone'");
    // Yes runs the purge again. Call 11 is no longer among the open calls, so it is not archived
    // twice.
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT CALLNUM FROM FILECSRV"), "21");
    EXPECT_EQ(sql("SELECT CALLNUM FROM FILECLRV ORDER BY CALLNUM"), "11 12");
    EXPECT_EQ(sql("SELECT DNAME FROM FILEDEPT"), "Library");
    EXPECT_EQ(sql("SELECT count(*) FROM FILEWKST WHERE DEPTID=1"), "0");
}

// A purge step the database refuses names its table and the database's
// own words, as the asset forms do.
TEST_F(Departments, AFailedPurgeStepTellsTheDatabasesReason) {
    // The trigger refuses to delete Finance's FILEDPAS row, with 1811 as SQLite's code for a
    // constraint raised by a trigger. The message must pass on both the text and the code.
    sql("CREATE TRIGGER held BEFORE DELETE ON FILEDPAS BEGIN SELECT RAISE(ABORT, 'injected'); END");
    auto list = open_list();
    list.key(List, rt::key::Delete);
    driver.answer_message(button::Ok);
    const auto failed = driver.answer_message(button::Ok);
    EXPECT_EQ(failed.title, "Process DELETE Error");
    EXPECT_NE(failed.text.find("from the FILEDPAS file.  Error: Database error: injected (1811)"), std::string::npos)
        << failed.text;
    // No abandons the delete. The department's own record is still there, so the delete can be
    // started again later.
    EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT count(*) FROM FILEDEPT WHERE DNUM=1"), "1");
}

TEST_F(Departments, ARenameCarriesTheNewNameAndPhoneIntoEveryCopy) {
    const std::string library = dependents(2);
    auto form = open_editable(1);
    form.type(Name, "Treasury");
    form.type(Phone, "5550009999");
    const std::size_t shown = cascade::shown_steps().size();
    form.press(Save);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT DNAME, DPHONE, USRID FROM FILEDEPT WHERE DNUM=1"), "Treasury/5550009999/BOSS");
    // Unlike the purge, a rename also reaches FILEPRSM. The counts stay at two calls, one ticket
    // and one request, and the workstation keeps its customer's name.
    EXPECT_EQ(dependents(1), "[2][1][1][Treasury][Treasury/Ada Moss][Treasury][Treasury][Treasury][Treasury]"
                             "[Treasury/PC1][Treasury][Treasury][Treasury][Treasury][Treasury][Treasury][Treasury]");
    // These three tables also copy the phone. DISTINCT folds equal rows together, so a single
    // result proves that both calls, 11 and 12, were changed.
    for (const char* t : {"FILECSRV", "FILECSPT", "FILERQST"})
        EXPECT_EQ(sql(std::string("SELECT DISTINCT DEPTNAME, DPHONE FROM ") + t + " WHERE DEPTID=1"),
                  "Treasury/5550009999")
            << t;
    EXPECT_EQ(sql("SELECT SYSID, PRIMDEPT FROM FILESYSM ORDER BY SYSID"), "1/Treasury 2/Library 3/FINANCE");
    EXPECT_EQ(cache("SELECT DNAME FROM FILECUST ORDER BY CNUM"), "Finance Library");  // not the cache
    EXPECT_EQ(dependents(2), library);
    EXPECT_EQ(cascade::shown_steps().size() - shown, 18u);
    // In a change this step is the tenth, at index 9; in the delete the workstation software comes
    // ninth, at index 8.
    EXPECT_EQ(cascade::shown_steps()[shown + 9], "Change Workstation Softare Database");
}

// Another station changed the department after the form read it: the
// department's write fails, the cascade rolls back with it.
TEST_F(Departments, AChangeByAnotherStationRollsTheCascadeBackAndCancelKeepsTheForm) {
    // Both baselines are needed, since dependents() does not cover the systems' primary
    // department.
    const std::string finance = dependents(1), systems = sql("SELECT PRIMDEPT FROM FILESYSM ORDER BY SYSID");
    auto form = open_editable(1);
    form.type(Name, "Treasury");
    // The other station changes the contact, which is copied into none of the compared tables. Any
    // difference found later would therefore come from the cascade.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(DEP.DNAME, "Finance", DEP.DCONTACT, "Someone Else")), 0);
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    // Cancel declines another try and leaves the form open with what was typed.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    EXPECT_TRUE(driver.has_window(kForm));
    EXPECT_EQ(dependents(1), finance);
    EXPECT_EQ(sql("SELECT PRIMDEPT FROM FILESYSM ORDER BY SYSID"), systems);
    // The other station's contact stands and the old name is kept, so the refused save has
    // overwritten nothing.
    EXPECT_EQ(sql("SELECT DNAME, DCONTACT FROM FILEDEPT WHERE DNUM=1"), "Finance/Someone Else");
}

}  // namespace
