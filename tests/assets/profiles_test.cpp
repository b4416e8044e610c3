// A customer's system profiles: UPDCSPRF opened from the customer database
// form and from the customer master's form, FORMCSPF with its device counts,
// the device lists and FORMSYDV, driven as a person does, on the masters'
// fixture with two more systems, two more customers, their assets and hub
// assignments. A connection of the test's own plays the other station.
#include <gtest/gtest.h>

#include <string>

#include "masters/customers.h"
#include "masters/upddepts.h"
#include "masters/profiles.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/masters_fixture.h"

namespace {

namespace button = rt::button;
using rt::testing::WindowHandle;

// The profile list, the form, the device lists and the view.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Select = 5;
constexpr int Customer = 1, Department = 4, System = 6, SystemId = 8, Logon = 10, Password = 12;
constexpr int Workstations = 14, Modems = 16, Printers = 18, Devices = 20, Save = 23, Exit = 24;
constexpr int View = 2, DeviceSelect = 3, DeviceClose = 4;
constexpr int ViewOk = 25, ViewCancel = 26;
constexpr const char* kList = "Customer System Profiles";
constexpr const char* kForm = "Update Customer System Profiles";
constexpr const char* kView = "View System Profiles";
// The systems drop list, in name order.
constexpr int CampusNet = 1, LabNet = 2;

void add(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << d.label() << ": " << rt::table_error_text();
    t.clear();
}

void system(std::int16_t id, const char* name) {
    rt::table(FILESYSM).clear();
    SYS->SYSID = id;
    SYS->SYSNAME = name;
    add(FILESYSM);
}

void customer(std::int32_t number, const char* name) {
    rt::table(FILECSDB).clear();
    CDB->CNUM = number;
    CDB->CNAME = name;
    CDB->DNUM = 1;
    CDB->DNAME = "Finance";
    add(FILECSDB);
}

void profile(const char* name, std::int32_t number, std::int16_t sysid, const char* sysname, const char* logon) {
    rt::table(FILECSPF).clear();
    CPF->CNAME = name;
    CPF->CNUM = number;
    CPF->DNUM = 1;
    CPF->DNAME = "Finance";
    CPF->SYSID = sysid;
    CPF->SYSNAME = sysname;
    CPF->LOGID = logon;
    add(FILECSPF);
}

// An asset of a kind, named for a customer.
void asset(const char* type, std::int32_t id, const char* owner) {
    if (std::string(type) == "Workstation") {
        rt::table(FILEWKST).clear();
        WKS->ASSETID = id;
        WKS->CUSTNAME = owner;
        add(FILEWKST);
    } else if (std::string(type) == "Printer") {
        rt::table(FILEPRTR).clear();
        PRT->ASSETID = id;
        PRT->CUSTNAME = owner;
        add(FILEPRTR);
    } else if (std::string(type) == "Modem") {
        rt::table(FILEMODM).clear();
        MOD->ASSETID = id;
        MOD->CUSTNAME = owner;
        add(FILEMODM);
    } else {
        rt::table(FILEDEVC).clear();
        DEV->ASSETID = id;
        DEV->CUSTNAME = owner;
        add(FILEDEVC);
    }
}

void assignment(const char* name, const char* type, std::int32_t id, std::int16_t sysid, std::int32_t cnum,
                int port = 1) {
    rt::table(FILEHBAS).clear();
    HBA->DEVNAME = name;
    HBA->DEVTYPE = type;
    HBA->ASSETID = id;
    HBA->SYSID = sysid;
    HBA->SYSNAME = sysid == 10 ? "CAMPUS NET" : "LAB NET";
    HBA->MODEL = "Model " + std::string(name);
    HBA->HUBID = id;  // one port of a hub each
    HBA->HUBNAME = "HUB-A";
    HBA->HUBPORT = static_cast<std::uint8_t>(port);
    HBA->IPADDRESS = 10000000000.0 + id;
    HBA->CNUM = cnum;
    HBA->CNAME = "Cara Wells";
    HBA->DNAME = "Finance";
    add(FILEHBAS);
}

std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += item.separator ? std::string("-") : (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

// Cara Wells (7) has a profile on CAMPUS NET; Dora Finch (8) has none.
// On CAMPUS NET Cara's number carries two workstations (one of them Ben's
// by its asset), a printer, a device and an assignment whose asset no
// table holds; her second device carries another customer number; her
// modem is on LAB NET.
class Profiles : public mastersfix::Masters {
protected:
    void SetUp() override {
        Masters::SetUp();
        ui::reset_open_counts();
        system(10, "CAMPUS NET");
        system(11, "LAB NET");
        // The masters' two systems go, so the drop list holds these two.
        sql("DELETE FROM FILESYSM WHERE SYSID < 10");
        customer(7, "Cara Wells");
        customer(8, "Dora Finch");
        profile("Cara Wells", 7, 10, "CAMPUS NET", "cara");
        asset("Workstation", 1001, "Cara Wells");
        asset("Workstation", 1002, "Ben Hale");
        asset("Printer", 1101, "Cara Wells");
        asset("Modem", 1201, "Cara Wells");
        asset("Device", 1401, "Cara Wells");
        asset("Device", 1402, "Cara Wells");
        assignment("CW-PC", "Workstation", 1001, 10, 7, 1);
        assignment("BEN-PC", "Workstation", 1002, 10, 7, 2);
        assignment("GHOST", "Workstation", 9999, 10, 7, 3);
        assignment("CW-LP", "Printer", 1101, 10, 7, 4);
        assignment("CW-MODEM", "Modem", 1201, 11, 7, 5);
        assignment("CW-CAM", "Device", 1401, 10, 7, 6);
        assignment("CW-SCAN", "Device", 1402, 10, 2, 7);
    }

    // Every window closed, newest first, so no form keeps its tables open
    // past the test; a closing question is answered No.
    void TearDown() override {
        for (int i = 0; i < 16; ++i) {
            while (driver.pending()) driver.answer_message(button::No);
            const auto open = driver.runtime().windows();
            if (open.empty()) break;
            WindowHandle(&driver, open.back()).close();
        }
        Masters::TearDown();
    }

    // The customer database's form for the customer on `row` (name order:
    // Ada, Ben, Cara, Dora), and its "Systems Profile".
    WindowHandle from_database(int row) {
        driver.start(UPDCUSDB);
        auto customers = driver.window("Update Customer Database");
        customers.select_row(List, row);
        customers.press(3);
        driver.active().press(37);
        return driver.window(kList);
    }
    // The customer master's form of Finance, its customer on `row` (Ada,
    // Cara, Dora), and its "Systems Profile" on a thread of its own.
    WindowHandle from_master(int row) {
        driver.start(UPDDEPTS);
        auto departments = driver.window("Update Department Master Database");
        departments.select_row(List, 1);
        departments.press(3);
        driver.window("Update System Department Master").press(3);
        auto customers = driver.window("Customer Master");
        customers.double_click_row(List, row);
        driver.window("Update Customer Master").press(29);
        return driver.window(kList);
    }
    WindowHandle change(WindowHandle& list, int row = 1) {
        list.double_click_row(List, row);
        return driver.window(kForm);
    }
    std::string cara(const std::string& columns = "COUNTWKS, COUNTPRT, COUNTMOD, COUNTDEV") {
        return sql("SELECT " + columns + " FROM FILECSPF WHERE CNAME='Cara Wells' ORDER BY SYSID");
    }
    // A shown number without its padding.
    static std::string number(WindowHandle& w, int control) {
        std::string t = w.text(control);
        t.erase(0, t.find_first_not_of(' '));
        return t;
    }
    // Workstations, printers, modems, devices as the form shows them.
    static std::string counts(WindowHandle& form) {
        return number(form, 15) + "/" + number(form, 19) + "/" + number(form, 17) + "/" + number(form, 21);
    }
};

TEST_F(Profiles, ACustomerWithoutProfilesHasAnEmptyListThatOffersOnlyInsert) {
    auto list = from_database(4);
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(Change).def.disabled);
    EXPECT_TRUE(list.control(Delete).def.disabled);
    EXPECT_TRUE(list.control(Select).def.hidden);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|~&Change|~&Delete|-|~&Select");
    // Ctrl+Enter and Delete do nothing on an empty list.
    list.key(List, rt::key::CtrlEnter);
    list.key(List, rt::key::Delete);
    EXPECT_FALSE(driver.has_window(kForm));
    list.press(6);
    EXPECT_FALSE(driver.has_window(kList));
    EXPECT_EQ(ui::open_count("UPDCSPRF"), 0);
}

// Only rows whose name is the customer's exactly, case included.
TEST_F(Profiles, TheListShowsTheCustomersProfilesBySystemNameAndADoubleClickChanges) {
    profile("Cara Wells", 7, 11, "LAB NET", "");
    profile("CARA WELLS", 9, 12, "LAB NET", "");
    auto list = from_database(3);
    ASSERT_EQ(list.rows(List), 2);
    EXPECT_EQ(list.cell(List, 1, 1), "CAMPUS NET");
    EXPECT_EQ(list.cell(List, 2, 1), "LAB NET");
    EXPECT_TRUE(list.control(Select).def.hidden);
    list.right_click_row(List, 1);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|&Change|&Delete|-|~&Select");
    auto form = change(list, 2);
    EXPECT_EQ(form.text(System), "LAB NET");
    EXPECT_EQ(form.text(Logon), "");
    // On a change the system list hands the focus on to the log-on id.
    form.choose(System, CampusNet);
    EXPECT_EQ(number(form, SystemId), "10");
    EXPECT_EQ(form.focus(), Logon);
    form.press(Exit);
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(cara("SYSID"), "10 11");
}

TEST_F(Profiles, AnInsertTakesTheCustomerFromTheHoldsAndIsRefusedForASystemTheCustomerHas) {
    auto list = from_database(3);
    list.press(Insert);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Customer), "Cara Wells");
    EXPECT_EQ(form.text(Department), "Finance");
    // Untouched, it still asks: the customer came after the snapshot.
    form.press(Exit);
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Update Cancelled");  // warning 33
    ASSERT_TRUE(driver.has_window(kForm));

    form.choose(System, LabNet);
    EXPECT_EQ(number(form, SystemId), "11");
    form.type(Logon, "cw");
    form.type(Password, "secret");
    form.press(Save);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(cara("CNUM, DNUM, DNAME, SYSID, SYSNAME, LOGID, PASSWRD"),
              "7/1/Finance/10/CAMPUS NET/cara/ 7/1/Finance/11/LAB NET/cw/secret");
    EXPECT_EQ(list.rows(List), 2);

    list.press(Insert);
    auto again = driver.window(kForm);
    again.choose(System, CampusNet);
    again.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("System ID Key"), std::string::npos) << box.text;
    EXPECT_TRUE(driver.has_window(kForm));
    again.press(Exit);
    driver.answer_message(button::No);
    EXPECT_EQ(cara("count(*)"), "2");
}

