// The profile reports of the configuration database, each member chosen
// from the frame's Systems menu on the fixture and its pages read back from
// the viewer; one member of each family's layout against its figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/dictionary/registries.h"
#include "runtime/table/table.h"
#include "tests/decision/family_tests.h"

namespace {

using decisiontest::Layouts;
using decisiontest::Members;
using namespace decisiontest::layout;

// Each suite below takes its rows from members by family name, so the members that run are settled
// there and not in this file. The prefix keeps the families apart in the test names.
INSTANTIATE_TEST_SUITE_P(Systems, Members, ::testing::ValuesIn(decisiontest::members("PRTSYSTM")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Servers, Members, ::testing::ValuesIn(decisiontest::members("PRTSVRPF")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Hubs, Members, ::testing::ValuesIn(decisiontest::members("PRTHUBS")), testsupport::row_name);

INSTANTIATE_TEST_SUITE_P(CustomerSystems, Members, ::testing::ValuesIn(decisiontest::members("PRTCSSYS")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Configuration, Members, ::testing::ValuesIn(decisiontest::members("PRTCONFG")),
                         testsupport::row_name);
// The workstation family serves the tests further down as well: PRTWKSPF2 for the read error and
// PRTWKSPF1 for the progress figures.
INSTANTIATE_TEST_SUITE_P(Workstations, Members, ::testing::ValuesIn(decisiontest::members("PRTWKSPF")),
                         testsupport::row_name);
// PRTPRTR, PRTMODM and PRTDEVC are the profile families; the asset reports on the same kinds of
// equipment go by PRTPRNTR, PRTMODEM and PRTDEVIC and have suites with these same prefixes.
INSTANTIATE_TEST_SUITE_P(Printers, Members, ::testing::ValuesIn(decisiontest::members("PRTPRTR")),
                         testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Modems, Members, ::testing::ValuesIn(decisiontest::members("PRTMODM")), testsupport::row_name);
INSTANTIATE_TEST_SUITE_P(Devices, Members, ::testing::ValuesIn(decisiontest::members("PRTDEVC")),
                         testsupport::row_name);

// The Arial 8 pages of the servers, hubs and devices: captions at 833, the
// fields at 104 of their line.
Placed small_caption(const char* text, int x) { return {B::Header, text, x, 833, 8, true}; }
// box is handed on to Placed as given and stays 0 for a column that names none: the server's Name
// passes only its x of 104, while its asset number passes 3438 and a box of 1000.
Placed small_field(const char* text, int x, int box = 0) { return {B::Detail, text, x, 104, 8, false, false, box}; }

// Each row joins the page's header figures to the column texts. A row may name just some of the
// columns: PRTSVRPF5 lists two captions where PRTSVRPF1 lists seven. PRTSVRPF5 also spells its
// captions out, since small_caption fixes them at 833 and these stand at 938. Rows without a
// rule_y, such as PRTCONFG, keep the default of Layout.
const std::vector<Layout> kLayouts = {
    {"PRTSYSTM",
     header({208, 625, 8438, 8750, 2396, 4167, "System Profiles Report", 2396, 4167}) +
         std::vector<Placed>{caption("Name", 219, 813), caption("Primary Department", 2719, 813),
                             caption("Operating System", 5323, 813), caption("Typology", 7615, 813), rule(208, 9791),
                             field("Alpha Network", 208), field("Facilities", 2708), field("NetWare 3.12", 5313),
                             field("Token Ring", 7604)},
     {.rule_y = 1042}},
    {"PRTSVRPF1",
     header({156, 563, 9104, 9521, 2698, 4583, "Server System Profiles Report - By Name", 3271, 3438}) +
         std::vector<Placed>{small_caption("Name", 104), small_caption("Model", 1781), small_caption("Asset #", 3552),
                             small_caption("Serial ID", 4177), small_caption("IP Address", 5208),
                             small_caption("System", 6156), small_caption("Location", 7719), rule(104, 9896),
                             small_field("apollo", 104), small_field("Small Box", 1771), small_field("120", 3438, 1000),
                             small_field("10.  2.  0.  1", 5198, 1100), small_field("Alpha Network", 6146),
                             small_field("Annex", 7708)},
     {.rule_y = 1042}},
    // Its captions a line lower, the rule up from 1146, where it ran through
    // the first line, to clear both.
    {"PRTSVRPF5",
     header({156, 563, 9104, 9521, 2698, 4583, "Server System Profiles Report - By System", 3010, 3958, 208, 521, 104,
             104, 94}) +
         std::vector<Placed>{{B::Header, "Name", 115, 938, 8, true},
                             {B::Header, "Location", 7719, 938, 8, true},
                             rule(104, 9896),
                             small_field("Mercury", 104),
                             small_field("Zulu Network", 6146)},
     {.rule_y = 1099}},
    {"PRTHUBS1",
     header({156, 563, 9104, 9521, 2802, 4375, "Hub Systems Profiles Report - By Name", 3063, 3854}) +
         std::vector<Placed>{small_caption("Name", 104), small_caption("Model", 1781), small_caption("Asset #", 3240),
                             small_caption("Serial ID", 3865), small_caption("Ports", 4896),
                             small_caption("IP Address", 5448), small_caption("System", 6365),
                             small_caption("Location", 7719), rule(104, 9896), small_field("Core Switch", 104),
                             small_field("400", 3125, 1000), small_field("H-400", 3854), small_field("48", 4938, 400),
                             small_field("10.  1. 10.  1", 5313, 1100), small_field("Zulu Network", 6354)},
     {.rule_y = 1042}},
    {"PRTWKSPF1",
     header({156, 563, 9104, 9521, 2698, 4583, "Workstation  System Profiles Report - By Name", 3010, 3958}) +
         std::vector<Placed>{small_caption("Name", 104), small_caption("Model", 1781), small_caption("System", 3135),
                             small_caption("Hub", 4802), small_caption("Port", 6250), small_caption("Customer", 6677),
                             small_caption("Department", 8344), rule(104, 9896), small_field("WKS-A", 104),
                             small_field("OptiPlex", 1771), small_field("Alpha", 3125), small_field("Zeta Hub", 4792),
                             small_field("1", 6250, 400)},
     {.rule_y = 1042}},
    {"PRTCSSYS1",
     header({510, 927, 8740, 9156, 2802, 4375, "Customer Systems Profiles Report - By Systems", 3010, 3958}) +
         std::vector<Placed>{caption("Customer", 521), caption("Department", 2594), caption("System", 4365),
                             caption("Workstations", 6135), caption("Printers", 7188), caption("Modems", 8021),
                             caption("Devices", 8854), rule(458, 9521), field("Facilities", 2604),
                             field("Charlie Network", 4375), field("2", 6146, 700)}},
    {"PRTCONFG",
     header({510, 927, 8740, 9156, 2802, 4375, "System Configuration  Report", 2802, 4375}) +
         std::vector<Placed>{caption("Name", 115), caption("Model", 1625), caption("System", 2927),
                             caption("Type", 4500), caption("IP Address", 6073), caption("Hub", 7271),
                             caption("Port", 8479), caption("Department", 8865), rule(0, 10000), field("wks-d", 104),
                             field("Model", 1615), field("beta", 2917), field("Workstation", 4490),
                             field("0.  0.  0.  0", 6063), field("Finance", 8854)}},
};

// The servers have two rows, PRTSVRPF1 and PRTSVRPF5, so the test names must come from the member
// and not the family to stay unique.
INSTANTIATE_TEST_SUITE_P(Families, Layouts, ::testing::ValuesIn(pointers(kLayouts)), name);

// One server whose address ends on the page short of its system, though
// the text grid's columns would run the two together.
void one_server() {
    // The callback fills the record's fields through PSV while add deals with the file, so this
    // function has no opening or writing of its own. Desk receives the function itself and so
    // decides when it runs.
    decisiontest::add(FILEPSVR, [] {
        PSV->SVRNAME = "ATLAS";
        PSV->ASSETID = 77;
        PSV->SYSID = 1;
        PSV->SYSNAME = "ALPHA-NET";
        PSV->IPADDRESS = decisiontest::ip(10, 1, 2, 3);
    });
}

// Looks for address and system as one string, so the single blank between them is part of the
// check: text that ran together would fail, and so would a wider gap. The address 10, 1, 2, 3
// appears as "10.  1.  2.  3", its later parts padded to three places.
TEST(ServerText, TheSavedTextKeepsABlankBetweenTheAddressAndTheSystem) {
    testsupport::TempWorkspace ws;
    decisiontest::Desk desk(one_server);
    const auto grid = desk.grid("PRTSVRPF1");
    EXPECT_NE(grid.text.find("10.  1.  2.  3 ALPHA-NET"), std::string::npos) << grid.text;
}

// Workstations only: the modem reports find nothing in any order.
void one_workstation() {
    // DEVTYPE is what matters here: with Workstation as the only type in the file, a report
    // limited to modems has a record to pass over but none to print.
    decisiontest::add(FILEHBAS, [] {
        HBA->DEVNAME = "wks-a";
        HBA->DEVTYPE = "Workstation";
        HBA->HUBID = 1;
        HBA->HUBNAME = "Zeta Hub";
        HBA->HUBPORT = 1;
        HBA->SYSNAME = "Alpha";
    });
}

// The progress window comes and goes within one step, so has_window cannot prove it was ever
// there. The test compares the count of opened windows before and after instead, then checks that
// nothing is left on the desk.
TEST(DeviceType, WithoutDevicesEachOrderOpensAndClosesItsProgressWindowAndShowsNothing) {
    testsupport::TempWorkspace ws;
    decisiontest::Desk desk(one_workstation);
    for (const char* member : {"PRTMODM1", "PRTMODM2", "PRTMODM3"}) {
        SCOPED_TRACE(member);
        // Taken afresh for each member, because the count keeps growing as the three reports run
        // on the same desk.
        const std::size_t windows = desk.d.opened_windows().size();
        desk.choose(member);
        desk.d.advance(std::chrono::milliseconds(100));
        // Exactly one more window may have opened, so a viewer or a message box would fail here
        // too. As an assertion it also guards back() below.
        ASSERT_EQ(desk.d.opened_windows().size(), windows + 1);  // it was open
        EXPECT_EQ(desk.d.opened_windows().back().title, "Progress...");
        EXPECT_FALSE(desk.d.has_window("Generating Report"));
        EXPECT_FALSE(desk.d.has_window("Report Preview"));
        EXPECT_FALSE(desk.d.pending());
    }
}

// Forty workstations, each on a hub of its own numbered as its name, and a
// printer between each two.
void forty_workstations() {
    // Records go in as wks-01, prt-01, wks-02, prt-02 and so on, 80 in all, with a workstation and
    // a printer sharing each hub number.
    for (int i = 1; i <= 40; ++i)
        for (const char* type : {"Workstation", "Printer"})
            decisiontest::add(FILEHBAS, [&] {
                char name[16];
                // Two padded digits make name order agree with number order, wks-09 before wks-10,
                // which lets the test below tell from a name how far the report got.
                std::snprintf(name, sizeof name, "%s-%02d", *type == 'W' ? "wks" : "prt", i);
                HBA->DEVNAME = name;
                HBA->DEVTYPE = type;
                // Workstations take 1 to 40 and printers 101 to 140, so the asset numbers never
                // meet.
                HBA->ASSETID = *type == 'W' ? i : 100 + i;
                HBA->HUBID = i;
                HBA->HUBPORT = static_cast<std::uint8_t>(*type == 'W' ? 1 : 2);
            });
}

// On a slow clock a timer event prints 25 lines; the table goes away after
// the first: the lines so far show, marked incomplete.
TEST(DeviceType, AReadErrorAfterTheFirstEventWarnsAndShowsTheLinesSoFarAsIncomplete) {
    testsupport::TempWorkspace ws;
    decisiontest::Desk desk(forty_workstations);
    desk.slow_clock(31);
    desk.choose("PRTWKSPF2");
    // The first event prints wks-01 to wks-25 and leaves the next record already read. Closing the
    // table between the two ticks makes the second event's next read fail.
    desk.tick();
    rt::table(FILEHBAS).close();
    desk.tick();
    // The message has to be answered before the viewer is awaited; its text must name the table
    // that failed.
    const auto box = desk.d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEHBAS"), std::string::npos) << box.text;
    const std::string viewer = desk.await_viewer();
    ASSERT_EQ(viewer, "Workstation  System Profiles Report - By Hub (incomplete)");
    const auto grid = desk.save_and_leave(viewer);
    // The record read before the failing one prints too.
    EXPECT_NE(grid.text.find("wks-26"), std::string::npos) << grid.text;
    // 25 lines from the first event and the one record read ahead make 26, so wks-27 is the first
    // that must be missing.
    EXPECT_EQ(grid.text.find("wks-27"), std::string::npos) << grid.text;
    // The printers share the hubs and lie between the workstations in the file, so their absence
    // shows that the type filter was at work.
    EXPECT_EQ(grid.text.find("prt-"), std::string::npos) << grid.text;
    // Undoes the close above while desk is still alive; its destructor runs after this line.
    rt::table(FILEHBAS).open();
}

// A device report counts what its type's filter admits (four of the ten
// assignments): the bar moves a quarter a record and reaches 100 at the last.
TEST(DeviceProgress, ReachesAHundredAtTheLastRecord) {
    testsupport::TempWorkspace ws;
    decisiontest::Desk desk;
    // Has to come before the report runs, or the first percentages would be missed. The grid
    // returned by the next call is dropped, since the run is wanted only for what the watch
    // collects.
    desk.d.watch("Generating Report");
    desk.grid("PRTWKSPF1");
    const auto watched = desk.d.watched();
    ASSERT_FALSE(watched.empty());
    EXPECT_EQ(watched.back(), "Workstation Profiles Report - By Name / 100% Completed");
    // One record of four gives 25, and the last gives 100. The number is padded to three places,
    // hence the two blanks before 25 and the single one before 100.
    EXPECT_EQ(watched.front(), "Workstation Profiles Report - By Name /  25% Completed");
}

}  // namespace
