// The systems and hub ports of an asset: the list UPDSYST2 opened as the
// asset forms open it (ASIDHOLD and ASTYHOLD set, a thread of its own), its
// form FORMSYS2 driven like a person, the tables read through a connection
// of their own (which also plays the other station).
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "asset_forms/asset_forms.h"
#include "asset_forms/registers.h"
#include "asset_forms/systems.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using rt::testing::WindowHandle;
// Controls of the list, numbered as the window numbers them; those of the form follow. The same
// number means different things in the two: 2 is Assign in the list and the hub list in the form.
constexpr int List = 1, Assign = 2, Change = 3, Delete = 4, Close = 6;
constexpr int Hub = 2, Port = 4, System = 7, HubCap = 9, InUse = 11, Ok = 13, Cancel = 15;
constexpr const char* kList = "System Profiles Assignment";
constexpr const char* kForm = "Update System Profiles";
// Asset kinds as ASTYHOLD carries them to the list, next to the asset id in ASIDHOLD.
constexpr std::uint8_t kWorkstation = 3, kPrinter = 4, kDevice = 6;

// SetUp creates and opens these tables and TearDown closes them; a table that a new test fills
// through the runtime belongs here too.
const rt::TableDecl* const kTables[] = {&FILEHBAS, &FILEPHUB, &FILEPSVR, &FILESYSM, &FILECSPF, &FILEWKST,
                                        &FILEPRTR, &FILEMODM, &FILEDEVC, &FILEHUBS,  &FILEUSER};

// Stores the record built in the table's fields, then clears them so that nothing carries over
// into the next one. The ASSERT leaves this helper alone, not its caller, so after a failed add
// the test runs on with the fields uncleared.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

