// The manufacturer catalogues and their models driven as a person does:
// UPDHARDW1 (as its menu item starts it), FORMCTHW, the models list UPDTYPHW
// behind its button and FORMTYHW, on a small catalogue; the tables are read
// through a connection of their own, and a second process plays the other
// station.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "catalogues/catalogues.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "programs/vlmasset/ri_rules.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Select = 5, Close = 6;
constexpr int Name = 2, Models = 3, Ok = 4, Cancel = 5, Action = 6;  // the manufacturer form
constexpr int ModelName = 2, ModelOk = 3, ModelCancel = 4;           // the model form
constexpr const char* kMakers = "System Hardware Manufacturers";
constexpr const char* kMaker = "Update Hardware Manufacturers";
constexpr const char* kModels = "Hardware Models";
constexpr const char* kModel = "Update Hardware Models";

class Catalogues : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        ri::install_rules(vlmasset::ri_rules());
    }
    void TearDown() override {
        for (const rt::TableDecl* d : {&FILECTHW, &FILECTSW, &FILETYHW, &FILETYSW, &FILEIVHW}) rt::table(*d).close();
    }

    static void maker(int number, const char* name) {
        ASSERT_TRUE(rifix::add(FILECTHW, {{CHW.CATNUM, number}, {CHW.CATNAME, name}})) << rt::table_error_text();
    }
    static void model(int maker, const char* name) {
        ASSERT_TRUE(rifix::add(FILETYHW, {{THW.CATNUM, maker}, {THW.TYNAME, name}})) << rt::table_error_text();
    }

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }

    static std::string rows(rt::testing::WindowHandle& list) {
        std::string s;
        for (int r = 1; r <= list.rows(List); ++r) s += (s.empty() ? "" : ",") + list.cell(List, r, 1);
        return s;
    }

    rt::testing::WindowHandle makers() {
        driver.start(UPDHARDW1);
        return driver.window(kMakers);
    }
    // A new manufacturer saved from the list.
    void add_maker(rt::testing::WindowHandle& list, const char* name) {
        list.press(Insert);
        auto form = driver.window(kMaker);
        form.type(Name, name);
        form.press(Ok);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
    // The models of the manufacturer in row `row`, through its form.
    rt::testing::WindowHandle models_of(rt::testing::WindowHandle& list, int row) {
        list.select_row(List, row);
        list.press(Change);
        driver.window(kMaker).press(Models);
        return driver.window(kModels);
    }

    testsupport::TempWorkspace ws;
    rifix::Open open{&FILECTHW, &FILECTSW, &FILETYHW, &FILETYSW, &FILEIVHW};
    rt::testing::Driver driver;
};

TEST_F(Catalogues, ManufacturersAreNumberedDenselyAndAnUnsavedInsertLeavesNothing) {
    auto list = makers();
    EXPECT_TRUE(list.control(Select).def.hidden);
    add_maker(list, "Acme Systems");
    add_maker(list, "Bolt Works");
    EXPECT_EQ(sql("SELECT CATNUM, CATNAME FROM FILECTHW ORDER BY CATNUM"), "1/Acme Systems 2/Bolt Works");
    EXPECT_EQ(rows(list), "Acme Systems,Bolt Works");

    // The highest deleted: its number is given again.
    list.select_row(List, 2);
    list.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    add_maker(list, "Cobalt");
    EXPECT_EQ(sql("SELECT CATNUM FROM FILECTHW WHERE CATNAME = 'Cobalt'"), "2");

    // Untouched, the insert asks nothing; typed into, No leaves no row.
    list.press(Insert);
    auto form = driver.window(kMaker);
    EXPECT_EQ(form.text(Action), "Record will be Added");
    form.press(Cancel);
    EXPECT_FALSE(driver.pending());
    list.press(Insert);
    form = driver.window(kMaker);
    form.type(Name, "Dune");
    form.press(Cancel);
    EXPECT_EQ(driver.answer_message(button::No).text, "Do you want to save the changes to this record?");
    EXPECT_EQ(sql("SELECT COUNT(*), MAX(CATNUM) FROM FILECTHW"), "2/2");
}

