// vlmdespt's review windows driven as a person uses them: one window of each
// list, brought forward and read again by a second start; a start from
// another caller hands its values to the open list; the master, IP address
// and internal number lists as this program runs them; the sign-on window
// and Close All Windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "asset_forms/asset_profiles.h"
#include "asset_forms/internal_assets.h"
#include "asset_forms/systems.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/users.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "masters/customers.h"
#include "masters/ipaddress.h"
#include "masters/profiles.h"
#include "masters/upddepts.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
using testsupport::add_row;

constexpr const char* kFrame = vlmdespt::kFrameTitle;
constexpr const char* kDepartments = "Update Department Master Database";
constexpr const char* kCustomers = "Customer Master";
constexpr const char* kCustomerDatabase = "Update Customer Database";
constexpr const char* kAddresses = "Update IP Address Database";
constexpr const char* kInternal = "Internal Asset Number Database";
constexpr int List = 1;

void department(int number, const char* name) {
    ASSERT_TRUE(add_row(FILEDEPT, [&] {
        DEP->DNUM = static_cast<std::int16_t>(number);
        DEP->DNAME = name;
    }));
}

void customer(int number, const char* name, int dept, const char* dept_name) {
    ASSERT_TRUE(add_row(FILECSDB, [&] {
        CDB->CNUM = number;
        CDB->CNAME = name;
        CDB->DNUM = dept;
        CDB->DNAME = dept_name;
    }));
}

