// The workstation road: UPDWKSTAT and FORMWKST driven as a person does, on a
// small inventory with departments, customers and CPU types; the tables are
// read through a connection of their own.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_forms/systems.h"
#include "asset_forms/workstations.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/core/window_def.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4;
constexpr int Asset = 2, Name = 4, Model = 6, Serial = 8, Inasset = 20, Ip = 22, Cpu = 24, Customer = 39, Dept = 41;
constexpr int Make = 14;
constexpr int Software = 44, Monitors = 45, Systems = 49, Profile = 50, Save = 51, Exit = 52;
constexpr const char* kList = "Update Workstation Assets";
constexpr const char* kForm = "Update Workstations Assets";

double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

rt::Table& open_new(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

// The lists the form's buttons start are placeholders here, as in a program
// that has not built them yet.
const services::Registry& registry() {
    static const std::vector<services::Placeholder> lists = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name()) names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({}, lists);
    return r;
}

class Workstations : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        static const ri::Rule rules[] = {{&FILEWKST, ri::Delete::plain, WKS_NM_KEY, ri::Update::plain, WKS_NM_KEY}};
        ri::install_rules(rules);
        services::install(registry());
        USER_GROUP.USERID = "BOSS";

        rt::Table& u = open_new(FILEUSER);
        u.field(USR.USERID).set("BOSS");
        u.field(USR.SPRGRP).set("1");
        add(u);
        u.field(USR.USERID).set("CLERK");
        u.field(USR.SPRGRP).set("0");
        add(u);

        rt::Table& stp = open_new(FILESTUP);
        stp.field(STP.CMPNAME).set("Harbour Office");
        stp.field(STP.COUNTAST).set(100);
        add(stp);

        rt::Table& ivhw = open_new(FILEIVHW);
        struct Item {
            const char* name;
            int qty, type;
        };
        for (const Item& i : {Item{"Desk 200", 3, 3}, Item{"Tower 500", 0, 3}, Item{"Rack 1U", 5, 1}}) {
            ivhw.field(IHW.ITMNAME).set(i.name);
            ivhw.field(IHW.ITMQTY).set(i.qty);
            ivhw.field(IHW.ITMPRICE).set(500.0);
            ivhw.field(IHW.ITMTOTAL).set(500.0 * i.qty);
            ivhw.field(IHW.ATNUM).set(i.type);
            ivhw.field(IHW.MAKE).set("Acme Systems");
            ivhw.field(IHW.VNAME).set("Parts Depot");
            add(ivhw);
        }
        rt::Table& dep = open_new(FILEDEPT);
        for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}}) {
            dep.field(DEP.DNUM).set(n);
            dep.field(DEP.DNAME).set(name);
            dep.field(DEP.DADDR1).set("1 Hill Road");
            dep.field(DEP.DCITY).set("Springfield");
            add(dep);
        }
        rt::Table& cdb = open_new(FILECSDB);
        for (auto [n, name, d] : {std::tuple{1, "Ada Moss", 1}, std::tuple{2, "Ben Hale", 2}}) {
            cdb.field(CDB.CNUM).set(n);
            cdb.field(CDB.CNAME).set(name);
            cdb.field(CDB.DNUM).set(d);
            add(cdb);
        }
        rt::Table& cpu = open_new(FILECCPU);
        cpu.field(CPU.CATNUM).set(1);
        cpu.field(CPU.CATNAME).set("X86-3000");
        add(cpu);
        rt::Table& cus = open_new(FILECUST);  // this workstation's cache
        cus.field(CUS.CNUM).set(2);
        cus.field(CUS.CNAME).set("Ben Hale");
        cus.field(CUS.DNUM).set(2);
        add(cus);
        for (const rt::TableDecl* d : {&FILEWKST, &FILESWWK, &FILEHBAS, &FILEIPAD, &FILECSAS, &FILEDPAS, &FILEINAS,
                                         &FILECSPF, &FILEMNTR, &FILEPRTR, &FILEMODM, &FILEDEVC})
            open_new(*d);
    }
    void TearDown() override {
        for (const rt::TableDecl* d : {&FILEUSER, &FILESTUP, &FILEIVHW, &FILEDEPT, &FILECSDB, &FILECCPU, &FILEWKST,
                                         &FILESWWK, &FILEHBAS, &FILEIPAD, &FILECSAS, &FILEDPAS, &FILEINAS, &FILECSPF,
                                         &FILEMNTR, &FILEPRTR, &FILEMODM, &FILEDEVC, &FILECUST})
            rt::table(*d).close();
    }

    // A saved workstation, written before any window opens.
    void seed_workstation(int asset, const char* name, double address, const char* sysname = "",
                          const char* wksid = "") {
        rt::Table& w = rt::table(FILEWKST);
        w.clear();
        w.field(WKS.ASSETID).set(asset);
        w.field(WKS.WKSNAME).set(name);
        w.field(WKS.MODEL).set("Desk 200");
        w.field(WKS.SERIALID).set(std::string("S-") + name);
        w.field(WKS.IPADDRESS).set(address);
        w.field(WKS.SYSNAME).set(sysname);
        w.field(WKS.WKSID).set(wksid[0] ? wksid : name);
        w.field(WKS.CUSTNAME).set("Ada Moss");
        w.field(WKS.CUSTID).set(1);
        add(w);
        rt::Table& r = rt::table(FILEIPAD);
        r.field(IPA.IPADDRESS).set(address);
        r.field(IPA.ASSETID).set(asset);
        r.field(IPA.DEVNAME).set(name);
        add(r);
    }

    // Each row of the query, its columns joined by '/', rows by ' '.
    std::string sql(const std::string& query) { return sql_on(ws.path() / "vlman.db", query); }
    // The same on this workstation's own database (the customer cache).
    std::string cache(const std::string& query) { return sql_on(rt::places::workstation_database(), query); }
    std::string sql_on(const std::filesystem::path& db, const std::string& query) {
        return fixture::rows(db, query);
    }

    rt::testing::WindowHandle open_list() {
        driver.start(UPDWKSTAT);
        return driver.window(kList);
    }
    // Insert pressed and the form's fields filled.
    // `model`: the item of the model list ("Desk 200" 1, "Tower 500" 2).
    rt::testing::WindowHandle fill_new(rt::testing::WindowHandle& list, const char* name, int model,
                                       const char* serial) {
        list.press(Insert);
        auto form = driver.window(kForm);
        form.type(Name, name);
        form.choose(Model, model);
        form.type(Serial, serial);
        return form;
    }

    // The choices a list or combo offers, joined by '|'.
    static std::string choices(rt::testing::WindowHandle& form, int control) {
        const auto& rows = *form.control(control).def.rows;
        std::string s;
        for (int r = 1; r <= rows.rows(); ++r) s += (s.empty() ? "" : "|") + rows.text(r, 1);
        return s;
    }

    // A window of another thread, for the person to turn to and back.
    rt::testing::WindowHandle another_window() {
        rt::start([] {
            rt::WindowDef d;
            d.title = "Another Window";
            d.add(rt::def::button("OK"));
            rt::Window w(std::move(d));
            w.open();
            while (w.accept()) {
            }
        });
        driver.run();
        return driver.window("Another Window");
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(Workstations, InsertTakesTheAssetIdAndStockAndWritesTheRegistriesAndProfiles) {
    auto list = open_list();
    auto form = fill_new(list, "PC-ADA", 1, "SN1");
    EXPECT_EQ(form.text(Asset), "   101");
    EXPECT_EQ(form.text(14), "Acme Systems");  // make from the item
    form.type(Inasset, "4711");
    form.type(Ip, "10.1.2.3");
    form.type(Cpu, "Z80-NEW");
    form.type(Customer, "Ada Moss");
    EXPECT_EQ(form.text(Dept), "Finance");     // from the customer master
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT ASSETID, WKSNAME, CUSTID, DEPTID, DEPTNAME, USRID FROM FILEWKST"),
              "101/PC-ADA/1/1/Finance/BOSS");
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "101");
    EXPECT_EQ(sql("SELECT ITMQTY, ITMTOTAL FROM FILEIVHW WHERE ITMNAME = 'Desk 200'"), "2/1000.0");
    EXPECT_EQ(sql("SELECT ASSETID, DEVNAME, DEVTYPE, INASSET, CNAME FROM FILEIPAD"), "101/PC-ADA/Workstation/4711/Ada Moss");
    EXPECT_EQ(sql("SELECT ASSETID, INASSET, SERIALID FROM FILEINAS"), "101/4711/SN1");
    EXPECT_EQ(sql("SELECT CNAME, CNUM, DNAME FROM FILECSAS"), "Ada Moss/1/Finance");
    EXPECT_EQ(sql("SELECT DNAME, DNUM FROM FILEDPAS"), "Finance/1");
    EXPECT_EQ(sql("SELECT CATNAME FROM FILECCPU ORDER BY CATNAME"), "X86-3000 Z80-NEW");
    // A master customer not yet in this workstation's cache is taken over, not created again.
    EXPECT_EQ(sql("SELECT COUNT(*), USRID FROM FILECSDB WHERE CNAME = 'Ada Moss'"), "1/BOSS");
    EXPECT_EQ(cache("SELECT CNAME, CNUM, SWITCH01 FROM FILECUST WHERE CNAME <> 'Ben Hale'"),
              "Ada Moss/1/Change Record");
    EXPECT_EQ(list.cell(List, 1, 1), "PC-ADA");
}