TEST_F(Profiles, TheCountGoesByTheAssetsCustomerNameAndIsWrittenEvenWhenCancelled) {
    auto list = from_database(3);
    auto form = change(list);
    // Workstations, printers, modems, devices: Ben's workstation and the
    // missing asset are not counted; the device of another number is.
    EXPECT_EQ(counts(form), "1/1/0/2");
    EXPECT_EQ(SYSNHOLD, 10);
    form.press(Exit);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(cara(), "1/1/0/2");
    EXPECT_EQ(cara("LOGID"), "cara");
}

TEST_F(Profiles, ACountPast32767IsHeldThere) {
    {
        // 32,768 devices of Cara's on CAMPUS NET, with her two.
        rt::Transaction tx({&rt::table(FILEHBAS), &rt::table(FILEDEVC)});
        ASSERT_TRUE(tx);
        for (std::int32_t id = 100000; id < 100000 + 32766; ++id) {
            asset("Device", id, "Cara Wells");
            assignment("D", "Device", id, 10, 7);
        }
        ASSERT_TRUE(tx.commit());
    }
    auto list = from_database(3);
    auto form = change(list);
    EXPECT_EQ(number(form, 21), "32,767");
    form.press(Exit);
    EXPECT_EQ(cara("COUNTDEV"), "32767");
}

