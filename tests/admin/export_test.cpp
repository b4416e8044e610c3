// The exports driven from vlmadmin's frame: each file built from fixture
// rows and read back through the comma-separated driver, field by field.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "admin/bldexport.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/exports.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/requests.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/table/errors.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/programs/seed.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
namespace logon = services::logon;
namespace ew = admin::exportwindow;
using namespace std::chrono_literals;
using Rows = std::vector<std::vector<std::string>>;

constexpr const char* kWindow = "Export System Databases";

// Rows written before the program starts.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    // The record is cleared before the lambda fills it, so a field the lambda leaves alone is
    // stored blank or zero and does not carry over from the row added before. A failed ASSERT
    // returns from this helper and not from the test, which goes on with the failure recorded.
    rt::Table& t = rt::table(decl);
    t.open();
    t.clear();
    fill();
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.close();
}

std::filesystem::path file_of(const char* name) { return rt::places::export_dir() / name; }

// The file read back through the comma-separated driver.
Rows read_back(const rt::TableDecl& decl, const char* name) {
    // Binds the export's declaration to the file on disk and walks it from the top. Columns come
    // in the order of decl.fields(), which lets the tests address them by index. The loop ends on
    // the first non-zero table error, be it the end of the file or a bad row, so the tests also
    // check which rows they got.
    Rows rows;
    rt::Table& t = rt::table(decl);
    t.set_name(file_of(name).string());
    t.open();
    EXPECT_EQ(rt::table_error(), 0) << name << ": " << rt::table_error_text();
    t.set();
    for (t.next(); rt::table_error() == 0; t.next()) {
        std::vector<std::string> row;
        for (std::size_t i = 0; i < decl.fields().size(); ++i) row.push_back(t.field(decl.fields()[i].name).text());
        rows.push_back(row);
    }
    t.close();
    return rows;
}

// Binary mode keeps the bytes as written, line ends included. A missing file also gives an empty
// string, so a test that expects an empty export checks separately that the file exists.
std::string contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tests keep to one order: add() the rows, start() the program and sign on, then run an export and
// read its file. ws is declared before d, so the driver is destroyed while the workspace still
// stands.
class Export : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
    }
    void start() {
        vlmadmin::init();
        d.start(vlmadmin::_main);
        auto w = d.window(logon::kTitle);
        w.type(logon::UserId, "VLMAN");
        w.type(logon::Password, "Secret1");
        w.press(logon::Ok);
        d.advance(5000ms);
    }
    // The export chosen in the window and built; 0 builds nothing.
    void run_export(int radio) {
        d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Export Databases"});
        auto w = d.window(kWindow);
        if (radio) w.press(radio);
        w.press(ew::OK);
        // OK has to close the window with no box in between; a test that expects an error box
        // presses the buttons itself instead of calling this.
        EXPECT_FALSE(d.has_window(kWindow));
    }
    testsupport::TempWorkspace ws;
    Driver d;
};

