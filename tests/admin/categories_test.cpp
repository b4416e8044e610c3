// The category tables of vlmadmin driven from its frame: general inventory
// manufacturers and their models, CPU and device categories, and support
// categories with their solutions.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "admin/categories.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/programs/seed.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace logon = services::logon;
namespace button = rt::button;
using namespace std::chrono_literals;

constexpr const char* kMakers = "General Inventory Manufacturers";
constexpr const char* kModels = "General Inventory Models";
constexpr const char* kModelForm = "Update Inventory Models";
constexpr const char* kSupport = "System Support Categories";
constexpr const char* kSupportForm = "Update Systems Support Categories and Solutions";
enum { List = 1, Insert = 2, Change = 3, Delete = 4, Select = 5, Close = 6 };
// The manufacturer form has a Models button at 3, which moves OK and Cancel to 4 and 5. Forms
// without it have them at 3 and 4, so the two sets must not be mixed.
enum { Name = 2, ModelsButton = 3, MakerOk = 4, MakerCancel = 5 };
enum { ModelOk = 3, ModelCancel = 4 };

// Reads the database file directly, past the program's own buffers. As the expected strings show,
// columns are joined by a slash and rows by a space.
std::string query(const std::string& q) {
    return fixture::rows("vlman.db", q);
}

// A row that can't be added fails the test with the table layer's error text, so a bad fixture
// isn't mistaken for a fault of the screen under test.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    EXPECT_TRUE(testsupport::add_row(decl, fill)) << rt::table_error_text();
}

// Writes a manufacturer and its models straight to the tables. The models carry the same CATNUM,
// which is the link the lists follow.
void maker(std::int32_t number, const char* name, std::initializer_list<const char*> models = {}) {
    add(FILECTIV, [&] {
        CIV->CATNUM = number;
        CIV->CATNAME = name;
    });
    for (const char* m : models)
        add(FILETYIV, [&] {
            TIV->CATNUM = number;
            TIV->TYNAME = m;
        });
}

// Rows and columns count from 1. The names come back in the order shown, so comparing the result
// checks the sort as well as the contents.
std::vector<std::string> column(WindowHandle& w) {
    std::vector<std::string> out;
    for (int r = 1; r <= w.rows(List); ++r) out.push_back(w.cell(List, r, 1));
    return out;
}

class Categories : public ::testing::Test {
protected:
    void SetUp() override {
        // A value inherited from the shell must not influence sign-on, because start() expects to
        // meet the sign-on window.
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
        // The lists count their windows program-wide.
        ui::reset_open_counts();
    }
    // The first advance lets the sign-on window appear before anything is typed; the second lets
    // sign-on finish before a test uses the frame's menu.
    void start() {
        vlmadmin::init();
        d.start(vlmadmin::_main);
        d.advance(100ms);
        auto w = d.window(logon::kTitle);
        w.type(logon::UserId, "VLMAN");
        w.type(logon::Password, "Secret1");
        w.press(logon::Ok);
        d.advance(5000ms);
    }
    WindowHandle open(const char* item, const char* title) {
        d.window(vlmadmin::kFrameTitle).menu({"Configuration", "System Categories", item});
        return d.window(title);
    }
    WindowHandle makers() { return open("Gen Inventory Make/Models", kMakers); }
    // The models of the manufacturer on row `row`, through its form.
    WindowHandle models_of(WindowHandle& list, int row) {
        // Leaves the manufacturer's form open beneath the models list. A test that goes back to
        // the first list must close the models and then cancel that form.
        list.select_row(List, row);
        list.press(Change);
        d.window(kMakers);  // the list's title is the form's too: the form is on top
        auto form = d.active();
        form.press(ModelsButton);
        return d.window(kModels);
    }
    // For forms that share their list's title, where a search by title could find the list. A
    // wrong title is recorded as a failure, but the window is still returned.
    WindowHandle form_on_top(const char* title) {
        auto w = d.active();
        EXPECT_EQ(w.title(), title);
        return w;
    }
    // Answers no message box. If the save is refused, the box and the form are left for the caller
    // to deal with.
    void add_model(WindowHandle& list, const char* name) {
        list.press(Insert);
        auto f = d.window(kModelForm);
        f.type(Name, name);
        f.press(ModelOk);
    }

    // Declared before the driver and so destroyed after it: the directory with the database is
    // still there while the driver shuts down.
    testsupport::TempWorkspace ws;
    Driver d;
};

// ---------------------------------------------------------------- manufacturers and models

