// The asset profile print, reached from each form's print button as a
// person presses it; the printed job is read back through the page reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asset_forms/asset_forms.h"
#include "tests/assets/asset_procedures.h"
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
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/stand_in.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using Handle = rt::testing::WindowHandle;

using testsupport::RecordingPrinter;

// The page's rows joined by newlines, runs of blanks made one.
std::string flat(const testsupport::PageText& page) {
    std::string out;
    for (const std::string& row : page) {
        std::string r;
        // A blank is kept only after a character that isn't one, so leading blanks go and a run
        // shrinks to one: "  Cost:   $350.00" becomes "Cost: $350.00". The tests can then compare
        // text without knowing its columns.
        for (char c : row)
            if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
        out += r + "\n";
    }
    return out;
}

int software_lists = 0;
std::string software_of;

const services::Registry& registry() {
    static const services::Procedure software[] = {{"PRTCLNTSW", [] {
                                                        ++software_lists;
                                                        // Copied during the call, because the form has
                                                        // blanked CLIENTHLD by the time a test can look.
                                                        software_of = CLIENTHLD.str();
                                                    }}};
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        const auto built = testsupport::asset_procedures();
        for (const services::ByName& b : services::started_by_name())
            if (b.name != "PRTCLNTSW" && std::find(names.begin(), names.end(), b.name) == names.end() &&
                std::none_of(built.begin(), built.end(),
                             [&](const services::Procedure& p) { return p.name == b.name; }))
                names.push_back(b.name);
        return names;
    }();
    // The built procedures but the software list, which the stand-in replaces.
    static const std::vector<services::Procedure> built = [] {
        std::vector<services::Procedure> out;
        for (const services::Procedure& p : testsupport::asset_procedures())
            if (p.name != "PRTCLNTSW") out.push_back(p);
        return out;
    }();
    static const services::Registry r({built, software}, rest);
    return r;
}

// SetUp creates, opens and empties these tables and TearDown closes them; the register window also
// gets the list as the tables it holds. A table that a form under test needs belongs here.
const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEIVHW, &FILEDEPT, &FILECSDB, &FILECDEV, &FILEPRTR,
                                        &FILEMODM, &FILEDEVC, &FILEMNTR, &FILEWKST, &FILEHBAS, &FILEIPAD, &FILEINAS,
                                        &FILECSAS, &FILEDPAS, &FILECSPF, &FILECUST, &FILECCPU, &FILESWWK};

// What the shared test needs for one peripheral form: how to open it, which controls to press, and
// the heading and label its printed band must show.
struct Member {
    const rt::TableDecl* table;
    void (*form)();
    const char* title;
    const char* name_field;
    // Control numbers, which differ from form to form: the modem form prints with 33 and exits
    // with 32, the device form the other way round.
    int print, exit;
    const char* heading;
    const char* label;
};
const Member kMembers[] = {
    {&FILEMNTR, FORMMNTR, "Update Workstation Monitor Assets", "MTRNAME", 29, 30, "Monitor Assets Profile", "Monitor:"},
    {&FILEPRTR, FORMPRTR, "Update Printer Assets", "PRTNAME", 28, 30, "Printer Assets Profile", "Printer:"},
    {&FILEMODM, FORMMODM, "Update Modem Assets", "MODNAME", 33, 32, "Modem Assets Profile", "Modem:"},
    {&FILEDEVC, FORMDEVC, "Update Device Assets", "DEVNAME", 32, 33, "Device Assets Profile", "Device:"},
};

constexpr const char* kWksForm = "Update Workstations Assets";
constexpr int kWksProfile = 50, kWksExit = 52;

// Tables are compared by address, and one not named here counts as 7. The numbers must match the
// ATNUM values SetUp stores, since asset() builds the model name from them.
int model_type(const rt::TableDecl& d) {
    return &d == &FILEWKST ? 3 : &d == &FILEMNTR ? 4 : &d == &FILEPRTR ? 5 : &d == &FILEMODM ? 6 : 7;
}

