// The lists behind the server and hub forms' buttons: the systems of a
// server or hub (UPDSYST1, called by the server form, started by the hub
// form) with its form FORMSYS1, the hub's ports (UPDHBDEV) and the server's
// network software (UPDNETS1), driven like a person, the tables read
// through a connection of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "asset_forms/asset_forms.h"
#include "asset_forms/systems.h"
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
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/stand_in.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

constexpr const char* kList = "System Profiles Assignment";
constexpr const char* kForm = "Update System Profiles";
constexpr const char* kHubTitle = "Update Network Hubs Assets";
// Control numbers count within one window, so List and System can both be 1: the first belongs to
// the list windows, the second to the assignment form. Change exists on the list only to be
// refused.
constexpr int List = 1, Assign = 2, Change = 3, Delete = 4;
constexpr int System = 1, Ok = 14;
constexpr int kSvrSystems = 37, kSvrExit = 41, kHubSystems = 28, kHubExit = 32;

// The three procedures under test are real; each other name that can be started by name gets one
// placeholder. The statics are built on the first call, so every test installs the same registry.
const services::Registry& registry() {
    static const services::Procedure built[] = {{"UPDSYST1", UPDSYST1}, {"UPDHBDEV", UPDHBDEV}, {"UPDNETS1", UPDNETS1}};
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        // Skips the names already built, and names already collected, since started_by_name() may
        // give one name more than once.
        for (const services::ByName& b : services::started_by_name())
            if (std::none_of(std::begin(built), std::end(built), [&](auto& p) { return p.name == b.name; }) &&
                std::find(names.begin(), names.end(), b.name) == names.end())
                names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({built}, rest);
    return r;
}

// SetUp creates and opens these, TearDown closes them, and form_of hands the same list to the
// register window as the tables it holds.
const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEIVHW, &FILECCPU, &FILESRVR, &FILEHUBS,
                                        &FILEPSVR, &FILEPHUB, &FILEHBAS, &FILESWNT, &FILEIPAD, &FILEINAS,
                                        &FILESYSM, &FILEDEPT, &FILEIVSW, &FILEWKST};

// Adds the filled record, then clears the buffer so that a field the next row does not set cannot
// carry over. The assertion returns from this helper only: after a failed add the buffer stays
// filled and the caller goes on.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

