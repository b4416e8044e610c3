// The customer and department asset profiles and their lists, on the
// masters' fixture: Finance (1) and Library (2), Ada Moss (1, Finance) and
// Ben Hale (2, Library), each customer with one asset of every kind and a
// profile row, each department with its profile row. Another station is a
// separate process (ri_peer).
#include <filesystem>
#include <functional>
#include <string>

#include "asset_forms/asset_profiles.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/ui/browse.h"
#include "programs/vlmadmin/choices.h"
#include "programs/vlmdespt/choices.h"
#include "programs/vlmservc/choices.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "tests/assets/masters_fixture.h"

namespace {

namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

// The tests look windows up by these titles, and two open profiles of one kind share a title, so a
// title alone cannot tell them apart.
constexpr const char* kCustomer = "Customer Assets Profiles";
constexpr const char* kDepartment = "Department Assets Profiles";
constexpr const char* kWorkstations = "Update Workstation Profiles";
// FORMCSAS: the list buttons and their counts, OK, Exit.
constexpr int CWks = 6, CWksCount = 7, CMtr = 8, CMod = 10, CPrt = 12, CDev = 14, CExit = 18;
// FORMDPAS.
constexpr int DName = 2, DWks = 5, DWksCount = 6, DExit = 16;
// Control numbers inside a list window. The loop over the five customer lists uses the same List
// number for each of them.
constexpr int List = 1, Delete = 4;

// Flattens a popup menu so that one comparison checks text, order and state together: items are
// joined by | and a disabled one gets a leading ~. An enabled &Insert followed by a disabled &View
// gives "&Insert|~&View".
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) s += (s.empty() ? "" : "|") + std::string(item.enabled ? "" : "~") + item.text;
    return s;
}

// Strips blanks from both ends, as the count controls are compared without their padding. For a
// string of blanks the first erase removes everything; the second then starts at npos + 1, which
// is 0, and is valid on the empty string.
std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// Adds two users to the masters' fixture, BOSS with the supervisor flag and CLERK without it, and
// the helpers that open a profile and read back its counts.
class AssetProfiles : public mastersfix::Masters {
protected:
    // The base runs first because the user rows go into its data. FILEUSER stays in use until
    // TearDown, which releases it before the base cleans up.
    void SetUp() override {
        Masters::SetUp();
        ui::reset_open_counts();
        services::take_use(FILEUSER);
        rt::Table& u = rt::table(FILEUSER);
        for (auto [id, flag] : {std::pair{"BOSS", "1"}, std::pair{"CLERK", "0"}}) {
            // USR is filled in place and then added, so it is cleared before each user to keep
            // BOSS's values out of CLERK's row.
            u.clear();
            USR->USERID = id;
            USR->SPRGRP = flag;
            u.add();
        }
    }
    void TearDown() override {
        services::release_use(FILEUSER);
        Masters::TearDown();
    }

    // A profile as the master forms start it: the context, then the profile
    // on a thread of its own (`beside`: while other windows stay open).
    Handle customer(int number, const std::string& name, int dept, const std::string& dname, bool beside = false) {
        auto run = [this, number, name, dept, dname] {
            // The global is 16 bits wide, so the cast drops the higher bits: 40000 arrives as
            // 40000 - 65536 = -25536.
            CUSTNUM = static_cast<std::int16_t>(number);
            CUSTNAME = name;
            DEPTNUM = static_cast<std::int16_t>(dept);
            DEPTNAME = dname;
            FORMCSAS();
            // Runs after the form has returned, so a test can check response only once the window
            // is closed. Until then it keeps its earlier value, at first -1; with two profiles
            // open, the last one to close sets it.
            response = GLOBALRESPONSE;
        };
        return start(run, beside, kCustomer);
    }
    Handle department(int number, bool beside = false) {
        // Sets the number alone, unlike customer(): the department form takes the name it shows
        // from the profile row, not from the caller.
        auto run = [this, number] {
            DEPTNUM = static_cast<std::int16_t>(number);
            FORMDPAS();
            response = GLOBALRESPONSE;
        };
        return start(run, beside, kDepartment);
    }
    // Without `beside`, the driver starts the profile and the window is found by its title. With
    // it, the profile gets a further thread, the driver runs until that has opened its window, and
    // the active window is returned; the title is not used there, since an older window may carry
    // the same one.
    Handle start(const std::function<void()>& run, bool beside, const char* title) {
        if (beside) {
            rt::start(run);
            driver.run();
            return driver.active();
        }
        driver.start(run);
        return driver.window(title);
    }
    // Reads the five stored counts of one profile row as "2/1/1/1/1". The order is workstations,
    // monitors, printers, modems, devices, which differs from the order of the buttons on the
    // customer form, where modems come before printers.
    std::string counts(const char* table, const char* number, int n) {
        return sql(std::string("SELECT COUNTWKS, COUNTMTR, COUNTPRT, COUNTMOD, COUNTDEV FROM ") + table + " WHERE " +
                   number + " = " + std::to_string(n));
    }
    // Joins one column of the list from top to bottom with commas, so a comparison checks both the
    // rows and their sort order. An empty list gives an empty string.
    static std::string column(Handle& w, int c = 1) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : ",") + w.cell(List, r, c);
        return s;
    }

    std::int32_t response = -1;
};

