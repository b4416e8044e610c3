// The printer, modem, device and monitor forms driven as a person does,
// each opened from a stand-in of its register (Insert, or Change and Delete
// on the asset id typed into it) on an inventory of asset types 4 to 7,
// departments, customers, hub assignments and device types. What the
// members share with the workstation form is tested there; here, where
// they differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "asset_forms/asset_forms.h"
#include "asset_forms/registers.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/steps/asset_tables.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/core/window_def.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/assets/stand_in.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

using standin::kAssetId;
using standin::kChange;
using standin::kDelete;
using standin::kInsert;
using standin::kRegister;

// Puts several forms through the same steps, using a Member record for each form's control
// numbers, texts and hold values. The fixture creates the tables anew for each test and seeds
// stock, departments and customers; a test adds assets with seed() and hub_row(), opens a
// register, then types, presses and answers through the driver. Messages wait as pending and are
// answered in the order they come. What was written is mostly checked by SQL on the database
// itself, not through the forms, with columns joined by a slash and rows by a space.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

// A member as a person meets it: its window and controls.
struct Member {
    // Shown in the failure trace, so a test that loops over the members tells which one failed.
    const char* what;
    const rt::TableDecl* table;
    void (*form)();
    const char* title;
    const char* kind;  // the registries' word
    // Control numbers on the form's window. Zero means the form has no such control, so a loop
    // over all members has to test ip and systems before using them.
    int name, model, serial, inasset, ip, customer, dept, systems, print, save, exit;
    // Compared letter for letter with the message box, so these two texts have to follow the
    // forms' own wording exactly.
    const char* incomplete;
    const char* out_of_stock;
    // What ASTYHOLD is expected to hold after the systems or the print button on a change. For a
    // printer these are 4 and 5; print_kind is also the ATNUM its stock items are seeded with.
    int systems_kind, print_kind;
};

// The values are positional, so they have to follow the order of Member's fields: here name 4,
// model 6, serial 8, then inasset 18, ip 20, customer 22, dept 24, systems 27, print 28, save 29
// and exit 30.
const Member kPrinter{"printer",
                      &FILEPRTR,
                      FORMPRTR,
                      "Update Printer Assets",
                      "Printer",
                      4,
                      6,
                      8,
                      18,
                      20,
                      22,
                      24,
                      27,
                      28,
                      29,
                      30,
                      "Printer Profile is Incomplete",
                      "Inventory Item Not Available",
                      4,
                      5};
// The buttons do not run in the order of the fields: systems is 31, print 33, save 30 and exit 32.
const Member kModem{"modem",
                    &FILEMODM,
                    FORMMODM,
                    "Update Modem Assets",
                    "Modem",
                    4,
                    6,
                    8,
                    20,
                    22,
                    24,
                    26,
                    31,
                    33,
                    30,
                    32,
                    "Modem Profile is Incomplete",
                    "Inventory Item Not Available",
                    5,
                    6};
const Member kDevice{"device",
                     &FILEDEVC,
                     FORMDEVC,
                     "Update Device Assets",
                     "Device",
                     4,
                     6,
                     8,
                     18,
                     20,
                     23,
                     26,
                     31,
                     32,
                     30,
                     33,
                     "Device Profile is Incomplete",
                     "Inventory Item Note Available",
                     6,
                     7};
// The monitor has neither an address nor a systems button, so ip, systems and systems_kind are 0.
// Its serial, 12, comes after its internal number, 10, the reverse of the other three.
const Member kMonitor{"monitor",
                      &FILEMNTR,
                      FORMMNTR,
                      "Update Workstation Monitor Assets",
                      "Monitor",
                      4,
                      8,
                      12,
                      10,
                      0,
                      22,
                      24,
                      0,
                      29,
                      28,
                      30,
                      "Monitor Profile is Incomplete",
                      "Inventory Item Not Available",
                      0,
                      4};
// The order decides the asset ids: a test that inserts once for each member gives 101 to the
// printer and 104 to the monitor.
const Member* const kMembers[] = {&kPrinter, &kModem, &kDevice, &kMonitor};

// The type field is found on the device form alone, so its control number stays outside Member.
constexpr int kDeviceType = 22;

// The procedures behind the buttons note the holds they find.
struct Seen {
    // The holds start at -1, which no test expects, so a procedure that was not called cannot pass
    // for one that found 0.
    int calls = 0;
    std::int32_t asid = -1;
    int asty = -1;
};
// Global because the procedures that fill them are lambdas without captures. SetUp() resets both,
// and the button test does so again for each member.
Seen seen_systems, seen_print;

