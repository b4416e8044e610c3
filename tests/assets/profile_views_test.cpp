// The asset profile view forms and a workstation's peripheral lists, driven
// as a person does: the lists opened from the workstation view's buttons,
// the forms called as the lists call them. The tables are read back through
// a connection of their own; another station is a separate process.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "asset_forms/profile_views.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/steps/asset_steps.h"
#include "common/steps/asset_tables.h"
#include "common/ui/browse.h"
#include "programs/vlmadmin/choices.h"
#include "programs/vlmasset/choices.h"
#include "programs/vlmasset/ri_rules.h"
#include "programs/vlmdespt/choices.h"
#include "programs/vlmservc/choices.h"
#include "programs/vlmsystm/choices.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/asset_procedures.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
using asset_forms::ViewKind;
using Handle = rt::testing::WindowHandle;

// The workstation view's buttons.
constexpr int Monitors = 1, Modems = 2, Printers = 3, Devices = 4, Software = 5, Systems = 6, HwMessages = 7,
              SwMessages = 8, Save = 9, Exit = 10;
// The peripheral lists' controls.
constexpr int List = 1, Insert = 2, View = 3, Delete = 4;
constexpr const char* kView = "View Workstation Profile";

// Packs the four parts as decimal groups of three digits: ip(10, 0, 0, 7) gives 10000000007. That
// is too large for a 32-bit int, so the factors are doubles; a double still holds the result
// exactly.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

// Joins the items in menu order with a bar between them and a tilde before each disabled one, so
// one string comparison checks texts, order and enabled state together, as in
// "&Insert|~&View|~&Delete".
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) s += (s.empty() ? "" : "|") + std::string(item.enabled ? "" : "~") + item.text;
    return s;
}

// The program's procedures; what they start beyond them stands in.
const services::Registry& registry() {
    // Built once, on the first call. A registry without placeholders is asked first which names it
    // can resolve, and only the names it can't resolve go into the list.
    static const std::vector<services::Placeholder> names = [] {
        std::vector<services::Placeholder> n;
        const services::Registry known({services::procedures(), testsupport::asset_procedures()}, {});
        // The find keeps a name that is listed more than once from being added twice.
        for (const services::ByName& b : services::started_by_name())
            if (!known.resolves(b.name) && std::find(n.begin(), n.end(), b.name) == n.end()) n.push_back(b.name);
        return n;
    }();
    // Static, so the reference handed to services::install stays good for every later test in the
    // process.
    static const services::Registry r({services::procedures(), testsupport::asset_procedures()}, names);
    return r;
}

// Writes the row the caller has put into the table's buffer. The clear afterwards keeps its fields
// from leaking into the next row. ASSERT_EQ returns from this helper only: a failed add marks the
// test as failed, but the caller runs on with the buffer uncleared.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << t.decl().label() << ": " << rt::table_error_text();
    t.clear();
}

// SetUp takes one use of each of these and TearDown releases one of each, so both must go through
// the same list. A table that a new test fills or has a form read belongs here as well.
const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEWKST, &FILEMNTR, &FILEMODM, &FILEPRTR, &FILEDEVC,
                                        &FILESWWK, &FILEHBAS, &FILEIPAD, &FILEINAS, &FILEERHW, &FILEERSW};

