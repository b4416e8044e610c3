// The asset list reports over small fixture tables, started as the frame
// starts them, their pages read back through the text grid: headings and
// fields in their columns, in the order of the report's key.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "assets/reports.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "common/services/wmftotext.h"
#include "runtime/core/dialogs.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;
namespace rr = rt::report;

using Page = std::vector<std::string>;

Page page_rows(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return WMFTOTEXT_ROWS(s.str());
}

class TextPrinter : public rr::Printer {
public:
    TextPrinter() { rr::set_current_printer(this); }
    ~TextPrinter() override { rr::set_current_printer(nullptr); }
    bool print(const rr::PrintJob& job) override {
        std::vector<Page> pages;
        for (const auto& f : job.pages) pages.push_back(page_rows(f));
        jobs.push_back(std::move(pages));
        titles.push_back(job.title);
        return true;
    }
    std::string device_name() const override { return "Office Laser"; }
    std::vector<std::vector<Page>> jobs;
    std::vector<std::string> titles;
};

// The grid column (from 0) where text placed at x (from the report area's
// left, which is 1000 from the page's) starts on a landscape letter page.
int column_of(int x) { return static_cast<int>(std::lround((1000 + x) * 200.0 / 11000)) - 1; }

std::string ip(int a, int b, int c, int d) {
    static const rt::Picture pic = *rt::Picture::compile("@p<<#.<<#.<<#.<<#p");
    std::string s = rt::format(pic, ((a * 1000.0 + b) * 1000 + c) * 1000 + d);
    return s.substr(s.find_first_not_of(' '));
}
double ip_number(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000 + c) * 1000 + d; }

struct Value {
    const char* field;
    std::variant<std::string, double> v;
};
using Record = std::vector<Value>;

void add(const dict::TableDecl& table, const Record& r) {
    rt::Table& t = dict::table(table);
    t.clear();
    for (const auto& [f, v] : r) {
        if (const auto* s = std::get_if<std::string>(&v)) t.field(f).set(*s);
        else t.field(f).set(std::get<double>(v));
    }
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// Where each text stands in the row, searched left to right; -1 when missing.
std::vector<int> places(const std::string& row, const std::vector<std::string>& texts) {
    std::vector<int> out;
    std::size_t from = 0;
    for (const auto& t : texts) {
        const auto at = row.find(t, from);
        if (at == std::string::npos) {
            out.push_back(-1);
            continue;
        }
        out.push_back(static_cast<int>(at));
        from = at + t.size();
    }
    return out;
}

class AssetReports : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        services::take_use(FILESTUP);
        add(FILESTUP, {{"CMPNAME", std::string("Harbour Services")}});
    }
    void TearDown() override {
        for (const auto* t : taken) services::release_use(*t);
        services::release_use(FILESTUP);
    }
    void use(const dict::TableDecl& t) {
        services::take_use(t);
        taken.push_back(&t);
    }
    testsupport::TempWorkspace ws;
    TextPrinter printer;
    Driver driver;
    std::vector<const dict::TableDecl*> taken;
};

struct Column {
    const char* heading;
    int heading_x;
};

struct Case {
    const char* name;
    void (*procedure)();
    const dict::TableDecl* table;
    const char* title;
    std::vector<Column> headings;
    std::vector<Record> records;                  // added in this order
    std::vector<std::vector<std::string>> lines;  // the detail lines expected, in order, their texts left to right
    std::vector<int> left_x;                      // x of the left-aligned fields checked on the first line
    std::vector<std::pair<std::string, std::string>> absent = {};  // in the row of the first text, never the second
};