// Gives each test the same small network: four systems, two hubs, two ports in use, two printers,
// a device and a workstation. The tests add assignments of their own, work the windows through the
// driver and check the result in the database.
class Systems : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        for (const rt::TableDecl* d : kTables) {
            rt::Table& t = rt::table(*d);
            t.create();
            t.open();
            t.clear();
        }
        rt::Table& sys = rt::table(FILESYSM);
        int n = 0;
        // Ids follow this order, 1 to 4, but the form lists systems by name. Its rows 1 to 4 are
        // therefore systems 3, 4, 1 and 2, which is why the tests choose one number and expect
        // another. The two long names differ only after their twentieth character.
        for (const char* name : {"CAMPUS NET", "LAB NET", "ADMINISTRATION NETWORK NORTH", "ADMINISTRATION NETWORK SOUTH"}) {
            SYS->SYSID = static_cast<std::int16_t>(++n);
            SYS->SYSNAME = name;
            add(sys);
        }
        // A hub whose asset id needs more than 16 bits, and one without ports.
        rt::Table& phb = rt::table(FILEPHUB);
        PHB->HUBNAME = "HUB-A";
        PHB->ASSETID = 40000;
        PHB->HUBCAP = 24;
        PHB->SYSID = 1;
        PHB->SYSNAME = "CAMPUS NET";
        PHB->IPADDRESS = 1;
        add(phb);
        PHB->HUBNAME = "HUB-Z";
        PHB->ASSETID = 41;
        PHB->HUBCAP = 0;
        PHB->SYSID = 2;
        PHB->SYSNAME = "LAB NET";
        PHB->IPADDRESS = 2;
        add(phb);
        // Ports 1 and 3 of HUB-A taken by other assets.
        assignment(901, "SCANNER-1", "Device", 1, "CAMPUS NET", 40000, "HUB-A", 1);
        // With ports 1 and 3 gone, HUB-A's capacity of 24 leaves 22 free ports: 2 and 4 to 24.
        assignment(902, "PRN-7", "Printer", 1, "CAMPUS NET", 40000, "HUB-A", 3);

        rt::Table& prt = rt::table(FILEPRTR);
        // Both printers have the same customer and department, so assigning each to one system
        // shows whether the customer's profile is written twice.
        for (auto [asset, name] : {std::pair{500, "PRN-1"}, std::pair{501, "PRN-2"}}) {
            PRT->ASSETID = asset;
            PRT->PRTNAME = name;
            PRT->SERIALID = name;
            PRT->MAKE = "Inkworks";
            PRT->MODEL = "Laser 9";
            PRT->IPADDRESS = 10000000000.0 + asset;
            PRT->CUSTID = 1;
            PRT->CUSTNAME = "Ada Moss";
            PRT->DEPTID = 2;
            PRT->DEPTNAME = "Finance";
            PRT->CMPNUM = static_cast<std::int16_t>(asset);
            add(prt);
        }
        rt::Table& dev = rt::table(FILEDEVC);
        // The device gets no customer; the test of a system without a hub relies on that to expect
        // no profile.
        DEV->ASSETID = 600;
        DEV->DEVNAME = "CAMERA-1";
        add(dev);
        rt::Table& wks = rt::table(FILEWKST);
        WKS->ASSETID = 700;
        WKS->WKSNAME = "PC-A";
        add(wks);
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) rt::table(*d).close();
    }

    // Stores an assignment directly, past the form and its checks. Without the last three
    // arguments the row has no hub, which is stored as hub id 0, an empty name and port 0. Callers
    // pass long system names already cut to 20 characters, as the form's own rows hold them.
    static void assignment(std::int32_t asset, const char* name, const char* type, int sysid, const char* sysname,
                           std::int32_t hub = 0, const char* hubname = "", int port = 0) {
        rt::Table& t = rt::table(FILEHBAS);
        t.clear();
        HBA->ASSETID = asset;
        HBA->DEVNAME = name;
        HBA->DEVTYPE = type;
        HBA->SYSID = static_cast<std::int16_t>(sysid);
        HBA->SYSNAME = sysname;
        HBA->HUBID = hub;
        HBA->HUBNAME = hubname;
        HBA->HUBPORT = static_cast<std::uint8_t>(port);
        add(t);
    }

    // The list as an asset form opens it.
    WindowHandle open_list(std::int32_t asset, std::uint8_t kind) {
        // The started procedure takes no arguments, so the asset and its kind must be in these
        // globals before the start.
        ASIDHOLD = asset;
        ASTYHOLD = kind;
        rt::start(UPDSYST2);
        driver.run();
        return driver.window(kList);
    }
    WindowHandle assign(WindowHandle& list) {
        list.press(Assign);
        return driver.window(kForm);
    }

    // Runs any statement, not just queries: tests also use it to insert and delete rows behind the
    // open windows and to create a trigger.
    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }
    // The asset's assignments as system/hub id/hub/port, in system order.
    std::string rows_of(std::int32_t asset) {
        return sql("SELECT SYSID, HUBID, HUBNAME, HUBPORT FROM FILEHBAS WHERE ASSETID = " + std::to_string(asset) +
                   " ORDER BY SYSID");
    }

    // Reads the rows behind one of the form's lists, with columns joined by a space and rows by a
    // comma: hubs 1 and 2 give "HUB-A CAMPUS NET,HUB-Z LAB NET".
    static std::string cells(WindowHandle& w, int control, int columns) {
        std::string s;
        const auto& rows = *w.control(control).def.rows;
        for (int r = 1; r <= rows.rows(); ++r) {
            if (!s.empty()) s += ',';
            for (int c = 1; c <= columns; ++c) s += (c > 1 ? " " : "") + rows.text(r, c);
        }
        return s;
    }
    // One column of the list window from top to bottom, rows joined by commas. Trailing spaces are
    // cut off so that the expected text need not repeat the column's padding.
    static std::string column(WindowHandle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) {
            std::string cell = w.cell(List, r, c);
            while (!cell.empty() && cell.back() == ' ') cell.pop_back();
            s += (r > 1 ? "," : "") + cell;
        }
        return s;
    }
    // Answers the message that is up and checks its text and title. The box must be answered
    // before the test can go on with the form behind it.
    void expect_box(const char* text, int answer = button::Ok) {
        auto box = driver.answer_message(answer);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.title, "Processing Error");
    }

    // Members are destroyed in reverse order, so the driver goes first, while the workspace
    // directory it ran in still exists.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