class ProfileViews : public ::testing::Test {
protected:
    // Program data, open counts, rules and the service registry outlive a single test, so they are
    // reset or installed again before any table is taken into use.
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        ri::install_rules(vlmasset::ri_rules());
        services::install(registry());
        // Held open as a frame holds them: the procedures' own uses reopen nothing.
        for (const rt::TableDecl* t : kTables) services::take_use(*t);
        // Signs on as BOSS for every test. The two user rows differ only in SPRGRP, and a test
        // changes sides by assigning CLERK or BOSS to USER_GROUP.USERID.
        USER_GROUP.USERID = "BOSS";
        rt::Table& u = rt::table(FILEUSER);
        for (auto [id, flag] : {std::pair{"BOSS", "1"}, std::pair{"CLERK", "0"}}) {
            USR->USERID = id;
            USR->SPRGRP = flag;
            add(u);
        }
        rt::Table& stp = rt::table(FILESTUP);
        STP->CMPNAME = "Harbour Office";
        add(stp);
    }

    // Runs before the fixture's members are destroyed, so the tables are let go while the
    // temporary workspace still exists.
    void TearDown() override {
        for (const rt::TableDecl* t : kTables) services::release_use(*t);
    }

    // A workstation with its registry entries, a hub port and a software row.
    void workstation(int asset, const char* name, const char* sysname, const char* wksid, double address, int inasset) {
        rt::Table& w = rt::table(FILEWKST);
        WKS->ASSETID = asset;
        WKS->WKSNAME = name;
        WKS->SYSNAME = sysname;
        WKS->WKSID = wksid;
        WKS->MODEL = "Desk 200";
        WKS->SERIALID = std::string("S-") + name;
        WKS->IPADDRESS = address;
        WKS->INASSET = inasset;
        // Customer 1 and department 3 are the numbers that the button test later expects to find
        // in CUSTNUM and DEPTNUM.
        WKS->CUSTNAME = "Ada Moss";
        WKS->CUSTID = 1;
        WKS->DEPTNAME = "Finance";
        WKS->DEPTID = 3;
        add(w);
        registries(asset, name, address, inasset);
        // The software row carries both the workstation's name and its client id, and its own name
        // ends in the workstation's, so a test can tell whose row it sees.
        rt::Table& s = rt::table(FILESWWK);
        SWK->SWWKNAME = std::string("Editor of ") + name;
        SWK->WKSNAME = name;
        SWK->WKSID = wksid;
        add(s);
    }
    // Gives one asset its registry rows. An address of 0 means the asset has none, and no FILEIPAD
    // row is written; the FILEINAS and FILEHBAS rows are written in either case.
    static void registries(int asset, const char* name, double address, int inasset) {
        if (address != 0) {
            rt::Table& r = rt::table(FILEIPAD);
            IPA->IPADDRESS = address;
            IPA->ASSETID = asset;
            IPA->DEVNAME = name;
            add(r);
        }
        rt::Table& n = rt::table(FILEINAS);
        INA->INASSET = inasset;
        INA->ASSETID = asset;
        INA->DEVNAME = name;
        add(n);
        rt::Table& h = rt::table(FILEHBAS);
        HBA->ASSETID = asset;
        HBA->SYSID = 1;
        // The hub id is simply the asset id, so that with the fixed port 1 two assets never claim
        // the same hub port.
        HBA->HUBID = asset;
        HBA->HUBPORT = 1;
        HBA->DEVNAME = name;
        add(h);
    }
    // One peripheral of each kind for the client id, numbered from `asset`.
    static void peripherals(int asset, const std::string& wksid, const std::string& tag) {
        rt::Table& m = rt::table(FILEMNTR);
        MTR->ASSETID = asset;
        MTR->MTRNAME = "MT-" + tag;
        MTR->SERIALID = "M-" + tag;
        MTR->WKSID = wksid;
        add(m);
        rt::Table& o = rt::table(FILEMODM);
        // The monitor takes the number passed in, the modem the next, then the printer and the
        // device: peripherals(100, ...) makes 100, 101, 102 and 103. Calls in one test must
        // therefore lie at least four apart.
        MOD->ASSETID = asset + 1;
        MOD->MODNAME = "MD-" + tag;
        MOD->SERIALID = "D-" + tag;
        MOD->WKSID = wksid;
        add(o);
        rt::Table& p = rt::table(FILEPRTR);
        PRT->ASSETID = asset + 2;
        PRT->PRTNAME = "LP-" + tag;
        PRT->SERIALID = "P-" + tag;
        PRT->WKSID = wksid;
        add(p);
        rt::Table& d = rt::table(FILEDEVC);
        DEV->ASSETID = asset + 3;
        DEV->DEVNAME = "DV-" + tag;
        DEV->SERIALID = "V-" + tag;
        DEV->WKSID = wksid;
        add(d);
    }
    // One hardware and one software upload message, tied to a workstation by the client id alone.
    static void messages(const std::string& wksid, const std::string& tag) {
        rt::Table& h = rt::table(FILEERHW);
        EHW->WKSID = wksid;
        EHW->MAKE = "HW-" + tag;
        add(h);
        rt::Table& s = rt::table(FILEERSW);
        ESW->WKSID = wksid;
        ESW->SWWKNAME = "SW-" + tag;
        add(s);
    }

    // The view of workstation `name`, called as a list calls it; `beside`
    // starts it on a thread of its own while other windows stay open.
    Handle view(const char* name, int request = request::Change, bool beside = false) {
        // A copy, because the procedure may run on another thread and must not depend on the
        // caller's pointer.
        const std::string n = name;
        auto procedure = [this, n, request] {
            // Does the calling list's part: the row is fetched by its name key and the request set
            // before the form is called, since the form takes both from shared state and not as
            // arguments.
            rt::Table& w = rt::table(FILEWKST);
            w.clear();
            WKS->WKSNAME = n;
            w.get(WKS_NM_KEY);
            GLOBALREQUEST = request;
            FORMWKST1();
            // Copied as soon as the form returns, before another procedure can overwrite the
            // global. With two views open, the one that returns last decides what the test sees
            // here.
            response = GLOBALRESPONSE;
        };
        if (beside) {
            rt::start(procedure);
            driver.run();
            // Two views bear the same title, so a lookup by title could find the older one; the
            // window just started is the active one.
            return driver.active();
        }
        driver.start(procedure);
        // An empty handle comes back when no view is up after the start.
        return driver.has_window(kView) ? driver.window(kView) : Handle();
    }
    // A peripheral's view form, with the row of asset id `asset` in the buffer.
    void call(ViewKind kind, int asset, int request,
              const asset_forms::Choices& choices = vlmasset::Choices::kAssetForms) {
        // The choices are captured by reference and must outlive the form. The callers pass the
        // programs' kAssetForms objects, which do; a temporary would not.
        driver.start([this, kind, asset, request, &choices] {
            // Picks the asset id key for the kind; whatever is not one of the four peripherals
            // falls through to the workstation key.
            const rt::Key key = kind == ViewKind::Printer   ? PRT_AS_KEY
                                : kind == ViewKind::Modem   ? MOD_AS_KEY
                                : kind == ViewKind::Device  ? DEV_AS_KEY
                                : kind == ViewKind::Monitor ? MTR_AS_KEY
                                                            : WKS_AS_KEY;
            // The key names its own table, and asset_fields finds that table's ASSETID, so the
            // same lines load any of the five kinds. The id must be set after the clear and before
            // the get, which reads by it.
            rt::Table& tb = rt::table(*key.table);
            tb.clear();
            rt::field(steps::asset_fields(*key.table).ASSETID).set(std::int64_t{asset});
            tb.get(key);
            GLOBALREQUEST = request;
            asset_forms::run_view_form(kind, choices);
            response = GLOBALRESPONSE;
        });
    }
    // A peripheral list opened as the workstation forms open it.
    Handle open_list(void (*list)(), const char* client, const char* title) {
        const std::string id = client;
        // The client id is set inside the started procedure, directly before the list is called,
        // because the list takes it from the shared CLIENTID.
        driver.start([list, id] {
            CLIENTID = id;
            list();
        });
        return driver.window(title);
    }
    // Joins one column's cells from top to bottom with commas, so a comparison covers the number
    // of rows and their order as well as the texts. An empty list gives an empty string.
    static std::string column(Handle& w, int c = 1) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : ",") + w.cell(List, r, c);
        return s;
    }

    std::string sql(const std::string& query) {
        return fixture::rows(ws.path() / "vlman.db", query);
    }

    // Declared before the driver, so the workspace is created first and removed last.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    // The answer of the form that returned last; -1 until one has.
    std::int32_t response = -1;
};

