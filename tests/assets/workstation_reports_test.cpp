// The workstation reports by department and by customer, driven as from the
// frame's menu, each pass printed straight to the printer; and the software
// report of one workstation, called with its name held.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "asset_forms/prtclntsw.h"
#include "assets/workstation_reports.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "common/ui/report.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
// The two titles belong to one window at different moments: the driver finds a running pass by the
// title it shows now, while the tally of opened windows lists it under the title it was declared
// with.
constexpr const char* kPrinting = "Printing Report";
constexpr const char* kProgress = "Progress...";  // the progress window as declared, before its title is set

// Each job's rows as the pages read back, taken while the pages exist.
class TextPrinter : public rt::report::Printer {
public:
    // Registering in the constructor and clearing in the destructor ties the global printer
    // pointer to this object's life, so no later test prints through a destroyed printer.
    TextPrinter() { rt::report::set_current_printer(this); }
    ~TextPrinter() override { rt::report::set_current_printer(nullptr); }
    bool print(const rt::report::PrintJob& job) override {
        Job j{job.title, {}, {}};
        for (const auto& page : job.pages) {
            j.pages.push_back(testsupport::page_text(page));
            // Binary mode keeps the bytes as they are on disk, since two runs are later compared
            // image for image.
            std::ifstream in(page, std::ios::binary);
            j.images.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        jobs.push_back(std::move(j));
        return true;
    }
    std::string device_name() const override { return "Office Laser"; }
    struct Job {
        std::string title;
        std::vector<testsupport::PageText> pages;
        std::vector<std::string> images;  // the page files' bytes
        // The detail rows: those that name a workstation.
        int lines(const char* stem = "WS-") const {
            // Counts rows, not occurrences: a row holding both WS-0001 and SN-WS-0001 adds one.
            int n = 0;
            for (const auto& p : pages)
                for (const auto& row : p) n += row.find(stem) != std::string::npos;
            return n;
        }
        // The text must lie within a single row; words that the page splits over two rows are not
        // found.
        bool shows(const std::string& text) const {
            for (const auto& p : pages)
                for (const auto& row : p)
                    if (row.find(text) != std::string::npos) return true;
            return false;
        }
    };
    std::vector<Job> jobs;
};

// Each test seeds rows, runs a report procedure under the driver and then judges it by the
// captured jobs and the windows that were opened.
class WorkstationReports : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        // A fixed start, 09:00 on 4 March 2026, keeps any date taken from the driver's clock the
        // same from run to run, as the golden text needs.
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        for (const rt::TableDecl* t : kTables) {
            rt::table(*t).create();
            rt::table(*t).open();
        }
        ASSERT_TRUE(rifix::add(FILESTUP, {{STP.CMPNAME, "Harbour Office"}}));
    }
    void TearDown() override {
        for (const rt::TableDecl* t : kTables) rt::table(*t).close();
    }
    // SetUp creates and opens these tables and TearDown closes them, so a test that needs a
    // further table must have it added here.
    static constexpr const rt::TableDecl* kTables[] = {&FILESTUP, &FILEWKST, &FILEDEPT, &FILECSDB, &FILESWWK};
    // The number n makes the name, client id, asset id and serial, so it must differ between
    // calls: 3 gives WS-0003, 1003 and SN-WS-0003. The stored names follow simple rules: any
    // department but 1 is called Finance and any customer but 5 Ben Hale, whether or not such a
    // row exists. A failed assertion leaves only this helper, not the calling test.
    static void workstation(int n, int dept, int customer) {
        char name[16];
        std::snprintf(name, sizeof name, "WS-%04d", n);
        ASSERT_TRUE(rifix::add(FILEWKST, {{WKS.WKSNAME, name},
                                          {WKS.WKSID, name},
                                          {WKS.ASSETID, 1000 + n},
                                          {WKS.SERIALID, std::string("SN-") + name},
                                          {WKS.MODEL, "Desk 200"},
                                          {WKS.DEPTID, dept},
                                          {WKS.CUSTID, customer},
                                          {WKS.DEPTNAME, dept == 1 ? "Audit" : "Finance"},
                                          {WKS.CUSTNAME, customer == 5 ? "Ada Moss" : "Ben Hale"}}))
            << rt::table_error_text();
    }
    // Runs the driver until every window has gone.
    void run(std::function<void()> driver_procedure) {
        driver.start(driver_procedure);
        // The bound of 100 steps, one second of the driver's time, turns a report that never ends
        // into a failed expectation below instead of a hang.
        for (int i = 0; i < 100 && !driver.titles().empty(); ++i) driver.advance(10ms);
        EXPECT_TRUE(driver.titles().empty());
    }
    // Windows already closed count too, which is why the tests can ask after the run has finished.
    int opened(const std::string& title) const {
        int n = 0;
        for (const auto& w : driver.opened_windows()) n += w.title == title;
        return n;
    }

    // Members are destroyed in reverse order, so the driver goes first, then the printer, and the
    // workspace last. Keep this order: the driver must not outlive the printer or the directory it
    // works in.
    testsupport::TempWorkspace ws;
    TextPrinter printer;
    rt::testing::Driver driver;
};