TEST_F(Systems, TheListShowsTheAssetsSystemsAndTheFormTheHubsPorts) {
    // Two rows for printer 500 and one for 501; the list opened for 500 must leave the last one
    // out.
    assignment(500, "PRN-1", "Printer", 2, "LAB NET");
    assignment(500, "PRN-1", "Printer", 3, "ADMINISTRATION NETWO");
    assignment(501, "PRN-2", "Printer", 4, "ADMINISTRATION NETWO");
    auto list = open_list(500, kPrinter);
    EXPECT_EQ(OPN_FLAG1, 1);
    EXPECT_EQ(ui::open_count("UPDSYST2"), 1);
    // Ordered by name, not by id: system 3 comes before system 2.
    EXPECT_EQ(column(list, 1), "ADMINISTRATION NETWO,LAB NET");
    EXPECT_TRUE(list.control(5).def.hidden);  // Select

    auto form = assign(list);
    EXPECT_EQ(form.text(14), "Record will be Added");
    EXPECT_EQ(cells(form, Hub, 2), "HUB-A CAMPUS NET,HUB-Z LAB NET");
    EXPECT_EQ(cells(form, System, 1),
              "ADMINISTRATION NETWORK NORTH,ADMINISTRATION NETWORK SOUTH,CAMPUS NET,LAB NET");
    // Choosing the hub fills three controls at once: its capacity, the ports still free and the
    // devices on the ports in use.
    form.choose(Hub, 1);
    EXPECT_EQ(form.text(HubCap), "  24");
    // Builds the expected ports as 2,4,5 and so on up to 24, leaving out 1 and 3, which SetUp
    // assigned.
    std::string free;
    for (int p = 2; p <= 24; ++p)
        if (p != 3) free += (free.empty() ? "" : ",") + std::to_string(p);
    EXPECT_EQ(cells(form, Port, 1), free);
    EXPECT_EQ(cells(form, InUse, 3), "1 SCANNER-1 Device,3 PRN-7 Printer");
    form.press(Cancel);
    driver.answer_message(button::No);  // the pick is left unsaved
    list.press(Close);
    EXPECT_EQ(OPN_FLAG1, 0);
    EXPECT_EQ(ui::open_count("UPDSYST2"), 0);
}

// The port typed or chosen is checked against the hub's capacity and its
// other devices; OK writes the asset's row and its customer's profile.
TEST_F(Systems, APortMustBeFreeAndWithinTheHub) {
    auto list = open_list(500, kPrinter);
    auto form = assign(list);
    form.choose(Hub, 1);
    // One past HUB-A's capacity of 24. The focus stays on the port, so the next value can be typed
    // at once.
    form.type(Port, "25");
    expect_box("Exceeds Port Availability");
    EXPECT_EQ(form.focus(), Port);
    form.type(Port, "3");
    expect_box("Hub Port Already Assigned");
    const int beeps = driver.beeps();
    // Refused with a beep and no message, unlike 25 and 3, so the beep count taken just before is
    // what shows the refusal.
    form.type(Port, "300");  // no port a hub has
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(form.focus(), Port);
    // The capacity itself is a valid port, the highest one.
    form.type(Port, "24");
    EXPECT_FALSE(driver.pending());
    form.press(Ok);
    EXPECT_FALSE(driver.has_window(kForm));
    // No system was chosen in the form: system 1 comes from the hub, whose own record names CAMPUS
    // NET.
    EXPECT_EQ(rows_of(500), "1/40000/HUB-A/24");
    // The form showed none of these values for entry; they are those of printer 500's record as
    // SetUp stored it, with its asset id as DEVID.
    EXPECT_EQ(sql("SELECT DEVID, DEVNAME, DEVTYPE, MAKE, MODEL, SYSNAME, CNUM, CNAME, DNUM, DNAME FROM FILEHBAS "
                  "WHERE ASSETID = 500"),
              "500/PRN-1/Printer/Inkworks/Laser 9/CAMPUS NET/1/Ada Moss/2/Finance");
    EXPECT_EQ(sql("SELECT CNUM, CNAME, DNUM, DNAME, SYSID, SYSNAME FROM FILECSPF"),
              "1/Ada Moss/2/Finance/1/CAMPUS NET");
    EXPECT_EQ(column(list, 1), "CAMPUS NET");
    EXPECT_EQ(column(list, 2), "HUB-A");

    // The same customer's second printer in the same system: no second profile.
    list.press(Close);
    // The first list had to be closed before this, because a second start does nothing while a
    // list is open.
    auto second = open_list(501, kPrinter);
    form = assign(second);
    form.choose(Hub, 1);
    form.type(Port, "2");
    form.press(Ok);
    EXPECT_EQ(rows_of(501), "1/40000/HUB-A/2");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSPF"), "1");
    // Assigned again to that system: warning 24, nothing written, the form open.
    form = assign(second);
    // Port 4 is free, so the port check passes and the duplicate of asset 501 in system 1 is what
    // stops the save.
    form.choose(Hub, 1);
    form.type(Port, "4");
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("System Assignment Key"), std::string::npos);
    EXPECT_TRUE(driver.has_window(kForm));
    EXPECT_EQ(rows_of(501), "1/40000/HUB-A/2");
}