// ---- the workstation view's buttons ---------------------------------------

TEST_F(ProfileViews, ADiscoveredWorkstationOpensEachListWithOnlyItsOwnRows) {
    workstation(7, "PC-D", "DISCOVER", "CL-1", ip(10, 0, 0, 7), 70);
    // The second workstation has a full set of rows too, so a list that ignored the client id
    // would show an extra row and fail.
    workstation(8, "PC-X", "DISCOVER", "CL-2", ip(10, 0, 0, 8), 80);
    peripherals(100, "CL-1", "1");
    peripherals(200, "CL-2", "2");
    messages("CL-1", "1");
    messages("CL-2", "2");
    auto form = view("PC-D");
    struct Case {
        int button;
        const char* title;
        const char* shown;
    };
    for (const Case& c :
         {Case{Monitors, "Update Monitor Assets", "MT-1"}, Case{Modems, "Update Modem Profiles", "MD-1"},
          Case{Printers, "Update Printer Profiles", "LP-1"}, Case{Devices, "Update Device Profiles", "DV-1"},
          Case{Software, "Browse Client Software Information", "Office"},
          Case{HwMessages, "Asset Discovery Hardware Upload Messages", "HW-1"},
          Case{SwMessages, "Asset Discovery Software Upload Messages", "SW-1"}}) {
        SCOPED_TRACE(c.title);
        // The same view serves all the cases: each list has to be closed again before the next
        // button can be pressed, which is what the usable() check at the end of the loop confirms.
        form.press(c.button);
        auto list = driver.window(c.title);
        // The button hands the list its context through these globals: the client id in CLIENTID,
        // the workstation's name in CLIENTHLD, and the customer and department numbers.
        EXPECT_EQ(CLIENTID.str(), "CL-1");
        EXPECT_EQ(CLIENTHLD.str(), "PC-D");
        EXPECT_EQ(CUSTNUM, 1);
        EXPECT_EQ(DEPTNUM, 3);
        if (c.button == Software) {
            // The software row is told by its name in the second column, where the other lists
            // show theirs in the first.
            EXPECT_EQ(list.rows(List), 1);
            EXPECT_EQ(list.cell(List, 1, 2), "Editor of PC-D");
        } else {
            EXPECT_EQ(column(list), c.shown);
        }
        list.close();
        EXPECT_TRUE(form.usable());
    }
    form.press(Systems);
    // The assignment window is looked for only after a further driver.run(), and the view has to
    // be activated again once that window is closed. ASIDHOLD then names the workstation's asset,
    // 7.
    driver.run();
    EXPECT_TRUE(driver.has_window("System Profiles Assignment"));
    EXPECT_EQ(ASIDHOLD, 7);
    EXPECT_EQ(ASTYHOLD, 3);
    driver.window("System Profiles Assignment").close();
    form.activate();
    form.press(Exit);
    EXPECT_EQ(response, response::Cancelled);
    // The context is given back as no workstation.
    EXPECT_EQ(CLIENTID.str(), "0");
    EXPECT_TRUE(CLIENTHLD.blank() && CUSTNAME.blank() && DEPTNAME.blank());
    EXPECT_EQ(CUSTNUM, 0);
    EXPECT_EQ(DEPTNUM, 0);
}

