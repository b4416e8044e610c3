// The master listings over small fixture tables: every row of the table
// started by name and its printed pages,
// read back through the viewer's text grid, against its golden file; the
// order of each listing's names; an empty table.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "admin/listings.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/ui/report.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/golden.h"
#include "tests/support/list_reports.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;

// Neither opens nor closes the table, so it serves the five tables whose use SetUp has taken.
// Clearing the record first keeps a field that fill leaves alone from carrying over from the last
// row.
void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    rt::Table& t = rt::table(table);
    t.clear();
    fill();
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

class Listings : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        // A fixed clock keeps whatever a page derives from today's date the same on every run,
        // which the golden comparison needs.
        driver.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
        // Taken before the first add, which does not open the table itself, and given back in
        // TearDown; the two lists have to stay alike.
        for (const rt::TableDecl* t : {&FILESTUP, &FILEUSER, &FILEDEPT, &FILECSDB, &FILEVNDR}) services::take_use(*t);
        add(FILESTUP, [] {
            STP->CMPNAME = "Harbour Services";
            STP->CUSTDAYS = 1;  // no customer is active: the listing takes them all
        });
    }
    void TearDown() override {
        for (const rt::TableDecl* t : {&FILESTUP, &FILEUSER, &FILEDEPT, &FILECSDB, &FILEVNDR})
            services::release_use(*t);
    }
    testsupport::TempWorkspace ws;
    viewertest::RecordingPrinter printer;
    Driver driver;
};

void users() {
    // Ids and names mix upper and lower case, so the order of the page tells how they are
    // compared: by bytes "ada" would follow "VLMAN", without regard to case it comes first.
    for (auto [number, id, name] : {std::tuple{1, "VLMAN", "System Manager"}, {2, "ada", "ada lovelace"},
                                    {3, "BOB", "Bob Bates"}, {4, "CAROL", "carol Jones"}})
        add(FILEUSER, [&, n = number, i = id, m = name] {
            USR->USRNUM = static_cast<std::int16_t>(n);
            USR->USERID = i;
            USR->UNAME = m;
            USR->PASSWRD = "NOTSHOWN";  // never printed, whatever the record holds
            USR->SPRGRP = "1";
        });
}

void departments() {
    // Out of order by number and by name, with a 42-character name and a phone of 0 among them, so
    // the golden page covers sorting, a long name and a zero phone. The LL suffix keeps every
    // tuple the same type, since 3125551234 does not fit a 32-bit int.
    for (auto [number, name, contact, phone] :
         {std::tuple{3, "finance", "Fred Fisher", 2175550100LL}, {1, "Accounts Receivable Long Department Name X",
                                                                   "Ann Arbor", 0LL},
          {2, "Buildings", "Bill Baker", 3125551234LL}})
        add(FILEDEPT, [&, n = number, m = name, c = contact, p = phone] {
            DEP->DNUM = n;
            DEP->DNAME = m;
            DEP->DCONTACT = c;
            rt::field(DEP.DPHONE).set(static_cast<std::int64_t>(p));
        });
}

void customers() {
    // Departments come first because the customers refer to them by number. Moss names department
    // 9, which does not exist, and so covers a failed lookup.
    departments();
    for (auto [name, dept, phone] : {std::tuple{"zoe Zimmer", 3, 2175550199LL}, {"Adams, Amy", 1, 0LL},
                                     {"Moss", 9, 3125550000LL}, {"brown", 2, 3125559999LL}})
        add(FILECSDB, [&, m = name, d = dept, p = phone] {
            CDB->CNAME = m;
            CDB->DNUM = d;
            CDB->PASSWORD = "secret";
            CDB->USRDATE = 1;  // long inactive
            rt::field(CDB.CPHONE).set(static_cast<std::int64_t>(p));
        });
}

void vendors() {
    for (auto [number, name, contact, phone] :
         {std::tuple{1, "widgets Inc", "Wanda", 8005551212LL}, {2, "Acme Supply", "Al", 0LL}, {3, "Bolt & Nut", "Bo", 1LL}})
        add(FILEVNDR, [&, n = number, m = name, c = contact, p = phone] {
            VNR->VNUM = n;
            VNR->VNAME = m;
            VNR->VCONTACT = c;
            rt::field(VNR.VPHONE).set(static_cast<std::int64_t>(p));
        });
}

// Each table's fixture, for every row over it.
struct Fixture {
    const rt::TableDecl* table;
    void (*fill)();
};
const Fixture kFixtures[] = {
    {&FILEUSER, users}, {&FILEDEPT, departments}, {&FILECSDB, customers}, {&FILEVNDR, vendors}};

// Started by name, as the Reports menu starts it.
std::function<void()> by_name(std::string_view procedure) {
    static const services::Registry registry({admin::listings().procedures()}, {});
    return registry.find(procedure, "");
}

// One test instance per listing. The parameter is a pointer, so the rows that admin::listings()
// gives must outlive the tests.
class ListingPages : public Listings, public ::testing::WithParamInterface<const ui::ListReport*> {};

TEST_P(ListingPages, PrintedPagesMatchTheirGoldenFile) {
    const ui::ListReport& row = *GetParam();
    const Fixture* f = testsupport::fixture_for(row, kFixtures);
    // A listing added over a table without an entry in kFixtures stops here and names the table,
    // instead of going on to print without rows.
    ASSERT_TRUE(f) << row.procedure << ": no fixture fills " << row.key.table->label();
    f->fill();
    const auto printed = testsupport::print_report(driver, by_name(row.procedure));
    EXPECT_EQ(printed.title, row.title);
    for (const auto& page : printed.pages)
        for (const std::string& line : page) {
            // Checked apart from the golden comparison, so a password would fail the test even if
            // the golden file had it too. The two words are what users() and customers() put in
            // the password fields.
            EXPECT_EQ(line.find("NOTSHOWN"), std::string::npos) << line;
            EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        }
    EXPECT_TRUE(testsupport::matches_golden(std::string(VLM_GOLDEN_DIR "/") + std::string(row.procedure) + ".txt",
                                            printed.pages));
}

INSTANTIATE_TEST_SUITE_P(Golden, ListingPages, ::testing::ValuesIn(testsupport::rows_of(admin::listings())),
                         testsupport::row_name);

// SetUp fills FILESTUP and nothing else, so each listing finds its table empty and has to end as
// cancelled, with neither window up after 10 ms. The printer is checked once, after the loop, for
// all of them.
TEST_F(Listings, AnEmptyTableGivesNeitherPreviewNorPrint) {
    for (const ui::ListReport& row : admin::listings().rows()) {
        driver.start(by_name(row.procedure));
        driver.advance(10ms);
        EXPECT_FALSE(driver.has_window("Generating Report"));
        EXPECT_FALSE(driver.has_window("Report Preview"));
        EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    }
    EXPECT_TRUE(printer.jobs.empty());
}

}  // namespace