// Built once and installed by every SetUp(). The tables it is made from are static as well, so
// they last as long as the registry does.
const services::Registry& registry() {
    // These two take the place of the real procedures and note what the holds contain at the
    // moment of the call, before anything later can change them.
    static const services::Procedure looking[] = {
        {"UPDSYST2",
         [] {
             ++seen_systems.calls;
             seen_systems.asid = ASIDHOLD;
             seen_systems.asty = ASTYHOLD;
         }},
        {"PRTASPRF",
         [] {
             ++seen_print.calls;
             seen_print.asid = ASIDHOLD;
             seen_print.asty = ASTYHOLD;
         }},
    };
    // The forms the registers call; everything else a placeholder.
    static const services::Procedure forms[] = {{"FORMPRTR", FORMPRTR}, {"FORMMODM", FORMMODM}, {"FORMDEVC", FORMDEVC},
                                                {"FORMMNTR", FORMMNTR}, {"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW}};
    // Collects the names that services::started_by_name() lists and that neither table above
    // provides, each once, so that together the three lists cover all of them without a name
    // appearing twice.
    static const std::vector<services::Placeholder> rest = [] {
        auto in = [](std::span<const services::Procedure> t, std::string_view n) {
            return std::any_of(t.begin(), t.end(), [&](const services::Procedure& p) { return p.name == n; });
        };
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name())
            if (!in(looking, b.name) && !in(forms, b.name) &&
                std::find(names.begin(), names.end(), b.name) == names.end())
                names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({looking, forms}, rest);
    return r;
}

const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEIVHW, &FILEDEPT, &FILECSDB, &FILECDEV,
                                        &FILEPRTR, &FILEMODM, &FILEDEVC, &FILEMNTR, &FILEWKST, &FILEHBAS,
                                        &FILEIPAD, &FILEINAS, &FILECSAS, &FILEDPAS, &FILECSPF, &FILECUST};

// Leaves the table created, open and with an empty record, ready for its fields to be set.
rt::Table& open_new(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

// A failed ASSERT returns from this helper only, not from the test that called it. After a good
// add the record is cleared, so no value of one row slips into the next.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

class AssetForms : public ::testing::Test {
protected:
    // Program data, rules and registry are in place before the tables are created, and the whole
    // seed is written before a test opens its first window.
    void SetUp() override {
        dict::clear_program_data();
        static const ri::Rule rules[] = {
            {&FILEPRTR, ri::Delete::plain, PRT_NM_KEY, ri::Update::plain, PRT_NM_KEY},
            {&FILEMODM, ri::Delete::plain, MOD_NM_KEY, ri::Update::plain, MOD_NM_KEY},
            {&FILEMNTR, ri::Delete::plain, MTR_NM_KEY, ri::Update::plain, MTR_NM_KEY},
            {&FILEDEVC, ri::Delete::plain, DEV_AS_KEY, ri::Update::plain, {}},
        };
        ri::install_rules(rules);
        services::install(registry());
        seen_systems = seen_print = {};
        // The user at work, with a FILEUSER row of the same id below; a saved asset carries this
        // name in USRID.
        USER_GROUP.USERID = "BOSS";
        for (const rt::TableDecl* d : kTables) open_new(*d);

        rt::Table& u = rt::table(FILEUSER);
        u.field(USR.USERID).set("BOSS");
        u.field(USR.SPRGRP).set("1");
        add(u);
        rt::Table& stp = rt::table(FILESTUP);
        stp.field(STP.CMPNAME).set("Harbour Office");
        // The last asset id given out, so the first insert of a test gets 101 and the next 102.
        stp.field(STP.COUNTAST).set(100);
        add(stp);
        // For each asset type an item in stock (first in its list) and one out of it.
        rt::Table& ivhw = rt::table(FILEIVHW);
        struct Item {
            const char* name;
            int qty, type;
        };
        // Three in stock and none in stock for each of the types 4 to 7, which makes 12 units in
        // all. choose(model, 1) finds the stocked item and choose(model, 2) the empty one, so a
        // new item whose name sorts earlier would upset the tests.
        for (const Item& i :
             {Item{"Mono 17", 3, 4}, Item{"Mono Old", 0, 4}, Item{"Laser 9", 3, 5}, Item{"Laser Old", 0, 5},
              Item{"Dial 56", 3, 6}, Item{"Dial Old", 0, 6}, Item{"Switch 8", 3, 7}, Item{"Switch Old", 0, 7}}) {
            ivhw.field(IHW.ITMNAME).set(i.name);
            ivhw.field(IHW.ITMQTY).set(i.qty);
            ivhw.field(IHW.ITMPRICE).set(200.0);
            ivhw.field(IHW.ITMTOTAL).set(200.0 * i.qty);
            ivhw.field(IHW.ATNUM).set(i.type);
            ivhw.field(IHW.MAKE).set("Acme Devices");
            ivhw.field(IHW.VNAME).set("Parts Depot");
            add(ivhw);
        }
        rt::Table& dep = rt::table(FILEDEPT);
        // Both departments get the same address, which a new customer's CADDR1 is later checked
        // against.
        for (auto [n, name] : {std::pair{1, "Finance"}, std::pair{2, "Library"}}) {
            dep.field(DEP.DNUM).set(n);
            dep.field(DEP.DNAME).set(name);
            dep.field(DEP.DADDR1).set("1 Hill Road");
            add(dep);
        }
        rt::Table& cdb = rt::table(FILECSDB);
        // The master holds customers 1 and 2, so the next one added is expected as number 3. Ada
        // Moss belongs to Finance and Ben Hale to Library.
        for (auto [n, name, d] : {std::tuple{1, "Ada Moss", 1}, std::tuple{2, "Ben Hale", 2}}) {
            cdb.field(CDB.CNUM).set(n);
            cdb.field(CDB.CNAME).set(name);
            cdb.field(CDB.DNUM).set(d);
            add(cdb);
        }
        rt::Table& cus = rt::table(FILECUST);
        // Only Ben Hale is put in the cache. Ada Moss is known to the master alone, so typing her
        // name tests the lookup there.
        cus.field(CUS.CNUM).set(2);
        cus.field(CUS.CNAME).set("Ben Hale");
        cus.field(CUS.DNUM).set(2);
        add(cus);
        rt::Table& cdv = rt::table(FILECDEV);
        // The second type is named "12" but numbered 2, so a typed "12" taken as a number instead
        // of a name would show up.
        for (auto [n, name] : {std::pair{1, "Router"}, std::pair{2, "12"}}) {
            cdv.field(CDV.CATNUM).set(n);
            cdv.field(CDV.CATNAME).set(name);
            add(cdv);
        }
    }
    // Runs after a failed assertion too, and before ws and driver are destroyed, so the tables are
    // closed while their files still exist.
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) rt::table(*d).close();
    }

    // A saved asset with its registry entries, written before any window opens.
    void seed(const Member& m, int asset, const char* name, double address, int inasset = 0) {
        // asset_fields() gives the matching fields of whichever table the member uses, so one body
        // serves all four. The record is cleared first, as columns not set here should be written
        // empty.
        rt::Table& t = rt::table(*m.table);
        const steps::AssetFields& f = steps::asset_fields(*m.table);
        t.clear();
        rt::field(f.ASSETID).set(asset);
        rt::field(f.NAME).set(name);
        rt::field(f.MODEL).set("Model X");
        // The serial number comes from the name: "MODEM-7" is stored with "S-MODEM-7", which the
        // duplicate test types again.
        rt::field(f.SERIALID).set(std::string("S-") + name);
        rt::field(f.INASSET).set(inasset);
        // The address field is optional in the asset fields; a table without one is simply not
        // given the value.
        if (f.IPADDRESS) rt::field(*f.IPADDRESS).set(address);
        add(t);
        // Address 0 means none and gets no row in FILEIPAD; in the same way, internal number 0
        // gets none in FILEINAS below.
        if (address != 0) {
            rt::Table& r = rt::table(FILEIPAD);
            r.field(IPA.IPADDRESS).set(address);
            r.field(IPA.ASSETID).set(asset);
            r.field(IPA.DEVNAME).set(name);
            add(r);
        }
        if (inasset != 0) {
            rt::Table& r = rt::table(FILEINAS);
            r.field(INA.INASSET).set(inasset);
            r.field(INA.ASSETID).set(asset);
            add(r);
        }
    }
    // sys serves as system id and hub id alike, and the port counts up with each call, so two rows
    // on one hub, such as assets 7 and 8, get ports 1 and 2.
    void hub_row(int asset, int sys, const char* sysname, const char* devname, const char* customer = "") {
        rt::Table& hba = rt::table(FILEHBAS);
        hba.field(HBA.ASSETID).set(asset);
        hba.field(HBA.SYSID).set(sys);
        hba.field(HBA.SYSNAME).set(sysname);
        hba.field(HBA.HUBID).set(sys);
        hba.field(HBA.HUBPORT).set(++port_);
        hba.field(HBA.DEVNAME).set(devname);
        hba.field(HBA.CNAME).set(customer);
        add(hba);
    }

    // Also used for statements that change data, which lets a test act as another station behind
    // the form's back.
    std::string sql(const std::string& query) { return standin::sql(ws.path() / "vlman.db", query); }
    // Reads the workstation's own database, where the customer cache is kept, instead of the
    // shared one.
    std::string cache(const std::string& query) { return standin::sql(rt::places::workstation_database(), query); }
    std::string label(const Member& m) { return std::string(m.table->label()); }

    // Sets the target on each call but starts the register window only if it is not there yet, so
    // a test can move on to another member in the same window.
    Handle open_register(const Member& m) {
        standin::target = {m.table, m.form};
        standin::held = kTables;
        if (!driver.has_window(kRegister)) driver.start(standin::register_window);
        return driver.window(kRegister);
    }
    Handle insert(Handle& reg, const Member& m) {
        reg.press(kInsert);
        return driver.window(m.title);
    }
    Handle change(Handle& reg, const Member& m, int asset) {
        reg.type(kAssetId, std::to_string(asset));
        reg.press(kChange);
        return driver.window(m.title);
    }
    // Answers the confirmation and nothing more; messages from the delete itself stay pending for
    // the test to deal with.
    void remove(Handle& reg, int asset) {
        reg.type(kAssetId, std::to_string(asset));
        reg.press(kDelete);
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    }
    // Insert pressed and the required fields filled, the model in stock.
    Handle fill_new(Handle& reg, const Member& m, const char* name, const char* serial) {
        // Picks the first model, the one in stock, so the form is complete enough to save unless
        // the test changes something.
        Handle form = insert(reg, m);
        form.type(m.name, name);
        form.choose(m.model, 1);
        form.type(m.serial, serial);
        return form;
    }
    // Joins the first column of the drop list, whose rows count from 1, with bars between: two
    // types give "12|Router".
    static std::string choices(Handle& form, int control) {
        const auto& rows = *form.control(control).def.rows;
        std::string s;
        for (int r = 1; r <= rows.rows(); ++r) s += (s.empty() ? "" : "|") + rows.text(r, 1);
        return s;
    }
    // Opens a plain window with its own accept loop beside the forms, so that a test can take the
    // focus from a form and give it back.
    Handle another_window() {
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

    // Declared before the driver and so destroyed after it: the driver's windows are gone before
    // the workspace is.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    // Each test gets a new fixture object, so the ports start from 1 again.
    int port_ = 0;
};

// Asset ids go on counting across the members, while each member's record goes into its own table.
TEST_F(AssetForms, InsertTakesTheAssetIdAndStockAndWritesTheRegistriesAndProfiles) {
    int id = 101;
    for (const Member* m : kMembers) {
        SCOPED_TRACE(m->what);
        auto reg = open_register(*m);
        auto form = fill_new(reg, *m, "NEW-1", "SN1");
        // The id is shown right-aligned in nine places, so 101 has six blanks before it.
        EXPECT_EQ(form.text(2), std::string("      ") + std::to_string(id));
        EXPECT_EQ(form.text(m == &kMonitor ? 16 : 12), "Acme Devices");  // make, from the item
        form.type(m->inasset, std::to_string(4000 + id));
        if (m->ip) form.type(m->ip, "10.1.2." + std::to_string(id - 100));
        // The department is not typed: Ada Moss is on record with department 1, which brings in
        // "Finance".
        form.type(m->customer, "Ada Moss");
        EXPECT_EQ(form.text(m->dept), "Finance");
        form.press(m->save);
        // A save that went through leaves no message. ASSERT stops here otherwise, with the
        // message's text, since the checks below would fail without saying why.
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(m->title));
        const std::string t = label(*m);
        // For the printer this reads 101/1/1/Finance/BOSS. The stock check after it leaves out the
        // item with none in stock, so the one quantity found is the 3 seeded less the 1 taken.
        EXPECT_EQ(sql("SELECT ASSETID, CUSTID, DEPTID, DEPTNAME, USRID FROM " + t),
                  std::to_string(id) + "/1/1/Finance/BOSS");
        // The model type of each member is the kind its print hands over.
        EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMQTY > 0 AND ATNUM = " + std::to_string(m->print_kind)),
                  "2");
        EXPECT_EQ(sql("SELECT DEVTYPE, DEVNAME, INASSET, SERIALID FROM FILEINAS WHERE ASSETID = " + std::to_string(id)),
                  std::string(m->kind) + "/NEW-1/" + std::to_string(4000 + id) + "/SN1");
        // The monitor has no address, so no row is expected for it and the query comes back empty.
        EXPECT_EQ(sql("SELECT DEVTYPE, INASSET, CNAME FROM FILEIPAD WHERE ASSETID = " + std::to_string(id)),
                  m->ip ? std::string(m->kind) + "/" + std::to_string(4000 + id) + "/Ada Moss" : "");
        // The profiles are not emptied between members, so finding a single row each time also
        // shows that later saves for the same customer and department add no second one.
        EXPECT_EQ(sql("SELECT CNAME, CNUM, DNAME FROM FILECSAS"), "Ada Moss/1/Finance");
        EXPECT_EQ(sql("SELECT DNAME, DNUM FROM FILEDPAS"), "Finance/1");
        sql("DELETE FROM " + t);
        ++id;
    }
}