TEST_F(ProfileViews, AnotherSystemNameOnlyBeepsExceptForSoftwareAndSystems) {
    // DISCOVERED begins with DISCOVER but is not equal to it, so this also shows that the name
    // must match as a whole.
    workstation(7, "PC-A", "DISCOVERED", "CL-1", ip(10, 0, 0, 7), 70);
    peripherals(100, "CL-1", "1");
    auto form = view("PC-A");
    for (int b : {Monitors, Modems, Printers, Devices, HwMessages, SwMessages}) {
        // The driver's count keeps growing, so each press is measured against the count just
        // before it.
        const int beeps = driver.beeps();
        form.press(b);
        EXPECT_EQ(driver.beeps(), beeps + 1) << b;
        EXPECT_EQ(form.focus(), b);
        // The view's title alone in the list means that no window was opened and the view was not
        // closed.
        EXPECT_EQ(driver.titles(), std::vector<std::string>{kView}) << b;
    }
    form.press(Software);
    driver.window("Browse Client Software Information").close();
    form.press(Systems);
    driver.run();
    EXPECT_TRUE(driver.has_window("System Profiles Assignment"));
    EXPECT_EQ(ASIDHOLD, 7);
    EXPECT_EQ(ASTYHOLD, 3);
    EXPECT_EQ(OPN_FLAG1, 1);  // the assignment list holds it while open
    driver.window("System Profiles Assignment").close();
    EXPECT_EQ(OPN_FLAG1, 0);
    form.activate();
    form.press(Exit);
}

// The forms write nothing: a write would meet this trigger and show its error.
TEST_F(ProfileViews, SaveAndExitCloseWithoutAQuestionOrAWrite) {
    workstation(7, "PC-A", "", "CL-1", ip(10, 0, 0, 7), 70);
    peripherals(100, "CL-1", "1");
    // The rows are already in place, and the triggers fire on updates only, so just a write by the
    // forms can set them off.
    for (const char* t : {"FILEWKST", "FILEPRTR"})
        sql(std::string("CREATE TRIGGER no_write_") + t + " BEFORE UPDATE ON " + t +
            " BEGIN SELECT RAISE(ABORT, 'written'); END");
    struct Case {
        int button;
        std::int32_t answer;
    };
    for (const Case& c : {Case{Save, response::Completed}, Case{Exit, response::Cancelled}}) {
        // Filled with a value no workstation has, so that the "0" found after the form closes must
        // have been put there by the form.
        CLIENTID = "SOMETHING";
        auto form = view("PC-A");
        EXPECT_EQ(form.text(13), "CL-1");  // the client id, display only
        EXPECT_EQ(form.control(13).def.kind, rt::ControlKind::String);
        form.press(c.button);
        EXPECT_FALSE(driver.pending());
        EXPECT_FALSE(driver.has_window(kView));
        EXPECT_EQ(response, c.answer);
        EXPECT_EQ(CLIENTID.str(), "0");
    }
    // The printer's close box on its unchanged record asks nothing.
    call(ViewKind::Printer, 102, request::Change);
    auto printer = driver.window("Update Printer Profiles");
    EXPECT_EQ(printer.text(4), "LP-1");
    printer.close();
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Cancelled);
    // Its visible Exit completes; Cancel is there, disabled.
    call(ViewKind::Printer, 102, request::Change);
    printer = driver.window("Update Printer Profiles");
    // The last two controls are Exit and then Cancel, so the position of Exit is one less than the
    // count, whatever number of fields the form has.
    const int ok = printer.window()->count() - 1;
    EXPECT_TRUE(printer.control(ok + 1).def.disabled);
    EXPECT_EQ(printer.control(ok).def.tip, "Exit");
    printer.press(ok);
    EXPECT_EQ(response, response::Completed);
}