TEST_F(AssetProfiles, ACustomerWithNoAssetsCountsZeroAndItsListsAreEmpty) {
    // The row starts with stale counts, 9 and 4, while customer 7 owns no assets. The zeros read
    // below therefore prove that opening the profile counted again and stored the result.
    mastersfix::put(FILECSAS,
                    {{CAS.CNUM, 7}, {CAS.CNAME, "Di Vale"}, {CAS.DNUM, 1}, {CAS.COUNTWKS, 9}, {CAS.COUNTDEV, 4}});
    auto p = customer(7, "Di Vale", 1, "Finance");
    EXPECT_EQ(counts("FILECSAS", "CNUM", 7), "0/0/0/0/0");
    EXPECT_EQ(trimmed(p.text(CWksCount)), "0");
    struct Case {
        int button;
        const char* title;
    };
    for (const Case& c :
         {Case{CWks, kWorkstations}, Case{CMtr, "Update Monitor Assets"}, Case{CMod, "Update Modem Profiles"},
          Case{CPrt, "Update Printer Profiles"}, Case{CDev, "Update Device Profiles"}}) {
        SCOPED_TRACE(c.title);
        p.press(c.button);
        auto list = driver.window(c.title);
        EXPECT_EQ(list.rows(List), 0);
        list.right_click_row(List, 0);
        EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|~&View|~&Delete");
        // With no row to act on, the Delete key must do nothing, not even ask. Insert, though
        // enabled in the popup, ends in a single message, and no form is left open.
        list.key(List, rt::key::Delete);
        EXPECT_FALSE(driver.pending());
        list.key(List, rt::key::Insert);
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Invalid Request");
        list.close();
        EXPECT_FALSE(driver.pending());
    }
    p.press(CExit);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Cancelled);
}

TEST_F(AssetProfiles, WithoutAProfileRowTheCountsAreShownAndNothingIsStored) {
    sql("DELETE FROM FILECSAS WHERE CNUM = 1");
    // The whole table is kept as text, taken after the delete, so a row added or altered by the
    // profile would show in the comparison at the end.
    const std::string others = sql("SELECT * FROM FILECSAS");
    auto p = customer(1, "Ada Moss", 1, "Finance");
    // The shown count comes from the asset rows, so it is 1 although the profile row is gone.
    EXPECT_EQ(trimmed(p.text(CWksCount)), "1");
    p.press(CWks);
    auto list = driver.window(kWorkstations);
    EXPECT_EQ(column(list), "PC1");
    list.close();
    p.press(CExit);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT * FROM FILECSAS"), others);

    sql("DELETE FROM FILEDPAS WHERE DNUM = 2");
    const std::string departments = sql("SELECT * FROM FILEDPAS");
    auto d = department(2);
    // The name is blank because the row that would supply it was deleted, yet the workstation is
    // still counted.
    EXPECT_EQ(d.text(DName), "");
    EXPECT_EQ(trimmed(d.text(DWksCount)), "1");
    d.press(DExit);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Cancelled);
    EXPECT_EQ(sql("SELECT * FROM FILEDPAS"), departments);
}

