// The server and hub forms driven as a person does, each opened from a
// stand-in of its register (Insert, or Change and Delete on the asset id
// typed into it) on an inventory of asset types 1 and 2, with systems'
// server and hub entries, network software and hub ports. What they share
// with the other members is tested with those; here, where they differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset_forms/asset_forms.h"
#include "asset_forms/systems.h"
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
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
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

// Packs the four parts of an address as decimal groups of three digits: ip(10, 0, 0, 42) is
// 10000000042. That is past what 32 bits hold, and a double holds it exactly.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

constexpr const char* kServerTitle = "Update Network Server Assets";
constexpr const char* kHubTitle = "Update Network Hubs Assets";
// Controls.
constexpr int kName = 4, kModel = 6, kSerial = 8;
// From here on the numbers are good for one form only: 30 is the address on the server form and
// the print button on the hub form.
constexpr int kSvrInasset = 18, kSvrIp = 30, kSvrSystems = 37, kSvrSoftware = 38, kSvrPrint = 39, kSvrSave = 40,
              kSvrExit = 41;
constexpr int kHubPorts = 10, kHubInasset = 20, kHubIp = 22, kHubSystems = 28, kHubPortList = 29, kHubPrint = 30,
              kHubSave = 31, kHubExit = 32;

// The lists and the print behind the buttons note the holds they find.
struct Seen {
    int calls = 0;
    std::int32_t asid = -1;
    int asty = -1;
    int thread = -1;
};
Seen seen_systems, seen_software, seen_ports, seen_print;

// The pointer is a template argument, so each Seen gets a plain function of its own that fits in
// the procedure table without a capture. It runs on the thread of whoever starts it, and the noted
// thread later tells a button that calls from one that starts.
template <Seen* S>
void looking() {
    ++S->calls;
    S->asid = ASIDHOLD;
    S->asty = ASTYHOLD;
    S->thread = rt::current_thread();
}

const services::Registry& registry() {
    static const services::Procedure stand_ins[] = {
        {"UPDSYST1", looking<&seen_systems>},
        {"UPDNETS1", looking<&seen_software>},
        {"UPDHBDEV", looking<&seen_ports>},
        {"PRTASPRF", looking<&seen_print>},
    };
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name())
            if (std::none_of(std::begin(stand_ins), std::end(stand_ins), [&](auto& p) { return p.name == b.name; }) &&
                std::find(names.begin(), names.end(), b.name) == names.end())
                names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({stand_ins}, rest);
    return r;
}

const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEIVHW, &FILECCPU, &FILESRVR, &FILEHUBS,
                                        &FILEPSVR, &FILEPHUB, &FILEHBAS, &FILESWNT, &FILEIPAD, &FILEINAS};

// Adds the row in the buffer and then blanks the buffer, so that the next row inherits nothing
// from this one. A failed ASSERT leaves this helper only; the test that called it runs on.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

