// List reports as rows: a family's members started by name from the
// registry entries of their table, a column found in another table, and the
// check that a text column holds what its picture prints.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/ui/report_list.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;

std::vector<ui::ReportColumn> columns() {
    return {{"Name", 208, WKS.WKSNAME, "@s20"},
            {"Asset", 2000, WKS.ASSETID, "@n_6", rt::report::Align::Right, 1800, 521},
            {"Department", 3000, WKS.DEPTNAME, "@s20"}};
}

// A family declared as the numbered sort orders of a real one are.
const ui::ListReports& table() {
    static const ui::ListReports t(
        {{.procedure = "WSDEPT",
          .key = WKS_NM_KEY,
          .progress_text = "Workstations and their departments",
          .title = "Workstations and Departments",
          .columns = {{"Name", 208, WKS.WKSNAME, "@s20"}},
          .found = ui::FoundColumn{"Found", 3000, WKS.DEPTID, DEP_DP_KEY, DEP.DNUM, DEP.DNAME, "@s20"}}},
        {{.base = {.columns = columns()},
          .orders = {{"WSLIST1", WKS_NM_KEY, "Workstations - By Name", "Workstations - By Name"},
                     {"WSLIST2", WKS_AS_KEY, "Workstations - By Asset #", "Workstations - By Asset Number"}}}});
    return t;
}

class ListReportRows : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        for (const rt::TableDecl* t : {&FILESTUP, &FILEWKST, &FILEDEPT}) uses.take(*t);
        add(FILESTUP, [] { STP->CMPNAME = "Harbour Services"; });
        add(FILEDEPT, [] { DEP->DNUM = 1, DEP->DNAME = "Sales"; });
        add(FILEDEPT, [] { DEP->DNUM = 2, DEP->DNAME = "Legal"; });
        // Name order differs from asset order; CHARLIE's department is gone.
        workstation("ALPHA", 300, 1, "Sales");
        workstation("BRAVO", 100, 2, "Legal");
        workstation("CHARLIE", 200, 9, "Closed");
    }
    static void add(const rt::TableDecl& table, void (*fill)()) {
        rt::Table& t = rt::table(table);
        t.clear();
        fill();
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    static void workstation(const char* name, int asset, int department, const char* shown) {
        rt::Table& t = rt::table(FILEWKST);
        t.clear();
        WKS->WKSID = name;
        WKS->WKSNAME = name;
        WKS->ASSETID = asset;
        WKS->DEPTID = static_cast<std::int16_t>(department);
        WKS->DEPTNAME = shown;
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // Started by name, as a menu item starts it.
    std::string printed(std::string_view procedure) {
        const services::Registry registry({table().procedures()}, {});
        const auto report = testsupport::print_report(driver, registry.find(procedure, ""));
        title = report.title;
        return testsupport::flat_text(report.pages);
    }

    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    services::TableUses uses;
    std::string title;
};

TEST_F(ListReportRows, AFamilysMembersAreRowsOfTheirOwnNameKeyAndTitle) {
    ASSERT_EQ(table().rows().size(), 3u);
    ASSERT_EQ(table().procedures().size(), 3u);
    EXPECT_EQ(table().rows()[2].procedure, "WSLIST2");
    EXPECT_EQ(table().procedures()[2].name, "WSLIST2");

    const std::string by_name = printed("WSLIST1");
    EXPECT_EQ(title, "Workstations - By Name");
    EXPECT_LT(by_name.find("ALPHA 300 Sales"), by_name.find("BRAVO 100 Legal")) << by_name;
    EXPECT_LT(by_name.find("BRAVO"), by_name.find("CHARLIE 200 Closed")) << by_name;

    const std::string by_asset = printed("WSLIST2");
    EXPECT_EQ(title, "Workstations - By Asset Number");
    EXPECT_NE(by_asset.find("Workstations - By Asset Number"), std::string::npos) << by_asset;
    EXPECT_LT(by_asset.find("BRAVO 100"), by_asset.find("CHARLIE 200")) << by_asset;
    EXPECT_LT(by_asset.find("CHARLIE 200"), by_asset.find("ALPHA 300")) << by_asset;
}

// The department of a workstation whose department is gone prints blank,
// not the department of the line before.
TEST_F(ListReportRows, AFoundColumnPrintsEachRecordsOwnLookUp) {
    const std::string text = printed("WSDEPT");
    EXPECT_NE(text.find("Name Found"), std::string::npos) << text;
    EXPECT_NE(text.find("ALPHA Sales\n"), std::string::npos) << text;
    EXPECT_NE(text.find("BRAVO Legal\n"), std::string::npos) << text;
    EXPECT_NE(text.find("CHARLIE\n"), std::string::npos) << text;
    EXPECT_EQ(dict::USED(FILEDEPT), 1);  // the run's own use of it is released
}

}  // namespace