// Gives each test a new workspace with freshly created tables, one user, three systems, a server
// and two hubs. The tests open the asset's form, go on to a list through its button, then compare
// the screen with what sql() reads back.
class ServerSystems : public ::testing::Test {
protected:
    // The order matters: program data is cleared before the user id is put in it, and the tables
    // are created and open before the first row is added.
    void SetUp() override {
        dict::clear_program_data();
        static const ri::Rule rules[] = {
            {&FILESWNT, ri::Delete::plain, SNT_AS_KEY, ri::Update::plain, SNT_AS_KEY},
            {&FILESRVR, ri::Delete::plain, SVR_NM_KEY, ri::Update::plain, SVR_NM_KEY},
            {&FILEHUBS, ri::Delete::plain, HUB_NM_KEY, ri::Update::plain, HUB_NM_KEY},
        };
        ri::install_rules(rules);
        services::install(registry());
        ui::reset_open_counts();
        USER_GROUP.USERID = "BOSS";
        for (const rt::TableDecl* d : kTables) {
            rt::Table& t = rt::table(*d);
            t.create();
            t.open();
            t.clear();
        }
        rt::Table& u = rt::table(FILEUSER);
        // The same id as in USER_GROUP, so the signed-in user is found in this table. SPRGRP "1"
        // lets the software list delete; the test of that list changes it to "0" and back.
        USR->USERID = "BOSS";
        USR->SPRGRP = "1";
        add(u);
        rt::Table& sys = rt::table(FILESYSM);
        int n = 0;
        // The ids follow this order, 1 to 3, while the assignment form offers the systems by name.
        // Choice 1 there is ADMINISTRATION NETWORK NORTH (id 3), choice 2 is CAMPUS NET (id 1) and
        // choice 3 is LAB NET (id 2).
        for (const char* name : {"CAMPUS NET", "LAB NET", "ADMINISTRATION NETWORK NORTH"}) {
            SYS->SYSID = static_cast<std::int16_t>(++n);
            SYS->SYSNAME = name;
            SYS->ADMIN = "Ada Moss";
            add(sys);
        }
        // A server in two systems; hubs with and without an address, each in one.
        server(42, "MAIL-1");
        // LAB NET is written first on purpose: a list in the order of writing would show it above
        // CAMPUS NET, so the name order is really tested.
        row(FILEPSVR, 42, "MAIL-1", 2, "LAB NET", 0);
        row(FILEPSVR, 42, "MAIL-1", 1, "CAMPUS NET", 0);
        hub(7, "HUB-7", ip(10, 0, 0, 7));
        row(FILEPHUB, 7, "HUB-7", 1, "CAMPUS NET", ip(10, 0, 0, 7));
        // The missing address decides which key refuses a second system: HUB-7 repeats its
        // address, while HUB-8, with 0, is stopped by its id instead.
        hub(8, "HUB-8", 0);
        row(FILEPHUB, 8, "HUB-8", 1, "CAMPUS NET", 0);
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) rt::table(*d).close();
    }

    void server(int asset, const char* name) {
        rt::Table& t = rt::table(FILESRVR);
        SVR->ASSETID = asset;
        SVR->SVRNAME = name;
        SVR->MODEL = "Rack 2U";
        SVR->SERIALID = std::string("S-") + name;
        SVR->LOCATION = "Room 1";
        add(t);
    }
    void hub(int asset, const char* name, double address) {
        rt::Table& t = rt::table(FILEHUBS);
        HUB->ASSETID = asset;
        HUB->HUBNAME = name;
        HUB->MODEL = "Hub 24";
        HUB->SERIALID = std::string("S-") + name;
        HUB->HUBCAP = 24;
        HUB->IPADDRESS = address;
        add(t);
    }
    // Writes one assignment row of a server or a hub. The table is told by its address: whatever
    // is not FILEPSVR is filled through the PHB record, so only FILEPSVR and FILEPHUB may be
    // passed.
    void row(const rt::TableDecl& table, int asset, const char* name, int sys, const char* sysname, double address) {
        rt::Table& t = rt::table(table);
        if (&table == &FILEPSVR) {
            PSV->ASSETID = asset;
            PSV->SVRNAME = name;
            PSV->SYSID = static_cast<std::int16_t>(sys);
            PSV->SYSNAME = sysname;
            rt::field(PSV.IPADDRESS).set(address);
        } else {
            PHB->ASSETID = asset;
            PHB->HUBNAME = name;
            PHB->SYSID = static_cast<std::int16_t>(sys);
            PHB->SYSNAME = sysname;
            rt::field(PHB.IPADDRESS).set(address);
        }
        add(t);
    }
    // Puts a device on a hub's port. The hub id stays a full int, because some tests need ids
    // above 65535; the port number is cut to 8 bits, so it must stay below 256.
    void port(int device, int sys, int hub, int number) {
        rt::Table& t = rt::table(FILEHBAS);
        HBA->ASSETID = device;
        HBA->DEVNAME = "DEV-" + std::to_string(device);
        HBA->SYSID = static_cast<std::int16_t>(sys);
        HBA->HUBID = hub;
        HBA->HUBPORT = static_cast<std::uint8_t>(number);
        add(t);
    }

    // The server id is passed as text, not as a number, so that a test can write blanks, an empty
    // id or trailing letters.
    void product(int asset, const char* title, const char* srvid, const char* version = "1.0") {
        rt::Table& t = rt::table(FILESWNT);
        SNT->ASSETID = asset;
        SNT->SWNTNAME = title;
        SNT->SERIALID = "L-" + std::to_string(asset);
        SNT->VERSION = version;
        SNT->SRVID = srvid;
        add(t);
    }

    // Gives the result as one string, the columns joined by "/" and the rows by a blank: two rows
    // of two columns read "501/7 502/7".
    std::string sql(const std::string& query) { return standin::sql(ws.path() / "vlman.db", query); }

    // The asset's form, opened from the register stand-in to change it.
    Handle form_of(const rt::TableDecl& table, int asset) {
        // The register opens whatever form is set here, so the target must be set before Change is
        // pressed. A table other than FILESRVR gets the hub form.
        standin::target = {&table, &table == &FILESRVR ? FORMSRVR : FORMHUBS};
        standin::held = kTables;
        // The register stays open between calls. A test that opens a second form reuses it, and
        // only the first call starts it.
        if (!driver.has_window(standin::kRegister)) driver.start(standin::register_window);
        auto reg = driver.window(standin::kRegister);
        reg.type(standin::kAssetId, std::to_string(asset));
        reg.press(standin::kChange);
        return driver.active();
    }
    // Joins the first column of all rows with commas, without the padding, so that one comparison
    // checks both content and order. Every row must have a name: on a blank cell substr would
    // throw. An empty list gives "".
    static std::string names(Handle& list) {
        std::string s;
        for (int r = 1; r <= list.rows(List); ++r) {
            std::string c = list.cell(List, r, 1);
            while (!c.empty() && c.back() == ' ') c.pop_back();
            s += (r > 1 ? "," : "") + c.substr(c.find_first_not_of(' '));
        }
        return s;
    }
    Handle assign(Handle& list) {
        list.press(Assign);
        return driver.window(kForm);
    }

    // Declared before the driver, so it is destroyed after it: the directory with the database
    // outlasts the windows that use it.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(ServerSystems, AServersSystemsInNameOrderAndItsAssignments) {
    auto form = form_of(FILESRVR, 42);
    form.press(kSvrSystems);
    auto list = driver.window(kList);
    EXPECT_EQ(names(list), "CAMPUS NET,LAB NET");

    // Assigned already: nothing written, completed.
    auto sys = assign(list);
    sys.choose(System, 2);  // CAMPUS NET
    // The administrator comes from the chosen system's row in FILESYSM; the server's rows here
    // carry none.
    EXPECT_EQ(sys.text(8), "Ada Moss");
    sys.press(Ok);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_FALSE(driver.has_window(kForm));
    // Picking an assigned system counts as done, not as refused: the form closes and reports
    // success, though the count below stays at 2.
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPSVR"), "2");

    sys = assign(list);
    // OK with no system picked keeps the form open and puts the focus back on the choice, so the
    // same handle can go on below.
    sys.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "System Assignment Incomplete");
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(sys.focus(), System);
    sys.choose(System, 1);
    sys.press(Ok);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // The server's copy, its system's id and name cut to 20.
    EXPECT_EQ(sql("SELECT SVRNAME, LOCATION, SYSNAME FROM FILEPSVR WHERE SYSID = 3"),
              "MAIL-1/Room 1/ADMINISTRATION NETWO");
    // The list shows all 28 characters although the assignment row keeps only 20, so this name is
    // not read from the row's own copy.
    EXPECT_EQ(names(list), "ADMINISTRATION NETWORK NORTH,CAMPUS NET,LAB NET");
}