TEST_F(WorkstationReports, WithoutDepartmentsOrCustomersTheDriverPrintsNothing) {
    // The workstation names a department and a customer that have no rows of their own, which
    // shows that the drivers walk those tables and not the workstations.
    workstation(1, 1, 5);
    run([] {
        BLDDPWKST();
        BLDCSWKST();
    });
    EXPECT_EQ(opened("Processing Request"), 2);
    EXPECT_EQ(opened(kProgress), 0);
    EXPECT_TRUE(printer.jobs.empty());
}

// Departments and customers in name order; one of each has no workstation.
TEST_F(WorkstationReports, OneJobPerDepartmentOrCustomerWithWorkstations) {
    ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 1}, {DEP.DNAME, "Audit"}}));
    ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 2}, {DEP.DNAME, "Finance"}}));
    ASSERT_TRUE(rifix::add(FILECSDB, {{CDB.CNUM, 5}, {CDB.CNAME, "Ada Moss"}}));
    ASSERT_TRUE(rifix::add(FILECSDB, {{CDB.CNUM, 6}, {CDB.CNAME, "Zed Nobody"}}));
    ASSERT_TRUE(
        rifix::add(FILECSDB, {{CDB.CNUM, 70005}, {CDB.CNAME, "Out Of Range"}}));  // no 16-bit customer id matches
    // Department 1 gets workstations 1, 2 and 3, customer 5 only 3 and 1. Customer 4 has no row,
    // so nothing is printed for it.
    workstation(3, 1, 5);
    workstation(1, 1, 5);
    workstation(2, 1, 4);
    // Its stored department name is Finance, the name of department 2. That department still
    // yields no job, so rows are matched by number and not by name.
    workstation(9, 7, 4);  // a department without a row
    run([] {
        BLDDPWKST();
        BLDCSWKST();
    });
    // Two departments and three customers each open a progress window, even those without
    // workstations; only two of the five passes leave a job.
    EXPECT_EQ(opened(kProgress), 2 + 3);
    ASSERT_EQ(printer.jobs.size(), 2u);
    const auto& job = printer.jobs[0];
    EXPECT_EQ(job.lines(), 3);
    EXPECT_EQ(job.pages.size(), 1u);
    EXPECT_TRUE(job.shows("Workstation  Assets Report By Department"));
    EXPECT_TRUE(job.shows("Harbour Office"));
    EXPECT_TRUE(job.shows("Page:    1"));
    EXPECT_FALSE(job.shows("WS-0009"));

    EXPECT_EQ(printer.jobs[1].lines(), 2);
    EXPECT_TRUE(printer.jobs[1].shows("Workstation  Assets Report by Customer"));
    EXPECT_TRUE(printer.jobs[1].shows("WS-0001"));
    EXPECT_TRUE(printer.jobs[1].shows("WS-0003"));
}

// The driver run again prints the same pages byte for byte, though each
// page is now written over the file of another department's page.
TEST_F(WorkstationReports, RunAgainTheDriverPrintsTheSamePages) {
    ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 1}, {DEP.DNAME, "Audit"}}));
    ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 2}, {DEP.DNAME, "Finance"}}));
    for (int i = 1; i <= 3; ++i) workstation(i, 1, 5);
    for (int i = 1; i <= 30; ++i) workstation(100 + i, 2, 6);  // a full page and part of another
    run(BLDDPWKST);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[0].images.size(), 1u);
    EXPECT_EQ(printer.jobs[1].images.size(), 2u);
    EXPECT_EQ(printer.jobs[1].lines(), 30);
    // A copy is needed because the list is cleared before the second run; the images hold the
    // bytes themselves, so overwriting the page files does not alter them.
    const auto first = printer.jobs;
    printer.jobs.clear();
    run(BLDDPWKST);
    ASSERT_EQ(printer.jobs.size(), 2u);
    for (std::size_t j = 0; j < 2; ++j) EXPECT_EQ(printer.jobs[j].images, first[j].images) << first[j].title;
}

