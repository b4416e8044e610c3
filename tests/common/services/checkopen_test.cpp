// Opening tables on a real database: every way CHECKOPEN repairs a table or
// ends the process, and the use counters around it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "common/dictionary/devices.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/table/errors.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/checkopen_fixture.h"
#include "tests/support/tempdir.h"

extern char** environ;

namespace {

using rt::testing::Driver;
namespace records = services::records;

// Reads the first record into the shared DEV buffer and copies its type; a failed read gives an
// empty string, so a comparison with a stored type fails.
std::string first_type() {
    std::string type;
    if (records::read_first(FILEDEVC)) type = DEV->TYPE.str();
    return type;
}

TEST(CheckOpen, AMissingTableIsCreatedAndTheLastUseClosesIt) {
    testsupport::TempWorkspace ws;
    Driver d;
    std::vector<std::int32_t> counts;
    bool readable_after_first_release = false, readable_at_end = true;
    d.start([&] {
        services::take_use(FILEDEVC);
        services::take_use(FILEDEVC);  // opened by the first use only
        counts.push_back(dict::USED(FILEDEVC));
        records::clear(FILEDEVC);
        DEV->ASSETID = 1;
        records::add(FILEDEVC);
        services::release_use(FILEDEVC);
        readable_after_first_release = records::read_first(FILEDEVC);
        services::release_use(FILEDEVC);
        services::release_use(FILEDEVC);  // one too many: stays at 0
        counts.push_back(dict::USED(FILEDEVC));
        // The count reached 0 at the second release, which closed the table, so this read has to
        // fail although the record is still stored.
        readable_at_end = records::read_first(FILEDEVC);
    });
    EXPECT_TRUE(d.shown().empty());
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 0}));
    EXPECT_TRUE(readable_after_first_release);
    EXPECT_FALSE(readable_at_end);
}

// The second argument decides which way the process ends: 0 forbids creating the table and gives
// the creation error, while nullopt reports the failed open itself with its error code 2. The
// first driver lives in its own block, so it is gone before the second starts.
TEST(CheckOpen, AMissingTableThatMayNotBeCreatedEndsTheProcess) {
    testsupport::TempWorkspace ws;
    {
        Driver refused;
        refused.start([] { CHECKOPEN(FILEDEVC, 0); });
        auto box = refused.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "File Creation Error");
        EXPECT_EQ(refused.stopped().value_or(""), "File Creation Error!");
    }
    Driver unsaid;
    unsaid.start([] { CHECKOPEN(FILEDEVC, std::nullopt); });
    auto box = unsaid.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "File Access Error");
    EXPECT_EQ(box.text, "File (FILEDEVC) could not be opened.  Error: Table not found (2).");
    EXPECT_EQ(unsaid.stopped().value_or(""), "Disk Error");
}

// The stored table has LOCATION and no TYPE, so a conversion matching fields by name alone would
// find nothing to copy; the text must come back through DEV->TYPE.
TEST(CheckOpen, AnOlderStructureIsConvertedWithTheFormerFieldNameWithoutAMessage) {
    testsupport::TempWorkspace ws;
    fixture::store_former_devices("Basement rack");
    services::register_tables(vlmasset::tables());
    services::register_tables(vlmasset::tables());  // once per process: the second does nothing
    Driver d;
    std::string type;
    d.start([&] {
        CHECKOPEN(FILEDEVC);
        type = first_type();
    });
    EXPECT_TRUE(d.shown().empty());
    EXPECT_EQ(type, "Basement rack");
}