TEST_F(ServerSystems, ChangeIsRefusedAndClosingAfterAPickAsks) {
    auto form = form_of(FILESRVR, 42);
    form.press(kSvrSystems);
    auto list = driver.window(kList);
    // Answers the box and checks that no form opened and no row changed. Each way of asking for a
    // change must leave exactly one message, or the next step would meet an open box.
    const auto refused = [&] {
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_FALSE(driver.has_window(kForm));
        EXPECT_EQ(names(list), "CAMPUS NET,LAB NET");
    };
    list.press(Change);
    refused();
    list.key(List, rt::key::CtrlEnter);
    refused();
    list.double_click_row(List, 1);
    refused();

    auto sys = assign(list);
    // Choice 1 is the one system the server does not have yet. That makes the count tell the
    // answers apart: 2 after No, 3 after Yes.
    sys.choose(System, 1);
    sys.close();
    // Cancel goes back to the form with the pick still pending, which is why the next close asks
    // again.
    auto box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.text, "Do you want to save the changes to this record?");
    EXPECT_TRUE(driver.has_window(kForm));
    sys.close();
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPSVR"), "2");
    sys = assign(list);
    sys.choose(System, 1);
    sys.close();
    driver.answer_message(button::Yes);  // saves as OK does
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPSVR"), "3");
}

