// System profiles driven from vlmsystm's "&Systems" menu as a person uses
// them: the list and its hold on OPN_FLAG1, the form's insert, counts, rename
// and delete on a fixture of one system with dependants of every kind. The
// system's sub-lists are fixtures here: one attaches rows to the system the
// form holds, one reads another system into the profile's buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "asset_forms/procedures.h"
#include "asset_forms/registers.h"
#include "asset_forms/systems.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/cascade.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "config/network_profiles.h"
#include "config/procedures.h"
#include "config/system_profiles.h"
#include "programs/vlmsystm/choices.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

// Drives the system, server and hub profile windows through the test driver on a scratch database.
// A fixture class seeds rows in SetUp, the test signs on with start() or start_as_user(), then
// presses controls by number and compares texts, message boxes and the rows that sql() reads back.
// NetworkProfiles adds server and hub assets to the base rows, and Registers adds rows that point
// at one hub. The program runs in the test's process, so globals such as OPN_FLAG1 and SYSNHOLD
// can be read and set directly, while another station is played by a separate peer process.
constexpr const char* kList = "System Profiles List";
constexpr const char* kForm = "Update System Profiles";
// The list and the form.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Close = 6;
// Control numbers of the form. A button that opens a sub-list is followed by its count, as 17 by
// 18 for the workstations, so renumbering the window's controls means changing these with it.
constexpr int Name = 2, Department = 4, OsName = 6, ServerCount = 14, HubCount = 16, Workstations = 17, Customers = 29,
              WorkstationCount = 18, PrinterCount = 20, ModemCount = 22, DeviceCount = 24, Save = 27, Exit = 28;
// The list's rows, in name order.
constexpr int Campus = 1, Payroll = 2;

// The fixture sub-lists: the workstation list attaches a server profile and
// a workstation's hub assignment to SYSNHOLD; the customer list reads
// system 2.
void attach_rows() {
    rt::Table& psv = rt::table(FILEPSVR);
    psv.clear();
    // Derived from the system so that attached rows stay clear of the seeded ones: for system 3
    // both rows get asset 903, and the assignment takes port 3 of hub 900.
    PSV->ASSETID = 900 + SYSNHOLD;
    PSV->SYSID = SYSNHOLD;
    psv.add();
    rt::Table& hba = rt::table(FILEHBAS);
    hba.clear();
    HBA->ASSETID = 900 + SYSNHOLD;
    HBA->HUBID = 900;
    HBA->HUBPORT = static_cast<std::uint8_t>(SYSNHOLD);
    HBA->DEVTYPE = "Workstation";
    HBA->SYSID = SYSNHOLD;
    hba.add();
}
// SYSID is set after the clear because it is the key value the get searches by. On return the
// shared buffer holds Campus, although the form that started this was opened on another system.
void read_other_system() {
    rt::Table& sys = rt::table(FILESYSM);
    sys.clear();
    SYS->SYSID = 2;
    sys.get(SYS_SYS_KEY);
}

// Builds the registry on the first call and hands out the same one afterwards. The statics depend
// on each other from top to bottom: the program's procedures without the two replaced here, those
// joined with the fixtures, the shared procedures, and finally placeholders for names found in
// none of them.
const services::Registry& registry() {
    static const services::Procedure fixtures[] = {{"UPDSYWKS", attach_rows}, {"UPDCSSYS2", read_other_system}};
    // The program's own procedures, the fixtures standing in for theirs.
    static const std::vector<services::Procedure> own = [] {
        std::vector<services::Procedure> p;
        // An entry bearing a fixture's name is dropped before the fixtures are joined in, so that
        // UPDSYWKS and UPDCSSYS2 can only mean the functions above.
        for (const services::Procedure& e : config::procedures())
            if (std::none_of(std::begin(fixtures), std::end(fixtures),
                             [&](const services::Procedure& f) { return f.name == e.name; }))
                p.push_back(e);
        return p;
    }();
    static const std::vector<services::Procedure> own_and_fixtures = services::joined({own, fixtures});
    static const std::vector<services::Procedure> shared =
        services::joined({services::procedures(), asset_forms::procedures(vlmsystm::Choices::kAssetForms)});
    // The registers of servers and hubs are the program's own, as vlmsystm's registry says.
    static constexpr std::string_view replaced[] = {"UPDSERVR", "UPDNHUBS"};
    static const std::vector<services::Procedure> tables = services::joined({own_and_fixtures, shared});
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        // Goes through the names that can be started and keeps those without a procedure in either
        // table, each one once.
        for (const services::ByName& n : services::started_by_name())
            if (std::none_of(tables.begin(), tables.end(),
                             [&](const services::Procedure& p) { return p.name == n.name; }) &&
                std::find(names.begin(), names.end(), n.name) == names.end())
                names.push_back(n.name);
        return names;
    }();
    static const services::Registry r(own_and_fixtures, {shared}, replaced, rest);
    return r;
}

// A refused row fails the test with the table's label and error text, but ASSERT returns from this
// helper only: the caller goes on with its next row.
void add(const rt::TableDecl& d, const std::function<void()>& fill) {
    ASSERT_TRUE(testsupport::add_row(d, fill)) << d.label() << ": " << rt::table_error_text();
}

void system(std::int16_t id, const char* name) {
    add(FILESYSM, [=] {
        SYS->SYSID = id;
        SYS->SYSNAME = name;
        SYS->OSNAME = "Unix";
    });
}

// A hub assignment of system `id` of device type `type`.
void assignment(std::int32_t asset, std::int16_t id, const char* type) {
    add(FILEHBAS, [=] {
        HBA->ASSETID = asset;
        HBA->HUBID = 1;
        // The port is the asset number in eight bits, so the seeded assets 1 to 8 each get a port
        // of their own on hub 1.
        HBA->HUBPORT = static_cast<std::uint8_t>(asset);
        HBA->DEVTYPE = type;
        HBA->SYSID = id;
        // The name is the same whatever the id. The row of system 2 therefore carries system 1's
        // name, which shows whether a rename or a delete goes by id or by name.
        HBA->SYSNAME = "Payroll Net";
    });
}

// Adds a call and a ticket under one number. Id 0 with a blank name is how the tests write one
// that belongs to no system.
void call(std::int32_t number, std::int16_t id, const char* name) {
    add(FILECSRV, [=] {
        CSR->CALLNUM = number;
        CSR->SYSID = id;
        CSR->SYSNAME = name;
    });
    add(FILECSPT, [=] {
        CSP->SUPNUM = number;
        CSP->SYSID = id;
        CSP->SYSNAME = name;
    });
}