class ServerForms : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        // Static, so the rules outlive SetUp and are still there while the forms run.
        static const ri::Rule rules[] = {
            {&FILESRVR, ri::Delete::plain, SVR_NM_KEY, ri::Update::plain, SVR_NM_KEY},
            {&FILEHUBS, ri::Delete::plain, HUB_NM_KEY, ri::Update::plain, HUB_NM_KEY},
        };
        ri::install_rules(rules);
        services::install(registry());
        seen_systems = seen_software = seen_ports = seen_print = {};
        // Done here and again in TearDown, as the counts belong to the process: a test that sets
        // one and stops early would otherwise block a button in the next.
        ui::reset_open_counts();
        // The same name as the FILEUSER row added below; a saved asset is expected to carry it in
        // USRID.
        USER_GROUP.USERID = "BOSS";
        for (const rt::TableDecl* d : kTables) {
            rt::Table& t = rt::table(*d);
            t.create();
            t.open();
            t.clear();
        }
        rt::Table& u = rt::table(FILEUSER);
        u.field(USR.USERID).set("BOSS");
        u.field(USR.SPRGRP).set("1");
        add(u);
        rt::Table& stp = rt::table(FILESTUP);
        // The last id given out: the first new asset gets 101, the next 102, whichever of the two
        // forms asks.
        stp.field(STP.COUNTAST).set(100);
        add(stp);
        // For each asset type an item in stock (first in its list) and one out of it.
        rt::Table& ivhw = rt::table(FILEIVHW);
        struct Item {
            const char* name;
            int qty, type;
        };
        for (const Item& i : {Item{"Rack 2U", 3, 1}, Item{"Rack Old", 0, 1}, Item{"Hub 24", 3, 2},
                              Item{"Hub Old", 0, 2}, Item{"Laser 9", 3, 5}}) {
            // The tests choose by position, 1 for the item in stock and 2 for the one with none. A
            // save takes one from the quantity, 3 to 2. The type 5 item belongs to neither form.
            ivhw.field(IHW.ITMNAME).set(i.name);
            ivhw.field(IHW.ITMQTY).set(i.qty);
            ivhw.field(IHW.ITMPRICE).set(900.0);
            ivhw.field(IHW.ATNUM).set(i.type);
            ivhw.field(IHW.MAKE).set("Acme Networks");
            ivhw.field(IHW.VNAME).set("Parts Depot");
            add(ivhw);
        }
    }
    // Runs before the members are destroyed, so the tables are closed while the workspace that
    // holds their file still exists.
    void TearDown() override {
        ui::reset_open_counts();
        for (const rt::TableDecl* d : kTables) rt::table(*d).close();
    }

    // A saved server or hub with its registry entries.
    void seed(const rt::TableDecl& table, int asset, const char* name, double address, int inasset = 0) {
        // The table is told by its address. Apart from the model and the hub's capacity, the field
        // set of the table lets the same lines fill either kind.
        const bool server = &table == &FILESRVR;
        const steps::AssetFields& f = steps::asset_fields(table);
        rt::Table& t = rt::table(table);
        t.clear();
        t.field(f.ASSETID).set(asset);
        t.field(f.NAME).set(name);
        t.field(f.MODEL).set(server ? "Rack 2U" : "Hub 24");
        // Derived from the name, so a test can repeat it deliberately: hub HUB-7 has the serial
        // S-HUB-7.
        t.field(f.SERIALID).set(std::string("S-") + name);
        t.field(f.INASSET).set(inasset);
        t.field(*f.IPADDRESS).set(address);
        // A capacity other than 0 lets a test see whether saving the hub carries it on to the
        // hub's system entries, which entry() writes without one.
        if (!server) HUB->HUBCAP = 24;
        add(t);
        // Address 0 means none, and then no FILEIPAD row is written. The internal number below
        // works the same way with FILEINAS.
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
    // A system's entry of a server or hub.
    void entry(const rt::TableDecl& table, int asset, const char* name, int sys, const char* sysname) {
        // Takes FILEPSVR for a server; any other table is treated as the hub's. The name is stored
        // as a copy in the entry, which is why a rename has to reach it.
        rt::Table& t = rt::table(table);
        if (&table == &FILEPSVR) {
            PSV->ASSETID = asset;
            PSV->SVRNAME = name;
            PSV->SYSID = static_cast<std::int16_t>(sys);
            PSV->SYSNAME = sysname;
            // The remainder keeps the last part within an address for large ids: 42 stays 42, 4464
            // gives 214 and 70000 gives 0. No FILEIPAD row goes with it, so counts of that table
            // see the assets' own addresses only.
            rt::field(PSV.IPADDRESS).set(ip(10, 9, sys, asset % 250));
        } else {
            PHB->ASSETID = asset;
            PHB->HUBNAME = name;
            PHB->SYSID = static_cast<std::int16_t>(sys);
            PHB->SYSNAME = sysname;
            rt::field(PHB.IPADDRESS).set(ip(10, 9, sys, asset % 250));
        }
        add(t);
    }
    // The owning server's id is text here, so a test can pass it padded, malformed or blank. The
    // server's name is given apart from it and may disagree.
    void software(int asset, const char* title, const char* srvid, const char* server) {
        rt::Table& t = rt::table(FILESWNT);
        t.field(SNT.ASSETID).set(asset);
        t.field(SNT.SWNTNAME).set(title);
        t.field(SNT.SERIALID).set(std::to_string(asset));
        t.field(SNT.SRVID).set(srvid);
        t.field(SNT.SVRNAME).set(server);
        add(t);
    }
    // The hub's id is a full int, not cut to 16 bits; the test with two hubs alike in their low
    // bits depends on that. The system is fixed at 1.
    void port(int device, const char* devname, int hub, const char* hubname, int number) {
        rt::Table& t = rt::table(FILEHBAS);
        t.field(HBA.ASSETID).set(device);
        t.field(HBA.DEVNAME).set(devname);
        t.field(HBA.SYSID).set(1);
        t.field(HBA.HUBID).set(hub);
        t.field(HBA.HUBNAME).set(hubname);
        t.field(HBA.HUBPORT).set(number);
        add(t);
    }

    // Reads the database file itself rather than the form's buffers. In the expected strings a
    // slash parts the columns and a blank the rows, so an empty name shows as two slashes
    // together.
    std::string sql(const std::string& query) { return standin::sql(ws.path() / "vlman.db", query); }

    Handle open_register(const rt::TableDecl& table) {
        standin::target = {&table, &table == &FILESRVR ? FORMSRVR : FORMHUBS};
        standin::held = kTables;
        if (!driver.has_window(kRegister)) driver.start(standin::register_window);
        return driver.window(kRegister);
    }
    // The form is on top: the server form and its register share a title.
    Handle insert(Handle& reg) {
        reg.press(kInsert);
        return driver.active();
    }
    // The id has to be typed before the button is pressed, since the register looks the asset up
    // by it. As with insert, the form is taken as the window on top.
    Handle change(Handle& reg, int asset) {
        reg.type(kAssetId, std::to_string(asset));
        reg.press(kChange);
        return driver.active();
    }
    // Answers the confirmation and nothing more. A box that follows, an error or a note, is left
    // pending for the test to check.
    void remove(Handle& reg, int asset) {
        reg.type(kAssetId, std::to_string(asset));
        reg.press(kDelete);
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    }

    // Declared before the driver and so destroyed after it: the workspace is still there while the
    // driver shuts down.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

// Saves one new server and one new hub and compares the stored rows, among them values nobody
// typed: the make comes from the stock item and the user from the signed-on name.
TEST_F(ServerForms, InsertTakesTheIdAndStockAndRegistersWithoutCustomer) {
    struct Case {
        const rt::TableDecl* table;
        const char* title;
        int inasset, address, save;
        const char* kind;
    };
    // Both forms draw on one counter, so the server is 101 and the hub 102. Less 100 this is also
    // the asset type, 1 or 2, which the stock query below relies on.
    int id = 101;
    for (const Case& c : {Case{&FILESRVR, kServerTitle, kSvrInasset, kSvrIp, kSvrSave, "Server"},
                          Case{&FILEHUBS, kHubTitle, kHubInasset, kHubIp, kHubSave, "Hub"}}) {
        SCOPED_TRACE(c.kind);
        auto reg = open_register(*c.table);
        auto form = insert(reg);
        EXPECT_EQ(form.window()->def().title, c.title);
        // The id is shown right-aligned in nine places: six blanks and three digits.
        EXPECT_EQ(form.text(2), "      " + std::to_string(id));
        form.type(kName, "NEW-1");
        form.choose(kModel, 1);
        EXPECT_EQ(form.focus(), kSerial);
        form.type(kSerial, "SN1");
        if (c.table == &FILEHUBS) {
            EXPECT_EQ(form.focus(), kHubPorts);  // the serial leads to the ports
            form.type(kHubPorts, "24");
        }
        form.type(c.inasset, std::to_string(4000 + id));
        form.type(c.address, "10.1.2." + std::to_string(id - 100));
        form.press(c.save);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        // Looks for the hub form only; the server form's title would not tell it from its
        // register.
        EXPECT_FALSE(driver.has_window(kHubTitle));
        const std::string t(c.table->label());
        // Needs no WHERE, as each table holds just the one row saved in its pass.
        EXPECT_EQ(sql("SELECT ASSETID, MODEL, MAKE, USRID FROM " + t),
                  std::to_string(id) + "/" + (id == 101 ? "Rack 2U" : "Hub 24") + "/Acme Networks/BOSS");
        // The item out of stock is filtered out, which leaves the chosen one, down from 3 to 2.
        EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMQTY > 0 AND ATNUM = " + std::to_string(id - 100)), "2");
        // The last four columns are customer and department, number and name. They stay 0 and
        // blank, so the server's row reads Server/NEW-1/4101/SN1/0//0/.
        EXPECT_EQ(sql("SELECT DEVTYPE, DEVNAME, INASSET, SERIALID, CNUM, CNAME, DNUM, DNAME FROM FILEINAS "
                      "WHERE ASSETID = " +
                      std::to_string(id)),
                  std::string(c.kind) + "/NEW-1/" + std::to_string(4000 + id) + "/SN1/0//0/");
        EXPECT_EQ(sql("SELECT DEVTYPE, CNAME, DNAME FROM FILEIPAD WHERE ASSETID = " + std::to_string(id)),
                  std::string(c.kind) + "//");
        ++id;
    }
    EXPECT_EQ(sql("SELECT COUNT(*) FROM sqlite_schema WHERE name = 'FILECSAS'"), "0");  // never opened, never created
}

// The two forms word the same refusals differently. Save without a model sends the focus to the
// model, and choosing an item with no stock empties the model again.
TEST_F(ServerForms, EachFormsTextsForAnIncompleteProfileAndAModelOutOfStock) {
    struct Case {
        const rt::TableDecl* table;
        int save, exit;
        const char *incomplete, *out_of_stock;
    };
    for (const Case& c :
         {Case{&FILESRVR, kSvrSave, kSvrExit, "Server Profile is Incomplete", "Inventory Item Not Available"},
          Case{&FILEHUBS, kHubSave, kHubExit, "Hub Profile is Incomplete", "Inventory Item is Not Available"}}) {
        SCOPED_TRACE(c.incomplete);
        auto reg = open_register(*c.table);
        auto form = insert(reg);
        form.type(kName, "N-1");
        form.press(c.save);
        EXPECT_EQ(driver.answer_message(button::Ok).text, c.incomplete);
        EXPECT_EQ(form.focus(), kModel);
        form.choose(kModel, 2);  // none in stock
        EXPECT_EQ(driver.answer_message(button::Ok).text, c.out_of_stock);
        EXPECT_EQ(form.text(kModel), "");
        // The form still holds a name, so Exit asks first; Yes drops it and frees the register for
        // the next pass.
        form.press(c.exit);
        driver.answer_message(button::Yes);
    }
}

// The ports are required after the model and before the serial, and a
// capacity the field cannot hold is refused as it is typed.
TEST_F(ServerForms, AHubNeedsPortsAndRefusesMoreThanAByteHolds) {
    auto reg = open_register(FILEHUBS);
    auto form = insert(reg);
    form.type(kName, "HUB-1");
    form.choose(kModel, 1);
    // The serial is blank too, yet the focus goes to the ports: that shows the order in which the
    // fields are required.
    form.press(kHubSave);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Hub Profile is Incomplete");
    EXPECT_EQ(form.focus(), kHubPorts);
    // With the serial filled in, the ports are all that is missing, so the next refusal can come
    // from nothing else.
    form.type(kSerial, "SN1");
    form.type(kHubPorts, "300");  // refused: the capacity stays 0, and the status bar says why
    EXPECT_EQ(form.refusal(), "Ports cannot hold 300");
    form.press(kHubSave);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Hub Profile is Incomplete");
    EXPECT_EQ(form.focus(), kHubPorts);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHUBS"), "0");
    // The largest capacity a byte holds; one more would be refused like 300.
    form.type(kHubPorts, "255");
    form.press(kHubSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT HUBNAME, HUBCAP FROM FILEHUBS"), "HUB-1/255");
}

// A repeated key brings two boxes: the duplicate error naming the key, then the incomplete notice,
// as the form has emptied the field at fault. The name is tried first and, once that is mended,
// the serial.
TEST_F(ServerForms, ANewHubRepeatingAnotherHubsNameOrSerialIsRefusedByName) {
    seed(FILEHUBS, 7, "HUB-7", 0);
    auto reg = open_register(FILEHUBS);
    auto form = insert(reg);
    form.type(kName, "HUB-7");
    form.choose(kModel, 1);
    form.type(kSerial, "SN1");
    form.type(kHubPorts, "8");
    form.press(kHubSave);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Hub Profile is Incomplete");
    EXPECT_EQ(form.text(kName), "");
    EXPECT_EQ(form.focus(), kName);
    form.type(kName, "HUB-8");
    form.type(kSerial, "S-HUB-7");
    form.press(kHubSave);
    EXPECT_NE(driver.answer_message(button::Ok).text.find("Serial ID Key"), std::string::npos);
    driver.answer_message(button::Ok);
    EXPECT_EQ(form.text(kSerial), "");
    EXPECT_EQ(form.focus(), kSerial);
    // After two refused saves the form is still open, the seeded hub is the only row, and the
    // stock is still 3, so a refused save uses up no item.
    EXPECT_TRUE(driver.has_window(kHubTitle));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHUBS"), "1");
    EXPECT_EQ(sql("SELECT ITMQTY FROM FILEIVHW WHERE ITMNAME = 'Hub 24'"), "3");
}

// Nothing is written before Save: No keeps the new server for a later
// Save; Yes leaves nothing, and its id is not given back.
TEST_F(ServerForms, ExitingANewServerWritesNothingAndNoKeepsItForSave) {
    auto reg = open_register(FILESRVR);
    auto form = insert(reg);
    form.type(kName, "MAIL-1");
    form.choose(kModel, 1);
    form.type(kSerial, "SN1");
    form.press(kSvrExit);
    EXPECT_EQ(driver.answer_message(button::No).title, "Update Cancelled");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESRVR"), "0");
    form.press(kSvrSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ASSETID, SVRNAME FROM FILESRVR"), "101/MAIL-1");

    form = insert(reg);
    // The first server took 101 although its Exit was pressed once: answering No and saving later
    // kept the id it had.
    EXPECT_EQ(form.text(2), "      102");
    form.type(kName, "MAIL-2");
    form.press(kSvrExit);
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Update Cancelled");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESRVR"), "1");
    // The counter has moved to 102 though MAIL-2 was never saved. The next insert therefore gets
    // 103, and 102 stays a gap.
    EXPECT_EQ(sql("SELECT COUNTAST FROM FILESTUP"), "102");
    EXPECT_EQ(insert(reg).text(2), "      103");
}

// The server's entries and software follow it: renamed, and gone with it.
TEST_F(ServerForms, RenamingAndDeletingAServerReachItsEntriesAndSoftwareOnly) {
    // MAIL-1 gets an address, an internal number, two system entries and software; FILES-1 is
    // there to show that another server's rows stay put.
    seed(FILESRVR, 42, "MAIL-1", ip(10, 0, 0, 42), 555);
    seed(FILESRVR, 43, "FILES-1", 0);
    entry(FILEPSVR, 42, "MAIL-1", 1, "Payroll");
    entry(FILEPSVR, 42, "MAIL-1", 2, "Library");
    entry(FILEPSVR, 43, "FILES-1", 1, "Payroll");
    software(1, "Mailer", "42", "MAIL-1");
    // Blanks before the number do not matter: this row counts as server 42's, is renamed with it
    // and deleted with it.
    software(2, "Backup", "   42", "MAIL-1");
    software(3, "Archive", "43", "FILES-1");
    software(4, "Odd", "42x", "MAIL-1");  // not a number: no server's
    software(5, "Loose", "", "MAIL-1");
    auto reg = open_register(FILESRVR);
    auto form = change(reg, 42);
    form.type(kName, "MAIL-2");
    form.press(kSvrSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT ASSETID, SVRNAME, SYSID, SYSNAME FROM FILEPSVR ORDER BY ASSETID, SYSID"),
              "42/MAIL-2/1/Payroll 42/MAIL-2/2/Library 43/FILES-1/1/Payroll");
    // The last two rows keep MAIL-1 although that name matched. Software follows its server by
    // SRVID, not by SVRNAME, and neither "42x" nor a blank is 42.
    EXPECT_EQ(sql("SELECT SVRNAME FROM FILESWNT ORDER BY ASSETID"), "MAIL-2 MAIL-2 FILES-1 MAIL-1 MAIL-1");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEIPAD"), "MAIL-2");

    remove(reg, 42);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(sql("SELECT SVRNAME FROM FILESRVR"), "FILES-1");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEPSVR"), "43");
    // Rows 1 and 2 went with server 42. Row 3 belongs to 43, and 4 and 5 name no server.
    EXPECT_EQ(sql("SELECT ASSETID FROM FILESWNT ORDER BY ASSETID"), "3 4 5");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
}

// The ports name the hub by its whole asset id: a hub whose id matches in
// its low 16 bits is another hub.
TEST_F(ServerForms, RenamingAndDeletingAHubReachItsOwnEntryAndPortsOnly) {
    // kAlias is 70000 - 65536 = 4464, the value left of 70000 when cut to 16 bits. A comparison
    // that narrowed the id would mix up the two hubs.
    constexpr int kBig = 70000, kAlias = kBig - 65536;
    seed(FILEHUBS, kBig, "HUB-BIG", ip(10, 0, 0, 70));
    seed(FILEHUBS, kAlias, "HUB-LOW", 0);
    entry(FILEPHUB, kBig, "HUB-BIG", 3, "Payroll");
    entry(FILEPHUB, kAlias, "HUB-LOW", 1, "Library");
    port(501, "PC-1", kBig, "HUB-BIG", 5);
    port(502, "PRT-2", kBig, "HUB-BIG", 1);
    port(503, "PC-3", kAlias, "HUB-LOW", 5);
    auto reg = open_register(FILEHUBS);
    auto form = change(reg, kBig);
    form.type(kName, "HUB-EAST");
    driver.watch("Processing Request");
    form.press(kHubSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The progress texts of the save in order, the first with no step name yet. The list fixes the
    // order of the steps as well as their wording.
    EXPECT_EQ(driver.watched(),
              (std::vector<std::string>{" / Change Hub Profile", "System Assignments / Change Hub Profile",
                                        "Hub Assignments / Change Hub Profile", "IP Address / Change Hub Profile",
                                        "Internal Asset Number / Change Hub Profile"}));
    // The renamed hub's entry also took the capacity 24 from the hub, while the other hub's entry
    // keeps the 0 it was written with.
    EXPECT_EQ(sql("SELECT ASSETID, HUBNAME, SYSID, SYSNAME, HUBCAP FROM FILEPHUB ORDER BY ASSETID"),
              "4464/HUB-LOW/1/Library/0 70000/HUB-EAST/3/Payroll/24");
    EXPECT_EQ(sql("SELECT DEVNAME, HUBID, HUBNAME FROM FILEHBAS ORDER BY ASSETID"),
              "PC-1/70000/HUB-EAST PRT-2/70000/HUB-EAST PC-3/4464/HUB-LOW");

    driver.watch("Processing Request");
    remove(reg, kBig);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The internal number step is shown even though this hub was seeded without one. Its wording
    // differs from that of the save, so the two lists cannot be shared.
    EXPECT_EQ(driver.watched(),
              (std::vector<std::string>{" / Delete Hub Profile", "System Assignments / Delete Hub Profile",
                                        "Hub Assignments / Delete Hub Profile", "IP Address / Delete Hub Profile",
                                        "Internal Number / Delete Hub Profile"}));
    EXPECT_EQ(sql("SELECT HUBNAME FROM FILEHUBS"), "HUB-LOW");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEPHUB"), "4464");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEHBAS"), "PC-3");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD"), "0");
}