TEST_F(Categories, AnEmptyCatalogueNumbersItsFirstManufacturerOneAndAnInsertReachesNoModels) {
    start();
    auto list = makers();
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(Change).def.disabled);
    EXPECT_TRUE(list.control(Delete).def.disabled);
    EXPECT_TRUE(list.control(Select).def.hidden);

    list.press(Insert);
    auto form = form_on_top(kMakers);
    // The number is in the table while the form is still open and unnamed, so the insert reserves
    // its row at the start and not on OK.
    EXPECT_EQ(query("SELECT CATNUM FROM FILECTIV"), "1");
    EXPECT_EQ(form.text(6), "Record will be Added");
    // Beeps are compared with this starting count, so any from sign-on or from opening the list
    // don't matter.
    const int beeps = d.beeps();
    const auto windows = d.titles().size();
    // During an insert the Models button only beeps; the unchanged window count shows that no list
    // opened.
    form.press(ModelsButton);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_EQ(d.titles().size(), windows);
    form.press(MakerCancel);  // untouched: nothing asked, nothing left
    EXPECT_FALSE(d.pending());
    // The row reserved when the form opened is gone again, which is why the next insert can take
    // number 1 once more.
    EXPECT_EQ(query("SELECT count(*) FROM FILECTIV"), "0");

    list.press(Insert);
    form = form_on_top(kMakers);
    form.press(MakerOk);  // no name yet
    EXPECT_EQ(d.beeps(), beeps + 2);
    EXPECT_EQ(form.focus(), Name);
    form.type(Name, "Acme");
    form.press(MakerOk);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT CATNUM, CATNAME FROM FILECTIV"), "1/Acme");
    EXPECT_EQ(column(list), std::vector<std::string>{"Acme"});
}

TEST_F(Categories, ModelsTakeTheirManufacturersNumberListByNameAndAreUniquePerManufacturer) {
    maker(1, "Acme");
    maker(2, "Zenith", {"Alpha"});
    start();
    auto list = makers();
    auto models = models_of(list, 1);
    EXPECT_EQ(models.rows(List), 0);
    // Entered out of order on purpose, so that the sorted column below can't come from the order
    // of entry.
    for (const char* m : {"Zeta", "Alpha", "Mid"}) add_model(models, m);
    EXPECT_EQ(column(models), (std::vector<std::string>{"Alpha", "Mid", "Zeta"}));
    EXPECT_EQ(query("SELECT CATNUM, TYNAME FROM FILETYIV WHERE CATNUM = 1 ORDER BY TYNAME"),
              "1/Alpha 1/Mid 1/Zeta");

    // A second "alpha" of Acme: refused, the form stays.
    models.press(Insert);
    auto f = d.window(kModelForm);
    // Differs from the stored "Alpha" in case alone, which shows that the key ignores case.
    f.type(Name, "alpha");
    f.press(ModelOk);
    auto box = d.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Type Key"), std::string::npos) << box.text;
    EXPECT_EQ(f.focus(), Name);
    f.press(ModelCancel);
    EXPECT_EQ(d.answer_message(button::No).text, "Do you want to save the changes to this record?");
    // A new model closed untouched still asks.
    models.press(Insert);
    d.window(kModelForm).press(ModelCancel);
    EXPECT_EQ(d.answer_message(button::No).title, "Update Cancelled");
    // Still the three models from the loop: neither the refused duplicate nor the abandoned insert
    // left a row.
    EXPECT_EQ(query("SELECT count(*) FROM FILETYIV WHERE CATNUM = 1"), "3");
    models.close();
    // Closes the manufacturer's form that models_of left open, so the list can be used again.
    d.active().press(MakerCancel);

    // Zenith's list shows its own model, and takes another "Mid".
    models = models_of(list, 2);
    EXPECT_EQ(column(models), std::vector<std::string>{"Alpha"});
    // Acme already has a "Mid". That no message follows shows the name has to be unique within one
    // manufacturer only.
    add_model(models, "Mid");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT TYNAME FROM FILETYIV WHERE CATNUM = 2 ORDER BY TYNAME"), "Alpha Mid");
}

TEST_F(Categories, DeletingAManufacturerTakesItsModelsAndLeavesAnothersAlone) {
    maker(1, "Acme", {"A1", "A2", "A3"});
    maker(2, "Zenith", {"Z1"});
    start();
    auto list = makers();
    list.select_row(List, 1);
    list.press(Delete);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT CATNAME FROM FILECTIV"), "Zenith");
    // One row remains out of four: the three models of number 1 went with their manufacturer.
    EXPECT_EQ(query("SELECT CATNUM, TYNAME FROM FILETYIV"), "2/Z1");
    EXPECT_EQ(column(list), std::vector<std::string>{"Zenith"});
    // Zenith has moved up to row 1, and its models must still be reachable from there.
    auto models = models_of(list, 1);
    EXPECT_EQ(column(models), std::vector<std::string>{"Z1"});
}