TEST_F(Export, CustomersCarryNoNumbersTheirAddressesCutAndTheirNamesAsTyped) {
    // CNUM, EDATE, DNUM and CMPNUM hold 7, 5, 3 and 1 here, yet none of these values is a field of
    // the expected row: the zeros and blanks there come from the export and not from an empty
    // source.
    add(FILECSDB, [] {
        CDB->CNUM = 7;
        CDB->CNAME = "Smith, \"Bob\" Caf\xe9";  // a comma, quotes and an accented letter
        CDB->CADDR1 = "1234 Extraordinarily Long Street";
        CDB->CCITY = "Springfield Heights Town";
        CDB->CSTATE = "IL";
        rt::field(CDB.CZIP).set(std::int64_t{62704});
        rt::field(CDB.CPHONE).set(std::int64_t{2175550100});
        CDB->EMAIL = "bob@example.com";
        CDB->PASSWORD = "dial-in";
        CDB->CACCTNUM = 4411;
        CDB->EDATE = 5;
        CDB->DNUM = 3;
        CDB->DNAME = "Finance";
        CDB->CMPNUM = 1;
        CDB->CMPNAME = "Acme Support";
    });
    add(FILECSDB, [] {
        // Added after Smith and with the higher number, so finding Adams first shows that the file
        // is sorted by name and not by number or order of entry.
        CDB->CNUM = 8;
        CDB->CNAME = "Adams";
    });
    start();
    run_export(ew::CUSTOMERS);
    const Rows rows = read_back(EXPTCUST, "EXPTCUST.CSV");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], "Adams");  // in name order
    // Address and city are cut at 20 characters: "1234 Extraordinarily Long Street" ends after
    // "Extraordinarily", and the city keeps the space after "Heights" as its twentieth.
    const Rows want = {{"0", "Smith, \"Bob\" Caf\xe9", "1234 Extraordinarily", "", "Springfield Heights ", "IL", "62704",
                        "2175550100", "0", "bob@example.com", "dial-in", "4411", "", "", "", "", "", "0", "Finance", "0",
                        "Acme Support"}};
    std::vector<std::string> second = rows[1];
    // Trailing blanks are taken off both sides, so the comparison does not depend on whether the
    // driver pads or trims. For a blank field find_last_not_of gives npos, and npos + 1 wraps to
    // 0, which erases the whole string.
    for (auto& v : second) v.erase(v.find_last_not_of(' ') + 1);
    std::vector<std::string> expected = want[0];
    for (auto& v : expected) v.erase(v.find_last_not_of(' ') + 1);
    EXPECT_EQ(second, expected);
    // Owner-only, in UTF-8.
    struct stat st {};
    ASSERT_EQ(::stat(file_of("EXPTCUST.CSV").c_str(), &st), 0);
    // The octal mask 077 picks out the group and other permission bits: mode 0600 gives 0, while
    // 0644 would give 044 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_NE(contents(file_of("EXPTCUST.CSV")).find("Caf\xc3\xa9"), std::string::npos);
    // Twice: the same file, not a doubled one.
    const std::string first = contents(file_of("EXPTCUST.CSV"));
    run_export(ew::CUSTOMERS);
    EXPECT_EQ(contents(file_of("EXPTCUST.CSV")), first);
    EXPECT_FALSE(std::filesystem::exists(file_of("EXPTCUST.CSV.new")));
}

TEST_F(Export, ArchivesWriteDatesTimesNumbersAsTextAndStatusesCut) {
    const rt::Date opened = rt::date(3, 9, 2024), closed = rt::date(3, 12, 2024);
    const rt::Time at = rt::time_of(14, 5);
    add(FILECLRV, [&] {
        CLV->CALLNUM = 501;
        CLV->OPNDATE = opened;
        CLV->OPNTIME = at;
        // CUSTID, ORID and ORNAME are filled, so the 0, 0 and blank expected for them below can
        // only come from the export.
        CLV->CUSTID = 9;
        CLV->CUSTNAME = "Adams";
        CLV->ORID = 4;
        CLV->ORNAME = "Clerk";
        CLV->PRIORITY = 2;
        CLV->SDATE = closed;
        CLV->CDURAT = 3;
        CLV->STATUS = "Completed";
    });
    add(FILECLRQ, [&] {
        CLQ->REQNUM = 40000;
        CLQ->OPNDATE = opened;
        CLQ->ESTCOST = 12.5;
        CLQ->STATUS = "Cancelled";
    });
    start();
    run_export(ew::HELPDESK);
    run_export(ew::REQUESTS);
    run_export(ew::SUPPORT);  // an empty source: an empty file
    const Rows calls = read_back(EXPTCLRV, "EXPTCLRV.CSV");
    ASSERT_EQ(calls.size(), 1u);
    const auto& c = calls[0];
    EXPECT_EQ(c[0], "501");
    EXPECT_EQ(c[1], "03/09/24");
    EXPECT_EQ(c[2], "02:05PM");
    EXPECT_EQ(c[8], "0");   // CUSTID always 0
    EXPECT_EQ(c[9], "Adams");
    EXPECT_EQ(c[18], "0");  // ORID
    EXPECT_EQ(c[19], "");   // ORNAME
    EXPECT_EQ(c[24], "03/12/24");
    EXPECT_EQ(c[25], "3");
    EXPECT_EQ(c[26], "");   // no closing time: blank
    EXPECT_EQ(c[29], "Complete");
    const Rows requests = read_back(EXPTCLRQ, "EXPTCLRQ.CSV");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0][0], "40000");  // past 16 bits
    EXPECT_EQ(requests[0][17], "12.5");
    EXPECT_EQ(requests[0][29], "Cancelle");
    EXPECT_TRUE(std::filesystem::exists(file_of("EXPTCLPT.CSV")));
    EXPECT_EQ(contents(file_of("EXPTCLPT.CSV")), "");
}