// The trigger makes the purge of the ports fail. The system entries are purged in the step before
// it, so finding them still there shows that the whole delete was undone and not merely stopped.
TEST_F(ServerForms, AHubPurgeThatFailsKeepsTheHubAndAllItsRows) {
    seed(FILEHUBS, 7, "HUB-7", ip(10, 0, 0, 7));
    entry(FILEPHUB, 7, "HUB-7", 1, "Payroll");
    port(501, "PC-1", 7, "HUB-7", 5);
    sql("CREATE TRIGGER held BEFORE DELETE ON FILEHBAS BEGIN SELECT RAISE(ABORT, 'purge held'); END");
    auto reg = open_register(FILEHUBS);
    remove(reg, 7);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Process DELETE Error");
    // The second box offers another try; Cancel gives up, and no further box may follow.
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");  // warning 18
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    for (const char* t : {"FILEHUBS", "FILEPHUB", "FILEHBAS", "FILEIPAD"})
        EXPECT_EQ(sql(std::string("SELECT COUNT(*) FROM ") + t), "1") << t;
}

// A server or hub written before the counter (or by another writer) has
// asset id 0, as do rows that name no owner: its delete removes its own row
// only, and its note counts the rows its steps found naming no asset (the
// software with a blank or zero server, the port on hub 0), left as they
// were. Configuration rows of asset 0 are in no asset-id order at all.
TEST_F(ServerForms, DeletingAServerOrHubWithoutAnAssetIdLeavesTheRowsThatNameNoAsset) {
    // Each kind gets one asset with id 0 and rows that name none, next to rows of a real id. The
    // expected notes come from these: software Loose (blank) and Zero ("0") make 2, and the port
    // on hub 0 makes 1.
    seed(FILESRVR, 0, "OLD-SRV", 0);
    seed(FILESRVR, 42, "MAIL-1", 0);
    entry(FILEPSVR, 0, "OLD-SRV", 1, "Payroll");
    entry(FILEPSVR, 42, "MAIL-1", 1, "Payroll");
    software(1, "Loose", "", "");
    software(2, "Zero", "0", "");
    software(3, "Mailer", "42", "MAIL-1");
    seed(FILEHUBS, 0, "OLD-HUB", 0);
    entry(FILEPHUB, 0, "OLD-HUB", 1, "Payroll");
    port(501, "PC-1", 0, "", 5);
    port(502, "PC-2", 9, "HUB-9", 1);
    struct Case {
        const rt::TableDecl* table;
        rt::Key by_name;
        void (*form)();
        const char* name;
        const char* left;
    };
    for (const Case& c : {Case{&FILESRVR, SVR_NM_KEY, FORMSRVR, "OLD-SRV", "left as they were: 2."},
                          Case{&FILEHUBS, HUB_NM_KEY, FORMHUBS, "OLD-HUB", "left as they were: 1."}}) {
        SCOPED_TRACE(std::string(c.table->label()));
        // The row, as a register in name order reads it, and the delete.
        driver.start([&c] {
            services::TableUses uses;
            for (const rt::TableDecl* t : kTables) uses.take(*t);
            rt::Table& t = rt::table(*c.table);
            t.clear();
            rt::field(steps::asset_fields(*c.table).NAME).set(c.name);
            t.get(c.by_name);
            // A failed ASSERT leaves this function only: the form would not open, and the wait for
            // its confirmation below would report it.
            ASSERT_EQ(rt::table_error(), 0);
            // Set just before the call, as the form takes from it what it is to do with the row in
            // the buffer.
            GLOBALREQUEST = request::Delete;
            c.form();
        });
        EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
        const auto note = driver.answer_message(button::Ok);
        EXPECT_EQ(note.title, "Delete Asset");
        EXPECT_NE(note.text.find(c.left), std::string::npos) << note.text;
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    }
    EXPECT_EQ(sql("SELECT SVRNAME FROM FILESRVR"), "MAIL-1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHUBS"), "0");
    // The entry of asset 0 outlives its server, as does the hub's in FILEPHUB: an id of 0 does not
    // prove that the row belonged to the deleted asset.
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEPSVR ORDER BY ASSETID"), "0 42");
    EXPECT_EQ(sql("SELECT SWNTNAME FROM FILESWNT ORDER BY ASSETID"), "Loose Zero Mailer");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEPHUB"), "0");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEHBAS ORDER BY ASSETID"), "PC-1 PC-2");
}