class ProfilePrint : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes first, so the user and company set further down aren't cleared again.
        dict::clear_program_data();
        static const ri::Rule rules[] = {{&FILEWKST, ri::Delete::plain, WKS_NM_KEY, ri::Update::plain, WKS_NM_KEY}};
        ri::install_rules(rules);
        services::install(registry());
        software_lists = 0;
        software_of.clear();
        USER_GROUP.USERID = "BOSS";
        COMPNAME = "Harbour Office";
        for (const rt::TableDecl* d : kTables) {
            rt::Table& t = rt::table(*d);
            t.create();
            t.open();
            t.clear();
        }
        rt::Table& stp = rt::table(FILESTUP);
        stp.field(STP.COUNTAST).set(100);
        stp.add();
        // What the forms' lists offer, so nothing they show is blanked.
        rt::Table& ivhw = rt::table(FILEIVHW);
        // Stores Model 3 to Model 7, one for each type. A monitor, type 4, then carries Model 4,
        // which its form can find in this list.
        for (int type = 3; type <= 7; ++type) {
            ivhw.field(IHW.ITMNAME).set("Model " + std::to_string(type));
            ivhw.field(IHW.ATNUM).set(type);
            ivhw.add();
        }
        rt::Table& dep = rt::table(FILEDEPT);
        // Department 1 and the customer in it bear the names asset() writes into its records, so
        // the forms find those in their lists too.
        dep.field(DEP.DNUM).set(1);
        dep.field(DEP.DNAME).set("Finance");
        dep.add();
        rt::Table& cdb = rt::table(FILECSDB);
        cdb.field(CDB.CNUM).set(1);
        cdb.field(CDB.CNAME).set("Ada Moss");
        cdb.field(CDB.DNUM).set(1);
        cdb.add();
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) rt::table(*d).close();
    }

    // Stores one asset through the fields the tables share. Without a wksid the record has a blank
    // client id and so belongs to no discovered client.
    void asset(const rt::TableDecl& d, int id, const char* name_field, const char* name, const char* wksid = "") {
        rt::Table& t = rt::table(d);
        t.clear();
        t.field("ASSETID").set(id);
        t.field(name_field).set(name);
        t.field("MODEL").set("Model " + std::to_string(model_type(d)));
        t.field("MAKE").set("Acme Devices");
        t.field("SERIALID").set(std::string("S-") + name);
        t.field("COST").set(350.0);
        t.field("CUSTNAME").set("Ada Moss");
        t.field("DEPTNAME").set("Finance");
        t.field("WKSID").set(wksid);
        // Id 12 gives 10000001012, which the profile prints as 10. 0. 1. 12.
        if (d.field("IPADDRESS")) t.field("IPADDRESS").set(10000001000.0 + id);
        t.add();
        // A failed assertion leaves this helper only; the calling test goes on.
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }

    Handle open_register(const rt::TableDecl& table, void (*form)()) {
        standin::target = {&table, form};
        standin::held = kTables;
        if (!driver.has_window(standin::kRegister)) driver.start(standin::register_window);
        return driver.window(standin::kRegister);
    }
    // Opens a stored asset for change the way a person does, by number in the register, and
    // returns the form found under the title.
    Handle change(Handle& reg, const char* title, int asset) {
        reg.type(standin::kAssetId, std::to_string(asset));
        reg.press(standin::kChange);
        return driver.window(title);
    }

    // Members are destroyed in reverse order, so the driver goes first, while the workspace and
    // the printer it may still use exist.
    RecordingPrinter printer;
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
};

bool has(const std::string& page, const std::string& text) { return page.find(text) != std::string::npos; }