// A typed customer unknown to master and cache, with a department chosen:
// numbered in the master at Save, cached after the commit, while the
// progress window says so.
TEST_F(AssetForms, ANewCustomerTypedOnTheMonitorFormIsNumberedAndCached) {
    auto reg = open_register(kMonitor);
    auto form = fill_new(reg, kMonitor, "MON-1", "SN1");
    // Nothing on record can supply a new customer's department, so it is chosen by hand before the
    // name is typed.
    form.choose(kMonitor.dept, 2);  // "Library"
    form.type(kMonitor.customer, "Cy New");
    // The progress window comes and goes during the save, so watching has to start before Save is
    // pressed.
    driver.watch("Processing Request");
    form.press(kMonitor.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // Customer number 3, department 2, and the address "1 Hill Road" taken over from the Library;
    // only the first two slashes separate columns.
    EXPECT_EQ(sql("SELECT CNUM, DNUM, CADDR1 FROM FILECSDB WHERE CNAME = 'Cy New'"), "3/2/1 Hill Road");
    EXPECT_EQ(sql("SELECT CUSTID, DEPTID FROM FILEMNTR"), "3/2");
    // The cached row carries the same number as the master's, marked "Add Record".
    EXPECT_EQ(cache("SELECT CNUM, SWITCH01 FROM FILECUST WHERE CNAME = 'Cy New'"), "3/Add Record");
    EXPECT_EQ(driver.watched(), std::vector<std::string>{"Server Customer Master Database / Auto Update in Progress"});
}

TEST_F(AssetForms, ACancelledInsertLeavesNothingAndItsIdIsNotReused) {
    for (const Member* m : kMembers) {
        SCOPED_TRACE(m->what);
        auto reg = open_register(*m);
        auto form = fill_new(reg, *m, "GONE", "SN1");
        form.press(m->exit);
        EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
        EXPECT_FALSE(driver.has_window(m->title));
        EXPECT_EQ(sql("SELECT COUNT(*) FROM " + label(*m)), "0");
    }
    // Starting from 100, each of the four cancelled inserts used up an id, and the next insert
    // shows 105. The stock, by contrast, is still the full 12.
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "104");
    EXPECT_EQ(sql("SELECT SUM(ITMQTY) FROM FILEIVHW"), "12");
    auto reg = open_register(kPrinter);
    EXPECT_EQ(insert(reg, kPrinter).text(2), "      105");
}