// Another connection changed the record after the form read it: the save
// is refused and none of the rows that follow the asset moved.
TEST_F(ServerForms, AChangeRefusedForAnotherStationsEditMovesNoDependentRow) {
    seed(FILESRVR, 42, "MAIL-1", ip(10, 0, 0, 42), 555);
    entry(FILEPSVR, 42, "MAIL-1", 1, "Payroll");
    software(1, "Mailer", "42", "MAIL-1");
    seed(FILEHUBS, 7, "HUB-7", ip(10, 0, 0, 7));
    entry(FILEPHUB, 7, "HUB-7", 1, "Payroll");
    port(501, "PC-1", 7, "HUB-7", 5);
    struct Case {
        const rt::TableDecl* table;
        int asset, save;
    };
    for (const Case& c : {Case{&FILESRVR, 42, kSvrSave}, Case{&FILEHUBS, 7, kHubSave}}) {
        SCOPED_TRACE(std::string(c.table->label()));
        auto reg = open_register(*c.table);
        auto form = change(reg, c.asset);
        form.type(kName, "RENAMED");
        // Raises the row's version behind the form's back, so the one the form read no longer
        // matches. There is one row in the table, hence no WHERE.
        sql("UPDATE " + std::string(c.table->label()) + " SET COMMENTS = 'theirs', \"_ver\" = \"_ver\" + 1");
        form.press(c.save);
        auto box = driver.answer_message(button::Ok);
        EXPECT_NE(box.text.find("changed by another station"), std::string::npos) << box.text;
        // Warning 16 offers the retry; Cancel stays.
        EXPECT_EQ(driver.answer_message(button::Cancel).title, "Record Update Error");
        EXPECT_FALSE(driver.pending());
        // Closes a form the refusal left open, so that the next pass starts from the register. The
        // hub form can be found by its title; for the server form the window on top is checked.
        if (driver.has_window(kHubTitle)) driver.window(kHubTitle).press(kHubExit);
        else if (driver.active().window()->def().title == kServerTitle) driver.active().press(kSvrExit);
        if (driver.pending()) driver.answer_message(button::Yes);
    }
    EXPECT_EQ(sql("SELECT SVRNAME FROM FILEPSVR"), "MAIL-1");
    EXPECT_EQ(sql("SELECT SVRNAME FROM FILESWNT"), "MAIL-1");
    EXPECT_EQ(sql("SELECT HUBNAME FROM FILEPHUB"), "HUB-7");
    EXPECT_EQ(sql("SELECT HUBNAME FROM FILEHBAS"), "HUB-7");
    // Sorted by asset id, so hub 7 comes before server 42. Both still have the old names.
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEIPAD ORDER BY ASSETID"), "HUB-7 MAIL-1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "1");
}