// OK is pressed with nothing chosen, then with a hub that has no ports. Each time the form must
// refuse and stay open, and no row may be written.
TEST_F(Systems, AnAssignmentNeedsAHubWithAPortOrASystem) {
    auto list = open_list(500, kPrinter);
    auto form = assign(list);
    form.press(Ok);
    expect_box("System Assignment Incomplete");
    EXPECT_EQ(form.focus(), Hub);
    // HUB-Z brings a system, LAB NET, but a chosen hub also needs a port, so the assignment is
    // still incomplete.
    form.choose(Hub, 2);  // capacity 0: no port to offer
    EXPECT_EQ(form.control(Port).def.rows->rows(), 0);
    form.press(Ok);
    expect_box("System Assignment Incomplete");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHBAS WHERE ASSETID = 500"), "0");
    form.press(Cancel);
    driver.answer_message(button::No);
}

// An asset gone before OK: warning 35 naming its table, nothing written,
// the form closed unsaved.
TEST_F(Systems, AnAssetThatCannotBeReadIsNotAssigned) {
    // SetUp stores printers 500 and 501 only. The list and the form open for 502 all the same; the
    // missing record comes to light at OK, when the asset is read.
    auto list = open_list(502, kPrinter);
    auto form = assign(list);
    form.choose(System, 4);
    form.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("FILEPRTR"), std::string::npos) << box.text;
    EXPECT_FALSE(driver.pending());
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHBAS WHERE ASSETID = 502"), "0");
    EXPECT_EQ(list.rows(List), 0);
}

// Without a hub the system list gives the system; rows without a hub
// coexist, and an asset without a customer gets no profile.
TEST_F(Systems, ASystemWithoutAHub) {
    auto list = open_list(600, kDevice);
    // Rows 4 and 2 of the names are LAB NET and ADMINISTRATION NETWORK SOUTH, so systems 2 and 4
    // are stored. Both rows have hub 0 and port 0, which must not count as two devices on one
    // port.
    for (int system : {4, 2}) {
        auto form = assign(list);
        form.choose(System, system);
        form.press(Ok);
        EXPECT_FALSE(driver.has_window(kForm));
    }
    EXPECT_EQ(rows_of(600), "2/0//0 4/0//0");
    // The assignment keeps 20 characters of the system's name: "ADMINISTRATION NETWORK SOUTH"
    // becomes "ADMINISTRATION NETWO".
    EXPECT_EQ(sql("SELECT SYSNAME FROM FILEHBAS WHERE ASSETID = 600 ORDER BY SYSID"),
              "LAB NET ADMINISTRATION NETWO");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSPF"), "0");
    EXPECT_EQ(column(list, 1), "ADMINISTRATION NETWO,LAB NET");
}

// Another station takes the port between the look-up and OK, then frees it.
TEST_F(Systems, APortTakenMeanwhileIsReportedAndFreedAgainItIsTaken) {
    auto list = open_list(500, kPrinter);
    auto form = assign(list);
    form.choose(Hub, 1);
    form.type(Port, "5");
    EXPECT_FALSE(driver.pending());
    // Written after port 5 passed its check on entry, so only a second check at OK can find it
    // taken.
    sql("INSERT INTO FILEHBAS (_ver, ASSETID, DEVNAME, SYSID, SYSNAME, HUBID, HUBNAME, HUBPORT) "
        "VALUES (1, 903, 'MODEM-9', 1, 'CAMPUS NET', 40000, 'HUB-A', 5)");
    form.press(Ok);
    expect_box("Hub Port Already Assigned");
    EXPECT_TRUE(driver.has_window(kForm));
    EXPECT_EQ(form.focus(), Port);
    EXPECT_EQ(rows_of(500), "");
    // A refused save must leave no profile behind either, not just no assignment.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSPF"), "0");
    sql("DELETE FROM FILEHBAS WHERE ASSETID = 903");
    // Hub and port are still in the open form, so pressing OK again is enough once the port is
    // free.
    form.press(Ok);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(rows_of(500), "1/40000/HUB-A/5");
}

