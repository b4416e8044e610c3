// The purchase request list and form driven as a person does, on purchase
// requests made by the purchase step from a resource request; the tables
// are read back through a connection of their own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "assets/procedures.h"
#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/form.h"
#include "programs/vlmasset/ri_rules.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/assets/purchase_fixture.h"
#include "tests/common/services/ri_fixture.h"

namespace {

namespace button = rt::button;
using purchase_fixture::PurchaseRequests;
using namespace purchase_fixture;

TEST_F(PurchaseRequests, TheListLeavesArchivedRequestsOutRunsOnceAndSortsAVendorsByOpeningDate) {
    // Request 30 is archived and must not show. Request 31 is open with a very early opening date,
    // so it comes last by number but first among Acme Supply's by date.
    sql("INSERT INTO FILEPRSM (PRNUM, VNAME, ODATE, STATUS) VALUES (30, 'Acme Supply', 5, 'A'), "
        "(31, 'Acme Supply', 7, 'O')");
    auto l = open_list();
    // Each number fills six places and column() puts a blank between rows, which gives the uneven
    // gaps.
    EXPECT_EQ(column(l, 1), "     1      2     31");
    rt::start(UPDPRRQT);  // as the menu starts it again
    driver.run();
    int lists = 0;
    // The comparison adds 1 for each window with the list's title, so a second list would make 2.
    for (const std::string& t : driver.titles()) lists += t == kList;
    EXPECT_EQ(lists, 1);
    l.choose(ListSheet, 4);  // "By Vendor"
    // Acme Supply comes before Parts Depot, and within Acme Supply request 31, opened on day 7,
    // comes before request 1.
    EXPECT_EQ(column(l, 1), "    31      1      2");
}

TEST_F(PurchaseRequests, TheFormShowsTheRequestWithItsItemsAndTodayForAMissingDueDate) {
    auto f = open_form(1);
    EXPECT_EQ(f.text(3), "     1");
    EXPECT_EQ(f.text(14), "Acme Supply");
    EXPECT_EQ(f.text(20), "Ben Hale");
    // The stored due date is 0. The form puts today in its place on opening, on the screen only.
    EXPECT_EQ(f.text(DueDate), shown_date(rt::today()));
    EXPECT_EQ(f.text(Total), "      $55.00");
    ASSERT_EQ(f.rows(Items), 2);
    EXPECT_EQ(f.cell(Items, 1, 1), "Desk");
    EXPECT_EQ(f.cell(Items, 2, 1), "Office");
    EXPECT_EQ(f.focus(), Order);
    f.press(Exit);  // the due date set at opening is a change
    EXPECT_EQ(driver.answer_message(button::No).title, "Update Cancelled");
    EXPECT_FALSE(form_open());
    // Answering No drops the date filled in at opening, so the row still has none.
    EXPECT_EQ(sql("SELECT PDATE FROM FILEPRSM WHERE PRNUM = 1"), "0");

    // Insert and delete are refused before any window opens.
    for (auto [code, words] : {std::pair{request::Insert, "to insert"}, std::pair{request::Delete, "to delete"}}) {
        // The code is copied into the lambda by name because a structured binding cannot be
        // captured directly in C++17. The request is set inside the started procedure, right
        // before the form reads it.
        driver.start([code = code] {
            GLOBALREQUEST = code;
            FORMPRQT();
        });
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_NE(box.text.find(words), std::string::npos) << box.text;
        EXPECT_FALSE(form_open());
        EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    }
}

// The notes window hands its text to the form, and only the form's Save stores it. The first half
// saves, the second leaves by Exit and finds nothing stored.
TEST_F(PurchaseRequests, SaveStoresTheEditsAndNotesAndExitWithNoForgetsThem) {
    auto f = open_form(1);
    f.type(Order, "4455");
    f.type(Invoice, "9001");
    f.press(Notes);
    auto notes = driver.window("Purchase Request Notes");
    notes.type(1, "Deliver to the back door");
    notes.press(2);
    EXPECT_FALSE(driver.has_window("Purchase Request Notes"));
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(form_open());
    // The due date is compared inside the query, so the third column is 1 when it equals today.
    // The status stays O because Close was not pressed.
    EXPECT_EQ(sql("SELECT IORDER, VORDER, PDATE = " + std::to_string(rt::today()) +
                  ", STATUS FROM FILEPRSM "
                  "WHERE PRNUM = 1"),
              "4455/9001/1/O");
    EXPECT_EQ(sql("SELECT COMMENTS FROM FILEPRSM WHERE PRNUM = 1"), "Deliver to the back door");

    f = open_form(2);
    f.press(Notes);
    driver.window("Purchase Request Notes").type(1, "Never stored");
    driver.window("Purchase Request Notes").press(2);
    f.press(Exit);
    EXPECT_EQ(driver.answer_message(button::No).title, "Update Cancelled");
    // Either NULL or an empty text counts as no notes.
    EXPECT_EQ(sql("SELECT COMMENTS IS NULL OR COMMENTS = '' FROM FILEPRSM WHERE PRNUM = 2"), "1");
}

TEST_F(PurchaseRequests, ClosingWithAnOpenItemIsRefusedAndNothingChanges) {
    // One item received and one still open: a single open item is enough to refuse the closing.
    sql("UPDATE FILEPRDT SET STATUS = 'P' WHERE ITMNAME = 'Desk'");
    // The whole row is kept as text, so a change in any column, _ver included, would show in the
    // later comparison.
    const std::string before = sql("SELECT * FROM FILEPRSM WHERE PRNUM = 1");
    auto f = open_form(1);
    f.press(Close);
    // Close only sets a mark on the form; the closing itself is tried by Save.
    EXPECT_EQ(f.text(Close), "1");
    f.focus_on(Save);  // focus alone closes nothing
    EXPECT_FALSE(driver.pending());
    f.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Cannot Close - Items not Posted");
    EXPECT_TRUE(form_open());
    // The refusal takes the mark off again, so a later Save is a plain one unless Close is pressed
    // anew.
    EXPECT_EQ(f.text(Close), "0");
    EXPECT_EQ(sql("SELECT * FROM FILEPRSM WHERE PRNUM = 1"), before);
    // Desk is still P and Office still O: the refused closing archived neither.
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(STATUS, '') FROM FILEPRDT WHERE PRNUM = 1"), "PO");
}

TEST_F(PurchaseRequests, ClosingArchivesTheRequestAndItsItemsAndCountsTheDays) {
    struct Case {
        const char* name;
        rt::Date opened, due, closed;  // due -1: blanked on the form
        int open_days, wait_days;
    };
    // Open days run from the opening: 1 to 15 March is 14. Wait days run from the earlier of the
    // due date and the opening: a due date of 10 March gives 14, one of 20 February gives 23. With
    // the due date blanked the expected count is 32767, the largest signed 16-bit number.
    const Case cases[] = {
        {"due before the close", rt::date(3, 1, 2023), rt::date(3, 10, 2023), rt::date(3, 15, 2023), 14, 14},
        {"due before the opening", rt::date(3, 1, 2023), rt::date(2, 20, 2023), rt::date(3, 15, 2023), 14, 23},
        {"due date blanked", rt::date(3, 1, 2023), -1, rt::date(3, 15, 2023), 14, 32767},
    };
    const int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The request open again, its items received.
        sql("UPDATE FILEPRDT SET STATUS = 'P'");
        // Undoes the closing of the case before, so each case starts from an open request. The
        // blanked case stores the opening date as due, since a missing date would be filled in
        // with today when the form opens.
        sql("UPDATE FILEPRSM SET STATUS = 'O', CLOSE = '', CDATE = 0, CTIME = 0, OPNDAYS = 0, WAITDAYS = 0, ODATE = " +
            std::to_string(c.opened) + ", PDATE = " + std::to_string(c.due < 0 ? c.opened : c.due) +
            ", \"_ver\" = \"_ver\" + 1");
        // Set before the form opens, since the closing date and time come from this clock. Noon
        // also makes the stored time greater than 0.
        driver.set_now(at_noon(c.closed));
        auto f = open_form(number);
        // The date is emptied after opening, so the form has no chance to fill it in again.
        if (c.due < 0) f.type(DueDate, "");
        f.press(Close);
        f.press(Save);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_FALSE(form_open());
        // The form answers Cancelled even though the closing succeeded, so a caller cannot tell
        // from the response that the request was archived.
        EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
        // For the second case this reads A, the closing day, 1, 14 and 23, joined by slashes.
        EXPECT_EQ(
            sql("SELECT STATUS, CDATE, CTIME > 0, OPNDAYS, WAITDAYS FROM FILEPRSM WHERE PRNUM = " +
                std::to_string(number)),
            "A/" + std::to_string(c.closed) + "/1/" + std::to_string(c.open_days) + "/" + std::to_string(c.wait_days));
        // Counts the items left out of the archiving; 0 means they all went with their request.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRDT WHERE PRNUM = " + std::to_string(number) + " AND STATUS <> 'A'"),
                  "0");
    }
}