// On insert there is no saved asset to hand over, so a button beeps, shows no box and calls
// nothing. On change it sets the holds to the form's asset before calling.
TEST_F(ServerForms, TheServersButtonsBeepOnInsertAndHandTheirHoldsOnChange) {
    seed(FILESRVR, 42, "MAIL-1", 0);
    auto reg = open_register(FILESRVR);
    auto form = insert(reg);
    for (int b : {kSvrSystems, kSvrSoftware, kSvrPrint}) {
        ASIDHOLD = 99;
        ASTYHOLD = 9;
        const int beeps = driver.beeps();
        form.press(b);
        EXPECT_EQ(driver.beeps(), beeps + 1) << b;
        EXPECT_FALSE(driver.pending());
    }
    EXPECT_EQ(seen_systems.calls + seen_software.calls + seen_print.calls, 0);
    form.press(kSvrExit);
    driver.answer_message(button::Yes);

    form = change(reg, 42);
    form.press(kSvrSystems);
    EXPECT_EQ(seen_systems.calls, 1);
    EXPECT_EQ(seen_systems.asid, 42);
    EXPECT_EQ(seen_systems.asty, 1);
    // Wiped between the buttons, so the 42 seen next must have been set by the software button and
    // not left over from the systems button.
    ASIDHOLD = 0;
    form.press(kSvrSoftware);
    EXPECT_EQ(seen_software.calls, 1);
    EXPECT_EQ(seen_software.asid, 42);
    form.press(kSvrPrint);
    EXPECT_EQ(seen_print.calls, 1);
    EXPECT_EQ(seen_print.asty, 1);
    // Called, not started: on the form's own thread.
    EXPECT_EQ(seen_systems.thread, seen_software.thread);
    EXPECT_EQ(seen_systems.thread, seen_print.thread);
}

