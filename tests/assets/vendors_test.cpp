// The vendor master driven as a person does: numbering, the name rules,
// stamping, another station's change, delete, and the vendor's purchase
// request history; the tables are read back through SQL.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogues/vendors.h"
#include "common/dictionary/inventory.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/assets/purchase_fixture.h"
#include "tests/common/services/ri_fixture.h"

namespace {

namespace button = rt::button;
using namespace purchase_fixture;

// Drives the vendor list and its form through the test driver, as key presses and typing, then
// checks the outcome with SQL on FILEVNDR. Tests go through form(), which gets the list from
// vendors() and opens the form on a row or, for row 0, on a new vendor. The starting rows come
// from the base fixture: vendor 3, Acme Supply, is list row 1 and Parts Depot is row 2. Checks
// that no box is pending stand after most saves, because an unanswered box would block the steps
// that follow.
constexpr const char* kVendors = "Update Vendor Master Database";
constexpr const char* kVendor = "Update System Vendors Master";
constexpr int Insert = 2, Change = 3, Delete = 4;
constexpr int Name = 2, Extension = 16, Stamped = 27, Save = 28, Exit = 29, History = 30;

class Vendors : public PurchaseRequests {
protected:
    rt::testing::WindowHandle vendors() {
        // The list is started once per test; later calls return the window already open, so a test
        // may call this as often as it likes.
        if (driver.has_window(kVendors)) return driver.window(kVendors);
        return start_list(UPDVENDR, kVendors);
    }
    // The vendor form on row `row` of the list (0: a new vendor).
    rt::testing::WindowHandle form(int row) {
        auto l = vendors();
        // Row 0 skips the selection and presses Insert (2); another row is selected first, since
        // Change (3) works on the selected row.
        if (row) l.select_row(ListControl, row);
        l.press(row ? Change : Insert);
        return driver.window(kVendor);
    }
};

TEST_F(Vendors, NewVendorsTakeTheHighestNumberPlusOneAlsoWhenAnotherStationAddsMeanwhile) {
    // With the table empty the highest number counts as 0, so the first vendor gets 1.
    sql("DELETE FROM FILEVNDR");
    auto f = form(0);
    f.type(Name, "Alpha Parts");
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT VNUM, VNAME, USRID FROM FILEVNDR"), "1/Alpha Parts/BOSS");

    // The other station adds number 2 and holds its transaction while this
    // one numbers: this one waits and takes 3.
    const pid_t peer = rifix::start_peer(ws.path(), rifix::peer_addhold(VNR.VNUM, "2", 800));
    // The form must not open before the peer has its row in an open transaction, or this station
    // would number first and the wait would go untested.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    // The number is taken when the form opens, not at Save, so this is the step that meets the
    // peer's transaction.
    f = form(0);
    ASSERT_EQ(rifix::wait_peer(peer), 0);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    f.type(Name, "Beta Supply");
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The peer's row has no name, hence IFNULL and the bare "2:" in the expected text.
    EXPECT_EQ(sql("SELECT GROUP_CONCAT(VNUM || ':' || IFNULL(VNAME, ''), ' ') FROM FILEVNDR ORDER BY VNUM"),
              "1:Alpha Parts 2: 3:Beta Supply");
}

TEST_F(Vendors, ANumberPast32767IsRefusedAndNothingIsAdded) {
    // The highest number is now 32767, the top of a signed 16-bit integer, so the next one would
    // be 32768.
    sql("UPDATE FILEVNDR SET VNUM = 32767 WHERE VNUM = 7");
    vendors().press(Insert);
    auto box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("32767"), std::string::npos) << box.text;
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The refusal comes at Insert, before a form opens, and the count below stays at the two
    // starting rows.
    EXPECT_FALSE(driver.has_window(kVendor));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEVNDR"), "2");
}

