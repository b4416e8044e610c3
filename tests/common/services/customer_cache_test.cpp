// The customer cache: the build with its inactive-customer purge, the
// write-back with new numbers, and numbering by two stations at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/cascade.h"
#include "common/services/customer_cache.h"
#include "common/services/customer_numbers.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rifix::Open;
namespace b = rt::button;

// Everything a purge may read, archive, delete or unlink has to be open while BLDACUST runs, so
// the open and archived tables stand here together with the asset tables that can refer to a
// customer.
const std::initializer_list<const rt::TableDecl*> kPurgeTables = {
    &FILESTUP, &FILECSDB, &FILECUST, &FILECSAS, &FILECSRV, &FILECLRV, &FILECSPT, &FILECLPT, &FILERQST,
    &FILECLRQ, &FILERRHW, &FILERRSW, &FILEWKST, &FILEPRTR, &FILEMNTR, &FILEMODM, &FILEDEVC, &FILEHBAS,
    &FILECSPF, &FILEIPAD, &FILEINAS};

// Stores the one company record that steers the build: `days` is how long a customer counts as
// active after the last change, and `purge` is "Y" to remove inactive customers or a blank to
// leave them in the master table.
void company(int days, const char* purge) {
    rifix::add(FILESTUP, {{STP.CMPNUM, 1}, {STP.CUSTDAYS, days}, {STP.SWITCH4, purge}});
}

// Adds to the master table only, so the customer reaches the cache through a build. `changed` is a
// day number compared with today; 0 stands for a customer never changed, which the build treats as
// inactive.
void customer(int number, const char* name, std::int64_t changed) {
    rifix::add(FILECSDB, {{CDB.CNUM, number}, {CDB.CNAME, name}, {CDB.USRDATE, changed}});
}

// Walks the whole table from its start until next() reports an error, which is how the end shows.
// The result is a sorted set, so it says nothing about the table's order or about duplicate names.
// Any table but FILECUST is read through the master's name field, so pass only these two.
std::set<std::string> names(const rt::TableDecl& t) {
    std::set<std::string> out;
    rt::Table& x = rt::table(t);
    x.clear();
    x.set();
    const rt::FieldRef name = &t == &FILECUST ? CUS.CNAME : CDB.CNAME;
    for (x.next(); rt::table_error() == 0; x.next()) out.insert(x.field(name).text());
    return out;
}

// Customer OLD, last changed 31 days ago, with two calls, a ticket, a
// request with lines, an asset profile, a system profile and an IP entry.
void old_customers_work(rt::Date today) {
    rifix::add(FILECSRV, {{CSR.CALLNUM, 1},
                          {CSR.CUSTNAME, "OLD"},
                          {CSR.OPNDATE, today - 3},
                          {CSR.STATUS, "Open"},
                          {CSR.PROBDESC, "Screen flickers"}});
    rifix::add(FILECSRV, {{CSR.CALLNUM, 2}, {CSR.CUSTNAME, "OLD"}, {CSR.OPNDATE, today}});
    // Belongs to another customer, so it must still be among the open calls after OLD is purged.
    rifix::add(FILECSRV, {{CSR.CALLNUM, 3}, {CSR.CUSTNAME, "ACTIVE"}, {CSR.OPNDATE, today}});
    rifix::add(FILECSPT, {{CSP.SUPNUM, 1}, {CSP.CUSTNAME, "OLD"}, {CSP.OPNDATE, today - 10}});
    rifix::add(FILERQST, {{RQT.REQNUM, 7}, {RQT.CUSTNAME, "OLD"}, {RQT.OPNDATE, today - 2}, {RQT.STATNUM, 3}});
    rifix::add(FILERRHW, {{RHW.REQNUM, 7}, {RHW.ITMNAME, "DISK"}});
    rifix::add(FILERRHW, {{RHW.REQNUM, 7}, {RHW.ITMNAME, "CABLE"}});
    rifix::add(FILERRSW, {{RSW.REQNUM, 7}, {RSW.ITMNAME, "EDITOR"}});
    // A line of request 8, not of OLD's request 7: it shows that the purge picks lines by request
    // number and does not empty the table.
    rifix::add(FILERRHW, {{RHW.REQNUM, 8}, {RHW.ITMNAME, "OTHER"}});
    rifix::add(FILECSAS, {{CAS.CNUM, 2}, {CAS.CNAME, "OLD"}});
    rifix::add(FILECSPF, {{CPF.CNAME, "OLD"}, {CPF.SYSNAME, "MAIL"}});
    rifix::add(FILEIPAD, {{IPA.CNUM, 2}, {IPA.CNAME, "OLD"}, {IPA.DEVNAME, "PC1"}, {IPA.IPADDRESS, 1}});
}

