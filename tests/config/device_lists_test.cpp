// The device lists of a system (UPDSYWKS, UPDSYPRT, UPDSYMDM, UPDSYDEV) and
// of a customer system (this program's UPDCSWKS ... UPDCSDEV, reached from
// FORMCSPF through the customer database), driven as a person does on a
// fixture of two systems, several customers and every device type.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "config/system_devices.h"
#include "masters/customers.h"
#include "masters/profiles.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "tests/config/fixture.h"

namespace {

using configfix::device;
using configfix::popup_text;
using configfix::rows;
using rt::testing::WindowHandle;
namespace button = rt::button;

constexpr int List = 1, View = 2, Select = 3, Close = 4;
constexpr int ViewExit = 25, ViewModel = 7;
constexpr const char* kView = "View System Profiles";

class SystemDevices : public configfix::Config {
protected:
    void SetUp() override {
        Config::SetUp();
        MDICONTROL_UPDSYWKS = MDICONTROL_UPDSYPRT = MDICONTROL_UPDSYMDM = MDICONTROL_UPDSYDEV = 0;
        configfix::system(10, "CAMPUS NET");
        configfix::system(11, "LAB NET");
        device({.name = "Zulu", .type = "Workstation", .sysid = 10, .model = "first"});
        device({.name = "ALPHA-PC", .type = "Workstation", .sysid = 10, .port = 2});
        device({.name = "Bravo", .type = "workstation", .sysid = 10});
        device({.name = "Charlie", .type = " Workstation", .sysid = 10});
        device({.name = "Delta", .type = "Workstation   ", .sysid = 10, .hub = "HUB-B", .port = 7});
        device({.name = "alpha-pc", .type = "Workstation", .sysid = 10});
        device({.name = "Zulu", .type = "Workstation", .sysid = 10, .model = "second"});
        device({.name = "Echo", .type = "Printer", .sysid = 10});
        device({.name = "Foxtrot", .type = "Workstation", .sysid = 11});
        device({.name = "Golf", .type = "Device", .sysid = 10, .customer = "Dora Finch"});
    }

    // As FORMSYSTM calls a device list: the system it shows in SYSNHOLD,
    // the list on the form's thread.
    WindowHandle open(void (*list)(), std::int16_t system, const char* title) {
        driver.start([list, system] {
            SYSNHOLD = system;
            list();
        });
        return driver.window(title);
    }
};

TEST_F(SystemDevices, ASystemWithoutDevicesOfTheKindOffersNothingToView) {
    auto list = open(UPDSYMDM, 10, "Modem Profiles");
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(View).def.disabled);
    EXPECT_TRUE(list.control(Select).def.hidden);
    list.key(List, rt::key::MouseLeft2);
    list.key(List, rt::key::CtrlEnter);
    EXPECT_FALSE(driver.has_window(kView));
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "~&View|-|~&Select");
    list.press(Close);
    EXPECT_FALSE(driver.has_window("Modem Profiles"));
    EXPECT_EQ(MDICONTROL_UPDSYMDM, 0);
}

// The type word exactly, trailing blanks aside; names that differ in case
// only stand together, and rows of one name one after another.
TEST_F(SystemDevices, TheListShowsTheSystemsDevicesOfItsTypeInNameOrder) {
    auto list = open(UPDSYWKS, 10, "Workstation Profiles");
    EXPECT_EQ(rows(list, List), "ALPHA-PC alpha-pc Delta Zulu Zulu");
    EXPECT_EQ(rows(list, List, 2, 2), "   first second");
    EXPECT_EQ(list.cell(List, 3, 3), "HUB-B");
    EXPECT_EQ(list.cell(List, 3, 4), "  7");
    EXPECT_EQ(list.cell(List, 3, 5), "Cara Wells");
    EXPECT_EQ(list.cell(List, 3, 6), "Finance");
    EXPECT_EQ(list.control(View).def.text, "&View");
    EXPECT_FALSE(list.control(View).def.disabled);
    list.right_click_row(List, 1);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&View|-|~&Select");
    list.press(Close);

    struct Case {
        void (*list)();
        const char* title;
        std::int16_t system;
        const char* rows;
    };
    for (const Case& c : {Case{UPDSYPRT, "Printer Profiles", 10, "Echo"}, Case{UPDSYDEV, "Device Profiles", 10, "Golf"},
                          Case{UPDSYWKS, "Workstation Profiles", 11, "Foxtrot"}}) {
        auto other = open(c.list, c.system, c.title);
        EXPECT_EQ(rows(other, List), c.rows) << c.title;
        other.press(Close);
    }
}