TEST(CheckOpen, DamagedKeysAreRebuiltOnYes) {
    testsupport::TempWorkspace ws;
    fixture::store_devices_with_damaged_index(ws.path() / "vlman.db", 3000);
    Driver d;
    std::string type;
    d.start([&] {
        CHECKOPEN(FILEDEVC);
        records::clear(FILEDEVC);
        // Looking up by the type key exercises the rebuilt index, which a read of the first record
        // might not. The lower-case value must find "Device type 2999", so the rebuilt key still
        // ignores case.
        DEV->TYPE = "device type 2999";
        if (records::get(DEV_TY_KEY)) type = DEV->TYPE.str();
    });
    // The process waits at the message box; only after this answer does the block above go on to
    // the lookup and fill `type`.
    auto box = d.answer_message(rt::button::Yes);
    EXPECT_EQ(box.title, "Invalid Key");
    EXPECT_EQ(box.text, "FILEDEVC key file is invalid.  Do you want to rebuild the key?");
    EXPECT_FALSE(d.stopped());
    EXPECT_EQ(type, "Device type 2999");
}

TEST(CheckOpen, DamagedKeysLeftAloneOnNoEndTheProcess) {
    testsupport::TempWorkspace ws;
    fixture::store_devices_with_damaged_index(ws.path() / "vlman.db", 3000);
    Driver d;
    d.start([] { CHECKOPEN(FILEDEVC); });
    d.answer_message(rt::button::No);
    EXPECT_EQ(d.stopped().value_or(""), "Invalid Key!");
}

TEST(CheckOpen, ATableLockedByAnotherProcessIsOpenedOnceTheLockIsGone) {
    testsupport::TempWorkspace ws;
    // The busy time-out becomes 0.2 seconds against a lock held for 1.5, so one wait inside SQLite
    // is not enough and CHECKOPEN has to outlast several.
    fixture::rollback_journal(true);
    records::create(FILEDEVC);  // the connection stays: the lock meets the open, not the connecting

    const auto db = (ws.path() / "vlman.db").string();
    const auto ready = (ws.path() / "held").string();
    std::string hold = "1500";
    std::vector<char*> argv{const_cast<char*>(CHECKOPEN_PEER), const_cast<char*>(db.c_str()), hold.data(),
                            const_cast<char*>(ready.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, CHECKOPEN_PEER, nullptr, nullptr, argv.data(), environ), 0);
    // Waits up to 5 seconds (500 times 10 ms) for the file the peer writes once it has its
    // exclusive transaction. Starting earlier could open the table before the lock exists and
    // prove nothing.
    for (int i = 0; i < 500 && !std::filesystem::exists(ready); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(std::filesystem::exists(ready));

    const auto start = std::chrono::steady_clock::now();
    Driver d;
    bool open = false;
    d.start([&] {
        CHECKOPEN(FILEDEVC);
        // The table was created empty, so a successful open shows as end of records rather than as
        // a record read.
        open = records::read_first(FILEDEVC) || rt::table_error() == rt::code::end_of_records;
    });
    EXPECT_TRUE(d.shown().empty());
    EXPECT_TRUE(open);
    // The lock was taken slightly before the clock started, so the limit is 1000 ms and not the
    // full 1500.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));  // it did wait
    int status = 0;
    // Collects the ended child process, which would otherwise remain as a zombie for the rest of
    // the test run.
    waitpid(pid, &status, 0);
    // The settings outlive this test's workspace, so the defaults are put back for the tests that
    // follow in the same process.
    fixture::rollback_journal(false);
}

TEST(CheckOpen, AFileThatIsNoDatabaseEndsTheProcessWithDiskError) {
    testsupport::TempWorkspace ws;
    std::ofstream(ws.path() / "vlman.db", std::ios::trunc) << std::string(8192, 'x');
    Driver d;
    d.start([] { CHECKOPEN(FILEDEVC); });
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "File Access Error");
    // rfind with position 0 tests for a beginning only; the wording of the error after it is left
    // open.
    EXPECT_EQ(box.text.rfind("File (FILEDEVC) could not be opened.  Error: ", 0), 0u) << box.text;
    EXPECT_EQ(d.stopped().value_or(""), "Disk Error");
}

}  // namespace