// A hub has one system: a second is refused by the key that repeats.
TEST_F(ServerSystems, AHubInASystemIsRefusedASecondByItsRepeatedKey) {
    struct Case {
        int asset;
        const char* key;
    };
    for (const Case& c : {Case{7, "IP Address Key"}, Case{8, "ID Key"}}) {
        SCOPED_TRACE(c.key);
        auto form = form_of(FILEHUBS, c.asset);
        form.press(kHubSystems);
        // The hub form starts the list on a thread of its own, as the check below shows, so the
        // driver has to run before the window can be found. The server form calls its list
        // directly and needs no such step.
        driver.run();
        auto list = driver.window(kList);
        EXPECT_NE(list.window()->thread(), form.window()->thread());
        EXPECT_EQ(names(list), "CAMPUS NET");
        auto sys = assign(list);
        sys.choose(System, 3);  // LAB NET
        sys.press(Ok);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Duplicate Key Error");
        EXPECT_NE(box.text.find(c.key), std::string::npos) << box.text;
        EXPECT_TRUE(driver.has_window(kForm));
        // Counts this hub's rows only, to show that the refused add left the first assignment
        // alone and wrote nothing beside it.
        EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEPHUB WHERE ASSETID = " + std::to_string(c.asset)), "1");
        // The pick is still on the form after the refusal, so closing asks whether to save; No
        // drops it.
        sys.close();
        driver.answer_message(button::No);
        EXPECT_EQ(names(list), "CAMPUS NET");
        list.close();
        form.press(kHubExit);
        // Leaving the hub form may or may not ask to save, so the question is answered only if it
        // is there. The form must be gone before the next case opens one for the other hub.
        if (driver.pending()) driver.answer_message(button::Yes);
    }
}

// Every port of the hub goes with its system, whatever system a port names;
// a hub whose id matches only in the low 16 bits keeps its ports.
TEST_F(ServerSystems, RemovingAHubFromItsSystemRemovesAllItsPorts) {
    port(501, 1, 7, 1);
    port(502, 2, 7, 2);
    // 7 + 65536 is 65543, whose low 16 bits are 7 again. A comparison of shortened ids would take
    // this port for one of hub 7's and delete it.
    port(503, 1, 7 + 65536, 1);
    auto form = form_of(FILEHUBS, 7);
    form.press(kHubSystems);
    driver.run();
    auto list = driver.window(kList);
    // A second press while the list is open opens nothing.
    const auto before = driver.titles().size();
    form.press(kHubSystems);
    driver.run();
    // The titles are counted instead of looked up, because a second list would have the same title
    // as the first.
    EXPECT_EQ(driver.titles().size(), before);
    list.select_row(List, 1);
    // No question is asked on this list: the next line requires that nothing is pending, and the
    // row and its ports are already gone.
    list.press(Delete);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEPHUB"), "8");
    EXPECT_EQ(sql("SELECT ASSETID, HUBID FROM FILEHBAS"), "503/65543");
}

// While a hub's list is open, another hub's "Assigned Systems" opens
// nothing; the open list keeps showing and writing its own hub, whichever
// hub the holds name now.
TEST_F(ServerSystems, AnotherHubsButtonLeavesTheOpenListOnItsOwnHub) {
    port(501, 1, 7, 1);
    // Hub 8 gets a port of its own, so that a delete aimed at the wrong hub would show in FILEHBAS
    // as well as in FILEPHUB.
    port(601, 1, 8, 1);
    auto form = form_of(FILEHUBS, 7);
    form.press(kHubSystems);
    driver.run();
    auto list = driver.window(kList);
    // Only the form closes here. The list runs on its own thread and stays open while the form for
    // hub 8 is opened.
    form.press(kHubExit);
    if (driver.pending()) driver.answer_message(button::Yes);
    auto other = form_of(FILEHUBS, 8);
    const auto before = driver.titles().size();
    other.press(kHubSystems);
    driver.run();
    EXPECT_EQ(driver.titles().size(), before);
    // The button has moved the hold on to hub 8 even though no list opened. From here on, a list
    // that read the hold again would show and delete hub 8's rows.
    EXPECT_EQ(ASIDHOLD, 8);
    EXPECT_EQ(names(list), "CAMPUS NET");
    list.select_row(List, 1);
    list.press(Delete);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEPHUB"), "8");
    EXPECT_EQ(sql("SELECT ASSETID, HUBID FROM FILEHBAS"), "601/8");
    list.close();
    other.press(kHubExit);
    if (driver.pending()) driver.answer_message(button::Yes);
}