// Seeding is in SetUp and signing on is in start(), so a test can alter the tables between the
// two. The workspace is declared before the driver and so is destroyed after it.
class SystemProfiles : public ::testing::Test {
protected:
    void SetUp() override {
        // Program data and window counts belong to the process, so what an earlier test left in
        // them is cleared before the seeding.
        dict::clear_program_data();
        ui::reset_open_counts();
        seed::first_run();
        for (const char* department : {"Library", "Finance"})
            add(FILEDEPT, [=] {
                // Library is added first but numbered 2, and Finance is numbered 1, so the order
                // of adding differs from the order by name or number.
                DEP->DNUM = department[0] == 'L' ? 2 : 1;
                DEP->DNAME = department;
            });
        system(1, "Payroll Net");
        system(2, "Campus");
        // System 1's dependants of every kind; system 2 has a hub and a workstation.
        assignment(1, 1, "Workstation");
        // Blanks after the type are ignored when devices are counted, but a blank in front or
        // lower case makes it another type. Of the four spellings, assets 1 and 2 count and assets
        // 3 and 4 do not.
        assignment(2, 1, "Workstation   ");
        assignment(3, 1, " Workstation");
        assignment(4, 1, "workstation");
        assignment(5, 1, "Printer");
        assignment(6, 1, "Modem");
        assignment(7, 1, "Device");
        assignment(8, 2, "Workstation");
        add(FILEPHUB, [] {
            PHB->ASSETID = 20;
            PHB->HUBNAME = "HUB-A";
            PHB->SYSID = 1;
            PHB->SYSNAME = "Payroll Net";
        });
        add(FILEPHUB, [] {
            PHB->ASSETID = 21;
            PHB->HUBNAME = "HUB-B";
            PHB->SYSID = 2;
            PHB->SYSNAME = "Campus";
        });
        for (int asset : {30, 31})
            add(FILEPSVR, [=] {
                PSV->ASSETID = asset;
                PSV->SVRNAME = "SRV-" + std::to_string(asset);
                PSV->SYSID = 1;
                PSV->SYSNAME = "Payroll Net";
            });
        add(FILECSPF, [] {
            CPF->CNAME = "Ada Moss";
            CPF->SYSID = 1;
            CPF->SYSNAME = "Payroll Net";
        });
        call(1, 1, "Payroll Net");
        call(2, 0, "");
        call(3, 2, "Campus");
        add(FILEWKST, [] {
            WKS->ASSETID = 40;
            WKS->WKSNAME = "PC-1";
            WKS->SYSID = 1;
            WKS->SYSNAME = "Payroll Net";
        });
        add(FILEPRTR, [] {
            PRT->ASSETID = 41;
            PRT->PRTNAME = "LASER-1";
            PRT->SYSID = 1;
            PRT->SYSNAME = "Payroll Net";
        });
        add(FILEMODM, [] {
            MOD->ASSETID = 42;
            MOD->MODNAME = "DIAL-1";
            MOD->SYSID = 1;
            MOD->SYSNAME = "Payroll Net";
        });
        add(FILEDEVC, [] {
            DEV->ASSETID = 43;
            DEV->DEVNAME = "SCAN-1";
            DEV->SYSID = 1;
            DEV->SYSNAME = "Payroll Net";
        });
    }