// Each form is opened twice: for a new record, where printing must be refused, then for a stored
// one, where it must give one job of one page.
TEST_F(ProfilePrint, EachPeripheralFormPrintsItsBandOnOnePageAndNothingWhileInserting) {
    int id = 11;
    for (const Member& m : kMembers) {
        SCOPED_TRACE(m.title);
        asset(*m.table, id, m.name_field, "HALL-1");
        auto reg = open_register(*m.table, m.form);
        reg.press(standin::kInsert);
        auto form = driver.window(m.title);
        // Taken just before the press, so earlier beeps don't count and the refusal shows as
        // exactly one more.
        const int beeps = driver.beeps();
        form.press(m.print);
        EXPECT_EQ(driver.beeps(), beeps + 1);
        EXPECT_TRUE(printer.jobs.empty());
        form.press(m.exit);
        // Leaving an unsaved new record brings up a question, which has to be answered before the
        // register can be used again.
        driver.answer_message(button::Yes);

        form = change(reg, m.title, id);
        form.press(m.print);
        // A message still waiting would mean the print stopped to ask something; its text is shown
        // with the failure.
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        ASSERT_EQ(printer.jobs.size(), 1u);
        ASSERT_EQ(printer.jobs.back().size(), 1u);
        const std::string page = flat(printer.jobs.back().front());
        // Checks date, company and heading as three lines in a row, so nothing may be printed
        // between them. The company is the COMPNAME from SetUp.
        EXPECT_TRUE(has(page, "01/05/26 09:00AM\nHarbour Office\n" + std::string(m.heading) + "\n")) << page;
        EXPECT_TRUE(has(page, "Asset #: " + std::to_string(id) + " Client ID:\n")) << page;
        EXPECT_TRUE(has(page, std::string(m.label) + " HALL-1 Install:\n")) << page;
        EXPECT_TRUE(has(page, "Cost: $350.00 Model: Model ")) << page;
        EXPECT_TRUE(has(page, "Internal #: Serial: S-HALL-1\n")) << page;  // number 0 blank
        // The address is checked for the other three forms only. Ids start at 11 with the monitor,
        // so the printer has 12 and must show 10. 0. 1. 12.
        if (m.table != &FILEMNTR) {
            EXPECT_TRUE(has(page, "IP Address: 10. 0. 1. " + std::to_string(id) + " Make: Acme Devices\n")) << page;
        }
        EXPECT_TRUE(driver.has_window(m.title));
        form.press(m.exit);
        // Emptied so that the next form's checks again start from no jobs and expect one.
        printer.jobs.clear();
        ++id;
    }
}

// Server and hub forms call the print the same way, with their record in
// the buffer.
TEST_F(ProfilePrint, ServersAndHubsPrintTheirBands) {
    // No record is stored: the fields go straight into the buffers, and ASTYHOLD picks the profile
    // before each call.
    driver.start([] {
        SVR->ASSETID = 5;
        SVR->SVRNAME = "SRV-1";
        SVR->CLOCK = 3200;
        SVR->IPADDRESS = 10000001000.0 + 5;
        ASTYHOLD = 1;
        PRTASPRF();
        HUB->ASSETID = 6;
        HUB->HUBNAME = "HUB-1";
        HUB->HUBCAP = 24;
        ASTYHOLD = 2;
        PRTASPRF();
        ASTYHOLD = 9;  // no such profile
        PRTASPRF();
    });
    // Three calls but two jobs: the type without a profile prints nothing.
    ASSERT_EQ(printer.jobs.size(), 2u);
    const std::string server = flat(printer.jobs[0].front()), hub = flat(printer.jobs[1].front());
    EXPECT_TRUE(has(server, "Server Assets Profile\n")) << server;
    EXPECT_TRUE(has(server, "Model: Clock: 3200 MHz\n")) << server;
    EXPECT_TRUE(has(server, "IP Address: 10. 0. 1. 5")) << server;
    EXPECT_TRUE(has(hub, "Hub Assets Profile\n")) << hub;
    EXPECT_TRUE(has(hub, "Serial: Ports: 24\n")) << hub;
}