// A pass longer than one timer event: its percentage counts the department's
// workstations only; Cancel prints what was made and the driver goes on.
TEST_F(WorkstationReports, CancellingOnePassPrintsItsLinesSoFarAndTheNextDepartmentFollows) {
    ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 1}, {DEP.DNAME, "Audit"}}));
    ASSERT_TRUE(rifix::add(FILEDEPT, {{DEP.DNUM, 2}, {DEP.DNAME, "Finance"}}));
    // One timer event makes 25 lines per cycle, so the 30 extra leave the pass unfinished when
    // Cancel is pressed. The total must stay at 5000 or below, or names would collide with the
    // next department's.
    const int many = ui::kMostCyclesPerEvent * 25 + 30;
    for (int i = 1; i <= many; ++i) workstation(i, 1, 5);
    for (int i = 1; i <= 3; ++i) workstation(5000 + i, 2, 5);
    // These belong to neither department and would show up in a wrong divisor. Were the constant
    // 10, 250 lines of 280 give 89%, but of all 323 workstations only 77%.
    for (int i = 1; i <= 40; ++i) workstation(8000 + i, 9, 5);
    // Started directly and not through run(), which would step on to the end and leave no pass to
    // cancel.
    driver.start(BLDDPWKST);
    auto pass = driver.window(kPrinting);
    EXPECT_EQ(pass.text(ui::progresswindow::USERSTRING), "Print Workstations by Department");
    driver.advance(10ms);
    const int printed = ui::kMostCyclesPerEvent * 25;
    EXPECT_EQ(pass.text(ui::progresswindow::PCTTEXT), " " + std::to_string(printed * 100 / many) + "% Completed");
    pass.press(ui::progresswindow::CANCEL);
    // The job is there before the clock moves again, so Cancel itself prints the lines made so
    // far.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].lines(), printed);
    for (int i = 0; i < 10 && !driver.titles().empty(); ++i) driver.advance(10ms);
    ASSERT_EQ(printer.jobs.size(), 2u);
    EXPECT_EQ(printer.jobs[1].lines(), 3);
    // Page numbers start afresh with each job, also after a cancelled one.
    EXPECT_TRUE(printer.jobs[1].shows("Page:    1"));
    EXPECT_TRUE(driver.titles().empty());
}

void software_rows() {
    struct Row {
        const char* workstation;
        const char* title;
        const char* make;
        const char* licence;
    };
    // PC-1 has its titles out of alphabetical order, and pc-1 differs from it only in letter case.
    // The golden page depends on these rows, so changing them means renewing it.
    for (const Row& r : {Row{"PC-1", "Writer Deluxe", "Quill", "LIC-1"}, Row{"PC-1", "Atlas", "Maps Inc", "LIC-2"},
                         Row{"pc-1", "Abacus", "Counting Co", "LIC-3"}, Row{"PC-2", "Zebra", "Stripes", "LIC-4"}})
        ASSERT_TRUE(rifix::add(FILESWWK, {{SWK.WKSNAME, r.workstation},
                                          {SWK.SWWKNAME, r.title},
                                          {SWK.MAKE, r.make},
                                          {SWK.SERIALID, r.licence},
                                          {SWK.VERSION, "2.1"},
                                          {SWK.PATH, "C:\\APPS\\TOOLS"}}));
}

TEST_F(WorkstationReports, AWorkstationWithoutSoftwareShowsNoPreview) {
    software_rows();
    driver.start([] {
        // The report takes its workstation from this global, so it is set before the call; PC-9
        // has no software rows.
        CLIENTHLD = "PC-9";
        ui::run(testsupport::row(asset_forms::client_software_lists(), "PRTCLNTSW"));
    });
    driver.advance(10ms);
    EXPECT_TRUE(driver.titles().empty());
    EXPECT_EQ(GLOBALRESPONSE, 2);
}

// Only that workstation's rows: not those of a name in other letter case.
TEST_F(WorkstationReports, TheClientSoftwareOfOneWorkstation) {
    software_rows();
    const auto printed = testsupport::print_report(driver, [] {
        CLIENTHLD = "PC-1";
        ui::run(testsupport::row(asset_forms::client_software_lists(), "PRTCLNTSW"));
    });
    EXPECT_EQ(printed.title, "Client Software Assets Report");
    EXPECT_TRUE(testsupport::matches_golden(VLM_GOLDEN_DIR "/PRTCLNTSW.txt", printed.pages));
}

}  // namespace
