// The department master of vlmadmin driven from its frame: departments
// added with the company's address, renamed into their customers and this
// workstation's cache, deleted with their customers.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/services/cascade.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/programs/seed.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"
#include "tests/support/tables.h"

namespace {

namespace fs = std::filesystem;
using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace logon = services::logon;
using namespace std::chrono_literals;

// Drives the department list and form and checks how a change spreads to the customers. The
// fixture stores two departments and three customers, each customer both in the shared master and
// in this workstation's cache, and copies the cache file to act as a second workstation. Tests
// then add, rename or delete through the windows and compare the master, this cache and the copy.
// The cascade also records the steps it shows, and the tests check their order against that
// record.
constexpr const char* kList = "Update Department Master Database";
constexpr const char* kForm = "Update System Department Master";
enum { List = 1, Insert = 2, Change = 3, Delete = 4 };
enum { Name = 2, Addr1 = 4, Addr2 = 6, City = 8, State = 10, Zip = 12, Account = 29, Customers = 31, Save = 33,
       Exit = 34 };

std::string query(const fs::path& db, const std::string& q) {
    return fixture::rows(db, q);
}
std::string shared(const std::string& q) { return query("vlman.db", q); }

// Stores one row with the values `fill` sets; a failure is reported with the table layer's own
// error text, so a bad seed row is not mistaken for a fault of the form.
void add(const rt::TableDecl& decl, const std::function<void()>& fill) {
    EXPECT_TRUE(testsupport::add_row(decl, fill)) << rt::table_error_text();
}

// A customer of department `d`, in the master and in a cache.
void customer(int number, const char* name, int d, const char* dname) {
    add(FILECSDB, [&] {
        CDB->CNUM = number;
        CDB->CNAME = name;
        CDB->DNUM = d;
        CDB->DNAME = dname;
        // Address and account differ from those of the departments, so a check can tell whether a
        // cascade has copied the department's values over them.
        CDB->CADDR1 = "Old Road 1";
        CDB->CCITY = "Oldtown";
        CDB->CACCTNUM = 11;
        CDB->USRID = "CLERK";
    });
    add(FILECUST, [&] {
        CUS->CNUM = number;
        CUS->CNAME = name;
        CUS->DNUM = d;
        CUS->DNAME = dname;
        CUS->CADDR1 = "Old Road 1";
        CUS->CCITY = "Oldtown";
        CUS->CACCTNUM = 11;
        CUS->USRID = "CLERK";
    });
}

// Member order matters: `other` is built from the workspace path, so `ws` must come before it, and
// the driver comes last so that it is destroyed first.
class Departments : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
        // Fixes the date at 4 March 2026, 9:00, so the date stamped on changed customers can be
        // compared with rt::today() without a change of day in between.
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        // The company's address is what a new department is expected to start with. The ZIP is
        // kept as nine digits, and 627011234 appears in the form as 62701-1234.
        shared("UPDATE FILESTUP SET CMPADDR1 = '1 Main Street', CMPADDR2 = 'Suite 2', CMPCITY = 'Springfield', "
               "CMPSTATE = 'IL', CMPZIP = 627011234");
        add(FILEDEPT, [] {
            DEP->DNUM = 1;
            DEP->DNAME = "Finance";
            DEP->DADDR1 = "9 Bank Row";
            DEP->DADDR2 = "Floor 3";
            DEP->DCITY = "Capital";
            DEP->DSTATE = "NY";
            DEP->DZIP.set_units(100051234);
            DEP->DACCTNUM = 4711;
        });
        add(FILEDEPT, [] {
            // Library has no address, and the rename test leaves it alone; its customer shows that
            // a cascade stays within one department.
            DEP->DNUM = 2;
            DEP->DNAME = "Library";
        });
        customer(1, "Ann Bell", 1, "Finance");
        customer(2, "Bo Carr", 1, "Finance");
        customer(3, "Cy Dunn", 2, "Library");
        // Another workstation with its own copy of the cache.
        fs::create_directories(other.parent_path());
        // Copied only after the customers are stored, so both caches start out equal and any later
        // difference comes from the test.
        const fs::path ours = rt::places::workstation_database();
        fs::copy_file(ours, other);
        // In SQLite's write-ahead mode committed rows may still be in the -wal file. Without it
        // the copy could lack the customers just added.
        if (fs::exists(ours.string() + "-wal")) fs::copy_file(ours.string() + "-wal", other.string() + "-wal");
    }
    // The list counts its windows program-wide.
    void TearDown() override {
        // A list left open by one test would still be counted in the next, so it is closed even
        // when the test stopped early.
        if (d.has_window(kList)) d.window(kList).close();
    }
    void start() {
        vlmadmin::init();
        d.start(vlmadmin::_main);
        d.advance(100ms);
        auto w = d.window(logon::kTitle);
        w.type(logon::UserId, "VLMAN");
        w.type(logon::Password, "Secret1");
        w.press(logon::Ok);
        d.advance(5000ms);
    }
    WindowHandle list() {
        d.window(vlmadmin::kFrameTitle).menu({"Database", "Departments Database"});
        return d.window(kList);
    }
    // Rows are picked by position and the list is in name order, so with the seeded data row 1 is
    // Finance and row 2 is Library.
    WindowHandle change(WindowHandle& l, int row) {
        l.select_row(List, row);
        l.press(Change);
        return d.window(kForm);
    }
    std::string cache(const fs::path& db, int dept) {
        return query(db, "SELECT CNAME, DNAME, CADDR1, CADDR2, CCITY, CSTATE, CZIP, CACCTNUM, USRDATE, USRID FROM "
                         "FILECUST WHERE DNUM = " + std::to_string(dept) + " ORDER BY CNUM");
    }
    // Reads the same columns in the same order as cache(), so the results for master and cache can
    // be compared directly.
    std::string master(int dept) {
        return shared("SELECT CNAME, DNAME, CADDR1, CADDR2, CCITY, CSTATE, CZIP, CACCTNUM, USRDATE, USRID FROM "
                      "FILECSDB WHERE DNUM = " + std::to_string(dept) + " ORDER BY CNUM");
    }
    // The step texts the last cascade showed.
    std::vector<std::string> last_steps(std::size_t before) {
        // The record of steps keeps growing, so a caller notes its size before pressing the button
        // and passes it in to get only the steps added since.
        const auto& s = cascade::shown_steps();
        return {s.begin() + static_cast<std::ptrdiff_t>(before), s.end()};
    }

    testsupport::TempWorkspace ws;
    fs::path other = ws.path() / "other" / "vlman-local.db";
    Driver d;
};