    // The program signed on, its procedures those of this test.
    void start() {
        // The order matters: the registry goes in after the program has started and signed on, so
        // the menu choices and buttons that follow resolve to this test's procedures.
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d);
        services::install(registry());
    }

    // Choosing the item while the list is open brings up no second one, so open() can call this
    // whether or not the list is still there.
    WindowHandle list() {
        d.window(vlmsystm::kFrameTitle).menu({"Systems", "System Profiles"});
        return d.window(kList);
    }

    // The returned handle is the form's. A message raised by a later press is left to the test to
    // answer.
    WindowHandle open(int row, int button) {
        auto l = list();
        l.select_row(List, row);
        l.press(button);
        return d.window(kForm);
    }

    // Reads the database file and not the program's buffers, so it shows what has been stored.
    std::string sql(const std::string& query) { return fixture::rows(ws.path() / "vlman.db", query); }

    // Every copy of a system's id and name, table by table.
    std::string copies() {
        // Rows come in the order they were added, since _rid sorts them, so two results can be
        // compared as plain text. FILEPHUB starts as "FILEPHUB: 1/Payroll Net 2/Campus", and an
        // empty table leaves only its name and colon.
        std::string out;
        for (const char* t : {"FILEHBAS", "FILEPHUB", "FILEPSVR", "FILECSPF", "FILECSRV", "FILECSPT", "FILEWKST",
                              "FILEPRTR", "FILEMODM", "FILEDEVC"})
            out +=
                std::string(t) + ": " + sql(std::string("SELECT SYSID, SYSNAME FROM ") + t + " ORDER BY _rid") + "\n";
        return out;
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

TEST_F(SystemProfiles, TheListOpensOnceAndNotWhileAnotherWindowHoldsTheFlag) {
    start();
    list();
    list();
    const std::vector<std::string> titles = d.titles();
    // The second choice neither opens another list nor raises the flag beyond 1; a flag counted up
    // twice would still be set after the single Close below.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), kList), 1);
    EXPECT_EQ(OPN_FLAG1, 1);
    d.window(kList).press(Close);
    EXPECT_EQ(OPN_FLAG1, 0);

    OPN_FLAG1 = 1;  // a hub-port assignment list is open
    d.window(vlmsystm::kFrameTitle).menu({"Systems", "System Profiles"});
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Please Complete Systems Update");
    EXPECT_FALSE(d.has_window(kList));
    // The refusal has to leave no trace: the open count stays 0 and the flag keeps the value its
    // holder gave it, so the list can open once the flag is free.
    EXPECT_EQ(ui::open_count("UPDSYSTM"), 0);
    EXPECT_EQ(OPN_FLAG1, 1);
    // Cleared by hand, as no window here owns it; with the flag still set the list below would be
    // refused again.
    OPN_FLAG1 = 0;
    EXPECT_EQ(list().cell(List, Payroll, 1), "Payroll Net");
}

TEST_F(SystemProfiles, CountsAreTheSystemsRowsAndTheExactDeviceTypes) {
    start();
    auto form = open(Payroll, Change);
    // Counts are shown right-aligned in six places, so a single digit has five blanks before it.
    EXPECT_EQ(form.text(ServerCount), "     2");
    EXPECT_EQ(form.text(HubCount), "     1");
    EXPECT_EQ(form.text(WorkstationCount), "     2");  // not " Workstation" nor "workstation"
    EXPECT_EQ(form.text(PrinterCount), "     1");
    EXPECT_EQ(form.text(ModemCount), "     1");
    EXPECT_EQ(form.text(DeviceCount), "     1");
    EXPECT_EQ(SYSNHOLD, 1);
    // Written into the stored profile at once, and only them.
    EXPECT_EQ(sql("SELECT COUNTSRV, COUNTHUB, COUNTWKS, COUNTPRT, COUNTMOD, COUNTDEV FROM FILESYSM WHERE SYSID = 1"),
              "2/1/2/1/1/1");
    form.press(Exit);
    // The counts written at opening are no change by the user, so Exit asks nothing.
    EXPECT_FALSE(d.pending());
}

TEST_F(SystemProfiles, ACountAbove32767IsHeldThere) {
    {
        // The 40000 rows are gathered as raw records and handed over in one go instead of being
        // added one at a time. The number lies above 32767, the highest value of a signed 16-bit
        // count, and the table is closed before the program starts.
        rt::Table& t = testsupport::opened(FILEHBAS);
        std::string records;
        for (int i = 0; i < 40000; ++i) {
            t.clear();
            HBA->ASSETID = 1000 + i;
            HBA->HUBID = 1000 + i;
            HBA->DEVTYPE = "Printer";
            HBA->SYSID = 2;
            // The length is given because a record is fixed-size data that may contain zero bytes;
            // appending it as a C string would cut it at the first one.
            records.append(t.record(), static_cast<std::size_t>(t.record_length()));
        }
        t.refill(records.data(), 40000);
        t.close();
    }
    start();
    auto form = open(Campus, Change);
    EXPECT_EQ(form.text(PrinterCount), " 32767");
    EXPECT_EQ(sql("SELECT COUNTPRT FROM FILESYSM WHERE SYSID = 2"), "32767");
    form.press(Exit);
}

TEST_F(SystemProfiles, AnInsertIsAddedAtOpeningAndCancelledWithWhatWasAttachedToIt) {
    start();
    auto form = open(Payroll, Insert);
    // The new row is stored before anything is typed: its id is one above the highest, 3 after 1
    // and 2, and its name is still blank.
    EXPECT_EQ(sql("SELECT SYSID, SYSNAME FROM FILESYSM WHERE SYSID = 3"), "3/");
    // The departments in name order.
    EXPECT_EQ(form.rows(Department), 2);

    // A name another profile has, in another case.
    form.type(Name, "PAYROLL NET");
    form.press(Save);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    // The name key ignores case, so "PAYROLL NET" meets the stored "Payroll Net". The form stays
    // open for another name.
    EXPECT_NE(box.text.find("System Name Key"), std::string::npos) << box.text;
    EXPECT_TRUE(d.has_window(kForm));

    // A device button warns, then opens its list all the same; once a
    // press: the focus coming to it says nothing.
    form.focus_on(Workstations);
    EXPECT_FALSE(d.pending());
    form.press(Workstations);
    box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Save Profile Before Adding Devices");
    // attach_rows has run and returned within the press. SYSNHOLD was 3, so one server row and one
    // workstation now hang on the new system, and the form has counted them afresh.
    EXPECT_EQ(form.text(ServerCount), "     1");
    EXPECT_EQ(form.text(WorkstationCount), "     1");
    // Two results written side by side: "11" is one row in each table and not eleven, and "00"
    // further down is none in either.
    EXPECT_EQ(
        sql("SELECT count(*) FROM FILEPSVR WHERE SYSID = 3") + sql("SELECT count(*) FROM FILEHBAS WHERE SYSID = 3"),
        "11");

    form.press(Exit);
    box = d.answer_message(b::No);  // warning 33
    EXPECT_EQ(box.title, "Update Cancelled");
    EXPECT_FALSE(d.has_window(kForm));
    // No leaves without saving, and since the profile was stored at opening it has to be taken out
    // again, together with the rows attached to it.
    EXPECT_EQ(sql("SELECT count(*) FROM FILESYSM WHERE SYSID = 3"), "0");
    EXPECT_EQ(
        sql("SELECT count(*) FROM FILEPSVR WHERE SYSID = 3") + sql("SELECT count(*) FROM FILEHBAS WHERE SYSID = 3"),
        "00");

    // The next new profile takes the id again, and nothing with it.
    auto again = open(Payroll, Insert);
    EXPECT_EQ(sql("SELECT SYSID FROM FILESYSM WHERE SYSID = 3"), "3");
    EXPECT_EQ(again.text(ServerCount), "     0");
    again.type(Name, "Lab Net");
    again.press(Save);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(sql("SELECT SYSID, SYSNAME, COUNTSRV FROM FILESYSM WHERE SYSID = 3"), "3/Lab Net/0");
}

TEST_F(SystemProfiles, TheFirstProfileIsOneAndAnEmptyDepartmentTableBlanksTheDepartment) {
    // Makes sure the fixture's two systems are there before the tables are emptied. Both are
    // closed afterwards, so the program opens them itself and finds them empty.
    ASSERT_TRUE(testsupport::opened(FILESYSM).records() == 2);
    testsupport::opened(FILESYSM).empty();
    testsupport::opened(FILEDEPT).empty();
    rt::table(FILESYSM).close();
    rt::table(FILEDEPT).close();
    start();
    auto l = list();
    l.press(Insert);
    auto form = d.window(kForm);
    // The query needs no condition: the new profile is the only row, and with none before it the
    // id is 1.
    EXPECT_EQ(sql("SELECT SYSID FROM FILESYSM"), "1");
    EXPECT_EQ(form.rows(Department), 0);
    EXPECT_EQ(form.text(Department), "");
    // Without a name Save refuses and keeps the form.
    form.press(Save);
    EXPECT_EQ(form.focus(), Name);
    EXPECT_TRUE(d.has_window(kForm));
    form.press(Exit);
    // With no name typed there is nothing to lose, so Exit removes the stored row without a
    // question, unlike the insert above where a name had been entered.
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(sql("SELECT count(*) FROM FILESYSM"), "0");
}

TEST_F(SystemProfiles, ARenameReachesTheTenTablesInOneSave) {
    start();
    auto form = open(Payroll, Change);
    form.type(Name, "Payroll Network Twenty-Five");
    form.press(Save);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window(kForm));
    // The new name has 27 characters. Seven of the ten tables keep the first 20, "Payroll Network
    // Twen"; FILECSPF, FILECSRV and FILECSPT hold it whole.
    const std::string cut = "1/Payroll Network Twen", whole = "1/Payroll Network Twenty-Five";
    // The seven assignments of system 1 are renamed whatever their device type. The eighth keeps
    // the old name because its id is 2, and the call and ticket with id 0 stay blank.
    EXPECT_EQ(copies(), "FILEHBAS: " + cut + " " + cut + " " + cut + " " + cut + " " + cut + " " + cut + " " + cut +
                            " 2/Payroll Net\n"
                            "FILEPHUB: " +
                            cut +
                            " 2/Campus\n"
                            "FILEPSVR: " +
                            cut + " " + cut +
                            "\n"
                            "FILECSPF: " +
                            whole +
                            "\n"
                            "FILECSRV: " +
                            whole +
                            " 0/ 2/Campus\n"
                            "FILECSPT: " +
                            whole +
                            " 0/ 2/Campus\n"
                            "FILEWKST: " +
                            cut + "\nFILEPRTR: " + cut + "\nFILEMODM: " + cut + "\nFILEDEVC: " + cut + "\n");
    EXPECT_EQ(sql("SELECT SYSNAME FROM FILESYSM WHERE SYSID = 1"), "Payroll Network Twenty-Five");
}

