// The workstation and network software forms driven as a person does, from
// a stand-in of their registers, on software inventory (and a hardware item
// of the same name), departments, workstations and servers.
#include <gtest/gtest.h>

#include <string>

#include "asset_forms/asset_forms.h"
#include "asset_forms/registers.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/stand_in.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

constexpr const char* kWkForm = "Update Workstation Software Assets";
constexpr const char* kNtForm = "Update File Server Software Assets";
// These three have the same numbers on both forms; the others differ and carry a prefix. On both
// forms Cancel is the OK number plus 2, 30 and 24, which lets one test serve both.
constexpr int Asset = 2, Title = 4, Version = 6;
constexpr int WkSerial = 11, WkMake = 13, WkVendor = 15, WkCost = 18, Station = 24, Dept = 26, WkOk = 28, WkAction = 29,
              WkCancel = 30;
constexpr int NtSerial = 10, Server = 18, Comments = 20, NtOk = 22, NtAction = 23;

const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEIVSW, &FILEIVHW, &FILEDEPT,
                                        &FILEWKST, &FILESRVR, &FILESWWK, &FILESWNT};

// Clears the buffer after each add, so that fields a later row leaves out are empty. A failed add
// ends this helper, not the setup that called it.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

// Each test starts with four titles in stock, two departments, two workstations and two servers,
// and no software installed. A register window opens the forms, and sql() checks what they wrote.
class SoftwareForms : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        static const ri::Rule rules[] = {
            {&FILESWWK, ri::Delete::plain, SWK_AS_KEY, ri::Update::plain, {}},
            {&FILESWNT, ri::Delete::plain, SNT_AS_KEY, ri::Update::plain, {}},
        };
        ri::install_rules(rules);
        // The registers start the forms by name.
        static const services::Procedure forms[] = {{"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW}};
        // Only the two forms can be started by name; there are no placeholders for others.
        static const services::Registry registry({forms}, {});
        services::install(registry);
        USER_GROUP.USERID = "BOSS";
        for (const rt::TableDecl* d : kTables) {
            rt::Table& t = rt::table(*d);
            t.create();
            t.open();
            t.clear();
        }
        rt::Table& stp = rt::table(FILESTUP);
        // The last asset id given out. A new record takes the next one, so the first insert of
        // every test is 101.
        stp.field(STP.COUNTAST).set(100);
        add(stp);
        rt::Table& isw = rt::table(FILEIVSW);
        struct Item {
            const char* name;
            int qty, type;
            const char* type_name;
        };
        // Type 3 is offered on the workstation form and type 1 on the server form. The choices are
        // in name order: NetFiles is 1 and NetMail is 2, although NetMail is written first.
        for (const Item& i : {Item{"Editor 5", 3, 3, "Workstation"}, Item{"Sheets 2", 0, 3, "Workstation"},
                              Item{"NetMail", 2, 1, "Server"}, Item{"NetFiles", 2, 1, "Server"}}) {
            // Numbers the items 1 to 4: the count is taken before the add, so an empty table gives
            // 1.
            isw.field(ISW.ITMNUM).set(static_cast<int>(rt::table(FILEIVSW).records()) + 1);
            isw.field(ISW.ITMNAME).set(i.name);
            isw.field(ISW.ITMQTY).set(i.qty);
            isw.field(ISW.ITMPRICE).set(99.0);
            isw.field(ISW.ATNUM).set(i.type);
            isw.field(ISW.ATNAME).set(i.type_name);
            isw.field(ISW.MAKE).set("Quill Soft");
            isw.field(ISW.VNAME).set("Soft Depot");
            add(isw);
        }
        rt::Table& ihw = rt::table(FILEIVHW);
        ihw.field(IHW.ITMNAME).set("Editor 5");  // a hardware item of the same name
        ihw.field(IHW.ITMQTY).set(5);
        add(ihw);
        rt::Table& dep = rt::table(FILEDEPT);
        for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}}) {
            dep.field(DEP.DNUM).set(n);
            dep.field(DEP.DNAME).set(name);
            add(dep);
        }
        rt::Table& wks = rt::table(FILEWKST);
        // Each workstation has its own department, so a change of workstation shows in the
        // department field too.
        for (auto [n, name, dept, dname] :
             {std::tuple{7, "PC-ADA", 1, "Finance"}, std::tuple{8, "PC-BEN", 2, "Library"}}) {
            wks.field(WKS.ASSETID).set(n);
            wks.field(WKS.WKSNAME).set(name);
            wks.field(WKS.WKSID).set(std::string("C-") + name);
            wks.field(WKS.SERIALID).set(name);
            wks.field(WKS.DEPTID).set(dept);
            wks.field(WKS.DEPTNAME).set(dname);
            add(wks);
        }
        rt::Table& svr = rt::table(FILESRVR);
        for (auto [n, name] : {std::pair{50, "SRV-1"}, std::pair{51, "SRV-2"}}) {
            svr.field(SVR.ASSETID).set(n);
            svr.field(SVR.SVRNAME).set(name);
            svr.field(SVR.SERIALID).set(name);
            add(svr);
        }
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) rt::table(*d).close();
    }

    std::string sql(const std::string& query) { return standin::sql(ws.path() / "vlman.db", query); }

    // Aims the register at a table and its form. The window is started once and then reused, so a
    // second call only changes the target for the next button press.
    Handle open_register(const rt::TableDecl& table, void (*form)()) {
        standin::target = {&table, form};
        standin::held = kTables;
        if (!driver.has_window(standin::kRegister)) driver.start(standin::register_window);
        return driver.window(standin::kRegister);
    }
    Handle insert(Handle& reg, const char* title) {
        reg.press(standin::kInsert);
        return driver.window(title);
    }
    // The register finds the record by the typed asset id, so the row must already be saved.
    Handle change(Handle& reg, const char* title, int asset) {
        reg.type(standin::kAssetId, std::to_string(asset));
        reg.press(standin::kChange);
        return driver.window(title);
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(SoftwareForms, ANewInstallationTakesItsTitlesUnitAndTheWorkstationsLinks) {
    auto reg = open_register(FILESWWK, FORMWKSW);
    auto form = insert(reg, kWkForm);
    // The id is right-aligned in nine places, hence the six blanks before 101; text() returns them
    // as shown.
    EXPECT_EQ(form.text(Asset), "      101");
    EXPECT_EQ(form.text(WkAction), "Record will be Added");
    EXPECT_EQ(form.focus(), Title);
    form.choose(Title, 1);  // "Editor 5"; the server titles are not offered
    EXPECT_EQ(form.text(WkMake), "Quill Soft");
    EXPECT_EQ(form.text(WkVendor), "Soft Depot");
    EXPECT_EQ(form.text(WkCost), "     $99.00");
    EXPECT_EQ(form.focus(), Version);
    form.type(WkSerial, "LIC-1");
    form.choose(Station, 1);  // PC-ADA
    EXPECT_EQ(form.text(Dept), "Finance");
    EXPECT_EQ(form.focus(), Dept);
    // The second pick must overwrite everything the first one linked. The saved row below
    // therefore holds PC-BEN's id and department number, not only its name.
    form.choose(Station, 2);  // PC-BEN replaces it
    EXPECT_EQ(form.text(Dept), "Library");
    form.press(WkOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kWkForm));
    EXPECT_EQ(sql("SELECT ASSETID, SWWKNAME, MAKE, COST, WKSNAME, WKSID, DEPTID, DEPTNAME, USRID FROM FILESWWK"),
              "101/Editor 5/Quill Soft/99.0/PC-BEN/C-PC-BEN/2/Library/BOSS");
    // One unit leaves the stock, 3 to 2, and the total is worked out again as 2 * 99.00 = 198.00.
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL FROM FILEIVSW WHERE ITMNAME = 'Editor 5'"), "2/198.0");
    // The hardware item has the same name but keeps its 5: the unit is taken from the software
    // inventory only.
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW"), "5");
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "101");
}

