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
    EXPECT_TRUE(pw::verify(7, "")) << "a user without a stored password has the blank one";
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
    EXPECT_TRUE(pw::verify(7, ""));
    EXPECT_TRUE(pw::verify(8, "other"));
}

TEST(Password, NeverStoredInTheClear) {
    testsupport::TempWorkspace ws;
    ASSERT_TRUE(pw::set(3, "Xq7zWvUnusual"));
    std::ifstream in(rt::places::shared_database(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Xq7zWvUnusual"), std::string::npos);
}