TEST(CustomerCache, TheBuildCachesActiveCustomersAndPurgesInactiveOnes) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::set<std::string> cached, master;
    std::vector<std::int64_t> call, ticket, request;
    std::string memo;
    std::vector<std::int64_t> counts;
    d.start([&] {
        Open open(kPurgeTables);
        const rt::Date today = rt::today();
        company(30, "Y");
        // The two customers sit on either side of the limit: with 30 days allowed, a change 30
        // days ago is still active and one 31 days ago is not.
        customer(1, "ACTIVE", today - 30);
        customer(2, "OLD", today - 31);
        customer(3, "NEVER", 0);
        customer(4, "HOLDER", today - 100);  // holds a workstation its counts do not show
        rifix::add(FILEWKST, {{WKS.WKSNAME, "PC9"}, {WKS.ASSETID, 9}, {WKS.CUSTNAME, "HOLDER"}, {WKS.CUSTID, 4}});
        old_customers_work(today);
        BLDACUST();
        cached = names(FILECUST);
        master = names(FILECSDB);
        // find() makes the archived row the current record, and the reads after it take their
        // values from there, so each find has to come before its own reads.
        rifix::find(FILECLRV, CLV.CALLNUM, 1);
        // Call 1 was opened three days ago, so archiving it today gives a closing date 0 days from
        // today, a duration of 3 and a closing time above zero, which reads as 1.
        call = {rifix::number(FILECLRV, CLV.SDATE) - today, rifix::number(FILECLRV, CLV.CDURAT),
                rifix::number(FILECLRV, CLV.CLSTIME) > 0};
        memo = rifix::text(FILECLRV, CLV.PROBDESC);
        rifix::find(FILECLPT, CLP.SUPNUM, 1);
        ticket = {rifix::number(FILECLPT, CLP.SDATE) - today, rifix::number(FILECLPT, CLP.CDURAT)};
        rifix::find(FILECLRQ, CLQ.REQNUM, 7);
        // The request was stored with status 3 and is expected back with 1, so the archiving sets
        // the status instead of copying it.
        request = {rifix::number(FILECLRQ, CLQ.SDATE) - today, rifix::number(FILECLRQ, CLQ.CDURAT),
                   rifix::number(FILECLRQ, CLQ.STATNUM)};
        counts = {rifix::count(FILECLRV),
                  rifix::count(FILECSRV),
                  rifix::count(FILECLPT),
                  rifix::count(FILECSPT),
                  rifix::count(FILECLRQ),
                  rifix::count(FILERQST),
                  rifix::count(FILERRHW),
                  rifix::count(FILERRSW),
                  rifix::count(FILECSAS),
                  rifix::count(FILECSPF),
                  rifix::count(FILEIPAD, IPA.CNAME, ""),
                  rifix::count(FILEWKST, WKS.CUSTNAME, "HOLDER")};
    });
    EXPECT_EQ(cached, (std::set<std::string>{"ACTIVE"}));
    // OLD and NEVER are gone from the master. HOLDER is just as inactive and stays out of the
    // cache, but the workstation that names it keeps its master record.
    EXPECT_EQ(master, (std::set<std::string>{"ACTIVE", "HOLDER"}));
    EXPECT_EQ(call, (std::vector<std::int64_t>{0, 3, 1}));
    EXPECT_EQ(memo, "Screen flickers");
    EXPECT_EQ(ticket, (std::vector<std::int64_t>{0, 10}));
    EXPECT_EQ(request, (std::vector<std::int64_t>{0, 2, 1}));
    // Archived: both calls (ACTIVE's stays open), the ticket, the request and
    // its three lines; the other request's line stays; profiles deleted, the
    // IP entry unlinked; HOLDER's workstation untouched.
    EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 1, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1}));
    const auto& steps = cascade::shown_steps();
    ASSERT_GE(steps.size(), 13u);
    EXPECT_EQ(steps.front(), "Archive Help Desk Calls");
    EXPECT_EQ(steps.back(), "Change Internal Asset Database");
    // The purge of inactive customers words its profile step its own way.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Delete System Customer Profiles"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "Delete Customer Profiles"), steps.end());
}