// A title out of stock is refused and blanked; once another station raised
// its stock, it is taken. Stock gone by the save refuses the save.
TEST_F(SoftwareForms, ATitleOutOfStockIsRefusedUntilItsStockArrives) {
    auto reg = open_register(FILESWWK, FORMWKSW);
    auto form = insert(reg, kWkForm);
    form.choose(Title, 2);  // "Sheets 2": none left
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Inventory Item Not Available");
    EXPECT_EQ(form.text(Title), "");
    EXPECT_EQ(form.focus(), Title);
    // Raising "_ver" along with the quantity makes this look like a write by another station. The
    // form is still open and must read the stock afresh at the next pick.
    sql("UPDATE FILEIVSW SET ITMQTY = 1, \"_ver\" = \"_ver\" + 1 WHERE ITMNAME = 'Sheets 2'");
    form.choose(Title, 2);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(form.text(WkMake), "Quill Soft");
    form.type(WkSerial, "LIC-1");
    // The title was accepted while one unit was left; now it is gone before OK. The save has to
    // check again, or the stock would fall below zero.
    sql("UPDATE FILEIVSW SET ITMQTY = 0, \"_ver\" = \"_ver\" + 1 WHERE ITMNAME = 'Sheets 2'");
    form.press(WkOk);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Inventory Item Not Available");
    EXPECT_EQ(form.text(Title), "");
    EXPECT_EQ(form.focus(), Title);
    // The refusal comes before anything is written: there is no installation row, and the stock
    // stays at 0.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWWK"), "0");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVSW WHERE ITMNAME = 'Sheets 2'"), "0");
}