// The checks run in the order name, model, serial: each refused save reports the first one missing
// and puts the focus there, so filling one field moves the refusal on to the next.
TEST_F(AssetForms, RequiredFieldsAndAModelOutOfStockAreRefusedWithEachMembersText) {
    for (const Member* m : kMembers) {
        SCOPED_TRACE(m->what);
        auto reg = open_register(*m);
        auto form = insert(reg, *m);
        form.press(m->save);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Processing Error");
        EXPECT_EQ(box.text, m->incomplete);
        EXPECT_EQ(form.focus(), m->name);
        form.type(m->name, "N-1");
        form.press(m->save);
        EXPECT_EQ(driver.answer_message(button::Ok).text, m->incomplete);
        EXPECT_EQ(form.focus(), m->model);
        // An empty stock is refused when the model is chosen, not at Save: the field is cleared
        // and keeps the focus, while a stocked model moves the focus on to the serial number.
        form.choose(m->model, 2);  // none in stock
        EXPECT_EQ(driver.answer_message(button::Ok).text, m->out_of_stock);
        EXPECT_EQ(form.text(m->model), "");
        EXPECT_EQ(form.focus(), m->model);
        form.choose(m->model, 1);
        EXPECT_EQ(form.focus(), m->serial);
        form.press(m->save);
        EXPECT_EQ(driver.answer_message(button::Ok).text, m->incomplete);
        EXPECT_EQ(form.focus(), m->serial);
        EXPECT_EQ(sql("SELECT COUNT(*) FROM " + label(*m)), "0");
        form.press(m->exit);
        driver.answer_message(button::Yes);
    }
}