// The header and the detail lines of one page against the case.
void check_page(const Case& c, const Page& p) {
    ASSERT_GE(p.size(), 4u + c.lines.size()) << c.name;
    static const rt::Picture d1 = *rt::Picture::compile("@d1");
    std::string date = rt::format(d1, rt::today());
    date = date.substr(date.find_first_not_of(' '));
    EXPECT_NE(p[0].find("Date:"), std::string::npos) << c.name << ": " << p[0];
    EXPECT_NE(p[0].find(date), std::string::npos) << c.name << ": " << p[0];
    EXPECT_NE(p[0].find("Page:"), std::string::npos) << c.name << ": " << p[0];
    EXPECT_EQ(p[0].back(), '1') << c.name;
    bool company = false, title = false;
    for (const auto& row : p) {
        company = company || row.find("Harbour Services") != std::string::npos;
        title = title || row.find(c.title) != std::string::npos;
    }
    EXPECT_TRUE(company) << c.name;
    EXPECT_TRUE(title) << c.name << ": " << c.title;

    // The headings' row: each at its x.
    std::vector<std::string> heads;
    for (const auto& h : c.headings) heads.push_back(h.heading);
    int heading_row = -1;
    for (std::size_t r = 0; r < p.size(); ++r)
        if (p[r].find(heads.front()) != std::string::npos && p[r].find(heads.back()) != std::string::npos)
            heading_row = static_cast<int>(r);
    ASSERT_GE(heading_row, 0) << c.name;
    const auto at = places(p[static_cast<std::size_t>(heading_row)], heads);
    for (std::size_t i = 0; i < heads.size(); ++i)
        EXPECT_NEAR(at[i], column_of(c.headings[i].heading_x), 1) << c.name << ": " << heads[i];

    // The detail lines follow in order, each field where its column puts it.
    std::size_t r = static_cast<std::size_t>(heading_row) + 1;
    for (const auto& line : c.lines) {
        while (r < p.size() && p[r].find(line.front()) == std::string::npos) ++r;
        ASSERT_LT(r, p.size()) << c.name << ": no line for " << line.front();
        const auto found = places(p[r], line);
        for (std::size_t i = 0; i < line.size(); ++i) EXPECT_GE(found[i], 0) << c.name << ": " << line[i] << " in " << p[r];
        if (&line == &c.lines.front()) {
            for (std::size_t i = 0; i < c.left_x.size(); ++i) {
                if (c.left_x[i] < 0) continue;
                EXPECT_NEAR(found[i], column_of(c.left_x[i]), 1) << c.name << ": " << line[i];
            }
        }
        ++r;
    }
    for (const auto& [key, text] : c.absent)
        for (const auto& row : p)
            if (row.find(key) != std::string::npos) {
                EXPECT_EQ(row.find(text), std::string::npos) << c.name << ": " << row;
            }
}

std::string s(std::string t) { return t; }