// A typed customer unknown to master and cache, with a department chosen,
// is numbered in the master at Save and cached after the commit.
TEST_F(Workstations, NewCustomerIsNumberedInTheMasterAndCached) {
    auto list = open_list();
    auto form = fill_new(list, "PC-CY", 1, "SN1");
    form.choose(Dept, 2);  // "Library"
    form.type(Customer, "Cy New");
    EXPECT_EQ(form.text(Dept), "Library");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT CNUM, DNUM, CADDR1, CCITY, SWITCH01 FROM FILECSDB WHERE CNAME = 'Cy New'"),
              "3/2/1 Hill Road/Springfield/");
    EXPECT_EQ(sql("SELECT CUSTID, DEPTID FROM FILEWKST"), "3/2");
    EXPECT_EQ(sql("SELECT CNAME, CNUM, DNAME FROM FILECSAS"), "Cy New/3/Library");
    EXPECT_EQ(cache("SELECT CNAME, CNUM, CPHONE, SWITCH01 FROM FILECUST WHERE CNAME <> 'Ben Hale'"),
              "Cy New/3/0/Add Record");
}

// A department chosen before any customer limits the customers offered to
// its own; the lists are not cut however long their names run.
TEST_F(Workstations, DepartmentFirstLimitsTheCustomersAndLongListsAreWhole) {
    rt::Table& dep = rt::table(FILEDEPT);
    for (int i = 3; i <= 250; ++i) {
        dep.field(DEP.DNUM).set(i);
        dep.field(DEP.DNAME).set("Zone Office Number " + std::to_string(1000 + i));
        add(dep);
    }
    auto list = open_list();
    auto form = fill_new(list, "PC-1", 1, "SN1");
    auto choices = [&](int c) {
        const auto& rows = *form.control(c).def.rows;
        std::string s;
        for (int r = 1; r <= rows.rows(); ++r) s += (s.empty() ? "" : "|") + rows.text(r, 1);
        return s;
    };
    EXPECT_EQ(choices(Customer), "Ada Moss|Ben Hale");
    EXPECT_GT(choices(Dept).size(), 5000u);
    form.choose(Dept, 250);  // the last: "Zone Office Number 1250"
    EXPECT_EQ(form.text(Dept), "Zone Office Number 1250");
    form.choose(Dept, 2);    // "Library"
    EXPECT_EQ(choices(Customer), "Ben Hale");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT DEPTID, DEPTNAME FROM FILEWKST"), "2/Library");
}

// The department went while the form was open: the customer is not
// created, the workstation is saved all the same.
TEST_F(Workstations, NewCustomerOfAVanishedDepartmentIsNotCreated) {
    auto list = open_list();
    auto form = fill_new(list, "PC-CY", 1, "SN1");
    form.choose(Dept, 2);
    form.type(Customer, "Cy New");
    sql("DELETE FROM FILEDEPT WHERE DNUM = 2");
    form.press(Save);
    EXPECT_EQ(driver.answer_message(button::Ok).text.rfind("Record Not Found in FILEDEPT", 0), 0u);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Department ID Not Found");
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSDB WHERE CNAME = 'Cy New'"), "0");
    EXPECT_EQ(sql("SELECT WKSNAME, CUSTNAME, CUSTID FROM FILEWKST"), "PC-CY/Cy New/0");
}

TEST_F(Workstations, ACachedCustomerIsMarkedAndOnlyTheMastersAuditFieldsChange) {
    auto list = open_list();
    auto form = fill_new(list, "PC-BEN", 1, "SN1");
    form.type(Customer, "Ben Hale");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSDB"), "2");
    EXPECT_EQ(sql("SELECT CNUM, DNUM, USRID FROM FILECSDB WHERE CNAME = 'Ben Hale'"), "2/2/BOSS");
    EXPECT_EQ(sql("SELECT CUSTID, DEPTNAME FROM FILEWKST"), "2/Library");
    EXPECT_EQ(cache("SELECT CNAME, SWITCH01, USRID FROM FILECUST"),
              "Ben Hale/Change Record/BOSS");
}

TEST_F(Workstations, CancelledInsertLeavesNoRecordAndItsIdIsNotReused) {
    auto list = open_list();
    auto form = fill_new(list, "PC-GONE", 1, "SN1");
    form.press(Exit);
    auto box = driver.answer_message(button::No);  // stays open
    EXPECT_EQ(box.title, "Update Cancelled");
    ASSERT_TRUE(driver.has_window(kForm));
    form.press(Exit);
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk 200'"), "3");
    form = fill_new(list, "PC-NEXT", 1, "SN2");
    EXPECT_EQ(form.text(Asset), "   102");
    form.press(Save);
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEWKST"), "102");
}