TEST_F(AssetForms, AnAddressOrInternalNumberOfAnotherAssetIsRefused) {
    seed(kModem, 7, "MODEM-7", ip(10, 0, 0, 7), 555);
    for (const Member* m : {&kPrinter, &kMonitor}) {
        SCOPED_TRACE(m->what);
        auto reg = open_register(*m);
        auto form = fill_new(reg, *m, "N-1", "SN1");
        if (m->ip) {
            form.type(m->ip, "10.0.0.7");
            EXPECT_EQ(driver.answer_message(button::Ok).text, "IP Address Already In Use");
            EXPECT_EQ(form.focus(), m->ip);
        }
        form.type(m->inasset, "555");
        EXPECT_EQ(driver.answer_message(button::Ok).text, "Internal Asset Already In Use");
        EXPECT_EQ(form.focus(), m->inasset);
        // Neither field is required, so the form still saves, and the 0 shows that the refused 555
        // was not kept.
        form.press(m->save);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_EQ(sql("SELECT INASSET FROM " + label(*m)), "0");
    }
}

// Duplicate keys of a new record are named and nothing is written.
TEST_F(AssetForms, DuplicateKeysOfANewRecordAreNamedAndNothingIsWritten) {
    seed(kModem, 7, "MODEM-7", 0);
    // seed() writes "Model X". With the model that fill_new() picks, the new record repeats the
    // seeded one in model as well as name.
    sql("UPDATE FILEMODM SET MODEL = 'Dial 56'");
    seed(kDevice, 8, "DEVICE-8", 0);
    auto reg = open_register(kModem);
    auto form = fill_new(reg, kModem, "MODEM-7", "SN1");
    form.press(kModem.save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    // Two messages come for one save: the first names the key, the second is the ordinary
    // incomplete text, because the offending field has been emptied and has to be filled again.
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Modem Profile is Incomplete");
    EXPECT_EQ(form.text(kModem.name), "");
    EXPECT_EQ(form.focus(), kModem.name);
    form.type(kModem.name, "MODEM-NEW");
    // The name is now free, so this attempt gets as far as the serial number, which is the one
    // seed() gave MODEM-7.
    form.type(kModem.serial, "S-MODEM-7");
    form.press(kModem.save);
    EXPECT_NE(driver.answer_message(button::Ok).text.find("Serial ID Key"), std::string::npos);
    driver.answer_message(button::Ok);
    EXPECT_EQ(form.text(kModem.serial), "");
    EXPECT_EQ(form.focus(), kModem.serial);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEMODM"), "1");
    // Still 3 after two refused saves: the unit is not taken unless the record is written.
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Dial 56'"), "3");
    form.press(kModem.exit);
    driver.answer_message(button::Yes);

    // A device name another device carries repeats the company key.
    reg = open_register(kDevice);
    form = fill_new(reg, kDevice, "DEVICE-8", "SN2");
    form.press(kDevice.save);
    box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("Company Name Key"), std::string::npos) << box.text;
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Device Profile is Incomplete");
    ASSERT_TRUE(driver.has_window(kDevice.title));
    EXPECT_EQ(form.focus(), kDevice.name);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEDEVC"), "1");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Switch 8'"), "3");
}

