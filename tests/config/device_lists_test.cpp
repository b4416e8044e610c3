// The device lists of a system (UPDSYWKS, UPDSYPRT, UPDSYMDM, UPDSYDEV) and
// of a customer system (this program's UPDCSWKS ... UPDCSDEV, reached from
// FORMCSPF), on a fixture of two systems, several customers and every device
// type: called as FORMSYSTM and FORMCSPF call them, then driven as a person
// does from the frame through System Profiles and the profile forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "config/system_devices.h"
#include "config/system_profiles.h"
#include "masters/customers.h"
#include "masters/profiles.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/events.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "tests/config/fixture.h"
#include "tests/support/tables.h"

namespace {

using configfix::device;
using configfix::popup_text;
using configfix::rows;
using rt::testing::WindowHandle;
namespace button = rt::button;

constexpr int List = 1, View = 2, Select = 3, Close = 4;
constexpr int ViewExit = 25, ViewModel = 7;
constexpr const char* kView = "View System Profiles";

// Two systems; CAMPUS NET (10) has devices of every type but modems, its
// workstations in no order and typed every way.
void systems_and_devices() {
    ui::reset_open_counts();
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

// Two of every initial, to be dragged through.
void alphabet(std::int16_t sysid) {
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        for (const char* suffix : {"-1", "-2"}) {
            const std::string name = std::string(1, letter) + suffix;
            device({.name = name.c_str(), .type = "Workstation", .sysid = sysid});
        }
}

class SystemDevices : public configfix::Config {
protected:
    void SetUp() override {
        Config::SetUp();
        systems_and_devices();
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

// An empty list: View disabled, a double click or Ctrl+Enter views
// nothing, the pop-up greys both items.
void offers_nothing_to_view(rt::testing::Driver& d, WindowHandle& list) {
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(View).def.disabled);
    EXPECT_TRUE(list.control(Select).def.hidden);
    list.key(List, rt::key::MouseLeft2);
    list.key(List, rt::key::CtrlEnter);
    EXPECT_FALSE(d.has_window(kView));
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "~&View|-|~&Select");
}

TEST_F(SystemDevices, ASystemWithoutDevicesOfTheKindOffersNothingToView) {
    auto list = open(UPDSYMDM, 10, "Modem Profiles");
    offers_nothing_to_view(driver, list);
    list.press(Close);
    EXPECT_FALSE(driver.has_window("Modem Profiles"));
    EXPECT_EQ(ui::open_count("UPDSYMDM"), 0);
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
    alphabet(10);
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
    EXPECT_EQ(ui::open_count("UPDSYWKS"), 1);
    const int thread = rt::start([] {
        SYSNHOLD = 11;
        UPDSYWKS();
    });
    driver.run();
    EXPECT_EQ(driver.titles(), std::vector<std::string>{"Workstation Profiles"});
    EXPECT_NE(list.thread(), thread);
    EXPECT_EQ(ui::open_count("UPDSYWKS"), 1);
    EXPECT_EQ(rows(list, List), "ALPHA-PC alpha-pc Delta Zulu Zulu");
    list.press(Close);
    EXPECT_EQ(ui::open_count("UPDSYWKS"), 0);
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
        ui::reset_open_counts();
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

// ---------------------------------------------------------------- from the system form

namespace {

// FORMSYSTM's device buttons, each with its count beside it.
constexpr int FormWorkstations = 17, FormPrinters = 19, FormModems = 21, FormDevices = 23, FormCustomers = 29,
              FormName = 2, FormExit = 28;
// The systems in the profiles list's name order.
constexpr int Annex = 1, Campus = 2, Lab = 3;

// The program signed on, the fixture's systems and devices, and a system
// without any devices.
class SystemForm : public configfix::Program {
protected:
    void SetUp() override {
        ui::reset_open_counts();
        Program::SetUp();
        systems_and_devices();
        configfix::system(12, "ANNEX NET");
    }

    // The list a device button of the form opens.
    WindowHandle list(WindowHandle& form, int button, const char* title) {
        form.press(button);
        return d.window(title);
    }
};

// Each button lists as many rows as the count beside it says: the type
// word exactly, trailing blanks aside, names of one spelling together.
TEST_F(SystemForm, EachButtonListsTheRowsItsCountSays) {
    struct Case {
        int system, button;
        const char* title;
        const char* rows;
    };
    const Case cases[] = {
        {Campus, FormWorkstations, "Workstation Profiles", "ALPHA-PC alpha-pc Delta Zulu Zulu"},
        {Campus, FormPrinters, "Printer Profiles", "Echo"},
        {Campus, FormModems, "Modem Profiles", ""},
        {Campus, FormDevices, "Device Profiles", "Golf"},
        {Lab, FormWorkstations, "Workstation Profiles", "Foxtrot"},
        {Annex, FormWorkstations, "Workstation Profiles", ""},
    };
    for (const Case& c : cases) {
        auto form = system_form(c.system);
        auto shown = list(form, c.button, c.title);
        EXPECT_EQ(rows(shown, List), c.rows) << c.title;
        EXPECT_EQ(std::stoi(form.text(c.button + 1)), shown.rows(List)) << c.title;
        shown.press(Close);
        EXPECT_FALSE(d.has_window(c.title));
        form.press(FormExit);
        EXPECT_FALSE(d.pending());
    }
    EXPECT_EQ(ui::open_count("UPDSYWKS") + ui::open_count("UPDSYPRT") + ui::open_count("UPDSYMDM") +
                  ui::open_count("UPDSYDEV"),
              0);
}

TEST_F(SystemForm, AnEmptyListOffersNothingToViewAndTheFormStaysOnItsSystem) {
    auto form = system_form(Campus);
    auto modems = list(form, FormModems, "Modem Profiles");
    offers_nothing_to_view(d, modems);
    modems.press(Close);
    EXPECT_EQ(form.text(FormName), "CAMPUS NET");
    EXPECT_EQ(form.text(FormModems + 1), "     0");
}

TEST_F(SystemForm, AThumbDragLocatesByTheFixedStops) {
    alphabet(10);
    auto form = system_form(Campus);
    auto shown = list(form, FormWorkstations, "Workstation Profiles");
    ASSERT_LT(shown.rows(List), 40);
    shown.drag(List, 50);
    const int row = shown.window()->choice(List);
    ASSERT_GT(row, 0);
    EXPECT_EQ(shown.cell(List, row, 1), "N-1");
    shown.drag(List, 100);
    EXPECT_EQ(shown.cell(List, shown.rows(List), 1), "Zulu");
}

// The page keeps what it read; View reads the record again, and its Exit
// shows the row as the table holds it.
TEST_F(SystemForm, ViewReadsTheRowAgainAndTheListShowsItAfterExit) {
    auto form = system_form(Campus);
    auto shown = list(form, FormWorkstations, "Workstation Profiles");
    ASSERT_EQ(shown.cell(List, 4, 2), "first");
    sql("UPDATE FILEHBAS SET MODEL = 'changed', \"_ver\" = \"_ver\" + 1 WHERE MODEL = 'first'");
    shown.select_row(List, 5);
    shown.select_row(List, 4);
    EXPECT_EQ(shown.cell(List, 4, 2), "first");
    shown.key(List, rt::key::CtrlEnter);
    auto view = d.window(kView);
    EXPECT_EQ(view.text(ViewModel), "changed");
    view.press(ViewExit);
    EXPECT_FALSE(d.has_window(kView));
    EXPECT_EQ(shown.window()->choice(List), 4);
    EXPECT_EQ(rows(shown, List, 2, 2), "   changed second");
}

// A customer system's list opens once: a second profile form on another
// thread gets nothing until the first list is closed, then its own rows;
// each shows its customer's devices by exact name on the profile's system.
TEST_F(SystemForm, ACustomerListOpensOnceAcrossThreads) {
    for (const char* customer : {"Cara Wells", "Dora Finch"})
        ASSERT_TRUE(testsupport::add_row(FILECSPF, [&] {
            CPF->CNAME = customer;
            CPF->SYSID = 10;
            CPF->SYSNAME = "CAMPUS NET";
        }));
    device({.name = "DF-PC", .type = "Workstation", .sysid = 10, .customer = "Dora Finch"});
    device({.name = "CW-LOWER", .type = "Workstation", .sysid = 10, .customer = "cara wells"});
    d.window(vlmsystm::kFrameTitle).menu({"Database", "Customer Systems Profiles"});
    d.window("Customer Systems Profiles").double_click_row(List, 1);
    auto cara = d.active();
    ASSERT_EQ(cara.text(1), "Cara Wells");
    cara.press(Workstations);
    auto first = d.window("Workstation Profiles");
    EXPECT_EQ(rows(first, List), "ALPHA-PC alpha-pc Delta Zulu Zulu");

    auto form = system_form(Campus);
    form.press(FormCustomers);
    WindowHandle(&d, d.runtime().windows().back()).double_click_row(List, 2);
    auto dora = d.active();
    ASSERT_EQ(dora.text(1), "Dora Finch");
    ASSERT_NE(dora.thread(), cara.thread());
    dora.press(Workstations);
    EXPECT_EQ(count("Workstation Profiles"), 1);
    EXPECT_EQ(ui::open_count("UPDCSWKS"), 1);
    EXPECT_EQ(rows(first, List), "ALPHA-PC alpha-pc Delta Zulu Zulu");
    first.press(Close);
    EXPECT_EQ(ui::open_count("UPDCSWKS"), 0);
    EXPECT_EQ(cara.text(1), "Cara Wells");
    EXPECT_EQ(cara.text(ProfileSystemId), "    10");
    dora.press(Workstations);
    EXPECT_EQ(rows(d.window("Workstation Profiles"), List), "DF-PC");
}

}  // namespace