TEST_F(Departments, ANewDepartmentTakesTheCompanysAddressAndIsSavedUnderAFreeName) {
    start();
    auto l = list();
    EXPECT_FALSE(l.control(Insert).def.hidden);
    EXPECT_FALSE(l.control(Delete).def.hidden);
    EXPECT_EQ(l.control(Change).def.text, "&Change");
    l.right_click_row(List, 1);
    std::string popup;
    for (const auto& item : d.answer_popup(0).items) popup += (popup.empty() ? "" : "|") + item.text;
    EXPECT_EQ(popup, "&Insert|&Change|&Delete");

    // Untouched, it closes without a question and leaves nothing.
    l.press(Insert);
    auto f = d.window(kForm);
    EXPECT_EQ(f.focus(), Name);
    EXPECT_EQ(f.text(Addr1), "1 Main Street");
    EXPECT_EQ(f.text(Addr2), "Suite 2");
    EXPECT_EQ(f.text(City), "Springfield");
    EXPECT_EQ(f.text(State), "IL");
    EXPECT_EQ(f.text(Zip), "62701-1234");
    // Number 3 is in the table while the form is still open: the row is stored on Insert to
    // reserve the number. Leaving the form untouched must therefore delete it again, which the
    // check after Exit confirms.
    EXPECT_EQ(shared("SELECT DNUM FROM FILEDEPT ORDER BY DNUM"), "1 2 3");
    f.press(Exit);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(shared("SELECT DNUM FROM FILEDEPT ORDER BY DNUM"), "1 2");

    l.press(Insert);
    f = d.window(kForm);
    const int beeps = d.beeps();
    f.press(Save);  // no name yet
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_EQ(f.focus(), Name);
    // Differs from the seeded "Finance" only in case, so the refusal shows that the department
    // name key ignores case, unlike the user ID key.
    f.type(Name, "FINANCE");
    f.press(Save);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    EXPECT_TRUE(d.has_window(kForm));
    EXPECT_EQ(f.focus(), Name);
    f.type(Name, "Audit");
    f.press(Save);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window(kForm));
    EXPECT_EQ(shared("SELECT DNUM, DNAME, DADDR1, DCITY, DSTATE, DZIP, USRID FROM FILEDEPT WHERE DNUM = 3"),
              "3/Audit/1 Main Street/Springfield/IL/627011234/VLMAN");
    // The new department comes first because the list is in name order, though its number is the
    // highest.
    EXPECT_EQ(l.cell(List, 1, 1), "Audit");
}