// The archive refuses OLD's second call (its number is archived already):
// the first call is archived, the second stays open, nothing later runs and
// the customer stays. OLD2's ticket clashes the same way. The build says
// once which step stopped; the next build, once OLD's clash is gone,
// completes OLD and says where OLD2 stopped.
TEST(CustomerCache, APurgeCutShortSaysWhereOnceLosesNothingAndTheNextBuildCompletesIt) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::vector<std::int64_t> first, second;
    d.start([&] {
        Open open(kPurgeTables);
        const rt::Date today = rt::today();
        company(30, "Y");
        customer(1, "ACTIVE", today);
        customer(2, "OLD", today - 31);
        customer(3, "OLD2", today - 40);
        old_customers_work(today);
        // Plants the clash: call number 2 is already in the archive under another name, so OLD's
        // call 1 can be archived and call 2 cannot.
        rifix::add(FILECLRV, {{CLV.CALLNUM, 2}, {CLV.CUSTNAME, "SOMEONE"}});
        rifix::add(FILECSPT, {{CSP.SUPNUM, 5}, {CSP.CUSTNAME, "OLD2"}, {CSP.OPNDATE, today}});
        rifix::add(FILECLPT, {{CLP.SUPNUM, 5}, {CLP.CUSTNAME, "SOMEONE"}});
        BLDACUST();
        // Expected 2, 1, 2, 1: the archive holds SOMEONE's call and OLD's first, OLD's second is
        // still open, both tickets are unarchived and OLD is still a customer. A purge that went
        // on after the failed step would have moved ticket 1 as well.
        first = {rifix::count(FILECLRV), rifix::count(FILECSRV, CSR.CUSTNAME, "OLD"), rifix::count(FILECSPT),
                 rifix::count(FILECSDB, CDB.CNAME, "OLD")};
        rifix::find(FILECLRV, CLV.CUSTNAME, "SOMEONE");
        // erase() removes the current record, which the find before it has set to SOMEONE's call.
        // That frees number 2 for the next build, while the clash on ticket 5 is left in place.
        rt::table(FILECLRV).erase();
        BLDACUST();  // the cache was built today: it asks
        // Expected 2, 0, 1, 0, 1: both of OLD's calls and its ticket are archived and OLD is
        // deleted, while OLD2 remains because ticket 5 still cannot be archived.
        second = {rifix::count(FILECLRV, CLV.CUSTNAME, "OLD"), rifix::count(FILECSRV, CSR.CUSTNAME, "OLD"),
                  rifix::count(FILECLPT, CLP.CUSTNAME, "OLD"), rifix::count(FILECSDB, CDB.CNAME, "OLD"),
                  rifix::count(FILECSDB, CDB.CNAME, "OLD2")};
    });
    // Answers follow the order in which the block stops: the message of the first build, the
    // question of the second, then the second build's own message. `first` and `second` are
    // complete only after the last of them.
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Processing Error");
    EXPECT_EQ(box.text.rfind("The purge of the inactive customer OLD stopped at the step \"Archive Help Desk Calls\": "
                             "Duplicate key",
                             0),
              0u)
        << box.text;
    EXPECT_NE(box.text.find("the next sign-on completes the purge."), std::string::npos) << box.text;
    auto confirm = d.window("Process Confirmation");
    EXPECT_EQ(confirm.text(1), "Active Customer Database Found");
    confirm.press(7);  // &Yes
    box = d.answer_message(b::Ok);
    EXPECT_NE(box.text.find("OLD2 stopped at the step \"Archive Systems Support Tickets\""), std::string::npos)
        << box.text;
    EXPECT_EQ(first, (std::vector<std::int64_t>{2, 1, 2, 1}));
    EXPECT_EQ(second, (std::vector<std::int64_t>{2, 0, 1, 0, 1}));
}