// A pop-up menu as its text: items between bars, '~' before an unavailable one, '-' a separator.
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += item.separator ? "-" : (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

std::string column(WindowHandle& w, int col) {
    std::string s;
    for (int r = 1; r <= w.rows(List); ++r) s += (r > 1 ? " " : "") + w.cell(List, r, col);
    return s;
}

int windows_titled(Driver& d, const std::string& title) {
    const auto t = d.titles();
    return static_cast<int>(std::count(t.begin(), t.end(), title));
}

class Review : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
        ui::reset_open_counts();
    }
    void TearDown() override { ui::choose_lists({}); }

    void start() {
        vlmdespt::init();
        d.start(vlmdespt::_main);
        seed::signed_on(d);
    }
    WindowHandle database(const char* item, const char* title) {
        d.window(kFrame).menu({"Database", item});
        return d.window(title);
    }
    // What a procedure of the program's registry does, run on a thread of its own.
    void start_procedure(const char* name, std::function<void()> before = {}) {
        auto run = vlmdespt::registry().find(name, name);
        rt::start([run, before] {
            if (before) before();
            run();
        });
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// The menu's second choice leaves one window, restored, in front and read
// again; its own thread ends at once and answers nothing; after Close the
// next choice opens a new window; two starts in one turn open one.
TEST_F(Review, ASecondChoiceBringsTheOpenDepartmentListForwardReadAfresh) {
    department(1, "ACCOUNTING");
    start();
    auto list = database("Department Database", kDepartments);
    EXPECT_EQ(ui::open_count("UPDDEPTS"), list.thread());
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    EXPECT_EQ(list.rows(List), 1);
    list.window()->set_minimised(true);
    // Another station's department, written through a connection of its own.
    fixture::rows(rt::places::shared_database(), "INSERT INTO FILEDEPT (DNUM, DNAME) VALUES (2, 'BILLING')");
    GLOBALRESPONSE = response::Completed;
    const std::size_t threads = d.runtime().threads().size();
    d.window(kFrame).menu({"Database", "Department Database"});
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(windows_titled(d, kDepartments), 1);
    EXPECT_FALSE(list.window()->minimised());
    EXPECT_EQ(d.active().title(), kDepartments);
    EXPECT_EQ(column(list, 1), "ACCOUNTING BILLING");
    EXPECT_EQ(GLOBALRESPONSE, 0);
    EXPECT_EQ(d.runtime().threads().size(), threads);  // the menu's thread has ended
    EXPECT_EQ(ui::open_count("UPDDEPTS"), list.thread());

    list.press(7);  // Close
    EXPECT_EQ(ui::open_count("UPDDEPTS"), 0);
    auto again = database("Department Database", kDepartments);
    EXPECT_EQ(ui::open_count("UPDDEPTS"), again.thread());
    again.press(7);

    start_procedure("UPDDEPTS");
    start_procedure("UPDDEPTS");
    d.run();
    EXPECT_EQ(windows_titled(d, kDepartments), 1);
}

// Two department forms on two threads: the second gets control back at once
// and the open customer list now shows its department's customers; one for a
// department without customers offers only Insert.
TEST_F(Review, ASecondDepartmentsStartHandsItsDepartmentToTheOpenCustomerList) {
    department(1, "ACCOUNTING");
    department(2, "BILLING");
    department(3, "CLAIMS");
    customer(1, "Ann Ash", 1, "ACCOUNTING");
    customer(2, "Bob Birch", 2, "BILLING");
    customer(3, "Bea Beech", 2, "BILLING");
    start();
    // The department form sets the hold and the customer buffer, then starts the list.
    auto department_form = [](std::int16_t dept) {
        return [dept] {
            DEPTHOLD = dept;
            CDB->DNUM = dept;
        };
    };
    start_procedure("UPDCUSTM", department_form(1));
    d.run();
    auto list = d.window(kCustomers);
    EXPECT_EQ(column(list, 1), "Ann Ash");
    EXPECT_EQ(list.window()->def().font.face, "Arial");

    int answered = -1;
    bool returned = false;
    auto second = vlmdespt::registry().find("UPDCUSTM", "");
    rt::start([&] {
        DEPTHOLD = 2;
        CDB->DNUM = 2;
        second();  // called, as a form calls it: back at once
        answered = GLOBALRESPONSE;
        returned = true;
        DEPTHOLD = 9;  // the caller's later change is not the list's
    });
    d.run();
    EXPECT_TRUE(returned);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(windows_titled(d, kCustomers), 1);
    EXPECT_EQ(column(list, 1), "Bea Beech Bob Birch");
    list.window()->post(rt::Event::GainFocus);  // a click on it: the same department still
    d.run();
    EXPECT_EQ(column(list, 1), "Bea Beech Bob Birch");

    list.press(6);  // Close
    start_procedure("UPDCUSTM", department_form(3));
    d.run();
    list = d.window(kCustomers);
    EXPECT_EQ(list.rows(List), 0);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&Insert|~&Change|~&Delete|-|~&Select");
}

// The system assignments of one device and the system profiles of one
// customer: a start from a second caller hands its device or customer over.
TEST_F(Review, TheAssignmentAndProfileListsTakeTheSecondCallersValues) {
    struct Assignment {
        std::int32_t asset;
        int sysid;
        const char* system;
    };
    for (const Assignment& a : {Assignment{500, 1, "ADMIN NET"}, Assignment{501, 2, "LAB NET"},
                                Assignment{501, 3, "OFFICE NET"}})
        ASSERT_TRUE(add_row(FILEHBAS, [&] {
            HBA->ASSETID = a.asset;
            HBA->DEVNAME = "PRN";
            HBA->DEVTYPE = "Printer";
            HBA->SYSID = static_cast<std::int16_t>(a.sysid);
            HBA->SYSNAME = a.system;
        }));
    for (const char* c : {"Ann Ash", "Bob Birch"})
        ASSERT_TRUE(add_row(FILECSPF, [&] {
            CPF->CNAME = c;
            CPF->SYSNAME = std::string(c) + " NET";
        }));
    start();
    auto device_form = [](std::int32_t asset) {
        return [asset] {
            ASIDHOLD = asset;
            ASTYHOLD = 4;
        };
    };
    start_procedure("UPDSYST2", device_form(500));
    d.run();
    auto systems = d.window("System Profiles Assignment");
    EXPECT_EQ(systems.window()->def().icon, "VLMSYSTM.ICO");
    EXPECT_EQ(OPN_FLAG1, 1);
    EXPECT_EQ(column(systems, 1), "ADMIN NET");
    start_procedure("UPDSYST2", device_form(501));
    d.run();
    EXPECT_EQ(windows_titled(d, "System Profiles Assignment"), 1);
    EXPECT_EQ(column(systems, 1), "LAB NET OFFICE NET");
    systems.press(6);  // Close
    EXPECT_EQ(OPN_FLAG1, 0);

    // A customer form sets the customer buffer and the holds, then starts the list.
    auto customer_form = [](const char* name, std::int16_t number) {
        return [name, number] {
            CDB->CNAME = name;
            CUSTNAME = name;
            CUSTNUM = number;
        };
    };
    start_procedure("UPDCSPRF", customer_form("Ann Ash", 1));
    d.run();
    auto profiles = d.window("Customer System Profiles");
    EXPECT_EQ(column(profiles, 1), "Ann Ash NET");
    start_procedure("UPDCSPRF", customer_form("Bob Birch", 2));
    d.run();
    EXPECT_EQ(windows_titled(d, "Customer System Profiles"), 1);
    EXPECT_EQ(column(profiles, 1), "Bob Birch NET");
}

// The three small lists opened to select: Select shows, and choosing a row
// answers 1 with that row in the caller's buffer.
TEST_F(Review, TheSmallListsOpenedToSelectAnswerTheChosenRow) {
    department(1, "ACCOUNTING");
    customer(1, "Ann Ash", 1, "ACCOUNTING");
    customer(2, "Bob Birch", 1, "ACCOUNTING");
    std::int16_t sysid = 0;
    for (const char* system : {"ADMIN NET", "LAB NET"})
        ASSERT_TRUE(add_row(FILEHBAS, [&] {
            HBA->ASSETID = 500;
            HBA->DEVNAME = "PRN";
            HBA->DEVTYPE = "Printer";
            HBA->SYSID = ++sysid;
            HBA->SYSNAME = system;
        }));
    for (const char* system : {"A NET", "B NET"})
        ASSERT_TRUE(add_row(FILECSPF, [&] {
            CPF->CNAME = "Ann Ash";
            CPF->SYSID = ++sysid;
            CPF->SYSNAME = system;
        }));
    start();
    struct Small {
        const char* procedure;
        const char* title;
        std::function<void()> caller;       // the holds and buffers its caller sets
        std::function<std::string()> chosen;  // what the caller finds after the return
        const char* second;
    };
    const Small lists[] = {
        {"UPDCUSTM", kCustomers,
         [] {
             DEPTHOLD = 1;
             CDB->DNUM = 1;
         },
         [] { return CDB->CNAME.str(); }, "Bob Birch"},
        {"UPDSYST2", "System Profiles Assignment",
         [] {
             ASIDHOLD = 500;
             ASTYHOLD = 4;
         },
         [] { return HBA->SYSNAME.str(); }, "LAB NET"},
        {"UPDCSPRF", "Customer System Profiles",
         [] {
             CDB->CNAME = "Ann Ash";
             CUSTNAME = "Ann Ash";
             CUSTNUM = 1;
         },
         [] { return CPF->SYSNAME.str(); }, "B NET"},
    };
    constexpr int Select = 5;
    for (const Small& l : lists) {
        SCOPED_TRACE(l.procedure);
        auto run = vlmdespt::registry().find(l.procedure, l.procedure);
        int answered = -1;
        std::string found;
        rt::start([&] {
            l.caller();
            GLOBALREQUEST = request::Select;
            run();
            answered = GLOBALRESPONSE;
            found = l.chosen();
        });
        d.run();
        auto list = d.window(l.title);
        EXPECT_FALSE(list.control(Select).def.hidden);
        EXPECT_FALSE(list.control(Select).def.disabled);
        list.select_row(List, 2);
        list.press(Select);
        EXPECT_FALSE(d.has_window(l.title));
        EXPECT_EQ(answered, response::Completed);
        EXPECT_EQ(found, l.second);
    }
}

// Two systems whose names agree in the 20 characters an assignment keeps:
// Delete works on the highlighted row's system, which stays in SYSNHOLD
// also when the delete ends cancelled, and removes that assignment only.
TEST_F(Review, TheAssignmentsDeleteTakesTheHighlightedRowsSystem) {
    struct Assignment {
        std::int32_t asset;
        int sysid;
        const char* hub;
    };
    // Another device's row of system 4 comes first in the system-name order.
    for (const Assignment& a : {Assignment{501, 4, "HUB-S"}, Assignment{500, 3, "HUB-N"}, Assignment{500, 4, "HUB-S"}})
        ASSERT_TRUE(add_row(FILEHBAS, [&] {
            HBA->ASSETID = a.asset;
            HBA->DEVNAME = "PRN";
            HBA->DEVTYPE = "Printer";
            HBA->SYSID = static_cast<std::int16_t>(a.sysid);
            HBA->SYSNAME = "ADMINISTRATION NETWO";
            HBA->HUBNAME = a.hub;
        }));
    start();
    start_procedure("UPDSYST2", [] {
        ASIDHOLD = 500;
        ASTYHOLD = 4;
    });
    d.run();
    auto list = d.window("System Profiles Assignment");
    ASSERT_EQ(list.rows(List), 2);
    const int south = list.cell(List, 1, 2) == "HUB-S" ? 1 : 2;
    const auto db = rt::places::shared_database();
    const char* rows = "SELECT ASSETID, SYSID FROM FILEHBAS ORDER BY ASSETID, SYSID";
    constexpr int Delete = 4;

    SYSNHOLD = 0;
    fixture::rows(db, "CREATE TRIGGER held BEFORE DELETE ON FILEHBAS BEGIN SELECT RAISE(ABORT, 'row held'); END");
    list.select_row(List, south);
    list.press(Delete);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Delete Operation Error");
    EXPECT_EQ(SYSNHOLD, 4);
    EXPECT_EQ(fixture::rows(db, rows), "500/3 500/4 501/4");

    fixture::rows(db, "DROP TRIGGER held");
    list.select_row(List, south);
    list.press(Delete);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(fixture::rows(db, rows), "500/3 501/4");
    EXPECT_EQ(column(list, 2), "HUB-N");
}

TEST_F(Review, TheCustomerDatabaseOrdersByDepartmentThenCustomer) {
    customer(1, "Cy Cedar", 1, "ACCOUNTING");
    customer(2, "Ann Ash", 2, "BILLING");
    customer(3, "Bob Birch", 1, "ACCOUNTING");
    start();
    auto list = database("Customer Database", kCustomerDatabase);
    EXPECT_EQ(column(list, 1), "Ann Ash Bob Birch Cy Cedar");
    list.choose(5, 2);  // "Department"
    EXPECT_EQ(column(list, 1), "Bob Birch Cy Cedar Ann Ash");
}

// A list that cannot read its table says so, closes and gives its register
// back: the next choice opens a window again.
TEST_F(Review, AReadErrorClosesTheDepartmentListAndClearsItsRegister) {
    department(1, "ACCOUNTING");
    start();
    EXPECT_EQ(database("Department Database", kDepartments).rows(List), 1);
    const auto db = rt::places::shared_database();
    fixture::rows(db, "ALTER TABLE FILEDEPT RENAME TO FILEDEPT_AWAY");
    d.window(kFrame).menu({"Database", "Department Database"});  // brought forward, read again
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEDEPT"), std::string::npos);
    EXPECT_FALSE(d.has_window(kDepartments));
    EXPECT_EQ(ui::open_count("UPDDEPTS"), 0);
    fixture::rows(db, "ALTER TABLE FILEDEPT_AWAY RENAME TO FILEDEPT");
    auto again = database("Department Database", kDepartments);
    EXPECT_EQ(column(again, 1), "ACCOUNTING");
}

// A hand-over while the customer database list waits in its form: the form
// comes forward, the list is read only after the form returns, and the save
// writes the customer the form was opened on.
TEST_F(Review, AHandOverWhileTheCustomerFormIsOpenWaitsForItsReturn) {
    department(1, "ACCOUNTING");
    customer(1, "Ann Ash", 1, "ACCOUNTING");
    customer(2, "Bob Birch", 1, "ACCOUNTING");
    start();
    auto list = database("Customer Database", kCustomerDatabase);
    list.select_row(List, 2);
    list.press(3);  // Change
    auto form = d.active();
    ASSERT_NE(form.window(), list.window());
    d.window(kFrame).activate();
    customer(3, "Cy Cedar", 1, "ACCOUNTING");
    d.window(kFrame).menu({"Database", "Customer Database"});
    EXPECT_EQ(d.active().window(), form.window());
    EXPECT_EQ(list.rows(List), 2);  // not read while the form is open
    form.type(18, "5551234567");  // the phone
    form.press(38);                // Save
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(column(list, 1), "Ann Ash Bob Birch Cy Cedar");
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "SELECT CNAME FROM FILECSDB WHERE CPHONE=5551234567"),
              "Bob Birch");
}