TEST_F(SystemProfiles, SaveWithoutAChangeRunsTheTenPassesAndCompletes) {
    start();
    auto form = open(Payroll, Change);
    const std::string before = copies();
    form.press(Save);
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(GLOBALRESPONSE, response::Completed);
    // Takes the last ten recorded steps as the passes of this save; steps recorded before them are
    // not looked at.
    const std::vector<std::string> passes(cascade::shown_steps().end() - 10, cascade::shown_steps().end());
    EXPECT_EQ(passes.front(), "Change Hub Assignments Database");
    EXPECT_EQ(passes.back(), "Change Device Assets Database");
    EXPECT_EQ(copies(), before);
}

TEST_F(SystemProfiles, EditsLeftWithNoAndASubListsOtherSystemChangeNothingStored) {
    start();
    auto form = open(Payroll, Change);
    form.type(OsName, "Plan Nine");
    form.activate();        // the form regains the focus: a count pass
    form.press(Customers);  // reads system 2 into the buffer
    // The sub-list left Campus in the shared buffer, yet the form still shows its own profile with
    // the unsaved edit, so neither the count pass nor the return from the sub-list may refill the
    // fields from storage.
    EXPECT_EQ(form.text(Name), "Payroll Net");
    EXPECT_EQ(form.text(OsName), "Plan Nine");
    form.press(Exit);
    EXPECT_EQ(d.answer_message(b::No).title, "Update Cancelled");
    EXPECT_EQ(sql("SELECT SYSID, SYSNAME, OSNAME FROM FILESYSM ORDER BY SYSID"), "1/Payroll Net/Unix 2/Campus/Unix");

    // Saved after the sub-list read another system: the form's profile is written.
    form = open(Payroll, Change);
    form.press(Customers);
    form.type(OsName, "Plan Nine");
    form.press(Save);
    EXPECT_FALSE(d.pending());
    // Only system 1 has the new value. A save that trusted the record last read would have written
    // over Campus.
    EXPECT_EQ(sql("SELECT SYSID, SYSNAME, OSNAME FROM FILESYSM ORDER BY SYSID"),
              "1/Payroll Net/Plan Nine 2/Campus/Unix");
}

TEST_F(SystemProfiles, AnotherStationsChangeRollsTheRenameBack) {
    start();
    auto form = open(Payroll, Change);
    const std::string before = copies();
    form.type(Name, "Ledger Net");
    // Another process changes the stored profile while the form is open. Its exit status is
    // asserted, since without that change the rest of the test would prove nothing.
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(SYS.SYSNAME, "Payroll Net", SYS.OSNAME, "Theirs")), 0);
    form.press(Save);
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_TRUE(d.has_window(kForm));
    // After the refusal the form shows the other station's value, and the typed name has reached
    // none of the ten tables.
    EXPECT_EQ(form.text(OsName), "Theirs");
    EXPECT_EQ(copies(), before);
    EXPECT_EQ(sql("SELECT SYSNAME, OSNAME FROM FILESYSM WHERE SYSID = 1"), "Payroll Net/Theirs");
}

// Another station's count write is not a change of the profile.
TEST_F(SystemProfiles, AnotherStationsCountWriteDoesNotRefuseTheSave) {
    start();
    auto form = open(Payroll, Change);
    ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(SYS.SYSNAME, "Payroll Net", SYS.COUNTSRV, "9")), 0);
    form.type(OsName, "Plan Nine");
    form.press(Save);
    EXPECT_FALSE(d.pending());
    // The other station's 9 gives way to 2, the number of the system's server rows: counts are
    // derived from the rows, so they take no part in the check for a changed record.
    EXPECT_EQ(sql("SELECT OSNAME, COUNTSRV FROM FILESYSM WHERE SYSID = 1"), "Plan Nine/2");
}

TEST_F(SystemProfiles, ADeletePurgesTheSystemsRowsAndUnlinksTheRest) {
    start();
    const std::string before = copies();
    auto l = list();
    l.select_row(List, Payroll);
    l.press(Delete);
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Confirm Delete");
    EXPECT_EQ(copies(), before);
    EXPECT_EQ(sql("SELECT count(*) FROM FILESYSM"), "2");

    l.press(Delete);
    d.answer_message(b::Ok);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(sql("SELECT SYSID FROM FILESYSM"), "2");
    // Rows that exist only for the system go: its assignments, hub, server and customer profiles.
    // Calls, tickets and the four kinds of device stay with id 0 and a blank name. FILECSRV shows
    // "0/" twice because call 2 had no system to begin with.
    EXPECT_EQ(copies(),
              "FILEHBAS: 2/Payroll Net\n"
              "FILEPHUB: 2/Campus\n"
              "FILEPSVR: \n"
              "FILECSPF: \n"
              "FILECSRV: 0/ 0/ 2/Campus\n"
              "FILECSPT: 0/ 0/ 2/Campus\n"
              "FILEWKST: 0/\nFILEPRTR: 0/\nFILEMODM: 0/\nFILEDEVC: 0/\n");
    EXPECT_EQ(l.rows(List), 1);
}

TEST_F(SystemProfiles, ADeleteThatCannotStartLeavesEverythingAndOffersTheRetry) {
    start();
    const std::string before = copies();
    auto l = list();
    l.select_row(List, Payroll);
    // A second process holds FILESYSM. Waiting for its "held" file makes sure that it has the
    // table before Delete is pressed; otherwise the delete might get in first.
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILESYSM", "4000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    l.press(Delete);
    d.answer_message(b::Ok);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Delete Operation Error");
    // The error comes first and the offer to try again second; No ends the attempt.
    EXPECT_EQ(d.answer_message(b::No).text,
              "An error was experienced deleting this record.  Do you want to try to save again?");
    // The peer has to be finished before the workspace it works in is taken down at the end of the
    // test.
    rifix::wait_peer(holder);
    EXPECT_EQ(copies(), before);
    EXPECT_EQ(sql("SELECT count(*) FROM FILESYSM"), "2");
}