TEST_F(Catalogues, ANewManufacturerNeedsANameOfItsOwnAndHasNoModelsYet) {
    maker(1, "Acme Systems");
    auto list = makers();
    list.press(Insert);
    auto form = driver.window(kMaker);
    const int beeps = driver.beeps();
    form.press(Ok);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), Name);
    form.press(Models);
    EXPECT_EQ(driver.beeps(), beeps + 2);
    EXPECT_FALSE(driver.has_window(kModels));
    form.type(Name, "ACME SYSTEMS");
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_EQ(box.text, "Adding this record creates a duplicate entry for the key:Name Key");
    EXPECT_EQ(form.focus(), Name);
    form.type(Name, "Acme Labs");
    form.press(Ok);
    EXPECT_EQ(sql("SELECT CATNUM, CATNAME FROM FILECTHW ORDER BY CATNUM"), "1/Acme Systems 2/Acme Labs");
}

// Another station's new manufacturer, open there and not yet saved, holds
// its number: this insert takes the next, and both are saved.
TEST_F(Catalogues, AnotherStationsUnsavedManufacturerKeepsItsNumber) {
    maker(1, "Acme Systems");
    EXPECT_EQ(rifix::peer(ws.path(), rifix::peer_addhold(CHW.CATNUM, "2", 0)), 0);
    auto list = makers();
    add_maker(list, "Bolt Works");
    EXPECT_EQ(rifix::peer(ws.path(), rifix::peer_set(CHW.CATNUM, "2", CHW.CATNAME, "Zeta Parts")), 0);
    EXPECT_EQ(sql("SELECT CATNUM, CATNAME FROM FILECTHW ORDER BY CATNUM"), "1/Acme Systems 2/Zeta Parts 3/Bolt Works");
}