std::vector<Case> cases() {
    return {
        {"servers", PRTSERVR, &FILESRVR, "Server Assets Report",
         {{"Name", 208}, {"Model", 2083}, {"Asset", 4542}, {"Serial", 5021}, {"IP Address", 6260}, {"Location", 7198}},
         {{{"SVRNAME", s("ZEUS")}, {"MODEL", s(std::string(35, 'i') + "XYZ")}, {"ASSETID", 0.0},
           {"SERIALID", s("SZ-1")}, {"IPADDRESS", ip_number(10, 1, 10, 1)}, {"LOCATION", s("Basement")}},
          {{"SVRNAME", s("APOLLO")}, {"MODEL", s("Rack 2U")}, {"ASSETID", 1201.0}, {"SERIALID", s("SA-9")},
           {"IPADDRESS", ip_number(10, 1, 2, 3)}, {"LOCATION", s("Server Room")}}},
         // The server model is cut to 35 characters; asset 0 prints blank.
         {{"APOLLO", "Rack 2U", "1201", "SA-9", ip(10, 1, 2, 3), "Server Room"},
          {"ZEUS", std::string(35, 'i') + " ", "SZ-1", ip(10, 1, 10, 1), "Basement"}},
         {208, 2083, -1, 5010, 6063, 7188},
         {{"ZEUS", "XYZ"}, {"ZEUS", " 0 "}}},
        {"hubs", PRTNHUBS, &FILEHUBS, "Hub Assets Report",
         {{"Name", 208}, {"Model", 1979}, {"Ports", 3854}, {"Asset", 4438}, {"Serial", 4906}, {"IP Address", 6135},
          {"Location", 7198}},
         {{{"HUBNAME", s("HUB-2")}, {"MODEL", s("Switch 24")}, {"HUBCAP", 24.0}, {"ASSETID", 0.0},
           {"SERIALID", s("H2")}, {"IPADDRESS", ip_number(192, 168, 0, 2)}, {"LOCATION", s("Floor 2")}},
          {{"HUBNAME", s("HUB-1")}, {"MODEL", s("Switch 8")}, {"HUBCAP", 8.0}, {"ASSETID", 77.0},
           {"SERIALID", s("H1")}, {"IPADDRESS", ip_number(192, 168, 0, 1)}, {"LOCATION", s("Floor 1")}}},
         {{"HUB-1", "Switch 8", "8", "77", "H1", ip(192, 168, 0, 1), "Floor 1"},
          {"HUB-2", "Switch 24", "24", "H2", ip(192, 168, 0, 2), "Floor 2"}},
         {208, 1979},
         {{"HUB-2", " 0 "}}},
        {"workstations", PRTWKSTAT, &FILEWKST, "Workstation  Assets Report",
         {{"Name", 208}, {"Model", 1677}, {"Asset", 3219}, {"Serial", 3760}, {"IP Address", 5094},
          {"Customer", 6146}, {"Department", 7927}},
         {{{"WKSNAME", s("WS-B")}, {"MODEL", s("Desk 5")}, {"ASSETID", 0.0}, {"SERIALID", s("W2")},
           {"IPADDRESS", ip_number(10, 0, 0, 2)}, {"CUSTNAME", s("Harper")}, {"DEPTNAME", s("Finance")}},
          {{"WKSNAME", s("WS-A")}, {"MODEL", s("Desk 3")}, {"ASSETID", 501.0}, {"SERIALID", s("W1")},
           {"IPADDRESS", ip_number(10, 0, 0, 1)}, {"CUSTNAME", s("Gomez")}, {"DEPTNAME", s("Sales")}}},
         // Asset 0 prints as 0 here.
         {{"WS-A", "Desk 3", "501", "W1", ip(10, 0, 0, 1), "Gomez", "Sales"},
          {"WS-B", "Desk 5", "0", "W2", ip(10, 0, 0, 2), "Harper", "Finance"}},
         {208, 1667, -1, 3750, 4896, 6146, 7917}},
        {"printers", PRTPRNTR, &FILEPRTR, "Printer  Assets Report",
         {{"Name", 208}, {"Model", 1615}, {"Asset", 3167}, {"Serial", 3698}, {"IP Address", 5094},
          {"Customer", 6156}, {"Department", 7823}},
         {{{"PRTNAME", s("LASER-1")}, {"MODEL", s("Laser 4")}, {"ASSETID", 0.0}, {"SERIALID", s("P1")},
           {"IPADDRESS", ip_number(10, 2, 0, 1)}, {"CUSTNAME", s("Ito")}, {"DEPTNAME", s("Legal")}}},
         {{"LASER-1", "Laser 4", "0", "P1", ip(10, 2, 0, 1), "Ito", "Legal"}},
         {208, 1615, -1, 3688, 4896, 6146, 7813}},
        {"modems", PRTMODEM, &FILEMODM, "Modem  Assets Report",
         {{"Name", 208}, {"Model", 1698}, {"Asset", 3281}, {"Serial", 3708}, {"IP Address", 5094},
          {"Customer", 6167}, {"Department", 7823}},
         {{{"MODNAME", s("MDM-1")}, {"MODEL", s("Dialer 56")}, {"ASSETID", 31.0}, {"SERIALID", s("M1")},
           {"CUSTNAME", s("Ito")}, {"DEPTNAME", s("Legal")}}},
         // No address: each group prints its last digit.
         {{"MDM-1", "Dialer 56", "31", "M1", "  0.  0.  0.  0", "Ito", "Legal"}},
         {208, 1698, -1, 3698, 4896, 6156, 7813}},
        {"workstation software", PRTWKSSW, &FILESWWK, "Workstation Software  Assets Report",
         {{"Name", 208}, {"Version", 2396}, {"Asset", 3542}, {"License", 4479}, {"Workstation", 5833},
          {"Department", 7500}},
         {{{"SWWKNAME", s("Office Suite")}, {"VERSION", s("12")}, {"ASSETID", 9.0}, {"SERIALID", s("L-2")},
           {"WKSNAME", s("WS-B")}, {"DEPTNAME", s("Finance")}},
          {{"SWWKNAME", s("Editor")}, {"VERSION", s("3.1")}, {"ASSETID", 0.0}, {"SERIALID", s("L-9")},
           {"WKSNAME", s("WS-C")}, {"DEPTNAME", s("Sales")}},
          {{"SWWKNAME", s("Office Suite")}, {"VERSION", s("12")}, {"ASSETID", 8.0}, {"SERIALID", s("L-1")},
           {"WKSNAME", s("WS-A")}, {"DEPTNAME", s("Sales")}}},
         // Equal titles one after the other.
         {{"Editor", "3.1", "0", "L-9", "WS-C", "Sales"},
          {"Office Suite", "12", "9", "L-2", "WS-B", "Finance"},
          {"Office Suite", "12", "8", "L-1", "WS-A", "Sales"}},
         {208, -1, -1, 4479, 5833, 7500}},
        {"server software", PRTSVRSW, &FILESWNT, "Network Server Software",
         {{"Name", 208}, {"Version", 3021}, {"Asset", 4479}, {"License", 5729}, {"Server", 7500}},
         {{{"SWNTNAME", s("Mail Server")}, {"VERSION", s("8")}, {"ASSETID", 0.0}, {"SERIALID", s("K-1")},
           {"SVRNAME", s("ZEUS")}},
          {{"SWNTNAME", s("Backup")}, {"VERSION", s("2")}, {"ASSETID", 40.0}, {"SERIALID", s("K-7")},
           {"SVRNAME", s("APOLLO")}}},
         {{"Backup", "2", "40", "K-7", "APOLLO"}, {"Mail Server", "8", "0", "K-1", "ZEUS"}},
         {208, -1, -1, 5729, 7500}},
        {"monitors", PRTMONTR, &FILEMNTR, "Monitor  Assets Report",
         {{"Name", 208}, {"Model", 1979}, {"Asset", 3854}, {"Serial", 4375}, {"Customer", 5417},
          {"Department", 7500}},
         {{{"MTRNAME", s("MON-1")}, {"MODEL", s("Flat 19")}, {"ASSETID", 0.0}, {"SERIALID", s("T1")},
           {"CUSTNAME", s("Gomez")}, {"DEPTNAME", s("Sales")}}},
         {{"MON-1", "Flat 19", "0", "T1", "Gomez", "Sales"}},
         {208, 1979, -1, 4375, 5417, 7500}},
        {"IP addresses", PRTIPADR, &FILEIPAD, "IP Address Report",
         {{"IP Address", 208}, {"Name", 1333}, {"Model", 2813}, {"Type", 4438}, {"Customer", 6125},
          {"Department", 7833}},
         {{{"IPADDRESS", ip_number(10, 1, 10, 1)}, {"DEVNAME", s("AAA")}, {"MODEL", s("Tower")},
           {"DEVTYPE", s("Workstation")}, {"CNAME", s("Gomez")}, {"DNAME", s("Sales")}},
          {{"IPADDRESS", ip_number(10, 2, 0, 1)}, {"DEVNAME", s("BBB")}, {"MODEL", s("Laser")},
           {"DEVTYPE", s("Printer")}, {"CNAME", s("Ito")}, {"DNAME", s("Legal")}},
          {{"IPADDRESS", ip_number(10, 1, 2, 3)}, {"DEVNAME", s("ZZZ")}, {"MODEL", s("Rack")},
           {"DEVTYPE", s("Server")}, {"CNAME", s("Harper")}, {"DNAME", s("Finance")}}},
         // By address, group by group; the address first.
         {{ip(10, 1, 2, 3), "ZZZ", "Rack", "Server", "Harper", "Finance"},
          {ip(10, 1, 10, 1), "AAA", "Tower", "Workstation", "Gomez", "Sales"},
          {ip(10, 2, 0, 1), "BBB", "Laser", "Printer", "Ito", "Legal"}},
         {198, 1333, 2802, 4427, 6115, 7823}},
    };
}

