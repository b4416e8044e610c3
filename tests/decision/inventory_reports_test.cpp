// The hardware and software inventories and the vendor list, each member
// chosen from the frame's menu on the fixture and its pages read back from
// the viewer; the general inventory, previewed and printed as one job from
// the preview; each layout's first page against its figures; the
// inventories' toolbar buttons.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/dictionary/inventory.h"
#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "common/services/viewer_files.h"
#include "decision/reports/families.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "tests/decision/family_tests.h"
#include "tests/support/tables.h"

namespace {

using decisiontest::Desk;
using decisiontest::Layouts;
using decisiontest::Members;
using namespace decisiontest::layout;
namespace fs = std::filesystem;

INSTANTIATE_TEST_SUITE_P(HardwareInventory, Members, ::testing::ValuesIn(decisiontest::members("PRTHARDW")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(SoftwareInventory, Members, ::testing::ValuesIn(decisiontest::members("PRTSOFTW")),
                         testsupport::row_name);
// The vendor list's name has no number at its end; the prefix match takes the bare name too.
INSTANTIATE_TEST_SUITE_P(Vendors, Members, ::testing::ValuesIn(decisiontest::members("PRTVENDR")),
                         testsupport::row_name);

// At 40 characters it is the long item text of the general inventory, expected uncut in the first
// column.
constexpr const char* k40 = "International Office Equipment Suppliers";

// The hardware header's date and page lines lie 10 lower than the date
// itself (in PRTHARDW2 the page line does not).
const std::vector<Layout> kLayouts = {
    {"PRTHARDW1",
     header(
         {365, 833, 8844, 9323, 2802, 4375, "Hardware Inventory Report - By Model", 2802, 4375, 104, 417, 10, 0, 10}) +
         std::vector<Placed>{caption("Item", 365, 729), caption("Asset Type", 3240, 729),
                             caption("Quantity", 4438, 729), caption("Price", 5469, 729), caption("Total", 6552, 729),
                             caption("Vendor", 7448, 729), rule(375, 9615), field("Access Switch 24", 354, 0, 104),
                             field("Network Hub", 3229, 0, 104), field("0", 4479, 0, 104),
                             field("$310.00", 5208, 1100, 104), field("$0.00", 6250, 1200, 104)},
     {.rule_y = 938}},
    {"PRTHARDW2",
     header({365, 833, 8958, 9385, 2802, 4375, "Hardware Inventory Report - By Asset Type", 2802, 4375, 104, 417, 10, 0,
             0}) +
         std::vector<Placed>{caption("Quantity", 4542, 729), caption("Price", 5573, 729), caption("Total", 6656, 729),
                             caption("Vendor", 7510, 729), rule(375, 9615), field("Blade Chassis", 354, 0, 104),
                             field("Server", 3229, 0, 104), field("1", 4583, 0, 104),
                             field("Blades & Racks", 7500, 0, 104)},
     {.rule_y = 938}},
    {"PRTSOFTW1",
     header({208, 625, 9063, 9490, 2698, 4583, "Software Inventory Report - By Title", 2698, 4583, 104, 417}) +
         std::vector<Placed>{caption("Title", 208, 729), caption("Asset Type", 3031, 729),
                             caption("Quantity", 4646, 729), caption("Price", 5677, 729), caption("Total", 6760, 729),
                             caption("Vendor", 7719, 729), rule(208, 9791), field("Accounts", 208, 0, 104),
                             field("Workstation Software", 3021, 0, 104), field("0", 4688, 600, 104),
                             field("$250.00", 5417, 1100, 104)},
     {.rule_y = 938}},
    {"PRTVENDR",
     header({781, 1250, 6458, 6927, 1604, 4792, "Vendor Master List", 1604, 4792, 313, 625}) +
         std::vector<Placed>{caption("Vendor", 781), caption("Contact", 4115), caption("Phone", 6302), rule(781, 7229),
                             field("Acme Supply", 771), field("Al", 4104), field("(000)000-0000", 6292, 938)}},
};

// The cases point into kLayouts, so the table must outlast the tests, which its static lifetime
// ensures.
INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

TEST(Toolbar, TheInventoryButtonsStartTheHardwareAndSoftwareInventoriesByName) {
    struct Case {
        const char* tip;
        const char* title;
    };
    // Each button gets a fresh workspace and Desk, so the second report cannot find a window or
    // file of the first.
    for (const Case& c : {Case{"Hardware Inventory Report", "Hardware Inventory Report - By Model"},
                          Case{"Software Inventory Report", "Software Inventory Report - By Title"}}) {
        SCOPED_TRACE(c.tip);
        testsupport::TempWorkspace ws;
        Desk desk;
        desk.press_button(c.tip);
        const std::string viewer = desk.await_viewer();
        // Compared with the full title, so a wrong member of the family fails as surely as no
        // viewer; in either case the test ends here, before a window is looked up by that title.
        ASSERT_EQ(viewer, c.title);
        EXPECT_NE(desk.save_and_leave(viewer).text.find(c.title), std::string::npos);
    }
}

// Stands in as the printer: each job's pages copied while their files exist.
class KeepingPrinter : public rt::report::Printer {
public:
    // Makes itself the printer for the whole process by handing out its own address, so only one
    // should exist at a time and it must not be copied.
    explicit KeepingPrinter(fs::path dir) : dir_(std::move(dir)) { rt::report::set_current_printer(this); }
    // Takes the address back before the object goes, so a later print cannot reach a printer that
    // no longer exists.
    ~KeepingPrinter() override { rt::report::set_current_printer(nullptr); }
    KeepingPrinter(const KeepingPrinter&) = delete;
    KeepingPrinter& operator=(const KeepingPrinter&) = delete;
    bool print(const rt::report::PrintJob& job) override {
        std::vector<std::string> kept;
        for (const std::string& page : job.pages) {
            // The numbers are the counts so far: the first job's pages become job0-0.WMF and
            // job0-1.WMF, and the next job starts at job1-0.WMF. The job itself is added only
            // after its pages, or the first number would be one too high.
            const fs::path to =
                dir_ / ("job" + std::to_string(jobs.size()) + "-" + std::to_string(kept.size()) + ".WMF");
            // A copy that fails throws, so a job is listed only when each of its pages has been
            // kept.
            fs::copy_file(page, to, fs::copy_options::overwrite_existing);
            kept.push_back(to.string());
        }
        jobs.push_back(std::move(kept));
        return true;
    }
    // The notices name the printer by this text, and the tests below expect it word for word.
    std::string device_name() const override { return "Office Laser"; }
    std::vector<std::vector<std::string>> jobs;

private:
    fs::path dir_;
};

constexpr const char* kPreview = "Report Preview";
constexpr const char* kProgress = "Generating Report";

// The general inventory chosen from the menu, on to its preview.
bool previewed(Desk& desk) {
    desk.choose("PRTINVTY");
    // The preview is neither the frame nor the progress window, so await_viewer() returns its
    // title. No preview, or another window in its place, gives false.
    return desk.await_viewer() == kPreview;
}

// Given to the Desk in place of write_all: the other tables keep their rows, and the general
// inventory's table is there but holds none.
void without_general_inventory() {
    decisiontest::write_all();
    rt::Table& t = testsupport::opened(FILEIVTY);
    t.empty();
    t.close();
}

class General : public ::testing::Test {
protected:
    // The order matters: the workspace is made first, so it is in place when the printer reads the
    // current directory, and the printer is destroyed before it.
    testsupport::TempWorkspace ws;
    KeepingPrinter printer{fs::current_path()};
};

// The golden grid from the printed job, as the viewer would save it.
TEST_F(General, PrintSendsEveryPreviewedPageInOneJobWithTheProgressWindowOpenBehind) {
    Desk desk;
    ASSERT_TRUE(previewed(desk));
    // The report has not ended while its preview is up. Pressing print must close both windows,
    // which is why the frame is the only title left afterwards.
    EXPECT_TRUE(desk.d.has_window(kProgress));
    desk.d.window(kPreview).press(reportpreview::PRINTBUTTON);
    EXPECT_EQ(desk.d.titles(), std::vector<std::string>{vlmdespt::kFrameTitle});
    EXPECT_EQ(desk.d.notice(), "Printed \"General Inventory Report\" to Office Laser");
    ASSERT_EQ(printer.jobs.size(), 1u);
    // The preview saves no text file, so the grid is put together by hand: the caption, the number
    // of pages in the job, and the kept pages turned into text.
    decisiontest::Grid grid;
    grid.caption = kPreview;
    grid.pages = static_cast<int>(printer.jobs[0].size());
    const fs::path text = fs::current_path() / "job.txt";
    std::string error;
    ASSERT_TRUE(viewer_files::save_as_text(text.string(), printer.jobs[0], &error)) << error;
    std::ifstream in(text, std::ios::binary);
    grid.text = std::string(std::istreambuf_iterator<char>(in), {});  // written in UTF-8
    EXPECT_EQ(grid.pages, 2);
    EXPECT_TRUE(decisiontest::matches_golden(VLM_GOLDEN_DIR, "PRTINVTY", grid));

    // The amounts agree with each other, 2 at $87.50 making $175.00. Both may start anywhere in
    // their boxes, the price from 4771 to 5870 on the page, while the quantity must stand exactly
    // at its place.
    const std::vector<Placed> want =
        header({510, 927, 8740, 9156, 2802, 4375, "General Inventory Report", 2802, 4375}) +
        std::vector<Placed>{caption("Item", 510),
                            caption("Quantity", 3448),
                            caption("Price", 4531),
                            caption("Total", 5719),
                            caption("Vendor", 6781),
                            rule(458, 9521),
                            field(k40, 500),
                            field("2", 3438),
                            field("$87.50", 4271, 1100),
                            field("$175.00", 5417, 1200)};
    EXPECT_TRUE(decisiontest::shows(printer.jobs[0][0], {}, want));
}

// Printed from its viewer, a report is named by its title, not by the name
// of the procedure behind it, until the person's next action.
TEST_F(General, PrintingFromTheViewerNamesTheReportByItsTitleUntilTheNextAction) {
    Desk desk;
    desk.choose("PRTVENDR");
    const std::string viewer = desk.await_viewer();
    ASSERT_FALSE(viewer.empty());
    desk.d.window(viewer).press(tinreportviewer::PRINTBUTTON);
    // The viewer's print button only opens the options; the job goes out when they are accepted.
    desk.d.window("Print Options").press(tinreportviewer::PRINTOK);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(desk.d.notice(), "Printed \"Vendor Master List\" to Office Laser");
    // Two seconds of virtual time pass without any input, to show that time alone does not clear
    // the notice.
    desk.d.advance(std::chrono::milliseconds(2000));
    EXPECT_EQ(desk.d.notice(), "Printed \"Vendor Master List\" to Office Laser");
    // Printing may already have closed the viewer, so it is left only if it is still there.
    if (desk.d.has_window(viewer)) desk.d.window(viewer).press(tinreportviewer::EXITBUTTON);
    // Any choice counts as the next action; this one starts no report that could set a notice of
    // its own.
    desk.d.window(vlmdespt::kFrameTitle).menu({"Help", "Contents"});
    EXPECT_EQ(desk.d.notice(), "");
}

// Every family's viewer is captioned with its report's title, and printing
// from it names that title too.
TEST_F(General, EveryFamilysViewerAndPrintingNameTheReportsTitle) {
    // One Desk serves all the families, so each viewer must be gone before the next report is
    // chosen, or await_viewer() could return the old one.
    Desk desk;
    std::set<std::string> families;
    for (const ui::ListReport& row : decision::reports::table().rows()) {
        // Cutting the digits at the end turns both PRTHARDW1 and PRTHARDW2 into PRTHARDW. The cast
        // keeps isdigit within the range it accepts when char is signed.
        std::string family(row.procedure);
        while (!family.empty() && std::isdigit(static_cast<unsigned char>(family.back()))) family.pop_back();
        // The general inventory shows in the preview, whose caption is its own.
        if (row.output == ui::Output::Preview || !families.insert(family).second) continue;
        SCOPED_TRACE(row.procedure);
        desk.choose(row.procedure);
        // The question has to be answered before the wait, since await_viewer() gives up while a
        // box is open.
        if (desk.d.pending()) desk.d.answer_message(rt::button::No);  // a summary kept as it is
        const std::string viewer = desk.await_viewer();
        ASSERT_EQ(viewer, row.title);
        desk.d.window(viewer).press(tinreportviewer::PRINTBUTTON);
        desk.d.window("Print Options").press(tinreportviewer::PRINTOK);
        EXPECT_EQ(desk.d.notice(), "Printed \"" + std::string(row.title) + "\" to Office Laser");
        if (desk.d.has_window(viewer)) desk.d.window(viewer).press(tinreportviewer::EXITBUTTON);
    }
    // At least 21 families must have been run, so a table that lost most of its rows cannot pass
    // by leaving the loop little to do.
    EXPECT_GT(families.size(), 20u);
}

TEST_F(General, LeavingThePreviewWithoutPrintPrintsNothingAndEnds) {
    Desk desk;
    ASSERT_TRUE(previewed(desk));
    // Leaving must end the report too: the progress window behind the preview goes with it, and
    // only the frame remains.
    desk.d.window(kPreview).press(reportpreview::EXITBUTTON);
    EXPECT_EQ(desk.d.titles(), std::vector<std::string>{vlmdespt::kFrameTitle});
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(General, AnEmptyTableGivesNoPreviewAndNoMessage) {
    Desk desk(without_general_inventory);
    desk.choose("PRTINVTY");
    // With no preview to come, the wait ends when the progress window is gone after the first
    // step, not at the time limit.
    EXPECT_EQ(desk.await_viewer(), "");
    // An open message would also make await_viewer() return an empty title, so this check is what
    // shows that the report ended quietly.
    EXPECT_FALSE(desk.d.pending());
    EXPECT_EQ(desk.d.titles(), std::vector<std::string>{vlmdespt::kFrameTitle});
    EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