TEST_F(AssetProfiles, OnlyASupervisorDeletesAndTheCountFollowsTheDelete) {
    auto p = customer(1, "Ada Moss", 1, "Finance");
    p.press(CWks);
    auto list = driver.window(kWorkstations);
    // The user changes while the list is already open, so this also checks that the right to
    // delete is tested at the moment of the delete and not when the window opened.
    USER_GROUP.USERID = "CLERK";
    // The driver's beep count keeps growing through the test, so it is sampled here and compared
    // as a difference.
    const int beeps = driver.beeps();
    list.key(List, rt::key::Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Unauthorized Access");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(list.rows(List), 1);
    USER_GROUP.USERID = "BOSS";
    // The refused attempt used the key and this one uses the button, so both ways into the delete
    // are exercised.
    list.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_EQ(list.rows(List), 0);
    list.close();
    // Closing the list returns the focus to the profile, which counts again and stores the 0. The
    // other four counts keep their 1.
    EXPECT_EQ(trimmed(p.text(CWksCount)), "0");
    EXPECT_EQ(counts("FILECSAS", "CNUM", 1), "0/1/1/1/1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST WHERE CUSTID = 1"), "0");
}

TEST_F(AssetProfiles, OnlyTheNumberCountsAndCountsStopAtTheHighestShort) {
    // This workstation has customer number 1 but a different customer name. It is counted and
    // listed all the same, which shows that the number alone decides.
    mastersfix::put(FILEWKST,
                    {{WKS.ASSETID, 50}, {WKS.WKSNAME, "PC-OTHER"}, {WKS.CUSTID, 1}, {WKS.CUSTNAME, "Another Name"}});
    auto p = customer(1, "Ada Moss", 1, "Finance");
    EXPECT_EQ(counts("FILECSAS", "CNUM", 1), "2/1/1/1/1");
    p.press(CWks);
    auto list = driver.window(kWorkstations);
    // The list sorts by name, and '-' comes before '1' in character order, so PC-OTHER stands
    // above PC1.
    EXPECT_EQ(column(list), "PC-OTHER,PC1");
    list.close();
    p.press(CExit);

    // A number past 16 bits reaches the profile as its low 16 bits: no row.
    mastersfix::put(FILECSAS, {{CAS.CNUM, 40000}, {CAS.CNAME, "Big Co"}, {CAS.COUNTWKS, 5}});
    // The profile looks for customer -25536 and finds no row, so the stored 5 of customer 40000 is
    // neither corrected nor cleared.
    customer(40000, "Big Co", 1, "Finance").press(CExit);
    EXPECT_EQ(counts("FILECSAS", "CNUM", 40000), "5/0/0/0/0");

    // The recursion yields 1 to 32768, and with the fixture's own workstation customer 2 then has
    // 32769. Plain 16-bit wrapping would show -32767; the expected 32767 shows that the count is
    // capped. The running number keeps the IDs, names and serials distinct.
    sql("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32768) "
        "INSERT INTO FILEWKST (ASSETID, WKSNAME, WKSID, SERIALID, CUSTID) "
        "SELECT 100000 + i, 'W' || i, 'C' || i, 'S' || i, 2 FROM n");
    auto big = customer(2, "Ben Hale", 2, "Library");
    EXPECT_EQ(trimmed(big.text(CWksCount)), "32767");
    EXPECT_EQ(counts("FILECSAS", "CNUM", 2), "32767/1/1/1/1");
    big.press(CExit);
}

TEST_F(AssetProfiles, TwoCustomerProfilesKeepTheirOwnRowsAndShareEachListOneAtATime) {
    auto ada = customer(1, "Ada Moss", 1, "Finance");
    auto ben = customer(2, "Ben Hale", 2, "Library", true);
    ada.activate();
    ada.press(CWks);
    auto list = driver.window(kWorkstations);
    EXPECT_EQ(column(list), "PC1");
    ben.activate();
    // The number of open windows is taken first, because a refused second list gives no message:
    // an unchanged number is the sign that nothing opened.
    const auto before = driver.titles().size();
    ben.press(CWks);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.titles().size(), before);
    list.activate();
    list.close();
    // Once Ada's list is closed, the same button opens it for Ben, filled with his rows and not
    // with hers.
    ben.activate();
    ben.press(CWks);
    auto bens = driver.window(kWorkstations);
    EXPECT_EQ(column(bens), "PC2");
    bens.close();
    // A workstation of Ada's: Ben's recount leaves her row alone, hers counts it.
    mastersfix::put(FILEWKST, {{WKS.ASSETID, 50}, {WKS.WKSNAME, "PC-NEW"}, {WKS.CUSTID, 1}});
    ben.press(CMtr);
    driver.window("Update Monitor Assets").close();
    EXPECT_EQ(counts("FILECSAS", "CNUM", 1), "1/1/1/1/1");
    EXPECT_EQ(counts("FILECSAS", "CNUM", 2), "1/1/1/1/1");
    // Regaining the focus makes Ada's profile count again, and only now does her stored row go
    // from 1 to 2.
    ada.activate();
    EXPECT_EQ(counts("FILECSAS", "CNUM", 1), "2/1/1/1/1");
    EXPECT_EQ(counts("FILECSAS", "CNUM", 2), "1/1/1/1/1");
}