// The hub's ports in port order; Delete takes the selected device off its
// port and leaves its other assignments and the list's hub alone.
TEST_F(ServerSystems, TheHubsPortsInOrderAndDeleteFreesOne) {
    hub(9, "HUB-9", 0);
    // The ports are written out of order, and 12 is among them because text order would give
    // 1,12,5 where number order gives 1,5,12.
    port(501, 1, 7, 5);
    port(502, 1, 7, 1);
    port(503, 1, 7, 12);
    port(503, 2, 9, 3);  // the same device on another hub, in another system
    port(504, 1, 7 + 65536, 2);
    auto form = form_of(FILEHUBS, 7);
    form.press(29);  // Port Assignments
    auto list = driver.window("Hub Port Assignments");
    // Reads one column as names() does, but a blank cell is allowed: both erase calls then leave
    // an empty string.
    auto column = [&](int c) {
        std::string s;
        for (int r = 1; r <= list.rows(List); ++r) {
            std::string v = list.cell(List, r, c);
            v.erase(0, v.find_first_not_of(' '));
            v.erase(v.find_last_not_of(' ') + 1);
            s += (r > 1 ? "," : "") + v;
        }
        return s;
    };
    EXPECT_EQ(column(1), "1,5,12");
    EXPECT_EQ(column(2), "DEV-502,DEV-501,DEV-503");
    list.select_row(List, 3);
    // The holds are set by hand just before Delete, so that the checks after it can tell whether
    // Delete wrote to them.
    ASIDHOLD = 7;
    ASTYHOLD = 2;
    list.press(2);  // Delete
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(column(1), "1,5");
    // Device 503 keeps its row on hub 9: matching the device alone would have removed both of its
    // rows. Device 504 stays because 65543 is not 7.
    EXPECT_EQ(sql("SELECT ASSETID, HUBID FROM FILEHBAS ORDER BY ASSETID, HUBID"), "501/7 502/7 503/9 504/65543");
    EXPECT_EQ(ASIDHOLD, 7);
    EXPECT_EQ(int{ASTYHOLD}, 2);
    list.close();
    form.press(kHubExit);
    if (driver.pending()) driver.answer_message(button::Yes);

    form = form_of(FILEHUBS, 9);
    // Empties the table before the list is opened, so that the list starts without rows and Delete
    // must be disabled from the beginning.
    sql("DELETE FROM FILEHBAS");
    form.press(29);
    list = driver.window("Hub Port Assignments");
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(2).def.disabled);
}