// The asset id is taken when the form opens: a counter that cannot be
// written refuses the insert, offering a retry, and opens no form.
TEST_F(Workstations, AnAssetCounterThatCannotBeWrittenRefusesTheInsert) {
    sql("CREATE TRIGGER held BEFORE UPDATE ON FILESTUP BEGIN SELECT RAISE(ABORT, 'counter held'); END");
    auto list = open_list();
    list.press(Insert);
    auto box = driver.answer_message(button::Retry);
    EXPECT_EQ(box.title, "Auto Increment Error");
    box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.title, "Auto Increment Error");
    EXPECT_FALSE(driver.pending());
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "100");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    // Released: the next insert takes the next id.
    sql("DROP TRIGGER held");
    list.press(Insert);
    EXPECT_EQ(driver.window(kForm).text(Asset), "   101");
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "101");
}

// Internal # takes only a number its LONG field holds: other typing is
// refused on entry and left selected for the person to correct, and Save
// stops at it rather than save the field blank.
TEST_F(Workstations, InternalNumberTakesOnlyWhatItsFieldHolds) {
    auto list = open_list();
    auto form = fill_new(list, "PC-1", 1, "SN1");
    for (const char* typed : {"INT-77", "2147483648"}) {
        SCOPED_TRACE(typed);
        const int beeps = driver.beeps();
        form.type(Inasset, typed);
        EXPECT_EQ(driver.beeps(), beeps + 1);
        EXPECT_EQ(form.text(Inasset), typed);
        EXPECT_EQ(form.focus(), Inasset);
        form.press(Save);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        ASSERT_TRUE(driver.has_window(kForm));
        EXPECT_EQ(form.focus(), Inasset);
        EXPECT_EQ(form.text(Inasset), typed);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
        EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk 200'"), "3");  // not saved
    }
    form.type(Inasset, "2147483647");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT WKSNAME, INASSET FROM FILEWKST"), "PC-1/2147483647");
}

TEST_F(Workstations, SaveRefusesMissingFieldsAndAModelOutOfStock) {
    auto list = open_list();
    list.press(Insert);
    auto form = driver.window(kForm);
    form.type(Name, "PC-1");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Station Profile is Incomplete");
    EXPECT_EQ(form.focus(), Model);
    form.choose(Model, 2);  // "Tower 500": none in stock
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "Inventory Item is Not Available");
    EXPECT_EQ(form.text(Model), "");
    EXPECT_EQ(form.focus(), Model);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
}

// The last unit taken by another station between choosing and saving.
TEST_F(Workstations, StockGoneByTheSaveRefusesItAndWritesNothing) {
    auto list = open_list();
    auto form = fill_new(list, "PC-1", 1, "SN1");
    sql("UPDATE FILEIVHW SET ITMQTY = 0, \"_ver\" = \"_ver\" + 1 WHERE ITMNAME = 'Desk 200'");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "Inventory Item is Not Available");
    EXPECT_EQ(form.text(Model), "");
    EXPECT_EQ(form.focus(), Model);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk 200'"), "0");
}

TEST_F(Workstations, AnAddressOrInternalNumberOfAnotherAssetIsRefused) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    rt::Table& ina = rt::table(FILEINAS);
    ina.field(INA.INASSET).set(555);
    ina.field(INA.ASSETID).set(7);
    add(ina);
    auto list = open_list();
    auto form = fill_new(list, "PC-1", 1, "SN1");
    form.type(Ip, "10.0.0.7");
    EXPECT_EQ(driver.answer_message(button::Ok).text, "IP Address Already In Use");
    EXPECT_EQ(form.focus(), Ip);
    form.type(Inasset, "555");
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Internal Asset Already In Use");
    EXPECT_EQ(form.focus(), Inasset);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT WKSNAME, IPADDRESS, INASSET FROM FILEWKST WHERE ASSETID = 101"), "PC-1/0.0/0");
}

// A write refused for another reason than a repeated key is told as a
// failed write with the refusal's own words, never as a duplicate.
TEST_F(Workstations, AWriteRefusedForAnotherReasonIsToldWithItsOwnWords) {
    for (const char* write : {"INSERT", "UPDATE"})
        sql(std::string("CREATE TRIGGER held_") + write + " BEFORE " + write +
            " ON FILEWKST WHEN NEW.WKSNAME LIKE 'PC-%' "
            "BEGIN SELECT RAISE(ABORT, 'refused by the site rule'); END");
    auto list = open_list();
    auto form = fill_new(list, "PC-NEW", 1, "SN1");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    EXPECT_NE(box.text.find("refused by the site rule"), std::string::npos) << box.text;
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Station Profile is Incomplete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_TRUE(driver.has_window(kForm));
    form.type(Name, "WS-NEW");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST"), "WS-NEW");

    list.press(Change);
    form = driver.window(kForm);
    form.type(Name, "PC-OLD");
    form.press(Save);
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_NE(box.text.find("refused by the site rule"), std::string::npos) << box.text;
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST"), "WS-NEW");
}

// Duplicate keys are named; nothing is written and the form stays.
TEST_F(Workstations, DuplicateSerialAndModelOrNameIsNamed) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    auto list = open_list();
    auto form = fill_new(list, "PC-NEW", 1, "S-PC-OLD");
    form.type(Inasset, "900");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Serial ID Key"), std::string::npos) << box.text;
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Station Profile is Incomplete");
    ASSERT_TRUE(driver.has_window(kForm));
    EXPECT_EQ(form.text(Serial), "");
    EXPECT_EQ(form.focus(), Serial);
    form.type(Serial, "SN9");
    form.type(Name, "PC-OLD");
    form.press(Save);
    box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    driver.answer_message(button::Ok);
    EXPECT_EQ(form.focus(), Name);
    // Keys the form itself did not name: an address held by a workstation
    // the registry does not know of passes the entry check, not the write.
    form.type(Name, "PC-NEW");
    sql("DELETE FROM FILEIPAD");
    form.type(Ip, "10.0.0.7");
    form.press(Save);
    box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("IP Address Key"), std::string::npos) << box.text;
    driver.answer_message(button::Ok);
    EXPECT_EQ(form.focus(), Ip);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "1");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk 200'"), "3");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");  // rolled back with the add
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD"), "0");
}