TEST_F(AssetProfiles, AnotherStationsWritesStayAndALockedRecountIsToldOnce) {
    auto p = customer(1, "Ada Moss", 1, "Finance");
    // The first pair names the row to find and the second the column to set, so the next call has
    // to search by the new name. A result other than 0 ends the test, as the later checks rely on
    // both writes.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CAS.CNAME, "Ada Moss", CAS.CNAME, "Ada Moss-Lee")), 0);
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(CAS.CNAME, "Ada Moss-Lee", CAS.COUNTWKS, "9")), 0);
    // Opening and closing a list is the way to bring the focus back and cause a recount. It
    // replaces the foreign 9 with 1 and leaves the changed name in the row.
    p.press(CMtr);
    driver.window("Update Monitor Assets").close();
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT CNAME, COUNTWKS FROM FILECSAS WHERE CNUM = 1"), "Ada Moss-Lee/1");
    EXPECT_EQ(p.text(2), "Ada Moss");  // the caller's name stays on the window

    mastersfix::put(FILEWKST, {{WKS.ASSETID, 50}, {WKS.WKSNAME, "PC-NEW"}, {WKS.CUSTID, 1}});
    // The hold has to outlast two failing recounts, the one after the list closes and the one
    // after the message. At two seconds of waiting each that is about 4000 ms, so 6000 leaves
    // room.
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILECSAS", "6000"});
    // The marker file shows that the peer really has the table; without this wait the recount
    // could slip in before the lock.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    p.press(CMtr);
    driver.window("Update Monitor Assets").close();
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Transaction Framing Error");
    EXPECT_FALSE(driver.pending());
    // The window's return of the focus recounts, fails again and says nothing.
    EXPECT_EQ(trimmed(p.text(CWksCount)), "2");
    // The window shows the new count of 2 while the row still holds 1, because the write failed.
    EXPECT_EQ(sql("SELECT COUNTWKS FROM FILECSAS WHERE CNUM = 1"), "1");
    rifix::wait_peer(holder);
    p.press(CMtr);
    driver.window("Update Monitor Assets").close();
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT COUNTWKS FROM FILECSAS WHERE CNUM = 1"), "2");
}

// A profile writes only counts that moved: while another station writes,
// one whose counts are as stored opens without a word; moved ones meet that
// write, are told, and are stored once it is done.
TEST_F(AssetProfiles, OnlyMovedCountsMeetAnotherStationsWrite) {
    // Starts the profile without fetching its window, as customer() would, because in the locked
    // case a message comes up that has to be answered first.
    auto open = [this] {
        driver.start([] {
            CUSTNUM = 1;
            CUSTNAME = "Ada Moss";
            DEPTNUM = 1;
            DEPTNAME = "Finance";
            FORMCSAS();
        });
    };
    // This first visit brings the stored counts into line with the assets, so the unmoved round
    // below has nothing to write.
    open();
    driver.window(kCustomer).press(CExit);
    ASSERT_FALSE(driver.pending());
    // The row's version is compared along with the count: a needless write of the same 1 would
    // leave the count alone but change the version.
    const std::string stored = "1/" + sql("SELECT _ver FROM FILECSAS WHERE CNUM = 1");
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "counts moved" : "counts as stored");
        if (moved) mastersfix::put(FILEWKST, {{WKS.ASSETID, 50}, {WKS.WKSNAME, "PC-NEW"}, {WKS.CUSTID, 1}});
        // The marker of the previous round would satisfy the wait at once, before the new holder
        // has the table.
        std::filesystem::remove(ws.path() / "held");
        // Past the two seconds a write waits, where one has to.
        const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILECSAS", "3000"});
        ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
        open();
        if (moved) {
            EXPECT_EQ(driver.answer_message(button::Ok).title, "Transaction Framing Error");
        } else {
            EXPECT_EQ(sql("SELECT COUNTWKS, _ver FROM FILECSAS WHERE CNUM = 1"), stored);
        }
        EXPECT_FALSE(driver.pending());
        auto p = driver.window(kCustomer);
        EXPECT_EQ(trimmed(p.text(CWksCount)), moved ? "2" : "1");
        // The holder must be finished before Exit, or the moved count could still not be stored
        // and the last check would read 1 instead of 2.
        rifix::wait_peer(holder);
        p.press(CExit);
        EXPECT_FALSE(driver.pending());
    }
    EXPECT_EQ(sql("SELECT COUNTWKS FROM FILECSAS WHERE CNUM = 1"), "2");
}