TEST_F(Export, OpenPurchasesNeverAppearAndEveryOtherOneDoes) {
    // Status C and a blank status both pass while O does not: the rule is "anything but O", not "C
    // only". The lambda copies number and status through init-captures because C++17 does not let
    // it capture structured bindings by name.
    for (auto [number, status] : {std::pair{1, "O"}, {2, "C"}, {3, "O"}, {4, " "}})
        add(FILEPRSM, [n = number, s = status] {
            PSM->PRNUM = n;
            PSM->VNAME = "Vendor";
            PSM->STATUS = s;
        });
    add(FILEDEPT, [] {
        DEP->DNUM = 3;
        DEP->DNAME = "Finance";
        DEP->DADDR1 = "A department address of some length";
    });
    start();
    run_export(ew::PURCHASES);
    run_export(ew::DEPARTMENTS);
    const Rows purchases = read_back(EXPTPRSM, "EXPTPRSM.CSV");
    std::vector<std::string> numbers;
    for (const auto& r : purchases) numbers.push_back(r[0]);
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "4"}));
    const Rows departments = read_back(EXPTDEPT, "EXPTDEPT.CSV");
    ASSERT_EQ(departments.size(), 1u);
    EXPECT_EQ(departments[0][0], "3");
    EXPECT_EQ(departments[0][2], "A department address");
}

TEST_F(Export, OkWithoutAChoiceAndCancelWriteNothing) {
    add(FILECSDB, [] { CDB->CNAME = "Adams"; });
    start();
    run_export(0);
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Export Databases"});
    const int beeps = d.beeps();
    d.window(kWindow).press(ew::CANCEL);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_FALSE(d.has_window(kWindow));
    // An empty directory rules out temporary files as well as exports. is_empty throws if the
    // directory does not exist, so it has to be there even though nothing was exported.
    EXPECT_TRUE(std::filesystem::is_empty(rt::places::export_dir()));
}

// A file that cannot be written (its temporary name taken by a directory
// with something in it, which stops even the superuser): one box, no file
// under the export's name, and the previous export as it was.
TEST_F(Export, AFailedExportSaysSoOnceAndKeepsThePreviousFile) {
    add(FILECSDB, [] { CDB->CNAME = "Adams"; });
    const std::filesystem::path previous = file_of("EXPTCUST.CSV");
    std::ofstream(previous) << "the previous export\r\n";
    start();
    std::filesystem::create_directories(file_of("EXPTCUST.CSV.new") / "taken");
    d.window(vlmadmin::kFrameTitle).menu({"Configuration", "Export Databases"});
    auto w = d.window(kWindow);
    w.press(ew::CUSTOMERS);
    w.press(ew::OK);
    auto box = d.answer_message(rt::button::Ok);
    // rfind with position 0 matches at the start only, so this asks for a prefix; the box names
    // the final file and not the temporary one.
    EXPECT_EQ(box.text.rfind("Error with " + previous.string(), 0), 0u) << box.text;
    EXPECT_NE(box.text.find("0 records were written"), std::string::npos) << box.text;
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(contents(previous), "the previous export\r\n");
    EXPECT_FALSE(d.has_window(kWindow));
}

}  // namespace