TEST_F(Departments, ARenameReachesItsCustomersAndThisWorkstationsCacheOnly) {
    start();
    auto l = list();
    auto f = change(l, 1);
    EXPECT_EQ(f.text(Name), "Finance");
    f.type(Name, "Treasury");
    f.type(Account, "815");
    const std::size_t before = cascade::shown_steps().size();
    f.press(Save);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window(kForm));
    const std::string today = std::to_string(rt::today());
    // Everything after the customer's name: the department's new name, its address and new
    // account, then today's date. USRID stays CLERK although VLMAN made the change, so the cascade
    // stamps the date but not the user.
    const std::string moved = "Treasury/9 Bank Row/Floor 3/Capital/NY/100051234/815/" + today + "/CLERK";
    EXPECT_EQ(master(1), "Ann Bell/" + moved + " Bo Carr/" + moved);
    EXPECT_EQ(cache(rt::places::workstation_database(), 1), master(1));
    // Empty fields leave nothing between the slashes, the unset ZIP and date read as 0, and the
    // account is still 11. Any copied department value would show here.
    const std::string untouched = "Library/Old Road 1//Oldtown//0/11/0/CLERK";
    EXPECT_EQ(master(2), "Cy Dunn/" + untouched);
    EXPECT_EQ(cache(rt::places::workstation_database(), 2), "Cy Dunn/" + untouched);
    // The second workstation's cache still has the old name and address: the cascade writes the
    // shared tables and the local cache, and does not reach other stations.
    EXPECT_EQ(cache(other, 1), "Ann Bell/Finance/Old Road 1//Oldtown//0/11/0/CLERK Bo Carr/Finance/Old Road "
                               "1//Oldtown//0/11/0/CLERK");
    // This workstation's cache is written once the shared tables are.
    EXPECT_EQ(last_steps(before),
              (std::vector<std::string>{
                  "Change Help Desk Database", "Change Systems Support Database", "Change Resources Request Database",
                  "Change Purchasing Database", "Change Workstation Assets Database", "Change Printer Assets Database",
                  "Change Modem Assets Database", "Change Monitor Assets Database", "Change Device Assets Database",
                  "Change Workstation Softare Database", "Change Systems Profile Database",
                  "Change Hub Assignments Database", "Change Customer Systems Profiles",
                  "Change Customer Assets Profiles", "Change Department Assets Profiles", "Master Customers Database",
                  "Change IP Address Database", "Change Internal Assets Database", "Active Customer Database"}));
}

TEST_F(Departments, ADeletedDepartmentTakesItsCustomersFromTheMasterAndTheCache) {
    start();
    auto l = list();
    l.select_row(List, 1);
    const std::size_t before = cascade::shown_steps().size();
    l.press(Delete);
    d.answer_message(rt::button::Ok);  // confirm
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(shared("SELECT DNAME FROM FILEDEPT"), "Library");
    // Only customer 3, of Library, is left; customers 1 and 2 went with their department, here and
    // in the local cache.
    EXPECT_EQ(shared("SELECT CNUM FROM FILECSDB"), "3");
    EXPECT_EQ(query(rt::places::workstation_database(), "SELECT CNUM FROM FILECUST"), "3");
    const std::vector<std::string> steps = last_steps(before);
    // Stops the test on a different count, so the positions read below exist. Position 17 is the
    // last step, the local cache, as in a rename.
    ASSERT_EQ(steps.size(), 18u);
    EXPECT_EQ(steps[14], "Master Customer Database");
    EXPECT_EQ(steps[15], "Change IP Address Database");
    EXPECT_EQ(steps[17], "Active Customer Database");
}

TEST_F(Departments, PastTheHighestShortNumberNothingIsAdded) {
    add(FILEDEPT, [] {
        // With the highest 16-bit number taken, the next would be 32768. The row is stored before
        // start(), so Insert finds it.
        DEP->DNUM = 32767;
        DEP->DNAME = "Top";
    });
    start();
    // The toolbar's second button.
    auto frame = d.window(vlmadmin::kFrameTitle);
    // The same count past the menu's negative numbers as in the test of the frame. `tool` ends at
    // the first toolbar button, so tool - 1 is the second.
    int tool = -1;
    while (frame.window()->menu_item(tool)) --tool;
    frame.press(tool - 1);
    auto l = d.window(kList);
    l.press(Insert);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Department Number Error");
    EXPECT_FALSE(d.has_window(kForm));
    // Finance, Library and Top: the refusal came before a row was stored to reserve a number.
    EXPECT_EQ(shared("SELECT count(*) FROM FILEDEPT"), "3");
}

}  // namespace
