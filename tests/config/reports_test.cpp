// The configuration database, customer systems and device profile reports,
// chosen from vlmsystm's Reports menu as a person does: every row of the
// program's table printed on the fixture and read back through the page
// reader against its golden file in golden/ (tests/support/golden.h says how
// to rewrite them); the device report that finds nothing; the progress.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "common/services/signon.h"
#include "config/reports.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

// Seeds hub assignments and customer profiles, signs on to vlmsystm and chooses each report from
// the Reports menu, comparing the printed pages with a stored text file. The rows of
// config::reports() are the test parameters, so the list of cases follows the program's own table,
// and kItems translates a report's procedure name into its menu text. The fixture fixes the clock
// and seeds the first run before the program starts. Two further tests cover a report with no rows
// to print and the final percentage of the progress window.
constexpr const char* kProgress = "Generating Report";
constexpr const char* kPreview = "Report Preview";

// The fields written here by hand; asset id, model, address and hub id are worked out from the
// row's position when it is added.
struct Assignment {
    const char* name;
    const char* type;
    std::int16_t sysid;
    const char* sysname;
    const char* hub;
    int port;
    const char* customer;
    const char* department;
};

// Out of every order: hub names blank and of either case, a type in lower
// case and a blank one, three systems.
const Assignment kAssignments[] = {
    {"WS-ZED", "Workstation", 10, "CAMPUS NET", "HUB-B", 3, "Cara Wells", "Finance"},
    {"ws-alpha", "Workstation", 11, "LAB NET", "", 0, "Ben Hale", "Library"},
    {"LP-1", "Printer", 10, "CAMPUS NET", "HUB-A", 1, "Cara Wells", "Finance"},
    {"MD-1", "Modem", 11, "LAB NET", "HUB-C", 2, "Ben Hale", "Library"},
    {"CAM-1", "Device", 10, "CAMPUS NET", "HUB-A", 4, "Cara Wells", "Finance"},
    {"NOTYPE", "", 10, "CAMPUS NET", "HUB-B", 5, "", ""},
    {"WS-MID", "Workstation", 12, "ANNEX NET", "hub-a", 6, "Dora Finch with a rather long customer name",
     "Department of Very Long Names"},
    {"LP-LOWER", "printer", 12, "ANNEX NET", "HUB-C", 7, "Dora Finch", "Library"},
};

// With `workstations` false, rows whose type is exactly "Workstation" are left out. A failing
// ASSERT returns from this helper only, so the calling test carries on, already marked as failed.
void assignments(bool workstations = true) {
    int n = 0;
    for (const Assignment& a : kAssignments) {
        // Counted before the skip, so a row keeps its numbers in both variants: LP-1 is third and
        // gets asset 1003 and "Model 3" either way.
        ++n;
        if (!workstations && std::string_view(a.type) == "Workstation") continue;
        ASSERT_TRUE(testsupport::add_row(FILEHBAS, [&] {
            HBA->DEVNAME = a.name;
            HBA->DEVTYPE = a.type;
            HBA->ASSETID = 1000 + n;
            HBA->SYSID = a.sysid;
            HBA->SYSNAME = a.sysname;
            HBA->MODEL = "Model " + std::to_string(n);
            HBA->IPADDRESS = 10000000000.0 + n;
            // A blank hub name means no hub and id 0. Otherwise the id follows the row and not the
            // name, so the two HUB-B rows get 501 and 506.
            HBA->HUBID = *a.hub ? 500 + n : 0;
            HBA->HUBNAME = a.hub;
            HBA->HUBPORT = static_cast<std::uint8_t>(a.port);
            HBA->CNAME = a.customer;
            HBA->DNAME = a.department;
        })) << a.name;
    }
}