TEST_F(ProfileViews, AnInsertRequestShowsTheWindowUnderInvalidRequest) {
    workstation(7, "PC-A", "", "CL-1", ip(10, 0, 0, 7), 70);
    view("PC-A", request::Insert);
    // The message waits on top of the view, which is already drawn; answering it ends the form as
    // cancelled, with no row added.
    ASSERT_TRUE(driver.pending());
    EXPECT_TRUE(driver.has_window(kView));
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_FALSE(driver.has_window(kView));
    EXPECT_EQ(response, response::Cancelled);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "1");
}

// ---- deleting through a view form ------------------------------------------

TEST_F(ProfileViews, ADeleteRemovesTheAssetWithWhatItsUpdateFormPurges) {
    workstation(7, "PC-D", "DISCOVER", "CL-1", ip(10, 0, 0, 7), 70);
    workstation(8, "PC-K", "", "CL-9", ip(10, 0, 0, 8), 80);
    peripherals(100, "CL-1", "1");
    // A second set for the same client is never deleted by itself. It is there to show what
    // deleting the workstation does to the peripherals left behind.
    peripherals(300, "CL-1", "3");
    // peripherals() writes no registry rows, so the printer, modem and device get theirs here. The
    // monitor gets only an internal number, which is why its case below has ip and hub set to
    // false.
    registries(102, "LP-1", ip(10, 0, 1, 2), 102);
    registries(101, "MD-1", ip(10, 0, 1, 1), 101);
    registries(103, "DV-1", ip(10, 0, 1, 3), 103);
    rt::Table& n = rt::table(FILEINAS);
    INA->INASSET = 100;
    INA->ASSETID = 100;
    add(n);
    struct Case {
        ViewKind kind;
        int asset;
        const char* table;
        bool ip, hub;
    };
    // The workstation comes last. By then the peripherals numbered from 100 are gone, and only the
    // set numbered from 300 remains to lose its link.
    for (const Case& c :
         {Case{ViewKind::Printer, 102, "FILEPRTR", true, true}, Case{ViewKind::Modem, 101, "FILEMODM", true, true},
          Case{ViewKind::Device, 103, "FILEDEVC", true, true}, Case{ViewKind::Monitor, 100, "FILEMNTR", false, false},
          Case{ViewKind::Workstation, 7, "FILEWKST", true, true}}) {
        SCOPED_TRACE(c.table);
        const std::string id = std::to_string(c.asset);
        const std::string in_table = "SELECT COUNT(*) FROM " + std::string(c.table) + " WHERE ASSETID = " + id;
        call(c.kind, c.asset, request::Delete);
        // Each asset is first refused and then confirmed, so the count of 1 in between proves that
        // Cancel leaves the row alone.
        EXPECT_EQ(driver.answer_message(button::Cancel).title, "Confirm Delete");
        EXPECT_EQ(response, response::Cancelled);
        EXPECT_EQ(sql(in_table), "1");
        call(c.kind, c.asset, request::Delete);
        driver.answer_message(button::Ok);
        ASSERT_FALSE(driver.pending()) << driver.pending()->text;
        EXPECT_TRUE(driver.titles().empty());  // no window was shown
        EXPECT_EQ(response, response::Completed);
        EXPECT_EQ(sql(in_table), "0");
        EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS WHERE ASSETID = " + id), "0");
        if (c.ip) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEIPAD WHERE ASSETID = " + id), "0");
        }
        if (c.hub) {
            EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEHBAS WHERE ASSETID = " + id), "0");
        }
    }
    // The workstation's software went with it, and the discovered client's
    // remaining peripherals lost their link; the other workstation kept all.
    EXPECT_EQ(sql("SELECT WKSNAME FROM FILESWWK"), "PC-K");
    // The slash parts the two columns. Nothing after it means that WKSID is blank, while the
    // monitor itself is still there.
    EXPECT_EQ(sql("SELECT MTRNAME, WKSID FROM FILEMNTR"), "MT-3/");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEIPAD ORDER BY ASSETID"), "8");
    EXPECT_EQ(sql("SELECT ASSETID FROM FILEINAS ORDER BY ASSETID"), "8");
    // What was freed may be taken by a new asset.
    steps::Asset next;
    // Asset 500 asks for the address and internal number that workstation 7 had. Either check
    // would fail if the delete had left the old registry row behind.
    next.assetid = 500;
    next.ipaddress = ip(10, 0, 0, 7);
    next.inasset = 70;
    EXPECT_TRUE(steps::ip_address_free(next, true));
    EXPECT_TRUE(steps::internal_number_free(next, true));
}