TEST_F(Review, TheIpAddressListLocatesByKindAndRefusesInsertAndDelete) {
    struct Entry {
        double address;
        const char* name;
        const char* type;
    };
    // 1.0.0.1, 2.0.0.1 ...: three digits for each part of the address.
    for (const Entry& e : {Entry{1000000001, "ZED", "Workstation"}, Entry{2000000001, "AMY", "Printer"},
                           Entry{3000000001, "BOB", "Modem"}, Entry{4000000001, "CAL", "Printer"}})
        ASSERT_TRUE(add_row(FILEIPAD, [&] {
            IPA->IPADDRESS = e.address;
            IPA->DEVNAME = e.name;
            IPA->DEVTYPE = e.type;
        }));
    start();
    auto list = database("IP Address Database", kAddresses);
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    list.key(List, '3', '3');  // the first address whose first part is at least 3
    EXPECT_EQ(list.cell(List, list.control(List).selected, 2), "BOB");
    list.choose(5, 3);  // "Device Type"
    EXPECT_EQ(column(list, 3), "Modem Printer Printer Workstation");
    list.select_row(List, 4);
    list.key(List, 'P', 'P');  // the first device of the first kind at or after P
    EXPECT_EQ(list.cell(List, list.control(List).selected, 2), "AMY");

    const std::string before = fixture::rows(rt::places::shared_database(), "SELECT DEVNAME FROM FILEIPAD ORDER BY DEVNAME");
    struct Way {
        int key, popup;
        const char* refusal;
    };
    for (const Way& w : {Way{rt::key::Insert, 0, "19"}, Way{rt::key::Delete, 0, "21"}, Way{0, 1, "19"},
                         Way{0, 3, "21"}}) {
        SCOPED_TRACE(w.refusal);
        if (w.key) {
            list.key(List, w.key);
        } else {
            list.right_click_row(List, 1);
            d.answer_popup(w.popup);
        }
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_EQ(windows_titled(d, kAddresses), 1);
    }
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "SELECT DEVNAME FROM FILEIPAD ORDER BY DEVNAME"), before);

    d.window(kFrame).activate();
    d.window(kFrame).menu({"Database", "IP Address Database"});
    EXPECT_EQ(windows_titled(d, kAddresses), 1);
    EXPECT_EQ(d.active().title(), kAddresses);
}