TEST_F(SoftwareForms, RequiredFieldsAreTheTitleThenTheSerial) {
    // Runs the same steps on both forms; only the table, the window title and the control numbers
    // differ.
    for (auto [table, form_fn, title, serial, ok] : {std::tuple{&FILESWWK, &FORMWKSW, kWkForm, WkSerial, WkOk},
                                                     std::tuple{&FILESWNT, &FORMNTSW, kNtForm, NtSerial, NtOk}}) {
        SCOPED_TRACE(title);
        auto reg = open_register(*table, form_fn);
        auto form = insert(reg, title);
        // The form is empty, so the title is asked for first. With a title chosen, the same
        // message comes again, but the focus moves to the serial.
        form.press(ok);
        EXPECT_EQ(driver.answer_message(button::Ok).text, "Software Profile is Incomplete");
        EXPECT_EQ(form.focus(), Title);
        form.choose(Title, 1);
        form.press(ok);
        EXPECT_EQ(driver.answer_message(button::Ok).text, "Software Profile is Incomplete");
        EXPECT_EQ(form.focus(), serial);
        form.press(ok + 2);  // Cancel
        EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
        EXPECT_FALSE(driver.has_window(title));
    }
    // Nothing left behind; the ids taken are not given again.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWWK"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWNT"), "0");
    auto reg = open_register(FILESWWK, FORMWKSW);
    // The two cancelled inserts used 101 and 102, one on each form, since both draw from the same
    // counter; the next is 103.
    EXPECT_EQ(insert(reg, kWkForm).text(Asset), "      103");
}

// A department chosen from the list stores its number; a workstation
// another station deleted after the list was filled links nothing.
TEST_F(SoftwareForms, TheDepartmentStoresItsNumberAndAVanishedWorkstationLinksNothing) {
    auto reg = open_register(FILESWWK, FORMWKSW);
    auto form = insert(reg, kWkForm);
    form.choose(Title, 1);
    form.type(WkSerial, "LIC-1");
    form.choose(Station, 1);  // PC-ADA, Finance
    // Removed behind the form's back: the list still offers PC-BEN, but its row can no longer be
    // read when it is chosen.
    sql("DELETE FROM FILEWKST WHERE WKSNAME = 'PC-BEN'");
    form.choose(Station, 2);  // PC-BEN, gone
    // The department from PC-ADA must not stay behind, or the record would join one workstation's
    // name with another's department.
    EXPECT_EQ(form.text(Dept), "");
    form.choose(Dept, 2);  // Library
    form.press(WkOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The chosen name is kept and the workstation id is empty, while department 2 comes from the
    // pick in the department list alone.
    EXPECT_EQ(sql("SELECT WKSNAME, WKSID, DEPTID, DEPTNAME FROM FILESWWK"), "PC-BEN//2/Library");
}

TEST_F(SoftwareForms, AServerIsLinkedByItsAssetIdAndASecondProductOfOneSerialIsRefused) {
    auto reg = open_register(FILESWNT, FORMNTSW);
    // Both rounds enter the same title and serial. The first is saved, the second must meet the
    // unique serial key.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        auto form = insert(reg, kNtForm);
        EXPECT_EQ(form.text(NtAction), "Record will be Added");
        form.choose(Title, 2);  // "NetMail"
        form.type(NtSerial, "NM-1");
        form.choose(Server, 2);  // SRV-2
        EXPECT_EQ(form.focus(), Comments);
        form.press(NtOk);
        if (round == 1) {
            ASSERT_FALSE(driver.pending()) << driver.pending()->text;
            continue;
        }
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Duplicate Key Error");
        EXPECT_NE(box.text.find("Serial ID Key"), std::string::npos) << box.text;
        // A second message follows the duplicate: the refused serial is blanked, and the form then
        // asks for it as for any missing field.
        EXPECT_EQ(driver.answer_message(button::Ok).text, "Software Profile is Incomplete");
        EXPECT_EQ(form.text(NtSerial), "");
        EXPECT_EQ(form.focus(), NtSerial);
    }
    // The server is stored by name and by its asset id, 51 for SRV-2; the refused record left no
    // row.
    EXPECT_EQ(sql("SELECT ASSETID, SWNTNAME, SVRNAME, SRVID FROM FILESWNT"), "101/NetMail/SRV-2/51");
    // Two were in stock and one is left, so only the saved round took a unit.
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVSW WHERE ITMNAME = 'NetMail'"), "1");

    // The same pair twice on workstations.
    driver.window(kNtForm).press(NtOk + 2);
    driver.answer_message(button::Yes);
    // The register is still open, so changing its target is enough to make Insert open the
    // workstation form.
    standin::target = {&FILESWWK, FORMWKSW};
    for (int round = 1; round <= 2; ++round) {
        auto form = insert(reg, kWkForm);
        form.choose(Title, 1);
        form.type(WkSerial, "ED-1");
        form.press(WkOk);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
    // Workstation software has no such unique key: the same title and serial may be installed
    // twice, each with its own asset id.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWWK WHERE SWWKNAME = 'Editor 5' AND SERIALID = 'ED-1'"), "2");
}

TEST_F(SoftwareForms, AChangeKeepsTheTitleAndARefusedOneOffersTheRetry) {
    auto reg = open_register(FILESWWK, FORMWKSW);
    auto form = insert(reg, kWkForm);
    form.choose(Title, 1);
    form.type(WkSerial, "LIC-1");
    form.press(WkOk);
    form = change(reg, kWkForm, 101);
    EXPECT_EQ(form.text(WkAction), "Record will be Changed");
    // On an existing record a different title is not accepted: the old one comes back and the
    // focus moves on as after a normal pick.
    form.choose(Title, 2);
    EXPECT_EQ(form.text(Title), "Editor 5");
    EXPECT_EQ(form.focus(), Version);
    form.type(Version, "5.1");
    // Changes the stored row while the form is open, with "_ver" raised so that the save finds it
    // newer than the copy it read.
    sql("UPDATE FILESWWK SET PATH = 'theirs', \"_ver\" = \"_ver\" + 1");
    form.press(WkOk);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    ASSERT_TRUE(driver.has_window(kWkForm));
    // Nothing of the refused save has reached the table: the version is still empty and the other
    // station's path is kept.
    EXPECT_EQ(sql("SELECT VERSION, PATH FROM FILESWWK"), "/theirs");
    // The version is typed again before the second try. That save keeps "theirs" in PATH, so it
    // builds on the other station's record and not on the copy read at first.
    form.type(Version, "5.1");
    form.press(WkOk);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT SWWKNAME, VERSION, PATH FROM FILESWWK"), "Editor 5/5.1/theirs");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVSW WHERE ITMNAME = 'Editor 5'"), "2");  // a change takes none
}