// On a new hub, systems and ports ask for a save in a box, while print just beeps. The open count
// of UPDSYST2 holds back the port list in either mode.
TEST_F(ServerForms, TheHubsButtonsAskForASavedHubAndAFinishedAssignment) {
    seed(FILEHUBS, 7, "HUB-7", 0);
    auto reg = open_register(FILEHUBS);
    auto form = insert(reg);
    for (int b : {kHubSystems, kHubPortList}) {
        form.press(b);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Processing Error");
        EXPECT_EQ(box.text, "Please Save Record");
    }
    const int beeps = driver.beeps();
    form.press(kHubPrint);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    // A port list open elsewhere is told before the mode.
    ui::set_open_count("UPDSYST2", 1);
    // Still a new, unsaved hub, yet the text is about the assignment: the count is looked at
    // before the mode.
    form.press(kHubPortList);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Please Complete Hub Assignment");
    form.press(kHubExit);
    driver.answer_message(button::Yes);

    form = change(reg, 7);
    form.press(kHubPortList);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Please Complete Hub Assignment");
    EXPECT_EQ(seen_ports.calls, 0);
    // With the count back at 0 the same button goes through, so it was the count alone that held
    // it back.
    ui::set_open_count("UPDSYST2", 0);
    ASIDHOLD = 99;
    form.press(kHubPortList);
    EXPECT_EQ(seen_ports.calls, 1);
    EXPECT_EQ(seen_ports.asid, 7);
    form.press(kHubPrint);
    EXPECT_EQ(seen_print.calls, 1);
    EXPECT_EQ(seen_print.asty, 2);
    form.press(kHubSystems);
    // Lets the started thread have its turn; its notes are not to be read before this.
    driver.run();
    EXPECT_EQ(seen_systems.calls, 1);
    EXPECT_EQ(seen_systems.asid, 7);
    EXPECT_EQ(seen_systems.asty, 2);
    // Started: on a thread of its own.
    EXPECT_NE(seen_systems.thread, seen_ports.thread);
    // The hub form stays open after the systems window was started from it.
    EXPECT_TRUE(driver.has_window(kHubTitle));
}

}  // namespace