TEST(CustomerCache, WithoutThePurgeSwitchInactiveCustomersOnlyStayOutOfTheCache) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::set<std::string> cached, master;
    d.start([&] {
        Open open(kPurgeTables);
        // A blank switch turns the purge off, so the customer of 31 days ago is merely skipped
        // when the cache is filled.
        company(30, " ");
        customer(1, "ACTIVE", rt::today());
        customer(2, "OLD", rt::today() - 31);
        BLDACUST();
        cached = names(FILECUST);
        master = names(FILECSDB);
    });
    EXPECT_EQ(cached, (std::set<std::string>{"ACTIVE"}));
    EXPECT_EQ(master, (std::set<std::string>{"ACTIVE", "OLD"}));
}

// Built today already: "&No" keeps the cache as it is and writes its marks back.
TEST(CustomerCache, AnsweringNoKeepsTodaysCacheAndWritesItBack) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::set<std::string> cached, master;
    d.start([&] {
        Open open{&FILESTUP, &FILECSDB, &FILECUST, &FILECSAS, &FILETMUR, &FILEUSER};
        company(30, " ");
        customer(1, "ACTIVE", rt::today());
        BLDACUST();
        customer(2, "LATER", rt::today());  // reaches the cache only at a rebuild
        // Written straight into the cache with the mark for a new record, as a customer entered
        // since the build would be. The write-back has to bring it into the master, while LATER,
        // which exists only there, must not appear in the cache.
        rifix::add(FILECUST, {{CUS.CNAME, "ADDED HERE"}, {CUS.SWITCH01, "Add Record"}});
        BLDACUST();
        cached = names(FILECUST);
        master = names(FILECSDB);
    });
    d.window("Process Confirmation").press(8);  // &No
    EXPECT_EQ(d.beeps(), 1);
    EXPECT_EQ(cached, (std::set<std::string>{"ACTIVE", "ADDED HERE"}));
    EXPECT_EQ(master, (std::set<std::string>{"ACTIVE", "LATER", "ADDED HERE"}));
}

// A local time in January 2026. tm counts years from 1900 and months from 0, and tm_isdst of -1
// leaves it to mktime to work out whether daylight saving applies.
std::chrono::system_clock::time_point at(int day, int hour, int minute) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// The cache's build is dated by the runtime's clock: built today it asks,
// showing when it was built; built yesterday it is rebuilt without asking.
TEST(CustomerCache, BuiltTodayItAsksWithTheBuildsTimeBuiltYesterdayItIsRebuilt) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::set<std::string> cached;
    // Set before the process starts, so that the first build is dated January 5 at 09:00.
    d.set_now(at(5, 9, 0));
    d.start([&] {
        Open open{&FILESTUP, &FILECSDB, &FILECUST, &FILECSAS, &FILETMUR, &FILEUSER};
        company(30, " ");
        customer(1, "ACTIVE", rt::today());
        BLDACUST();
        d.set_now(at(5, 14, 30));
        customer(2, "LATER", rt::today());
        BLDACUST();  // asks
        // The date has moved past the build's, so the third call rebuilds without a question.
        // LATER enters the cache here, since the answer at 14:30 was No.
        d.set_now(at(6, 8, 0));
        BLDACUST();  // rebuilds
        cached = names(FILECUST);
    });
    auto confirm = d.window("Process Confirmation");
    EXPECT_EQ(confirm.text(5), "Jan 5, 2026");
    // The time of the build is shown, not the 14:30 at which the question is asked.
    EXPECT_EQ(confirm.text(6), "09:00AM");
    confirm.press(8);  // &No
    // Checked after the answer, when the third build has run: a second question would mean that
    // yesterday's cache was taken for today's.
    EXPECT_FALSE(d.has_window("Process Confirmation"));
    EXPECT_EQ(cached, (std::set<std::string>{"ACTIVE", "LATER"}));
}