// Under review, "&View" opens the entry to be read: every field refuses
// typing, OK is off and Cancel leaves the entry as it was. The assets
// program's list opens the same form for changing.
TEST_F(Review, TheViewButtonShowsTheAddressOnlyWhereTheProgramReviews) {
    ASSERT_TRUE(add_row(FILEIPAD, [&] {
        IPA->IPADDRESS = 10001002003;
        IPA->DEVNAME = *rt::from_utf8("Café Kiosk Émile");
        IPA->DEVTYPE = "Workstation";
        IPA->MAKE = *rt::from_utf8("Zürich Systems");
    }));
    constexpr const char* kEntry = "Viewing IP Address Record";
    constexpr int Device = 4, Make = 12, Ok = 21, Cancel = 22;
    const std::string before = fixture::rows(rt::places::shared_database(), "SELECT DEVNAME, MAKE FROM FILEIPAD");
    for (bool review : {false, true}) {
        SCOPED_TRACE(review ? "vlmdespt" : "vlmasset");
        WindowHandle list = [&] {
            if (review) {
                start();
                return database("IP Address Database", kAddresses);
            }
            ui::choose_lists({});
            ui::set_open_count("UPDIPADR", 0);
            d.start(UPDIPADR);
            return d.window(kAddresses);
        }();
        list.press(3);  // "&View"
        auto form = d.window(kEntry);
        EXPECT_EQ(form.text(Device), "Café Kiosk Émile");
        for (int field = Device; field <= 20; field += 2) EXPECT_EQ(form.control(field).def.readonly, review) << field;
        EXPECT_EQ(form.control(Ok).def.disabled, review);
        EXPECT_EQ(form.window()->user_type(Make, "Basel Works").empty(), !review);
        form.press(Cancel);
        if (d.pending()) d.answer_message(rt::button::No);
        EXPECT_FALSE(d.has_window(kEntry));
        list.close();
    }
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "SELECT DEVNAME, MAKE FROM FILEIPAD"), before);
}