TEST_F(ProfileViews, ADeleteWhileAnotherStationHoldsTheTablesDeletesNothingAndOffersTheRetry) {
    workstation(7, "PC-A", "", "CL-1", ip(10, 0, 0, 7), 70);
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILEWKST", "4000"});
    // Without this wait the delete could run before the other process has the table, and would
    // then simply succeed.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    call(ViewKind::Workstation, 7, request::Delete);
    driver.answer_message(button::Ok);  // Confirm Delete
    std::string titles;
    // Any messages that come before the final error are answered and their titles kept for the
    // failure text. The loop also ends when nothing is pending, and the assertion after it catches
    // that case.
    while (driver.pending() && driver.pending()->title != "Record Update Error")
        titles += driver.answer_message(button::Ok).title + ";";
    ASSERT_TRUE(driver.pending()) << titles;
    EXPECT_NE(driver.pending()->text.find("deleting this record"), std::string::npos);
    // Read while the error is still waiting for its answer: neither the workstation nor its
    // registry row may be gone, so the delete is all or nothing.
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "1");
    // The peer has to be finished before Yes is answered, or the retry would meet the same hold
    // again.
    rifix::wait_peer(holder);
    driver.answer_message(button::Yes);  // once the other station let go
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(response, response::Completed);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEWKST"), "0");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEINAS"), "0");
}

// ---- the peripheral lists -------------------------------------------------

TEST_F(ProfileViews, AListShowsExactlyItsClientIdTrailingBlanksAside) {
    // The four sets differ in the client id only: with trailing blanks, in lower case, blank and
    // plain. For "CL-1" the first and the last belong to the list; the lower case id does not, so
    // case counts.
    peripherals(100, "CL-1   ", "1");
    peripherals(200, "cl-1", "2");
    peripherals(300, "", "3");
    peripherals(400, "CL-1", "4");
    auto printers = open_list(ILNDPRTR1, "CL-1", "Update Printer Profiles");
    EXPECT_EQ(column(printers), "LP-1,LP-4");
    printers.close();
    // A blank client id selects the rows whose id is blank, not every row.
    auto blank = open_list(ILNDDEVC1, "", "Update Device Profiles");
    EXPECT_EQ(column(blank), "DV-3");
    blank.close();
    // The monitor list: three tabs, no IP address column; Close and Help 9, 10.
    auto monitors = open_list(ILNDMNTR1, "CL-1", "Update Monitor Assets");
    EXPECT_EQ(column(monitors), "MT-1,MT-4");
    EXPECT_EQ(monitors.control(List).def.columns.size(), 7u);
    for (const auto& col : monitors.control(List).def.columns) EXPECT_NE(col.heading, "IP Address");
    EXPECT_EQ(monitors.control(8).def.text, "Serial ID");
    EXPECT_EQ(monitors.control(9).def.text, "Close");
    EXPECT_EQ(monitors.control(10).def.text, "Help");
    // The Serial ID tab changes the order of the rows but must keep to the same client, here read
    // from the fourth column.
    monitors.press(8);
    EXPECT_EQ(column(monitors, 4), "M-1,M-4");
}

