/*
 * Exercises the password store through its calls to set, verify, remove and refuse, with passwords
 * kept per user number. Each test creates a temporary workspace before its first call, and the
 * steps within a test build on what earlier ones stored.
 */
#include "common/dictionary/password.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "runtime/table/places.h"
#include "tests/support/tempdir.h"

namespace pw = dict::password;

TEST(Password, SetVerifyReplaceAndRemove) {
    testsupport::TempWorkspace ws;
    EXPECT_FALSE(pw::verify(7, "")) << "a user without a stored hash signs on with no password";
    EXPECT_FALSE(pw::verify(7, "secret"));

    ASSERT_TRUE(pw::set(7, "Secret1"));
    ASSERT_TRUE(pw::set(8, "other"));
    EXPECT_TRUE(pw::verify(7, "Secret1"));
    EXPECT_FALSE(pw::verify(7, "secret1")) << "passwords compare exactly";
    EXPECT_FALSE(pw::verify(7, ""));
    EXPECT_FALSE(pw::verify(8, "Secret1")) << "each user has his own";

    ASSERT_TRUE(pw::set(7, "changed"));
    EXPECT_FALSE(pw::verify(7, "Secret1"));
    EXPECT_TRUE(pw::verify(7, "changed"));

    ASSERT_TRUE(pw::remove(7));
    // After removal user 7 is refused even with a blank password, just as before the first set.
    EXPECT_FALSE(pw::verify(7, ""));
    EXPECT_FALSE(pw::verify(7, "changed"));
    EXPECT_TRUE(pw::verify(8, "other"));

    // A blank password is stored as a hash like any other.
    ASSERT_TRUE(pw::set(9, ""));
    // A stored blank password and no password are thus different states: user 9 gets in with a
    // blank, user 7 does not.
    EXPECT_TRUE(pw::verify(9, ""));
    EXPECT_FALSE(pw::verify(9, " x"));
}

// Without a stored hash, and for a user id that does not exist, the answer
// costs the same Argon2id verification as a wrong password.
TEST(Password, RefusalsCostOneVerificationEach) {
    testsupport::TempWorkspace ws;
    ASSERT_TRUE(pw::set(1, "right"));
    // The counter keeps running, so each check takes the difference.
    const auto count = [] { return pw::verifications(); };
    auto before = count();
    EXPECT_FALSE(pw::verify(1, "wrong"));
    EXPECT_EQ(count() - before, 1u);
    before = count();
    EXPECT_FALSE(pw::verify(2, ""));
    EXPECT_EQ(count() - before, 1u);
    before = count();
    EXPECT_FALSE(pw::refuse("anything"));
    EXPECT_EQ(count() - before, 1u);
}

TEST(Password, NeverStoredInTheClear) {
    testsupport::TempWorkspace ws;
    ASSERT_TRUE(pw::set(3, "Xq7zWvUnusual"));
    std::ifstream in(rt::places::shared_database(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Without this an unreadable file would pass the search below.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Xq7zWvUnusual"), std::string::npos);
}