TEST_F(Review, TheInternalNumberListOrdersByItsTabsAndComesForwardReadAfresh) {
    start();
    auto list = database("Internal Assets Database", kInternal);
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(2).def.hidden);
    EXPECT_TRUE(list.control(4).def.hidden);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&View|~&Delete");
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");  // the form refuses

    struct Row {
        int number;
        const char* name;
        const char* type;
        int asset;
    };
    for (const Row& r : {Row{3, "ALPHA", "Workstation", 20}, Row{1, "CHARLIE", "Modem", 30}, Row{2, "BRAVO", "Printer", 10}})
        ASSERT_TRUE(add_row(FILEINAS, [&] {
            INA->INASSET = r.number;
            INA->DEVNAME = r.name;
            INA->DEVTYPE = r.type;
            INA->ASSETID = r.asset;
        }));
    list.window()->set_minimised(true);
    d.window(kFrame).menu({"Database", "Internal Assets Database"});
    EXPECT_EQ(windows_titled(d, kInternal), 1);
    EXPECT_FALSE(list.window()->minimised());
    EXPECT_EQ(column(list, 2), "CHARLIE BRAVO ALPHA");  // read again, by internal number
    const char* orders[] = {"CHARLIE BRAVO ALPHA", "ALPHA BRAVO CHARLIE", "CHARLIE BRAVO ALPHA", "BRAVO ALPHA CHARLIE"};
    for (int tab = 1; tab <= 4; ++tab) {
        SCOPED_TRACE(tab);
        list.choose(5, tab);
        EXPECT_EQ(column(list, 2), orders[tab - 1]);
    }
    EXPECT_EQ(list.control(List).def.columns.at(0).heading, "Int.  Asset #");
}

// The same declaration in the assets program keeps its instance counter: a
// second start is refused and brings nothing forward.
TEST_F(Review, TheAssetsProgramsAddressListRefusesASecondStart) {
    ui::choose_lists({});
    d.start(UPDIPADR);
    auto list = d.window(kAddresses);
    EXPECT_EQ(ui::open_count("UPDIPADR"), 1);
    EXPECT_EQ(list.window()->def().font.face, "Times New Roman");
    list.window()->set_minimised(true);
    rt::start(UPDIPADR);
    d.run();
    EXPECT_EQ(windows_titled(d, kAddresses), 1);
    EXPECT_TRUE(list.window()->minimised());
    EXPECT_EQ(ui::open_count("UPDIPADR"), 1);
}

TEST_F(Review, TheSignOnWindowIsDrawnInThisProgramsLookAndCloseAllClosesTheLists) {
    department(1, "ACCOUNTING");
    customer(1, "Ann Ash", 1, "ACCOUNTING");
    vlmdespt::init();
    d.start(vlmdespt::_main);
    auto logon = d.window(services::logon::kTitle);
    EXPECT_EQ(logon.window()->def().font.face, "Arial");
    EXPECT_EQ(logon.window()->def().font.points, 10);
    EXPECT_EQ(logon.control(5).def.text, "&OK");
    EXPECT_EQ(logon.control(6).def.text, "&Cancel");
    ASSERT_TRUE(logon.control(5).def.font);
    EXPECT_EQ(logon.control(5).def.font->points, 8);
    EXPECT_EQ(logon.control(7).def.kind, rt::ControlKind::Line);
    seed::signed_on(d);
    database("Department Database", kDepartments).press(3);  // View: the list waits on its form
    database("Customer Database", kCustomerDatabase).press(3);  // Change
    database("IP Address Database", kAddresses);
    ASSERT_EQ(d.titles().size(), 6u);
    // Each list closes after its form.
    d.window(kFrame).menu({"Windows", "Close All Windows"});
    EXPECT_EQ(d.titles(), std::vector<std::string>{kFrame});
    EXPECT_EQ(ui::open_count("UPDDEPTS"), 0);
    EXPECT_EQ(ui::open_count("UPDIPADR"), 0);
}