// Cara's two systems: ZZZ NET has the lower id.
void profiles() {
    struct Profile {
        const char* customer;
        const char* department;
        std::int16_t sysid;
        const char* sysname;
        std::int16_t wks, prt, mod, dev;
    };
    const Profile rows[] = {
        {"Cara Wells", "Finance", 11, "AAA NET", 2, 1, 0, 0},
        {"Ben Hale", "Library", 12, "LAB NET", 0, 0, 1, 3},
        {"Cara Wells", "Finance", 10, "ZZZ NET", 12, 0, 0, 1},
    };
    for (const Profile& p : rows)
        ASSERT_TRUE(testsupport::add_row(FILECSPF, [&] {
            CPF->CNAME = p.customer;
            CPF->DNAME = p.department;
            CPF->SYSID = p.sysid;
            CPF->SYSNAME = p.sysname;
            CPF->COUNTWKS = p.wks;
            CPF->COUNTPRT = p.prt;
            CPF->COUNTMOD = p.mod;
            CPF->COUNTDEV = p.dev;
        }));
}

void everything() {
    assignments();
    profiles();
}

// The menu item of each row.
struct Item {
    std::string_view report;
    const char* menu;
};
constexpr Item kItems[] = {
    {"PRTCONFG", "System Configuration Report"}, {"PRTCSSYS1", "Customer Systems Report"},
    {"PRTWKSPF1", "Workstation Profile Report"}, {"PRTPRTR1", "Printer Profile Report"},
    {"PRTMODM1", "Modem Profile Report"},        {"PRTDEVC1", "Device Profile Report"},
};

// A report without an entry in kItems fails the test and yields an empty menu text, so a new row
// in config::reports() needs a new entry there.
const char* menu_of(std::string_view report) {
    for (const Item& i : kItems)
        if (i.report == report) return i.menu;
    ADD_FAILURE() << report << " has no menu item";
    return "";
}

// The workspace is declared before the driver, so it exists first and is destroyed last. The tests
// add their own rows after sign-on, which lets one of them leave the workstations out.
class ConfigReports : public ::testing::Test {
protected:
    void SetUp() override {
        // Removes a value inherited from the calling environment, so that it cannot influence the
        // sign-on.
        unsetenv(services::handover::kEnvironment);
        // A fixed date and time, 4 March 2026 at 10:00, keeps whatever the reports take from the
        // clock equal from run to run.
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 10h);
        seed::first_run();
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d);
    }
    void choose(std::string_view report) { d.window(vlmsystm::kFrameTitle).menu({"Reports", menu_of(report)}); }

    testsupport::TempWorkspace ws;
    Driver d;
};

class ConfigReportPages : public ConfigReports, public ::testing::WithParamInterface<const ui::ListReport*> {};

TEST_P(ConfigReportPages, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    everything();
    const auto printed = testsupport::print_shown(d, [&] { choose(row.procedure); });
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            printed.pages));
    EXPECT_FALSE(d.has_window(kPreview));
}

// One test for each row of the program's table, so a report added there also needs its golden
// file.
INSTANTIATE_TEST_SUITE_P(Golden, ConfigReportPages, ::testing::ValuesIn(testsupport::rows_of(config::reports())),
                         testsupport::row_name);

TEST_F(ConfigReports, ATableWithoutWorkstationsGivesNoPreview) {
    assignments(false);
    choose("PRTWKSPF1");
    // Steps the clock by 10 ms at most 100 times, one second in all, and stops as soon as the
    // progress window is gone; the checks below fail if it is still there.
    for (int i = 0; i < 100 && d.has_window(kProgress); ++i) d.advance(10ms);
    EXPECT_FALSE(d.has_window(kProgress));
    EXPECT_FALSE(d.has_window(kPreview));
}

// The percentage counts the rows of the type, so the last one makes 100.
TEST_F(ConfigReports, TheProgressOfADeviceReportReachesAHundredAtItsLastRow) {
    everything();
    // Watching starts before the report is chosen, so the texts of the progress window are
    // collected from its opening.
    d.watch(kProgress);
    const auto printed = testsupport::print_shown(d, [&] { choose("PRTWKSPF1"); });
    ASSERT_EQ(printed.pages.size(), 1u);
    const auto texts = d.watched();
    ASSERT_FALSE(texts.empty());
    // Three of the eight seeded rows are workstations; a percentage of the whole table would stop
    // near 37 at the last of them.
    EXPECT_NE(texts.back().find("100% Completed"), std::string::npos) << texts.back();
}

}  // namespace