TEST_F(Workstations, RenameCarriesIntoSoftwareHubPortsAndSystemProfiles) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    seed_workstation(8, "PC-OTHER", ip(10, 0, 0, 8));
    rt::Table& swk = rt::table(FILESWWK);
    for (auto [pkg, ws_name] : {std::pair{"Editor", "PC-OLD"}, std::pair{"Sheets", "PC-OLD"}, std::pair{"Editor", "PC-OTHER"}}) {
        swk.field(SWK.SWWKNAME).set(pkg);
        swk.field(SWK.WKSNAME).set(ws_name);
        add(swk);
    }
    rt::Table& hba = rt::table(FILEHBAS);
    for (auto [sys, sysname] : {std::pair{1, "Mail"}, std::pair{2, "Files"}}) {
        hba.field(HBA.ASSETID).set(7);
        hba.field(HBA.SYSID).set(sys);
        hba.field(HBA.SYSNAME).set(sysname);
        hba.field(HBA.HUBID).set(sys);
        hba.field(HBA.DEVNAME).set("PC-OLD");
        add(hba);
    }
    auto list = open_list();
    list.select_row(List, 1);
    list.press(Change);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Name), "PC-OLD");
    form.type(Name, "PC-RENAMED");
    form.type(Ip, "10.0.0.9");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(driver.titles(), std::vector<std::string>{kList});  // form and progress window closed
    EXPECT_EQ(sql("SELECT SWWKNAME, WKSNAME FROM FILESWWK ORDER BY WKSNAME, SWWKNAME"),
              "Editor/PC-OTHER Editor/PC-RENAMED Sheets/PC-RENAMED");
    EXPECT_EQ(sql("SELECT SYSID, DEVNAME, CNAME FROM FILEHBAS ORDER BY SYSID"), "1/PC-RENAMED/Ada Moss 2/PC-RENAMED/Ada Moss");
    EXPECT_EQ(sql("SELECT CNAME, SYSID, SYSNAME FROM FILECSPF ORDER BY SYSID"), "Ada Moss/1/Mail Ada Moss/2/Files");
    // The one entry of the asset moved to the new address.
    EXPECT_EQ(sql("SELECT ASSETID, IPADDRESS, DEVNAME FROM FILEIPAD ORDER BY ASSETID"),
              "7/10000000009.0/PC-RENAMED 8/10000000008.0/PC-OTHER");
}

// An empty CPU catalogue offers nothing and takes nothing away.
TEST_F(Workstations, ChangeKeepsTheModelAndACpuTheCatalogueLacks) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    sql("DELETE FROM FILECCPU");
    sql("UPDATE FILEWKST SET CPU = 'Y-9000'");
    auto list = open_list();
    list.press(Change);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Cpu), "Y-9000");
    form.choose(Model, 2);  // the model of a saved workstation stays
    EXPECT_EQ(form.text(Model), "Desk 200");
    EXPECT_EQ(form.focus(), Serial);
    form.type(Name, "PC-NEW");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT WKSNAME, MODEL, CPU FROM FILEWKST"), "PC-NEW/Desk 200/Y-9000");
    EXPECT_EQ(sql("SELECT CATNAME FROM FILECCPU"), "Y-9000");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Desk 200'"), "3");  // a change takes no stock
}

TEST_F(Workstations, ChangeByAnotherStationRollsBackEverything) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    rt::Table& swk = rt::table(FILESWWK);
    swk.field(SWK.SWWKNAME).set("Editor");
    swk.field(SWK.WKSNAME).set("PC-OLD");
    add(swk);
    auto list = open_list();
    list.press(Change);
    auto form = driver.window(kForm);
    form.type(Name, "PC-MINE");
    sql("UPDATE FILEWKST SET COMMENTS = 'theirs', \"_ver\" = \"_ver\" + 1 WHERE ASSETID = 7");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("changed by another station"), std::string::npos) << box.text;
    // Warning 16 offers the retry; Cancel stays.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    // The other station's version is shown; nothing of this one was kept.
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(form.text(Name), "PC-OLD");
    EXPECT_EQ(sql("SELECT WKSNAME, COMMENTS FROM FILEWKST"), "PC-OLD/theirs");
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILESWWK"), "PC-OLD");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEIPAD"), "PC-OLD");
}

TEST_F(Workstations, DeletePurgesTheDependentRowsAndUnlinksADiscoveredClientsPeripherals) {
    seed_workstation(7, "PC-DISC", ip(10, 0, 0, 7), "DISCOVER", "CLIENT-77");
    seed_workstation(8, "PC-KEEP", ip(10, 0, 0, 8));
    rt::Table& swk = rt::table(FILESWWK);
    for (const char* n : {"PC-DISC", "PC-KEEP"}) {
        swk.field(SWK.SWWKNAME).set("Editor");
        swk.field(SWK.WKSNAME).set(n);
        add(swk);
    }
    rt::Table& hba = rt::table(FILEHBAS);
    hba.field(HBA.ASSETID).set(7);
    hba.field(HBA.SYSID).set(1);
    add(hba);
    rt::Table& ina = rt::table(FILEINAS);
    ina.field(INA.INASSET).set(555);
    ina.field(INA.ASSETID).set(7);
    add(ina);
    rt::Table& mtr = rt::table(FILEMNTR);
    for (auto [asset, id] : {std::pair{20, "CLIENT-77"}, std::pair{21, "CLIENT-88"}}) {
        mtr.field(MTR.ASSETID).set(asset);
        mtr.field(MTR.MTRNAME).set("MON" + std::to_string(asset));
        mtr.field(MTR.SERIALID).set("M" + std::to_string(asset));
        mtr.field(MTR.WKSID).set(id);
        add(mtr);
    }
    auto list = open_list();
    list.select_row(List, 1);  // PC-DISC by name
    list.press(Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Confirm Delete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST"), "PC-KEEP");
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILESWWK"), "PC-KEEP");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHBAS"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEIPAD"), "8");
    EXPECT_EQ(sql("SELECT ASSETID, WKSID FROM FILEMNTR ORDER BY ASSETID"), "20/ 21/CLIENT-88");
}

// The workstation is deleted before its dependent rows are purged in one
// transaction of their own; a purge whose commit fails keeps every one of
// them and says so.
// A purge step that fails takes the delete back with it: the workstation
// and every row pointing at it stay until the retry goes through.
TEST_F(Workstations, APurgeThatFailsKeepsTheWorkstationAndItsRowsUntilTheRetry) {
    seed_workstation(7, "PC-1", ip(10, 0, 0, 7));
    rt::Table& swk = rt::table(FILESWWK);
    swk.field(SWK.SWWKNAME).set("Editor");
    swk.field(SWK.WKSNAME).set("PC-1");
    add(swk);
    rt::Table& ina = rt::table(FILEINAS);
    ina.field(INA.INASSET).set(555);
    ina.field(INA.ASSETID).set(7);
    add(ina);
    // The last step of the purge fails after the others have run.
    sql("CREATE TRIGGER held BEFORE DELETE ON FILEINAS BEGIN SELECT RAISE(ABORT, 'purge held'); END");
    auto list = open_list();
    list.press(Delete);
    driver.answer_message(button::Ok);  // confirmed
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Process DELETE Error");
    EXPECT_NE(box.text.find("FILEINAS"), std::string::npos) << box.text;
    ASSERT_EQ(driver.pending()->title, "Record Update Error");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "1");
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILESWWK"), "PC-1");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEIPAD"), "7");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEINAS"), "7");
    sql("DROP TRIGGER held");
    driver.answer_message(button::Yes);  // try again
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.titles(), std::vector<std::string>{kList});
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWWK"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
}