// What the person typed is written only by Save; the count's own write
// never stands in for it, nor refuses it.
TEST_F(Profiles, ARecountWritesOnlyTheCountsAndSaveStillTellsTheOtherStationsChange) {
    auto list = from_master(2);
    auto form = change(list);
    auto other = driver.window("Update Customer Master");
    form.type(Logon, "typed");
    // Assignments change meanwhile; the window left and regained recounts.
    sql("DELETE FROM FILEHBAS WHERE DEVNAME = 'CW-LP'");
    other.activate();
    form.activate();
    EXPECT_EQ(counts(form), "1/0/0/2");
    EXPECT_EQ(cara("COUNTPRT, LOGID"), "0/cara");
    form.press(Exit);
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(cara("COUNTPRT, LOGID"), "0/cara");

    // A Save after recounts is the person's, written.
    form = change(list);
    form.type(Logon, "mine");
    other.activate();
    form.activate();
    form.press(Save);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(cara("LOGID, COUNTPRT"), "mine/0");

    // Another station's change before a recount is still theirs at Save.
    form = change(list);
    form.type(Logon, "late");
    sql("UPDATE FILECSPF SET PASSWRD = 'theirs', \"_ver\" = \"_ver\" + 1 WHERE CNAME = 'Cara Wells'");
    other.activate();
    form.activate();
    EXPECT_EQ(cara("PASSWRD, LOGID"), "theirs/mine");
    form.press(Save);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "This record was changed by another station.");  // warning 15
    EXPECT_TRUE(driver.has_window(kForm));
    EXPECT_EQ(form.text(Password), "theirs");
    EXPECT_EQ(form.text(Logon), "mine");
    EXPECT_EQ(cara("PASSWRD, LOGID"), "theirs/mine");
    form.press(Exit);
    driver.answer_message(button::No);
}

