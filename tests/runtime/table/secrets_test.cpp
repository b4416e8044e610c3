// The owner-password setting given only in the environment reaches a program
// started from this one through an inherited pipe, not its environment, and
// so does the key derived from it: the started one derives none.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/core/dialogs.h"
#include "runtime/core/secrets.h"
#include "runtime/table/crypto_vfs.h"
#include "tests/support/tempdir.h"

namespace {

std::string wait_for(const std::filesystem::path& file) {
    for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// In a process of its own: what it keeps of the settings stays there.
void start_with_the_setting_in_the_environment() {
    setenv("VLMAN_OWNER_PASSWORD", "k3Y!", 1);
    rt::keep_secret_settings();
    if (std::getenv("VLMAN_OWNER_PASSWORD")) {
        std::fprintf(stderr, "still in the environment\n");
        std::exit(2);
    }
    if (rt::owner_password_setting() != "k3Y!") std::exit(3);
    if (!rt::spawn_detached(SETTING_PEER, {})) std::exit(4);
    const std::string result = wait_for("peer-result");
    std::fprintf(stderr, "%s\n", result.c_str());
    std::exit(result == "environment=0 opened=1 derived=0" ? 0 : 5);
}

}  // namespace

TEST(SecretSettings, TheOwnerPasswordReachesAStartedProgramOutsideItsEnvironment) {
    testsupport::TempWorkspace ws;
    sqlite3* db = nullptr;
    ASSERT_EQ(rt::crypt::open("vlman.db", "k3Y!", &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t(x); INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    rt::crypt::forget_password("vlman.db");
    EXPECT_EXIT(start_with_the_setting_in_the_environment(), ::testing::ExitedWithCode(0),
                "environment=0 opened=1 derived=0");
}