// The server's products by SRVID read as a number; Delete for supervisors.
TEST_F(ServerSystems, TheServersSoftwareAndItsDeleteForSupervisors) {
    server(43, "FILES-1");
    // Products 1 to 3 belong to server 42, the second despite its leading blanks. An empty id,
    // "42x" and "43" must stay out, which leaves three of the six rows.
    product(1, "Mailer", "42");
    product(2, "Backup", "  42");
    product(3, "Backup", "42", "2.0");
    product(4, "Archive", "");
    product(5, "Odd", "42x");
    product(6, "Files", "43");
    auto form = form_of(FILESRVR, 42);
    form.press(38);  // Software
    auto list = driver.window("Marlo/Velmora Network Software");
    auto titles = [&] {
        std::string s;
        for (int r = 1; r <= list.rows(List); ++r) {
            std::string v = list.cell(List, r, 1) + "/" + list.cell(List, r, 3);
            std::erase(v, ' ');
            s += (r > 1 ? "," : "") + v;
        }
        return s;
    };
    // The order is title, then version: Backup 1.0 comes before 2.0, and Mailer follows although
    // it was written first.
    EXPECT_EQ(titles(), "Backup/1.0,Backup/2.0,Mailer/1.0");

    // Anyone else: a beep and the box, by button, key and pop-up.
    rt::Table& u = rt::table(FILEUSER);
    u.clear();
    // The key field is filled after the clear and the row fetched before the change, so that put()
    // rewrites this user instead of a half-empty record.
    USR->USERID = "BOSS";
    u.get(USR_UN_KEY);
    USR->SPRGRP = "0";
    u.put();
    // Runs one way of asking for the delete and expects exactly one more beep and one box. The
    // beeps are compared with the count before, since they add up over the test.
    const auto refused = [&](auto act) {
        const int beeps = driver.beeps();
        act();
        EXPECT_EQ(driver.beeps(), beeps + 1);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.text, "Unauthorized Access");
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_FALSE(driver.pending());
    };
    refused([&] { list.press(2); });
    refused([&] { list.key(List, rt::key::Delete); });
    refused([&] {
        list.right_click_row(List, 1);
        driver.answer_popup(1);
    });
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWNT"), "6");

    u.clear();
    USR->USERID = "BOSS";
    u.get(USR_UN_KEY);
    // The list has stayed open through both changes of the user, so the right to delete is looked
    // up when Delete is pressed, not when the list opens.
    USR->SPRGRP = "1";
    u.put();
    list.select_row(List, 3);  // Mailer
    list.press(2);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");  // warning 32
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(titles(), "Backup/1.0,Backup/2.0");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILESWNT ORDER BY ASSETID"), "2 3 4 5 6");
    list.close();
    form.press(kSvrExit);
    if (driver.pending()) driver.answer_message(button::Yes);

    form = form_of(FILESRVR, 43);
    sql("DELETE FROM FILESWNT");
    form.press(38);
    list = driver.window("Marlo/Velmora Network Software");
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(2).def.disabled);
}

// The configuration program's variants, as its issue will set them: every
// server's products, with a supervisor's Delete that removes nothing, and a
// port list without its Delete button.
TEST_F(ServerSystems, TheConfigurationVariantsListEveryProductAndHideDelete) {
    product(1, "Mailer", "42");
    product(4, "Archive", "");
    product(6, "Files", "43");
    // The variant is started directly, with no server form in between; nothing has named a server,
    // and none is needed as the list is not limited to one.
    driver.start(
        [] { systems::network_software_list({.by_server = false, .delete_shown = false, .delete_removes = false}); });
    auto list = driver.window("Marlo/Velmora Network Software");
    EXPECT_EQ(list.rows(List), 3);
    EXPECT_TRUE(list.control(2).def.hidden);
    list.select_row(List, 1);
    // Hiding the button does not take the key away, so the key is tried as well. It must end
    // without a message and with all three rows in place.
    list.key(List, rt::key::Delete);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(list.rows(List), 3);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILESWNT"), "3");
    list.close();

    port(501, 1, 7, 5);
    // Without the hub form, the test has to name the hub in the hold itself before the list
    // starts; the list finds its one port through it.
    ASIDHOLD = 7;
    driver.start([] { systems::hub_port_list({.delete_shown = false}); });
    auto ports = driver.window("Hub Port Assignments");
    EXPECT_EQ(ports.rows(List), 1);
    EXPECT_TRUE(ports.control(2).def.hidden);
    ports.close();

    // The assignment form shows the administrator's phone in place of the id.
    sql("UPDATE FILESYSM SET ADPHONE = 2175550123 WHERE SYSNAME = 'LAB NET'");
    // Names server 42 for the list in the same way, with the kind of asset in the second hold.
    ASIDHOLD = 42;
    ASTYHOLD = 1;
    driver.start([] { systems::system_list({.admin_phone = true}); });
    auto systems = driver.window(kList);
    auto sys = assign(systems);
    EXPECT_EQ(sys.control(10).def.text, "Phone:");
    sys.choose(System, 3);  // LAB NET
    // The phone is stored as the plain number 2175550123; the form's picture adds the brackets and
    // the dash.
    EXPECT_EQ(sys.text(11), "(217)555-0123");
    sys.close();
    driver.answer_message(button::No);
    systems.close();
}

}  // namespace