// ---------------------------------------------------------------- servers and hubs of a system

constexpr const char* kServers = "Marlo/Velmora File Servers";
constexpr const char* kHubs = "Marlo/Velmora Network Hubs";
constexpr const char* kServerForm = "Update Server Profiles";
constexpr const char* kHubForm = "Update Network Hub Profiles";
constexpr int ServersButton = 13, HubsButton = 15;
// The same position that is Change on the system list is View on the server and hub lists.
constexpr int View = 3;
// On both forms Exit follows Save, 36 after 35 and 25 after 24, and the tests reach it as save +
// 1.
constexpr int ServerList = 2, ServerSave = 35, ServerExit = 36, HubList = 8, HubSave = 24;

// Adds assets that are in no system yet: servers 50 and 51 and hubs 60 to 62. HUB-X alone has an
// address, so the tests can tell a clash of addresses from a clash of asset ids and can show that
// blank addresses do not clash.
class NetworkProfiles : public SystemProfiles {
protected:
    void SetUp() override {
        SystemProfiles::SetUp();
        // The captures below are written as asset = asset because a structured binding cannot be
        // captured by its plain name before C++20.
        for (auto [asset, name] : {std::pair{50, "ALPHA"}, std::pair{51, "BRAVO"}})
            add(FILESRVR, [asset = asset, name = name] {
                SVR->ASSETID = asset;
                SVR->SVRNAME = name;
                SVR->MODEL = "Rack 4";
                SVR->SERIALID = name;
            });
        struct Hub {
            std::int32_t asset;
            const char* name;
            double ip;
        };
        for (Hub h : {Hub{60, "HUB-X", 167772161.0}, Hub{61, "HUB-Y", 0}, Hub{62, "HUB-Z", 0}})
            add(FILEHUBS, [=] {
                HUB->ASSETID = h.asset;
                HUB->HUBNAME = h.name;
                HUB->SERIALID = std::string("S") + h.name;
                HUB->IPADDRESS = h.ip;
                HUB->HUBCAP = 24;
            });
    }

    // The system's server (hub) list, from its profile form.
    WindowHandle sublist(int system, int button) {
        // The system's form stays open beneath the returned list, so its counts can be read once
        // the list is closed, and it has to be left separately.
        auto form = open(system, Change);
        form.press(button);
        return d.window(button == ServersButton ? kServers : kHubs);
    }

    // Insert on the list, the asset chosen, Save.
    void add_profile(WindowHandle& list, int item) {
        // The list's title decides which form and control numbers apply. A refusal by Save is left
        // on the screen for the caller to answer.
        const bool hubs = list.title() == kHubs;
        list.press(Insert);
        auto form = d.window(hubs ? kHubForm : kServerForm);
        form.choose(hubs ? HubList : ServerList, item);
        form.press(hubs ? HubSave : ServerSave);
    }

    // Back to the system list: the sub-list closed, the form left.
    void leave(WindowHandle& list) {
        list.press(Close);
        d.window(kForm).press(Exit);
        // The form asks only if it sees a change; No then leaves the stored profile as it is.
        if (d.pending()) d.answer_message(b::No);
    }
};

TEST_F(NetworkProfiles, AServerIsOnceInASystemAndMayBeInAnother) {
    start();
    auto servers = sublist(Payroll, ServersButton);
    // The two rows are the base fixture's assets 30 and 31.
    EXPECT_EQ(servers.rows(List), 2);
    add_profile(servers, 1);  // ALPHA
    EXPECT_FALSE(d.has_window(kServerForm));
    add_profile(servers, 1);
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("Asset Key"), std::string::npos) << box.text;
    d.window(kServerForm).press(ServerExit);
    if (d.pending()) d.answer_message(b::No);
    // Three and not four: the refused second ALPHA left no row behind.
    EXPECT_EQ(servers.rows(List), 3);
    servers.press(Close);
    EXPECT_EQ(d.window(kForm).text(ServerCount), "     3");
    d.window(kForm).press(Exit);

    auto campus = sublist(Campus, ServersButton);
    EXPECT_EQ(campus.rows(List), 0);
    add_profile(campus, 1);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(campus.rows(List), 1);
    EXPECT_EQ(campus.cell(List, 1, 1), "ALPHA");
    campus.press(Close);
    EXPECT_EQ(d.window(kForm).text(ServerCount), "     1");
    // The profile takes its model from the server's asset row and its name and id from the system
    // it was added to, so one server has a row in each.
    EXPECT_EQ(sql("SELECT SYSID, SYSNAME, MODEL FROM FILEPSVR WHERE ASSETID = 50 ORDER BY SYSID"),
              "1/Payroll Net/Rack 4 2/Campus/Rack 4");
}

TEST_F(NetworkProfiles, AHubIsInOneSystemOnly) {
    start();
    auto hubs = sublist(Payroll, HubsButton);
    add_profile(hubs, 1);  // HUB-X, with an address
    EXPECT_FALSE(d.pending());
    add_profile(hubs, 2);  // HUB-Y, without
    EXPECT_FALSE(d.pending());
    leave(hubs);

    struct Case {
        const char* what;
        const char* stored_ip;  // the existing profile's address, as stored
        const char* key;
    };
    // The stored address decides which key refuses. While it equals HUB-X's own 167772161 the
    // address key does; with 5 there the addresses differ and only the asset id clashes.
    for (const Case& c :
         {Case{"the same address", "167772161.0", "IP Address Key"}, Case{"another address", "5.0", "ID Key"}}) {
        SCOPED_TRACE(c.what);
        // Changed directly in the database while no hub window is open, as leave() closed the list
        // before.
        sql(std::string("UPDATE FILEPHUB SET IPADDRESS = ") + c.stored_ip + " WHERE ASSETID = 60");
        auto campus = sublist(Campus, HubsButton);
        add_profile(campus, 1);
        const auto box = d.answer_message(b::Ok);
        EXPECT_NE(box.text.find(c.key), std::string::npos) << box.text;
        d.window(kHubForm).press(25);
        if (d.pending()) d.answer_message(b::No);
        leave(campus);
    }
    // A second hub without an address, in another system.
    auto campus = sublist(Campus, HubsButton);
    // HUB-Y is already stored with address 0 in Payroll Net, so HUB-Z shows that 0 is not held to
    // be unique.
    add_profile(campus, 3);  // HUB-Z
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(sql("SELECT HUBNAME, SYSID, HUBCAP FROM FILEPHUB WHERE ASSETID >= 60 ORDER BY ASSETID"),
              "HUB-X/1/24 HUB-Y/1/24 HUB-Z/2/24");
}