// ---------------------------------------------------------------- a customer system's devices

// Cara Wells (7) has a profile on CAMPUS NET (10). There her number carries
// two workstations and a printer, and two rows whose type is only nearly
// "Workstation"; Ann Ash (1) has a workstation there too, and Cara one on
// LAB NET (11).
class CustomerSystem : public Review {
protected:
    void SetUp() override {
        Review::SetUp();
        ui::reset_open_counts();
        department(1, "ACCOUNTING");
        customer(1, "Ann Ash", 1, "ACCOUNTING");
        customer(7, "Cara Wells", 1, "ACCOUNTING");
        for (auto [id, name] : {std::pair{10, "CAMPUS NET"}, std::pair{11, "LAB NET"}})
            ASSERT_TRUE(add_row(FILESYSM, [id = id, name = name] {
                SYS->SYSID = static_cast<std::int16_t>(id);
                SYS->SYSNAME = name;
            }));
        ASSERT_TRUE(add_row(FILECSPF, [] {
            CPF->CNAME = "Cara Wells";
            CPF->CNUM = 7;
            CPF->SYSID = 10;
            CPF->SYSNAME = "CAMPUS NET";
        }));
        struct Assignment {
            const char* name;
            const char* type;
            int customer, sysid;
        };
        int n = 0;
        for (const Assignment& a : {Assignment{"CW-PC2", "Workstation", 7, 10}, Assignment{"CW-PC1", "Workstation", 7, 10},
                                    Assignment{"ANN-PC", "Workstation", 1, 10}, Assignment{"CW-LAB", "Workstation", 7, 11},
                                    Assignment{"CW-UPPER", "WORKSTATION", 7, 10},
                                    Assignment{"CW-MORE", "Workstation PC", 7, 10}, Assignment{"CW-LP", "Printer", 7, 10}})
            ASSERT_TRUE(add_row(FILEHBAS, [&] {
                ++n;
                HBA->ASSETID = 1000 + n;
                HBA->DEVNAME = a.name;
                HBA->DEVTYPE = a.type;
                HBA->CNUM = a.customer;
                HBA->SYSID = static_cast<std::int16_t>(a.sysid);
                HBA->HUBPORT = static_cast<std::uint8_t>(n);
            }));
    }
    // The customer database's form of Cara, its system profiles and the
    // profile's form, as a person opens them.
    WindowHandle profile_form() {
        auto customers = database("Customer Database", kCustomerDatabase);
        customers.select_row(List, 2);  // Cara Wells
        customers.press(3);             // Change
        d.active().press(37);           // Systems Profile
        d.window("Customer System Profiles").double_click_row(List, 1);
        return d.window(kProfileForm);
    }

    static constexpr const char* kProfileForm = "Update Customer System Profiles";
    static constexpr int Workstations = 14, Modems = 16, Printers = 18, Devices = 20;
    static constexpr int View = 2, Select = 3, Close = 4, ViewExit = 25;
};

// Only the profile's customer on the profile's system, in device-name
// order, whatever another thread leaves in the customer hold; the profile
// form's record keeps its own customer.
TEST_F(CustomerSystem, TheWorkstationsAreTheProfilesCustomersOnItsSystem) {
    start();
    auto form = profile_form();
    rt::start([] { CUSTNUM = 1; });  // another customer's form meanwhile
    d.run();
    form.press(Workstations);
    auto list = d.window("Workstation Profiles");
    EXPECT_EQ(column(list, 1), "CW-PC1 CW-PC2");
    EXPECT_EQ(list.window()->def().icon, "VLMWKST.ICO");
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    EXPECT_TRUE(list.control(Select).def.hidden);
    EXPECT_EQ(ui::open_count("UPDCSWKS"), list.thread());
    std::string plan;
    for (const std::string& line : rt::detail::testing::last_read_plan(rt::table(FILEHBAS))) plan += line + "\n";
    EXPECT_NE(plan.find("CN_FILTER"), std::string::npos) << plan;

    // View, then the view's exit: the same device is still selected.
    list.select_row(List, 2);
    list.press(View);
    d.window("View System Profiles").press(ViewExit);
    EXPECT_EQ(list.control(List).selected, 2);
    EXPECT_EQ(list.cell(List, 2, 1), "CW-PC2");
    list.press(Close);
    EXPECT_EQ(ui::open_count("UPDCSWKS"), 0);
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "SELECT CNUM FROM FILECSPF"), "7");

    // The other kinds: the rows typed nearly "Workstation" are in none.
    struct Kind {
        int button;
        const char* title;
        const char* icon;
        const char* rows;
    };
    for (const Kind& k : {Kind{Printers, "Printer Profiles", "VLMPRNTR.ICO", "CW-LP"},
                          Kind{Modems, "Modem Profiles", "VLMMODEM.ICO", ""},
                          Kind{Devices, "Device Profiles", "VLMDEVIC.ICO", ""}}) {
        SCOPED_TRACE(k.title);
        form.press(k.button);
        auto devices = d.window(k.title);
        EXPECT_EQ(column(devices, 1), k.rows);
        EXPECT_EQ(devices.window()->def().icon, k.icon);
        devices.press(Close);
    }
}