TEST_F(AssetReports, EachListPrintsItsColumnsInKeyOrder) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        use(*c.table);
        for (const auto& r : c.records) add(*c.table, r);
        const std::size_t before = printer.jobs.size();
        driver.start(c.procedure);
        while (driver.has_window("Generating Report") && !driver.has_window("Report Preview")) driver.advance(10ms);
        ASSERT_TRUE(driver.has_window("Report Preview"));
        driver.window("Report Preview").press(reportpreview::PRINTBUTTON);
        ASSERT_EQ(printer.jobs.size(), before + 1);
        ASSERT_EQ(printer.jobs.back().size(), 1u);
        check_page(c, printer.jobs.back()[0]);
        EXPECT_EQ(printer.titles.back(), c.title);
    }
}

TEST_F(AssetReports, TheDeviceListShowsTheViewerAndEqualNamesFollowEachOther) {
    use(FILEDEVC);
    add(FILEDEVC, {{"DEVNAME", s("SCANNER")}, {"CMPNAME", s("B")}, {"CMPNUM", 2.0}, {"MODEL", s("Flatbed")}, {"ASSETID", 0.0},
                   {"SERIALID", s("D2")}, {"IPADDRESS", ip_number(10, 3, 0, 2)}, {"CUSTNAME", s("Ito")},
                   {"DEPTNAME", s("Legal")}});
    add(FILEDEVC, {{"DEVNAME", s("CAMERA")}, {"MODEL", s("Dome")}, {"ASSETID", 5.0}, {"SERIALID", s("D1")},
                   {"IPADDRESS", ip_number(10, 3, 0, 1)}, {"CUSTNAME", s("Gomez")}, {"DEPTNAME", s("Sales")}});
    add(FILEDEVC, {{"DEVNAME", s("SCANNER")}, {"CMPNAME", s("A")}, {"CMPNUM", 1.0}, {"MODEL", s("Sheetfed")}, {"ASSETID", 6.0},
                   {"SERIALID", s("D3")}, {"IPADDRESS", ip_number(10, 3, 0, 3)}, {"CUSTNAME", s("Gomez")},
                   {"DEPTNAME", s("Sales")}});
    driver.start(PRTDEVIC);
    driver.advance(10ms);
    EXPECT_FALSE(driver.has_window("Generating Report"));
    auto v = driver.window("Report Preview");
    EXPECT_FALSE(v.window()->def().flags & rt::Maximised);
    // The viewer's page: read through its own image control.
    const auto shown = viewertest::shown_pages(v, tinreportviewer::FIRST_CREATED);
    ASSERT_EQ(shown.size(), 1u);
    const Page p = page_rows(shown[0]);
    const Case c{"devices", PRTDEVIC, &FILEDEVC, "Device  Assets Report",
                 {{"Name", 208}, {"Model", 1563}, {"Asset", 3146}, {"Serial", 3667}, {"IP Address", 4990},
                  {"Customer", 6125}, {"Department", 7833}},
                 {},
                 {{"CAMERA", "Dome", "5", "D1", ip(10, 3, 0, 1), "Gomez", "Sales"},
                  {"SCANNER", "Flatbed", "0", "D2", ip(10, 3, 0, 2), "Ito", "Legal"},
                  {"SCANNER", "Sheetfed", "6", "D3", ip(10, 3, 0, 3), "Gomez", "Sales"}},
                 {208, 1552, -1, 3667, 4792, 6115, 7823}};
    check_page(c, p);
    v.press(tinreportviewer::EXITBUTTON);
    EXPECT_FALSE(driver.has_window("Report Preview"));
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(AssetReports, AReadErrorInThePrinterListNamesItsTable) {
    use(FILEPRTR);
    for (int i = 1; i <= 30; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "P%02d", i);
        add(FILEPRTR, {{"PRTNAME", std::string(name)}, {"ASSETID", static_cast<double>(i)},
                       {"SERIALID", std::string(name)}, {"IPADDRESS", static_cast<double>(i)}});
    }
    driver.start(PRTPRNTR);
    driver.advance(10ms);
    dict::table(FILEPRTR).close();
    driver.advance(10ms);
    auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEPRTR"), std::string::npos) << box.text;
    ASSERT_TRUE(driver.has_window("Report Preview (incomplete)"));
    driver.window("Report Preview (incomplete)").press(reportpreview::EXITBUTTON);
    EXPECT_TRUE(printer.jobs.empty());
    dict::table(FILEPRTR).open();
}

}  // namespace