// The install date of a new asset is the day its form opened; choosing a
// model changes it neither then nor later.
TEST_F(AssetForms, ANewPrintersInstallDateIsTheDayTheFormOpened) {
    // Two minutes before midnight on 9 March 2026, local time: tm_mon counts from 0, and -1 leaves
    // it to mktime to find out whether summer time applies.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    tm.tm_mday = 9;
    tm.tm_hour = 23;
    tm.tm_min = 58;
    tm.tm_isdst = -1;
    driver.set_now(std::chrono::system_clock::from_time_t(std::mktime(&tm)));
    auto reg = open_register(kPrinter);
    auto form = insert(reg, kPrinter);
    // Read after the form has opened and before the clock moves on, so this is the day the form
    // should keep.
    const rt::Date opened = rt::today();
    const std::string shown = form.text(10);
    driver.advance(std::chrono::minutes(5));  // past midnight
    // Makes sure that 23:58 plus five minutes really crossed into the next day; otherwise the
    // checks below would hold even for a form that took the date at Save.
    ASSERT_EQ(rt::today(), opened + 1);
    form.type(kPrinter.name, "PRT-1");
    form.choose(kPrinter.model, 1);
    form.type(kPrinter.serial, "SN1");
    EXPECT_EQ(form.text(10), shown);
    form.press(kPrinter.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ISDATE FROM FILEPRTR"), std::to_string(opened));
    reg.type(kAssetId, "101");
    reg.press(kChange);
    form = driver.window(kPrinter.title);
    // Choosing the model again on a change, one day later, must not date the asset anew either.
    form.choose(kPrinter.model, 1);
    form.press(kPrinter.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ISDATE FROM FILEPRTR"), std::to_string(opened));
}

// Each member's model step as its own: choosing a model fills make, vendor
// and cost and leaves a typed install date alone (the workstation's dates
// the asset again).
TEST_F(AssetForms, ChoosingAModelKeepsATypedInstallDate) {
    for (const Member* m : kMembers) {
        SCOPED_TRACE(m->what);
        // The monitor has its install date at control 14, the others at 10, and its make at 16
        // instead of 12.
        const int install = m == &kMonitor ? 14 : 10;
        auto reg = open_register(*m);
        auto form = insert(reg, *m);
        form.type(install, "01/02/25");
        form.choose(m->model, 1);
        // The filled-in make proves that the model step ran, without which an unchanged date would
        // tell nothing.
        EXPECT_EQ(form.text(m == &kMonitor ? 16 : 12), "Acme Devices");
        EXPECT_EQ(form.text(install), "01/02/25");
        // How many questions the exit asks is left open, so the loop answers Yes until none is
        // pending.
        form.press(m->exit);
        while (driver.pending()) driver.answer_message(button::Yes);
    }
}

TEST_F(AssetForms, ATypedDeviceTypeJoinsTheCatalogueOnceAndIsOfferedOnReturn) {
    auto reg = open_register(kDevice);
    auto form = insert(reg, kDevice);
    EXPECT_EQ(choices(form, kDeviceType), "12|Router");
    // Only the first "Scanner" is new. The repeat, the two known names and the empty entry add no
    // row, so the catalogue ends with three, the new one numbered 0.
    for (const char* typed : {"Scanner", "Scanner", "Router", "12", ""}) form.type(kDeviceType, typed);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT CATNAME, CATNUM FROM FILECDEV ORDER BY CATNAME"), "12/2 Router/1 Scanner/0");
    EXPECT_EQ(choices(form, kDeviceType), "12|Router");
    // The drop list is filled again when the form gets the focus back, so "Scanner" appears after
    // this round trip and not before.
    another_window().activate();
    form.activate();
    EXPECT_EQ(choices(form, kDeviceType), "12|Router|Scanner");
    // A second new type still finds room beside the first's number 0.
    form.type(kDeviceType, "Camera");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECDEV WHERE CATNUM = 0"), "2");
    // An add that fails says so and keeps what was typed.
    sql("CREATE TRIGGER held BEFORE INSERT ON FILECDEV BEGIN SELECT RAISE(ABORT, 'types held'); END");
    form.type(kDeviceType, "Printer Hub");
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Record Insert Error");
    EXPECT_EQ(form.text(kDeviceType), "Printer Hub");
    // The four are 12, Router, Scanner and Camera; the refused type left no row.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECDEV"), "4");
}

// A change carries the new values into the hub rows; the modem shows no
// progress window for it.
TEST_F(AssetForms, RenamingAModemRewritesItsHubRowsWithoutAWindow) {
    // Both hub rows belong to system 1, so the untouched row of asset 8 shows that rows are picked
    // by asset and not by system.
    seed(kModem, 7, "MODEM-OLD", ip(10, 0, 0, 7));
    hub_row(7, 1, "Mail", "MODEM-OLD");
    hub_row(8, 1, "Mail", "OTHER");
    auto reg = open_register(kModem);
    auto form = change(reg, kModem, 7);
    form.type(kModem.name, "MODEM-NEW");
    driver.watch("Processing Request");
    form.press(kModem.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ASSETID, DEVNAME FROM FILEHBAS ORDER BY ASSETID"), "7/MODEM-NEW 8/OTHER");
    // The text after << is evaluated only when the check fails, and the list then has a first
    // line, so front() is not called on an empty one.
    EXPECT_TRUE(driver.watched().empty()) << driver.watched().front();
}

TEST_F(AssetForms, APrinterInTwoSystemsGetsItsCustomersMissingSystemProfile) {
    // The customer already has a profile for system 1 but none for system 2, so the save should
    // add exactly one and not repeat the other.
    seed(kPrinter, 7, "PRT-7", 0);
    hub_row(7, 1, "Mail", "PRT-7");
    hub_row(7, 2, "Files", "PRT-7");
    rt::Table& cpf = rt::table(FILECSPF);
    cpf.field(CPF.CNAME).set("Ada Moss");
    cpf.field(CPF.SYSID).set(1);
    cpf.field(CPF.SYSNAME).set("Mail");
    add(cpf);
    auto reg = open_register(kPrinter);
    auto form = change(reg, kPrinter, 7);
    form.type(kPrinter.customer, "Ada Moss");
    driver.watch("Processing Request");
    form.press(kPrinter.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT SYSID, CNAME FROM FILEHBAS ORDER BY SYSID"), "1/Ada Moss 2/Ada Moss");
    EXPECT_EQ(sql("SELECT CNAME, SYSID, SYSNAME FROM FILECSPF ORDER BY SYSID"), "Ada Moss/1/Mail Ada Moss/2/Files");
    // Only these two lines are looked for; their order and any other lines are left open.
    const std::vector<std::string> lines = driver.watched();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Hub Assignments / Change Printer Profile"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Internal Number / Change Printer Profile"), lines.end());
}

// Another connection changed the printer after it was read: nothing of this
// save is kept, and the fields the form does not show keep their values on
// the save that follows.
TEST_F(AssetForms, AChangeRefusedLeavesEverythingAndUnshownFieldsKeepTheirValues) {
    seed(kPrinter, 7, "PRT-7", ip(10, 0, 0, 7), 555);
    hub_row(7, 1, "Mail", "PRT-7");
    // Fills columns the form does not show, so that a save writing them back empty would be
    // noticed at the end.
    sql("UPDATE FILEPRTR SET WKSID = 'CLIENT-1', HUBNAME = 'HUB-A', USERDEF1 = 'mine', TYPE = 'Laser', "
        "LOCATION = 'Room 4', NETPRINT = 'Y'");
    auto reg = open_register(kPrinter);
    auto form = change(reg, kPrinter, 7);
    form.type(kPrinter.name, "PRT-MINE");
    form.type(kPrinter.customer, "Ada Moss");
    // The version is raised together with the value: this is what makes the record the form read
    // out of date when it saves.
    sql("UPDATE FILEPRTR SET COMMENTS = 'theirs', \"_ver\" = \"_ver\" + 1");
    form.press(kPrinter.save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "This record was changed by another station.");
    // Warning 16 offers the retry; Cancel stays.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(form.text(kPrinter.name), "PRT-7");  // the other station's version
    EXPECT_EQ(sql("SELECT PRTNAME, COMMENTS FROM FILEPRTR"), "PRT-7/theirs");
    // The hub row has its old name and still no customer, so the related rows were left alone
    // along with the record, as were the address registry and the customer profiles below.
    EXPECT_EQ(sql("SELECT DEVNAME, CNAME FROM FILEHBAS"), "PRT-7/");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEIPAD"), "PRT-7");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSAS"), "0");
    // Saved again on the other station's version.
    form.type(kPrinter.name, "PRT-MINE");
    form.press(kPrinter.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The new name stands beside the other station's comment and the seven columns' earlier
    // values, so the second save built on the row as it then was.
    EXPECT_EQ(sql("SELECT PRTNAME, COMMENTS, WKSID, HUBNAME, USERDEF1, TYPE, LOCATION, NETPRINT FROM FILEPRTR"),
              "PRT-MINE/theirs/CLIENT-1/HUB-A/mine/Laser/Room 4/Y");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEHBAS"), "PRT-MINE");
}

// Every member offers warning 16 after another station's change: Yes
// saves again on the version now shown.
TEST_F(AssetForms, AChangeByAnotherStationIsOfferedTheRetry) {
    // All four assets are written before the register opens. They can share id 7 and a name
    // because each is in its own table and, having no address or number, leaves the registries
    // empty.
    for (const Member* m : kMembers) seed(*m, 7, "ASSET-7", 0);
    for (const Member* m : kMembers) {
        SCOPED_TRACE(m->what);
        auto reg = open_register(*m);
        auto form = change(reg, *m, 7);
        form.type(m->name, "MINE");
        const std::string table(m->table->label());
        sql("UPDATE " + table + " SET COMMENTS = 'theirs', \"_ver\" = \"_ver\" + 1");
        form.press(m->save);
        EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
        // The second message is the offer itself; Yes saves and closes the form, where Cancel in
        // the test before kept it open.
        EXPECT_EQ(driver.answer_message(button::Yes).title, "Record Update Error");
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(m->title));
        // The other station's comment survives, so the retry did not write back the record as
        // first read.
        EXPECT_EQ(sql("SELECT COMMENTS FROM " + table), "theirs");
    }
}

