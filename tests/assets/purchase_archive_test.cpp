// The purchase request archive lists and the archived purchase request
// view, on purchase requests closed through their form.
#include <gtest/gtest.h>

#include <string>

#include "assets/requests/requests.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/assets/purchase_fixture.h"

namespace {

namespace button = rt::button;
using namespace purchase_fixture;

constexpr int View = 2, Sheet = 3;
constexpr int ViewItems = 34, ViewItem = 43, ViewNotes = 45, ViewExit = 48, DaysWait = 42;
constexpr int ItemViewReceived = 25, ItemViewExit = 29;

// The base SetUp leaves two open purchase requests for Ben Hale, 1 with vendor 3 and 2 with vendor
// 7, so a test must call archive() before either one shows in an archive list.
class PurchaseArchive : public PurchaseRequests {
protected:
    // Archived purchase requests besides 1 and 2: numbers, vendor, customer,
    // request, status, closing date and time.
    void seed_archived(int number, int vendor, const char* customer, int request, const char* status, int closed = 100,
                       int time = 5) {
        // Written straight to the table without item lines, so these rows suit the lists; the
        // vendor name follows from the number, as 7 gives 'Vendor 7'.
        sql("INSERT INTO FILEPRSM (PRNUM, VNUM, VNAME, CNAME, RRNUM, STATUS, CDATE, CTIME) VALUES (" +
            std::to_string(number) + ", " + std::to_string(vendor) + ", 'Vendor " + std::to_string(vendor) + "', '" +
            customer + "', " + std::to_string(request) + ", '" + status + "', " + std::to_string(closed) + ", " +
            std::to_string(time) + ")");
    }
    // Starts `procedure` on a thread of its own with the vendor and request
    // buffers its caller would hold.
    rt::testing::WindowHandle from_form(void (*procedure)(), int vendor, const std::string& customer) {
        // The captures are copies, because the procedure runs on another thread and must not lean
        // on this function's arguments.
        driver.start([procedure, vendor, customer] {
            VNR->VNUM = vendor;
            RQT->CUSTNAME = customer;
            procedure();
        });
        return driver.window(kArchive);
    }
};

TEST_F(PurchaseArchive, AnEmptyArchiveHasNothingToViewAndRunsOnce) {
    auto a = start_list(ARCHPRRQ, kArchive);
    EXPECT_EQ(a.rows(ListControl), 0);
    EXPECT_TRUE(a.control(View).def.disabled);
    a.right_click_row(ListControl, 0);
    auto popup = driver.answer_popup(0);
    ASSERT_EQ(popup.items.size(), 1u);
    EXPECT_EQ(popup.items[0].text, "&View");
    EXPECT_FALSE(popup.items[0].enabled);
    // A second start while the first window is still up; counting titles tells one window from
    // two.
    start_list(ARCHPRRQ, kArchive);
    int open = 0;
    for (const std::string& t : driver.titles()) open += t == kArchive;
    EXPECT_EQ(open, 1);
}

TEST_F(PurchaseArchive, EveryStatusButOpenIsListedAndByDateRunsLatestFirst) {
    archive(1);
    // A blank status and 'X' are listed as well as 'A': the list leaves out open requests rather
    // than picking one closed status.
    seed_archived(30, 3, "Ben Hale", 9, "");
    seed_archived(31, 3, "Ben Hale", 9, "X", 200, 5);
    seed_archived(32, 7, "Ada Moss", 9, "A", 200, 5);
    auto a = start_list(ARCHPRRQ, kArchive);
    EXPECT_EQ(column(a, 1), "     1     30     31     32");  // 2 is open
    // 31 and 32 share date 200 and time 5, so the number decides and 32 precedes 31; 30, closed on
    // 100, comes last, and request 1, closed through its form, leads.
    a.choose(Sheet, 3);  // "By Date": the latest closing first, then the higher number
    EXPECT_EQ(column(a, 1), "     1     32     31     30");
}

TEST_F(PurchaseArchive, TheVendorsAndTheCustomersListsAdmitTheirOwnOnly) {
    archive(1);
    archive(2);
    seed_archived(30, 3, "Ben Hale", 9, "A");  // another request of the same customer
    seed_archived(31, 7, "", 9, "A");          // no customer
    seed_archived(32, 7, "ben hale", 9, "A");  // the name in other letters
    seed_archived(33, 3, "", 9, "O");          // open
    struct Case {
        void (*procedure)();
        int vendor;
        std::string customer;
        const char* listed;
    };
    // Eight characters and 32 blanks make a 40-character name, which must still match the stored
    // 'Ben Hale'.
    const std::string ben = std::string("Ben Hale") + std::string(32, ' ');
    // Vendor 3 gets 1 and 30 but not 33, which is open. Ben's list takes 30 although it came from
    // request 9, and passes over 32 for its letter case. A blank customer lists 31 alone, not
    // everything.
    for (const Case& c : {Case{ARCHPRRQ1, 3, "", "     1     30"}, Case{ARCHPRRQ1, 7, "", "     2     31     32"},
                          Case{ARCHPRRQ3, 0, ben, "     1      2     30"}, Case{ARCHPRRQ3, 0, "", "    31"}}) {
        SCOPED_TRACE(c.listed);
        auto a = from_form(c.procedure, c.vendor, c.customer);
        EXPECT_EQ(column(a, 1), c.listed);
        a.close();
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
}

TEST_F(PurchaseArchive, TheViewShowsTheArchivedRequestAndChangesNothing) {
    archive(1);
    // Zero is shown in two ways: no days waited appears as 0, while a receiving date of 0 appears
    // blank.
    sql("UPDATE FILEPRSM SET WAITDAYS = 0, COMMENTS = 'Signed by the dean' WHERE PRNUM = 1");
    sql("UPDATE FILEPRDT SET RDATE = 0 WHERE ITMNAME = 'Desk'");
    // Taken after the archiving and both updates, so a later difference would come from the views
    // opened below.
    const std::string before = sql("SELECT * FROM FILEPRSM") + sql("SELECT * FROM FILEPRDT");
    auto a = start_list(ARCHPRRQ, kArchive);
    a.press(View);
    auto v = driver.window(kView);
    EXPECT_EQ(v.text(3), "     1");
    EXPECT_EQ(v.text(DaysWait), "  0");
    ASSERT_EQ(v.rows(ViewItems), 2);
    EXPECT_EQ(v.cell(ViewItems, 1, 1), "Desk");
    EXPECT_EQ(v.cell(ViewItems, 1, 6), "");  // not received
    v.press(ViewNotes);
    auto notes = driver.window("Purchase Request Notes");
    EXPECT_EQ(notes.text(1), "Signed by the dean");
    EXPECT_TRUE(notes.control(1).def.readonly);
    notes.press(2);
    v.select_row(ViewItems, 1);
    v.press(ViewItem);
    auto item = driver.window("Archived Purchase Request Item");
    EXPECT_EQ(item.text(2), "Desk");
    EXPECT_EQ(item.text(ItemViewReceived), "");
    item.press(ItemViewExit);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    v.press(ViewExit);  // nothing is asked
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kView));
    EXPECT_EQ(sql("SELECT * FROM FILEPRSM") + sql("SELECT * FROM FILEPRDT"), before);
}

TEST_F(PurchaseArchive, AViewWithoutItemsHasNothingToViewAndOnlyViewsAreServed) {
    // Request 2 has one line, Cable; it is removed while the request is still open, so the close
    // archives a request with no items.
    sql("DELETE FROM FILEPRDT WHERE PRNUM = 2");
    archive(2);
    auto a = start_list(ARCHPRRQ, kArchive);
    a.press(View);
    auto v = driver.window(kView);
    EXPECT_EQ(v.rows(ViewItems), 0);
    EXPECT_TRUE(v.control(ViewItem).def.disabled);
    v.close();
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The request code is set inside the started procedure, right before the call; insert and
    // delete each end in a message and no view window.
    for (auto code : {request::Insert, request::Delete}) {
        driver.start([code] {
            GLOBALREQUEST = code;
            DISPPRQT();
        });
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Invalid Request");
        EXPECT_FALSE(driver.has_window(kView));
    }
}

}  // namespace