TEST_F(Systems, ChangeIsRefusedAndClosingAfterAPickAsks) {
    assignment(500, "PRN-1", "Printer", 2, "LAB NET");
    auto list = open_list(500, kPrinter);
    // Checks one refusal: the message appears, no form opens and the list is unchanged. It runs
    // after each of the three ways to ask for a change: the button, Ctrl+Enter and a double click.
    const auto refused = [&] {
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_FALSE(driver.has_window(kForm));
        EXPECT_EQ(column(list, 1), "LAB NET");
    };
    list.press(Change);
    refused();
    list.key(List, rt::key::CtrlEnter);
    refused();
    list.double_click_row(List, 1);
    refused();

    auto form = assign(list);
    // Any pick makes closing ask. The three answers are tried in turn: Cancel keeps the form open,
    // No closes it without a row, Yes saves.
    form.choose(System, 3);
    form.close();
    auto box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.text, "Do you want to save the changes to this record?");
    EXPECT_TRUE(driver.has_window(kForm));
    form.close();
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window(kForm));
    EXPECT_EQ(rows_of(500), "2/0//0");
    form = assign(list);
    form.choose(System, 3);
    form.close();
    driver.answer_message(button::Yes);  // saves as OK does
    EXPECT_FALSE(driver.has_window(kForm));
    // Row 3 by name is CAMPUS NET, whose id is 1, so the new row sorts ahead of the one for system
    // 2.
    EXPECT_EQ(rows_of(500), "1/0//0 2/0//0");  // the third system by name
}

// Delete takes the system of the selected row, also where two systems'
// names begin alike; the customer's profile stays.
TEST_F(Systems, DeleteRemovesTheAssetsRowForTheSelectedSystemOnly) {
    // Systems 3 and 4 share the stored name "ADMINISTRATION NETWO", so a delete that went by name
    // could take the wrong system or the row of asset 501.
    assignment(501, "PRN-2", "Printer", 4, "ADMINISTRATION NETWO");  // first of that name in the key
    assignment(500, "PRN-1", "Printer", 3, "ADMINISTRATION NETWO");
    assignment(500, "PRN-1", "Printer", 4, "ADMINISTRATION NETWO");
    sql("INSERT INTO FILECSPF (_ver, CNAME, SYSID, SYSNAME) VALUES (1, 'Ada Moss', 3, 'ADMINISTRATION NETWO')");
    auto list = open_list(500, kPrinter);
    ASSERT_EQ(list.rows(List), 2);
    list.select_row(List, 1);  // system 3
    list.press(Delete);
    EXPECT_FALSE(driver.pending());
    // The delete leaves the selected row's system id in this global; 3 shows that the first of the
    // two like-named rows was meant.
    EXPECT_EQ(SYSNHOLD, 3);
    EXPECT_EQ(rows_of(500), "4/0//0");
    EXPECT_EQ(rows_of(501), "4/0//0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILECSPF"), "1");
    EXPECT_EQ(list.rows(List), 1);

    // From here SQLite aborts each delete on the table, which brings up the error path: a message
    // naming the table, a cancelled response, and the row still both stored and listed.
    sql("CREATE TRIGGER held BEFORE DELETE ON FILEHBAS BEGIN SELECT RAISE(ABORT, 'row held'); END");
    list.press(Delete);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_NE(box.text.find("FILEHBAS"), std::string::npos);
    EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    EXPECT_EQ(rows_of(500), "4/0//0");
    EXPECT_EQ(list.rows(List), 1);
}