TEST_F(SystemProfiles, WithoutServersOrHubsTheDropListIsEmptyAndSaveOnlyBeeps) {
    // Uses the base fixture, which has server and hub profiles but no FILESRVR or FILEHUBS rows,
    // so there is nothing to choose from.
    start();
    struct Case {
        int button;
        const char* list;
        const char* form;
        int drop_list, save;
    };
    for (const Case& c : {Case{ServersButton, kServers, kServerForm, ServerList, ServerSave},
                          Case{HubsButton, kHubs, kHubForm, HubList, HubSave}}) {
        SCOPED_TRACE(c.list);
        auto form = open(Payroll, Change);
        form.press(c.button);
        d.window(c.list).press(Insert);
        auto profile = d.window(c.form);
        EXPECT_EQ(profile.rows(c.drop_list), 0);
        EXPECT_EQ(profile.text(c.drop_list), "");
        // The driver's count keeps running, so the press is measured against the count just before
        // it.
        const int beeps = d.beeps();
        profile.press(c.save);
        EXPECT_EQ(d.beeps(), beeps + 1);
        EXPECT_TRUE(d.has_window(c.form));
        EXPECT_FALSE(d.pending());
        // Left as a person leaves it: the profile form, the list, the system's form.
        profile.press(c.save + 1);
        if (d.pending()) d.answer_message(rt::button::No);
        // Stops the test if the form is still open, since the closing presses and the next round
        // would otherwise go to windows beneath it.
        ASSERT_FALSE(d.has_window(c.form));
        d.window(c.list).press(Close);
        d.window(kForm).press(Exit);
        if (d.pending()) d.answer_message(rt::button::No);
    }
}

TEST_F(NetworkProfiles, ViewWritesNothingAndADeleteRecountsTheSystem) {
    start();
    struct Case {
        int button;
        const char* form;
        int save;
        std::int16_t* hold;
        std::int16_t rows;  // the system's
        const char* table;
        int count;
    };
    // Each case carries the address of the global that its list keeps its row count in. System 1
    // starts with two servers and one hub, so the hub case ends with none.
    for (const Case& c : {Case{ServersButton, kServerForm, ServerSave, &SRVNHOLD, 2, "FILEPSVR", ServerCount},
                          Case{HubsButton, kHubForm, HubSave, &HUBNHOLD, 1, "FILEPHUB", HubCount}}) {
        SCOPED_TRACE(c.table);
        const std::string before = sql(std::string("SELECT * FROM ") + c.table + " ORDER BY _rid");
        auto list = sublist(Payroll, c.button);
        list.select_row(List, 1);
        list.press(View);
        // Save on a form opened by View only closes it; the comparison below covers all columns of
        // the table.
        d.window(c.form).press(c.save);
        EXPECT_FALSE(d.has_window(c.form));
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(sql(std::string("SELECT * FROM ") + c.table + " ORDER BY _rid"), before);

        *c.hold = 0;
        // The count was set to 0 just before, so finding the true number after a cancelled delete
        // shows that it was worked out anew and not merely left alone.
        list.press(Delete);
        EXPECT_EQ(d.answer_message(b::Cancel).title, "Confirm Delete");
        EXPECT_EQ(*c.hold, c.rows);  // recounted all the same
        EXPECT_EQ(list.rows(List), c.rows);
        list.press(Delete);
        d.answer_message(b::Ok);
        EXPECT_EQ(*c.hold, c.rows - 1);
        EXPECT_EQ(list.rows(List), c.rows - 1);
        list.press(Close);
        // Only the open system's rows count.
        EXPECT_EQ(d.window(kForm).text(c.count), "     " + std::to_string(c.rows - 1));
        EXPECT_EQ(sql(std::string("SELECT count(*) FROM ") + c.table + " WHERE SYSID = 1"), std::to_string(c.rows - 1));
        d.window(kForm).press(Exit);
        if (d.pending()) d.answer_message(b::No);
    }
}

// The three profile reports from the frame's Reports menu, each to its preview.
TEST_F(SystemProfiles, EachReportStartsFromItsMenuEntry) {
    start();
    for (const char* entry : {"System Profile Report", "Server Profile Report", "Hub Profile Report"}) {
        SCOPED_TRACE(entry);
        d.window(vlmsystm::kFrameTitle).menu({"Reports", entry});
        // Allows the report up to a second of the driver's clock, in steps of 10 ms, and stops as
        // soon as the preview opens.
        for (int i = 0; i < 100 && !d.has_window("Report Preview"); ++i) d.advance(std::chrono::milliseconds(10));
        ASSERT_TRUE(d.has_window("Report Preview"));
        d.window("Report Preview").press(2);  // Exit
        EXPECT_FALSE(d.pending());
    }
}

// ---------------------------------------------------------------- the server and hub registers

constexpr const char* kServerRegister = "Update System Server Profiles";
constexpr const char* kHubRegister = "Update System Hub Profiles";
constexpr const char* kServerView = "System Server Profiles";
constexpr const char* kHubView = "Update System Hub Profiles";
// The two registers place their buttons differently: on the server list View is 2 and Insert 3, on
// the hub list Insert is 2 and View 3.
constexpr int RegisterView = 2, ServerInsert = 3, RegisterDelete = 4, HubInsert = 2, HubView = 3;
constexpr int HubExit = 22, HubSystems = 23, HubDevices = 24, ServerSystems = 33, ServerSoftware = 34;

// HUB-X is referred to from several tables and already belongs to Campus, so deleting or assigning
// it has effects to check. Its seeded profile has no address, which leaves the asset id as the key
// that can clash.
class Registers : public NetworkProfiles {
protected:
    void SetUp() override {
        NetworkProfiles::SetUp();
        // HUB-X's rows elsewhere: a profile, two ports, its registry entries.
        add(FILEPHUB, [] {
            PHB->ASSETID = 60;
            PHB->HUBNAME = "HUB-X";
            PHB->SYSID = 2;
        });
        for (int port : {1, 2})
            add(FILEHBAS, [=] {
                HBA->ASSETID = 70 + port;
                HBA->HUBID = 60;
                HBA->HUBPORT = static_cast<std::uint8_t>(port);
                HBA->SYSID = 2;
            });
        add(FILEIPAD, [] {
            IPA->IPADDRESS = 167772161.0;
            IPA->ASSETID = 60;
            IPA->DEVNAME = "HUB-X";
        });
        add(FILEINAS, [] {
            INA->INASSET = 9;
            INA->ASSETID = 60;
            INA->DEVNAME = "HUB-X";
        });
        for (const char* title : {"Backup Suite", "Mail Relay"})
            add(FILESWNT, [=] {
                // SRVID holds an asset id as text; "50" is ALPHA.
                SNT->SWNTNAME = title;
                SNT->SERIALID = title;
                SNT->SRVID = "50";
            });
    }