TEST(CustomerCache, TheWriteBackNumbersNewCustomersAndCarriesOnlyThePhoneOfAChange) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::vector<std::int64_t> numbers;
    std::string address, marks;
    d.start([&] {
        Open open{&FILESTUP, &FILECSDB, &FILECUST};
        // 41 is the highest number in the master, so the new customer must get 42. The phone and
        // address differ between the two tables to show which of them the write-back carries.
        rifix::add(FILECSDB,
                   {{CDB.CNUM, 41}, {CDB.CNAME, "CHANGED"}, {CDB.CPHONE, 5550100}, {CDB.CADDR1, "Old Street"}});
        rifix::add(FILECUST, {{CUS.CNAME, "NEW"}, {CUS.SWITCH01, "Add Record"}});
        rifix::add(FILECUST, {{CUS.CNUM, 41},
                              {CUS.CNAME, "CHANGED"},
                              {CUS.CPHONE, 5550199},
                              {CUS.CADDR1, "New Street"},
                              {CUS.USRDATE, 1000},
                              {CUS.SWITCH01, "Change Record"}});
        BLDSCUST();
        rifix::find(FILECSDB, CDB.CNAME, "NEW");
        numbers.push_back(rifix::number(FILECSDB, CDB.CNUM));
        // The number given in the master has to be copied into the cache row too, otherwise the
        // two records of one customer would disagree; hence 42 twice.
        rifix::find(FILECUST, CUS.CNAME, "NEW");
        numbers.push_back(rifix::number(FILECUST, CUS.CNUM));
        rifix::find(FILECSDB, CDB.CNAME, "CHANGED");
        numbers.push_back(static_cast<std::int64_t>(rt::table(FILECSDB).field(CDB.CPHONE).real()));
        // The change date travels with the phone: 1000 was set in the cache row alone and is
        // expected in the master.
        numbers.push_back(rifix::number(FILECSDB, CDB.USRDATE));
        address = rifix::text(FILECSDB, CDB.CADDR1);
        // Counts the rows without a mark in each table. "2/2" means that both cache rows were
        // unmarked once written back and that the marks were not copied into the master.
        marks = std::to_string(rifix::count(FILECUST, CUS.SWITCH01, "")) + "/" +
                std::to_string(rifix::count(FILECSDB, CDB.SWITCH01, ""));
    });
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{42, 42, 5550199, 1000}));
    EXPECT_EQ(address, "Old Street");
    EXPECT_EQ(marks, "2/2");
}