TEST_F(SoftwareForms, DeleteAsksAndRemovesTheRowOnly) {
    auto reg = open_register(FILESWNT, FORMNTSW);
    auto form = insert(reg, kNtForm);
    form.choose(Title, 2);
    form.type(NtSerial, "NM-1");
    form.choose(Server, 1);
    form.press(NtOk);
    // The form has closed after the save, so the register is used again and names the new record
    // by its id.
    reg.type(standin::kAssetId, "101");
    reg.press(standin::kDelete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWNT"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESRVR"), "2");
    // The insert took one of the two units and the delete does not give it back, so the stock
    // stays at 1.
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVSW WHERE ITMNAME = 'NetMail'"), "1");
}

// The software registers call the forms themselves.
TEST_F(SoftwareForms, BothFormsAreReachedFromTheirOwnRegisters) {
    // One register with the form it should open, and the form's own numbers for the serial and OK.
    struct Case {
        void (*list)();
        const char* form;
        int serial, ok;
    };
    bool first = true;
    for (const Case& c : {Case{UPDWKSSW, kWkForm, WkSerial, WkOk}, Case{UPDNETSW, kNtForm, NtSerial, NtOk}}) {
        SCOPED_TRACE(c.form);
        if (first) driver.start(c.list);
        else rt::start(c.list);
        driver.run();
        first = false;
        // The register's title is not needed here: after the run it is the active window, and so
        // is the form after Insert or Change.
        auto reg = driver.active();
        // The real registers use the same numbers for Insert and Change as the test's own
        // register, so its constants work here too.
        reg.press(standin::kInsert);
        auto form = driver.active();
        EXPECT_EQ(form.title(), c.form);
        form.choose(Title, 1);
        form.type(c.serial, "REG-1");
        form.press(c.ok);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        // No row is selected by hand: the record just saved is the only one, and reading REG-1
        // back on the form shows that Change opened it.
        reg.press(standin::kChange);
        form = driver.active();
        EXPECT_EQ(form.title(), c.form);
        EXPECT_EQ(form.text(c.serial), "REG-1");
        // Leaves the form with Cancel and closes the register, so that the next register opens
        // with no window of this one left.
        form.press(c.ok + 2);
        reg.close();
        driver.run();
    }
    EXPECT_EQ(sql("SELECT SERIALID FROM FILESWWK"), "REG-1");
    EXPECT_EQ(sql("SELECT SERIALID FROM FILESWNT"), "REG-1");
}

}  // namespace