TEST_F(SystemDevices, AThumbDragLocatesByTheFixedStops) {
    std::vector<std::string> names;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        for (const char* suffix : {"-1", "-2"}) {
            names.push_back(std::string(1, letter) + suffix);
            device({.name = names.back().c_str(), .type = "Workstation", .sysid = 10});
        }
    auto list = open(UPDSYWKS, 10, "Workstation Profiles");
    ASSERT_LT(list.rows(List), 40);
    const std::string stop = ui::SORT_ALPHA().at(49);
    list.drag(List, 50);
    const int row = list.window()->choice(List);
    ASSERT_GT(row, 0);
    // The first name at or after the stop, case ignored.
    EXPECT_EQ(stop, "MF");
    EXPECT_EQ(list.cell(List, row, 1), "N-1");
    list.drag(List, 100);
    EXPECT_EQ(list.cell(List, list.rows(List), 1), "Zulu");
}

// The page keeps what it read; View reads the record again, and a
// completed view shows the row as the table holds it.
TEST_F(SystemDevices, ViewReadsTheRowAgainAndTheListShowsItAfterExit) {
    auto list = open(UPDSYWKS, 10, "Workstation Profiles");
    list.select_row(List, 4);
    ASSERT_EQ(list.cell(List, 4, 2), "first");
    sql("UPDATE FILEHBAS SET MODEL = 'changed', \"_ver\" = \"_ver\" + 1 WHERE MODEL = 'first'");
    list.select_row(List, 5);
    list.select_row(List, 4);
    EXPECT_EQ(list.cell(List, 4, 2), "first");
    list.press(View);
    auto view = driver.window(kView);
    EXPECT_EQ(view.text(ViewModel), "changed");
    view.press(ViewExit);
    EXPECT_FALSE(driver.has_window(kView));
    EXPECT_EQ(list.cell(List, list.window()->choice(List), 2), "changed");
    EXPECT_EQ(rows(list, List, 2, 2), "   changed second");
    // Closed otherwise, the view changes nothing.
    list.double_click_row(List, 3);
    EXPECT_EQ(driver.window(kView).text(4), "Delta");
    driver.window(kView).close();
    EXPECT_EQ(list.window()->choice(List), 3);
    list.press(Close);
}

TEST_F(SystemDevices, ASecondCallWhileTheListIsOpenOpensNothing) {
    auto list = open(UPDSYWKS, 10, "Workstation Profiles");
    EXPECT_EQ(MDICONTROL_UPDSYWKS, 1);
    const int thread = rt::start([] {
        SYSNHOLD = 11;
        UPDSYWKS();
    });
    driver.run();
    EXPECT_EQ(driver.titles(), std::vector<std::string>{"Workstation Profiles"});
    EXPECT_NE(list.thread(), thread);
    EXPECT_EQ(MDICONTROL_UPDSYWKS, 1);
    EXPECT_EQ(rows(list, List), "ALPHA-PC alpha-pc Delta Zulu Zulu");
    list.press(Close);
    EXPECT_EQ(MDICONTROL_UPDSYWKS, 0);
    rt::start([] {
        SYSNHOLD = 11;
        UPDSYWKS();
    });
    driver.run();
    EXPECT_EQ(rows(driver.window("Workstation Profiles"), List), "Foxtrot");
}