TEST_F(AssetProfiles, TheDepartmentProfileAsksOnlyWhenItsCountsMovedUnderIt) {
    auto d = department(1);
    EXPECT_EQ(d.text(DName), "Finance");
    EXPECT_EQ(counts("FILEDPAS", "DNUM", 1), "1/1/1/1/1");
    d.press(DExit);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Cancelled);

    d = department(1);
    // Ben's workstation moves to Finance; the profile sees it when it comes back.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(WKS.WKSNAME, "PC2", WKS.DEPTID, "1")), 0);
    // A second window takes the focus away, so that activating the first one is a real return and
    // triggers its recount.
    auto other = department(2, true);
    d.activate();
    EXPECT_EQ(trimmed(d.text(DWksCount)), "2");
    EXPECT_EQ(counts("FILEDPAS", "DNUM", 1), "2/1/1/1/1");
    d.press(DExit);
    // Cancel must keep the window open with the change still pending, so that Exit can ask again
    // below.
    auto box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.text, "Do you want to save the changes to this record?");
    EXPECT_TRUE(driver.has_window(kDepartment));
    // Another station writes the row meanwhile: Yes meets its change.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(DAS.DNAME, "Finance", DAS.COUNTMTR, "7")), 0);
    d.press(DExit);
    driver.answer_message(button::Yes);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Update Operation Error");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.window(kDepartment).text(DName), "Finance");
    // The next refresh counts again; Yes then writes the row through the form.
    other.activate();
    d.activate();
    d.press(DExit);
    // Despite its title, this box is the question whether to save: Yes stores the row and the
    // profile ends as Completed.
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Completed);
    // The monitor count is back at 1: the recount replaced the 7 that the other station had
    // written.
    EXPECT_EQ(counts("FILEDPAS", "DNUM", 1), "2/1/1/1/1");
    other.activate();
    other.press(DExit);
}

// Counts as stored are not written again: visits leave the row's version
// alone, and with two windows on one department, one regaining the focus
// does not refuse the other's save of counts that moved.
TEST_F(AssetProfiles, CountsAsStoredAreNotWrittenAgainSoAnotherWindowsSaveGoesThrough) {
    // A first visit settles the stored counts, so the version read next is one that later visits
    // have no reason to change.
    auto d = department(1);
    d.press(DExit);
    const std::string version = sql("SELECT _ver FROM FILEDPAS WHERE DNUM = 1");
    for (int visit = 0; visit < 2; ++visit) {
        d = department(1);
        d.activate();
        d.press(DExit);
        EXPECT_FALSE(driver.pending());
    }
    EXPECT_EQ(sql("SELECT _ver FROM FILEDPAS WHERE DNUM = 1"), version);

    auto a = department(1);
    department(1, true);
    // Both windows have the same title, so the second is fetched by its thread. The check after it
    // guards against driving one window under two names.
    auto b = driver.window_of_thread(2);
    ASSERT_NE(a.window(), b.window());
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(WKS.WKSNAME, "PC2", WKS.DEPTID, "1")), 0);
    a.activate();  // A writes the moved count
    b.activate();  // B counts the same and reads the row as stored
    a.activate();  // A has nothing to write
    // B opened when the count was 1, so the 2 is a change in its eyes and Exit asks, even though A
    // has already stored the same value.
    b.press(DExit);
    EXPECT_EQ(driver.answer_message(button::Yes).text, "Do you want to save the changes to this record?");
    EXPECT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(response, response::Completed);
    EXPECT_EQ(counts("FILEDPAS", "DNUM", 1), "2/1/1/1/1");
    a.press(DExit);
    // Whether A asks is left open; No is given if it does, so that its window can close.
    if (driver.pending()) driver.answer_message(button::No);
}

