// The workstation's solutions cache: when it is rebuilt or asked about,
// what it keeps and purges, and how its marks reach the master.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "common/dictionary/helpdesk.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "service/solutions_cache.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using Solutions = std::vector<site::Solution>;
// The driver finds the question by this window title, and its No button by the control number
// below.
constexpr const char* kConfirm = "Process Confirmation";
constexpr int kNo = 8;

// Nine in the morning of a day of January 2026.
std::chrono::system_clock::time_point day(int d) {
    // The month is left at 0, which is January, and the year counts from 1900, so 2026 is stored
    // as 126. The -1 lets mktime work out daylight saving for the local zone.
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mday = d;
    tm.tm_hour = 9;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::vector<std::string> texts(const Solutions& s) {
    std::vector<std::string> out;
    for (const auto& x : s) out.push_back(x.text);
    return out;
}

// The order of the members matters: the workspace exists before the driver, and the driver sets
// the clock before `today` reads it. SetUp runs after all three, so the seeds land in the new
// workspace under that clock.
class SolutionsCache : public ::testing::Test {
protected:
    void SetUp() override { site::prepare(); }
    testsupport::TempWorkspace ws;
    Driver d;                      // its clock is the seeds' and the cache's
    rt::Date today = rt::today();  // 5 January 2026
};

// A plain TEST, because each round needs a workspace and a driver of its own. With today at 5
// January 2026, 90 days back is 7 October 2025, which is kept, and 91 days back is 6 October,
// which is not. A date in the future is kept, and a date of 0 counts as too old.
TEST(SolutionsCacheBuild, ARebuildKeepsNinetyDaysAndPurgesTheRestOnlyWhenAsked) {
    for (bool purge : {false, true}) {
        SCOPED_TRACE(purge ? "purge" : "keep");
        testsupport::TempWorkspace here;
        Driver build;
        const rt::Date today = rt::today();
        site::prepare();
        site::set_auto_purge(purge ? "1" : " ");
        site::add_solution(1, "A NINETY DAYS", static_cast<int>(today) - 90);
        site::add_solution(1, "B NINETY-ONE DAYS", static_cast<int>(today) - 91);
        site::add_solution(1, "C NEXT WEEK", static_cast<int>(today) + 7);
        site::add_solution(1, "D NEVER USED", 0);
        build.start(BLDASOLU);  // no cache yet: no question
        EXPECT_FALSE(build.has_window(kConfirm));
        EXPECT_EQ(texts(site::cached()), (std::vector<std::string>{"A NINETY DAYS", "C NEXT WEEK"}));
        // The cache comes out the same in both rounds; the switch decides only whether the old
        // rows also leave the master.
        EXPECT_EQ(texts(site::solutions()),
                  purge ? (std::vector<std::string>{"A NINETY DAYS", "C NEXT WEEK"})
                        : (std::vector<std::string>{"A NINETY DAYS", "B NINETY-ONE DAYS", "C NEXT WEEK",
                                                    "D NEVER USED"}));
    }
}

TEST_F(SolutionsCache, TodaysCacheIsAskedAboutAndNoWritesItsMarksBack) {
    site::add_solution(1, "REBOOT", static_cast<int>(today));
    d.start(BLDASOLU);
    ASSERT_EQ(site::cached().size(), 1u);
    // Stands for a solution first used at this workstation, which the master does not have yet.
    site::add_cached(1, "NEW CABLE", static_cast<int>(today), service::solution_mark::Used);
    // Only a rebuild could bring this row into the cache, so its absence there later proves that
    // No kept the cache.
    site::add_solution(1, "ADDED ELSEWHERE", static_cast<int>(today));
    d.start(BLDASOLU);
    auto w = d.window(kConfirm);
    EXPECT_EQ(w.text(1), "Active Solutions Database Found");
    EXPECT_EQ(w.text(5), "01/05/2026");
    // Counted just before the press, so that only the beep caused by No is measured.
    const int beeps = d.beeps();
    w.press(kNo);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_FALSE(d.has_window(kConfirm));
    // Kept as it was, its mark written back.
    EXPECT_EQ(site::cached(), (Solutions{{1, "NEW CABLE", 0, static_cast<int>(today), "TECH"},
                                         {1, "REBOOT", 0, static_cast<int>(today), "TECH"}}));
    EXPECT_EQ(texts(site::solutions()), (std::vector<std::string>{"ADDED ELSEWHERE", "NEW CABLE", "REBOOT"}));
}

TEST_F(SolutionsCache, YesterdaysCacheIsRebuiltWithoutAQuestion) {
    site::add_solution(1, "REBOOT", static_cast<int>(today));
    d.start(BLDASOLU);
    // Added after the first build, so it reaches the cache only if the second start reads the
    // master again.
    site::add_solution(1, "ADDED ELSEWHERE", static_cast<int>(today));
    // One day after the cache was built; the rows dated the 5th are still well within ninety days.
    d.set_now(day(6));
    d.start(BLDASOLU);
    EXPECT_FALSE(d.has_window(kConfirm));
    EXPECT_EQ(texts(site::cached()), (std::vector<std::string>{"ADDED ELSEWHERE", "REBOOT"}));
}

TEST_F(SolutionsCache, TheWriteBackAddsNewSolutionsAndRefreshesUsedOnes) {
    site::add_solution(1, "REBOOT", 100);
    site::add_cached(1, "NEW CABLE", static_cast<int>(today), service::solution_mark::Used);
    // Differs from the master's REBOOT only in case and is matched to it: the master keeps its own
    // spelling and its date goes from 100 to today, with no second row added.
    site::add_cached(1, "reboot", static_cast<int>(today), service::solution_mark::Used);
    // Marked Changed and not Used, so the write-back does not add it when the master has no such
    // row.
    site::add_cached(1, "GONE FROM THE MASTER", static_cast<int>(today), service::solution_mark::Changed);
    d.start(BLDSSOLU);
    EXPECT_EQ(site::solutions(), (Solutions{{1, "NEW CABLE", 0, static_cast<int>(today), "TECH"},
                                            {1, "REBOOT", 0, static_cast<int>(today), "TECH"}}));
    const auto cache = site::cached();
    ASSERT_EQ(cache.size(), 3u);
    EXPECT_EQ(cache[0].mark, service::solution_mark::Changed);  // skipped: no master row
    EXPECT_EQ(cache[1].mark, 0);
    EXPECT_EQ(cache[2].mark, 0);
}

TEST_F(SolutionsCache, AMasterWriteThatFailsKeepsTheMarkForTheNextWriteBack) {
    site::add_cached(1, "NEW CABLE", static_cast<int>(today), service::solution_mark::Used);
    const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILESSDB", "4000"});
    // Without this wait the write-back could run before the other process has taken hold of the
    // master table, and would then succeed.
    ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
    d.start(BLDSSOLU);
    // The holder must be gone before the master is read and before the second write-back, which is
    // expected to get through.
    rifix::wait_peer(holder);
    EXPECT_TRUE(site::solutions().empty());
    EXPECT_EQ(site::cached()[0].mark, service::solution_mark::Used);
    d.start(BLDSSOLU);
    EXPECT_EQ(texts(site::solutions()), std::vector<std::string>{"NEW CABLE"});
    EXPECT_EQ(site::cached()[0].mark, 0);
}

TEST_F(SolutionsCache, ARebuildCutShortLeavesTheOldCacheWhole) {
    site::add_cached(1, "OLD ONE", 100, 0);
    site::add_cached(1, "OLD TWO", 100, 0);
    site::add_solution(1, "FIRST", static_cast<int>(today));
    site::add_solution(1, "SECOND", static_cast<int>(today));
    // Makes the insert of SECOND fail in the middle of the rebuild. The trigger sits in the
    // workstation's database file, so the program meets it when it opens the table again.
    site::workstation_sql(
        "CREATE TRIGGER cut BEFORE INSERT ON FILETYSS WHEN NEW.TYNAME = 'SECOND' "
        "BEGIN SELECT RAISE(ABORT, 'cut short'); END");
    d.set_now(day(9));  // an old cache: rebuilt without a question
    d.start(BLDASOLU);
    // The old rows are back and FIRST is not there, so emptying the cache and filling it are
    // undone together.
    EXPECT_EQ(texts(site::cached()), (std::vector<std::string>{"OLD ONE", "OLD TWO"}));
}

}  // namespace