// The IP registry keeps the internal number whole, as the other registry does.
TEST_F(AssetForms, AnInternalNumberBeyondSixteenBitsIsRegisteredWhole) {
    // 70000 is above 65535, the most that 16 bits hold; cut down to them it would come out as
    // 4464.
    auto reg = open_register(kPrinter);
    auto form = fill_new(reg, kPrinter, "PRT-BIG", "SN1");
    form.type(kPrinter.inasset, "70000");
    form.type(kPrinter.ip, "10.1.2.3");
    form.press(kPrinter.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT INASSET FROM FILEIPAD"), "70000");
    EXPECT_EQ(sql("SELECT INASSET FROM FILEINAS"), "70000");
}

// A deleted device's rows go with it, and its address and internal number
// are free for another asset at once.
TEST_F(AssetForms, DeletingADeviceFreesItsAddressAndNumberAndShowsNoWindow) {
    // The second hub row belongs to asset 8 and has to stay, so the delete must go by asset and
    // not by system.
    seed(kDevice, 7, "DEV-7", ip(10, 0, 0, 7), 555);
    hub_row(7, 1, "Mail", "DEV-7");
    hub_row(8, 1, "Mail", "OTHER");
    auto reg = open_register(kDevice);
    driver.watch("Processing Request");
    remove(reg, 7);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_TRUE(driver.watched().empty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEDEVC"), "0");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEHBAS"), "8");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
    // The printer is entered in the same register window, with no restart between, so what the
    // delete freed has to be free right away.
    reg = open_register(kPrinter);
    auto form = fill_new(reg, kPrinter, "PRT-1", "SN1");
    form.type(kPrinter.ip, "10.0.0.7");
    form.type(kPrinter.inasset, "555");
    form.press(kPrinter.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT DEVTYPE, INASSET FROM FILEIPAD"), "Printer/555");
}

TEST_F(AssetForms, DeletingAPrinterShowsItsProgressWindowAModemNone) {
    seed(kPrinter, 7, "PRT-7", ip(10, 0, 0, 7), 555);
    seed(kModem, 8, "MOD-8", ip(10, 0, 0, 8), 556);
    auto reg = open_register(kPrinter);
    driver.watch("Processing Request");
    // One line is expected for each part of the delete, in this order; the first has nothing
    // before its slash.
    remove(reg, 7);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(
        driver.watched(),
        (std::vector<std::string>{" / Change Printer Profile", "Hub Assignments / Change Printer Profile",
                                  "IP Address / Change Printer Profile", "Internal Number / Change Printer Profile"}));
    reg = open_register(kModem);
    // Watching starts afresh here; with the printer's four lines still in the record, the check
    // for the modem could not pass.
    driver.watch("Processing Request");
    remove(reg, 8);
    EXPECT_TRUE(driver.watched().empty());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRTR"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEMODM"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
}

TEST_F(AssetForms, AMonitorsInternalNumberIsFreedOnDeleteAndWhenCleared) {
    seed(kMonitor, 7, "MON-7", 0, 555);
    seed(kMonitor, 8, "MON-8", 0, 556);
    auto reg = open_register(kMonitor);
    auto form = change(reg, kMonitor, 8);
    // An emptied number saves as a change and takes asset 8's row out of FILEINAS, while 555 of
    // asset 7 stays until that asset is deleted.
    form.type(kMonitor.inasset, "");
    form.press(kMonitor.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ASSETID, INASSET FROM FILEINAS"), "7/555");
    remove(reg, 7);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
    form = fill_new(reg, kMonitor, "MON-9", "SN9");
    form.type(kMonitor.inasset, "555");
    form.press(kMonitor.save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT DEVTYPE, INASSET FROM FILEINAS"), "Monitor/555");
}

// A purge step that fails takes the delete back: the asset and all its
// rows stay, and the retry after the fault went completes the delete.
TEST_F(AssetForms, APurgeThatFailsMidwayKeepsTheAssetUntilTheRetry) {
    seed(kPrinter, 7, "PRT-7", ip(10, 0, 0, 7), 555);
    hub_row(7, 1, "Mail", "PRT-7");
    // The trigger makes the delete fail at the address registry, while the asset still has rows in
    // three other tables to be kept whole.
    sql("CREATE TRIGGER held BEFORE DELETE ON FILEIPAD BEGIN SELECT RAISE(ABORT, 'purge held'); END");
    auto reg = open_register(kPrinter);
    remove(reg, 7);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Process DELETE Error");
    // The question is left open while the tables are read, so the counts show the state after the
    // failed attempt and before any retry: one row in each of the four.
    ASSERT_EQ(driver.pending()->title, "Record Update Error");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPRTR"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHBAS"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "1");
    // The fault has to go before the question is answered, as Yes runs the whole delete again at
    // once.
    sql("DROP TRIGGER held");
    driver.answer_message(button::Yes);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    for (const char* t : {"FILEPRTR", "FILEHBAS", "FILEIPAD", "FILEINAS"})
        EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + t), "0") << t;
}