TEST_F(ProfileViews, AnEmptyListOffersInsertWhichAddsNothing) {
    peripherals(100, "CL-1", "1");
    auto w = open_list(ILNDMODM1, "CL-7", "Update Modem Profiles");
    EXPECT_EQ(w.rows(List), 0);
    for (int b : {Insert, View, Delete}) EXPECT_TRUE(w.control(b).def.disabled) << b;
    // Row 0 stands for a click where there is no row, the only kind possible in an empty list. The
    // first menu item is Insert, which stays enabled although the button is disabled.
    w.right_click_row(List, 0);
    EXPECT_EQ(popup_text(driver.answer_popup(1)), "&Insert|~&View|~&Delete");
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Invalid Request");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEMODM"), "1");
    w.close();
    // With rows: Insert stays disabled, View and Delete follow the rows.
    auto full = open_list(ILNDMODM1, "CL-1", "Update Modem Profiles");
    EXPECT_TRUE(full.control(Insert).def.disabled);
    EXPECT_FALSE(full.control(View).def.disabled);
    EXPECT_FALSE(full.control(Delete).def.disabled);
    // The Insert key gets as far as the form although the button is disabled, and ends in the same
    // message.
    full.key(List, rt::key::Insert);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Invalid Request");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEMODM"), "1");
}

TEST_F(ProfileViews, ASecondOpeningReturnsAtOnceUntilTheFirstCloses) {
    peripherals(100, "CL-1", "1");
    auto first = open_list(ILNDPRTR1, "CL-1", "Update Printer Profiles");
    // Started on a thread of its own, since the first list is still open and has not returned.
    rt::start([] {
        CLIENTID = "CL-1";
        ILNDPRTR1();
    });
    driver.run();
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(driver.titles().size(), 1u);
    // The count is still 1, so the opening that was turned away left nothing behind. Otherwise
    // closing the first list could not bring it to 0, and the list could not be opened again.
    EXPECT_EQ(ui::open_count("ILNDPRTR1"), 1);
    first.close();
    EXPECT_EQ(ui::open_count("ILNDPRTR1"), 0);
    auto again = open_list(ILNDPRTR1, "CL-1", "Update Printer Profiles");
    EXPECT_EQ(column(again), "LP-1");
}

TEST_F(ProfileViews, OnlyASupervisorDeletesEveryOtherUseOfDeleteIsRefused) {
    peripherals(100, "CL-1", "1");
    peripherals(200, "CL-1", "2");
    USER_GROUP.USERID = "CLERK";
    auto w = open_list(ILNDDEVC1, "CL-1", "Update Device Profiles");
    w.press(View);  // viewing needs no right
    auto form = driver.active();
    EXPECT_EQ(form.text(4), "DV-1");
    form.press(form.window()->count() - 1);  // Exit
    EXPECT_EQ(driver.titles().size(), 1u);
    w.focus_on(Delete);  // reaching the button raises nothing
    EXPECT_FALSE(driver.pending());
    // Runs one way of asking for a delete and expects exactly one beep and one message, with
    // nothing more waiting after it.
    auto refused = [&](const std::function<void()>& use) {
        const int beeps = driver.beeps();
        use();
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, "Unauthorized Access");
        EXPECT_EQ(driver.beeps(), beeps + 1);
        EXPECT_FALSE(driver.pending());
    };
    refused([&] { w.press(Delete); });
    refused([&] { w.key(List, rt::key::Delete); });
    refused([&] {
        w.right_click_row(List, 1);
        // The third item is Delete, after Insert and View.
        driver.answer_popup(3);
    });
    EXPECT_EQ(sql("SELECT COUNT(*) FROM FILEDEVC"), "2");
    EXPECT_EQ(w.rows(List), 2);

    // The list stays open while the user changes, so the right is looked up at each delete and not
    // once when the list opens.
    USER_GROUP.USERID = "BOSS";
    w.select_row(List, 1);
    w.press(Delete);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Confirm Delete");
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(column(w), "DV-2");
    EXPECT_EQ(sql("SELECT DEVNAME FROM FILEDEVC"), "DV-2");
}