// Another station deletes a workstation this station's list still shows.
// Delete on its row stops at the delete error and erases nothing, another
// workstation least of all; Change on such a row stops as a change by
// another station. Either way the row leaves the list.
TEST_F(Workstations, ARowAnotherStationDeletedIsNeitherDeletedNorMistakenForAnother) {
    for (auto [asset, name] : {std::pair{7, "PC-A"}, std::pair{8, "PC-B"}, std::pair{9, "PC-C"}}) {
        seed_workstation(asset, name, ip(10, 0, 0, asset));
        rt::Table& swk = rt::table(FILESWWK);
        swk.field(SWK.SWWKNAME).set("Editor");
        swk.field(SWK.WKSNAME).set(name);
        add(swk);
    }
    auto list = open_list();
    list.select_row(List, 2);  // PC-B
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_delete(WKS.WKSNAME, "PC-B")), 0);
    list.press(Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_NE(box.text.find("FILEWKST"), std::string::npos) << box.text;
    box = driver.answer_message(button::Yes);  // try again: still gone
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Delete Operation Error");
    EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST ORDER BY WKSNAME"), "PC-A PC-C");
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILESWWK ORDER BY WKSNAME"), "PC-A PC-B PC-C");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEIPAD ORDER BY ASSETID"), "7 8 9");
    EXPECT_EQ(list.rows(List), 2);
    EXPECT_EQ(list.cell(List, list.control(List).selected, 1), "PC-C");  // the row that moved up

    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_delete(WKS.WKSNAME, "PC-C")), 0);
    list.press(Change);  // PC-C
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST"), "PC-A");
    EXPECT_EQ(list.rows(List), 1);
}

// Another station deletes the workstation on this station's last row and
// adds one, which takes the place the deleted one had. Delete on the stale
// row erases neither, and Change on a row whose record another writer gave
// other key values (its id kept) opens no form of it.
TEST_F(Workstations, AStaleRowNeverReachesTheRecordAnotherStationAddedInItsPlace) {
    for (auto [asset, name] : {std::pair{7, "PC-A"}, std::pair{8, "PC-B"}, std::pair{9, "PC-C"}})
        seed_workstation(asset, name, ip(10, 0, 0, asset));
    auto list = open_list();
    list.select_row(List, 3);  // PC-C
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_delete(WKS.WKSNAME, "PC-C")), 0);
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_add({{WKS.ASSETID, "10"},
                                                      {WKS.WKSNAME, "PC-Z"},
                                                      {WKS.MODEL, "Desk 200"},
                                                      {WKS.SERIALID, "S-PC-Z"},
                                                      {WKS.WKSID, "PC-Z"}})),
              0);
    list.press(Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST ORDER BY WKSNAME"), "PC-A PC-B PC-Z");

    ASSERT_EQ(list.rows(List), 3);  // the page read again: PC-Z on the last row
    list.select_row(List, 3);
    list.press(Change);
    auto form = driver.window(kForm);
    ASSERT_EQ(form.text(Name), "PC-Z");
    form.press(Exit);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    sql("UPDATE FILEWKST SET WKSNAME = 'PC-Q', ASSETID = 11, SERIALID = 'S-PC-Q' WHERE WKSNAME = 'PC-Z'");
    list.select_row(List, 3);
    list.press(Change);
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
}

// A writer outside the suite, on the shared file through its own
// connection: the error it met, empty when the SQL went through.
std::string outside(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* h = nullptr;
    EXPECT_EQ(fixture::open_raw(db, &h), SQLITE_OK);
    char* error = nullptr;
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
    std::string out = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(h);
    return out;
}

// While a form holds PC-C open, a writer outside the suite deletes it and
// puts another workstation at its row id. The file refuses that insert;
// and where a writer drops the file's rule and does it anyway, the form's
// Save still never writes into the other workstation: warning 15, then
// warning 16, whose Yes is refused again, whose Cancel returns to the
// form and whose No closes it. The other record stays as it was.
TEST_F(Workstations, AnOutsideWriterCannotPutAnotherWorkstationUnderAnOpenFormsSave) {
    for (auto [asset, name] : {std::pair{7, "PC-A"}, std::pair{8, "PC-B"}, std::pair{9, "PC-C"}})
        seed_workstation(asset, name, ip(10, 0, 0, asset));
    const auto db = ws.path() / "vlman.db";
    for (bool rule_dropped : {false, true}) {
        SCOPED_TRACE(rule_dropped ? "rule dropped" : "rule kept");
        const char* name = rule_dropped ? "PC-B" : "PC-C";
        const int rid = rule_dropped ? 2 : 3;
        auto list = open_list();
        list.select_row(List, rule_dropped ? 2 : 3);
        list.press(Change);
        auto form = driver.window(kForm);
        ASSERT_EQ(form.text(Name), name);
        const std::string refusal = outside(
            db, std::string(rule_dropped ? "DROP TRIGGER \"FILEWKST:_rid_given\"; " : "") +
                    "DELETE FROM FILEWKST WHERE WKSNAME = '" + name +
                    "'; INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME, MODEL, SERIALID, IPADDRESS, WKSID) VALUES (" +
                    std::to_string(rid) + ", 50, 'PC-Z', 'Desk 200', 'S-950', 10000000050, 'PC-Z')");
        if (rule_dropped) EXPECT_EQ(refusal, "");
        else EXPECT_NE(refusal.find("a row id already given may not be given again"), std::string::npos) << refusal;
        const std::string other = sql("SELECT * FROM FILEWKST WHERE ASSETID = 50");
        EXPECT_EQ(other.empty(), !rule_dropped);

        form.type(Serial, "S-MINE");
        form.press(Save);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Update Operation Error");
        EXPECT_EQ(driver.answer_message(button::Yes).title, "Record Update Error");
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Update Operation Error");  // refused again
        EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_TRUE(driver.has_window(kForm));
        form.press(Save);
        driver.answer_message(button::Ok);
        EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
        EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");  // the closing question
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(kForm));
        EXPECT_EQ(sql("SELECT * FROM FILEWKST WHERE ASSETID = 50"), other);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST WHERE SERIALID = 'S-MINE'"), "0");
        list.close();
        sql("DELETE FROM FILEWKST WHERE ASSETID = 50");
    }
    EXPECT_EQ(sql("SELECT WKSNAME, SERIALID FROM FILEWKST"), "PC-A/S-PC-A");
}

