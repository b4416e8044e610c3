/*
 * Seeds the tables and drives windows for two test fixtures. Config works on the driver alone: it
 * installs the rules and the registry itself and holds a use of a fixed list of tables from SetUp
 * to TearDown. Program starts vlmsystm's main procedure and signs on, so its tests go through the
 * frame's menus. Device rows take their asset numbers from one counter, which both SetUps put back
 * so that no test depends on those run before it.
 */
#include "tests/config/fixture.h"

#include <cstdlib>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/services/ri.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"

namespace configfix {

namespace {

// Config takes a use of each in SetUp and gives back the same list in TearDown, so an entry added
// here stays balanced.
const rt::TableDecl* const kTables[] = {&FILESYSM, &FILEHBAS, &FILECSPF, &FILECSDB, &FILEWKST,
                                        &FILEPRTR, &FILEMODM, &FILEDEVC, &FILESTUP, &FILEUSER};
// Incremented before use: the first device without a number of its own gets 1001.
std::int32_t next_asset = 1000;

// An asset of 0 asks for the next free number; sysid 10 is named CAMPUS NET and every other id LAB
// NET. HUBID repeats the device's own asset number, whatever hub is named.
void fill(const Device& d) {
    HBA->DEVNAME = d.name;
    HBA->DEVTYPE = d.type;
    HBA->ASSETID = d.asset ? d.asset : ++next_asset;
    HBA->SYSID = d.sysid;
    HBA->SYSNAME = d.sysid == 10 ? "CAMPUS NET" : "LAB NET";
    HBA->MODEL = d.model;
    HBA->HUBID = HBA->ASSETID;
    HBA->HUBNAME = d.hub;
    HBA->HUBPORT = static_cast<std::uint8_t>(d.port);
    HBA->CNAME = d.customer;
    HBA->DNAME = "Finance";
}

}  // namespace

// The caller fills the record first. A failed ASSERT leaves only this helper, before the clear,
// and the calling test runs on.
void add(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << d.label() << ": " << rt::table_error_text();
    t.clear();
}

void system(std::int16_t id, const char* name) {
    ASSERT_TRUE(testsupport::add_row(FILESYSM, [&] {
        SYS->SYSID = id;
        SYS->SYSNAME = name;
    })) << name << ": " << rt::table_error_text();
}

void device(const Device& d) {
    ASSERT_TRUE(testsupport::add_row(FILEHBAS, [&] { fill(d); })) << d.name << ": " << rt::table_error_text();
}


// Rows are parted by a space and columns by a slash: columns 1 to 2 of two rows give "A/B C/D". An
// empty list gives "".
std::string rows(const rt::testing::WindowHandle& w, int list, int first, int last) {
    std::string s;
    for (int r = 1; r <= w.rows(list); ++r) {
        if (r > 1) s += ' ';
        for (int c = first; c <= last; ++c) s += (c > first ? "/" : "") + w.cell(list, r, c);
    }
    return s;
}

// A disabled item is marked with ~ and a separator shows as -, as in "&Insert|-|~&Delete".
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += item.separator ? std::string("-") : (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

void Config::SetUp() {
    dict::clear_program_data();
    next_asset = 1000;
    ri::install_rules(vlmsystm::ri_rules());
    services::install(vlmsystm::registry());
    USER_GROUP.USERID = "BOSS";
    for (const rt::TableDecl* t : kTables) services::take_use(*t);
}

// Every window closed, newest first, so none keeps its tables open past
// the test; a closing question is answered No.
void Config::TearDown() {
    // The bound keeps a window that refuses to close from hanging the test. A question raised by
    // one round's close is answered at the start of the next.
    for (int i = 0; i < 16; ++i) {
        while (driver.pending()) driver.answer_message(rt::button::No);
        // Read anew each round, since closing one window may change the list.
        const auto open = driver.runtime().windows();
        if (open.empty()) break;
        rt::testing::WindowHandle(&driver, open.back()).close();
    }
    for (const rt::TableDecl* t : kTables) services::release_use(*t);
}

std::string Config::sql(const std::string& query) { return fixture::rows(ws.path() / "vlman.db", query); }

void Program::SetUp() {
    unsetenv(services::handover::kEnvironment);
    next_asset = 1000;
    seed::first_run();
    vlmsystm::init();
    d.start(vlmsystm::_main);
    seed::signed_on(d);
}

void Program::TearDown() {
    for (int i = 0; i < 16; ++i) {
        while (d.pending()) d.answer_message(rt::button::No);
        const auto open = d.runtime().windows();
        if (open.size() <= 1) break;  // the frame
        rt::testing::WindowHandle(&d, open.back()).close();
    }
}

// Rows count from 1. The row must be selected before Change is pressed, as the form opens on the
// selection.
rt::testing::WindowHandle Program::system_form(int row) {
    d.window(vlmsystm::kFrameTitle).menu({"Systems", "System Profiles"});
    auto list = d.window("System Profiles List");
    list.select_row(1, row);
    list.press(3);  // Change
    return d.window("Update System Profiles");
}

std::string Program::sql(const std::string& query) { return fixture::rows(ws.path() / "vlman.db", query); }

// Counts exact title matches, so a test can tell one open window from two of the same name.
int Program::count(const char* title) const {
    int n = 0;
    for (const std::string& t : d.titles()) n += t == title;
    return n;
}

}  // namespace configfix
