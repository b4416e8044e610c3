// The system, server and hub profile reports, chosen from vlmsystm's Reports
// menu as a person does and read back as the viewer's text grid against
// golden/ (tests/support/golden.h says how to rewrite them): the empty
// table, the pace of the timer events, the cut texts, the heading kept off
// the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/preview.h"
#include "common/services/signon.h"
#include "config/system_reports.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/runtime.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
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

constexpr const char* kProgress = "Generating Report";
constexpr const char* kPreview = "Report Preview";

void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    ASSERT_TRUE(testsupport::add_row(table, fill)) << rt::table_error_text();
}

// n systems, added out of name order; the third's name and system are longer
// than their pictures.
void systems(int n) {
    for (int i = n; i >= 1; --i)
        add(FILESYSM, [&] {
            SYS->SYSID = static_cast<std::int16_t>(i);
            SYS->SYSNAME = i == 3 ? "Regional Accounting and Payroll Network" : "NET-" + std::to_string(100 + i);
            SYS->PRIMDEPT = i % 2 ? "Finance" : "Library Services and Archives Department";
            SYS->OSNAME = i == 3 ? "Distributed Unix System Five" : "Unix";
            SYS->NETNAME = i % 3 ? "Star" : "Token Ring";
            rt::field(SYS.NOTES).set("Backed up nightly");
        });
}

// One server in two systems, one in one; then numbered ones to make n rows.
void servers(int n) {
    struct Row {
        int asset;
        std::string name;
        std::int16_t system;
        std::string system_name;
    };
    std::vector<Row> rows = {
        {2, "ZEUS", 1, "Payroll Net"}, {1, "APOLLO", 2, "Campus Backbone Network"}, {1, "APOLLO", 1, "Payroll Net"}};
    for (int i = 4; i <= n; ++i) rows.push_back({i, "SRV-" + std::to_string(100 + i), 1, "Payroll Net"});
    for (const Row& r : rows)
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

// Hubs of several systems, added out of name order; then numbered ones.
void hubs(int n) {
    struct Row {
        int asset;
        std::string name;
        int ports;
        std::int16_t system;
        const char* system_name;
    };
    std::vector<Row> rows = {
        {3, "HUB-C", 8, 2, "Campus"}, {1, "HUB-A", 24, 1, "Payroll Net"}, {2, "HUB-B", 128, 3, "Lab"}};
    for (int i = 4; i <= n; ++i) rows.push_back({i, "HUB-" + std::to_string(100 + i), 16, 1, "Payroll Net"});
    for (const Row& r : rows)
        add(FILEPHUB, [&] {
            PHB->ASSETID = r.asset;
            PHB->HUBNAME = r.name;
            PHB->MODEL = "Switch";
            PHB->HUBCAP = static_cast<std::uint8_t>(r.ports);
            PHB->SERIALID = "S-" + r.name;
            PHB->SYSID = r.system;
            PHB->SYSNAME = r.system_name;
            PHB->LOCATION = "Second Floor Network Cupboard West Wing";
        });
}

// Each report's menu item and the rows of its table.
struct Report {
    std::string_view procedure;
    const char* menu;
    void (*fill)(int rows);
    int golden_rows;
};
constexpr Report kReports[] = {
    {"PRTSYSTM", "System Profile Report", systems, 26},
    {"PRTPSVR", "Server Profile Report", servers, 3},
    {"PRTPHUB", "Hub Profile Report", hubs, 3},
};

const Report& report(std::string_view procedure) {
    for (const Report& r : kReports)
        if (r.procedure == procedure) return r;
    std::abort();
}

// The preview's pages as the page reader reads them, printed from it.
class PagePrinter : public rt::report::Printer {
public:
    PagePrinter() : previous_(rt::report::current_printer()) { rt::report::set_current_printer(this); }
    ~PagePrinter() override { rt::report::set_current_printer(previous_); }
    PagePrinter(const PagePrinter&) = delete;
    PagePrinter& operator=(const PagePrinter&) = delete;
    bool print(const rt::report::PrintJob& job) override {
        for (const auto& f : job.pages) pages.push_back(rt::report::read_page_file(f));
        return true;
    }
    std::string device_name() const override { return "Pages"; }
    std::vector<std::optional<rt::report::PageImage>> pages;

private:
    rt::report::Printer* previous_;
};

class SystemReports : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        seed::first_run("Harbour Services");
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d);
    }
    void choose(std::string_view procedure) {
        d.window(vlmsystm::kFrameTitle).menu({"Reports", report(procedure).menu});
    }
    // From here on the clock moves `ms` each time it is read, so the first
    // cycle of records spends a timer event's time; tick() fires the next.
    void slow_clock(int ms) {
        now_ = d.runtime().now();
        d.runtime().set_clock([this, ms] { return now_ += ms; });
    }
    void tick() {
        d.runtime().fire_due();
        d.run();
    }

    testsupport::TempWorkspace ws;
    Driver d;
    std::int64_t now_ = 0;
};

