// The configuration program's list reports, printed by name as the frame's
// Reports menu starts them and read back as the viewer's text grid: the
// system profiles, and the server and hub profiles each with its system.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "config/system_reports.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    rt::Table& t = rt::table(table);
    t.clear();
    fill();
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// 26 systems, added out of name order; the longest names show the cuts.
void systems() {
    for (int n = 26; n >= 1; --n)
        add(FILESYSM, [&] {
            SYS->SYSID = static_cast<std::int16_t>(n);
            SYS->SYSNAME = n == 3 ? "Regional Accounting and Payroll Network" : "NET-" + std::to_string(100 + n);
            SYS->PRIMDEPT = n % 2 ? "Finance" : "Library Services and Archives Department";
            SYS->OSNAME = n == 3 ? "Distributed Unix System Five" : "Unix";
            SYS->NETNAME = n % 3 ? "Star" : "Token Ring";
        });
}

// One server in two systems, one in one.
void servers() {
    struct Row {
        int asset;
        const char* name;
        std::int16_t system;
        const char* system_name;
    };
    for (const Row r : {Row{2, "ZEUS", 1, "Payroll Net"}, Row{1, "APOLLO", 2, "Campus Backbone Network"},
                        Row{1, "APOLLO", 1, "Payroll Net"}})
        add(FILEPSVR, [&] {
            PSV->ASSETID = r.asset;
            PSV->SVRNAME = r.name;
            PSV->MODEL = "Rack 2U";
            PSV->SERIALID = r.name;
            PSV->SYSID = r.system;
            PSV->SYSNAME = r.system_name;
            PSV->LOCATION = "Server Room";
        });
}

// Hubs of several systems.
void hubs() {
    struct Row {
        int asset;
        const char* name;
        int ports;
        std::int16_t system;
        const char* system_name;
    };
    for (const Row r :
         {Row{3, "HUB-C", 8, 2, "Campus"}, Row{1, "HUB-A", 24, 1, "Payroll Net"}, Row{2, "HUB-B", 128, 3, "Lab"}})
        add(FILEPHUB, [&] {
            PHB->ASSETID = r.asset;
            PHB->HUBNAME = r.name;
            PHB->MODEL = "Switch";
            PHB->HUBCAP = static_cast<std::uint8_t>(r.ports);
            PHB->SERIALID = std::string("S-") + r.name;
            PHB->SYSID = r.system;
            PHB->SYSNAME = r.system_name;
            PHB->LOCATION = "Second Floor Network Cupboard West Wing";
        });
}

struct Fixture {
    std::string_view report;
    const rt::TableDecl* table;
    void (*fill)();
};
const Fixture kFixtures[] = {
    {"PRTSYSTM", &FILESYSM, systems},
    {"PRTPSVR", &FILEPSVR, servers},
    {"PRTPHUB", &FILEPHUB, hubs},
};

class SystemLists : public ::testing::TestWithParam<const ui::ListReport*> {
protected:
    void SetUp() override {
        dict::clear_program_data();
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        services::take_use(FILESTUP);
        add(FILESTUP, [] { STP->CMPNAME = "Harbour Services"; });
        for (const Fixture& f : kFixtures) services::take_use(*f.table);
    }
    void TearDown() override {
        for (const Fixture& f : kFixtures) services::release_use(*f.table);
        services::release_use(FILESTUP);
    }
    const Fixture& fixture() const {
        for (const Fixture& f : kFixtures)
            if (f.report == GetParam()->procedure) return f;
        std::abort();
    }
    testsupport::TempWorkspace ws;
    viewertest::RecordingPrinter printer;
    Driver driver;
    const services::Registry registry{{config::system_lists().procedures()}, {}};
};

TEST_P(SystemLists, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    fixture().fill();
    const auto printed = testsupport::print_report(driver, registry.find(row.procedure, ""));
    EXPECT_EQ(printed.title, row.title);
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            printed.pages));
}

TEST_P(SystemLists, AnEmptyTableEndsWithoutAPreview) {
    driver.start(registry.find(GetParam()->procedure, ""));
    driver.advance(500ms);
    EXPECT_EQ(driver.titles(), std::vector<std::string>{});
    EXPECT_FALSE(driver.pending());
    EXPECT_TRUE(printer.jobs.empty());
}

INSTANTIATE_TEST_SUITE_P(Config, SystemLists, ::testing::ValuesIn(testsupport::rows_of(config::system_lists())),
                         testsupport::row_name);

}  // namespace