// A discovered client: its workstation, then the peripherals whose client
// id is the workstation's exactly, then its software list unasked.
TEST_F(ProfilePrint, AClientPrintsItsPeripheralsThenItsSoftwareList) {
    // Only 21, 22 and 31 match the client id. Monitor 23 differs in case alone, 24 has a blank id,
    // and workstation 8 has an id no peripheral shares.
    asset(FILEWKST, 7, "WKSNAME", "PC-ADA", "CLIENT-1");
    asset(FILEWKST, 8, "WKSNAME", "PC-BEN", "NOBODY");
    asset(FILEMNTR, 21, "MTRNAME", "MON-A", "CLIENT-1");
    asset(FILEMNTR, 22, "MTRNAME", "MON-B", "CLIENT-1");
    asset(FILEMNTR, 23, "MTRNAME", "MON-C", "client-1");
    asset(FILEMNTR, 24, "MTRNAME", "MON-D");
    asset(FILEPRTR, 31, "PRTNAME", "PRT-A", "CLIENT-1");
    auto reg = open_register(FILEWKST, FORMWKST);
    auto form = change(reg, kWksForm, 7);
    form.press(kWksProfile);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    // With a client id the software list follows without the question that a workstation lacking
    // one brings up.
    EXPECT_FALSE(driver.has_window("Process Confirmation"));
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].size(), 1u);
    const std::string page = flat(printer.jobs[0][0]);
    EXPECT_TRUE(has(page, "Client Hardware Asset Report\nPC-ADA\nAsset #: 7 Client ID: CLIENT-1\nWorkstn: PC-ADA"))
        << page;
    // A text that isn't found gives npos, the largest value. The two comparisons together with the
    // check that p isn't npos therefore prove that all three are present and in this order.
    const auto a = page.find("Monitor: MON-A"), b = page.find("Monitor: MON-B"), p = page.find("Printer: PRT-A");
    EXPECT_LT(a, b);
    EXPECT_LT(b, p);
    EXPECT_NE(p, std::string::npos) << page;
    EXPECT_FALSE(has(page, "MON-C") || has(page, "MON-D")) << page;
    EXPECT_EQ(software_lists, 1);
    EXPECT_EQ(software_of, "PC-ADA");
    EXPECT_TRUE(driver.has_window(kWksForm));
    // The first form is closed before the register opens the second workstation.
    form.press(kWksExit);

    // A client id no peripheral carries: the workstation alone.
    form = change(reg, kWksForm, 8);
    form.press(kWksProfile);
    // Jobs and software lists add up over the test, so the second profile is job 1 and the count
    // below becomes 2.
    ASSERT_EQ(printer.jobs.size(), 2u);
    const std::string alone = flat(printer.jobs[1][0]);
    EXPECT_TRUE(has(alone, "Workstn: PC-BEN")) << alone;
    EXPECT_FALSE(has(alone, "Monitor:") || has(alone, "Printer:")) << alone;
    EXPECT_EQ(software_lists, 2);
}

// A workstation without client id: its block, then the question.
TEST_F(ProfilePrint, AWorkstationPrintsItsBlockThenAsksForTheSoftwareList) {
    asset(FILEWKST, 9, "WKSNAME", "PC-CY");
    auto reg = open_register(FILEWKST, FORMWKST);
    auto form = change(reg, kWksForm, 9);
    // Both answers are given in the same open form, so the second pass also shows that the first
    // left it usable.
    for (int answer : {6, 5}) {  // No, then Yes
        SCOPED_TRACE(answer);
        const int beeps = driver.beeps();
        form.press(kWksProfile);
        // Checked before the question is answered: the block is printed whatever the answer will
        // be.
        ASSERT_EQ(printer.jobs.size(), answer == 6 ? 1u : 2u);
        const std::string page = flat(printer.jobs.back().front());
        EXPECT_TRUE(has(page, "Workstation Assets Profile\nAsset #: 9 Client ID:\nWorkstn: PC-CY")) << page;
        auto question = driver.window("Process Confirmation");
        EXPECT_EQ(question.text(1), "Client Software Assets Report");
        EXPECT_EQ(question.text(2), "Do You Want to Print");
        EXPECT_EQ(question.text(3), "Press Yes to Continue or No to Cancel");
        // Still 0 in the second pass too, because the first was answered with No.
        EXPECT_EQ(software_lists, 0);
        question.press(answer);
        EXPECT_FALSE(driver.has_window("Process Confirmation"));
        // No beeps once and starts nothing; Yes starts the list without a beep.
        EXPECT_EQ(driver.beeps(), beeps + (answer == 6 ? 1 : 0));
        EXPECT_EQ(software_lists, answer == 6 ? 0 : 1);
        ASSERT_TRUE(driver.has_window(kWksForm));
        // After either answer the form must have reset the values it passed to the print, so
        // nothing carries over into the next one.
        EXPECT_EQ(ASIDHOLD, 0);
        EXPECT_EQ(int{ASTYHOLD}, 0);
        EXPECT_EQ(CLIENTID.str(), "");
        EXPECT_EQ(CLIENTHLD.str(), "");
    }
    // The name the list was called with, though CLIENTHLD itself is blank again by now.
    EXPECT_EQ(software_of, "PC-CY");
}

}  // namespace