    // A user of this program without the supervisor flag, signed on.
    void start_as_user(bool in_user_table = true) {
        seed::user(7, "RITA", "Secret7", "Rita", " ");
        // The seeded user is read back by its key and only then changed, so the put keeps its
        // other fields. The table is closed before the program starts.
        rt::Table& u = testsupport::opened(FILEUSER);
        u.clear();
        USR->USERID = "RITA";
        u.get(USR_UN_KEY);
        USR->SYSGRP = "1";
        u.put();
        u.close();
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d, "RITA", "Secret7");
        services::install(registry());
        // The id is changed after a normal sign-on, so the program is running for somebody whom
        // FILEUSER has no row for.
        if (!in_user_table) USER_GROUP.USERID = "NOBODY";
    }

    WindowHandle open_register(const char* entry, const char* title) {
        d.window(vlmsystm::kFrameTitle).menu({"Systems", entry});
        return d.window(title);
    }

    // The hub list and its form have one title.
    long windows(const char* title) {
        // Needed because a search by title cannot tell the hub list from its form: a count of 2
        // means that both are open.
        const std::vector<std::string> t = d.titles();
        return std::count(t.begin(), t.end(), title);
    }

    std::string hub_rows() {
        // The five counts in one text: "1/1/2/1/1" as seeded, the 2 being the hub's ports, and
        // "0/0/0/0/0" when nothing is left of it.
        return sql("SELECT count(*) FROM FILEHUBS WHERE ASSETID = 60") + "/" +
               sql("SELECT count(*) FROM FILEPHUB WHERE ASSETID = 60") + "/" +
               sql("SELECT count(*) FROM FILEHBAS WHERE HUBID = 60") + "/" +
               sql("SELECT count(*) FROM FILEIPAD WHERE ASSETID = 60") + "/" +
               sql("SELECT count(*) FROM FILEINAS WHERE ASSETID = 60");
    }
};

// A pop-up menu's items as its text reads: disabled ones after a '~'.
std::string popup_text(const rt::testing::Shown& menu) {
    std::string out;
    for (const rt::PopupItem& i : menu.items) {
        if (!out.empty()) out += '|';
        out += (i.enabled ? "" : "~") + i.text;
    }
    return out;
}

// The key and the pop-up (the button is hidden): the same refusal, before any
// form opens.
void refused_three_ways(Driver& d, WindowHandle& list, long windows) {
    list.select_row(List, 1);
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(b::Ok).text, "Unauthorized Access");
    list.right_click_row(List, 1);
    d.answer_popup(3);
    EXPECT_EQ(d.answer_message(b::Ok).text, "Unauthorized Access");
    EXPECT_FALSE(d.has_window(kServerView));
    // The number includes the frame, so it is 2 with one register open and 3 with two; a form left
    // open would raise it.
    EXPECT_EQ(static_cast<long>(d.titles().size()), windows);
}

TEST_F(Registers, DeleteWithoutTheSupervisorFlagIsRefusedBeforeAnyForm) {
    start_as_user();
    auto servers = open_register("Server Profiles", kServerRegister);
    refused_three_ways(d, servers, 2);
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    refused_three_ways(d, hubs, 3);
    EXPECT_EQ(hub_rows(), "1/1/2/1/1");
}

TEST_F(Registers, AUserMissingFromTheUserTableIsRefusedTheSame) {
    start_as_user(false);
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    refused_three_ways(d, hubs, 2);
}

TEST_F(Registers, ASupervisorDeletesAHubWithWhatPointsAtItButNoServer) {
    start();
    auto servers = open_register("Server Profiles", kServerRegister);
    servers.select_row(List, 1);
    servers.key(List, rt::key::Delete);
    auto box = d.answer_message(b::Ok);
    // A supervisor is turned away too, with another message: servers are not deleted from this
    // list, whoever asks.
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_EQ(sql("SELECT count(*) FROM FILESRVR"), "2");

    auto hubs = open_register("Hubs Profiles", kHubRegister);
    hubs.select_row(List, 1);  // HUB-X
    hubs.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Confirm Delete");
    EXPECT_EQ(hub_rows(), "1/1/2/1/1");
    hubs.key(List, rt::key::Delete);
    d.answer_message(b::Ok);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(hub_rows(), "0/0/0/0/0");
    EXPECT_EQ(hubs.rows(List), 2);
    // The list has closed up, so the next hub by name now stands in the first row.
    EXPECT_EQ(hubs.cell(List, 1, 1), "HUB-Y");
}

TEST_F(Registers, AHubDeleteThatCannotTakeTheLockChangesNothingAndOffersTheRetry) {
    start();
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    hubs.select_row(List, 1);
    // Another process holds the hub table. The test waits for its "held" file, so the delete is
    // sure to meet the lock.
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILEHUBS", "4000"});
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    hubs.key(List, rt::key::Delete);
    d.answer_message(b::Ok);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Delete Operation Error");
    // No declines another attempt, and the hub and the rows that point at it are as before.
    EXPECT_EQ(d.answer_message(b::No).title, "Record Update Error");
    rifix::wait_peer(holder);
    EXPECT_EQ(hub_rows(), "1/1/2/1/1");
}

TEST_F(Registers, InsertShowsNoServerAndABlankHubThatAddsNothing) {
    start();
    auto servers = open_register("Server Profiles", kServerRegister);
    servers.key(List, rt::key::Insert);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
    EXPECT_FALSE(d.has_window(kServerView));

    auto hubs = open_register("Hubs Profiles", kHubRegister);
    hubs.key(List, rt::key::Insert);
    // Taken as the active window, because a search by title could return the list.
    auto form = d.active();
    EXPECT_EQ(windows(kHubView), 2);
    EXPECT_EQ(form.text(9), "");
    const int beeps = d.beeps();
    form.press(HubSystems);
    form.press(HubDevices);
    // One beep for each button: systems and devices cannot be attached to a hub that has not been
    // filled in, and neither press opens a window.
    EXPECT_EQ(d.beeps(), beeps + 2);
    EXPECT_EQ(d.titles().size(), 4u);  // the frame, two registers, the form
    form.press(HubExit);
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text, "Hub Profile is Incomplete");
    EXPECT_EQ(windows(kHubView), 1);
    EXPECT_EQ(sql("SELECT count(*) FROM FILEHUBS"), "3");
}