TEST_F(Vendors, ANameIsRequiredAndUnique) {
    // A marker stamp: if a refused save wrote the row after all, USRDATE would no longer be 5 at
    // the end of the test.
    sql("UPDATE FILEVNDR SET USRDATE = 5");
    auto f = form(0);
    EXPECT_EQ(f.focus(), Name);
    f.press(Save);  // no name: the focus stays on it
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(f.focus(), Name);
    // Differs from the stored "Parts Depot" in case alone, so the refusal shows that the name key
    // ignores case.
    f.type(Name, "parts depot");
    f.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    EXPECT_TRUE(driver.has_window(kVendor));
    f.press(Exit);
    // Leaving after something was typed asks first; Yes drops the new vendor.
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEVNDR"), "2");  // the primed row removed

    f = form(1);  // Acme Supply
    // An existing vendor may not lose its name either: the form stays open without a box and the
    // stored row is untouched.
    f.type(Name, "");
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_TRUE(driver.has_window(kVendor));
    EXPECT_EQ(f.focus(), Name);
    EXPECT_EQ(sql("SELECT VNAME, USRDATE FROM FILEVNDR WHERE VNUM = 3"), "Acme Supply/5");
}

TEST_F(Vendors, SavingAnUnchangedVendorStampsItAndABlankExtensionIsZero) {
    // Old stamp values that differ from what a save writes, so a save without edits can still be
    // seen.
    sql("UPDATE FILEVNDR SET USRDATE = 5, USRTIME = 6, USRID = 'OLD'");
    auto f = form(1);
    EXPECT_EQ(f.text(Extension), "");
    EXPECT_EQ(f.text(Stamped), "OLD");
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The comparisons come back as 1 when true: today's date, a time past 6, user BOSS and a zero
    // EDATE give "1/1/BOSS/0".
    EXPECT_EQ(sql("SELECT USRDATE = " + std::to_string(rt::today()) +
                  ", USRTIME > 6, USRID, EDATE FROM FILEVNDR "
                  "WHERE VNUM = 3"),
              "1/1/BOSS/0");
}

TEST_F(Vendors, AnotherStationsChangeIsShownAndNothingIsWrittenUntilSavedAgain) {
    auto f = form(1);
    f.type(4, "1 New Road");
    // The version must rise along with the data, as that is how the save notices that the row
    // changed under it.
    sql("UPDATE FILEVNDR SET VCONTACT = 'Ivy', \"_ver\" = \"_ver\" + 1 WHERE VNUM = 3");
    f.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;  // no warning 16
    EXPECT_TRUE(driver.has_window(kVendor));
    EXPECT_EQ(f.text(20), "Ivy");
    EXPECT_EQ(f.text(4), "9 Dock Street");  // the stored vendor shown
    EXPECT_EQ(sql("SELECT VADDR1, VCONTACT FROM FILEVNDR WHERE VNUM = 3"), "9 Dock Street/Ivy");
    // The typed address was replaced by the stored one, so it has to be typed again; the second
    // save then keeps Ivy, because the form now holds the reread row.
    f.type(4, "1 New Road");
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT VADDR1, VCONTACT FROM FILEVNDR WHERE VNUM = 3"), "1 New Road/Ivy");
}

TEST_F(Vendors, DeletingANamedVendorLeavesItsNameWhereItWasCopied) {
    vendors().select_row(ListControl, 1);
    vendors().press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEVNDR WHERE VNUM = 3"), "0");
    // The purchase request and its two detail rows hold the name as text of their own, so it
    // outlives the vendor row.
    EXPECT_EQ(sql("SELECT VNAME FROM FILEPRSM WHERE PRNUM = 1"), "Acme Supply");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRDT WHERE VNAME = 'Acme Supply'"), "2");
    EXPECT_EQ(vendors().rows(ListControl), 1);
}

TEST_F(Vendors, ThePurchaseHistoryBeepsOnANewVendorAndListsTheVendorsArchive) {
    archive(1);
    archive(2);
    auto f = form(0);
    // Beeps are compared with a count taken just before, so earlier ones do not matter.
    const int beeps = driver.beeps();
    f.press(History);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_FALSE(driver.has_window(kArchive));
    f.press(Exit);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;  // nothing typed

    f = form(2);  // Parts Depot
    f.press(History);
    auto a = driver.window(kArchive);
    // Both requests are archived, but the list for this vendor shows request 2 alone.
    EXPECT_EQ(column(a, 1), "     2");
    a.close();
    f.press(Exit);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
}

}  // namespace