// With no items there is none left to post, so the closing goes through.
TEST_F(PurchaseRequests, ARequestWithoutItemsClosesAndLeavesTheList) {
    sql("DELETE FROM FILEPRDT WHERE PRNUM = 2");
    auto f = open_form(2);
    EXPECT_EQ(f.rows(Items), 0);
    // Change and Delete need a row to work on and are disabled while the item list is empty.
    EXPECT_TRUE(f.control(ItemChange).def.disabled);
    EXPECT_TRUE(f.control(ItemDelete).def.disabled);
    f.press(Close);
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRSM WHERE PRNUM = 2"), "A");
    // The list opened on the way to the form is still there and drops the archived request without
    // being opened again.
    EXPECT_EQ(column(list, 1), "     1");
}

TEST_F(PurchaseRequests, AnArchivingThatIsOvertakenOrCannotWriteArchivesNothing) {
    // With the items received, the check for open items cannot be what stops the closing.
    sql("UPDATE FILEPRDT SET STATUS = 'P'");
    auto f = open_form(1);
    // Raised after the form has read the row, so the version the form holds is out of date when it
    // saves.
    sql("UPDATE FILEPRSM SET VORDER = 777, \"_ver\" = \"_ver\" + 1 WHERE PRNUM = 1");
    f.press(Close);
    f.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_TRUE(form_open());
    EXPECT_EQ(f.text(Invoice), "       777");  // the stored header shown
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRSM WHERE PRNUM = 1"), "O");
    // The items stay P as well: header and items are archived together or not at all.
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(STATUS, '') FROM FILEPRDT WHERE PRNUM = 1"), "PP");

    // A second process takes hold of FILEPRSM. The form now shows the newer header, so this time
    // only the hold can stop the closing.
    const pid_t peer = rifix::start_peer(ws.path(), {"hold", "FILEPRSM", "3000"});
    // Waits for the peer's sign that it has the table; without this the form could save first and
    // the closing would succeed.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    f.press(Close);
    f.press(Save);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Transaction Framing Error");
    // The peer has to end and let go before the tables are read again.
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_TRUE(form_open());
    EXPECT_EQ(sql("SELECT STATUS FROM FILEPRSM WHERE PRNUM = 1"), "O");
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(STATUS, '') FROM FILEPRDT WHERE PRNUM = 1"), "PP");
}