class EachReport : public SystemReports, public ::testing::WithParamInterface<const ui::ListReport*> {};

TEST_P(EachReport, PrintsItsGoldenPagesFromItsMenuItem) {
    const Report& r = report(GetParam()->procedure);
    r.fill(r.golden_rows);
    const auto printed = testsupport::print_shown(d, [&] { choose(r.procedure); });
    EXPECT_EQ(printed.title, GetParam()->title);
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(r.procedure) + ".txt",
                                            printed.pages));
    EXPECT_FALSE(d.has_window(kPreview));
}

TEST_P(EachReport, AnEmptyTableEndsWithoutAPreviewOrAMessage) {
    choose(GetParam()->procedure);
    for (int i = 0; i < 100 && d.has_window(kProgress); ++i) d.advance(10ms);
    EXPECT_FALSE(d.has_window(kProgress));
    EXPECT_FALSE(d.has_window(kPreview));
    EXPECT_FALSE(d.pending());
}

// On a machine where one cycle of records takes a timer event's whole time.
TEST_P(EachReport, TwentyFiveRowsPrintInOneTimerEventTwentySixInTwo) {
    const Report& r = report(GetParam()->procedure);
    for (const auto& [rows, events] : {std::pair{25, 1}, std::pair{26, 2}}) {
        SCOPED_TRACE(rows);
        const rt::TableDecl& table = *GetParam()->key.table;
        testsupport::opened(table).empty();
        if (dict::USED(table) == 0) rt::table(table).close();
        r.fill(rows);
        slow_clock(31);
        choose(r.procedure);
        int fired = 0;
        while (!d.has_window(kPreview) && fired < 10) {
            tick();
            ++fired;
        }
        EXPECT_EQ(fired, events);
        const auto printed = testsupport::print_shown(d, [] {});
        // The last row printed.
        EXPECT_NE(testsupport::flat_text(printed.pages).find(std::to_string(100 + rows)), std::string::npos);
    }
}

// Every line is a row in name order; the report never prints the heading
// it keeps beyond the page's right edge.
TEST_P(EachReport, KeepsTheLocationHeadingOffThePage) {
    const Report& r = report(GetParam()->procedure);
    r.fill(r.golden_rows);
    choose(r.procedure);
    for (int i = 0; i < 1000 && !d.has_window(kPreview); ++i) d.advance(10ms);
    ASSERT_TRUE(d.has_window(kPreview));
    PagePrinter printer;
    d.window(kPreview).press(reportpreview::PRINTBUTTON);
    ASSERT_FALSE(printer.pages.empty());
    ASSERT_TRUE(printer.pages.front());
    const rt::report::PageImage& page = *printer.pages.front();
    int beyond = 0;
    for (const rt::report::PageText& t : rt::report::page_texts(page))
        if (t.text == "Location" && t.x >= page.bounds.right) ++beyond;
    EXPECT_EQ(beyond, 1);
}

INSTANTIATE_TEST_SUITE_P(Config, EachReport, ::testing::ValuesIn(testsupport::rows_of(config::system_lists())),
                         testsupport::row_name);

// On a slow clock each timer event prints 25 lines; the table goes away
// after the first: the preview shows those lines, marked incomplete.
TEST_F(SystemReports, AReadErrorAfterTheFirstEventWarnsAndPreviewsTheLinesSoFarAsIncomplete) {
    systems(60);
    slow_clock(31);
    choose("PRTSYSTM");
    tick();
    rt::table(FILESYSM).close();
    tick();
    const auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILESYSM"), std::string::npos) << box.text;
    for (int i = 0; i < 10 && !d.has_window("Report Preview (incomplete)"); ++i) tick();
    EXPECT_TRUE(d.has_window("Report Preview (incomplete)"));
    EXPECT_FALSE(d.has_window(kPreview));
    rt::table(FILESYSM).open();
}

TEST_F(SystemReports, NamesAreCutToThirtyFiveAndOperatingSystemsToTwentyFive) {
    systems(3);
    const std::string text = testsupport::flat_text(testsupport::print_shown(d, [&] { choose("PRTSYSTM"); }).pages);
    EXPECT_NE(text.find("Regional Accounting and Payroll Net Finance Distributed Unix System F Token Ring"),
              std::string::npos)
        << text;
}

// The lines follow the name key only: a server in two systems prints
// twice, each line with its system.
TEST_F(SystemReports, AServerInTwoSystemsPrintsOnceForEach) {
    servers(3);
    const std::string text = testsupport::flat_text(testsupport::print_shown(d, [&] { choose("PRTPSVR"); }).pages);
    const auto first = text.find("APOLLO Rack 2U APOLLO Campus Backbone Netw Server Room");
    const auto second = text.find("APOLLO Rack 2U APOLLO Payroll Net Server Room");
    ASSERT_NE(first, std::string::npos) << text;
    ASSERT_NE(second, std::string::npos) << text;
    EXPECT_LT(std::max(first, second), text.find("ZEUS"));
}

}  // namespace