TEST_F(Catalogues, AManufacturerWithModelsIsNotDeletedAndARenameKeepsThem) {
    maker(1, "Acme Systems");
    maker(2, "Bolt Works");
    model(1, "Desk 200");
    model(1, "Tower 500");
    auto list = makers();
    list.select_row(List, 1);
    list.press(Delete);
    driver.answer_message(button::Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Referential Integrity Delete Error");
    EXPECT_NE(box.text.find("FILETYHW"), std::string::npos) << box.text;
    box = driver.answer_message(button::Yes);  // tried again: refused again
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Referential Integrity Delete Error");
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECTHW"), "2");

    // Renamed, it sorts into its place and keeps its models.
    list.press(Change);
    auto form = driver.window(kMaker);
    EXPECT_EQ(form.text(Action), "Record will be Changed");
    form.type(Name, "Zenith Systems");
    form.press(Ok);
    EXPECT_EQ(rows(list), "Bolt Works,Zenith Systems");
    EXPECT_EQ(sql("SELECT CATNUM, TYNAME FROM FILETYHW ORDER BY TYNAME"), "1/Desk 200 1/Tower 500");

    // Saved unchanged: nothing written, the form closes.
    const std::string before = sql("SELECT _ver FROM FILECTHW WHERE CATNUM = 1");
    list.select_row(List, 2);
    list.press(Change);
    driver.window(kMaker).press(Ok);
    EXPECT_FALSE(driver.has_window(kMaker));
    EXPECT_EQ(sql("SELECT _ver FROM FILECTHW WHERE CATNUM = 1"), before);

    // Renamed by another station meanwhile: its version is shown.
    list.press(Change);
    form = driver.window(kMaker);
    EXPECT_EQ(rifix::peer(ws.path(), rifix::peer_set(CHW.CATNUM, "1", CHW.CATNAME, "Theirs")), 0);
    form.type(Name, "Mine");
    form.press(Ok);
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(form.text(Name), "Theirs");
    EXPECT_TRUE(driver.has_window(kMaker));

    // A second start while the list is open brings nothing.
    form.press(Cancel);
    driver.answer_message(button::No);
    rt::start(UPDHARDW1);
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
}

TEST_F(Catalogues, ModelsCarryTheirManufacturerAndNothingElse) {
    maker(1, "Acme Systems");
    maker(2, "Bolt Works");
    model(2, "Desk 200");
    auto list = makers();
    auto models = models_of(list, 1);
    EXPECT_EQ(models.rows(List), 0);
    EXPECT_TRUE(models.control(Change).def.disabled);
    EXPECT_TRUE(models.control(Delete).def.disabled);

    // An untouched insert asks the question; Yes with a blank name only beeps.
    models.press(Insert);
    auto form = driver.window(kModel);
    form.press(ModelCancel);
    const int beeps = driver.beeps();
    EXPECT_EQ(driver.answer_message(button::Yes).text, "Do you want to save the changes to this record?");
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), ModelName);
    form.press(ModelCancel);
    driver.answer_message(button::No);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILETYHW"), "1");

    // A name another manufacturer has is free; one of its own is not, in any case.
    for (const char* name : {"Desk 200", "Tower 500"}) {
        models.press(Insert);
        form = driver.window(kModel);
        form.type(ModelName, name);
        form.press(ModelOk);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
    EXPECT_EQ(sql("SELECT CATNUM, TYNUM, TYNAME, ATNUM, ATNAME FROM FILETYHW ORDER BY CATNUM, TYNAME"),
              "1/0/Desk 200/0/ 1/0/Tower 500/0/ 2/0/Desk 200/0/");
    models.press(Insert);
    form = driver.window(kModel);
    form.type(ModelName, "DESK 200");
    form.press(ModelOk);
    EXPECT_EQ(driver.answer_message(button::Ok).text,
              "Adding this record creates a duplicate entry for the key:Type Key");
    form.press(ModelCancel);
    driver.answer_message(button::No);
    EXPECT_EQ(rows(models), "Desk 200,Tower 500");

    // Renamed, it keeps its manufacturer and moves to its place; a letter
    // brings the highlight back to the first model.
    models.select_row(List, 1);
    models.press(Change);
    form = driver.window(kModel);
    form.type(ModelName, "Zeta 9");
    form.press(ModelOk);
    EXPECT_EQ(rows(models), "Tower 500,Zeta 9");
    EXPECT_EQ(sql("SELECT CATNUM FROM FILETYHW WHERE TYNAME = 'Zeta 9'"), "1");
    models.select_row(List, 2);
    models.key(List, 'T', 't');
    EXPECT_EQ(models.window()->choice(List), 1);

    // A model that inventory items name goes after the confirmation alone.
    ASSERT_TRUE(rifix::add(FILEIVHW, {{IHW.ITMNUM, 1}, {IHW.ITMNAME, "Tower 500"}, {IHW.MAKENUM, 1}}));
    models.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(rows(models), "Zeta 9");

    // Closing the models returns to the manufacturer's form.
    models.press(Close);
    EXPECT_TRUE(driver.window(kMaker).usable());
}

// The number travels with the call: past 16 bits, and whatever another
// thread reads of the manufacturer table meanwhile.
TEST_F(Catalogues, AManufacturerBeyondSixteenBitsOpensItsOwnModels) {
    maker(40000, "Huge Corp");
    maker(7232, "Wrapped");  // 40000 in 16 bits
    model(40000, "Mainframe");
    model(7232, "Not Mine");
    auto list = makers();
    auto models = models_of(list, 1);
    EXPECT_EQ(rows(models), "Mainframe");
    rt::start([] {
        rt::Table& t = rt::table(FILECTHW);
        t.clear();
        CHW->CATNUM = 7232;
        t.get(CHW_CAT_KEY);
    });
    driver.run();
    models.press(Insert);
    auto form = driver.window(kModel);
    form.type(ModelName, "Mini");
    form.press(ModelOk);
    EXPECT_EQ(rows(models), "Mainframe,Mini");
    EXPECT_EQ(sql("SELECT CATNUM FROM FILETYHW WHERE TYNAME = 'Mini'"), "40000");
}

}  // namespace