// A list's row whose record an outside writer deleted and put back under the
// same name at the same row id (the file's rule dropped), another asset:
// Delete erases nothing, with warnings 17 and 18, and Change opens no form.
TEST_F(Workstations, AListRowNeverReachesAnotherRecordPutAtItsRowIdUnderItsName) {
    for (auto [asset, name] : {std::pair{7, "PC-A"}, std::pair{8, "PC-B"}, std::pair{9, "PC-C"}})
        seed_workstation(asset, name, ip(10, 0, 0, asset));
    auto list = open_list();
    list.select_row(List, 2);  // PC-B
    EXPECT_EQ(outside(ws.path() / "vlman.db",
                      "DROP TRIGGER \"FILEWKST:_rid_given\"; DELETE FROM FILEWKST WHERE WKSNAME = 'PC-B'; "
                      "INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME, MODEL, SERIALID, WKSID) "
                      "VALUES (2, 99, 'PC-B', 'Model Y', 'S-99', 'PC-B')"),
              "");
    const std::string other = sql("SELECT * FROM FILEWKST WHERE ASSETID = 99");
    list.press(Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT * FROM FILEWKST WHERE ASSETID = 99"), other);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "3");
}

// A unique index a site added, which is none of the table's keys, refuses a
// second workstation of one model: warning 14 with the database's words,
// then the form's own box with the name blanked and focused.
TEST_F(Workstations, ASitesOwnUniqueIndexRefusesWithTheDatabasesWords) {
    seed_workstation(7, "PC-A", ip(10, 0, 0, 7));
    sql("CREATE UNIQUE INDEX site_models ON FILEWKST (MODEL) WHERE MODEL <> ''");
    auto list = open_list();
    auto form = fill_new(list, "PC-NEW", 1, "SN1");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    EXPECT_NE(box.text.find("UNIQUE constraint failed: FILEWKST.MODEL"), std::string::npos) << box.text;
    box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Station Profile is Incomplete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(form.text(Name), "");
    EXPECT_EQ(form.focus(), Name);
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILEWKST WHERE WKSNAME <> ''"), "PC-A");
}

// A change another station made between the row's reading and the
// confirmation refuses the delete; the retry deletes the record as it now is.
TEST_F(Workstations, ADeleteIsRefusedForAChangeMadeWhileItWasConfirmed) {
    seed_workstation(7, "PC-A", ip(10, 0, 0, 7));
    auto list = open_list();
    list.press(Delete);
    ASSERT_EQ(driver.pending()->title, "Confirm Delete");
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(WKS.WKSNAME, "PC-A", WKS.COMMENTS, "theirs")), 0);
    driver.answer_message(button::Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_NE(box.text.find("(89)"), std::string::npos) << box.text;
    EXPECT_EQ(sql("SELECT WKSNAME, COMMENTS FROM FILEWKST"), "PC-A/theirs");
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Record Update Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
}

TEST_F(Workstations, DeleteNeedsTheSupervisorFlag) {
    seed_workstation(7, "PC-1", ip(10, 0, 0, 7));
    USER_GROUP.USERID = "CLERK";
    auto list = open_list();
    list.press(Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Unauthorized Access");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "1");
}

// Peripheral lists only for discovered workstations; related lists only
// once saved.
TEST_F(Workstations, PeripheralButtonsNeedExactlyDiscover) {
    seed_workstation(7, "PC-A", ip(10, 0, 0, 7), "DISCOVERED");
    seed_workstation(8, "PC-B", ip(10, 0, 0, 8), "DISCOVER");
    auto list = open_list();
    list.press(Change);  // PC-A
    auto form = driver.window(kForm);
    form.press(Monitors);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(form.focus(), Monitors);
    // The beep alone would not say why: the status bar does.
    EXPECT_EQ(driver.notice(), "Monitor Assets: only a workstation added by discovery (system DISCOVER) has this list");
    form.press(Software);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Not Available");
    form.press(Exit);
    list.select_row(List, 2);
    list.press(Change);  // PC-B
    form = driver.window(kForm);
    form.press(Monitors);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Monitor Assets is not available yet.");
    EXPECT_EQ(CLIENTID.str(), "PC-B");
    form.press(Exit);
    form = fill_new(list, "PC-N", 1, "SN1");
    form.press(Systems);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(form.focus(), Systems);
}

// The IP entry keeps the internal number whole, as the registry of internal
// numbers does, on an insert and on a change.
TEST_F(Workstations, AnInternalNumberBeyondSixteenBitsIsRegisteredWhole) {
    auto list = open_list();
    auto form = fill_new(list, "PC-BIG", 1, "SN1");
    form.type(Inasset, "70000");
    form.type(Ip, "10.1.2.3");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT INASSET FROM FILEWKST"), "70000");
    EXPECT_EQ(sql("SELECT INASSET FROM FILEIPAD"), "70000");
    EXPECT_EQ(sql("SELECT INASSET FROM FILEINAS"), "70000");
    list.press(Change);
    form = driver.window(kForm);
    form.type(Inasset, "40000");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT INASSET FROM FILEIPAD"), "40000");
    EXPECT_EQ(sql("SELECT INASSET FROM FILEINAS"), "40000");
}

// Save on an unchanged workstation still runs every step: an IP entry
// changed elsewhere and missing profile rows are put right; the record
// itself is not written again.
TEST_F(Workstations, SavingAnUnchangedWorkstationRepairsItsEntriesAndProfiles) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    sql("UPDATE FILEWKST SET INASSET = 555, DEPTID = 1, DEPTNAME = 'Finance'");
    sql("UPDATE FILEIPAD SET DEVNAME = 'SOMETHING ELSE', \"_ver\" = \"_ver\" + 1");
    const std::string version = sql("SELECT \"_ver\" FROM FILEWKST");
    auto list = open_list();
    list.press(Change);
    driver.window(kForm).press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT ASSETID, DEVNAME, DEVTYPE, INASSET, CNAME, DNAME FROM FILEIPAD"),
              "7/PC-OLD/Workstation/555/Ada Moss/Finance");
    EXPECT_EQ(sql("SELECT ASSETID, INASSET, SERIALID FROM FILEINAS"), "7/555/S-PC-OLD");
    EXPECT_EQ(sql("SELECT CNAME, CNUM FROM FILECSAS"), "Ada Moss/1");
    EXPECT_EQ(sql("SELECT DNAME, DNUM FROM FILEDPAS"), "Finance/1");
    EXPECT_EQ(cache("SELECT CNAME, SWITCH01 FROM FILECUST WHERE CNAME = 'Ada Moss'"), "Ada Moss/Change Record");
    EXPECT_EQ(sql("SELECT \"_ver\" FROM FILEWKST"), version);
}