TEST_F(Profiles, ACountThatCannotBeWrittenIsShownAndToldOnce) {
    auto list = from_master(2);
    auto form = change(list);
    auto other = driver.window("Update Customer Master");
    // The stored profile goes under the form: nothing to write the count to.
    sql("DELETE FROM FILECSPF WHERE CNAME = 'Cara Wells'");
    sql("DELETE FROM FILEHBAS WHERE DEVNAME = 'CW-LP'");
    other.activate();
    form.activate();
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Process PUT Error");
    EXPECT_NE(box.text.find("FILECSPF"), std::string::npos) << box.text;
    EXPECT_EQ(counts(form), "1/0/0/2");
    other.activate();
    form.activate();
    EXPECT_FALSE(driver.pending());
    form.press(Exit);
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));
}

TEST_F(Profiles, DeviceButtonsOnAnInsertWarnAndStillOpenTheirList) {
    auto list = from_database(3);
    list.press(Insert);
    auto form = driver.window(kForm);
    form.choose(System, CampusNet);
    const int beeps = driver.beeps();
    form.press(Workstations);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Save Profile Before Adding Devices");
    EXPECT_EQ(driver.beeps(), beeps + 1);
    auto devices = driver.window("Workstation Profiles");
    EXPECT_EQ(devices.rows(List), 3);
    devices.press(DeviceClose);
    EXPECT_EQ(form.focus(), System);
    form.press(Exit);
    driver.answer_message(button::No);
}

struct Member {
    int button;
    const char* title;
    const char* rows;  // names, in name order
};
class DeviceLists : public Profiles, public ::testing::WithParamInterface<Member> {};