// The filter is the query's: an index finds the rows, no scan of the table.
TEST_F(SystemDevices, TheFiltersAreServedByAnIndex) {
    for (int i = 0; i < 300; ++i)
        device({.name = "Filler", .type = "Workstation", .sysid = static_cast<std::int16_t>(20 + i % 50)});
    struct Case {
        void (*list)();
        const char* title;
        const char* index;
    };
    for (const Case& c : {Case{UPDSYWKS, "Workstation Profiles", "FILEHBAS:SYSID_IX"},
                          Case{[] {
                                   // The profile FORMCSPF holds.
                                   CPF->CNAME = "Cara Wells";
                                   CPF->SYSID = 10;
                                   profiles::customer_device_list(profiles::DeviceKind::Workstation,
                                                                  profiles::CustomerBy::Name);
                               },
                               "Workstation Profiles", "FILEHBAS:CS_FILTER"}}) {
        auto list = open(c.list, 10, c.title);
        EXPECT_EQ(list.rows(List), 5);
        std::string plan;
        for (const std::string& line : rt::detail::testing::last_read_plan(rt::table(FILEHBAS))) plan += line + "\n";
        EXPECT_NE(plan.find(c.index), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
        list.press(Close);
    }
}

}  // namespace

// ---------------------------------------------------------------- a customer system's

constexpr int ProfileSystemId = 8, Workstations = 14, Save = 23;

class CustomerDevices : public SystemDevices {
protected:
    void SetUp() override {
        SystemDevices::SetUp();
        MDICONTROL_UPDCSPRF = MDICONTROL_UPDCSWKS = MDICONTROL_UPDCSPRT = MDICONTROL_UPDCSMDM = MDICONTROL_UPDCSDEV = 0;
        rt::table(FILECSDB).clear();
        CDB->CNUM = 7;
        CDB->CNAME = "Cara Wells";
        configfix::add(FILECSDB);
        rt::table(FILECSPF).clear();
        CPF->CNAME = "Cara Wells";
        CPF->CNUM = 7;
        CPF->SYSID = 10;
        CPF->SYSNAME = "CAMPUS NET";
        configfix::add(FILECSPF);
        device({.name = "CW-LOWER", .type = "Workstation", .sysid = 10, .customer = "cara wells"});
        device({.name = "CW-LAB", .type = "Workstation", .sysid = 11});
        device({.name = "DF-PC", .type = "Workstation", .sysid = 10, .customer = "Dora Finch"});
        device({.name = "CW-LP", .type = "Printer", .sysid = 10, .hub = "HUB-C", .port = 12, .model = "Laser"});
    }

    // The customer database's form of Cara Wells, its profiles, her profile.
    WindowHandle profile_form() {
        driver.start(UPDCUSDB);
        auto customers = driver.window("Update Customer Database");
        customers.select_row(List, 1);
        customers.press(3);
        driver.active().press(37);
        driver.window("Customer System Profiles").double_click_row(List, 1);
        return driver.window("Update Customer System Profiles");
    }
};

// The customer by name, case counting; her devices on other systems and
// other customers' on hers are left out; the profile is left as it was.
TEST_F(CustomerDevices, TheListsShowTheProfilesCustomerByNameOnItsSystem) {
    auto form = profile_form();
    form.press(Workstations);
    auto list = driver.window("Workstation Profiles");
    EXPECT_EQ(rows(list, List, 1, 4), "ALPHA-PC//HUB-A/  2 alpha-pc//HUB-A/  1 Delta//HUB-B/  7 "
                                      "Zulu/first/HUB-A/  1 Zulu/second/HUB-A/  1");
    EXPECT_EQ(list.control(List).def.columns.size(), 4u);
    list.press(Close);
    EXPECT_EQ(form.text(1), "Cara Wells");
    EXPECT_EQ(form.text(ProfileSystemId), "    10");
    form.press(18);
    auto printers = driver.window("Printer Profiles");
    EXPECT_EQ(rows(printers, List, 1, 4), "CW-LP/Laser/HUB-C/ 12 Echo//HUB-A/  1");
    printers.press(Close);
    form.press(Save);
    EXPECT_FALSE(driver.has_window("Update Customer System Profiles"));
    EXPECT_EQ(sql("SELECT CNAME, CNUM, SYSID FROM FILECSPF"), "Cara Wells/7/10");
}