// What another window adds to the inventory, the customers and the CPU
// types is offered once the form has the focus again; a department chosen
// first still limits the customers.
TEST_F(Workstations, TheListsAreFilledAgainWhenTheFormRegainsTheFocus) {
    auto list = open_list();
    list.press(Insert);
    auto form = driver.window(kForm);
    form.choose(Dept, 2);  // "Library", before any customer
    EXPECT_EQ(choices(form, Customer), "Ben Hale");
    sql("INSERT INTO FILEIVHW (ITMNAME, ITMQTY, ITMPRICE, ATNUM, MAKE) VALUES ('Slim 300', 2, 300.0, 3, 'Thin Co')");
    sql("INSERT INTO FILECSDB (CNUM, CNAME, DNUM) VALUES (3, 'Dan Lee', 2), (4, 'Eve Far', 1)");
    sql("INSERT INTO FILECCPU (CATNUM, CATNAME) VALUES (2, 'ARM-64')");
    EXPECT_EQ(choices(form, Model), "Desk 200|Tower 500");
    auto other = another_window();
    other.activate();
    form.activate();
    EXPECT_EQ(choices(form, Model), "Desk 200|Slim 300|Tower 500");
    EXPECT_EQ(choices(form, Customer), "Ben Hale|Dan Lee");
    EXPECT_EQ(choices(form, Cpu), "ARM-64|X86-3000");
    EXPECT_EQ(form.text(Dept), "Library");
    form.type(Name, "PC-SLIM");
    form.choose(Model, 2);
    EXPECT_EQ(form.text(Make), "Thin Co");
    form.type(Serial, "SN1");
    form.choose(Customer, 2);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT MODEL, CUSTNAME, CUSTID FROM FILEWKST"), "Slim 300/Dan Lee/3");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Slim 300'"), "1");
}

// Each CPU name typed joins the catalogue when the field is accepted, once,
// whether or not the workstation is saved.
TEST_F(Workstations, ATypedCpuJoinsTheCatalogueWhenAcceptedAndOnlyOnce) {
    auto list = open_list();
    auto form = fill_new(list, "PC-1", 1, "SN1");
    form.type(Cpu, "Z80-NEW");
    EXPECT_EQ(sql("SELECT CATNAME FROM FILECCPU ORDER BY CATNAME"), "X86-3000 Z80-NEW");
    form.type(Cpu, "Z80-TWO");
    form.type(Cpu, "Z80-NEW");
    form.type(Cpu, "X86-3000");
    EXPECT_EQ(sql("SELECT CATNAME, CATNUM FROM FILECCPU ORDER BY CATNAME"), "X86-3000/1 Z80-NEW/0 Z80-TWO/0");
    form.press(Exit);
    driver.answer_message(button::Yes);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECCPU"), "3");
}

// A department chosen while a customer is filled hands the focus to the
// customer, in both modes; it limits no list.
TEST_F(Workstations, ChoosingADepartmentWithACustomerFilledMovesToTheCustomer) {
    seed_workstation(7, "PC-OLD", ip(10, 0, 0, 7));
    auto list = open_list();
    list.press(Change);
    auto form = driver.window(kForm);
    form.choose(Dept, 2);  // "Library"
    EXPECT_EQ(form.focus(), Customer);
    // The save's pass leaves the customer's department to the choice made since.
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT CUSTID, DEPTID, DEPTNAME FROM FILEWKST"), "1/2/Library");

    form = fill_new(list, "PC-NEW", 1, "SN1");
    form.type(Customer, "Ada Moss");
    EXPECT_EQ(form.text(Dept), "Finance");
    form.choose(Dept, 2);
    EXPECT_EQ(form.focus(), Customer);
    EXPECT_EQ(choices(form, Customer), "Ada Moss|Ben Hale");
    // A customer cleared: choosing a department then drops its number.
    form.type(Customer, "");
    form.choose(Dept, 1);
    EXPECT_EQ(form.focus(), Dept);
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT CUSTNAME, CUSTID, DEPTID, DEPTNAME FROM FILEWKST WHERE WKSNAME = 'PC-NEW'"), "/0/1/Finance");
}

// Choosing the model dates a new workstation, and the customer brings its
// department; a date typed and a department chosen after them are what
// Save stores: its pass runs the look-ups again without undoing either.
TEST_F(Workstations, SaveStoresTheDateAndDepartmentChosenAfterTheirLookUps) {
    constexpr int Install = 10;
    auto list = open_list();
    auto form = fill_new(list, "PC-NEW", 1, "SN1");
    form.type(Customer, "Ada Moss");
    EXPECT_EQ(form.text(Dept), "Finance");
    form.choose(Dept, 2);  // "Library"
    form.type(Install, "01/02/25");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ISDATE, CUSTNAME, CUSTID, DEPTID, DEPTNAME FROM FILEWKST"),
              std::to_string(rt::date(1, 2, 2025)) + "/Ada Moss/1/2/Library");
}

// The workstation's model step dates a new workstation again: a date typed
// before the model is chosen gives way to today's.
TEST_F(Workstations, ChoosingAModelDatesANewWorkstationAgain) {
    constexpr int Install = 10;
    auto list = open_list();
    list.press(Insert);
    auto form = driver.window(kForm);
    form.type(Install, "01/02/25");
    const std::string typed = form.text(Install);
    form.choose(Model, 1);
    EXPECT_NE(form.text(Install), typed);
    form.type(Name, "PC-NEW");
    form.type(Serial, "SN1");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ISDATE FROM FILEWKST"), std::to_string(rt::today()));
}

// The holds as the lists and the print behind the buttons find them.
struct Seen {
    int calls = 0;
    std::int32_t asid = -1;
    int asty = -1;
    std::string clientid, clienthld, custname, deptname;
    int custnum = -1, deptnum = -1;
};
Seen seen_systems, seen_profile, seen_software;
void look(Seen& s) {
    ++s.calls;
    s.asid = ASIDHOLD;
    s.asty = ASTYHOLD;
    s.clientid = CLIENTID.str();
    s.clienthld = CLIENTHLD.str();
    s.custname = CUSTNAME.str();
    s.deptname = DEPTNAME.str();
    s.custnum = CUSTNUM;
    s.deptnum = DEPTNUM;
}

const services::Registry& holds_registry() {
    static const services::Procedure looking[] = {
        {"UPDSYST2", [] { look(seen_systems); }},
        {"PRTASPRF", [] { look(seen_profile); }},
        {"ILNDWKSW1", [] { look(seen_software); }},
    };
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name())
            if (b.name != "UPDSYST2" && b.name != "PRTASPRF" && b.name != "ILNDWKSW1") names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({looking}, rest);
    return r;
}