TEST_F(PurchaseRequests, DeletingAnItemLowersTheTotalAtOnceAndTheStoredOneWithTheNextSave) {
    auto f = open_form(1);
    EXPECT_EQ(f.text(Total), "      $55.00");
    f.select_row(Items, 1);  // Desk, 2 at 10
    f.key(Items, rt::key::Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(f.rows(Items), 1);
    // Desk was 2 at 10, so 55 - 20 leaves 35.
    EXPECT_EQ(f.text(Total), "      $35.00");
    // The stored total keeps the old sum until the form is saved, although the form already shows
    // the new one.
    EXPECT_EQ(sql("SELECT GTOTAL FROM FILEPRSM WHERE PRNUM = 1"), "55.0");
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT GTOTAL FROM FILEPRSM WHERE PRNUM = 1"), "35.0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRDT WHERE PRNUM = 1"), "1");
}

TEST_F(PurchaseRequests, TheItemFormOpensFromTheListByButtonDoubleClickAndCtrlEnter) {
    auto f = open_form(1);
    // Looked up again on each use, because every way opens a new window. The item form runs on the
    // purchase request form's own thread.
    auto item = [&] { return driver.window_of_thread(f.thread()); };
    const std::vector<std::function<void()>> ways = {
        [&] {
            f.select_row(Items, 2);
            f.press(ItemChange);
        },
        [&] { f.double_click_row(Items, 2); },
        [&] {
            f.select_row(Items, 2);
            f.key(Items, rt::key::CtrlEnter);
        },
    };
    for (const auto& open : ways) {
        open();
        auto i = item();
        // A fatal check, since the control numbers used next belong to the item form alone.
        ASSERT_EQ(i.title(), kItemForm);
        EXPECT_EQ(i.text(2), "Office");
        i.press(ItemExit);
        // Leaving an unchanged item asks no question, so the form is free for the next way in.
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
    // A changed price reaches the total shown.
    f.select_row(Items, 2);
    f.press(ItemChange);
    auto i = item();
    i.focus_on(ItemPrice);
    i.type(ItemPrice, "15");
    i.press(ItemSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(f.text(Total), "      $35.00");  // 20 + 15
}

TEST_F(PurchaseRequests, TheCalendarAndTheResourceRequestButtons) {
    auto f = open_form(1);
    f.press(Calendar);
    auto calendar = driver.window_of_thread(f.thread());
    EXPECT_NE(calendar.title(), kList);
    calendar.close();
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    f.press(Request);
    auto view = driver.window_of_thread(f.thread());
    EXPECT_EQ(view.title(), "Resources Request Archive");  // the archived resource request, here none
    // The button passes the resource request's number on in REQNHOLD; purchase request 1 was made
    // from request 8.
    EXPECT_EQ(REQNHOLD, 8);
    view.press(30);  // Exit
    // The form bears the same title as the list, so this is the form back in front on its thread.
    EXPECT_EQ(driver.window_of_thread(f.thread()).title(), kList);
}

}  // namespace