// 32767 is the largest signed 16-bit value, so with that number in use there is no next one. The
// customer must not reach the master under a wrapped number, and its cache row keeps the mark, so
// the entry is not lost.
TEST(CustomerCache, PastTheHighestShortNumberANewCustomerIsRefusedAndStaysMarked) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::vector<std::int64_t> after;
    d.start([&] {
        Open open{&FILESTUP, &FILECSDB, &FILECUST};
        customer(32767, "LAST", rt::today());
        rifix::add(FILECUST, {{CUS.CNAME, "ONE TOO MANY"}, {CUS.SWITCH01, "Add Record"}});
        BLDSCUST();
        after = {rifix::count(FILECSDB), rifix::count(FILECUST, CUS.SWITCH01, "Add Record")};
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_NE(box.text.find("32767"), std::string::npos) << box.text;
    EXPECT_EQ(after, (std::vector<std::int64_t>{1, 1}));
}

// The new cache holds its rows in name order whatever their case, a row
// the write-back could not carry (refused a number) in its place among them.
TEST(CustomerCache, TheRebuiltCacheIsInNameOrderWithAnUncarriedRowInItsPlace) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::vector<std::string> order;
    std::int64_t marked = 0;
    d.start([&] {
        Open open{&FILESTUP, &FILECSDB, &FILECUST, &FILECSAS, &FILETMUR, &FILEUSER};
        company(30, " ");
        const rt::Date today = rt::today();
        customer(1, "delta", today);
        customer(2, "Bravo", today - 30);
        customer(3, "OLD", today - 31);
        customer(4, "alpha", today);
        customer(5, "Echo", today);
        // Uses up the highest number, so that Charlie cannot be numbered and stays in the cache as
        // a marked row while the rest is rebuilt around it.
        customer(32767, "LAST", today);
        rifix::add(FILECUST, {{CUS.CNAME, "Charlie"}, {CUS.SWITCH01, "Add Record"}});
        BLDACUST();
        // Read row by row into a vector, because names() returns a sorted set and would hide a
        // wrong order.
        rt::Table& cus = rt::table(FILECUST);
        cus.clear();
        cus.set();
        for (cus.next(); rt::table_error() == 0; cus.next()) order.push_back(cus.field(CUS.CNAME).text());
        marked = rifix::count(FILECUST, CUS.SWITCH01, "Add Record");
    });
    d.window("Process Confirmation").press(7);  // &Yes: the cache found is rebuilt
    d.answer_message(b::Ok);                    // no number left for Charlie
    // Sorting by character code would put every capital first and "alpha" near the end. Bravo,
    // changed 30 days ago, is just inside the limit and OLD is just outside it.
    EXPECT_EQ(order, (std::vector<std::string>{"alpha", "Bravo", "Charlie", "delta", "Echo", "LAST"}));
    EXPECT_EQ(marked, 1);
}

TEST(CustomerCache, TwoStationsNumberingAtOnceNeverShareANumber) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::vector<std::int64_t> ours;
    int peer_exit = -1;
    d.start([&] {
        Open open{&FILECSDB};
        // The peer is another process working on the same database, so the numbering has to hold
        // across connections and not just within this program.
        const pid_t other = rifix::start_peer(ws.path(), {"number", "25", (ws.path() / "peer.txt").string()});
        for (int i = 0; i < 25; ++i) {
            rt::Table& cdb = rt::table(FILECSDB);
            cdb.clear();
            cdb.field(CDB.CNAME).set("OURS " + std::to_string(i));
            // The name is set in the table's record buffer beforehand, and the number given is
            // read back from the same buffer, so it has to be taken before the next clear().
            if (services::add_numbered_customer() == services::Numbered::added) ours.push_back(cdb.field(CDB.CNUM).integer());
        }
        // Waits for the peer to end before its file is read, so the list of its numbers is
        // complete.
        peer_exit = rifix::wait_peer(other);
    });
    EXPECT_EQ(peer_exit, 0);
    std::set<std::int64_t> all(ours.begin(), ours.end());
    std::ifstream in(ws.path() / "peer.txt");
    for (std::int64_t n; in >> n;) all.insert(n);
    EXPECT_EQ(ours.size(), 25u);
    // A number given twice would collapse in the set and leave fewer than 50. With 50 different
    // numbers and 50 as the highest, counting from 1, none was skipped either.
    EXPECT_EQ(all.size(), 50u);
    EXPECT_EQ(*all.rbegin(), 50);
}

}  // namespace