// The assignment's customer number decides, not the asset's name.
TEST_P(DeviceLists, EachListsItsKindInTheProfilesSystemForTheProfilesNumber) {
    auto list = from_database(3);
    auto form = change(list);
    form.press(GetParam().button);
    auto devices = driver.window(GetParam().title);
    std::string rows;
    for (int r = 1; r <= devices.rows(List); ++r) rows += devices.cell(List, r, 1) + " ";
    EXPECT_EQ(rows, GetParam().rows);
    EXPECT_EQ(devices.control(View).def.text, "&View");
    EXPECT_TRUE(devices.control(DeviceSelect).def.hidden);
    devices.press(DeviceClose);
    EXPECT_FALSE(driver.has_window(GetParam().title));
    form.press(Exit);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DeviceLists,
                         ::testing::Values(Member{Workstations, "Workstation Profiles", "BEN-PC CW-PC GHOST "},
                                           Member{Printers, "Printer Profiles", "CW-LP "},
                                           Member{Modems, "Modem Profiles", ""},
                                           Member{Devices, "Device Profiles", "CW-CAM "}));

TEST_F(Profiles, AProfileWithoutASystemListsTheCustomersAssignmentsWithoutOne) {
    // A system name no system has: the look-up left the id 0.
    profile("Cara Wells", 7, 0, "UNASSIGNED", "");
    assignment("LOOSE-PC", "Workstation", 1001, 0, 7, 9);
    auto list = from_database(3);
    auto form = change(list, 2);
    EXPECT_EQ(number(form, SystemId), "0");
    EXPECT_EQ(counts(form), "1/0/0/0");
    form.press(Workstations);
    auto devices = driver.window("Workstation Profiles");
    ASSERT_EQ(devices.rows(List), 1);
    EXPECT_EQ(devices.cell(List, 1, 1), "LOOSE-PC");
    devices.press(DeviceClose);
    form.press(Exit);
}

// A profile whose system name is blank is one of the customer's rows like
// any other: listed (first), opened with its devices, and deleted.
TEST_F(Profiles, AProfileWithABlankSystemNameIsListedOpenedAndDeleted) {
    profile("Cara Wells", 7, 0, "", "blank");
    assignment("LOOSE-PC", "Workstation", 1001, 0, 7, 9);
    auto list = from_database(3);
    ASSERT_EQ(list.rows(List), 2);
    EXPECT_EQ(list.cell(List, 1, 1), "");
    EXPECT_EQ(list.cell(List, 2, 1), "CAMPUS NET");
    auto form = change(list, 1);
    EXPECT_EQ(form.text(Logon), "blank");
    EXPECT_EQ(counts(form), "1/0/0/0");
    form.press(Workstations);
    auto devices = driver.window("Workstation Profiles");
    ASSERT_EQ(devices.rows(List), 1);
    EXPECT_EQ(devices.cell(List, 1, 1), "LOOSE-PC");
    devices.press(DeviceClose);
    form.press(Exit);
    if (driver.pending()) driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));

    list.select_row(List, 1);
    list.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(cara("SYSNAME"), "CAMPUS NET");
    EXPECT_EQ(list.rows(List), 1);
}

TEST_F(Profiles, AnEmptyDeviceListOffersNothingToView) {
    auto list = from_database(3);
    auto form = change(list);
    form.press(Modems);
    auto devices = driver.window("Modem Profiles");
    EXPECT_TRUE(devices.control(View).def.disabled);
    devices.right_click_row(List, 0);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "~&View|-|~&Select");
    devices.key(List, rt::key::CtrlEnter);
    EXPECT_FALSE(driver.has_window(kView));
    devices.press(DeviceClose);
    form.press(Exit);
}