TEST_F(Registers, ExitNamesTheFirstIncompleteFieldAndStillCloses) {
    // The fixture's hubs have no model. It is filled in here so that the first gap is the one each
    // row is meant to show: the capacity of HUB-Y, control 16, and the serial of HUB-Z, control
    // 14.
    sql("UPDATE FILEHUBS SET MODEL = 'Switch' WHERE ASSETID IN (61, 62)");
    sql("UPDATE FILEHUBS SET HUBCAP = 0 WHERE ASSETID = 61");
    sql("UPDATE FILEHUBS SET SERIALID = '' WHERE ASSETID = 62");
    start();
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    for (auto [row, focus] : {std::pair{2, 16}, std::pair{3, 14}}) {
        hubs.select_row(List, row);
        hubs.press(HubView);
        auto form = d.active();
        form.press(HubExit);
        // The focus is read while the message is still open, as the form closes once it is
        // answered.
        EXPECT_EQ(form.focus(), focus);
        EXPECT_EQ(d.answer_message(b::Ok).text, "Hub Profile is Incomplete");
        EXPECT_EQ(windows(kHubView), 1);
    }
}

TEST_F(Registers, TheHubListWaitsForTheSystemProfilesList) {
    start();
    list();
    d.window(vlmsystm::kFrameTitle).menu({"Systems", "Hubs Profiles"});
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Please Complete Systems Update");
    EXPECT_FALSE(d.has_window(kHubRegister));
    // Closing the system list frees the flag that both lists check, so the hub list can open.
    d.window(kList).press(Close);
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    EXPECT_EQ(hubs.rows(List), 3);
}

TEST_F(Registers, AnEmptyListOffersInsertOnlyAndThePopUpPressesTheNamedButtons) {
    sql("DELETE FROM FILEHUBS");
    start();
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    EXPECT_TRUE(hubs.control(HubView).def.disabled);
    EXPECT_TRUE(hubs.control(RegisterDelete).def.disabled);
    // Row 0 is a click outside the rows, since the list is empty.
    hubs.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "&Insert|~&View|~&Delete");
    // Servers: Insert, View, Delete press buttons 3, 2 and 4.
    auto servers = open_register("Server Profiles", kServerRegister);
    servers.select_row(List, 1);
    servers.right_click_row(List, 1);
    EXPECT_EQ(popup_text(d.answer_popup(2)), "&Insert|&View|&Delete");
    EXPECT_TRUE(d.has_window(kServerView));
    // Leaves the view. On the form reached from a system's server list the same number is Save.
    d.window(kServerView).press(35);
    servers.right_click_row(List, 1);
    d.answer_popup(1);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
}

TEST_F(Registers, TheServerSoftwareListShowsEverythingOnceAndDeletesNothing) {
    start();
    auto servers = open_register("Server Profiles", kServerRegister);
    servers.select_row(List, 1);  // ALPHA
    servers.press(RegisterView);
    d.window(kServerView).press(ServerSoftware);
    auto software = d.window("Marlo/Velmora Network Software");
    EXPECT_EQ(software.rows(List), 2);
    d.window(kServerView).press(35);
    servers.select_row(List, 2);  // BRAVO
    servers.press(RegisterView);
    d.window(kServerView).press(ServerSoftware);
    const std::vector<std::string> titles = d.titles();
    // The software list opened for ALPHA is still up, so the press from BRAVO adds no second
    // window.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Marlo/Velmora Network Software"), 1);
    software.select_row(List, 1);
    software.key(List, rt::key::Delete);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(sql("SELECT count(*) FROM FILESWNT"), "2");
}

TEST_F(Registers, AServerIsAssignedToAnySystemAndAHubToOne) {
    start();
    auto servers = open_register("Server Profiles", kServerRegister);
    servers.select_row(List, 1);  // ALPHA
    servers.press(RegisterView);
    d.window(kServerView).press(ServerSystems);
    auto systems = d.window("System Profiles Assignment");
    // Cancel after choosing a system asks; No assigns nothing, Yes assigns.
    auto assign = [&](int system, int answer) {
        systems.press(2);  // &Assign
        auto form = d.window("Update System Profiles");
        form.choose(1, system);
        form.press(16);  // Cancel
        EXPECT_EQ(d.answer_message(answer).title, "Update Cancelled");
    };
    assign(1, b::No);
    EXPECT_EQ(sql("SELECT count(*) FROM FILEPSVR WHERE ASSETID = 50"), "0");
    assign(1, b::Yes);
    // The choices are in name order: 1 is Campus with id 2, and 2 is Payroll Net with id 1. Sorted
    // by id, the result reads "1 2".
    assign(2, b::Yes);
    EXPECT_EQ(sql("SELECT SYSID FROM FILEPSVR WHERE ASSETID = 50 ORDER BY SYSID"), "1 2");

    // Another server's press leaves this list with ALPHA.
    d.window(kServerView).press(35);
    servers.select_row(List, 2);
    servers.press(RegisterView);
    d.window(kServerView).press(ServerSystems);
    // ALPHA was put in two systems and BRAVO in none, so two rows mean that the open list was not
    // taken over by the second press.
    EXPECT_EQ(systems.rows(List), 2);
}

// A hub already in a system (HUB-X, in Campus) is refused by its asset id
// in another, and nothing is added.
TEST_F(Registers, AHubInOneSystemIsNotAssignedToASecond) {
    start();
    auto hubs = open_register("Hubs Profiles", kHubRegister);
    hubs.select_row(List, 1);  // HUB-X
    hubs.press(HubView);
    d.active().press(HubSystems);
    auto systems = d.window("System Profiles Assignment");
    EXPECT_EQ(systems.rows(List), 1);
    systems.press(2);  // &Assign
    auto form = d.window("Update System Profiles");
    form.choose(1, 2);  // Payroll Net
    form.press(14);     // OK
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    // HUB-X has an address but its seeded profile has none, so the address key lets the new row
    // pass and the asset id key refuses it.
    EXPECT_NE(box.text.find("ID Key"), std::string::npos) << box.text;
    EXPECT_TRUE(d.has_window("Update System Profiles"));
    EXPECT_EQ(sql("SELECT SYSID FROM FILEPHUB WHERE ASSETID = 60"), "2");
}

// A rename from a blank name would give every call and ticket without a
// system this one: those passes only show their text.
TEST(SystemCascades, ABlankOldNameLeavesCallsAndTicketsAlone) {
    const auto steps = systems::CASCADE_CHANGE(4, "Lab", "");
    ASSERT_EQ(steps.size(), 10u);
    // Steps are counted from 0, so 4 and 5 are the fifth and sixth of the ten passes, the places
    // FILECSRV and FILECSPT have in copies().
    EXPECT_TRUE(steps[4].idle);
    EXPECT_TRUE(steps[5].idle);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const cascade::Step& s) { return s.idle; }), 2);
    // With an old name to search for, the same pass does its work, so it is the blank that makes
    // it idle.
    EXPECT_FALSE(systems::CASCADE_CHANGE(4, "Lab", "Old")[4].idle);
}

}  // namespace