// While the list is open the hub register waits; a second asset form's
// button opens nothing and leaves the open list with its own asset.
TEST_F(Systems, OneListAtATimeAndTheHubRegisterWaitsForIt) {
    // OPN_FLAG1 is 1 while the list is open and 0 once it has closed; the hub register is tried in
    // both states.
    auto list = open_list(500, kPrinter);
    rt::start(UPDNHUBS);
    driver.run();
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "Please Complete Hub Assignment");
    EXPECT_FALSE(driver.has_window("Update Network Hub Assets"));

    // Overwrites the globals while the list is open, as another asset form would. The assignment
    // made next must still go to asset 500, so the list may not read them again.
    ASIDHOLD = 700;  // the workstation form's button
    ASTYHOLD = kWorkstation;
    rt::start(UPDSYST2);
    driver.run();
    // One title means that the second start opened no window beside the list.
    EXPECT_EQ(driver.titles().size(), 1u);
    auto form = assign(list);
    form.choose(System, 4);  // LAB NET
    form.press(Ok);
    EXPECT_EQ(rows_of(500), "2/0//0");
    EXPECT_EQ(rows_of(700), "");
    EXPECT_EQ(column(list, 1), "LAB NET");

    list.press(Close);
    EXPECT_EQ(OPN_FLAG1, 0);
    rt::start(UPDNHUBS);
    driver.run();
    EXPECT_TRUE(driver.has_window("Update Network Hub Assets"));
}

// "Assigned Systems" of a printer and of a device form opens that asset's
// list, which assigns that asset.
TEST_F(Systems, ThePrinterAndDeviceFormsOpenTheirAssetsList) {
    // Only UPDSYST2 is registered with its real procedure, since the forms' button has to reach
    // the list. The other names started by name become placeholders. All three objects are static
    // and so outlive the test body.
    static const services::Procedure lists[] = {{"UPDSYST2", UPDSYST2}};
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        for (const services::ByName& b : services::started_by_name())
            if (b.name != "UPDSYST2") names.push_back(b.name);
        return names;
    }();
    static const services::Registry registry({lists}, rest);
    services::install(registry);
    assignment(600, "CAMERA-1", "Device", 2, "LAB NET");
    // One form to try: how to read its record, then the numbers of its "Assigned Systems" and
    // closing buttons and the device type its assignments must carry.
    struct Caller {
        void (*form)();
        const rt::TableDecl* table;
        rt::Key key;
        std::int32_t asset;
        const char* title;
        int button, exit;
        const char* type;
    };
    for (const Caller& c : {Caller{FORMPRTR, &FILEPRTR, PRT_AS_KEY, 500, "Update Printer Assets", 27, 30, "Printer"},
                            Caller{FORMDEVC, &FILEDEVC, DEV_AS_KEY, 600, "Update Device Assets", 31, 33, "Device"}}) {
        SCOPED_TRACE(c.title);
        // Stands in for the register: reads the record by asset id, sets the request to Change and
        // calls the form. The caller is captured by value, so the procedure has its own copy.
        driver.start([c] {
            rt::Table& t = rt::table(*c.table);
            t.clear();
            rt::field(c.table == &FILEPRTR ? PRT.ASSETID : DEV.ASSETID).set(c.asset);
            t.get(c.key);
            GLOBALREQUEST = request::Change;
            c.form();
        });
        auto form = driver.window(c.title);
        form.press(c.button);
        auto list = driver.window(kList);
        // Device 600 was given LAB NET above and printer 500 nothing, so a list opened for the
        // wrong asset would show in the row count.
        EXPECT_EQ(list.rows(List), c.asset == 600 ? 1 : 0);
        auto pick = assign(list);
        pick.choose(System, 1);  // ADMINISTRATION NETWORK NORTH
        pick.press(Ok);
        // The first name in the form's list is system 3. The type found there shows that the form
        // passed on its own kind as well as its asset id.
        EXPECT_EQ(sql("SELECT DEVTYPE FROM FILEHBAS WHERE SYSID = 3 AND ASSETID = " + std::to_string(c.asset)), c.type);
        list.press(Close);
        form.press(c.exit);
        // The question is answered only if it comes up, so the test holds whether or not the form
        // asks on closing.
        if (driver.pending()) driver.answer_message(button::Yes);  // the form's own closing question
        EXPECT_FALSE(driver.has_window(c.title));
    }
}

}  // namespace