TEST_F(Profiles, TheViewShowsTheAssignmentAndWritesNothing) {
    const std::string before = sql("SELECT * FROM FILEHBAS WHERE DEVNAME = 'CW-LP'");
    auto list = from_database(3);
    auto form = change(list);
    form.press(Printers);
    auto devices = driver.window("Printer Profiles");
    devices.press(View);
    auto view = driver.window(kView);
    EXPECT_EQ(view.text(4), "CW-LP");
    EXPECT_EQ(view.text(11), "Printer");
    EXPECT_EQ(number(view, 21), "1101");
    EXPECT_EQ(view.text(22), "CAMPUS NET");
    EXPECT_EQ(view.text(14), " 10.  0.  1.101");
    EXPECT_EQ(view.text(16), "Cara Wells");
    for (int c = 1; c <= ViewCancel; ++c) {
        if (view.control(c).def.kind == rt::ControlKind::Entry) {
            EXPECT_TRUE(view.control(c).def.readonly) << c;
        }
    }
    EXPECT_TRUE(view.control(ViewCancel).def.hidden);
    EXPECT_EQ(view.control(ViewOk).def.tip, "Exit");
    view.press(ViewOk);
    EXPECT_FALSE(driver.has_window(kView));
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    EXPECT_EQ(sql("SELECT * FROM FILEHBAS WHERE DEVNAME = 'CW-LP'"), before);

    devices.double_click_row(List, 1);
    driver.window(kView).close();
    EXPECT_FALSE(driver.has_window(kView));
    EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    EXPECT_EQ(sql("SELECT * FROM FILEHBAS WHERE DEVNAME = 'CW-LP'"), before);
    devices.press(DeviceClose);
    form.press(Exit);
}

// No list of the suite asks the view to add or delete: a fixture list does.
TEST_F(Profiles, TheViewRefusesToAddOrDelete) {
    struct Case {
        std::int32_t request;
        const char* title;
    };
    for (const Case c : {Case{request::Insert, "Invalid Request"}, Case{request::Delete, "Invalid Request"}}) {
        ui::BrowseDecl b;
        b.table = &FILEHBAS;
        b.columns = {{HBA.DEVNAME, {"Name", "@s20", 80}}};
        b.sorts = {{.key = HBA_ID_KEY, .locator = HBA.DEVNAME}};
        ui::toolbar_window(b, {.title = "Fixture", .icon = "", .message = "Fixture"});
        b.form = [r = c.request] {
            GLOBALREQUEST = r;
            FORMSYDV();
        };
        driver.start([b] { ui::Browse(b).run(); });
        auto fixture = driver.window("Fixture");
        fixture.select_row(List, 1);
        fixture.press(Insert);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, c.title);
        EXPECT_NE(box.text.find(c.request == request::Insert ? "to insert a record" : "to delete a record"),
                  std::string::npos)
            << box.text;
        EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
        EXPECT_FALSE(driver.has_window(kView));
        fixture.press(6);
    }
}

TEST_F(Profiles, AChangeRefusedForAnotherStationsShowsTheirsAndADeleteAsks) {
    auto list = from_database(3);
    auto form = change(list);
    form.type(Password, "mine");
    sql("UPDATE FILECSPF SET LOGID = 'theirs', \"_ver\" = \"_ver\" + 1 WHERE CNAME = 'Cara Wells'");
    form.press(Save);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
    EXPECT_EQ(form.text(Logon), "theirs");
    EXPECT_TRUE(driver.has_window(kForm));
    form.press(Exit);
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));

    list.select_row(List, 1);
    list.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Cancel).title, "Confirm Delete");
    EXPECT_EQ(cara("count(*)"), "1");
    list.press(Delete);
    driver.answer_message(button::Ok);
    EXPECT_EQ(cara("count(*)"), "0");
    EXPECT_EQ(list.rows(List), 0);
}

TEST_F(Profiles, TheMastersFormOpensTheListOnAThreadOfItsOwn) {
    auto list = from_master(2);
    EXPECT_NE(list.thread(), driver.window("Update Customer Master").thread());
    ASSERT_EQ(list.rows(List), 1);
    EXPECT_EQ(list.cell(List, 1, 1), "CAMPUS NET");
    list.press(Insert);
    auto form = driver.window(kForm);
    EXPECT_EQ(form.text(Customer), "Cara Wells");
    form.press(Exit);
    driver.answer_message(button::No);
}

}  // namespace