// Past what 16 bits hold: the number travels with the call.
TEST_F(Categories, AManufacturerNumberedFortyThousandKeepsItsModels) {
    maker(40000, "Big", {"Beta", "Alpha"});
    maker(7232, "Wrapped", {"Other"});  // 40000's low 16 bits, read with a sign
    start();
    auto list = makers();
    // "Big" sorts before "Wrapped", so row 1 is number 40000. Seeing "Other" here would mean the
    // number had been changed on its way to the models list.
    auto models = models_of(list, 1);
    EXPECT_EQ(column(models), (std::vector<std::string>{"Alpha", "Beta"}));
    add_model(models, "Gamma");
    // Checks the way back too: the new model is stored under the full number, not a shortened one.
    EXPECT_EQ(query("SELECT CATNUM FROM FILETYIV WHERE TYNAME = 'Gamma'"), "40000");
    EXPECT_EQ(column(models), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
}

TEST_F(Categories, AModelSavedAfterAnotherStationChangedItShowsTheOtherStationsValues) {
    maker(1, "Acme", {"Alpha"});
    start();
    auto list = makers();
    auto models = models_of(list, 1);
    models.press(Change);
    auto f = d.window(kModelForm);
    f.type(Name, "Alpha Mine");
    // The other station renames the row after the form has read it and before OK is pressed; that
    // order is what creates the conflict. It is an ASSERT because the rest means nothing if the
    // rename failed.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(TIV.TYNAME, "Alpha", TIV.TYNAME, "Alpha Theirs")), 0);
    f.press(ModelOk);
    EXPECT_EQ(d.answer_message(button::Ok).text, "This record was changed by another station.");
    EXPECT_TRUE(d.has_window(kModelForm));
    // The typed "Alpha Mine" is dropped, and the form stays open on the stored value so that the
    // user can decide again.
    EXPECT_EQ(f.text(Name), "Alpha Theirs");
    EXPECT_EQ(query("SELECT TYNAME FROM FILETYIV"), "Alpha Theirs");
}

// ---------------------------------------------------------------- CPU and device categories

struct OneName {
    const char* item;
    const char* title;
    const rt::TableDecl* table;
    rt::FieldRef number, name;
};

// Found by the test library when it prints a parameter; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const OneName& c, std::ostream* os) { *os << c.table->label(); }

class OneNameCategories : public Categories, public ::testing::WithParamInterface<OneName> {};

TEST_P(OneNameCategories, NumberFromOneRefuseBlankAndCaseTwinsAndServeRowsOfNumberZero) {
    const OneName& c = GetParam();
    const std::string label(c.table->label());
    start();
    auto list = open(c.item, c.title);
    list.press(Insert);
    auto f = form_on_top(c.title);
    // Confirms that 3 is the OK button on this form, since the presses below use the bare numbers
    // 3 and 4.
    EXPECT_EQ(f.control(3).def.text, "&OK");
    const int beeps = d.beeps();
    f.press(3);  // blank
    EXPECT_EQ(d.beeps(), beeps + 1);
    f.type(Name, "Pentium");
    f.press(3);
    EXPECT_EQ(query("SELECT CATNUM, CATNAME FROM " + label), "1/Pentium");
    list.press(Insert);
    f = form_on_top(c.title);
    f.type(Name, "PENTIUM");
    f.press(3);
    EXPECT_NE(d.answer_message(button::Ok).text.find("Name Key"), std::string::npos);
    f.press(4);
    d.answer_message(button::No);
    EXPECT_EQ(query("SELECT count(*) FROM " + label), "1");
    // Closed before rows are added behind the program's back; opening the list again reads them
    // afresh.
    list.close();

    // Two names as the asset forms add them, both with number 0.
    for (const char* n : {"Added A", "Added B"})
        add(*c.table, [&] { rt::field(c.name).set(n); });
    list = open(c.item, c.title);
    ASSERT_EQ(column(list), (std::vector<std::string>{"Added A", "Added B", "Pentium"}));
    // "Added A" and "Added B" both have number 0, so the number can't tell them apart. The rename
    // and the delete must each hit just the row selected.
    list.select_row(List, 1);
    list.press(Change);
    f = form_on_top(c.title);
    f.type(Name, "Renamed A");
    f.press(3);
    EXPECT_FALSE(d.pending());
    // After the rename the order is Added B, Pentium, Renamed A, so row 1 is now the other row of
    // number 0.
    list.select_row(List, 1);  // "Added B"
    list.press(Delete);
    d.answer_message(button::Ok);
    EXPECT_FALSE(d.pending());
    // A rename or delete that went by number would have touched both zero rows; here one is
    // renamed and the other is gone.
    EXPECT_EQ(query("SELECT CATNUM, CATNAME FROM " + label + " ORDER BY CATNAME"), "1/Pentium 0/Renamed A");
}

// Another station holds the table past the 2 seconds a delete waits.
TEST_P(OneNameCategories, ADeleteMeetingAnotherStationsTransactionIsRefused) {
    const OneName& c = GetParam();
    const std::string label(c.table->label());
    add(*c.table, [&] {
        rt::field(c.number).set(1);
        rt::field(c.name).set("Pentium");
    });
    start();
    auto list = open(c.item, c.title);
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", label, "4000"});
    // The file appears once the other process has its hold. Without this wait the delete could get
    // in first and succeed.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    list.select_row(List, 1);
    list.press(Delete);
    d.answer_message(button::Ok);  // confirm
    // Two boxes follow the confirmation: first the failed transaction, then a question, which is
    // answered with No to give up the delete.
    auto box = d.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Transaction Framing Error");
    EXPECT_NE(box.text.find("delete transaction on " + label), std::string::npos) << box.text;
    EXPECT_EQ(d.answer_message(button::No).title, "Record Update Error");
    // Waits for the other process to end, so that the count below is not read while it still holds
    // the table.
    rifix::wait_peer(holder);
    EXPECT_EQ(query("SELECT count(*) FROM " + label), "1");
}

// The table's label names each test instance and also stands in the queries as the table name.
INSTANTIATE_TEST_SUITE_P(Tables, OneNameCategories,
                         ::testing::Values(OneName{"CPU Categories", "Update CPU Categories", &FILECCPU, CPU.CATNUM,
                                                   CPU.CATNAME},
                                           OneName{"Device Categories", "Update Device Categories", &FILECDEV,
                                                   CDV.CATNUM, CDV.CATNAME}),
                         [](const auto& p) { return std::string(p.param.table->label()); });

// ---------------------------------------------------------------- support categories

TEST_F(Categories, SupportCategoriesInsertWithEmptyTextsDeleteAloneAndReachTheirSolutions) {
    // Category 1 has both texts and category 2 has none. The texts of the first are what the later
    // insert must not pick up.
    add(FILECTSS, [] {
        CSS->CATNUM = 1;
        CSS->CATNAME = "Hardware";
        rt::field(CSS.SUPINFO).set("Check the cables");
        rt::field(CSS.SOLINFO).set("Swap the part");
    });
    add(FILECTSS, [] {
        CSS->CATNUM = 2;
        CSS->CATNAME = "Software";
    });
    for (const char* s : {"Reboot", "Reinstall"})
        add(FILESSDB, [&] {
            SDB->CATNUM = 1;
            SDB->TYNAME = s;
        });
    start();
    // Toolbar button 5.
    auto frame = d.window(vlmadmin::kFrameTitle);
    // Menu items have negative numbers from -1 down, and the toolbar follows them. The loop stops
    // at the first number that is no menu item, which is button 1, so button 5 is four further
    // down. If the menu ended at -30, the loop would stop at -31 and the press would go to -35.
    int tool = -1;
    while (frame.window()->menu_item(tool)) --tool;
    frame.press(tool - 4);
    auto list = d.window(kSupport);
    EXPECT_EQ(column(list), (std::vector<std::string>{"Hardware", "Software"}));

    list.select_row(List, 1);
    list.press(Change);
    auto f = d.window(kSupportForm);
    EXPECT_EQ(f.text(4), "Check the cables");
    EXPECT_EQ(f.control(9).def.text, "&OK");
    EXPECT_EQ(f.control(10).def.text, "&Cancel");
    EXPECT_EQ(f.text(11), "Record will be Changed");
    EXPECT_EQ(f.window()->count(), 11);  // nothing for calls, tickets or archives
    f.press(7);
    auto solutions = d.window("Systems Support Solutions");
    EXPECT_EQ(column(solutions), (std::vector<std::string>{"Reboot", "Reinstall"}));
    solutions.close();
    f.press(10);

    // Row 1, the category with texts, is selected before the insert so that anything carried over
    // into the new record would show.
    list.select_row(List, 1);
    list.press(Insert);
    f = d.window(kSupportForm);
    EXPECT_EQ(f.text(4), "");
    EXPECT_EQ(f.text(6), "");
    f.press(10);

    list.select_row(List, 1);
    list.press(Delete);
    d.answer_message(button::Ok);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(query("SELECT CATNAME FROM FILECTSS"), "Software");
    // Both solutions outlive their category, unlike a manufacturer's models, which are deleted
    // along with it.
    EXPECT_EQ(query("SELECT count(*) FROM FILESSDB WHERE CATNUM = 1"), "2");
}

}  // namespace