// An empty list offers nothing to view; one opened to select shows Select,
// where a double click selects and the caller finds the row.
TEST_F(CustomerSystem, AnEmptyListViewsNothingAndASelectingCallerGetsTheRow) {
    start();
    auto form = profile_form();
    form.press(Modems);
    auto modems = d.window("Modem Profiles");
    EXPECT_TRUE(modems.control(View).def.disabled);
    modems.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "~&View|-|~&Select");
    EXPECT_FALSE(d.has_window("View System Profiles"));
    modems.press(Close);

    auto run = vlmdespt::registry().find("UPDCSWKS", "UPDCSWKS");
    int answered = -1;
    std::string chosen;
    rt::start([&] {
        CPF->CNUM = 7;
        CPF->SYSID = 10;
        GLOBALREQUEST = request::Select;
        run();
        answered = GLOBALRESPONSE;
        chosen = HBA->DEVNAME.str();
    });
    d.run();
    auto list = d.window("Workstation Profiles");
    EXPECT_FALSE(list.control(Select).def.hidden);
    list.right_click_row(List, 1);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&View|-|&Select");
    list.double_click_row(List, 2);
    EXPECT_FALSE(d.has_window("Workstation Profiles"));
    EXPECT_EQ(answered, response::Completed);
    EXPECT_EQ(chosen, "CW-PC2");
}

// ---------------------------------------------------------------- a customer's and a department's assets

// A workstation of customer `cust` (0: none) and department `dept`.
void workstation(const char* name, int asset, int cust, int dept, const char* serial = "", const char* model = "") {
    ASSERT_TRUE(add_row(FILEWKST, [&] {
        WKS->WKSNAME = name;
        WKS->ASSETID = asset;
        WKS->CUSTID = static_cast<std::int16_t>(cust);
        WKS->DEPTID = static_cast<std::int16_t>(dept);
        WKS->SERIALID = serial;
        WKS->MODEL = model;
    }));
}

class AssetLists : public Review {
protected:
    void SetUp() override {
        Review::SetUp();
        ui::reset_open_counts();
    }
    // A profile form's list button, as the form calls it on its own thread
    // with its profile row in the buffer; `seen` takes the row's number after
    // the list returned.
    void profile_calls(const char* list, bool customer, int number, int* seen = nullptr) {
        auto run = vlmdespt::registry().find(list, list);
        rt::start([run, customer, number, seen] {
            if (customer) CAS->CNUM = number;
            else DAS->DNUM = static_cast<std::int16_t>(number);
            run();
            if (seen) *seen = customer ? CAS->CNUM : DAS->DNUM;
        });
        d.run();
    }
};

TEST_F(AssetLists, AnEmptyListOffersOnlyInsertWhichTheViewRefuses) {
    workstation("ELSEWHERE", 1, 1, 1);
    start();
    for (const char* procedure : {"UPDWKSTAT2", "UPDWKSTAT3"}) {
        SCOPED_TRACE(procedure);
        profile_calls(procedure, procedure == std::string("UPDWKSTAT2"), 5);
        auto list = d.window("Update Workstation Profiles");
        EXPECT_EQ(list.rows(List), 0);
        EXPECT_TRUE(list.control(3).def.disabled);  // View
        EXPECT_TRUE(list.control(4).def.disabled);  // Delete
        EXPECT_TRUE(list.control(2).def.hidden);
        EXPECT_TRUE(list.control(4).def.hidden);
        list.right_click_row(List, 0);
        EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&View|~&Delete");
        EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");
        list.press(10);  // Close
    }
}

// Customer 0's assets are nobody's; a department lists its workstations
// whatever their customer.
TEST_F(AssetLists, TheListsKeepToTheirCustomerOrDepartment) {
    workstation("ANN-1", 1, 1, 7);
    workstation("BOB-1", 2, 2, 7);
    workstation("NOBODY", 3, 0, 8);
    start();
    profile_calls("UPDWKSTAT2", true, 1);
    auto list = d.window("Update Workstation Profiles");
    EXPECT_EQ(column(list, 1), "ANN-1");
    list.press(10);  // Close
    profile_calls("UPDWKSTAT3", false, 7);
    list = d.window("Update Workstation Profiles");
    EXPECT_EQ(column(list, 1), "ANN-1 BOB-1");
    // The customer's and the department's monitor lists are two windows.
    profile_calls("UPDMONTR2", true, 1);
    profile_calls("UPDMONTR3", false, 7);
    EXPECT_EQ(windows_titled(d, "Update Monitor Assets"), 2);
    ASSERT_NE(ui::open_count("UPDMONTR2"), ui::open_count("UPDMONTR3"));
    EXPECT_EQ(d.window_of_thread(ui::open_count("UPDMONTR2")).window()->def().font.face, "Arial");
    EXPECT_EQ(d.window_of_thread(ui::open_count("UPDMONTR3")).window()->def().font.face, "Times New Roman");
}