TEST_F(AssetProfiles, ADeleteThroughTheDepartmentListLowersItsCountAtOnce) {
    // The row belongs to department 1 but to a customer of department 2. It is still counted for
    // Finance, as the department list goes by the workstation's own department.
    mastersfix::put(
        FILEWKST,
        {{WKS.ASSETID, 50}, {WKS.WKSNAME, "AA-1"}, {WKS.DEPTID, 1}, {WKS.CUSTID, 2}, {WKS.CUSTNAME, "Ben Hale"}});
    auto d = department(1);
    EXPECT_EQ(trimmed(d.text(DWksCount)), "2");
    d.press(DWks);
    auto list = driver.window(kWorkstations);
    EXPECT_EQ(column(list), "AA-1,PC1");
    EXPECT_EQ(column(list, 6), "Ben Hale,Ada Moss");  // each row's own customer
    list.press(7);                                    // Asset ID
    // Sorting by asset ID turns the order round, which puts PC1 in row 1, the row deleted next.
    EXPECT_EQ(column(list), "PC1,AA-1");
    list.select_row(List, 1);
    list.press(Delete);
    driver.answer_message(button::Ok);
    list.close();
    EXPECT_EQ(trimmed(d.text(DWksCount)), "1");
    EXPECT_EQ(counts("FILEDPAS", "DNUM", 1), "1/1/1/1/1");
    // A count lowered through the profile's own list is already stored and is not treated as an
    // unsaved change, so Exit closes without asking.
    d.press(DExit);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Cancelled);
}

}  // namespace

namespace {

TEST_F(AssetProfiles, EachProgramsChoicesOpen) {
    // One row per profile and program: the choices handed to the shared form, and the icon, font
    // and printer button expected from them. The printer button's control number is part of the
    // row because it is CPrt on the customer form and 10 on the department form.
    struct Case {
        asset_forms::ProfileOf of;
        const char* program;
        const asset_forms::Choices* choices;
        const char* title;
        const char* icon;
        const char* font;
        int printer;
        const char* printer_icon;
        const char* printer_text;
    };
    using asset_forms::ProfileOf;
    const Case cases[] = {
        {ProfileOf::Customer, "vlmservc", &vlmservc::Choices::kAssetForms, kCustomer, "VLMHARDW.ICO", "Times New Roman",
         CPrt, "VLMPRNTR.ICO", "Printers"},
        {ProfileOf::Customer, "vlmadmin", &vlmadmin::Choices::kAssetForms, kCustomer, "VLMSYSTM.ICO", "Times New Roman",
         CPrt, "VLMPRINT.ICO", "Printers"},
        {ProfileOf::Customer, "vlmdespt", &vlmdespt::Choices::kAssetForms, kCustomer, "VLMSYSTM.ICO", "Arial", CPrt,
         "VLMPRINT.ICO", ""},
        {ProfileOf::Department, "vlmdespt", &vlmdespt::Choices::kAssetForms, kDepartment, "VLMSYSTM.ICO", "Arial", 10,
         "VLMPRNTR.ICO", ""},
        {ProfileOf::Department, "vlmservc", &vlmservc::Choices::kAssetForms, kDepartment, "VLMSYSTM.ICO",
         "Times New Roman", 10, "VLMPRNTR.ICO", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.program);
        // The case is captured by value because the form runs on a thread of its own. The copied
        // pointer to the choices stays valid, as they are static members.
        driver.start([c] {
            CUSTNUM = 1;
            CUSTNAME = "Ada Moss";
            DEPTNUM = 1;
            DEPTNAME = "Finance";
            // Calls the shared entry directly with the choices of the case, so one test binary can
            // check the look of several programs.
            asset_forms::run_asset_profile(c.of, *c.choices);
        });
        auto w = driver.window(c.title);
        EXPECT_EQ(w.window()->def().icon, c.icon);
        EXPECT_EQ(w.window()->def().font.face, c.font);
        EXPECT_EQ(w.control(c.printer).def.icon, c.printer_icon);
        EXPECT_EQ(w.control(c.printer).def.text, c.printer_text);
        w.close();
        EXPECT_FALSE(driver.pending());
    }
}

}  // namespace