// Each list keeps the workstation of the form that opened it, whatever the
// other form's thread sets in the context.
TEST_F(ProfileViews, TwoWorkstationViewsKeepTheirOwnListContents) {
    workstation(7, "PC-1", "DISCOVER", "CL-1", ip(10, 0, 0, 7), 70);
    workstation(8, "PC-2", "DISCOVER", "CL-2", ip(10, 0, 0, 8), 80);
    peripherals(100, "CL-1", "1");
    peripherals(200, "CL-2", "2");
    auto one = view("PC-1");
    one.press(Monitors);
    auto monitors = driver.window("Update Monitor Assets");
    auto two = view("PC-2", request::Change, true);
    two.press(Printers);
    auto printers = driver.window("Update Printer Profiles");
    // The second view has replaced the shared client id, yet the monitor list must go on reading
    // CL-1.
    EXPECT_EQ(CLIENTID.str(), "CL-2");
    EXPECT_EQ(column(printers), "LP-2");
    monitors.activate();
    monitors.press(7);  // another tab, and back: the page is read again
    monitors.press(6);
    EXPECT_EQ(column(monitors), "MT-1");
    // Each list is closed before the view that opened it, because the view is still waiting for
    // its list to return. The views leave by Exit, the lists by their close box.
    for (Handle* w : {&monitors, &one, &printers, &two}) {
        w->activate();
        if (w == &one || w == &two) w->press(Exit);
        else w->close();
    }
    EXPECT_TRUE(driver.titles().empty());
}

// ---- the other programs' choices --------------------------------------------

TEST_F(ProfileViews, EachProgramsChoicesOpen) {
    workstation(7, "PC-A", "", "CL-1", ip(10, 0, 0, 7), 70);
    peripherals(100, "CL-1", "1");
    struct Case {
        ViewKind kind;
        int asset;
        const char* program;
        const asset_forms::Choices* choices;
        const char* title;
        const char* font;
        const char* prompt;  // shown, or missing when prefixed by '!'
        bool bold;           // the prompts
    };
    const asset_forms::Choices* assets = &vlmasset::Choices::kAssetForms;
    const asset_forms::Choices* decision = &vlmdespt::Choices::kAssetForms;
    const asset_forms::Choices* configuration = &vlmsystm::Choices::kAssetForms;
    const asset_forms::Choices* desk = &vlmservc::Choices::kAssetForms;
    const asset_forms::Choices* admin = &vlmadmin::Choices::kAssetForms;
    const Case cases[] = {
        {ViewKind::Workstation, 7, "vlmasset", assets, kView, "Times New Roman", "Dept:", false},
        {ViewKind::Workstation, 7, "vlmdespt", decision, kView, "Arial", "Department:", true},
        {ViewKind::Workstation, 7, "vlmsystm", configuration, kView, "Arial", "Department:", true},
        {ViewKind::Workstation, 7, "vlmservc", desk, kView, "Times New Roman", "Dept:", false},
        {ViewKind::Printer, 102, "vlmdespt", decision, "Update Printer Profile", "Arial", "Printer:", true},
        {ViewKind::Modem, 101, "vlmdespt", decision, "Update Modem Profile", "Arial", "Modem:", true},
        {ViewKind::Device, 103, "vlmdespt", decision, "Update Device Profiles", "Arial", "Type:", true},
        {ViewKind::Monitor, 100, "vlmdespt", decision, "Update Monitor Profile", "Arial", "Client ID:", true},
        {ViewKind::Monitor, 100, "vlmasset", assets, "Update Monitor Profiles", "Times New Roman", "Client ID:", false},
        {ViewKind::Monitor, 100, "vlmservc", desk, "Update Monitor Profiles", "Times New Roman", "!Client ID:", false},
        {ViewKind::Monitor, 100, "vlmsystm", configuration, "Update Monitor Profiles", "Times New Roman",
         "!Client ID:", false},
        {ViewKind::Monitor, 100, "vlmadmin", admin, "Update Monitor Profiles", "Times New Roman", "!Client ID:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title + std::string(" ") + c.prompt + " " + c.program);
        call(c.kind, c.asset, request::Change, *c.choices);
        auto w = driver.window(c.title);
        EXPECT_EQ(w.window()->def().font.face, c.font);
        // A leading '!' is cut off before the search: "!Client ID:" looks for "Client ID:" and
        // expects not to find it.
        const bool wanted = c.prompt[0] != '!';
        const std::string prompt = wanted ? c.prompt : c.prompt + 1;
        bool found = false;
        for (int n = 1; n <= w.window()->count(); ++n) {
            const auto& d = w.control(n).def;
            if (d.kind != rt::ControlKind::Prompt || d.text != prompt) continue;
            found = true;
            // A prompt without a font of its own counts as not bold.
            EXPECT_EQ(d.font.has_value() && d.font->bold, c.bold);
        }
        EXPECT_EQ(found, wanted);
        w.close();
        EXPECT_FALSE(driver.pending());
    }
}

}  // namespace