TEST_F(AssetLists, OnlyASupervisorDeletesAndTheSerialLocatorBlanksTheModel) {
    ASSERT_TRUE(add_row(FILEUSER, [] {
        USR->USERID = "CLERK";
        USR->SPRGRP = "0";
        USR->USRGRP3 = "1";
    }));
    workstation("ALPHA", 1, 1, 1, "KB-2", "Z");
    workstation("BRAVO", 2, 1, 1, "KA-1", "Z");
    workstation("CHARLIE", 3, 1, 1, "MA-1", "A");
    start();
    profile_calls("UPDWKSTAT2", true, 1);
    auto list = d.window("Update Workstation Profiles");
    list.choose(5, 4);  // "Serial ID"
    list.select_row(List, 3);
    list.key(List, 'K', 'k');
    EXPECT_EQ(list.cell(List, list.control(List).selected, 1), "BRAVO");

    USER_GROUP.USERID = "CLERK";
    list.key(List, rt::key::Delete);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.text, "Unauthorized Access");
    EXPECT_EQ(box.icon, rt::Icon::Information);
    EXPECT_EQ(list.rows(List), 3);
    USER_GROUP.USERID = "GONE";  // signed on, its user row deleted since
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(rt::button::Ok).text, "Unauthorized Access");
    EXPECT_EQ(list.rows(List), 3);
    USER_GROUP.USERID = "VLMAN";
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Confirm Delete");
    EXPECT_EQ(column(list, 1), "ALPHA CHARLIE");
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "SELECT COUNT(*) FROM FILEWKST WHERE WKSNAME='BRAVO'"), "0");
}

// Two customers' profile forms on two threads: the second form's button
// brings the first one's list forward with its own customer's assets; the
// first form's row is its own still when the list returns.
TEST_F(AssetLists, ASecondProfileHandsItsCustomerToTheOpenList) {
    workstation("ANN-1", 1, 1, 1);
    workstation("BOB-1", 2, 2, 1);
    workstation("BOB-2", 3, 2, 1);
    start();
    int first = -1;
    profile_calls("UPDWKSTAT2", true, 1, &first);
    auto list = d.window("Update Workstation Profiles");
    EXPECT_EQ(column(list, 1), "ANN-1");
    int second = -1;
    profile_calls("UPDWKSTAT2", true, 2, &second);
    EXPECT_EQ(second, 2);  // back at once
    EXPECT_EQ(windows_titled(d, "Update Workstation Profiles"), 1);
    EXPECT_EQ(column(list, 1), "BOB-1 BOB-2");
    list.press(10);  // Close
    EXPECT_EQ(first, 1);
}

// Two departments' asset profiles on two threads: the second's workstation
// button brings the first one's list forward with the second department's
// workstations and gives the second its control back at once; when the
// list closes, the first profile counts its own department still.
TEST_F(AssetLists, ASecondDepartmentsProfileHandsItsDepartmentToTheOpenList) {
    workstation("ACC-1", 1, 1, 1);
    workstation("BIL-1", 2, 2, 2);
    workstation("BIL-2", 3, 3, 2);
    for (std::int16_t dept : {1, 2})
        ASSERT_TRUE(add_row(FILEDPAS, [&] { DAS->DNUM = dept; }));
    start();
    auto profile = [this](std::int16_t dept) {
        auto run = vlmdespt::registry().find("FORMDPAS", "FORMDPAS");
        rt::start([run, dept] {
            DEPTNUM = dept;
            run();
        });
        d.run();
        return d.active();
    };
    constexpr int Workstations = 5, Count = 6, Close = 10;
    auto first = profile(1);
    first.press(Workstations);
    auto list = d.window("Update Workstation Profiles");
    EXPECT_EQ(column(list, 1), "ACC-1");
    auto second = profile(2);
    ASSERT_NE(second.window(), first.window());
    second.press(Workstations);
    EXPECT_EQ(windows_titled(d, "Update Workstation Profiles"), 1);
    EXPECT_EQ(d.active().window(), list.window());
    EXPECT_EQ(column(list, 1), "BIL-1 BIL-2");
    EXPECT_TRUE(second.usable());
    list.press(Close);
    std::string count = first.text(Count);
    count.erase(0, count.find_first_not_of(' '));
    EXPECT_EQ(count, "1");
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "SELECT DNUM, COUNTWKS FROM FILEDPAS ORDER BY DNUM"),
              "1/1 2/2");
}

}  // namespace