TEST_F(Workstations, TheRelatedButtonsSetAndClearTheHoldsTheirProceduresRead) {
    services::install(holds_registry());
    seen_systems = seen_profile = seen_software = {};
    seed_workstation(7, "PC-A", ip(10, 0, 0, 7));
    seed_workstation(8, "PC-B", ip(10, 0, 0, 8), "", "CLIENT-8");
    sql("UPDATE FILEWKST SET WKSID = '' WHERE ASSETID = 7");
    sql("UPDATE FILEWKST SET DEPTID = 2, DEPTNAME = 'Library' WHERE ASSETID = 8");
    auto stale = [] {
        ASIDHOLD = 99;
        ASTYHOLD = 5;
        CLIENTID = "STALE";
        CLIENTHLD = "STALE";
    };
    auto list = open_list();
    // Inserting: each clears its holds before it refuses.
    auto form = fill_new(list, "PC-N", 1, "SN1");
    stale();
    form.press(Systems);
    EXPECT_EQ(ASIDHOLD, 0);
    EXPECT_EQ(int{ASTYHOLD}, 0);
    EXPECT_EQ(CLIENTID.str(), "STALE");
    stale();
    form.press(Profile);
    EXPECT_EQ(ASIDHOLD, 0);
    EXPECT_EQ(int{ASTYHOLD}, 0);
    EXPECT_EQ(CLIENTID.str(), "");
    EXPECT_EQ(CLIENTHLD.str(), "");
    EXPECT_EQ(seen_systems.calls + seen_profile.calls, 0);
    form.press(Exit);
    driver.answer_message(button::Yes);

    // A discovered client's profile: kind 8 with its client id; cleared after the call.
    list.select_row(List, 2);
    list.press(Change);  // PC-B
    form = driver.window(kForm);
    stale();
    form.press(Profile);
    EXPECT_EQ(seen_profile.calls, 1);
    EXPECT_EQ(seen_profile.asid, 8);
    EXPECT_EQ(seen_profile.asty, 8);
    EXPECT_EQ(seen_profile.clientid, "CLIENT-8");
    EXPECT_EQ(seen_profile.clienthld, "PC-B");
    EXPECT_EQ(ASIDHOLD, 0);
    EXPECT_EQ(int{ASTYHOLD}, 0);
    EXPECT_EQ(CLIENTID.str(), "");
    EXPECT_EQ(CLIENTHLD.str(), "");
    // The assignment list runs on a thread of its own and keeps reading them.
    form.press(Systems);
    EXPECT_EQ(seen_systems.calls, 1);
    EXPECT_EQ(seen_systems.asid, 8);
    EXPECT_EQ(seen_systems.asty, 3);
    EXPECT_EQ(ASIDHOLD, 8);
    EXPECT_EQ(int{ASTYHOLD}, 3);
    form.press(Software);
    EXPECT_EQ(seen_software.calls, 1);
    EXPECT_EQ(seen_software.clientid, "CLIENT-8");
    EXPECT_EQ(seen_software.clienthld, "PC-B");
    EXPECT_EQ(seen_software.custname, "Ada Moss");
    EXPECT_EQ(seen_software.custnum, 1);
    EXPECT_EQ(seen_software.deptname, "Library");
    EXPECT_EQ(seen_software.deptnum, 2);
    form.press(Exit);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(CLIENTID.str(), "0");
    EXPECT_EQ(CLIENTHLD.str(), "");
    EXPECT_EQ(CUSTNAME.str(), "");
    EXPECT_EQ(CUSTNUM, 0);
    EXPECT_EQ(DEPTNAME.str(), "");
    EXPECT_EQ(DEPTNUM, 0);

    // A workstation without a client id: kind 3, no client id handed.
    list.select_row(List, 1);
    list.press(Change);  // PC-A
    form = driver.window(kForm);
    stale();
    form.press(Profile);
    EXPECT_EQ(seen_profile.calls, 2);
    EXPECT_EQ(seen_profile.asid, 7);
    EXPECT_EQ(seen_profile.asty, 3);
    EXPECT_EQ(seen_profile.clientid, "");
    EXPECT_EQ(seen_profile.clienthld, "PC-A");
    form.press(Exit);
    services::install(registry());
}

// "Assigned Systems" opens the workstation's own assignments, and an
// assignment made there carries the workstation.
TEST_F(Workstations, AssignedSystemsListsAndAssignsTheWorkstation) {
    static const services::Procedure lists[] = {{"UPDSYST2", UPDSYST2}};
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name())
            if (b.name != "UPDSYST2") names.push_back(b.name);
        return names;
    }();
    static const services::Registry with_list({lists}, rest);
    services::install(with_list);
    for (const rt::TableDecl* d : {&FILEPHUB, &FILEPSVR, &FILESYSM}) open_new(*d);
    rt::Table& sys = rt::table(FILESYSM);
    SYS->SYSID = 5;
    SYS->SYSNAME = "CAMPUS NET";
    add(sys);
    seed_workstation(7, "PC-A", ip(10, 0, 0, 7));
    seed_workstation(8, "PC-B", ip(10, 0, 0, 8));
    sql("INSERT INTO FILEHBAS (_ver, ASSETID, SYSID, SYSNAME) VALUES (1, 8, 5, 'CAMPUS NET')");
    auto list = open_list();
    list.press(Change);  // PC-A
    auto form = driver.window(kForm);
    form.press(Systems);
    auto systems = driver.window("System Profiles Assignment");
    EXPECT_EQ(systems.rows(List), 0);  // PC-B's row is not PC-A's
    systems.press(2);                  // Assign
    auto assign = driver.window("Update System Profiles");
    assign.choose(7, 1);
    assign.press(13);  // OK
    EXPECT_EQ(systems.rows(List), 1);
    EXPECT_EQ(sql("SELECT DEVNAME, DEVTYPE, SYSID, CNAME FROM FILEHBAS WHERE ASSETID = 7"),
              "PC-A/Workstation/5/Ada Moss");
    EXPECT_EQ(sql("SELECT CNAME, SYSID FROM FILECSPF"), "Ada Moss/5");
    systems.press(6);  // Close
    form.press(Exit);
    for (const rt::TableDecl* d : {&FILEPHUB, &FILEPSVR, &FILESYSM}) rt::table(*d).close();
    services::install(registry());
}

// A model another station took out of the inventory changes nothing when
// chosen, and the workstation is saved without taking stock.
TEST_F(Workstations, AModelMissingFromTheInventoryChangesNothingAndSaves) {
    auto list = open_list();
    list.press(Insert);
    auto form = driver.window(kForm);
    form.type(Name, "PC-1");
    sql("DELETE FROM FILEIVHW WHERE ITMNAME = 'Desk 200'");
    form.choose(Model, 1);  // still offered: the list was filled before
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(form.text(Model), "Desk 200");
    EXPECT_EQ(form.text(Make), "");
    EXPECT_EQ(form.focus(), Serial);
    form.type(Serial, "SN1");
    form.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT WKSNAME, MODEL, MAKE FROM FILEWKST"), "PC-1/Desk 200/");
    EXPECT_EQ(sql("SELECT ITMNAME, ITMQTY FROM FILEIVHW WHERE ATNUM = 3"), "Tower 500/0");
}

// An insert always differs from its image: leaving it untouched still asks.
TEST_F(Workstations, LeavingAnUntouchedInsertAsksTheClosingQuestion) {
    auto list = open_list();
    list.press(Insert);
    auto form = driver.window(kForm);
    form.press(Exit);
    auto box = driver.answer_message(button::No);
    EXPECT_EQ(box.title, "Update Cancelled");
    EXPECT_EQ(box.text, "Are you sure you want to cancel?");
    ASSERT_TRUE(driver.has_window(kForm));
    EXPECT_EQ(form.focus(), Name);
    form.close();
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "101");
}

}  // namespace