TEST_F(AssetForms, TheButtonsBeepOnInsertAndHandTheirHoldsOnChange) {
    for (const Member* m : kMembers) {
        SCOPED_TRACE(m->what);
        seen_systems = seen_print = {};
        seed(*m, 7, "A-7", 0);
        auto reg = open_register(*m);
        auto form = insert(reg, *m);
        for (int b : {m->systems, m->print}) {
            if (!b) continue;
            // Values that neither button sets, so the checks can tell a hold that was cleared from
            // one that was left as it was.
            ASIDHOLD = 99;
            ASTYHOLD = 9;
            const int beeps = driver.beeps();
            form.press(b);
            EXPECT_EQ(driver.beeps(), beeps + 1);
            EXPECT_EQ(form.focus(), b);
            EXPECT_EQ(int{ASTYHOLD}, 0);
            // On a new record both buttons clear ASTYHOLD, but only the systems button clears
            // ASIDHOLD; after print it is still 99.
            EXPECT_EQ(ASIDHOLD, b == m->systems ? 0 : 99);
        }
        EXPECT_EQ(seen_systems.calls + seen_print.calls, 0);
        form.press(m->exit);
        driver.answer_message(button::Yes);
        form = change(reg, *m, 7);
        ASIDHOLD = 99;
        form.press(m->print);
        // On a saved record print passes its kind and leaves ASIDHOLD alone, while the systems
        // button also puts the asset's id, 7, there.
        EXPECT_EQ(seen_print.calls, 1);
        EXPECT_EQ(seen_print.asty, m->print_kind);
        EXPECT_EQ(seen_print.asid, 99);  // left alone
        if (m->systems) {
            form.press(m->systems);
            EXPECT_EQ(seen_systems.calls, 1);
            EXPECT_EQ(seen_systems.asid, 7);
            EXPECT_EQ(seen_systems.asty, m->systems_kind);
        }
        form.press(m->exit);
        EXPECT_FALSE(driver.has_window(m->title));
        // The hold keeps what the last button pressed left in it: the systems kind, or the print
        // kind for the monitor, which has no systems button.
        EXPECT_EQ(int{ASTYHOLD}, m->systems ? m->systems_kind : m->print_kind);  // the ending clears no hold
        sql("DELETE FROM " + label(*m));
    }
}

// The registers call the forms themselves: Change on the selected row,
// Insert on a new asset, Delete after the question.
TEST_F(AssetForms, EachFormIsReachedFromItsOwnRegister) {
    struct Case {
        const Member* m;
        void (*list)();
    };
    // The driver is started once, with the first list; the later ones are started through
    // rt::start while it is already running.
    bool first = true;
    for (const Case& c :
         {Case{&kPrinter, UPDPRINTR}, Case{&kModem, UPDMODEM}, Case{&kDevice, UPDDEVIC}, Case{&kMonitor, UPDMONTR}}) {
        const Member& m = *c.m;
        SCOPED_TRACE(m.what);
        // With a single row in the table, that row is the one selected when the list opens, so
        // Change and Delete act on it without any typing.
        seed(m, 7, "A-7", 0);
        if (first) driver.start(c.list);
        else rt::start(c.list);
        driver.run();
        first = false;
        // The real registers' titles are not in Member, so the window is taken as whichever is
        // active after the run.
        auto reg = driver.active();
        reg.press(kChange);
        auto form = driver.active();
        EXPECT_EQ(form.title(), m.title);
        EXPECT_EQ(form.text(m.name), "A-7");
        form.press(m.exit);
        // Nothing was changed, so the exit may or may not ask; a question is answered if there is
        // one.
        if (driver.pending()) driver.answer_message(button::Yes);
        reg.press(kInsert);
        form = driver.active();
        EXPECT_EQ(form.title(), m.title);
        EXPECT_EQ(form.text(m.name), "");
        form.press(m.exit);
        EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
        reg.press(kDelete);
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_EQ(sql("SELECT COUNT(*) FROM " + label(m)), "0");
        // The list has to be gone before the next starts, as the tests find their window by which
        // one is active.
        reg.close();
        driver.run();
    }
}

}  // namespace
